#include "runtime/bitmap_data.h"

#include <algorithm>

namespace rt {

BitmapData::BitmapData(int width, int height, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), fillColor) {}

void BitmapData::fill(std::uint32_t rgba) {
  touch();
  std::fill(pixels_.begin(), pixels_.end(), rgba);
}

void BitmapData::fillRect(int x, int y, int w, int h, std::uint32_t rgba) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) setPixel(xx, yy, rgba);
}

}  // namespace rt

namespace rt {

bool BitmapData::opaque() const {
  if (opaqueAt_ != version_) {
    opaque_ = !pixels_.empty() &&
              std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p & 0xff) == 0xff; });
    opaqueAt_ = version_;
  }
  return opaque_;
}

}  // namespace rt
