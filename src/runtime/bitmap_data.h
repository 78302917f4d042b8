#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Pixels in straight (not premultiplied) RGBA, one uint32 per pixel: 0xRRGGBBAA.
// How a placeholder bitmap was made: a box with a fill, a border and a caption. The compositor
// draws such a bitmap again at the size it is shown, so that its caption is laid out at that
// size instead of losing strokes to a scaled copy of its pixels.
struct PlaceholderLook {
  std::uint32_t fill = 0;
  std::uint32_t border = 0;  // alpha 0: none
  std::string caption;
  std::uint32_t captionColor = 0x000000ff;
  double captionSize = 20;
};

class BitmapData {
 public:
  BitmapData(int width, int height, std::uint32_t fill = 0x00000000);
  BitmapData(const BitmapData&) = default;
  BitmapData(BitmapData&&) = default;
  // Replacing the pixels of a bitmap that may be shown counts as a change of its pixels.
  BitmapData& operator=(const BitmapData& o) { return assign(BitmapData(o)); }
  BitmapData& operator=(BitmapData&& o) { return assign(std::move(o)); }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t pixel(int x, int y) const {
    paintIfPending();
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
  }
  void setPixel(int x, int y, std::uint32_t rgba) {
    paintIfPending();
    touch();
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = rgba;
  }
  void fill(std::uint32_t rgba);
  void fillRect(int x, int y, int w, int h, std::uint32_t rgba);
  const std::vector<std::uint32_t>& pixels() const {
    paintIfPending();
    return pixels_;
  }
  // Writable pixels: counted as a change of this bitmap's pixels.
  std::vector<std::uint32_t>& pixels() {
    paintIfPending();
    touch();
    return pixels_;
  }

  // A bitmap whose pixels are made when they are first read: `paint` draws them into a
  // bitmap of this size (a placeholder's box and caption cost a text layout, and most are only
  // ever drawn again at their shown size from their look). `opaque` is what `opaque()` answers
  // until then. The pixels count as this bitmap's from the start: painting them is no change.
  static std::shared_ptr<BitmapData> painted(int width, int height, std::function<void(BitmapData&)> paint,
                                             bool opaque);
  bool paintPending() const { return bool(paint_); }
  // True when every pixel is opaque (worked out again only after the pixels changed).
  bool opaque() const;

  // The look of a placeholder whose pixels are just that look; null for any other bitmap, and
  // null again once its pixels are written.
  const PlaceholderLook* look() const { return look_.get(); }
  void setLook(std::shared_ptr<const PlaceholderLook> look) { look_ = std::move(look); }

  // Counts changes of any bitmap's pixels in this process: a frame showing bitmaps is drawn
  // again when it moved (a bitmap does not know who shows it).
  static std::uint64_t generation() { return generation_; }

 private:
  int width_;
  int height_;
  BitmapData& assign(BitmapData&& o) {
    o.paintIfPending();
    paint_ = nullptr;
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = std::move(o.pixels_);
    touch();
    return *this;
  }
  void touch() {
    ++generation_;
    ++version_;
    look_.reset();
  }
  void paintIfPending() const {
    if (paint_) paintNow();
  }
  void paintNow() const;
  std::vector<std::uint32_t> pixels_;
  mutable std::function<void(BitmapData&)> paint_;
  bool paintOpaque_ = false;
  std::shared_ptr<const PlaceholderLook> look_;
  std::uint64_t version_ = 0;
  mutable std::uint64_t opaqueAt_ = ~std::uint64_t(0);  // version the answer was worked out at
  mutable bool opaque_ = false;
  static inline std::uint64_t generation_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace rt
