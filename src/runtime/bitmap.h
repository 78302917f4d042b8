/*
 * Holds a shared BitmapData for display and gives its size, from the origin, as its own rectangle.
 */
#pragma once
#include "runtime/bitmap_data.h"
#include "runtime/display_object.h"

namespace rt {

// Shows shared pixel data; many bitmaps can show one BitmapData.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(BitmapDataPtr data = nullptr) : data_(std::move(data)) {}
  const BitmapDataPtr& bitmapData() const { return data_; }
  void setBitmapData(BitmapDataPtr d) {
    // Setting the same pointer again does not count as a change.
    if (d == data_) return;
    data_ = std::move(d);
    markDrawChanged();
  }
  void ownRects(std::vector<Rect>& out) const override {
    // Null or zero-sized data adds no rectangle.
    if (data_ && data_->width() > 0 && data_->height() > 0)
      out.push_back({0, 0, double(data_->width()), double(data_->height())});
  }

 private:
  BitmapDataPtr data_;
};

}  // namespace rt
