#include "runtime/bitmap_data.h"

#include <algorithm>

namespace rt {

BitmapData::BitmapData(int width, int height, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), fillColor) {}

void BitmapData::fill(std::uint32_t rgba) {
  paint_ = nullptr;  // every pixel is replaced
  touch();
  pixels_.assign(std::size_t(width_) * std::size_t(height_), rgba);
}

void BitmapData::fillRect(int x, int y, int w, int h, std::uint32_t rgba) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) setPixel(xx, yy, rgba);
}

}  // namespace rt

namespace rt {

std::shared_ptr<BitmapData> BitmapData::painted(int width, int height, std::function<void(BitmapData&)> paint,
                                                bool opaque) {
  auto b = std::make_shared<BitmapData>(0, 0);
  b->width_ = std::max(0, width);
  b->height_ = std::max(0, height);
  b->paint_ = std::move(paint);  // no pixels are kept until then
  b->paintOpaque_ = opaque;
  return b;
}

void BitmapData::paintNow() const {
  auto paint = std::move(paint_);
  paint_ = nullptr;
  // Drawn on a scratch bitmap, then taken over without counting as a change and keeping the
  // look. The scratch bitmap and the caption's text are new bitmaps nobody shows, so their
  // writes are not counted either.
  std::uint64_t generation = generation_;
  BitmapData scratch(width_, height_);
  paint(scratch);
  generation_ = generation;
  // Bitmaps are made to be written (`painted` gives a non-const one), so the pixels can be put
  // in from a const reader.
  auto& pixels = const_cast<BitmapData*>(this)->pixels_;
  if (scratch.width_ == width_ && scratch.height_ == height_) pixels = std::move(scratch.pixels_);
  else pixels.assign(std::size_t(width_) * std::size_t(height_), 0);  // a painter that resized its bitmap
}

bool BitmapData::opaque() const {
  if (paint_) return paintOpaque_;
  if (opaqueAt_ != version_) {
    opaque_ = !pixels_.empty() &&
              std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p & 0xff) == 0xff; });
    opaqueAt_ = version_;
  }
  return opaque_;
}

}  // namespace rt
