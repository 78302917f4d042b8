// Text through SDL_ttf with the Japanese font fontconfig finds (Debian's IPA Gothic).
#include <gtest/gtest.h>

#ifdef ZANPO_HAVE_SDL
#include "app/sdl/ttf_text_rasterizer.h"

namespace {

// A missing font skips the test, while a font that is found but won't open fails it. Either way
// the test body does not run, so the tests use `text` without checking it.
class TtfText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string font = app::findJapaneseFont();
    if (font.empty()) GTEST_SKIP() << "no Japanese font installed";
    std::string err;
    text = app::TtfTextRasterizer::open(font, err);
    ASSERT_TRUE(text) << err;
  }
  // Rows of the image that hold glyph pixels, grouped into lines.
  static int inkedBands(const rt::BitmapData& b) {
    // Counts the steps from a blank row to an inked one: rows blank, ink, ink, blank, ink give 2.
    // Lines with no blank row between them would count as one.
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
  std::shared_ptr<app::TtfTextRasterizer> text;
};

TEST_F(TtfText, DrawsJapaneseInTheStyleColourAtTheMeasuredSize) {
  rt::TextStyle st;
  st.size = 30;
  st.color = 0x2040c0ff;
  rt::TextMetrics m = text->measure("日本語のテキスト", st);
  // Eight characters at size 30 come to about 240; the bound of 210 leaves one character of slack.
  EXPECT_GT(m.width, 30 * 7);  // eight full-width characters
  EXPECT_GE(m.height, 30);
  auto img = text->render("日本語のテキスト", st);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), int(m.width));
  EXPECT_EQ(img->height(), int(m.height));
  int solid = 0;
  // Only fully opaque pixels must match the style's colour exactly; partly transparent ones are
  // passed over.
  for (auto p : img->pixels())
    if ((p & 0xff) == 0xff) {
      ++solid;
      EXPECT_EQ(p, 0x2040c0ffu);
    }
  EXPECT_GT(solid, 200) << "no glyphs drawn";
  EXPECT_EQ(inkedBands(*img), 1);
}

TEST_F(TtfText, WrapsAtTheWidthAndKeepsPunctuationOffALinesStart) {
  rt::TextStyle st;
  st.size = 20;
  st.wrap = true;
  st.wrapWidth = 100;  // five characters a line
  std::string s = "あいうえお。かきくけこさしすせそ\nたちつ";
  auto img = text->render(s, st);
  ASSERT_TRUE(img);
  rt::TextMetrics m = text->measure(s, st);
  EXPECT_EQ(img->height(), int(m.height));
  // "あいうえお。" (the mark stays), "かきくけこ", "さしすせそ", "たちつ".
  EXPECT_EQ(inkedBands(*img), 4);
  // The first line holds six characters, 6 * 20 = 120, so the mark may hang one character past the
  // wrap width.
  EXPECT_LE(img->width(), 100 + 20);

  rt::TextStyle one = st;
  one.wrap = false;
  EXPECT_EQ(text->measure("あいうえおかきくけこ", one).height, text->measure("あ", one).height);
  // Ten characters need about 200, twice the wrap width, so wrapping must add height.
  EXPECT_GT(text->measure("あいうえおかきくけこ", st).height, text->measure("あ", st).height);
}

TEST_F(TtfText, EmptyAndOddTextDoNotFail) {
  rt::TextStyle st;
  EXPECT_EQ(text->measure("", st).width, 0);
  auto img = text->render("", st);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 0);
  // The literal is split because "\xfeb" would read the b as another hex digit.
  auto broken = text->render(std::string("a\xff\xfe" "b"), st);  // not UTF-8: still an image
  EXPECT_TRUE(broken);
  st.size = 0;
  EXPECT_TRUE(text->render("a", st));
}

}  // namespace

#else
TEST(TtfText, NeedsTheDesktopApp) { GTEST_SKIP() << "built without the SDL app (ZANPO_BUILD_APP=OFF)"; }
#endif
