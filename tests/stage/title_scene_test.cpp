// The title: its two looks, the start into the tutorial or the stage select, the privacy
// and LINE buttons, the tall-screen offset, and the hand-over a title clip makes over the
// finished tutorial, all through the real pointer path.
#include <gtest/gtest.h>

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/mc/TitleMC.h"
#include "game/pop/LineAtPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/MySqlLite.h"
#include "runtime/fakes.h"
#include "support/play_fixture.h"

namespace {

using playfix::Game;

rt::Clip* part(TitleMC& t, const std::string& path) { return t.find<rt::Clip>(path).get(); }

class TitleTest : public ::testing::Test {
 protected:
  // A fresh start: the tutorial is still to come.
  void firstLaunch() {
    game.start();
    title = game.waitScene<TitleScene>();
    ASSERT_TRUE(title) << "the title did not start";
    ASSERT_TRUE(title->getTitleMC());
  }
  // A start after the tutorial was done in an earlier run.
  void laterLaunch() {
    game.start();
    ASSERT_TRUE(game.waitScene<TitleScene>());
    game.main->pro->setStageSelectNo(1);
    game.main->pro->tutorialEnd();
    game.main->pro->_loop();
    game.restart();
    title = game.waitScene<TitleScene>();
    ASSERT_TRUE(title);
    ASSERT_FALSE(game.main->pro->getTutorialFlg());
  }
  TitleMC& clip() { return *title->getTitleMC(); }

