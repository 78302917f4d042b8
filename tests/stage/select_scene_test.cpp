// The stage select played through the real pointer path over a real save store in a temp
// folder: the fresh save's open stages, selection and entry, locked frames, the clear stamp
// and the unlock after a first clear (and what is stored after them), page turns and dots,
// the review request and its stored answers, the end notice, the series popup, the sound
// button and the music rule of the stages with their own music.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/headless/ScriptRunner.h"

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/mc/FooterMC.h"
#include "game/mc/PageDotMC.h"
#include "game/mc/PageMC.h"
#include "game/mc/SelectWakuBaseMC.h"
#include "game/pop/KinoraPop.h"
#include "game/pop/KokutiPop.h"
#include "game/pop/ReviewPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "support/play_fixture.h"

namespace {

using playfix::Game;

class SelectTest : public ::testing::Test {
 protected:
  // A start up to the title; the test prepares the play data, then calls openSelect.
  void startToTitle() {
    game.start();
    ASSERT_TRUE(game.waitScene<TitleScene>()) << "the title did not start";
  }
  // Switches to the select and waits until its intro has settled.
  void openSelect(bool settle = true) {
    game.sc().toScene<SelectScene>();
    sel = game.waitScene<SelectScene>();
    ASSERT_TRUE(sel) << "the select did not start";
    if (settle) waitSettled();
  }
  // A new run over the same save; the old run's scene goes with its runtime.
  void restart() {
    sel.reset();
    game.restart();
  }
  void waitSettled(int max = 400) {
    ASSERT_GT(game.framesUntil([&] { return sel->getStepStat() == SelectScene::STEP_ALL_CLEAR && sel->getMoveFlg() == 0; },
                               max),
              0)
        << "the select never settled";
  }
  Pro& pro() { return *game.main->pro; }
  Tables& tables() { return *game.main->_tables; }
  BitmapDataMaster& bitmaps() { return *game.main->bitmapDataMaster; }
  std::shared_ptr<SelectWakuBaseMC> frame(int stage) {
    return sel->page((stage - 1) / 4 + 1)->waku((stage - 1) % 4 + 1);
  }
  rt::Clip* part(int stage, const std::string& path) {
    return frame(stage)->find<rt::Clip>("_dialogMC._commonMC." + path).get();
  }
  // Moves stage n along the legal state steps up to `state` (3 unlocked, 4 clear pending, 5 cleared).
  void setState(int n, int state) {
    for (int s : {1, 2, 3, 4, 5})
      if (s <= state && pro().checkStageStat(n) < s) pro().changeStageStat(n, s);
    ASSERT_EQ(pro().checkStageStat(n), state) << "stage " << n;
  }
  // From the play scene (or a play scene that found no stage and turned back) to the select.
  void backToSelect() {
    ASSERT_GT(game.framesUntil([&] { return game.settled<GameScene>() || game.settled<SelectScene>(); }), 0);
    if (game.settled<GameScene>()) game.sc().toScene<SelectScene>();
    sel = game.waitScene<SelectScene>();
    ASSERT_TRUE(sel);
    waitSettled();
  }
  // Frame number of the last trace line holding `text`; -1 when there is none.
  long traceFrame(const std::string& text) {
    long f = -1;
    for (auto& l : game.runtime->trace().lines())
      if (l.find(text) != std::string::npos) f = std::stol(l);
    return f;
  }
  void tapAndStep(const std::string& path, int frames = 2) {
    game.tap(path);
    game.frames(frames);
  }

  Game game;
  std::shared_ptr<SelectScene> sel;
};

TEST_F(SelectTest, FreshSaveShowsFiveOpenStagesAndTheSixthLocked) {
  startToTitle();
  openSelect(false);
  // The intro hides the arrows and locks the footer.
  EXPECT_EQ(sel->getVisibleFlg(), 1);
  EXPECT_FALSE(sel->footer()->rightBtn()->visible());
  waitSettled();

  for (int n = 1; n <= 5; ++n) EXPECT_EQ(pro().checkStageStat(n), Tables::STEP_TAIKI) << "stage " << n;
  EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_MIKAIHO);
  EXPECT_EQ(sel->getPageMax(), 8);
  EXPECT_EQ(sel->getPageNo(), 1);
  EXPECT_EQ(sel->page(1)->getTouchOld(), 1) << "the first stage is preselected on a first run";
  EXPECT_EQ(frame(1)->getSelectAnimFlg(), 1);

