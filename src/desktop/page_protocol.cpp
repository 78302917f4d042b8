/*
 * Turns requests and replies into byte strings and back, and cuts such messages out of a stream by
 * the length in front of each. The bytes carry no field names, so each encode and its decode must
 * go through the same fields in the same order. A decoder refuses short, oversized or leftover
 * input, but may have filled part of its output by then, so the output counts only on true.
 */
#include "desktop/page_protocol.h"

#include <cstring>

namespace desktop::pages {

namespace {

class Writer {
 public:
  void u8(std::uint8_t v) { out_ += char(v); }
  void u32(std::uint32_t v) {
    // Low byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out_ += char((v >> (8 * i)) & 0xff);
  }
  void i32(std::int32_t v) { u32(std::uint32_t(v)); }
  void u64(std::uint64_t v) {
    u32(std::uint32_t(v));
    u32(std::uint32_t(v >> 32));
  }
  void str(const std::string& s) {
    u32(std::uint32_t(s.size()));
    out_ += s;
  }
  // No length goes in front, so the reader must know `n` from what came before, as it does from a
  // canvas's sides.
  void raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Keeps a reference to the message, which must outlive it. Each read checks left() before moving
// `at_`, so `at_` never passes the end and left() cannot wrap.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool u8(std::uint8_t& v) {
    if (left() < 1) return fail();
    v = std::uint8_t(in_[at_++]);
    return true;
  }
  bool u32(std::uint32_t& v) {
    if (left() < 4) return fail();
    v = 0;
    // The cast to uint8 comes first because char may be signed: 0xff would widen to 0xffffffff and
    // set the higher bytes too.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(in_[at_++])) << (8 * i);
    return true;
  }
  bool i32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!u32(u)) return false;
    v = std::int32_t(u);
    return true;
  }
  bool u64(std::uint64_t& v) {
    std::uint32_t lo = 0, hi = 0;
    if (!u32(lo) || !u32(hi)) return false;
    v = std::uint64_t(hi) << 32 | lo;
    return true;
  }
  bool str(std::string& s, std::size_t max) {
    std::uint32_t n = 0;
    // The claimed length is held against the bytes really there before the string is given memory.
    if (!u32(n) || n > max || n > left()) return fail();
    s.assign(in_, at_, n);
    at_ += n;
    return true;
  }
  bool raw(void* p, std::size_t n) {
    if (n > left()) return fail();
    std::memcpy(p, in_.data() + at_, n);
    at_ += n;
    return true;
  }
  std::size_t left() const { return in_.size() - at_; }
  bool ok() const { return ok_; }
  bool done() const { return ok_ && left() == 0; }

 private:
  bool fail() {
    ok_ = false;
    return false;
  }
  const std::string& in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void writeLimits(Writer& w, const PageLimits& l) {
  const PageBounds& b = l.bounds;
  for (int v : {b.maxTags, b.maxElements, b.maxDepth, b.maxWords, b.maxTableNesting, b.maxTableCells}) w.i32(v);
  w.u64(b.maxStyleBytes);
  w.u64(std::uint64_t(b.maxStyleSteps));
  w.i32(l.maxPictures);
  w.u64(l.maxUrlLength);
  w.u64(l.maxTitleBytes);
  w.i32(l.maxCanvasSide);
}

bool readLimits(Reader& r, PageLimits& l) {
  PageBounds& b = l.bounds;
  std::uint64_t style = 0, steps = 0, url = 0, title = 0;
  bool ok = r.i32(b.maxTags) && r.i32(b.maxElements) && r.i32(b.maxDepth) && r.i32(b.maxWords) &&
            r.i32(b.maxTableNesting) && r.i32(b.maxTableCells) && r.u64(style) && r.u64(steps) && r.i32(l.maxPictures) &&
            r.u64(url) && r.u64(title) && r.i32(l.maxCanvasSide);
  // The step count travels in 64 bits but is kept in a long; the cap of 2^62 keeps it positive
  // where long has 64 bits.
  if (!ok || l.maxCanvasSide < 1 || l.maxCanvasSide > 4096 || url > kMaxRequestFrame || title > 4096 ||
      steps > std::uint64_t(1) << 62)
    return false;
  b.maxStyleBytes = style;
  b.maxStyleSteps = long(steps);
  l.maxUrlLength = url;
  l.maxTitleBytes = title;
  return true;
}

}  // namespace

std::string encode(const Request& r) {
  Writer w;
  w.u8(std::uint8_t(r.kind));
  w.u32(r.seq);
  switch (r.kind) {
    case RequestKind::Hello: writeLimits(w, r.limits); break;
    case RequestKind::Load:
      w.str(r.url);
      w.i32(r.width);
      w.i32(r.height);
      w.str(r.body);
      break;
    case RequestKind::Picture:
      w.str(r.url);
      w.str(r.body);
      w.i32(r.maxSide);
      w.u64(r.maxBytes);
      break;
    case RequestKind::Resize:
      w.i32(r.width);
      w.i32(r.height);
      break;
    case RequestKind::Pointer:
      w.u8(r.pointer);
      w.i32(r.x);
      w.i32(r.y);
      break;
  }
  return w.take();
}

