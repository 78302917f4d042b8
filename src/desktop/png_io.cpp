#include "desktop/png_io.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

bool pngHeaderSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  width = be32(16);
  height = be32(20);
  return true;
}

namespace {

// The progressive reader's state. libpng leaves its callbacks by longjmp on an error, so
// nothing here or in the callbacks has a destructor that a jump could skip: the pixels are
// plain memory that the caller frees.
struct ProgressiveRead {
  PngLimits limits;
  png_uint_32 width = 0, height = 0;
  png_bytep pixels = nullptr;
  std::size_t rowBytes = 0;
  bool interlaced = false;
  bool done = false;
  char why[128] = "";
};

void onPngError(png_structp png, png_const_charp message) {
  auto* s = static_cast<ProgressiveRead*>(png_get_error_ptr(png));
  if (!s->why[0]) std::snprintf(s->why, sizeof s->why, "%s", message ? message : "error");
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

void onPngInfo(png_structp png, png_infop info) {
  auto* s = static_cast<ProgressiveRead*>(png_get_progressive_ptr(png));
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (std::uint64_t(w) * h * 4 > s->limits.maxBytes) png_error(png, "too many pixels");
  // Every kind of PNG becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  s->rowBytes = png_get_rowbytes(png, info);
  if (s->rowBytes != std::size_t(w) * 4) png_error(png, "unexpected row layout");
  s->interlaced = passes > 1;
  s->pixels = static_cast<png_bytep>(std::calloc(std::size_t(w) * h, 4));
  if (!s->pixels) png_error(png, "out of memory");
  s->width = w;
  s->height = h;
}

void onPngRow(png_structp png, png_bytep row, png_uint_32 n, int) {
  auto* s = static_cast<ProgressiveRead*>(png_get_progressive_ptr(png));
  if (!row || !s->pixels || n >= s->height) return;
  png_progressive_combine_row(png, s->pixels + std::size_t(n) * s->rowBytes, row);
  // A plain picture is complete with its last row; an interlaced one with its end (each of
  // its seven passes visits every row).
  if (!s->interlaced && n + 1 == s->height) s->done = true;
}

void onPngEnd(png_structp png, png_infop) {
  auto* s = static_cast<ProgressiveRead*>(png_get_progressive_ptr(png));
  if (s->pixels) s->done = true;
}

// Ancillary chunks the game does not use; several are compressed (zTXt, iTXt, iCCP) or may
// be large, so they are passed over without being read.
const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0hIST\0pCAL\0sCAL\0tIME\0oFFs\0pHYs\0"
                            "sBIT\0sRGB\0cHRM\0gAMA\0bKGD";

// Feeds the bytes to libpng's progressive reader until the promised rows are in. True when
// they are; `s.why` says why not.
bool readProgressively(const std::string& bytes, ProgressiveRead& s) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  volatile bool ok = false;  // read after a jump
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_user_limits(png, png_uint_32(s.limits.maxSide), png_uint_32(s.limits.maxSide));
    png_set_chunk_cache_max(png, 32);
    png_set_chunk_malloc_max(png, 64 * 1024);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
    png_set_progressive_read_fn(png, &s, onPngInfo, onPngRow, onPngEnd);
    constexpr std::size_t kStep = 16 * 1024;
    auto* data = reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data()));
    for (std::size_t at = 0; at < bytes.size() && !s.done; at += kStep)
      png_process_data(png, info, data + at, std::min(kStep, bytes.size() - at));
    ok = s.done;
    if (!ok && !s.why[0]) std::snprintf(s.why, sizeof s.why, "%s", "truncated");
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace

rt::BitmapDataPtr decodePng(const std::string& bytes, const PngLimits& limits, std::string* why) {
  auto refuse = [why](std::string reason) -> rt::BitmapDataPtr {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  std::uint32_t w = 0, h = 0;
  if (!pngHeaderSize(bytes, w, h)) return refuse("not a PNG");
  if (limits.maxSide <= 0 || w == 0 || h == 0 || w > std::uint32_t(limits.maxSide) || h > std::uint32_t(limits.maxSide))
    return refuse("size " + std::to_string(w) + "x" + std::to_string(h));
  if (std::uint64_t(w) * h * 4 > limits.maxBytes || !sizeAllowed(w, h))
    return refuse("too many pixels (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  ProgressiveRead s;
  s.limits = limits;
  bool ok = readProgressively(bytes, s);
  rt::BitmapDataPtr out;
  if (ok) {
    out = std::make_shared<rt::BitmapData>(int(s.width), int(s.height));
    const png_byte* p = s.pixels;
    for (auto& v : out->pixels()) {
      v = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
      p += 4;
    }
  }
  std::free(s.pixels);
  if (!ok) return refuse(s.why);
  return out;
}

rt::BitmapDataPtr decodePng(const std::string& bytes, int maxSide) {
  PngLimits limits;
  limits.maxSide = maxSide;
  limits.maxBytes = kMaxPixelBytes;
  return decodePng(bytes, limits);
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
