// The stage base's services on the test stage, outside a scene: the pause registry, the
// item flags, the move-button requests, the shake, the fade start, the base sounds and the
// start button's face.
#include "support/play_fixture.h"

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/SoundMaster.h"
#include "game/system/MyClickManager.h"
#include "runtime/fakes.h"

using namespace playtest;

namespace {

// A runtime, a Main and one test stage put together by hand, with no play scene around them, so a
// test makes each call a scene would otherwise make. The runtime is the first member and so is
// destroyed last, after the Main and the stage that were built from it.
struct Bench {
  rt::Runtime runtime;
  std::shared_ptr<Main> main;
  std::shared_ptr<PlayTestStage> stage;
  Bench() {
    runtime.library().loadDirectory(std::string(ZANPO_ASSET_DIR) + "/library");
    runtime.library().loadDirectory(std::string(ZANPO_TEST_DATA_DIR) + "/library-play");
    main = std::make_shared<Main>(runtime);
    main->myClickManager = std::make_shared<MyClickManager>(0);
    main->bitmapDataMaster = std::make_shared<BitmapDataMaster>(main.get());
    runtime.stage().addChild(main);
    // The class is registered under the symbol's name before createAs asks for that symbol, so the
    // library can build it as a PlayTestStage.
    runtime.library().registerClass<PlayTestStage>("STAGE_PLAYTEST");
    stage = runtime.library().createAs<PlayTestStage>("STAGE_PLAYTEST");
    main->addChild(stage);
    // Run by hand once the stage hangs under main. The tests rely on it having happened before
    // their first call.
    stage->_start();
  }
  // Looks up a clip below the stage; a dot in the path steps into a child, as in _loopMC._innerMC.
  std::shared_ptr<rt::Clip> clip(const std::string& path) { return stage->find<rt::Clip>(path); }
};

}  // namespace

TEST(StageBase, PauseRegistryStopsWhatPlayedAndResumesOnlyThat) {
  Bench b;
  auto loop = b.clip("_loopMC");
  auto inner = b.clip("_loopMC._innerMC");
  ASSERT_TRUE(loop && inner);
  inner->stop();  // stopped before the pause: stays stopped after it
  b.stage->mcAllStop();
  b.stage->mcAllStop();  // a second pause changes nothing
  EXPECT_EQ(b.stage->getAllStopFlg(), 1);
  EXPECT_FALSE(loop->isPlaying());
  // Only _loopMC counts: _innerMC was already stopped, and the second mcAllStop neither added an
  // entry nor dropped the first.
  EXPECT_EQ(b.stage->pausedClipCount(), 1u);
  int frame = loop->currentFrame();
  b.runtime.advanceFrames(3);
  EXPECT_EQ(loop->currentFrame(), frame);
  b.stage->mcMove();
  EXPECT_EQ(b.stage->getAllStopFlg(), 0);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FALSE(inner->isPlaying());
  b.stage->mcMove();  // without a pause: nothing
  EXPECT_TRUE(loop->isPlaying());

  // Nested playing clips are paused once each; a clip of the same name replaces the entry.
  inner->play();
  // Both clips play by now, so this pause takes the outer and the inner one and the count goes
  // from 1 to 2.
  b.stage->mcAllStop();
  EXPECT_EQ(b.stage->pausedClipCount(), 2u);
  EXPECT_FALSE(inner->isPlaying());
  // The loop must be playing again before its entry is taken over, or the last checks could not
  // tell a clip the pause passed by from one still stopped by the pause before.
  b.stage->mcMove();
  auto other = std::make_shared<rt::Clip>();
  other->setName("_loopMC");
  b.stage->addChild(other);
  b.stage->pushAnimMC(other);
  b.stage->mcAllStop();
  EXPECT_TRUE(loop->isPlaying()) << "the later clip of that name took the entry";
  EXPECT_FALSE(other->isPlaying());
}

