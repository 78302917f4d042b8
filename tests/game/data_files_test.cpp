// The three shipped tables checked against the rules of their formats: cells, order, tags,
// hint counts and sticker counts, read both as raw lines and through the parser.
#include <gtest/gtest.h>

#include <set>

#include "support/data_fixture.h"

namespace {

using datafix::shippedText;

// One expected row of the stage table. A row's place in kStages, counted from 1, is its play order
// number, while no is its save number: KYUSYOKU is second in play but saves as 12. The numeric
// fields are turned back to text when the raw row is compared.
struct Stage {
  int no;
  const char* tag;
  int tile, firstTile, move, upDown, start, clearX, clearY;
  // Hints fill a row from the left, so 2 means hint1 and hint2 hold text and hint3 is the word
  // none.
  int hints;
  // A lower bound: the tests compare with GE, so a stage may own more sticker rows than this.
  int stickersAtLeast;  // the highest local sticker number the stage grants
};

// In play order.
const Stage kStages[] = {
    {1, "BREAK", 1, 1, 0, 0, 0, -41, 12, 2, 1},       {12, "KYUSYOKU", 1, 1, 0, 0, 0, -41, -29, 3, 3},
    {3, "ENSOKU", 2, 2, 1, 0, 0, -41, 12, 2, 3},      {4, "YUENTI", 1, 1, 0, 0, 1, -41, 12, 2, 2},
    {6, "SKETCH", 1, 1, 0, 0, 0, -41, 12, 3, 3},      {8, "HOLIDAY", 1, 1, 0, 0, 0, -41, 12, 3, 4},
    {14, "HAIR", 1, 1, 0, 0, 0, -41, 12, 2, 4},       {13, "KAKURENBO", 1, 1, 0, 0, 0, 80, 18, 2, 4},
    {5, "YUENTI2", 1, 1, 0, 0, 1, -41, 12, 3, 2},     {2, "BREAK2", 1, 1, 0, 0, 0, -41, 12, 3, 3},
    {10, "CEMETERY", 1, 1, 0, 0, 0, -41, -59, 3, 5},  {7, "DODGE", 1, 1, 0, 0, 0, 85, 18, 2, 3},
    {11, "HANABI", 2, 1, 1, 0, 1, 82, 11, 3, 3},      {26, "SABAKU", 1, 1, 0, 0, 0, -41, 12, 3, 4},
    {9, "ONIGIRI", 1, 1, 0, 0, 0, -41, 12, 3, 4},     {21, "LIVE", 1, 1, 0, 0, 0, -41, 12, 2, 3},
    {15, "TOMATO", 1, 1, 0, 0, 0, -41, 12, 3, 5},     {29, "KARAOKE", 1, 1, 0, 0, 0, -41, 12, 3, 5},
    {16, "HAZARD", 2, 1, 1, 0, 0, -41, 12, 3, 4},     {17, "TENTO", 1, 1, 0, 0, 0, -41, 12, 3, 3},
    {18, "HOSPITAL", 2, 2, 1, 0, 0, -41, 12, 3, 5},   {22, "GEKIDAN", 2, 1, 1, 0, 0, -41, 12, 3, 3},
    {23, "CHRISTMAS", 2, 2, 0, 1, 0, -41, 12, 3, 5},  {20, "UNMANNED", 1, 1, 0, 0, 0, -41, 12, 3, 3},
    {19, "KAITO", 2, 1, 1, 0, 0, -41, 12, 3, 4},      {25, "SUISO", 1, 1, 0, 0, 0, -41, 12, 2, 4},
    {28, "BRAVE", 1, 1, 0, 0, 0, -41, 12, 3, 4},      {24, "KARIMONO", 3, 2, 1, 0, 0, -41, 12, 2, 5},
    {30, "MUSCLE", 2, 1, 1, 0, 0, -41, 12, 3, 4},     {27, "BAR", 2, 2, 1, 0, 0, -41, 12, 3, 4},
};
// Must equal the number of entries in kStages, because loops index the array up to it.
// SaveNumbersAreOneToThirtyEachOnce fails if the two drift apart.
constexpr int kStageCount = 30;

// The titles the screens and the stages themselves name.
const std::map<std::string, std::string> kFixedTitles = {
    {"SABAKU", "いのちの水 →"}, {"HOSPITAL", "入院ザンポ"}, {"GEKIDAN", "劇団ザンポ"},   {"CHRISTMAS", "クリザンポ"},
    {"UNMANNED", "無人島ザンポ"}, {"KAITO", "怪盗ザンポ"},  {"SUISO", "水槽ザンポ"},     {"MUSCLE", "筋トレザンポ"},
    {"BAR", "ザンポバー"}};

// Splits at LF. A final line end adds no extra line, so "a\nb\n" gives two lines, while "a\n\n"
// gives "a" and an empty line, which is how checkRaw gets to see a blank line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // Pushed even when empty, unlike the last line in lines(): a row that ends in a tab must show up
  // as a row with an empty last cell.
  out.push_back(cur);
  return out;
}

