// Line breaking shared by every rasterizer: ICU's Japanese line rules, phrases kept whole,
// no short last line where the lines can be balanced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/line_breaks.h"

namespace {

// Full-width characters are one unit wide, ASCII half a unit (as the block text measures).
double units(const char32_t* p, std::size_t n) {
  double w = 0;
  for (std::size_t i = 0; i < n; ++i) w += p[i] < 0x80 ? 0.5 : 1;
  return w;
}

std::string utf8(const std::u32string& s) {
  std::string o;
  for (char32_t c : s) {
    if (c < 0x80) {
      o += char(c);
    } else if (c < 0x800) {
      o += char(0xC0 | (c >> 6));
      o += char(0x80 | (c & 63));
    } else if (c < 0x10000) {
      o += char(0xE0 | (c >> 12));
      o += char(0x80 | ((c >> 6) & 63));
      o += char(0x80 | (c & 63));
    } else {
      o += char(0xF0 | (c >> 18));
      o += char(0x80 | ((c >> 12) & 63));
      o += char(0x80 | ((c >> 6) & 63));
      o += char(0x80 | (c & 63));
    }
  }
  return o;
}

// The lines joined with '/'.
std::string laidOut(const std::string& text, double width) {
  std::string out;
  for (auto& line : rt::breakLines(text, width, units)) out += (out.empty() ? "" : "/") + utf8(line);
  return out;
}

TEST(LineBreaks, FollowTheJapaneseRulesAndKeepPhrasesWhole) {
  struct Case {
    const char* why;
    const char* text;
    double width;
    const char* lines;
  };
  const Case cases[] = {
      {"a word stays whole (not ボー/ル)", "ボールを投げよう！", 6, "ボールを/投げよう！"},
      {"the closing mark stays with its word, and the last line is not う！ alone",
       "窓をタップして開けて、カブトムシを取ろう！", 10, "窓をタップして/開けて、カブトムシを/取ろう！"},
      {"a short last line takes from the line above", "ボールはザンポではなく、ドアのそばのネットに入れてみよう。", 5,
       "ボールは/ザンポ/ではなく、/ドアの/そばの/ネットに/入れてみ/よう。"},
      {"an opening bracket does not end a line", "ザンポに「ボール」をわたそう", 5, "ザンポに/「ボール」/をわたそう"},
      {"a short last line keeps its phrase rather than break one above", "これは「ことば」です", 5,
       "これは/「ことば」/です"},
      {"Latin words stay whole; spaces at a break are left out", "Hello, world! I am here.", 4,
       "Hello,/world! I/am here."},
      {"a number wider than the line breaks between digits", "1234567890", 2.5, "12345/67890"},
      {"a text that fits is one line", "ボールを投げよう！", 9, "ボールを投げよう！"},
      {"no width: only the text's own breaks", "一行目\r\n二行目\nさん", 0, "一行目/二行目/さん"},
      {"a text's own breaks hold when wrapping too", "ひとつ\nふたつめの行はながい", 4, "ひとつ/ふたつめ/の行は/ながい"},
      {"empty text is one empty line", "", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(laidOut(c.text, c.width), c.lines) << c.why;
}

// Every hint of the game at many widths: each line fits (or is one character), nothing is
// lost, no line starts with a closing mark or small kana nor ends with an opening bracket, and
// a last line of one or two characters comes only where no balance keeps the number of lines.
TEST(LineBreaks, EveryHintAtEveryWidthKeepsTheRules) {
  std::ifstream in(std::filesystem::path(ZANPO_ASSET_DIR) / "textfile" / "hintData.txt");
  ASSERT_TRUE(in);
  std::vector<std::string> hints;
  std::string row;
  std::getline(in, row);  // the header
  while (std::getline(in, row)) {
    std::stringstream cols(row);
    std::string col;
    for (int i = 0; std::getline(cols, col, '\t'); ++i)
      if (i >= 2 && col != "none" && !col.empty()) hints.push_back(col);
  }
  ASSERT_GT(hints.size(), 50u);
  const std::u32string noStart = U"、。，．）」』】！？ーっゃゅょッャュョぁぃぅぇぉァィゥェォ…", noEnd = U"「『（【";
  int shortLast = 0, laid = 0;
  for (const std::string& hint : hints) {
    std::u32string all = rt::decodeUtf8(hint);
    for (double width = 5; width <= 16; width += 1) {
      auto lines = rt::breakLines(hint, width, units);
      std::u32string joined;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& l = lines[i];
        std::string where = hint + " at " + std::to_string(int(width)) + ", line " + std::to_string(i + 1);
        ASSERT_FALSE(l.empty()) << where;
        EXPECT_TRUE(units(l.data(), l.size()) <= width || l.size() == 1) << where;
        if (i > 0) {
          EXPECT_EQ(noStart.find(l.front()), std::u32string::npos) << where;
        }
        if (i + 1 < lines.size()) {
          EXPECT_EQ(noEnd.find(l.back()), std::u32string::npos) << where;
        }
        joined += l;
      }
      EXPECT_EQ(joined, all) << hint;
      ++laid;
      if (lines.size() >= 2 && lines.back().size() <= 2) ++shortLast;
    }
  }
  // Only a text whose last phrase cannot be shared keeps a short last line: a few in a thousand.
  EXPECT_LE(shortLast * 100, laid) << shortLast << " short last lines in " << laid << " layouts";
}

TEST(LineBreaks, BadBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"clean", "aあ漢", {U'a', U'あ', U'漢'}},
      {"emoji (four bytes)", "\xF0\x9F\x98\x80!", {0x1F600, U'!'}},
      {"cut at the end", "あ\xE3\x81", {U'あ', 0xFFFD, 0xFFFD}},
      {"cut four-byte at the end", "\xF0\x9F\x98", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"lone continuation byte", "a\x80" "b", {U'a', 0xFFFD, U'b'}},
      {"lead byte then ASCII", "\xE3" "ab", {0xFFFD, U'a', U'b'}},
      {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"not UTF-8 at all", "\xFF\xFE", {0xFFFD, 0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::decodeUtf8(c.bytes), c.chars) << c.name;
  // Broken text still lays out, and wraps without losing a character.
  std::string broken = "\xE3\x81\x82\xFF\xF0\x9F\x98\x80\xE3\x81";
  std::u32string joined;
  for (auto& l : rt::breakLines(broken, 1, units)) joined += l;
  EXPECT_EQ(joined, rt::decodeUtf8(broken));
}

}  // namespace