TEST(StageBase, ItemFlagsStayAfterUse) {
  Bench b;
  PlayTestStage& s = *b.stage;
  EXPECT_EQ(s.getItemGetArr().size(), 10u);
  s.getItem(3);
  s.getItem(4);  // a second announced item in one tick replaces the first
  EXPECT_EQ(s.getItemNo, 4);
  // The flags are kept per item, so 3 stays marked although getItemNo holds only the later 4.
  EXPECT_TRUE(s.getHaveItem(3) && s.getHaveItem(4));
  s.getNoPopItem(2);
  s.getNoPopItem(2);
  // Unlike the single getItemNo, this list takes every call in order, and the same number twice
  // gives two entries.
  EXPECT_EQ(*s.getNoPopItemNoArr, (std::vector<int>{2, 2}));
  EXPECT_FALSE(s.getHaveItem(10)) << "beyond the item count";
  EXPECT_FALSE(s.getHaveItem(1));
}

// These calls only leave a number in a check flag, and with no scene here the number stays to be
// read. The second argument of moveBtnVisible wins over the first: (true, 2) gives 2, not 3.
// endFooterDown leaves two requests, 2 for the footer and 1 to hide the move buttons.
TEST(StageBase, RequestSetters) {
  Bench b;
  PlayTestStage& s = *b.stage;
  struct Case {
    const char* what;
    std::function<void()> call;
    int moveBtn, footer, tile;
  } cases[] = {
      {"show the move buttons", [&] { s.moveBtnVisible(true); }, 3, 0, 0},
      {"hide them", [&] { s.moveBtnVisible(false); }, 1, 0, 0},
      {"hide them and the start button", [&] { s.moveBtnVisible(true, 2); }, 2, 0, 0},
      {"item bar down", [&] { s.endFooterDown(); }, 1, 2, 0},
      {"one tile left", [&] { s.moveTileLeft(); }, 0, 0, 1},
      {"one tile right", [&] { s.moveTileRight(); }, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one stage, so a request left by the case before would show up in the next
    // one's zeros.
    s.moveBtnCheckFlg = s.footerCheckFlg = s.moveTileCheckFlg = 0;
    c.call();
    EXPECT_EQ(s.moveBtnCheckFlg, c.moveBtn);
    EXPECT_EQ(s.footerCheckFlg, c.footer);
    EXPECT_EQ(s.moveTileCheckFlg, c.tile);
  }
  // Step 7 is set first so that the change made by gotoResult is visible: the step becomes
  // STEP_END and 7 moves to oldAnimStat.
  s.changeAnimStat(7);
  s.gotoResult("BAD2");
  EXPECT_EQ(s.endTag, "BAD2");
  EXPECT_EQ(s.getAnimStat(), PlayTestStage::STEP_END);
  EXPECT_EQ(s.oldAnimStat, 7);
}

// Each tick places the stage at an offset from where the shake began, not from the tick before.
// From x -640 the first tick's 0.45 gives -639.55 and the second tick's 4 gives -636; the fifth
// has offset 0 and lands on the start.
TEST(StageBase, ShakeRunsFiveTicksAndEndsWhereItBegan) {
  Bench b;
  PlayTestStage& s = *b.stage;
  s.setPosition(-640, 0);
  s.startShakeScreen();
  std::vector<rt::Point> seen;
  for (int i = 0; i < 3; ++i) {
    s.shakeAnimLoop();
    seen.push_back({s.x(), s.y()});
  }
  // Called between the third and fourth tick. Had it restarted the shake, seen[4] would be the
  // second tick of a new run, at (-636, 3), instead of resting at (-640, 0).
  s.startShakeScreen();  // no restart while it runs
  for (int i = 0; i < 3; ++i) {
    s.shakeAnimLoop();
    seen.push_back({s.x(), s.y()});
  }
  EXPECT_NEAR(seen[0].x, -639.55, 1e-9);
  EXPECT_DOUBLE_EQ(seen[0].y, -8.5);
  EXPECT_DOUBLE_EQ(seen[1].x, -636);
  EXPECT_DOUBLE_EQ(seen[1].y, 3);
  EXPECT_DOUBLE_EQ(seen[4].x, -640);
  EXPECT_DOUBLE_EQ(seen[4].y, 0);
  EXPECT_EQ(seen[5], seen[4]) << "the sixth tick finds no shake";
}

TEST(StageBase, FadeStartNeedsTheFadeClip) {
  Bench b;
  PlayTestStage& s = *b.stage;
  ASSERT_TRUE(s.fadeMC);
  s.changeAnimStat(5);
  s.fadeStart();
  EXPECT_EQ(s.getAnimStat(), PlayTestStage::STEP_FADE_IN);
  EXPECT_EQ(s.oldAnimStat, 5);
  EXPECT_TRUE(s.fadeMC->visible());
  // The fade clip is shown but still fully transparent; fadeStart only sets the starting point.
  EXPECT_DOUBLE_EQ(s.fadeMC->alpha(), 0);
  // Drops the stage's own pointer to the clip, the one fadeStart depends on.
  s.fadeMC.reset();
  s.changeAnimStat(6);
  s.fadeStart();
  EXPECT_EQ(s.getAnimStat(), 6) << "without a fade clip nothing happens";
}

TEST(StageBase, BaseSoundsAndTheStartButtonsFace) {
  Bench b;
  // Bench makes no SoundMaster, so a test that needs sound adds it before the stage plays
  // anything.
  b.main->soundMaster = std::make_shared<SoundMaster>(b.main.get());
  PlayTestStage& s = *b.stage;
  auto* fake = b.runtime.fakeSound();
  ASSERT_TRUE(fake);
  // Calls recorded up to here are left out of the count, so only what soundControler causes is
  // compared.
  std::size_t before = fake->calls().size();
  s.soundControler("SE_CAMERA");
  s.soundControler("SE_EAT");
  s.soundControler("");
  std::vector<std::string> played;
  for (std::size_t i = before; i < fake->calls().size(); ++i)
    if (fake->calls()[i].what == "play") played.push_back(fake->calls()[i].sound);
  EXPECT_EQ(played, (std::vector<std::string>{"SE_CAMERA"})) << "only the base's own names play";

  // The start button's face: a picture named in _start replaces its first child.
  auto btn = std::make_shared<rt::Clip>();
  auto art = std::make_shared<rt::Clip>();
  btn->addChild(art);
  // The picture is chosen at this hand-over, from the name set by then. A name given later has no
  // effect on a button already handed over.
  s.setStartBtn(btn);
  EXPECT_EQ(btn->childAt(0), art) << "no picture named: the art stays";
  s.setStartBtnBmp("ITEM_BMP_PLAYTEST_1");
  EXPECT_EQ(btn->childAt(0), art) << "named after the hand-over: the button keeps its art";
}

TEST(StageBase, AStartButtonFaceNamedInStartReplacesTheArt) {
  Bench b2;
  PlayTestStage& s2 = *b2.stage;
  s2.startBtnVisible(false);  // before the hand-over: nothing
  s2.setStartBtnBmp("ITEM_BMP_PLAYTEST_1");
  s2.setStartBtnBmp("ITEM_BMP_PLAYTEST_2");  // only the first call counts
  auto btn2 = std::make_shared<rt::Clip>();
  btn2->addChild(std::make_shared<rt::Clip>());
  s2.setStartBtn(btn2);
  // Still one child: the picture took the place of the art and was not laid on top of it.
  ASSERT_EQ(btn2->numChildren(), 1u);
  auto face = std::dynamic_pointer_cast<rt::Bitmap>(btn2->childAt(0));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->bitmapData(), b2.main->bitmapDataMaster->getOtherBmpTag("ITEM_BMP_PLAYTEST_1"));
  EXPECT_DOUBLE_EQ(face->x(), -50);
  EXPECT_DOUBLE_EQ(face->y(), -50);
  // The same call that did nothing before the hand-over now reaches the button.
  s2.startBtnVisible(false);
  EXPECT_FALSE(btn2->visible());
}
