/*
 * Keeps a list of coloured rectangles in the order they were added, reports their bounds through
 * ownRects, and marks the drawing changed whenever the list changes.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/display_object.h"

namespace rt {

// Filled rectangles drawn by code (panels, backdrops, hit areas).
class Shape : public DisplayObject {
 public:
  struct FilledRect {
    Rect rect;
    std::uint32_t rgba;
  };
  void fillRect(const Rect& r, std::uint32_t rgba) {
    rects_.push_back({r, rgba});
    markDrawChanged();
  }
  void clear() {
    // Clearing an already empty shape marks no change, so repeated calls cause no redraw.
    if (rects_.empty()) return;
    rects_.clear();
    markDrawChanged();
  }
  const std::vector<FilledRect>& filledRects() const { return rects_; }
  void ownRects(std::vector<Rect>& out) const override {
    for (auto& r : rects_) out.push_back(r.rect);
  }

 private:
  std::vector<FilledRect> rects_;
};

}  // namespace rt