  Game game;
  std::shared_ptr<TitleScene> title;
};

TEST_F(TitleTest, FirstLaunchLookIsSilentAndStartFadesIntoStageOne) {
  firstLaunch();
  EXPECT_EQ(game.plays("BGM_MAIN"), 0) << "the first launch is silent";
  EXPECT_TRUE(part(clip(), "_whiteBackMC")->visible());
  EXPECT_DOUBLE_EQ(part(clip(), "_whiteBackMC")->alpha(), 0.75);
  EXPECT_DOUBLE_EQ(part(clip(), "_haikeiMC")->alpha(), 0.7);
  EXPECT_DOUBLE_EQ(part(clip(), "_titleMC")->y(), 306);
  EXPECT_FALSE(part(clip(), "_shMC")->isPlaying()) << "the hero stands still";
  EXPECT_TRUE(part(clip(), "_shMC._shadowMC")->isPlaying()) << "while his shadow moves";

  int buttons = game.plays("SE_BUTTON");
  game.tap("_startBtn._animMC");
  game.frames(1);
  EXPECT_EQ(game.plays("SE_CHAIM_LONG"), 1);
  EXPECT_EQ(game.plays("SE_BUTTON"), buttons) << "the start button makes no sound of its own";
  EXPECT_EQ(clip().getAnimStat(), TitleMC::STEP_KESI_DELAY);

  // A tap on privacy during the fade-out does nothing.
  game.tap("_priBtn");
  game.frames(1);
  EXPECT_TRUE(game.runtime->fakeUrls()->opened.empty());

  // Everything fades out in twenty steps of 0.05; then 1.5 s until stage 1.
  int faded = game.framesUntil([&] { return clip().getAnimStat() == TitleMC::STEP_DELAY; }, 100);
  EXPECT_GE(faded, 17);
  EXPECT_LE(faded, 20);
  EXPECT_LE(part(clip(), "_titleMC")->alpha(), 0.0);
  int delay = game.framesUntil([&] { return clip().getAnimStat() == TitleMC::STEP_EMD; }, 100);
  EXPECT_EQ(delay, 36);
  EXPECT_EQ(game.main->pro->getStageSelectNo(), 1);
  EXPECT_TRUE(game.waitScene<GameScene>()) << "stage 1 starts straight from the title";
}

TEST_F(TitleTest, LaterLaunchPlaysMusicAndStartGoesToTheSelect) {
  laterLaunch();
  EXPECT_GE(game.plays("BGM_MAIN"), 1);
  EXPECT_FALSE(part(clip(), "_whiteBackMC")->visible());
  game.tap("_startBtn._animMC");
  game.frames(1);
  EXPECT_EQ(game.plays("SE_START_BTN"), 1);
  EXPECT_EQ(game.plays("SE_CHAIM_LONG"), 0);
  EXPECT_EQ(clip().getAnimStat(), TitleMC::STEP_EMD);
  EXPECT_TRUE(game.waitScene<SelectScene>());
}

TEST_F(TitleTest, HeroPausesUnderAnAdOverlayAfterTheTutorialOnly) {
  laterLaunch();
  auto hero = clip().find<rt::Clip>("_shMC");
  hero->gotoAndPlay(1);
  game.frames(1);
  ASSERT_TRUE(hero->isPlaying());
  game.main->adManager->interAdMC->dispFlg = 1;
  game.frames(1);
  EXPECT_FALSE(hero->isPlaying());
  game.main->adManager->interAdMC->dispFlg = 0;
  game.frames(1);
  EXPECT_TRUE(hero->isPlaying()) << "plays on when the overlay is gone";
}

TEST_F(TitleTest, OnFirstLaunchTheHeroIsNeverPausedByAnOverlay) {
  firstLaunch();
  auto shadow = clip().find<rt::Clip>("_shMC._shadowMC");
  game.main->adManager->interAdMC->dispFlg = 1;
  game.frames(2);
  EXPECT_TRUE(shadow->isPlaying());
  game.main->adManager->interAdMC->dispFlg = 0;
}

TEST_F(TitleTest, StartCannotStartTwice) {
  laterLaunch();
  game.tap("_startBtn._animMC");
  game.tap("_startBtn._animMC");
  game.frames(2);
  EXPECT_EQ(game.plays("SE_START_BTN"), 1);
}

TEST_F(TitleTest, PrivacyAndLineWorkAndThePopupIsMadeOnce) {
  firstLaunch();
  game.tap("_priBtn");
  game.frames(1);
  ASSERT_EQ(game.runtime->fakeUrls()->opened.size(), 1u);
  EXPECT_EQ(game.runtime->fakeUrls()->opened[0], "https://example.invalid/app_p/privacy.html");

  game.tap("_lineAtBtn");
  game.frames(1);
  auto pop = clip().getLineAtPop();
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->getIsStat(), 1);
  EXPECT_EQ(pop->parent(), &clip());
  EXPECT_EQ(clip().childAt(clip().numChildren() - 1).get(), pop.get()) << "topmost child of the title";
  game.frames(12);
  // The shipped settings name no portal host: the official account's page is not opened.
  ASSERT_TRUE(game.main->domain.empty());
  game.tap("_tuikaBtn");
  game.frames(4);
  ASSERT_EQ(game.runtime->fakeUrls()->opened.size(), 1u) << "no https:/// page";
  game.main->domain = "portal.example";
  game.tap("_tuikaBtn");
  game.frames(1);
  ASSERT_EQ(game.runtime->fakeUrls()->opened.size(), 2u);
  EXPECT_NE(game.runtime->fakeUrls()->opened[1].find("/pm-friend?167-banner"), std::string::npos);

  game.tap("_closeBtn");
  game.framesUntil([&] { return pop->getIsStat() == 0; }, 60);
  EXPECT_EQ(pop->getIsStat(), 0);
  EXPECT_FALSE(pop->visible());

  game.tap("_lineAtBtn");
  game.frames(1);
  EXPECT_EQ(clip().getLineAtPop(), pop) << "reopened, not made again";
  EXPECT_EQ(pop->getIsStat(), 1);
}

TEST(TitleTall, BottomButtonsFollowTheVisibleAreasBottom) {
  // The same layout on a 640 x 1270 visible area: the bottom buttons move down 75 units.
  Game normal;
  normal.start();
  auto a = normal.waitScene<TitleScene>();
  ASSERT_TRUE(a);
  double priY = a->getTitleMC()->find<rt::Clip>("_priBtn")->y();
  double lineY = a->getTitleMC()->find<rt::Clip>("_lineAtBtn")->y();
  EXPECT_EQ(a->getTitleMC()->getSaHeight(), 0);
  a.reset();
  normal.stop();

  Game tall;
  tall.start();
  tall.main->displayHeight = 1270;
  auto made = TitleMC::create();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getSaHeight(), 75);
  EXPECT_DOUBLE_EQ(made->find<rt::Clip>("_priBtn")->y(), priY + 75);
  EXPECT_DOUBLE_EQ(made->find<rt::Clip>("_lineAtBtn")->y(), lineY + 75);
  made->_remove();
}

