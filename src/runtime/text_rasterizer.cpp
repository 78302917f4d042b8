/*
 * Supplies a default rasterizer that draws each character as a filled block, and the single slot
 * that holds the rasterizer in use. Measuring and rendering share one layout step, so a bitmap has
 * the measured size rounded up to whole pixels.
 */
#include "runtime/text_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/line_breaks.h"

namespace rt {

std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  // Continuation bytes look like 10xxxxxx, so counting the other bytes counts code points: a
  // three-byte character adds 1.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {

// Fixed advances: ASCII half the size, everything else the full size. Lines break as every
// rasterizer breaks them (breakLines), so headless layout and art checks wrap like the window.
class BlockTextRasterizer : public TextRasterizer {
 public:
  TextMetrics measure(const std::string& utf8, const TextStyle& style) override {
    auto lines = layout(utf8, style);
    double w = 0;
    for (auto& l : lines) w = std::max(w, width(l.data(), l.size(), style.size));
    return {w, double(lines.size()) * style.size * 1.25};
  }

  BitmapDataPtr render(const std::string& utf8, const TextStyle& style) override {
    auto lines = layout(utf8, style);
    TextMetrics m = measure(utf8, style);
    auto bmp = std::make_shared<BitmapData>(int(std::ceil(m.width)), int(std::ceil(m.height)));
    double y = 0;
    for (auto& l : lines) {
      double x = 0;
      for (char32_t c : l) {
        double adv = advance(c, style.size);
        // At size 24 an ASCII block is int(12 * 0.7) = 8 wide and int(19.2) = 19 high; the lower
        // bound of 1 keeps tiny sizes visible.
        int gw = std::max(1, int(adv * 0.7)), gh = std::max(1, int(style.size * 0.8));
        bmp->fillRect(int(x + adv * 0.15), int(y + style.size * 0.2), gw, gh, style.color);
        x += adv;
      }
      y += style.size * 1.25;
    }
    return bmp;
  }

 private:
  static double advance(char32_t c, double size) { return c < 0x80 ? size * 0.5 : size; }
  static double width(const char32_t* p, std::size_t n, double size) {
    double w = 0;
    for (std::size_t i = 0; i < n; ++i) w += advance(p[i], size);
    return w;
  }
  static std::vector<std::u32string> layout(const std::string& s, const TextStyle& style) {
    double size = style.size;
    // With wrap off the limit passed is 0, whatever wrapWidth holds.
    return breakLines(s, style.wrap ? style.wrapWidth : 0,
                      [size](const char32_t* p, std::size_t n) { return width(p, n, size); });
  }
};

std::shared_ptr<TextRasterizer>& current() {
  // Built on first use, so it does not depend on the order of static initialization.
  static std::shared_ptr<TextRasterizer> r = std::make_shared<BlockTextRasterizer>();
  return r;
}

}  // namespace

TextRasterizer& textRasterizer() { return *current(); }

void setTextRasterizer(std::shared_ptr<TextRasterizer> r) {
  // Null is ignored, since textRasterizer() dereferences the slot unchecked.
  if (r) current() = std::move(r);
}

}  // namespace rt
