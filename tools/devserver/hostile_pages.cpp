#include "hostile_pages.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace devserver::hostile {

namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xff);
}

void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, std::uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A zlib stream of `raw`.
std::string deflated(const std::string& raw, int level) {
  uLongf n = compressBound(uLong(raw.size()));
  std::string out(n, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), level);
  out.resize(n);
  return out;
}

// A zlib stream of `raw` and then `zeros` zero bytes, made without deflating them all: after
// a full flush the compressor starts afresh, so every mebibyte of zeros deflates to the same
// bytes, which are repeated.
std::string deflatedZeros(const std::string& raw, std::size_t zeros) {
  constexpr std::size_t kStep = std::size_t(1) << 20;
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);  // raw deflate: the frame is ours
  std::vector<unsigned char> buf(1 << 16);
  auto pump = [&](const unsigned char* in, std::size_t n, int flush) {
    std::string out;
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = uInt(n);
    do {
      z.next_out = buf.data();
      z.avail_out = uInt(buf.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
    } while (z.avail_out == 0);
    return out;
  };
  const std::vector<unsigned char> zero(kStep, 0);
  std::string stream = "\x78\xda";
  stream += pump(reinterpret_cast<const unsigned char*>(raw.data()), raw.size(), Z_FULL_FLUSH);
  uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.data()), uInt(raw.size()));
  const uLong stepSum = adler32(adler32(0, nullptr, 0), zero.data(), uInt(kStep));
  const std::string step = zeros >= kStep ? pump(zero.data(), kStep, Z_FULL_FLUSH) : std::string();
  for (std::size_t left = zeros; left >= kStep; left -= kStep) {
    stream += step;
    sum = adler32_combine(sum, stepSum, z_off_t(kStep));
  }
  std::size_t rest = zeros % kStep;
  stream += pump(zero.data(), rest, Z_FINISH);
  sum = adler32_combine(sum, adler32(adler32(0, nullptr, 0), zero.data(), uInt(rest)), z_off_t(rest));
  deflateEnd(&z);
  put32(stream, std::uint32_t(sum));
  return stream;
}

std::string png(int w, int h, const std::string& idat, const std::string& ancillary = {}) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, std::uint32_t(w));
  put32(ihdr, std::uint32_t(h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  chunk(out, "IHDR", ihdr);
  out += ancillary;
  chunk(out, "IDAT", idat);
  chunk(out, "IEND", "");
  return out;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * std::size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

std::string nested(const std::string& prefix, const std::string& open, int count) {
  return prefix + repeat(open, count) + "x";
}

std::string nestedTables(const std::string& prefix, int depth) {
  return prefix + repeat("<table><tr><td>", depth) + "x" + repeat("</td></tr></table>", depth);
}

std::string hugeSpan(const std::string& prefix) {
  return prefix + "<table><tr><td colspan=\"2147483647\" rowspan=\"99999999\">x</td></tr></table>";
}

std::string styleTable(const std::string& prefix, int side) {
  return prefix + "<div style=\"display:table\"><div style=\"display:table-row\">" +
         repeat("<b style=\"display:table-cell\"></b>", side) + "</div>" +
         repeat("<div style=\"display:table-row\"><i style=\"display:table-cell\"></i></div>", side) + "</div>";
}

std::string openComment(const std::string& prefix) { return prefix + "<style></*"; }

std::string brokenMedia(const std::string& prefix) { return prefix + "<style>@media ( {a{b:c}}</style><p>x</p>"; }

std::string siblingSelectors(const std::string& prefix, int rules, int count) {
  std::string css;
  for (int i = 0; i < rules; ++i) css += ".q" + std::to_string(i) + " ~ p{color:red}\n";
  return prefix + "<style>" + css + "</style>" + repeat("<p class=c>a</p>", count);
}

std::string flatPng(int w, int h, unsigned rgb) {
  std::string row(1 + std::size_t(w) * 3, '\0');
  for (int x = 0; x < w; ++x) {
    row[1 + std::size_t(x) * 3] = char((rgb >> 16) & 0xff);
    row[2 + std::size_t(x) * 3] = char((rgb >> 8) & 0xff);
    row[3 + std::size_t(x) * 3] = char(rgb & 0xff);
  }
  return png(w, h, deflated(repeat(row, h), 6));
}

std::string bombPng(std::size_t zeroBytes) {
  // The one row: filter byte and a black pixel; the rest are zeros past the picture's end.
  return png(1, 1, deflatedZeros(std::string(4, '\0'), zeroBytes));
}

std::string chunkBombPng(std::size_t zeroBytes) {
  std::string chunks;
  chunk(chunks, "iCCP", std::string("icc\0\0", 5) + deflatedZeros("", zeroBytes));
  chunk(chunks, "zTXt", std::string("Comment\0\0", 9) + deflatedZeros("", zeroBytes));
  return png(1, 1, deflated(std::string("\0\x10\x20\x30", 4), 9), chunks);
}

}  // namespace devserver::hostile

namespace devserver {

std::string makePng(int w, int h, unsigned rgbA, unsigned rgbB) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += char(0);  // no filter
    for (int x = 0; x < w; ++x) {
      unsigned c = ((x / 10 + y / 10) % 2) ? rgbB : rgbA;
      raw += char((c >> 16) & 0xff);
      raw += char((c >> 8) & 0xff);
      raw += char(c & 0xff);
    }
  }
  return hostile::png(w, h, hostile::deflated(raw, 0));
}

}  // namespace devserver
