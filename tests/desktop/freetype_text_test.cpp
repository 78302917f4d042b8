// Text through FreeType with the Japanese font found on this machine (Debian's IPA Gothic),
// and the font lookup on fixture files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/freetype_text_rasterizer.h"
#include "runtime/line_breaks.h"
#include "runtime/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FreetypeText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string font = desktop::findJapaneseFont();
    if (font.empty()) GTEST_SKIP() << "no Japanese font installed";
    std::string err;
    text = desktop::FreetypeTextRasterizer::open(font, err);
    ASSERT_TRUE(text) << err;
  }
  // Rows of the image that hold glyph pixels, grouped into lines.
  static int inkedBands(const rt::BitmapData& b) {
    int bands = 0;
    bool prev = false;
    for (int y = 0; y < b.height(); ++y) {
      bool ink = false;
      for (int x = 0; x < b.width() && !ink; ++x) ink = (b.pixel(x, y) & 0xff) > 0;
      if (ink && !prev) ++bands;
      prev = ink;
    }
    return bands;
  }
  std::shared_ptr<desktop::FreetypeTextRasterizer> text;
};

TEST_F(FreetypeText, DrawsJapaneseInTheStyleColourAtTheMeasuredSize) {
  rt::TextStyle st;
  st.size = 30;
  st.color = 0x2040c0ff;
  rt::TextMetrics m = text->measure("日本語のテキスト", st);
  EXPECT_GT(m.width, 30 * 7);  // eight full-width characters
  EXPECT_GE(m.height, 30);
  auto img = text->render("日本語のテキスト", st);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), int(m.width));
  EXPECT_EQ(img->height(), int(m.height));
  int solid = 0;
  for (auto p : img->pixels())
    if ((p & 0xff) == 0xff) {
      ++solid;
      EXPECT_EQ(p, 0x2040c0ffu);
    }
  EXPECT_GT(solid, 200) << "no glyphs drawn";
  EXPECT_EQ(inkedBands(*img), 1);
}

TEST_F(FreetypeText, WrapsAsTheSharedLineBreakerDoesWithinTheWidth) {
  rt::TextStyle st;
  st.size = 20;
  st.wrap = true;
  st.wrapWidth = 100;  // five characters a line
  std::string s = "窓をタップして開けて、カブトムシを取ろう！\nたちつ";
  auto img = text->render(s, st);
  ASSERT_TRUE(img);
  rt::TextMetrics m = text->measure(s, st);
  EXPECT_EQ(img->height(), int(m.height));
  // IPA Gothic's kana and kanji are one em wide: the lines are those of the breaker at 20 a
  // character ("窓を", "タップして", "開けて、", "カブトムシ", "を取ろう！", "たちつ"), and no
  // mark hangs past the width.
  auto lines = rt::breakLines(s, 100, [](const char32_t*, std::size_t n) { return 20.0 * double(n); });
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(inkedBands(*img), int(lines.size()));
  EXPECT_LE(img->width(), 100);

  rt::TextStyle one = st;
  one.wrap = false;
  EXPECT_EQ(text->measure("あいうえおかきくけこ", one).height, text->measure("あ", one).height);
  EXPECT_GT(text->measure("あいうえおかきくけこ", st).height, text->measure("あ", st).height);
}

TEST_F(FreetypeText, EmptyAndOddTextDoNotFail) {
  rt::TextStyle st;
  EXPECT_EQ(text->measure("", st).width, 0);
  auto img = text->render("", st);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 0);
  auto broken = text->render(std::string("a\xff\xfe" "b"), st);  // not UTF-8: still an image
  EXPECT_TRUE(broken);
  st.size = 0;
  EXPECT_TRUE(text->render("a", st));
}

// The widths and heights the SDL_ttf rasterizer gave with IPA Gothic, so that no layout moves
// with the change of rasterizer (IPA Gothic has no kerning and its hinted advances are whole
// pixels in both). Wrapped cases wrap at five em, as the shared line breaker lays them out:
// words whole ("日本語の", "テキスト"), no mark hanging past the width, a number balanced.
TEST_F(FreetypeText, MeasuresAsTheEarlierRasterizerDidWithIpaGothic) {
  if (fs::path(fs::canonical(text->fontPath())).filename() != "ipag.ttf")
    GTEST_SKIP() << "the figures are IPA Gothic's; found " << text->fontPath();
  struct Case {
    const char* text;
    double size;
    bool wrap;
    double width, height;
  };
  const Case cases[] = {
      {"日本語のテキスト", 12, false, 96, 12},   {"日本語のテキスト", 24, true, 96, 48},
      {"日本語のテキスト", 48, false, 384, 48},  {"Stage 1", 12, false, 42, 12},
      {"Stage 1", 24, false, 84, 24},            {"Stage 1", 17, false, 63, 17},
      {"AVATAR Wave", 24, true, 72, 48},         {"AVATAR Wave", 48, false, 264, 48},
      {"スコア 12345", 12, true, 36, 24},        {"スコア 12345", 48, false, 288, 48},
      {"あいうえお。かきくけこさしすせそ", 12, true, 60, 48},
      {"あいうえお。かきくけこさしすせそ", 48, true, 240, 192},
      {"Hello, world!\nふたつ", 24, false, 156, 48},
      {"Hello, world!\nふたつ", 48, true, 144, 144},
      {"1234567890", 17, true, 45, 34},          {"「はい」", 24, false, 96, 24},
  };
  for (const Case& c : cases) {
    rt::TextStyle st;
    st.size = c.size;
    st.wrap = c.wrap;
    st.wrapWidth = c.size * 5;
    rt::TextMetrics m = text->measure(c.text, st);
    EXPECT_EQ(m.width, c.width) << c.text << " at " << c.size;
    EXPECT_EQ(m.height, c.height) << c.text << " at " << c.size;
  }
}