bool decode(const std::string& message, Request& out) {
  Reader r(message);
  std::uint8_t kind = 0;
  if (!r.u8(kind) || !r.u32(out.seq)) return false;
  // The enum can hold any byte, so a kind such as 0 or 9 passes this cast, matches no case and
  // ends at the final false.
  out.kind = RequestKind(kind);
  switch (out.kind) {
    case RequestKind::Hello: return readLimits(r, out.limits) && r.done();
    case RequestKind::Load:
      return r.str(out.url, kMaxRequestFrame) && r.i32(out.width) && r.i32(out.height) &&
             r.str(out.body, kMaxRequestFrame) && r.done();
    case RequestKind::Picture:
      return r.str(out.url, kMaxRequestFrame) && r.str(out.body, kMaxRequestFrame) && r.i32(out.maxSide) &&
             r.u64(out.maxBytes) && r.done();
    case RequestKind::Resize: return r.i32(out.width) && r.i32(out.height) && r.done();
    // PageServer casts this number to PageDocument::Pointer, so its range is checked here.
    case RequestKind::Pointer: return r.u8(out.pointer) && out.pointer <= 2 && r.i32(out.x) && r.i32(out.y) && r.done();
  }
  return false;
}

std::string encode(const Reply& r) {
  Writer w;
  w.u32(r.seq);
  w.str(r.failed);
  w.str(r.detail);
  w.str(r.title);
  w.u32(std::uint32_t(r.pictures.size()));
  for (auto& p : r.pictures) w.str(p);
  w.str(r.link);
  w.u64(r.pictureBytes);
  w.u8(r.pageLost ? 1 : 0);
  w.u8(r.canvas ? 1 : 0);
  if (r.canvas) {
    w.i32(r.canvas->width());
    w.i32(r.canvas->height());
    const auto& px = r.canvas->pixels();
    // Pixels go out as they lie in memory, without byte swapping, so both ends must share a byte
    // order.
    w.raw(px.data(), px.size() * sizeof(px[0]));
  }
  return w.take();
}

bool decode(const std::string& message, Reply& out, const ReplyLimits& limits) {
  Reader r(message);
  std::uint32_t pictures = 0;
  // The count is checked before the list is sized by it.
  if (!r.u32(out.seq) || !r.str(out.failed, limits.maxText) || !r.str(out.detail, limits.maxText) ||
      !r.str(out.title, limits.maxText) || !r.u32(pictures) || pictures > limits.maxPictures)
    return false;
  out.pictures.assign(pictures, {});
  for (auto& p : out.pictures)
    if (!r.str(p, limits.maxText)) return false;
  std::uint8_t lost = 0, canvas = 0;
  if (!r.str(out.link, limits.maxText) || !r.u64(out.pictureBytes) || !r.u8(lost) || lost > 1 || !r.u8(canvas) ||
      canvas > 1)
    return false;
  out.pageLost = lost == 1;
  out.canvas.reset();
  if (canvas) {
    std::int32_t w = 0, h = 0;
    if (!r.i32(w) || !r.i32(h) || w < 1 || h < 1 || w > limits.maxCanvasSide || h > limits.maxCanvasSide) return false;
    // With the default limits this is at most 4096 * 4096 * 4 = 67108864. The rest of the message
    // must be exactly this long, which is checked before the bitmap is made, so a short message
    // cannot claim a large canvas.
    std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    if (r.left() != bytes) return false;
    auto c = std::make_shared<rt::BitmapData>(w, h);
    if (!r.raw(c->pixels().data(), bytes)) return false;
    out.canvas = std::move(c);
  }
  return r.done();
}

// The length leaves out its own four bytes: "abc" becomes 03 00 00 00 61 62 63.
std::string frame(const std::string& message) {
  Writer w;
  w.u32(std::uint32_t(message.size()));
  std::string out = w.take();
  out += message;
  return out;
}

bool FrameReader::next(std::string& message, bool& bad) {
  bad = false;
  if (buf_.size() < 4) return false;
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= std::uint32_t(std::uint8_t(buf_[std::size_t(i)])) << (8 * i);
  // The oversized frame stays in the buffer, so later calls report `bad` again.
  if (n > max_) {
    bad = true;
    return false;
  }
  // False with `bad` unset means that more bytes are needed. The size is at least 4 here, so the
  // subtraction cannot wrap.
  if (buf_.size() - 4 < n) return false;
  message.assign(buf_, 4, n);
  buf_.erase(0, std::size_t(n) + 4);
  return true;
}

}  // namespace desktop::pages