  for (int n = 1; n <= 6; ++n) {
    auto f = frame(n);
    EXPECT_EQ(f->getStageNo(), n);
    EXPECT_EQ(f->titleBitmap()->bitmapData(), bitmaps().getTitleBmp(n)) << "stage " << n;
    auto expected = n <= 5 ? bitmaps().getStageBmp(n) : bitmaps().getStageGreyBmp(n);
    ASSERT_TRUE(expected);
    EXPECT_EQ(f->thumbnail()->bitmapData(), expected) << "stage " << n;
    EXPECT_EQ(f->getIsTouch(), n <= 5);
    EXPECT_DOUBLE_EQ(part(n, "_clearMarkMC")->x(), tables().getClearPosX(n));
    EXPECT_DOUBLE_EQ(part(n, "_clearMarkMC")->y(), tables().getClearPosY(n));
    EXPECT_FALSE(part(n, "_clearMarkMC")->visible()) << "nothing is cleared yet";
  }
  // Every stage of the table has its title and both thumbnails in the library.
  for (int n = 1; n <= tables().getStageNum(); ++n) {
    EXPECT_TRUE(bitmaps().getTitleBmp(n)) << "TITLE_BMP_" << tables().getStageTag(n);
    EXPECT_TRUE(bitmaps().getStageBmp(n)) << "STAGE_BMP_" << tables().getStageTag(n);
    EXPECT_TRUE(bitmaps().getStageGreyBmp(n)) << "STAGE_GREY_BMP_" << tables().getStageTag(n);
  }
  // Sticker checks of an unselected frame: one per sticker of the stage.
  const int stickers = tables().getStickerNum(2);
  ASSERT_GT(stickers, 0);
  for (int k = 1; k <= SelectWakuBaseMC::SEAL_STAGE_MAX; ++k)
    EXPECT_EQ(part(2, "_sealCheck" + std::to_string(k) + "MC")->visible(), k <= stickers) << "check " << k;
  // ... and none on the selected one.
  EXPECT_FALSE(part(1, "_sealCheck1MC")->visible());
  EXPECT_TRUE(part(1, "_stageTitleMC")->visible());

  // The last page: stages 29 and 30, the two other slots out of use.
  EXPECT_EQ(sel->page(8)->waku(2)->getStageNo(), 30);
  EXPECT_EQ(sel->page(8)->waku(3)->getUseFlg(), 0);
  EXPECT_FALSE(sel->page(8)->waku(4)->visible());

  // Settled: only the right arrow on page 1, footer touchable, page 1's hero shown.
  EXPECT_FALSE(sel->footer()->leftBtn()->visible());
  EXPECT_TRUE(sel->footer()->rightBtn()->visible());
  EXPECT_TRUE(sel->footer()->mouseChildren());
  EXPECT_TRUE(sel->find<rt::Clip>("_shAnim1MC")->visible());
  EXPECT_FALSE(sel->find<rt::Clip>("_shAnim2MC")->visible());

  // The idle and resume interstitials are on from the first visit.
  EXPECT_TRUE(game.main->adManager->interAdMC->getHouchiOn());
  EXPECT_TRUE(game.main->adManager->interAdMC->getChudanFukkiOn());
  EXPECT_GE(game.plays("BGM_MAIN"), 1);
}

TEST_F(SelectTest, AnOwnedStickerShowsItsCheckOnFrameTwo) {
  startToTitle();
  ASSERT_EQ(tables().getStageTag(2), "KYUSYOKU");  // the sticker rows are read with the stage table
  ASSERT_GE(tables().getStickerNum(2), 2);
  pro().setStageSelectNo(2);
  pro().setStickerStatGameScene(1);
  pro().setEndFlg("BAD1");
  ASSERT_EQ(pro().getStickerStatLocal(2, 1), Tables::STICKER_STEP_KAIHO);
  pro().setStageSelectNo(3);
  openSelect();
  EXPECT_EQ(part(2, "_sealCheck1MC")->currentFrame(), 2);
  EXPECT_EQ(part(2, "_sealCheck2MC")->currentFrame(), 1);
  EXPECT_TRUE(part(2, "_sealMarkMC")->visible());
  // Selected: checks and label go, the title comes.
  tapAndStep("_stageMC2");
  EXPECT_FALSE(part(2, "_sealCheck1MC")->visible());
  EXPECT_FALSE(part(2, "_sealMarkMC")->visible());
  EXPECT_TRUE(part(2, "_stageTitleMC")->visible());
  EXPECT_TRUE(part(3, "_sealCheck1MC")->visible()) << "the frame left shows its checks again";
}

