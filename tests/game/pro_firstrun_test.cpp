// First run, second start, the unlock stock paid out by a longer stage table, and a stage
// table that cannot be read: against a real save store in a temporary folder.
#include <gtest/gtest.h>

#include "support/data_fixture.h"

namespace {

using datafix::Game;
using datafix::Row;
using datafix::Rows;

// Save numbers in play order (the shipped stage table).
const int kSaveNo[31] = {0,  1,  12, 3,  4,  6,  8,  14, 13, 5,  2,  10, 7,  11, 26, 9,
                         21, 15, 29, 16, 17, 18, 22, 23, 20, 19, 25, 28, 24, 30, 27};

// Builds the expected text of the stage list from a map of save number to state; save numbers
// missing from the map count as 0. For example {2: 3} with 3 slots gives "\n0\n3\n0\n".
std::string stageStates(const std::map<int, int>& bySave, int slots) {
  std::string out = "\n";  // slot 0 is never set and is written empty
  for (int s = 1; s <= slots; ++s) {
    auto it = bySave.find(s);
    out += std::to_string(it == bySave.end() ? 0 : it->second) + "\n";
  }
  return out;
}

// Builds a list of lists filled with zeros. The leading tab stands for the empty cell 0 of an
// inner list, so 2 slots of 3 cells give "\n\t0\t0\t0\t\n\t0\t0\t0\t\n".
std::string repeatInner(int slots, int cells) {
  std::string inner = "\t";
  for (int k = 0; k < cells; ++k) inner += "0\t";
  std::string out = "\n";
  for (int s = 1; s <= slots; ++s) out += inner + "\n";
  return out;
}

std::string ones(int slots) {
  std::string out = "\n";
  for (int s = 1; s <= slots; ++s) out += "1\n";
  return out;
}

TEST(ProFirstRun, FreshInstallLeavesExactlyTheFirstRunRows) {
  Game g;
  g.start();
  // 100 is the value held until the stage table is parsed; the getStageNum() call below replaces
  // it with the real count and writes the stage rows.
  EXPECT_EQ(g.pro().STAGE_MAX, 100) << "no progress before the first parse";
  ASSERT_EQ(g.tables().getStageNum(), 30);
  std::map<int, int> open;
  // The first five stages in play order have the save numbers 1, 12, 3, 4 and 6, so the open slots
  // are not adjacent in the stored list.
  for (int i = 1; i <= 5; ++i) open[kSaveNo[i]] = 3;
  // The whole map is compared, so an unexpected extra row fails the test just as a missing one
  // does. The second text differs between single values, lists and lists of lists.
  Rows want{
      {"ini", {"1", "P"}},
      {"soundFlg", {"0", "P"}},
      {"tutorial", {"0", "P"}},
      {"reviewFlg", {"0", "P"}},
      {"kokutiFlg", {"0", "P"}},
      {"lastStageNo", {"0", "P"}},
      {"apudeMaeFlg", {"1", "P"}},
      {"iniStage", {"1", "P"}},
      {"stageStatArr", {stageStates(open, 30), "A"}},
      {"hintKaihoArr", {repeatInner(30, 3), "AA"}},
      {"stickerKaihoArr", {repeatInner(30, 10), "AA"}},
      {"initDataFlgArr", {ones(30), "A"}},
      {"kaihoStageNoStock", {"", "A"}},
  };
  EXPECT_EQ(g.rows(), want);

  Pro& p = g.pro();
  EXPECT_EQ(p.STAGE_MAX, 30);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(p.checkStageStat(n), n <= 5 ? 3 : 0) << n;
  for (int s = 1; s <= 30; ++s)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(p.getHintKaihoFlg(s, k), 0);
  for (int s = 1; s <= p.getStickerMAX(); ++s) EXPECT_EQ(p.getStickerStat(s), 0);
  EXPECT_EQ(p.getStickerMAX(), g.tables().getStickerMax());
  EXPECT_TRUE(p.getTutorialFlg());
  // A stored 0 means that no stage was chosen yet and reads as stage 1.
  EXPECT_EQ(p.getLastStageNo(), 1);
  EXPECT_EQ(g.rows().at("lastStageNo").value, "0") << "reading the last stage stores nothing";
}

TEST(ProFirstRun, SecondStartWritesNothing) {
  Game g;
  g.start();
  g.tables().getStageNum();
  Rows first = g.rows();
  g.restart();
  EXPECT_EQ(g.tables().getStageNum(), 30);
  g.pro()._loop();
  // Comparing the rows alone would miss a row rewritten with the same value; this check catches
  // it.
  EXPECT_FALSE(g.so().backupDue()) << "no row was written by the second start";
  EXPECT_EQ(g.rows(), first);
  // The values come back as text and still read as the same progress.
  EXPECT_EQ(g.pro().checkStageStat(2), 3);
  EXPECT_EQ(g.pro().checkStageStat(6), 0);
  EXPECT_TRUE(g.pro().getTutorialFlg());
}

// Opens every stage and clears stages 1..clears, restarting between the clears.
void openAllAndClear(Game& g, int clears) {
  g.start();
  Pro& p = g.pro();
  for (int n = 6; n <= 30; ++n) {
    // A locked stage refuses a jump to state 3, so it is taken through state 1 first.
    p.changeStageStat(n, Tables::STEP_KAIHO_TAIKI);
    p.changeStageStat(n, Tables::STEP_TAIKI);
  }
  p._loop();
  for (int n = 1; n <= clears; ++n) {
    g.restart();
    // The object is fetched again with g.pro() after each restart; `p` belongs to the run before.
    // As no stage is locked any more, each of these first clears adds one number to the unlock
    // stock.
    g.pro().setStageSelectNo(n);
    g.pro().setEndFlg("CLEAR1");
    g.pro()._loop();
  }
}

// Entries read back from the database are text, so they are converted before they are compared
// with numbers.
std::vector<int> stock(Game& g) {
  std::vector<int> out;
  for (const auto& v : g.so().get("kaihoStageNoStock").items()) out.push_back(v.toInt());
  return out;
}

// Appends rows whose save numbers continue at 31, the same numbers the stock starts with. The
// shipped text has to end with a line break, or the first new row would join the last old one.
std::string withExtraStages(int extra) {
  std::string text = datafix::shippedText("stageData.txt");
  for (int i = 1; i <= extra; ++i)
    text += std::to_string(30 + i) + "\tEXTRA" + std::to_string(i) + "\t追加" + std::to_string(i) +
            "\t1\t1\t0\t0\t0\t-41\t12\n";
  return text;
}

TEST(ProFirstRun, UnlockStockGrowsAndIsPaidOutByALongerTable) {
  Game g;
  openAllAndClear(g, 5);
  g.restart();
  g.tables().getStageNum();
  EXPECT_EQ(stock(g), (std::vector<int>{31, 32, 33, 34, 35}));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(g.pro().checkStageStat(n), Tables::STEP_CLEAR_TAIKI);

  // A version with 32 stages opens both new stages at once and keeps the rest owed.
  g.stop();
  g.setText("stageData.txt", withExtraStages(2));
  g.start();
  ASSERT_EQ(g.tables().getStageNum(), 32);
  EXPECT_EQ(g.pro().checkStageStat(31), Tables::STEP_KAIHO_TAIKI);
  EXPECT_EQ(g.pro().checkStageStat(32), Tables::STEP_KAIHO_TAIKI);
  // The stock held 31 to 35. The numbers 31 and 32 now have a stage and are paid out; 33 to 35
  // stay owed.
  EXPECT_EQ(stock(g), (std::vector<int>{33, 34, 35}));
  // No _loop() is called between the payout and this restart, so the payout has to be stored
  // without it. Otherwise 31 and 32 would be owed again.
  g.restart();
  g.tables().getStageNum();
  EXPECT_EQ(stock(g), (std::vector<int>{33, 34, 35})) << "the payout was flushed";
  EXPECT_EQ(g.pro().checkStageStat(31), Tables::STEP_KAIHO_TAIKI);
}

TEST(ProFirstRun, OneMoreStageTakesOnlyItsOwnUnlock) {
  Game g;
  openAllAndClear(g, 2);
  g.stop();
  g.setText("stageData.txt", withExtraStages(1));
  g.start();
  ASSERT_EQ(g.tables().getStageNum(), 31);
  EXPECT_EQ(g.pro().checkStageStat(31), Tables::STEP_KAIHO_TAIKI);
  // Two clears left 31 and 32 in the stock, and the table grew by one stage, so only 31 is used
  // up.
  EXPECT_EQ(stock(g), (std::vector<int>{32}));
}

TEST(ProFirstRun, NewStageWithoutAnOwedUnlockStartsLocked) {
  Game g;
  g.start();
  g.tables().getStageNum();
  g.stop();
  g.setText("stageData.txt", withExtraStages(1));
  g.start();
  ASSERT_EQ(g.tables().getStageNum(), 31);
  // Nothing was cleared, so the stock is empty and the added stage starts in state 0, while stage
  // 1 keeps its progress.
  EXPECT_EQ(g.pro().checkStageStat(31), Tables::STEP_MIKAIHO);
  EXPECT_EQ(g.pro().checkStageStat(1), Tables::STEP_TAIKI);
}

// A stage table that cannot be played must not set up the save: once the file is back, the
// first five stages still open.
struct BrokenTable {
  const char* label;
  // When set, the file is removed and `text` is not used.
  bool remove;
  std::string text;
};

class ProBrokenStageTable : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(ProBrokenStageTable, WritesNoStageStateAndRecoversWhenTheFileIsBack) {
  const auto& c = GetParam();
  Game g;
  // The broken table is in place before the very first start, so no earlier progress can hide a
  // wrong set-up.
  if (c.remove) g.removeText("stageData.txt");
  else g.setText("stageData.txt", c.text);
  g.start();
  EXPECT_EQ(g.tables().getStageNum(), 0) << c.label;
  EXPECT_FALSE(g.tables().stageTableError().empty());
  EXPECT_FALSE(g.pro().isLoaded());
  bool traced = false;
  for (const auto& l : g.runtime->trace().lines()) traced |= l.find("tables.stage_error") != std::string::npos;
  EXPECT_TRUE(traced);
  // The screens keep going: selecting, ending and saving touch no stage state.
  g.pro().setStageSelectNo(1);
  g.pro().setEndFlg("CLEAR1");
  g.pro()._loop();
  EXPECT_FALSE(g.pro().checkInterConditions(1));
  EXPECT_FALSE(g.pro().getKokutiTiming());
  Rows rows = g.rows();
  // The missing iniStage row is what leaves the first run open. If it were written now, the
  // repaired table would find the set-up done and stages 1 to 5 would stay locked.
  EXPECT_EQ(rows.count("iniStage"), 0u);
  EXPECT_EQ(rows.at("stageStatArr").value, "");
  EXPECT_EQ(rows.at("initDataFlgArr").value, "");
  EXPECT_EQ(rows.at("kaihoStageNoStock").value, "") << "no unlock owed by an ending that changed nothing";

