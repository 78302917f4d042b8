// Endings, stickers, hints, the stage state machine, the deferred save and the screen flags
// of the play data, against a real save store.
#include <gtest/gtest.h>

#include "support/data_fixture.h"

namespace {

using datafix::Game;

// A started game whose tables are parsed and whose analytics service is set up (as on a
// phone whose switch answered "1"), so the events are sent, not dropped.
struct Ending : ::testing::Test {
  // The override is needed only while the wrapper is constructed, so it is reset at once and no
  // TearDown is required. A failed ASSERT in SetUp makes gtest skip the test body.
  void SetUp() override {
    g.start();
    MyFireBase::supportOverride = true;
    g.main->analytics_domain = "analytics.test";
    g.main->myFireBase = std::make_shared<MyFireBase>();
    MyFireBase::supportOverride.reset();
    ASSERT_TRUE(g.runtime->fakeHttp()->respond(rt::HttpResponse{200, "1\n", ""}));
    g.runtime->advanceMs(1);
    ASSERT_TRUE(g.main->myFireBase->isSetup);
    // The first getStageNum() after a start parses the stage table and sets up the progress that
    // goes with it.
    ASSERT_EQ(g.tables().getStageNum(), 30);
  }
  Pro& p() { return g.pro(); }
  // Stored element `i` of a one-level list.
  std::string stored(const std::string& key, std::size_t i) {
    auto cells = datafix::listCells(g.rows().at(key).value);
    return i < cells.size() ? cells[i] : "<none>";
  }
  // Stored cell k of inner list `save` of a list of lists.
  std::string storedInner(const std::string& key, std::size_t save, std::size_t k) {
    auto lines = datafix::listCells(g.rows().at(key).value);
    if (save >= lines.size()) return "<none>";
    std::vector<std::string> cells;
    std::string cur;
    // Each inner list starts with a tab, which makes cell 0 empty and lets k count from 1. For
    // example "\t100\t0\t100\t" splits into "", "100", "0", "100", so k = 3 gives "100". Text
    // after the last tab is not counted as a cell.
    for (char c : lines[save]) {
      if (c == '\t') {
        cells.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    return k < cells.size() ? cells[k] : "<none>";
  }
  std::vector<std::string> sent() { return g.analytics(); }
  Game g;
};

// Stage 3 (ENSOKU, save number 3) owns stickers 5 to 7; stage 6 (HOLIDAY, save 8) is the
// first locked stage of the play order.
TEST_F(Ending, FirstClearWithQueuedStickersIsRecordedAndOnDiskAfterLoop) {
  p().setStageSelectNo(3);
  p().stickerArrReset();
  // The argument is the sticker's number within the selected stage: 3 becomes 5 + 3 - 1 = 7 and 1
  // becomes 5. The repeated 3 is not queued twice, and the queue ends up in ascending order.
  p().setStickerStatGameScene(3);
  p().setStickerStatGameScene(1);
  p().setStickerStatGameScene(3);
  EXPECT_EQ(p().RESULT_STICKER_ARR, (std::vector<int>{5, 7}));
  p().setEndFlg("CLEAR1");
  EXPECT_EQ(p().checkStageStat(3), Tables::STEP_CLEAR_TAIKI);
  EXPECT_EQ(p().checkStageStat(6), Tables::STEP_KAIHO_TAIKI);
  EXPECT_EQ(p().checkStageStat(7), Tables::STEP_MIKAIHO);
  EXPECT_EQ(p().getInterClearFlg(), 1);
  EXPECT_EQ(p().getStickerStat(5), Tables::STICKER_STEP_KAIHO);
  EXPECT_EQ(p().getStickerStat(6), 0);
  EXPECT_EQ(p().getStickerStat(7), Tables::STICKER_STEP_KAIHO);
  // The stage event comes before the sticker events.
  EXPECT_EQ(sent(), (std::vector<std::string>{"send stage_clear_3", "send sticker_get_5", "send sticker_get_7"}));
  EXPECT_EQ(p().RESULT_STICKER_ARR, (std::vector<int>{5, 7})) << "the result screen takes the queue";
  EXPECT_TRUE(p().isSavePending());

  // setEndFlg() only marks the save as pending; _loop() writes it.
  p()._loop();
  EXPECT_FALSE(p().isSavePending());
  // The lists are indexed by save number, not by play order, so stage 6 is found in slot 8.
  EXPECT_EQ(stored("stageStatArr", 3), "4");
  EXPECT_EQ(stored("stageStatArr", 8), "1");
  EXPECT_EQ(storedInner("stickerKaihoArr", 3, 1), "100");
  EXPECT_EQ(storedInner("stickerKaihoArr", 3, 2), "0");
  EXPECT_EQ(storedInner("stickerKaihoArr", 3, 3), "100");
  // The row holds a plain "3" without a line break, so splitting it as a list yields no cell at
  // all.
  EXPECT_EQ(stored("lastStageNo", 0), "<none>");
  EXPECT_EQ(g.rows().at("lastStageNo").value, "3");

  // And after a restart the progress reads back.
  g.restart();
  g.tables().getStageNum();
  EXPECT_EQ(g.pro().checkStageStat(3), Tables::STEP_CLEAR_TAIKI);
  EXPECT_EQ(g.pro().getStickerStat(7), Tables::STICKER_STEP_KAIHO);
  EXPECT_EQ(g.pro().getStickerGetMAX(), 2);
  EXPECT_EQ(g.pro().getLastStageNo(), 3);
}

TEST_F(Ending, SecondClearOnlySetsTheFlag) {
  p().setStageSelectNo(1);
  p().setEndFlg("CLEAR1");
  // The flag is reset and the stage moved on from state 4 to 5, so that what follows can come only
  // from the second clear. The trace is emptied for the same reason.
  p().resetInterClearFlg();
  p().changeStageStat(1, Tables::STEP_CLEAR);
  g.runtime->trace().clearLines();
  for (int state : {Tables::STEP_CLEAR}) {
    p().setEndFlg("CLEAR1");
    EXPECT_EQ(p().checkStageStat(1), state);
    // The first clear already opened stage 6, which makes stage 7 the one a wrongly repeated
    // unlock would open.
    EXPECT_EQ(p().checkStageStat(7), Tables::STEP_MIKAIHO) << "no second unlock";
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(p().getInterClearFlg(), 1);
  }
}

TEST_F(Ending, ClearingStageThreeWithFiveOpenUnlocksStageSix) {
  p().setStageSelectNo(3);
  p().setEndFlg("CLEAR");
  EXPECT_EQ(p().checkStageStat(6), Tables::STEP_KAIHO_TAIKI);
  // The next clear opens the next locked stage in play order.
  p().setStageSelectNo(1);
  // The unlock looks for the first stage still locked, whichever stage was cleared. Stage 6 is
  // open by now, so clearing stage 1 opens stage 7.
  p().setEndFlg("CLEAR1");
  EXPECT_EQ(p().checkStageStat(7), Tables::STEP_KAIHO_TAIKI);
}

TEST_F(Ending, BadEndingOwnsItsStickersAndChangesNoStage) {
  // Stage 2 (KYUSYOKU) owns stickers 2 to 4.
  p().setStageSelectNo(2);
  p().setStickerStatGameScene(2);
  p().setStickerStatGameScene(1);
  p().setEndFlg("BAD2");
  EXPECT_EQ(p().checkStageStat(2), Tables::STEP_TAIKI);
  EXPECT_EQ(p().checkStageStat(6), Tables::STEP_MIKAIHO);
  EXPECT_EQ(p().getInterClearFlg(), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"send sticker_get_2", "send sticker_get_3"}));
  // Queuing an owned sticker queues nothing; one without a row neither.
  p().stickerArrReset();
  p().setStickerStatGameScene(1);
  p().setStickerStatGameScene(4);
  p().setStickerStatGameScene(0);
  EXPECT_TRUE(p().RESULT_STICKER_ARR.empty());
  // The same sticker again in a later ending sends nothing.
  p().RESULT_STICKER_ARR = {2};
  p().setEndFlg("BAD");
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(Ending, UnknownEndingKindStillGrantsStickers) {
  p().setStageSelectNo(1);
  p().setStickerStatGameScene(1);
  // The kind of ending decides only about the stage state; queued stickers are granted whatever
  // the text says.
  p().setEndFlg("SOMETHING");
  EXPECT_EQ(p().checkStageStat(1), Tables::STEP_TAIKI);
  EXPECT_EQ(p().getStickerStat(1), Tables::STICKER_STEP_KAIHO);
}

TEST_F(Ending, FiveFirstClearsWithEverythingOpenGrowTheStock) {
  for (int n = 6; n <= 30; ++n) {
    // State 1 opens the stage and selecting it moves it on to 3. With no locked stage left, a
    // first clear has nothing to unlock and records the next number above the table instead,
    // beginning with 31.
    p().changeStageStat(n, Tables::STEP_KAIHO_TAIKI);
    p().setStageSelectNo(n);
  }
  for (int n = 1; n <= 5; ++n) {
    p().setStageSelectNo(n);
    p().setEndFlg("CLEAR1");
  }
  p()._loop();
  std::vector<int> stock;
  for (const auto& v : g.so().get("kaihoStageNoStock").items()) stock.push_back(v.toInt());
  EXPECT_EQ(stock, (std::vector<int>{31, 32, 33, 34, 35}));
  EXPECT_EQ(g.rows().at("kaihoStageNoStock").value, "31\n32\n33\n34\n35\n");
}

TEST_F(Ending, StateMachineMovesOnlyAlongItsSteps) {
  // Stage 6 starts locked.
  struct Step {
    int to;
    int expect;
  };
  // Each row starts from the state the previous row left, so their order matters. The state only
  // climbs, one step at a time here: from 0 a request for 3 or 4 is refused, 1 is taken, and a
  // later request for 0 is refused again.
  const Step steps[] = {{3, 0}, {4, 0}, {1, 1}, {4, 1}, {0, 1}, {2, 2}, {1, 2}, {3, 3},
                        {5, 3}, {2, 3}, {4, 4}, {3, 4}, {5, 5}, {4, 5}, {0, 5}};
  for (const auto& s : steps) {
    p().changeStageStat(6, s.to);
    EXPECT_EQ(p().checkStageStat(6), s.expect) << "asking for " << s.to;
  }
  EXPECT_TRUE(p().isSavePending());
  // Selecting a stage in state 1 goes straight to 3, without the new mark.
  p().changeStageStat(7, 1);
  p().setStageSelectNo(7);
  EXPECT_EQ(p().checkStageStat(7), 3);
  // Selecting a locked stage leaves it locked.
  p().setStageSelectNo(8);
  EXPECT_EQ(p().checkStageStat(8), 0);
}

TEST_F(Ending, NextStageAtTheLastStageChangesNothing) {
  p().setStageSelectNo(29);
  p().setNextStageSelectNo();
  EXPECT_EQ(p().getStageSelectNo(), 30);
  EXPECT_EQ(p().getLastStageNo(), 30);
  p().setNextStageSelectNo();
  EXPECT_EQ(p().getStageSelectNo(), 30);
  p()._loop();
  EXPECT_EQ(g.rows().at("lastStageNo").value, "30");
}

TEST_F(Ending, HintUnlocksReachTheDatabaseWithoutLoop) {
  // The first argument is a save number: 12 belongs to the second stage in play order. The write
  // goes straight to the database, unlike the stage states, which wait for _loop().
  p().setHintKaihoFlg(12, 2);
  EXPECT_EQ(p().getHintKaihoFlg(12, 2), 1);
  EXPECT_EQ(storedInner("hintKaihoArr", 12, 2), "1");
  EXPECT_EQ(storedInner("hintKaihoArr", 12, 1), "0");
}

TEST_F(Ending, StickerHintUnlockReachesTheDatabaseWithoutLoop) {
  // Sticker 6 is local sticker 2 of stage 3 (save number 3).
  p().setStickerHintKaiho(6);
  EXPECT_EQ(p().getStickerStat(6), Tables::STICKER_STEP_HINT_KAIHO);
  EXPECT_EQ(storedInner("stickerKaihoArr", 3, 2), "1");
  // Out-of-range numbers are ignored.
  p().setStickerHintKaiho(0);
  p().setStickerHintKaiho(p().getStickerMAX() + 1);
}

TEST_F(Ending, StickerQueriesOutOfRangeAnswerZero) {
  EXPECT_EQ(p().getStickerStat(p().getStickerMAX() + 1), 0);
  EXPECT_EQ(p().getStickerStat(0), 0);
  EXPECT_EQ(p().getStickerStatLocal(3, 0), 0);
  // Stage 3 has three stickers, so local number 4 must not run on into sticker 8, which is not its
  // own.
  EXPECT_EQ(p().getStickerStatLocal(3, 4), 0);
  EXPECT_EQ(p().getStickerStatLocal(0, 1), 0);
  EXPECT_EQ(p().getStickerStatLocal(31, 1), 0);
  EXPECT_EQ(p().getStickerTag(0), "");
  EXPECT_EQ(p().checkStageStat(0), 0);
  EXPECT_EQ(p().checkStageStat(31), 0);
}

TEST_F(Ending, EndingBeforeAnyStageIsChosenChangesNothing) {
  p().setStickerStatGameScene(1);
  EXPECT_TRUE(p().RESULT_STICKER_ARR.empty());
  // The queue refuses stickers while no stage is selected, so it is filled by hand to reach
  // setEndFlg(). The clear flag is still set, but no sticker is granted and no event is sent.
  p().RESULT_STICKER_ARR = {1};
  p().setEndFlg("CLEAR1");
  EXPECT_EQ(p().getInterClearFlg(), 1);
  EXPECT_EQ(p().getStickerStat(1), 0);
  EXPECT_TRUE(sent().empty());
}

TEST_F(Ending, TutorialEndRecordsTheClearOnce) {
  p().setStageSelectNo(1);
  p().setStickerStatGameScene(1);
  p().tutorialEnd();
  EXPECT_FALSE(p().getTutorialFlg());
  EXPECT_EQ(p().checkStageStat(1), Tables::STEP_CLEAR_TAIKI);
  EXPECT_EQ(p().getStickerStat(1), Tables::STICKER_STEP_KAIHO);
  p().changeStageStat(1, Tables::STEP_CLEAR);
  // Any CLEAR ending sets this flag, even on a stage cleared before. Finding it still 0 after the
  // second tutorialEnd() therefore proves that no ending was run.
  p().resetInterClearFlg();
  p().tutorialEnd();
  EXPECT_EQ(p().getInterClearFlg(), 0) << "no second CLEAR";
  p()._loop();
  EXPECT_EQ(g.rows().at("tutorial").value, "1");
}

TEST(ProLabels, StickerLabelHasAtLeastThreeDigits) {
  EXPECT_EQ(Pro::hoseiStickerNo(7), "No.007");
  EXPECT_EQ(Pro::hoseiStickerNo(42), "No.042");
  EXPECT_EQ(Pro::hoseiStickerNo(123), "No.123");
  EXPECT_EQ(Pro::hoseiStickerNo(1234), "No.1234");
}

TEST(ProLabels, TopOffsetFollowsTheDisplayHeight) {
  Game g;
  g.start(false);
  struct Case {
    int height;
    int y;
  };
  // The offset is half of 1120 minus the height, rounded toward zero and never below -75. A height
  // of 1137 gives -17 / 2 = -8, and 1400 would give -140 but stops at -75.
  for (Case c : {Case{1120, 0}, Case{1270, -75}, Case{1200, -40}, Case{1137, -8}, Case{1400, -75}}) {
    g.main->displayHeight = c.height;
    EXPECT_EQ(g.pro().getStdY(), c.y) << c.height;
  }
}

// Clears stages 1..n (first five open; further ones opened by the clears themselves).
void clearStages(Pro& p, int n) {
  for (int i = 1; i <= n; ++i) {
    p.changeStageStat(i, Tables::STEP_KAIHO_TAIKI);
    p.setStageSelectNo(i);
    p.setEndFlg("CLEAR1");
  }
}

TEST_F(Ending, ReviewRequestTiming) {
  clearStages(p(), 4);
  EXPECT_FALSE(p().getReviewTiming());
  clearStages(p(), 5);
  EXPECT_TRUE(p().getReviewTiming());
  clearStages(p(), 6);
  // The answer 1 given with six stages cleared only postpones the request, which is due again with
  // eight cleared. The same answer at that point is stored as 100, and no further request follows.
  p().setReviewFlg(1);
  EXPECT_EQ(p().getReviewFlg(), 1);
  EXPECT_FALSE(p().getReviewTiming());
  clearStages(p(), 8);
  EXPECT_TRUE(p().getReviewTiming());
  p().setReviewFlg(1);
  EXPECT_EQ(p().getReviewFlg(), 100);
  EXPECT_FALSE(p().getReviewTiming());
  p()._loop();
  EXPECT_EQ(g.rows().at("reviewFlg").value, "100");
}

TEST_F(Ending, ReviewDontKnowWithNineClearedEndsAtOnce) {
  clearStages(p(), 9);
  // With nine stages cleared even the first answer of 1 is turned into 100, without a second
  // request.
  p().setReviewFlg(1);
  EXPECT_EQ(p().getReviewFlg(), 100);
}

TEST_F(Ending, NoticeOnceWhenEveryStageIsCleared) {
  clearStages(p(), 29);
  EXPECT_FALSE(p().getKokutiTiming());
  clearStages(p(), 30);
  // getKokutiTiming() is more than a query: the call that returns true also sets a latch, so the
  // next one returns false. The latch lives in memory only, whereas firstEndKokutiFlg() sets a
  // value that is saved.
  EXPECT_TRUE(p().getKokutiTiming());
  EXPECT_FALSE(p().getKokutiTiming());
  EXPECT_EQ(p().getFirstKokutiFlg(), 0);
  p().firstEndKokutiFlg();
  EXPECT_EQ(p().getFirstKokutiFlg(), 1);
  p()._loop();
  g.restart();
  g.tables().getStageNum();
  EXPECT_EQ(g.pro().getFirstKokutiFlg(), 1);
  EXPECT_TRUE(g.pro().getKokutiTiming()) << "the latch is not stored";
}

TEST(ProAnalyticsOff, EventsAreDroppedWhereTheServiceIsMissing) {
  Game g;
  g.start();
  g.tables().getStageNum();
  g.pro().setStageSelectNo(1);
  g.pro().setStickerStatGameScene(1);
  // The ending runs in full without the service; its events are logged as dropped, in the same
  // order as they would be sent.
  g.pro().setEndFlg("CLEAR1");
  EXPECT_EQ(g.analytics(), (std::vector<std::string>{"drop stage_clear_1", "drop sticker_get_1"}));
  EXPECT_TRUE(g.runtime->fakeHttp()->sent().empty());
}

}  // namespace