TEST_F(SelectTest, PageDotsSitEvenlyBetweenTheArrows) {
  startToTitle();
  openSelect();
  FooterMC& f = *sel->footer();
  ASSERT_EQ(f.getListMax(), 8);
  const double left = f.leftBtn()->x() + f.leftBtn()->width() / 2;
  const double right = f.rightBtn()->x() - f.rightBtn()->width() / 2;
  std::vector<double> gaps;
  double edge = left;
  for (int p = 1; p <= 8; ++p) {
    auto d = f.dot(p);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->y(), FooterMC::DOT_Y);
    gaps.push_back(d->x() - d->width() / 2 - edge);
    edge = d->x() + d->width() / 2;
  }
  gaps.push_back(right - edge);
  for (double g : gaps) EXPECT_NEAR(g, gaps[0], 1e-9) << "nine equal gaps";
  EXPECT_GT(gaps[0], 0);
  EXPECT_TRUE(f.dot(1)->numberShown());
  EXPECT_FALSE(f.dot(2)->numberShown());
}

TEST_F(SelectTest, ATapSelectsAndATapOnTheSelectedFrameEnters) {
  startToTitle();
  openSelect();
  const int buttons = game.plays("SE_BUTTON");
  tapAndStep("_stageMC2");
  EXPECT_EQ(game.plays("SE_BUTTON"), buttons + 1);
  EXPECT_EQ(sel->page(1)->getTouchOld(), 2);
  EXPECT_EQ(frame(2)->getSelectAnimFlg(), 1);
  EXPECT_EQ(frame(1)->getSelectAnimFlg(), 0) << "one selected frame at a time";
  EXPECT_EQ(game.plays("SE_STAGE_IN"), 0);
  EXPECT_EQ(pro().getStageSelectNo(), 0);

  tapAndStep("_stageMC2");
  EXPECT_EQ(game.plays("SE_STAGE_IN"), 1);
  EXPECT_EQ(pro().getStageSelectNo(), 2);
  EXPECT_GE(game.traceCount("select.enter stage=2"), 1);
  EXPECT_GE(game.traceCount("from=SelectScene to=GameScene"), 1);
  backToSelect();

  // The choice is on disk: the next run opens with stage 2 selected.
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(game.main->pro->getLastStageNo(), 2);
  openSelect();
  EXPECT_EQ(sel->page(1)->getTouchOld(), 2);
}

TEST_F(SelectTest, OneTapEntersThePreselectedLastStage) {
  startToTitle();
  openSelect();
  tapAndStep("_stageMC1");
  EXPECT_EQ(game.plays("SE_STAGE_IN"), 1);
  EXPECT_EQ(pro().getStageSelectNo(), 1);
  EXPECT_TRUE(game.waitScene<GameScene>());
}

TEST_F(SelectTest, ALockedFrameCannotBeEntered) {
  startToTitle();
  openSelect();
  tapAndStep("_rightBtn");
  waitSettled();
  ASSERT_EQ(sel->getPageNo(), 2);
  EXPECT_TRUE(sel->page(2)->visible());
  EXPECT_FALSE(sel->page(1)->visible());
  EXPECT_TRUE(sel->footer()->leftBtn()->visible());
  EXPECT_TRUE(sel->footer()->rightBtn()->visible());

  const int buttons = game.plays("SE_BUTTON");
  for (int i = 0; i < 3; ++i) tapAndStep("_stageMC2");
  EXPECT_EQ(game.plays("SE_BUTTON"), buttons) << "a locked frame takes no press and makes no sound";
  EXPECT_EQ(game.plays("SE_STAGE_IN"), 0);
  EXPECT_EQ(sel->page(2)->waku(2)->getSelectAnimFlg(), 0);
  EXPECT_DOUBLE_EQ(sel->page(2)->waku(2)->scaleX(), 1);
  game.frames(30);
  EXPECT_TRUE(game.settled<SelectScene>());
  EXPECT_EQ(pro().getStageSelectNo(), 0);

  // Stage 5 on the same page can be played.
  tapAndStep("_stageMC1");
  tapAndStep("_stageMC1");
  EXPECT_EQ(pro().getStageSelectNo(), 5);
}