  g.stop();
  g.setText("stageData.txt", datafix::shippedText("stageData.txt"));
  g.start();
  ASSERT_EQ(g.tables().getStageNum(), 30);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(g.pro().checkStageStat(n), n <= 5 ? 3 : 0) << n;
  EXPECT_EQ(g.rows().at("iniStage").value, "1");
}

// Copies the header and the first `rows` stages: the loop includes index 0, so shortTable(0) is
// the header alone and shortTable(3) has four lines. `rows` must stay below the number of lines in
// the shipped file.
std::string shortTable(int rows) {
  auto lines = datafix::listCells(datafix::shippedText("stageData.txt"));
  std::string out;
  for (int i = 0; i <= rows; ++i) out += lines[std::size_t(i)] + "\n";
  return out;
}

// Two tables are readable but still refused: in one the first stage has save number 0, in the
// other two stages share save number 1. The last one has only three stages, fewer than the five
// that a first run opens.
INSTANTIATE_TEST_SUITE_P(Files, ProBrokenStageTable,
                         ::testing::Values(BrokenTable{"missing", true, ""}, BrokenTable{"empty", false, ""},
                                           BrokenTable{"garbage", false, std::string("\x01\xff\r\n\x7f\x80\r\r\n", 9) + "a\rb\rc\rd\re\rf\r"},
                                           BrokenTable{"first stage without save number", false,
                                                       "no\ttag\n0\tBREAK\n2\tA\n3\tB\n4\tC\n5\tD\n6\tE\n"},
                                           BrokenTable{"repeated save number", false,
                                                       "no\ttag\n1\tBREAK\n2\tA\n1\tB\n4\tC\n5\tD\n"},
                                           BrokenTable{"header only", false, shortTable(0)},
                                           BrokenTable{"three stages", false, shortTable(3)}));

TEST(ProFirstRun, SaveNumbersOutOfRangeAreNeverIndexed) {
  Game g;
  std::string text = datafix::shippedText("stageData.txt");
  // Stage 7 gets save number 0, stage 6 save number 150.
  auto swap = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
  // If the row is no longer in the shipped table, find() returns npos and replace() throws, so the
  // test cannot pass on an unchanged table.
  swap("14\tHAIR", "0\tHAIR");
  swap("8\tHOLIDAY", "150\tHOLIDAY");
  g.setText("stageData.txt", text);
  g.start();
  ASSERT_EQ(g.tables().getStageNum(), 30);
  Pro& p = g.pro();
  EXPECT_EQ(p.checkStageStat(6), 0);
  EXPECT_EQ(p.checkStageStat(7), 0);
  EXPECT_EQ(p.checkStageStat(1), 3);
  // A stage without a usable save number has no slot for its state, so opening, selecting and
  // clearing it leave it at 0, and its stickers are not queued either.
  p.changeStageStat(7, 1);
  p.setStageSelectNo(7);
  EXPECT_EQ(p.checkStageStat(7), 0);
  p.setStickerStatGameScene(1);
  p.setEndFlg("CLEAR1");
  EXPECT_TRUE(p.RESULT_STICKER_ARR.empty());
  EXPECT_EQ(p.getStickerStatLocal(7, 1), 0);
  // A clear of stage 1 unlocks stage 8: stages 6 and 7 cannot keep progress, so take none.
  p.setStageSelectNo(1);
  p.setEndFlg("CLEAR1");
  EXPECT_EQ(p.checkStageStat(8), Tables::STEP_KAIHO_TAIKI);
  p._loop();
  // 31 cells are the empty slot 0 and save numbers 1 to 30. Using 150 as an index would have
  // stretched the list.
  EXPECT_EQ(datafix::listCells(g.rows().at("stageStatArr").value).size(), 31u) << "nothing past the last save number";
  EXPECT_EQ(p.getHintKaihoFlg(0, 1), 0);
  p.setHintKaihoFlg(150, 1);
  p.setHintKaihoFlg(0, 1);
  EXPECT_EQ(p.getHintKaihoFlg(150, 1), 0);
}

TEST(ProFirstRun, StageTablesAskedForBeforeTheirFileIsAddedWaitForIt) {
  Game g;
  g.start();
  // As if a screen asked before the loads were started.
  auto manager = g.main->textManager;
  // The manager is kept in a local copy and put back below. The answer 0 given without it must not
  // be remembered, since the second getStageNum() is expected to parse the table and do the
  // first-run set-up.
  g.main->textManager.reset();
  EXPECT_EQ(g.tables().getStageNum(), 0);
  EXPECT_EQ(g.rows().count("iniStage"), 0u);
  g.main->textManager = manager;
  EXPECT_EQ(g.tables().getStageNum(), 30);
  EXPECT_EQ(g.pro().checkStageStat(5), 3);
  EXPECT_EQ(g.rows().at("iniStage").value, "1");
}

TEST(ProFirstRun, StoredGarbageReadsAsNothing) {
  Game g;
  g.start();
  g.tables().getStageNum();
  // Written directly to the store, past the checks of the play data: a stage number above the
  // table, and plain text where a list belongs. The number reads as stage 1, and a later selection
  // replaces it.
  g.so()["lastStageNo"] = 999;
  g.so()["kaihoStageNoStock"] = "abc";
  g.so().flush();
  g.restart();
  g.tables().getStageNum();
  EXPECT_EQ(g.pro().getLastStageNo(), 1);
  g.pro().setStageSelectNo(30);
  EXPECT_EQ(g.pro().getLastStageNo(), 30);
}

TEST(ProFirstRun, DamagedStockStillOwesAStageAboveTheStageCount) {
  // The three entries are no number, a negative number and the largest 32-bit int, to which 1
  // cannot be added without overflow.
  for (const char* last : {"abc", "-5", "2147483647"}) {
    Game g;
    // Every stage is opened but none cleared, so the clear below finds nothing to unlock and must
    // add to the stock.
    openAllAndClear(g, 0);
    g.tables().getStageNum();
    g.so()["kaihoStageNoStock"] = StoreValue::array({StoreValue(last)});
    g.pro().setStageSelectNo(1);
    g.pro().setEndFlg("CLEAR1");
    const StoreValue& stock = g.so().get("kaihoStageNoStock");
    // The damaged entry stays and the new one is appended behind it. The ASSERT also guards the
    // at(1) that follows.
    ASSERT_EQ(stock.size(), 2u) << last;
    EXPECT_GT(stock.at(1).toInt(), 30) << last;
  }
}

}  // namespace
