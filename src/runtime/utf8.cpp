#include "runtime/utf8.h"

namespace rt {

namespace {

// The sequence at the start of `s`: how many bytes it takes and whether it is well formed. A
// sequence cut short or broken off takes the bytes that were right so far (its "maximal
// subpart", as the Unicode standard counts it), so it is replaced by one U+FFFD.
struct Sequence {
  std::size_t length;
  bool valid;
};

Sequence sequenceAt(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(0);
  if (c < 0x80) return {1, true};
  std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (len == 0) return {1, false};
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= s.size()) return {k, false};
    unsigned char b = byte(k);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {k, false};
  }
  return {len, true};
}

}  // namespace

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    Sequence q = sequenceAt(text.substr(i));
    if (!q.valid) return false;
    i += q.length;
  }
  return true;
}

std::string cleanUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    Sequence q = sequenceAt(text.substr(i));
    if (q.valid) out.append(text.substr(i, q.length));
    else out += "\xEF\xBF\xBD";
    i += q.length;
  }
  return out;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    Sequence q = sequenceAt(text.substr(i));
    if (!q.valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    auto c = static_cast<unsigned char>(text[i]);
    char32_t cp = q.length == 1 ? c : q.length == 2 ? c & 0x1F : q.length == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < q.length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += q.length;
  }
  return out;
}

std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Back over the continuation bytes of a sequence that the limit cuts.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace rt