TEST_F(SelectTest, FirstClearStampsThenTheUnlockPlaysAndBothAreStored) {
  startToTitle();
  openSelect();
  tapAndStep("_stageMC1");
  ASSERT_TRUE(game.waitScene<GameScene>());
  // The play scene records the first CLEAR of stage 1 and leaves for the select.
  pro().setEndFlg("CLEAR1");
  EXPECT_EQ(pro().checkStageStat(1), Tables::STEP_CLEAR_TAIKI);
  EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_KAIHO_TAIKI);
  openSelect(false);

  // Half a second after the scene starts, the stamp with its sound, once.
  ASSERT_GT(game.framesUntil([&] { return game.traceCount("select.stamp stage=1") > 0; }, 60), 0);
  const long wait = traceFrame("select.stamp stage=1") - traceFrame("scene.start scene=SelectScene");
  EXPECT_GE(wait, int(game.main->fps * 0.5));
  EXPECT_LE(wait, int(game.main->fps * 0.5) + 1);
  EXPECT_EQ(pro().checkStageStat(1), Tables::STEP_CLEAR);
  waitSettled();
  EXPECT_EQ(game.plays("SE_PON"), 1);
  EXPECT_TRUE(part(1, "_clearMarkMC")->visible());
  EXPECT_EQ(part(1, "_clearMarkMC")->currentFrame(), part(1, "_clearMarkMC")->totalFrames());
  EXPECT_EQ(game.traceCount("select.unlock"), 0) << "stage 6 lies on page 2";

  // Turning to page 2 plays the unlock of stage 6.
  tapAndStep("_rightBtn");
  int unlock = game.framesUntil([&] { return game.traceCount("select.unlock stage=6") > 0; }, 120);
  ASSERT_GT(unlock, 0);
  auto six = frame(6);
  EXPECT_EQ(six->getKaihoAnimFlg(), 1);
  EXPECT_EQ(game.plays("SE_STAGE_KAIHO"), 1);
  EXPECT_EQ(six->thumbnail()->bitmapData(), bitmaps().getStageBmp(6)) << "the thumbnail turns to colour";
  EXPECT_EQ(sel->getVisibleFlg(), 1) << "arrows are hidden while an unlock plays";
  EXPECT_FALSE(sel->footer()->leftBtn()->visible());
  waitSettled();
  game.frames(1);
  EXPECT_EQ(six->getKaihoAnimFlg(), 0);
  EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_NEW);
  EXPECT_EQ(sel->page(2)->getTouchOld(), 2) << "the unlocked frame is selected";
  EXPECT_EQ(sel->page(1)->getTouchOld(), 0) << "and nothing else in the scene";
  EXPECT_TRUE(part(6, "_newMarkMC")->isPlaying());
  EXPECT_TRUE(sel->footer()->leftBtn()->visible());
  game.frames(2);

  // What the animations settled is on disk.
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(game.main->pro->checkStageStat(1), Tables::STEP_CLEAR);
  EXPECT_EQ(game.main->pro->checkStageStat(6), Tables::STEP_NEW);
  EXPECT_EQ(game.main->pro->checkStageStat(7), Tables::STEP_MIKAIHO);
}

TEST_F(SelectTest, TwoClearsOnOnePageStampTogetherWithOneSound) {
  startToTitle();
  for (int n : {2, 3}) setState(n, Tables::STEP_CLEAR_TAIKI);
  openSelect();
  EXPECT_EQ(game.traceCount("select.stamp"), 2);
  EXPECT_EQ(game.plays("SE_PON"), 1);
  EXPECT_EQ(pro().checkStageStat(2), Tables::STEP_CLEAR);
  EXPECT_EQ(pro().checkStageStat(3), Tables::STEP_CLEAR);
}

TEST_F(SelectTest, DotJumpsToItsPageAndTheCurrentDotDoesNothing) {
  startToTitle();
  openSelect();
  auto dot3 = sel->footer()->dot(3);
  rt::Point c = dot3->localToGlobal({0, 0});
  game.driver->press(c.x, c.y);
  game.frames(1);
  game.driver->release(c.x, c.y);
  game.runtime->advanceMs(2);
  waitSettled();
  EXPECT_EQ(sel->getPageNo(), 3);
  EXPECT_TRUE(sel->footer()->dot(3)->numberShown());
  EXPECT_FALSE(sel->footer()->dot(1)->numberShown());
  EXPECT_TRUE(sel->find<rt::Clip>("_shAnim3MC")->visible());
  const int pages = game.traceCount("select.page");
  game.runtime->advanceMs(200);
  game.driver->press(c.x, c.y);
  game.frames(1);
  game.driver->release(c.x, c.y);
  game.runtime->advanceMs(2);
  game.frames(5);
  EXPECT_EQ(game.traceCount("select.page"), pages);
  EXPECT_EQ(sel->getPageNo(), 3);
}

