#include "desktop/png_io.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/log.h"

namespace desktop {

namespace {

// No picture of the game comes near this; a file claiming more is refused before its
// pixels are given memory (8192 x 8192).
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t(256) << 20;

bool sizeAllowed(std::uint64_t w, std::uint64_t h) { return w > 0 && h > 0 && w * h * 4 <= kMaxPixelBytes; }

struct PngImage {
  png_image image;
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  std::string why() const { return image.message[0] ? image.message : "unknown error"; }
};

// `png` has had its header read; decodes its pixels. The runtime keeps a pixel as
// 0xRRGGBBAA in a native uint32, whatever the machine's byte order; libpng gives bytes
// R, G, B, A.
rt::BitmapDataPtr finishRead(PngImage& png, std::string& why) {
  png_image& im = png.image;
  if (!sizeAllowed(im.width, im.height)) {
    why = "too large (" + std::to_string(im.width) + "x" + std::to_string(im.height) + ")";
    return nullptr;
  }
  im.format = PNG_FORMAT_RGBA;
  // Sized here, in size_t: libpng's own size macro counts in 32 bits.
  std::vector<png_byte> bytes(std::size_t(im.width) * std::size_t(im.height) * 4);
  if (!png_image_finish_read(&im, nullptr, bytes.data(), 0, nullptr)) {
    why = png.why();
    return nullptr;
  }
  auto out = std::make_shared<rt::BitmapData>(int(im.width), int(im.height));
  auto& px = out->pixels();
  const png_byte* p = bytes.data();
  for (auto& v : px) {
    v = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    p += 4;
  }
  return out;
}

}  // namespace

rt::BitmapDataPtr loadPng(const std::string& path) {
  PngImage png;
  std::string why;
  rt::BitmapDataPtr out;
  if (png_image_begin_read_from_file(&png.image, path.c_str()))
    out = finishRead(png, why);
  else
    why = png.why();
  if (!out) rt::logMessage("image: cannot read " + path + ": " + why);
  return out;
}

rt::BitmapDataPtr decodePng(const std::string& bytes, int maxSide) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (maxSide <= 0 || bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return nullptr;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > std::uint32_t(maxSide) || h > std::uint32_t(maxSide) || !sizeAllowed(w, h))
    return nullptr;
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return nullptr;
  std::string why;
  return finishRead(png, why);
}

bool savePng(const rt::BitmapData& pixels, const std::string& path) {
  int w = pixels.width(), h = pixels.height();
  if (w <= 0 || h <= 0) return false;
  std::vector<png_byte> bytes(std::size_t(w) * std::size_t(h) * 4);
  png_byte* p = bytes.data();
  for (std::uint32_t v : pixels.pixels()) {
    p[0] = png_byte(v >> 24);
    p[1] = png_byte(v >> 16);
    p[2] = png_byte(v >> 8);
    p[3] = png_byte(v);
    p += 4;
  }
  PngImage png;
  png.image.width = png_uint_32(w);
  png.image.height = png_uint_32(h);
  png.image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png.image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
    rt::logMessage("screenshot: cannot write " + path + ": " + png.why());
    return false;
  }
  return true;
}

}  // namespace desktop