bool hasNonAscii(const std::string& s) {
  // The unsigned type matters. Where plain char is signed, the bytes of UTF-8 Japanese text are
  // negative and would never reach 0x80.
  for (unsigned char c : s)
    if (c >= 0x80) return true;
  return false;
}

// Raw form shared by the three files: LF line ends, no CR, no blank line, no space at a
// line's ends, every row exactly `width` non-empty cells.
void checkRaw(const std::string& file, std::size_t width, std::size_t expectRows) {
  std::string text = shippedText(file);
  // Stops here on an empty file, since back() below needs at least one character.
  ASSERT_FALSE(text.empty()) << file;
  EXPECT_EQ(text.find('\r'), std::string::npos) << file;
  EXPECT_EQ(text.back(), '\n') << file;
  auto ls = lines(text);
  // Zero leaves the row count open, as for the sticker table. Otherwise one line is added for the
  // header.
  if (expectRows) {
    EXPECT_EQ(ls.size(), expectRows + 1) << file;
  }
  for (std::size_t i = 0; i < ls.size(); ++i) {
    const auto& l = ls[i];
    // An assertion rather than an expectation, because front() and back() are undefined on an
    // empty string.
    ASSERT_FALSE(l.empty()) << file << " line " << i + 1 << " is blank";
    EXPECT_NE(l.front(), ' ') << file << " line " << i + 1;
    EXPECT_NE(l.back(), ' ') << file << " line " << i + 1;
    auto cs = cells(l);
    EXPECT_EQ(cs.size(), width) << file << " line " << i + 1;
    for (std::size_t c = 0; c < cs.size(); ++c) EXPECT_FALSE(cs[c].empty()) << file << " line " << i + 1 << " cell " << c;
  }
}

TEST(DataFiles, StageTableRowsAndStructuralColumns) {
  checkRaw("stageData.txt", 10, kStageCount);
  auto ls = lines(shippedText("stageData.txt"));
  EXPECT_EQ(ls[0], "no\ttag\ttitle\ttile\tfirstTile\tisMoveButton\tisUpDownButton\tisStartButton\tclearX\tclearY");
  std::set<std::string> titles;
  for (int i = 0; i < kStageCount; ++i) {
    const Stage& s = kStages[i];
    auto c = cells(ls[std::size_t(i) + 1]);
    ASSERT_EQ(c.size(), 10u);
    // The title is copied from the row itself, so the comparison covers the other nine cells and
    // the title gets its own checks below.
    std::vector<std::string> want{std::to_string(s.no), s.tag, c[2], std::to_string(s.tile),
                                  std::to_string(s.firstTile), std::to_string(s.move), std::to_string(s.upDown),
                                  std::to_string(s.start), std::to_string(s.clearX), std::to_string(s.clearY)};
    EXPECT_EQ(c, want) << "stage " << i + 1;
    EXPECT_TRUE(hasNonAscii(c[2])) << "stage " << i + 1 << " needs a Japanese title";
    // The size is in bytes. A kana takes three in UTF-8, so 13 kana (39 bytes) pass and 14 (42
    // bytes) do not.
    EXPECT_LE(c[2].size(), 40u) << "stage " << i + 1 << " title is not short";
    // insert() reports false in second when the title is already in the set, which is how a
    // duplicate is found.
    EXPECT_TRUE(titles.insert(c[2]).second) << "stage " << i + 1 << " repeats a title";
    auto fixed = kFixedTitles.find(s.tag);
    if (fixed != kFixedTitles.end()) {
      EXPECT_EQ(c[2], fixed->second) << s.tag;
    }
  }
}

// The three checks work together: thirty different numbers whose smallest is 1 and largest is 30
// can only be 1 to 30 without a gap.
TEST(DataFiles, SaveNumbersAreOneToThirtyEachOnce) {
  std::set<int> nos;
  for (const auto& s : kStages) nos.insert(s.no);
  EXPECT_EQ(nos.size(), std::size_t(kStageCount));
  EXPECT_EQ(*nos.begin(), 1);
  EXPECT_EQ(*nos.rbegin(), kStageCount);
}