TEST_F(SelectTest, LastStageChoosesPageAndSlot) {
  struct Case {
    int last, page, slot;
    bool left, right;
  };
  for (const Case& c : {Case{4, 1, 4, false, true}, Case{5, 2, 1, true, true}, Case{30, 8, 2, true, false}}) {
    SCOPED_TRACE("last stage " + std::to_string(c.last));
    sel.reset();
    game.stop();
    startToTitle();
    for (int n = 1; n <= c.last; ++n) setState(n, Tables::STEP_TAIKI);
    pro().setStageSelectNo(c.last);
    pro()._loop();
    restart();
    ASSERT_TRUE(game.waitScene<TitleScene>());
    openSelect();
    EXPECT_EQ(sel->getPageNo(), c.page);
    EXPECT_EQ(sel->page(c.page)->getTouchOld(), c.slot);
    EXPECT_EQ(sel->footer()->leftBtn()->visible(), c.left);
    EXPECT_EQ(sel->footer()->rightBtn()->visible(), c.right);
    EXPECT_DOUBLE_EQ(sel->page(c.page)->y(), sel->getDefaultPageY());
  }
}

TEST_F(SelectTest, ReviewRequestNotSureThenLaterFinalRefusal) {
  startToTitle();
  for (int n = 1; n <= 5; ++n) setState(n, Tables::STEP_CLEAR_TAIKI);
  game.main->adManager->checkOKFlg = 1;
  openSelect();
  auto pop = sel->getReviewPop();
  ASSERT_TRUE(pop) << "five cleared stages ask for a review";
  EXPECT_EQ(pop->getIsStat(), 1);
  EXPECT_EQ(game.traceCount("name=open_review"), 1);
  EXPECT_TRUE(pop->questionPanel()->visible());
  EXPECT_FALSE(pop->endPanel()->visible());
  // While it is open the scene stands still: a header tap is lost.
  game.frames(12);
  tapAndStep("_madaBtn");
  EXPECT_EQ(pro().getReviewFlg(), 1);
  EXPECT_TRUE(pop->endPanel()->visible());
  EXPECT_EQ(game.traceCount("review_wakaranai"), 0) << "a first not-sure is not a refusal";
  tapAndStep("_endMC._closeBtn");
  ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
  game.frames(2);

  // Stored; due again at eight cleared stages, where not-sure is final.
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(pro().getReviewFlg(), 1);
  game.main->adManager->checkOKFlg = 1;
  for (int n = 6; n <= 8; ++n) setState(n, Tables::STEP_CLEAR_TAIKI);
  openSelect();
  pop = sel->getReviewPop();
  ASSERT_TRUE(pop);
  game.frames(12);
  tapAndStep("_madaBtn");
  EXPECT_EQ(pro().getReviewFlg(), 100);
  EXPECT_EQ(game.traceCount("review_wakaranai"), 1);
  tapAndStep("_endMC._closeBtn");
  ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
  game.frames(2);
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(pro().getReviewFlg(), 100);
  EXPECT_FALSE(pro().getReviewTiming());
}

TEST_F(SelectTest, ReviewFunThenWriteOpensTheReviewPage) {
  startToTitle();
  for (int n = 1; n <= 5; ++n) setState(n, Tables::STEP_CLEAR);
  game.main->adManager->checkOKFlg = 1;
  game.main->domain = "portal.example";
  openSelect();
  auto pop = sel->getReviewPop();
  ASSERT_TRUE(pop);
  game.frames(12);
  tapAndStep("_omosiroBtn");
  EXPECT_EQ(pro().getReviewFlg(), 100);
  EXPECT_TRUE(pop->reviewPanel()->visible());
  EXPECT_EQ(game.traceCount("review_omosiro"), 1);
  tapAndStep("_reviewBtn");
  EXPECT_TRUE(pop->endPanel()->visible());
  EXPECT_EQ(game.traceCount("review_ok"), 1);
  ASSERT_FALSE(game.runtime->fakeUrls()->opened.empty());
  EXPECT_NE(game.runtime->fakeUrls()->opened.back().find("portal.example/api_v1/review.php?app_id=167"),
            std::string::npos);
}

