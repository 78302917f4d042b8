#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/text_rasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

// A font file with Japanese glyphs, found through fontconfig (IPA Gothic first, then any
// font that covers Japanese). Empty when there is none.
std::string findJapaneseFont();

// Makes the process's text rasterizer the Japanese font (`fontPath`, or fontconfig's when
// empty). On failure logs why and keeps the block text; returns whether it took.
bool useJapaneseText(const std::string& fontPath);

// Text through SDL_ttf with one font file, opened once per pixel size. Lines break at '\n'
// and, when wrapping, before the character that would pass the width (at a space when the
// line has one, so that Latin words stay whole).
class TtfTextRasterizer : public rt::TextRasterizer {
 public:
  // Opens the font; nullptr with a message when SDL_ttf or the file fails.
  static std::shared_ptr<TtfTextRasterizer> open(const std::string& fontPath, std::string& error);
  ~TtfTextRasterizer() override;

  rt::TextMetrics measure(const std::string& utf8, const rt::TextStyle& style) override;
  rt::BitmapDataPtr render(const std::string& utf8, const rt::TextStyle& style) override;

  const std::string& fontPath() const { return path_; }

 private:
  explicit TtfTextRasterizer(std::string path) : path_(std::move(path)) {}
  TTF_Font* font(double size);
  int lineWidth(TTF_Font* f, const std::string& line);
  std::vector<std::string> layout(TTF_Font* f, const std::string& utf8, const rt::TextStyle& style);

  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::string, rt::TextMetrics> measured_;
};

}  // namespace app
