#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/bitmap_data.h"

namespace rt {

struct TextStyle {
  double size = 24;
  std::uint32_t color = 0x000000ff;
  bool wrap = false;
  double wrapWidth = 0;  // used when wrap is on
  std::string align = "left";
};

struct TextMetrics {
  double width = 0;
  double height = 0;
};

// Turns text into pixels. The desktop front end supplies one with a Japanese font; the
// default one (used headless and in tests) measures with fixed advances and draws blocks.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  virtual TextMetrics measure(const std::string& utf8, const TextStyle& style) = 0;
  virtual BitmapDataPtr render(const std::string& utf8, const TextStyle& style) = 0;
};

// The process-wide rasterizer (never null).
TextRasterizer& textRasterizer();
void setTextRasterizer(std::shared_ptr<TextRasterizer> r);

// Counts code points of UTF-8 text (used for fixed-advance metrics).
std::size_t utf8Length(const std::string& s);

}  // namespace rt