TEST_F(SelectTest, NoReviewInVettingModeButTheNoticeOnceWhenAllAreCleared) {
  startToTitle();
  const int stages = tables().getStageNum();
  for (int n = 1; n <= stages; ++n) {
    setState(n, Tables::STEP_TAIKI);
    pro().setStageSelectNo(n);
    setState(n, Tables::STEP_CLEAR);
  }
  ASSERT_FALSE(game.main->adManager->sinsaCheck());
  openSelect();
  EXPECT_FALSE(sel->getReviewPop()) << "vetting mode: no review request";
  auto notice = sel->getKokutiPop();
  ASSERT_TRUE(notice) << "every stage cleared: the notice";
  EXPECT_EQ(notice->getIsStat(), 1);
  EXPECT_EQ(pro().getFirstKokutiFlg(), 1);
  EXPECT_EQ(sel->getPageNo(), 8);
  EXPECT_TRUE(notice->find<rt::Clip>("_dialogMC")->isPlaying()) << "the notice's art plays";
  // A close while it still opens is lost; one after it closes the popup.
  game.runtime->advanceMs(110);
  ASSERT_TRUE(notice->isPlaying());
  tapAndStep("_closeBtn", 1);
  game.frames(12);
  EXPECT_EQ(notice->getIsStat(), 1);
  tapAndStep("_closeBtn");
  ASSERT_GT(game.framesUntil([&] { return notice->getIsStat() == 0; }, 60), 0);

  // Not again in this run, not even on page 7.
  tapAndStep("_leftBtn");
  waitSettled();
  EXPECT_EQ(sel->getPageNo(), 7);
  EXPECT_EQ(notice->getIsStat(), 0);
  game.frames(2);

  // A later run: not on page 8, once on page 7.
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(pro().getFirstKokutiFlg(), 1);
  pro().setStageSelectNo(30);
  openSelect();
  EXPECT_FALSE(sel->getKokutiPop());
  tapAndStep("_leftBtn");
  waitSettled();
  ASSERT_TRUE(sel->getKokutiPop());
  EXPECT_EQ(sel->getKokutiPop()->getIsStat(), 1);
}

// The shipped settings name no portal host: the series buttons open no "https:///" page.
TEST_F(SelectTest, SeriesButtonsOpenNothingWithoutAPortalHost) {
  startToTitle();
  ASSERT_TRUE(game.main->domain.empty());
  openSelect();
  tapAndStep("_seriesBtn");
  auto pop = sel->getKinoraPop();
  ASSERT_TRUE(pop);
  game.frames(12);
  tapAndStep("_tovel2Btn");
  tapAndStep("_draloVeskBtn");
  EXPECT_TRUE(game.runtime->fakeUrls()->opened.empty());
  EXPECT_EQ(pop->getIsStat(), 1);
}

TEST_F(SelectTest, SeriesPopupOpensAppPagesAtOnceAndCloses) {
  startToTitle();
  game.main->domain = "portal.example";
  openSelect();
  tapAndStep("_seriesBtn");
  auto pop = sel->getKinoraPop();
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->getIsStat(), 1);
  EXPECT_EQ(sel->childAt(sel->numChildren() - 1).get(), pop.get()) << "on top of the scene";
  // During the open animation (past the buttons' 100 ms guard) an app button opens its page.
  game.runtime->advanceMs(110);
  ASSERT_TRUE(pop->isPlaying());
  tapAndStep("_tovel2Btn", 1);
  ASSERT_FALSE(game.runtime->fakeUrls()->opened.empty());
  EXPECT_NE(game.runtime->fakeUrls()->opened.back().find("portal.example/pm-tovel2"), std::string::npos);
  EXPECT_EQ(pop->getIsStat(), 1);
  game.frames(12);
  tapAndStep("_draloVeskBtn");
  EXPECT_NE(game.runtime->fakeUrls()->opened.back().find("portal.example/pm-vesk"), std::string::npos);
  tapAndStep("_closeBtn");
  ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
  // Made once, opened again.
  game.runtime->advanceMs(200);
  tapAndStep("_seriesBtn");
  EXPECT_EQ(sel->getKinoraPop(), pop);
  EXPECT_EQ(pop->getIsStat(), 1);
}

TEST_F(SelectTest, SoundButtonTogglesAndStoresTheMute) {
  startToTitle();
  openSelect();
  auto btn = sel->find<rt::Clip>("_headerMC._soundBtn");
  EXPECT_EQ(btn->currentFrame(), 1);
  tapAndStep("_soundBtn");
  EXPECT_EQ(game.main->getSoundNg(), 1);
  EXPECT_EQ(btn->currentFrame(), 2);
  game.runtime->advanceMs(200);
  tapAndStep("_soundBtn");
  EXPECT_EQ(game.main->getSoundNg(), 0);
  EXPECT_EQ(btn->currentFrame(), 1);
  game.runtime->advanceMs(200);
  tapAndStep("_soundBtn");
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(game.main->getSoundNg(), 1);
  openSelect();
  EXPECT_EQ(sel->find<rt::Clip>("_headerMC._soundBtn")->currentFrame(), 2);
}

