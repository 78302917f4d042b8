#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/text_rasterizer.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace desktop {

// Where Debian's IPA Gothic (fonts-ipafont-gothic) puts its faces, the system's choice of
// Japanese Gothic font first.
const std::vector<std::string>& knownJapaneseFontPaths();

// The first of `paths` that is a font file with kana and kanji; empty when none is.
std::string firstJapaneseFont(const std::vector<std::string>& paths);

// A font file with Japanese glyphs: a known path when one holds such a font (no fontconfig
// start-up), else fontconfig's (IPA Gothic first, then any font that covers Japanese). Empty
// when there is none.
std::string findJapaneseFont();

// Makes the process's text rasterizer the Japanese font (`fontPath` as given, or the one
// found when empty). On failure logs why and keeps the block text; returns whether it took.
bool useJapaneseText(const std::string& fontPath);

// Text through FreeType with one font file, opened once; each pixel size (1..512) is made
// when first asked for. Lines break as `rt::breakLines` breaks them, measured with the font's hinted
// advances and kerning. Glyphs are hinted and anti-aliased; a glyph or size that fails is
// logged and left out.
class FreetypeTextRasterizer : public rt::TextRasterizer {
 public:
  // Opens the font; nullptr with a message when FreeType or the file fails.
  static std::shared_ptr<FreetypeTextRasterizer> open(const std::string& fontPath, std::string& error);
  ~FreetypeTextRasterizer() override;

  rt::TextMetrics measure(const std::string& utf8, const rt::TextStyle& style) override;
  rt::BitmapDataPtr render(const std::string& utf8, const rt::TextStyle& style) override;

  const std::string& fontPath() const { return path_; }

 private:
  struct Face;
  struct Glyph;
  using Line = std::u32string;

  FreetypeTextRasterizer(FT_LibraryRec_* library, FT_FaceRec_* font, std::string path);
  Face* face(double size);
  const Glyph* glyph(Face& f, char32_t ch);
  long kerning(Face& f, unsigned prev, const Glyph& g);
  long linePen(Face& f, const char32_t* chars, std::size_t count);
  int lineWidth(Face& f, const Line& line);
  std::vector<Line> layout(Face& f, const std::string& utf8, const rt::TextStyle& style);

  FT_LibraryRec_* library_;
  FT_FaceRec_* font_;  // one face for every size (sizes are FT_Size objects of it)
  std::string path_;
  std::map<int, std::unique_ptr<Face>> faces_;
  std::map<std::string, rt::TextMetrics> measured_;
};

}  // namespace desktop
