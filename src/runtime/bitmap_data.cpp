#include "runtime/bitmap_data.h"

#include <algorithm>

namespace rt {

BitmapData::BitmapData(int width, int height, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), fillColor) {}

void BitmapData::fill(std::uint32_t rgba) {
  ++generation_;
  std::fill(pixels_.begin(), pixels_.end(), rgba);
}

void BitmapData::fillRect(int x, int y, int w, int h, std::uint32_t rgba) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) setPixel(xx, yy, rgba);
}

}  // namespace rt