TEST_F(SelectTest, OwnMusicStageFadesTheMusicOutAndBackIn) {
  startToTitle();
  ASSERT_EQ(tables().getStageTag(4), "YUENTI");
  openSelect();
  tapAndStep("_stageMC4");
  tapAndStep("_stageMC4");
  ASSERT_EQ(pro().getStageSelectNo(), 4);
  EXPECT_GE(game.traceCount("sound.bgm.fade name=BGM_MAIN dir=out ms=500"), 1);
  backToSelect();
  EXPECT_GE(game.traceCount("sound.bgm.play name=BGM_MAIN fade=1000"), 1);

  // A stage with the common music changes nothing.
  const int fades = game.traceCount("dir=out");
  tapAndStep("_stageMC1");
  tapAndStep("_stageMC1");
  ASSERT_EQ(pro().getStageSelectNo(), 1);
  EXPECT_EQ(game.traceCount("dir=out"), fades);
}

TEST_F(SelectTest, PressScalesRollOutCancelsAndReleaseCountsForThePressedFrame) {
  startToTitle();
  openSelect();
  auto two = frame(2);
  const rt::Point c2 = game.centre("_stageMC2");
  const rt::Point c3 = game.centre("_stageMC3");
  // Lifted over another frame of the page: still the pressed one.
  game.driver->press(c2.x, c2.y);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_DOUBLE_EQ(two->scaleX(), 0.9);
  game.driver->move(c3.x, c3.y);
  game.driver->release(c3.x, c3.y);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_EQ(sel->page(1)->getTouchOld(), 2);
  EXPECT_EQ(frame(3)->getSelectAnimFlg(), 0);

  // Rolled out off the page: back to scale 1, nothing selected.
  game.runtime->advanceMs(200);
  game.driver->press(c3.x, c3.y);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_DOUBLE_EQ(frame(3)->scaleX(), 0.9);
  game.driver->move(320, 1110);
  game.runtime->advanceMs(2);
  game.frames(1);
  game.driver->release(320, 1110);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_DOUBLE_EQ(frame(3)->scaleX(), 1);
  EXPECT_EQ(sel->page(1)->getTouchOld(), 2);

  // Down and up between the same two frames: only the up is seen, which finds no press.
  game.runtime->advanceMs(200);
  game.driver->press(c3.x, c3.y);
  game.driver->release(c3.x, c3.y);
  game.runtime->advanceMs(2);
  game.frames(2);
  EXPECT_EQ(sel->page(1)->getTouchOld(), 2);
  EXPECT_EQ(game.plays("SE_STAGE_IN"), 0);
}

TEST_F(SelectTest, SelectedFrameBreathesAndPausesWhileItsPageMoves) {
  startToTitle();
  openSelect();
  auto one = frame(1);
  double peak = 0;
  int atOne = 0;
  for (int i = 0; i < 17; ++i) {
    game.frames(1);
    peak = std::max(peak, one->scaleX());
    if (one->scaleX() == 1) ++atOne;
  }
  EXPECT_DOUBLE_EQ(peak, 1.04);
  EXPECT_EQ(atOne, 2) << "two frames at rest between breaths";

  tapAndStep("_rightBtn", 1);
  const double during = one->scaleX();
  game.frames(3);
  EXPECT_DOUBLE_EQ(one->scaleX(), during) << "no breathing while the page closes";
}

TEST_F(SelectTest, UnlockScalesTheFrameByTheHolderAndTheArrowDuringATurnWaits) {
  startToTitle();
  setState(6, Tables::STEP_KAIHO_TAIKI);
  openSelect();
  tapAndStep("_rightBtn", 1);
  // A second arrow while the turn runs: the scene turns again after page 2's intro.
  game.frames(3);
  ASSERT_GT(sel->getMoveFlg(), 0);
  game.runtime->advanceMs(200);
  tapAndStep("_rightBtn", 1);
  double peak = 0;
  ASSERT_GT(game.framesUntil([&] {
    if (sel->page(2)) peak = std::max(peak, frame(6)->scaleX());
    return sel->getPageNo() == 3;
  }, 300), 0);
  EXPECT_DOUBLE_EQ(peak, 1.1);
  EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_NEW);
  waitSettled();
  EXPECT_EQ(sel->getPageNo(), 3);
}

TEST_F(SelectTest, OnePageFooterPutsItsDotMidway) {
  startToTitle();
  rt::Library& lib = game.runtime->library();
  FooterMC::registerClasses(lib);
  auto f = lib.createAs<FooterMC>(FooterMC::SYMBOL);
  ASSERT_TRUE(f);
  f->setPageDot(1, [](const rt::PointerEvent&) {});
  ASSERT_TRUE(f->dot(1));
  const double left = f->leftBtn()->x() + f->leftBtn()->width() / 2;
  const double right = f->rightBtn()->x() - f->rightBtn()->width() / 2;
  EXPECT_NEAR(f->dot(1)->x(), (left + right) / 2, 1e-9);
  f->_remove();
  EXPECT_EQ(f->getListMax(), 0);
  EXPECT_FALSE(f->dot(1));
}

