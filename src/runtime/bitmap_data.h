#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

// Pixels in straight (not premultiplied) RGBA, one uint32 per pixel: 0xRRGGBBAA.
class BitmapData {
 public:
  BitmapData(int width, int height, std::uint32_t fill = 0x00000000);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t pixel(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
  void setPixel(int x, int y, std::uint32_t rgba) { pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = rgba; }
  void fill(std::uint32_t rgba);
  void fillRect(int x, int y, int w, int h, std::uint32_t rgba);
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::vector<std::uint32_t>& pixels() { return pixels_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace rt
