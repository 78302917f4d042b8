/*
 * Moves pictures between PNG data and the runtime's bitmaps through SDL_image. Both loaders, from
 * a file and from bytes in memory, end in toBitmap, which takes over the decoded surface, frees it
 * and returns a copy of its pixels. Failure comes back as null or false, and bytes that decodePng
 * cannot accept or decode are refused without a log line.
 */
#include "app/sdl/png_io.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "runtime/log.h"

namespace app {

namespace {

rt::BitmapDataPtr toBitmap(SDL_Surface* raw, const std::string& path);

}  // namespace

rt::BitmapDataPtr loadPng(const std::string& path) {
  static bool inited = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  (void)inited;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    rt::logMessage("image: cannot read " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return toBitmap(raw, path);
}

rt::BitmapDataPtr decodePng(const std::string& bytes, int maxSide) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), the chunk length (4), "IHDR" at 12, and width and height at
  // 16 and 20, so the reads below stay in range.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return nullptr;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Big-endian: bytes 00 00 01 2C give 300. The cast stops bytes from 0x80 up being
    // sign-extended.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::uint32_t w = be32(16), h = be32(20);
  // Judged from the header, so an oversized picture is refused before its pixels are decoded.
  if (w == 0 || h == 0 || w > std::uint32_t(maxSide) || h > std::uint32_t(maxSide)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close rw, on failure too.
  SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (!raw) return nullptr;
  return toBitmap(raw, "a page picture");
}

namespace {

rt::BitmapDataPtr toBitmap(SDL_Surface* raw, const std::string& path) {
  // RGBA8888 is 0xRRGGBBAA in a native uint32: exactly the runtime's pixel layout.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    rt::logMessage("image: cannot convert " + path + ": " + SDL_GetError());
    return nullptr;
  }
  auto out = std::make_shared<rt::BitmapData>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied by row because the surface's pitch may include padding, while the bitmap's rows lie
  // exactly w pixels apart.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out->pixels().data() + std::size_t(y) * std::size_t(rgba->w),
                static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                std::size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

bool savePng(const rt::BitmapData& pixels, const std::string& path) {
  if (pixels.width() <= 0 || pixels.height() <= 0) return false;
  // The surface borrows the bitmap's pixels, so freeing it leaves them intact.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.pixels().data()),
                                                      pixels.width(), pixels.height(), 32, pixels.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA8888);
  if (!s) {
    rt::logMessage(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) rt::logMessage("screenshot: cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace app