TEST_F(SelectTest, StoredLastStageOutOfRangeOpensTheFirstPage) {
  for (int stored : {999, -5, 0}) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    sel.reset();
    game.stop();
    startToTitle();
    game.main->storeSet("lastStageNo", stored);
    game.main->storeFlush();
    restart();
    ASSERT_TRUE(game.waitScene<TitleScene>());
    openSelect();
    EXPECT_EQ(sel->getPageNo(), 1);
    EXPECT_EQ(sel->page(1)->getTouchOld(), 1);
  }
}

TEST_F(SelectTest, TallScreenMovesHeaderUpAndFooterDownByHalfTheOffset) {
  startToTitle();
  game.main->displayHeight = 1270;
  openSelect();
  EXPECT_DOUBLE_EQ(sel->find<rt::Clip>("_headerMC")->y(), -37);
  EXPECT_DOUBLE_EQ(sel->footer()->y(), 1120 + 37);
}

TEST_F(SelectTest, ReviewFirstThenTheNoticeAtALaterIntroEnd) {
  startToTitle();
  const int stages = tables().getStageNum();
  for (int n = 1; n <= stages; ++n) setState(n, Tables::STEP_CLEAR);
  game.main->adManager->checkOKFlg = 1;
  openSelect();
  ASSERT_TRUE(sel->getReviewPop());
  EXPECT_EQ(sel->getReviewPop()->getIsStat(), 1);
  EXPECT_FALSE(sel->getKokutiPop()) << "the notice waits while the review is open";
  game.frames(12);
  tapAndStep("_tumaranaBtn");
  EXPECT_EQ(pro().getReviewFlg(), 100);
  EXPECT_EQ(game.traceCount("review_tumaranai"), 1);
  tapAndStep("_endMC._closeBtn");
  ASSERT_GT(game.framesUntil([&] { return sel->getReviewPop()->getIsStat() == 0; }, 60), 0);
  tapAndStep("_rightBtn");
  waitSettled();
  ASSERT_TRUE(sel->getKokutiPop());
  EXPECT_EQ(sel->getKokutiPop()->getIsStat(), 1);
}

TEST_F(SelectTest, SuspendAndResumeKeepOneFrameHandler) {
  startToTitle();
  openSelect();
  sel->_chudan();
  EXPECT_FALSE(sel->hasPlayLoop());
  sel->_active();
  sel->_active();
  EXPECT_TRUE(sel->hasPlayLoop());
  sel->_taiki();
  EXPECT_FALSE(sel->hasPlayLoop());
  sel->_fukki();
  EXPECT_TRUE(sel->hasPlayLoop());
}

// Without its art or managers the scene still starts, ticks and leaves.
TEST(SelectBare, NoArtNoManagersNoCrash) {
  rt::Runtime runtime;
  auto main = std::make_shared<Main>(runtime);
  auto scene = std::make_shared<SelectScene>();
  main->addChild(scene);
  scene->_start();
  runtime.advanceFrames(40);
  EXPECT_EQ(scene->getStepStat(), SelectScene::STEP_ALL_CLEAR);
  EXPECT_EQ(scene->getPageMax(), 0);
  scene->_remove();
  scene->_delete();
  EXPECT_EQ(scene->numChildren(), 0u);
}

// The road from an empty storage folder: first launch, tutorial, the select's stamp and
// unlock, entry into the unlocked stage; then the stored progress in the next run.
TEST_F(SelectTest, ScriptedRoadFromTheTutorialThroughTheSelect) {
  game.start();
  app::ScriptRunner runner(*game.driver);
  std::ostringstream out, err;
  const std::string plays = std::string(ZANPO_TEST_DATA_DIR) + "/plays/";
  ASSERT_EQ(runner.runFile(plays + "break_first_launch.play", out, err), 0) << err.str();
  ASSERT_EQ(runner.runFile(plays + "select_after_tutorial.play", out, err), 0) << err.str();
  EXPECT_EQ(game.traceCount("select.enter stage=7"), 0);
  EXPECT_EQ(game.traceCount("select.select stage=7"), 0);
  EXPECT_EQ(pro().getStageSelectNo(), 6);
  restart();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(pro().checkStageStat(1), Tables::STEP_CLEAR);
  EXPECT_EQ(pro().checkStageStat(6), Tables::STEP_TAIKI) << "entered: no longer new";
  EXPECT_EQ(pro().checkStageStat(7), Tables::STEP_MIKAIHO);
  EXPECT_EQ(pro().getLastStageNo(), 6);
}

}  // namespace
