/*
 * Holds a text with its style and measures it through the process-wide rasterizer on each query,
 * so no size is cached and a newly set rasterizer counts at once. The setters mark a draw change
 * only when the value differs.
 */
#pragma once
#include <algorithm>
#include <string>

#include "runtime/display_object.h"
#include "runtime/text_rasterizer.h"

namespace rt {

// A text field: text, colour, size, width, wrap; its height is measured from the text.
class TextField : public DisplayObject {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { if (t != text_) { text_ = std::move(t); markDrawChanged(); } }
  std::uint32_t color() const { return style_.color; }
  void setColor(std::uint32_t rgba) { if (rgba != style_.color) { style_.color = rgba; markDrawChanged(); } }
  double size() const { return style_.size; }
  void setSize(double s) { if (s != style_.size) { style_.size = s; markDrawChanged(); } }
  double fieldWidth() const { return width_; }
  void setFieldWidth(double w) { if (w != width_) { width_ = w; markDrawChanged(); } }
  bool wordWrap() const { return style_.wrap; }
  void setWordWrap(bool w) { if (w != style_.wrap) { style_.wrap = w; markDrawChanged(); } }
  const std::string& align() const { return style_.align; }
  void setAlign(std::string a) { if (a != style_.align) { style_.align = std::move(a); markDrawChanged(); } }

  // The wrap width is filled in here because setFieldWidth changes only width_; the copy in style_
  // does not follow it.
  TextStyle style() const {
    TextStyle s = style_;
    s.wrapWidth = width_;
    return s;
  }
  // Height of the laid-out text.
  double textHeight() const { return textRasterizer().measure(text_, style()).height; }
  double textWidth() const { return textRasterizer().measure(text_, style()).width; }

  void ownRects(std::vector<Rect>& out) const override {
    // As wide as the field, not the text, and at least one line high: 24 * 1.25 = 30 at size 24.
    out.push_back({0, 0, width_, std::max(textHeight(), style_.size * 1.25)});
  }

 private:
  std::string text_;
  TextStyle style_;
  double width_ = 200;
};

}  // namespace rt