TEST(DataFiles, HintTableInSaveNumberOrderWithItsCounts) {
  checkRaw("hintData.txt", 5, kStageCount);
  auto ls = lines(shippedText("hintData.txt"));
  EXPECT_EQ(ls[0], "no\ttag\thint1\thint2\thint3");
  // Turns the play order list into save number order, the order of the hint rows. Hint row 12 must
  // therefore be KYUSYOKU, although that stage is second in play.
  std::map<int, const Stage*> bySave;
  for (const auto& s : kStages) bySave[s.no] = &s;
  for (int k = 1; k <= kStageCount; ++k) {
    auto c = cells(ls[std::size_t(k)]);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0], std::to_string(k));
    EXPECT_EQ(c[1], bySave[k]->tag) << "row " << k;
    int hints = bySave[k]->hints;
    for (int h = 0; h < 3; ++h) {
      // Column h + 2 skips no and tag. With hints at 2, h = 0 and h = 1 need Japanese text and h =
      // 2 must be none.
      if (h < hints) {
        EXPECT_NE(c[std::size_t(h) + 2], "none") << c[1] << " hint " << h + 1;
        EXPECT_TRUE(hasNonAscii(c[std::size_t(h) + 2])) << c[1] << " hint " << h + 1 << " is not Japanese";
      } else {
        EXPECT_EQ(c[std::size_t(h) + 2], "none") << c[1] << " hint " << h + 1;
      }
    }
  }
}

TEST(DataFiles, StickerTableCoversEveryStickerTheStagesGrant) {
  checkRaw("stickerData.txt", 5, 0);
  auto ls = lines(shippedText("stickerData.txt"));
  EXPECT_EQ(ls[0], "No.\tステージ\tカードタイトル\tヒント内容\tレア");
  std::map<std::string, int> perTag;
  std::set<std::string> tags;
  for (const auto& s : kStages) tags.insert(s.tag);
  for (std::size_t i = 1; i < ls.size(); ++i) {
    auto c = cells(ls[i]);
    ASSERT_EQ(c.size(), 5u);
    // The header sits at index 0, so the first sticker row is number 1 and the numbering must run
    // on without gaps.
    EXPECT_EQ(c[0], std::to_string(i)) << "running number of row " << i;
    EXPECT_TRUE(tags.count(c[1])) << "row " << i << " names no stage: " << c[1];
    EXPECT_TRUE(hasNonAscii(c[2])) << "row " << i;
    EXPECT_TRUE(hasNonAscii(c[3])) << "row " << i;
    // toInt gives 0 for text that is no number, so such a cell fails the range check as well.
    int rarity = Tables::toInt(c[4]);
    EXPECT_TRUE(rarity >= 1 && rarity <= 3) << "row " << i << " rarity " << c[4];
    ++perTag[c[1]];
  }
  // operator[] yields 0 for a tag with no rows, so a stage missing from the sticker table fails
  // here instead of being passed over.
  for (const auto& s : kStages) EXPECT_GE(perTag[s.tag], s.stickersAtLeast) << s.tag;
}

TEST(DataFiles, ParsedTablesAgreeWithTheRules) {
  datafix::Game g;
  g.start(false);
  Tables& t = g.tables();
  // Comes before the sticker getters because this call parses the tables, which the sticker
  // getters do not do. It also guards the loop below, which relies on thirty stages.
  ASSERT_EQ(t.getStageNum(), kStageCount);
  int stickers = 0;
  for (int n = 1; n <= kStageCount; ++n) {
    const Stage& s = kStages[n - 1];
    EXPECT_EQ(t.getStageTag(n), s.tag);
    EXPECT_EQ(t.getSaveKanriNo(n), s.no);
    EXPECT_EQ(t.getHintNum(n), s.hints) << s.tag;
    // Relies on the getHintNum call above: getHintContent reads the hint table without parsing it.
    for (int k = 1; k <= s.hints; ++k) EXPECT_FALSE(t.getHintContent(n, k).empty()) << s.tag << " " << k;
    EXPECT_GE(t.getStickerNum(n), s.stickersAtLeast) << s.tag;
    stickers += t.getStickerNum(n);
  }
  // The total must equal the sum over the stages, so no sticker is counted without belonging to a
  // stage.
  EXPECT_EQ(t.getStickerMax(), stickers);
  for (int s = 1; s <= t.getStickerMax(); ++s) {
    EXPECT_GE(t.getStickerRarity(s), 1);
    EXPECT_LE(t.getStickerRarity(s), 3);
  }
  // Stages 1 to 4 own 1, 3, 3 and 2 stickers, so sticker 10 opens stage 5.
  EXPECT_EQ(t.getStickerStageNo(10), 5);
  EXPECT_EQ(t.getStickerStageNo(9), 4);
}

}  // namespace
