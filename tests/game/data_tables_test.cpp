// Parsing of the three data tables and every getter, on small tables written for each case.
#include <gtest/gtest.h>

#include "support/data_fixture.h"

namespace {

using datafix::Game;

// The same header text the shipped file is checked for. It is not counted as a stage: this line
// and five rows give a getStageNum() of 5.
const std::string kStageHeader = "no\ttag\ttitle\ttile\tfirstTile\tisMoveButton\tisUpDownButton\tisStartButton\tclearX\tclearY";
const std::string kHintHeader = "no\ttag\thint1\thint2\thint3";
const std::string kStickerHeader = "No.\tステージ\tカードタイトル\tヒント内容\tレア";

struct StageRow {
  int no;
  std::string tag;
  std::string title;
  // The seven cells after the title, tile to clearY, as one raw string. The default is tile 1,
  // first tile 1, no buttons and clear position (-41, 12). A test replaces the whole string to
  // change one cell.
  std::string rest = "1\t1\t0\t0\t0\t-41\t12";
};

// Ends the last row with eol too, so text appended by a test starts on a fresh line.
std::string stageTable(const std::vector<StageRow>& rows, const std::string& eol = "\n") {
  std::string out = kStageHeader + eol;
  for (const auto& r : rows) out += std::to_string(r.no) + "\t" + r.tag + "\t" + r.title + "\t" + r.rest + eol;
  return out;
}

// Stage i gets save number i and tag "S" + i, so play order and save order agree until a test
// edits a row.
std::vector<StageRow> plainStages(int n) {
  std::vector<StageRow> rows;
  for (int i = 1; i <= n; ++i) {
    const std::string no = std::to_string(i);
    rows.push_back({i, "S" + no, "ステージ" + no});
  }
  return rows;
}

// Adds eol after every line, the last included; it is a line end here, not a separator.
std::string join(const std::vector<std::string>& lines, const std::string& eol) {
  std::string out;
  for (const auto& l : lines) out += l + eol;
  return out;
}

// A game whose three tables are the given texts; started without a save store.
struct Tabled : Game {
  // The texts are put in place before start(), so the parse that a getter sets off later reads
  // them.
  Tabled(const std::string& stage, const std::string& hint, const std::string& sticker) : Game(false) {
    setText("stageData.txt", stage);
    setText("hintData.txt", hint);
    setText("stickerData.txt", sticker);
    start(false);
  }
};

// Everything the getters say about a table, for comparing parses.
std::vector<std::string> dump(Tables& t) {
  std::vector<std::string> out;
  // Must run first: it parses the stage and sticker tables, and the sticker loop below would
  // otherwise find a maximum of 0.
  int n = t.getStageNum();
  for (int i = 1; i <= n; ++i) {
    // Held in a local because the operands of + have no fixed order of evaluation, so inside the
    // expression getHintContent could run before the parse.
    int hints = t.getHintNum(i);  // parses the hint table, which getHintContent only reads
    out.push_back(std::to_string(t.getSaveKanriNo(i)) + "|" + t.getStageTag(i) + "|" + t.getStageName(i) + "|" +
                  std::to_string(t.getStageTile(i)) + "|" + std::to_string(t.getStageTileStandard(i)) + "|" +
                  std::to_string(t.getStageIsMoveBtn(i)) + "|" + std::to_string(t.getStageIsUpDownBtn(i)) + "|" +
                  std::to_string(t.getStageIsStartBtn(i)) + "|" + std::to_string(t.getClearPosX(i)) + "|" +
                  std::to_string(t.getClearPosY(i)) + "|hints " + std::to_string(hints) + " " +
                  t.getHintContent(i, 1) + "|stickers " + std::to_string(t.getStickerNum(i)));
  }
  for (int s = 1; s <= t.getStickerMax(); ++s)
    out.push_back(std::to_string(s) + ":" + std::to_string(t.getStickerStageNo(s)) + " " + t.getStickerName(s) + " " +
                  t.getStickerHint(s) + " " + std::to_string(t.getStickerRarity(s)));
  return out;
}

TEST(DataTablesParse, LineEndsCrLfLfAndCrGiveTheSameTables) {
  std::vector<StageRow> rows = plainStages(6);
  // The move cell is 2 while the dump shows 1, since the getter answers whether the value is above
  // zero.
  rows[2].rest = "2\t2\t2\t0\t1\t80\t-29";
  std::vector<std::string> hints{kHintHeader, "1\tS1\tひとつめ\tnone\tnone", "2\tS2\ta\tb\tc"};
  std::vector<std::string> stickers{kStickerHeader, "1\tS1\tカード\tヒント\t2", "2\tS3\tカード3\tヒント3\t3"};
  std::vector<std::vector<std::string>> dumps;
  // The dumps land in this order: index 0 is CR LF, 1 is LF and 2 is CR.
  for (std::string eol : {"\r\n", "\n", "\r"}) {
    Tabled g(stageTable(rows, eol), join(hints, eol), join(stickers, eol));
    dumps.push_back(dump(g.tables()));
  }
  // Six stage lines and two sticker lines. Asserted because the checks below index into the
  // vector.
  ASSERT_EQ(dumps[0].size(), 6u + 2u);
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_EQ(dumps[0], dumps[2]);
  // S3 has no hint row, so its count is 0 and its text empty, which leaves the space before the
  // bar. Its sticker is still counted, as the two tables are matched to stages separately.
  EXPECT_EQ(dumps[0][2], "3|S3|ステージ3|2|2|1|0|1|80|-29|hints 0 |stickers 1");
  EXPECT_EQ(dumps[0][0], "1|S1|ステージ1|1|1|0|0|0|-41|12|hints 1 ひとつめ|stickers 1");
}

TEST(DataTablesParse, BlankLineEndsTheTable) {
  // Stage 6 is a well-formed row, so the blank line before it is the one reason it is not read.
  std::string stage = stageTable(plainStages(5)) + "\n" + "6\tS6\tあと\t1\t1\t0\t0\t0\t-41\t12\n";
  std::string sticker = kStickerHeader + "\n1\tS1\ta\tb\t1\n\n2\tS2\tc\td\t1\n";
  Tabled g(stage, kHintHeader + "\n", sticker);
  EXPECT_EQ(g.tables().getStageNum(), 5);
  EXPECT_EQ(g.tables().getStageTag(6), "");
  EXPECT_EQ(g.tables().getStickerMax(), 1);
  EXPECT_EQ(g.tables().getStickerNum(2), 0);
}

TEST(DataTablesParse, EmptyCellEndsTheRow) {
  auto rows = plainStages(5);
  rows[1].title = "";  // "2\tS2\t\t1\t1..." : everything after the tag is dropped
  Tabled g(stageTable(rows), kHintHeader + "\n", kStickerHeader + "\n1\tS1\t\tヒント\t3\n");
  Tables& t = g.tables();
  EXPECT_EQ(t.getStageTag(2), "S2");
  EXPECT_EQ(t.getStageName(2), "");
  // Cells after the empty one are not shifted left. They stay unset, so the numbers read 0 and not
  // the 1 and -41 that stand in the row.
  EXPECT_EQ(t.getStageTile(2), 0);
  EXPECT_EQ(t.getClearPosX(2), 0);
  // The sticker row keeps its tag, so it is counted, but its later cells are gone.
  EXPECT_EQ(t.getStickerMax(), 1);
  EXPECT_EQ(t.getStickerName(1), "");
  EXPECT_EQ(t.getStickerHint(1), "");
  EXPECT_EQ(t.getStickerRarity(1), 0);
}

// Sticker numbers are handed out stage by stage in play order, and within a stage in file order.
// BREAK takes 1, KYUSYOKU 2 to 4, YUENTI 5 and SKETCH 6. The No. column has no part in it.
TEST(DataTablesParse, StickerNumbersFollowThePlayOrderNotTheNoColumn) {
  std::vector<StageRow> rows{{1, "BREAK", "一"}, {12, "KYUSYOKU", "二"}, {3, "NONE", "三"},
                             {4, "YUENTI", "四"}, {6, "SKETCH", "五"}};
  std::string sticker = join({kStickerHeader,
                              "33\tYUENTI\tゆ1\th\t1",  // file order puts stage 4 first
                              "34\tKYUSYOKU\tき1\th\t1",
                              "1\tBREAK\tぶ1\th\t3",
                              "35\tKYUSYOKU\tき2\th\t2",
                              "80\tNONE\tなし\th\t1",  // a stage tagged NONE owns nothing
                              "81\tNOSUCH\tどこ\th\t1",  // matches no stage
                              "36\tKYUSYOKU\tき3\th\t3",
                              "2\tSKETCH\tす1\th\t2"},
                             "\n");
  Tabled g(stageTable(rows), kHintHeader + "\n", sticker);
  Tables& t = g.tables();
  EXPECT_EQ(t.getStickerMax(), 0) << "sticker getters start no parse";
  // This call sets off the parse, so the same getter that gave 0 above gives 6 below: eight rows
  // less the NONE and NOSUCH ones.
  ASSERT_EQ(t.getStageNum(), 5);
  EXPECT_EQ(t.getStickerMax(), 6);
  EXPECT_EQ(t.getStickerNum(1), 1);
  EXPECT_EQ(t.getStickerNum(2), 3);
  EXPECT_EQ(t.getStickerNum(3), 0);
  EXPECT_EQ(t.getStickerNum(4), 1);
  std::vector<std::string> got;
  for (int s = 1; s <= t.getStickerMax(); ++s) got.push_back(std::to_string(t.getStickerStageNo(s)) + t.getStickerName(s));
  EXPECT_EQ(got, (std::vector<std::string>{"1ぶ1", "2き1", "2き2", "2き3", "4ゆ1", "5す1"}));
  EXPECT_EQ(t.getStickerRarity(4), 3);
  // The play data's index agrees, so the library names follow the same numbers.
  EXPECT_EQ(g.pro().getStickerTag(3), "STICKER_BMP_KYUSYOKU_2");
  EXPECT_EQ(g.pro().getStickerTag(6), "STICKER_BMP_SKETCH_1");
}

// A count is found through the save number, a text through the tag. Swapping the save numbers of
// stages 1 and 3 makes the two lookups land on different rows, so mixing them up would show.
TEST(DataTablesParse, HintCountsStopAtTheFirstNone) {
  std::string hint = join({kHintHeader, "1\tS1\tnone\tx\ty", "2\tS2\ta\tb\tnone", "3\tS3\ta\tb\tc",
                           "4\tS4\ta\tnone\tnone", "5\tS5\ta\tb\tc"},
                          "\n");
  // Save numbers out of play order: stage 1 keeps save number 3.
  auto rows = plainStages(5);
  rows[0].no = 3;
  rows[2].no = 1;
  Tabled g(stageTable(rows), hint, kStickerHeader + "\n");
  Tables& t = g.tables();
  // Stage 1 saves as 3, so it takes the count of the row numbered 3, which has three texts, and
  // not that of its own tag's row.
  EXPECT_EQ(t.getHintNum(1), 3);  // save number 3
  EXPECT_EQ(t.getHintNum(2), 2);
  EXPECT_EQ(t.getHintNum(3), 0);  // save number 1: "none" first
  EXPECT_EQ(t.getHintNum(4), 1);
  // Hint texts are looked up by tag, not by row.
  EXPECT_EQ(t.getHintContent(2, 1), "a");
  EXPECT_EQ(t.getHintContent(2, 2), "b");
  // The S1 row starts with none, yet its third text can still be read: the count stops at none,
  // the text lookup does not.
  EXPECT_EQ(t.getHintContent(1, 3), "y");
}

TEST(DataTablesParse, HintContentOfATagWithoutRowIsEmpty) {
  auto rows = plainStages(5);
  rows[4].tag = "LONELY";
  Tabled g(stageTable(rows), join({kHintHeader, "1\tS1\ta\tb\tc"}, "\n"), kStickerHeader + "\n");
  EXPECT_EQ(g.tables().getHintNum(5), 0);
  EXPECT_EQ(g.tables().getHintContent(5, 1), "");
  // Hint numbers run from 1 to 3, so 0 and 4 are the nearest values outside on each side.
  EXPECT_EQ(g.tables().getHintContent(1, 0), "");
  EXPECT_EQ(g.tables().getHintContent(1, 4), "");
}

TEST(DataTablesParse, StageCountIsZeroUntilTheFirstStageGetter) {
  Game g;
  g.start(false);
  // MAXIMUM_STAGE_NUM() reports the count without parsing, so it has to be read before
  // getStageNum() for the 0 to be seen.
  EXPECT_EQ(g.tables().MAXIMUM_STAGE_NUM(), 0);
  EXPECT_EQ(g.tables().getStickerMax(), 0);
  EXPECT_EQ(g.tables().getStageNum(), 30);
  EXPECT_EQ(g.tables().MAXIMUM_STAGE_NUM(), 30);
}

// The test is above zero, not different from zero: 2 counts as a button, while -1 and 0 do not.
TEST(DataTablesParse, MoveButtonCountsAnyValueAboveZero) {
  auto rows = plainStages(5);
  rows[0].rest = "2\t1\t2\t0\t0\t-41\t12";
  rows[1].rest = "2\t1\t-1\t0\t0\t-41\t12";
  Tabled g(stageTable(rows), kHintHeader + "\n", kStickerHeader + "\n");
  EXPECT_TRUE(g.tables().getStageIsMoveBtn(1));
  EXPECT_FALSE(g.tables().getStageIsMoveBtn(2));
  EXPECT_FALSE(g.tables().getStageIsMoveBtn(3));
}

TEST(DataTablesParse, IndexesOutOfRangeAnswerNothing) {
  Game g;
  g.start(false);
  Tables& t = g.tables();
  // 0 and 31 lie just outside the thirty stages; -1 and 1000 lie well outside the stored rows.
  for (int n : {0, -1, 31, 1000}) {
    EXPECT_EQ(t.getStageTag(n), "") << n;
    EXPECT_EQ(t.getSaveKanriNo(n), 0) << n;
    EXPECT_EQ(t.getHintNum(n), 0) << n;
    EXPECT_EQ(t.getHintContent(n, 1), "") << n;
    EXPECT_EQ(t.getStickerNum(n), 0) << n;
  }
  int max = t.getStickerMax();
  for (int s : {0, -3, max + 1}) {
    EXPECT_EQ(t.getStickerStageNo(s), 0);
    EXPECT_EQ(t.getStickerName(s), "");
    EXPECT_EQ(t.getStickerRarity(s), 0);
  }
}

TEST(DataTablesParse, MoreRowsThanSlotsAreCutAtTheLastSlot) {
  auto rows = plainStages(105);
  std::vector<std::string> hint{kHintHeader};
  // The hint table is overfilled as well, with 120 rows, so both parsers have to stop at their
  // last slot.
  for (int i = 1; i <= 120; ++i) hint.push_back(std::to_string(i) + "\tS" + std::to_string(i) + "\ta\tb\tc");
  Tabled g(stageTable(rows), join(hint, "\n"), kStickerHeader + "\n1\tS104\ta\tb\t1\n");
  EXPECT_EQ(g.tables().getStageNum(), Tables::MAX_SAVE_NO);
  // Stage 100 still has its hints, so the cut comes after it, while the sticker for S104 finds no
  // stage.
  EXPECT_EQ(g.tables().getHintNum(100), 3);
  EXPECT_EQ(g.tables().getStickerMax(), 0);  // its stage was cut
}

// The whole cell has to be a number, so "12abc" gives 0 and not 12. Fractions are cut towards
// zero, so 3.9 gives 3 and -3.9 gives -3. Spaces around the number and an exponent are accepted.
TEST(DataTablesParse, CellsAreConvertedAsIntegers) {
  struct Case {
    const char* text;
    int value;
  };
  for (Case c : {Case{"12", 12}, {"-41", -41}, {"3.9", 3}, {"-3.9", -3}, {"abc", 0}, {"", 0}, {"12abc", 0},
                 {" 7 ", 7}, {"1e2", 100}})
    EXPECT_EQ(Tables::toInt(c.text), c.value) << c.text;
}

// The kind is the tag with the first occurrence of its number taken out: "X1Y1" loses its first 1
// and becomes "XY1". With no number found, the tag is the kind unchanged and the number is 0; a
// literal 0, as in "BAD0", counts as none.
TEST(DataTablesParse, EndingTagsGiveKindAndNumber) {
  struct Case {
    const char* tag;
    const char* kind;
    int number;
  };
  for (Case c : {Case{"CLEAR1", "CLEAR", 1}, {"BAD2", "BAD", 2}, {"BAD", "BAD", 0}, {"CLEAR", "CLEAR", 0},
                 {"BAD0", "BAD0", 0}, {"X1Y1", "XY1", 1}, {"", "", 0}}) {
    EXPECT_EQ(Tables::endingKind(c.tag), c.kind) << c.tag;
    EXPECT_EQ(Tables::endingNumber(c.tag), c.number) << c.tag;
  }
}

}  // namespace
