#include "runtime/text_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {

// Fixed advances: ASCII half the size, everything else the full size. Lines break at '\n'
// and, when wrapping, where the next character would pass the width.
class BlockTextRasterizer : public TextRasterizer {
 public:
  TextMetrics measure(const std::string& utf8, const TextStyle& style) override {
    auto lines = layout(utf8, style);
    double w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, double(lines.size()) * style.size * 1.25};
  }

  BitmapDataPtr render(const std::string& utf8, const TextStyle& style) override {
    auto lines = layout(utf8, style);
    TextMetrics m = measure(utf8, style);
    auto bmp = std::make_shared<BitmapData>(int(std::ceil(m.width)), int(std::ceil(m.height)));
    double y = 0;
    for (auto& l : lines) {
      double x = 0;
      for (double adv : l.advances) {
        int gw = std::max(1, int(adv * 0.7)), gh = std::max(1, int(style.size * 0.8));
        bmp->fillRect(int(x + adv * 0.15), int(y + style.size * 0.2), gw, gh, style.color);
        x += adv;
      }
      y += style.size * 1.25;
    }
    return bmp;
  }

 private:
  struct Line {
    double width = 0;
    std::vector<double> advances;
  };
  static std::vector<Line> layout(const std::string& s, const TextStyle& style) {
    std::vector<Line> lines(1);
    for (std::size_t i = 0; i < s.size();) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      i += len;
      if (c == '\n') {
        lines.emplace_back();
        continue;
      }
      double adv = c < 0x80 ? style.size * 0.5 : style.size;
      if (style.wrap && style.wrapWidth > 0 && lines.back().width + adv > style.wrapWidth &&
          !lines.back().advances.empty())
        lines.emplace_back();
      lines.back().advances.push_back(adv);
      lines.back().width += adv;
    }
    return lines;
  }
};

std::shared_ptr<TextRasterizer>& current() {
  static std::shared_ptr<TextRasterizer> r = std::make_shared<BlockTextRasterizer>();
  return r;
}

}  // namespace

TextRasterizer& textRasterizer() { return *current(); }

void setTextRasterizer(std::shared_ptr<TextRasterizer> r) {
  if (r) current() = std::move(r);
}

}  // namespace rt