TEST_F(TitleTest, HandOverOverTheFinishedTutorial) {
  laterLaunch();
  // The scene's own title takes no touches here, so every tap meets the clip under test.
  Tutility::toEnabled(title.get(), false);
  // As the play scene does it: made hidden with every clip stopped, then faded in.
  auto t = TitleMC::create();
  ASSERT_TRUE(t);
  game.main->addChild(t);
  t->setVisible(false);
  Tutility::_stopAllMovieClips(t);
  t->tutorialSet();
  EXPECT_TRUE(t->visible());
  for (const char* p : {"_stageHaikeiMC", "_windowMC", "_tableMC", "_chairMC"}) EXPECT_FALSE(part(*t, p)->visible()) << p;
  for (const char* p : {"_shMC", "_titleMC", "_obiMC", "_startBtn", "_priBtn", "_lineAtBtn"})
    EXPECT_EQ(part(*t, p)->alpha(), 0) << p;
  for (int i = 0; i < game.main->fps; ++i) t->tutorialAlpha();
  t->tutorialEnd();
  EXPECT_EQ(part(*t, "_shMC")->alpha(), 1);
  EXPECT_EQ(t->getAnimStat(), TitleMC::STEP_TUTO_DELAY);

  auto loopFrames = [&](int stat, int max) {
    for (int i = 1; i <= max; ++i) {
      game.frames(1);
      t->_loop();
      if (t->getAnimStat() == stat) return i;
    }
    return -1;
  };
  EXPECT_EQ(loopFrames(TitleMC::STEP_TITLE_MOVE, 100), 24);
  // From y 306 at 7 units a frame.
  EXPECT_EQ(loopFrames(TitleMC::STEP_SH_DELAY, 100), 44);
  EXPECT_EQ(part(*t, "_titleMC")->y(), 0);
  // The buttons stay untouchable until the band is fully shown.
  int before = game.plays("SE_START_BTN");
  game.tap("_startBtn._animMC");
  t->_loop();
  EXPECT_EQ(game.plays("SE_START_BTN"), before);
  EXPECT_GT(loopFrames(TitleMC::STEP_TAIKI, 200), 21);
  EXPECT_EQ(part(*t, "_obiMC")->alpha(), 1);
  EXPECT_EQ(part(*t, "_priBtn")->alpha(), 1);
  EXPECT_FALSE(part(*t, "_whiteBackMC")->visible()) << "the veil stays hidden in this instance";
  t->_remove();
  game.main->removeChild(t.get());
}

}  // namespace

namespace {

// A save whose transfer is pending, with no portal host set (the shipped settings): the dialog
// that could never succeed nor be closed is not shown, the title starts the game, and the
// pending flag stays in the save for a build that has a host.
TEST(TitleTransfer, APendingTransferWithoutAPortalHostDoesNotLockTheTitle) {
  Game game;
  game.start();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  game.main->so->data["dataikou"] = 1;
  game.main->so->data["savekey"] = "KEY23456";
  game.main->so->data["rand_id"] = "0427";
  game.main->so->flush();
  game.restart();
  ASSERT_TRUE(game.main->domain.empty());
  auto title = game.waitScene<TitleScene>();
  ASSERT_TRUE(title);
  EXPECT_EQ(game.traceCount("transfer.dialog.show"), 0);
  game.tap("_startBtn._animMC");
  ASSERT_GT(game.framesUntil([&] { return game.traceCount("scene.start scene=") >= 2; }, 400), 0)
      << "the start button reaches the next scene";
  EXPECT_EQ(game.traceCount("transfer.dialog.show"), 0);
  EXPECT_EQ(game.main->storeInt("dataikou"), 1) << "still pending in the save";
  // With a host the dialog comes back at the next scene change.
  game.main->domain = "127.0.0.1:9";
  game.sc().toScene<TitleScene>();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  EXPECT_EQ(game.traceCount("transfer.dialog.show"), 1);
}

}  // namespace