// Text that is not clean UTF-8, or that the font has no glyph for, still measures and draws.
TEST_F(FreetypeText, DrawsTextThatIsNotCleanOrHasNoGlyphAtItsMeasuredSize) {
  const std::string texts[] = {
      std::string("あ\xE3\x81"),            // cut sequence at the very end
      std::string("\xE3"),                   // nothing but a lead byte
      std::string("a\x80\x80" "b"),          // lone continuation bytes
      std::string("\xF0\x9F\x98\x80 smile"), // an emoji, which the font lacks
      std::string("\xF0\x9F\x98"),           // the emoji cut short
      std::string("\xF3\xA0\x80\x81\xE2\x80\x8B"),  // characters without glyphs
  };
  for (const std::string& s : texts) {
    for (bool wrap : {false, true}) {
      rt::TextStyle st;
      st.size = 20;
      st.wrap = wrap;
      st.wrapWidth = 30;
      rt::TextMetrics m = text->measure(s, st);
      auto img = text->render(s, st);
      ASSERT_TRUE(img);
      EXPECT_EQ(img->width(), int(m.width)) << s;
      EXPECT_EQ(img->height(), int(m.height)) << s;
      EXPECT_GT(m.width, 0) << s;
    }
  }
}

// A folder for fixture fonts.
class FontDir : public TempDir {
 public:
  FontDir() : TempDir("fonts") {}
  // A bitmap font (BDF, a text format FreeType reads) with an 8x8 box for each code point.
  std::string bdf(const std::string& name, const std::vector<char32_t>& chars) const {
    std::string f =
        "STARTFONT 2.1\nFONT -fixture-box-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
        "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 4\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
        "FONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS " + std::to_string(chars.size()) + "\n";
    for (char32_t c : chars) {
      f += "STARTCHAR u" + std::to_string(unsigned(c)) + "\nENCODING " + std::to_string(unsigned(c)) +
           "\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n";
      for (int row = 0; row < 8; ++row) f += "FF\n";
      f += "ENDCHAR\n";
    }
    return write(name, f + "ENDFONT\n");
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
    return (path / name).string();
  }
};

TEST(JapaneseFontLookup, TakesTheFirstListedFileWithKanaAndKanji) {
  FontDir dir;
  const std::string missing = (dir.path / "missing.ttf").string();
  const std::string folder = (dir.path / "folder.ttf").string();
  fs::create_directory(folder);
  const std::string notFont = dir.write("notafont.ttf", "this is not a font\n");
  const std::string latin = dir.bdf("latin.bdf", {U'A', U'B'});
  const std::string kanaOnly = dir.bdf("kana.bdf", {U'A', U'あ'});
  const std::string kanjiOnly = dir.bdf("kanji.bdf", {U'漢'});
  const std::string japanese = dir.bdf("japanese.bdf", {U'あ', U'漢'});
  const std::string later = dir.bdf("later.bdf", {U'あ', U'漢'});
  EXPECT_EQ(desktop::firstJapaneseFont({missing, folder, notFont, latin, kanaOnly, kanjiOnly, japanese, later}),
            japanese);
  EXPECT_EQ(desktop::firstJapaneseFont({missing, folder, notFont, latin, kanaOnly, kanjiOnly}), "");
  EXPECT_EQ(desktop::firstJapaneseFont({}), "");

  std::string err;
  EXPECT_FALSE(desktop::FreetypeTextRasterizer::open(notFont, err));
  EXPECT_NE(err.find("cannot open font"), std::string::npos) << err;
  EXPECT_FALSE(desktop::FreetypeTextRasterizer::open(missing, err));
  EXPECT_NE(err.find("not found"), std::string::npos) << err;
}

TEST(JapaneseFontLookup, PrefersAnInstalledKnownPath) {
  std::string known = desktop::firstJapaneseFont(desktop::knownJapaneseFontPaths());
  if (known.empty()) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  EXPECT_EQ(desktop::findJapaneseFont(), known);
}

// A size whose face cannot be opened (here: the file went away after the first size) is a
// line in the log and empty text, never a crash; the sizes already open keep drawing.
// The font file is opened once and every size is made from that one face: a size first asked
// for after the file went away still draws (each size used to open and map the file again).
TEST(FreetypeFaces, EverySizeIsMadeFromTheOneOpenedFont) {
  FontDir dir;
  const std::string font = dir.bdf("box.bdf", {U'A', U'B'});
  std::string err;
  auto text = desktop::FreetypeTextRasterizer::open(font, err);
  ASSERT_TRUE(text) << err;
  rt::TextStyle st;  // size 24, opened with the font
  rt::TextMetrics m = text->measure("AB", st);
  EXPECT_EQ(m.width, 16);  // the 8 px strike, two boxes
  EXPECT_EQ(m.height, 8);
  fs::remove(font);

  std::vector<std::string> logged;
  rt::setLogSink([&](const std::string& l) { logged.push_back(l); });
  rt::TextStyle small = st;
  small.size = 12;
  EXPECT_EQ(text->measure("AB", small).width, 16);
  auto img = text->render("AB", small);
  rt::setLogSink(nullptr);
  EXPECT_TRUE(logged.empty()) << logged[0];
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 16);
  EXPECT_EQ(img->pixel(3, 3), 0x000000ffu);
  // Back to the first size: its glyphs, not the last size's.
  EXPECT_EQ(text->measure("AB", st).width, 16);
}

}  // namespace
