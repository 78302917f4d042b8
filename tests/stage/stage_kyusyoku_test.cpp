// Stage 2 played through the real play scene and the real pointer path: the window slid open
// on the ball's side, the ball caught and put into the net with the door shut or open
// (CLEAR1), the tomato eaten (BAD1), the ball dropped on the hero (BAD2); the window's six
// slides, the ball's catch rules and sound, the door, lost taps, refused drops and retry.
#include <gtest/gtest.h>

#include <set>

#include "game/stage/STAGE_KYUSYOKU.h"
#include "support/stage_items.h"

namespace {

using K = STAGE_KYUSYOKU;

constexpr int kStageNo = 2;

class KyusyokuPlay : public playfix::StageItemPlay<STAGE_KYUSYOKU, kStageNo, 3> {
 protected:
  KyusyokuPlay() { tapFrames = 0; }
  // Stage 2 entered from the select after the tutorial, played once the cut-in is gone; its
  // sounds are counted from then.
  void enter(bool retry = false) {
    if (!game.main) startAfterTutorial();
    enterStage(retry);
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    markNow();
    ASSERT_EQ(step(), K::STEP_TAIKI);
  }
  // A pane is tapped low, where the flying ball never passes.
  void tapPane(STAGE_KYUSYOKU::WindowPane pane) {
    rt::Rect b = clip(pane == K::WindowPane::Left ? "_windowLeftHitAreaMC" : "_windowRightHitAreaMC").boundsIn(nullptr);
    tapAt(b.x + b.width / 2, b.y + b.height - 20);
  }
  void slide(STAGE_KYUSYOKU::WindowPane pane) {
    tapPane(pane);
    game.frames(1);
    ASSERT_EQ(step(), K::STEP_WINDOW_MOVE);
    waitStep(K::STEP_TAIKI, 100);
  }
  // A quick tap on the flying ball, so that the stage's next tick sees its area on frame f.
  void tapBallAt(int f) {
    auto& ball = clip("_soccerballHitAreaMC");
    const int before = f > 1 ? f - 1 : ball.totalFrames();
    ASSERT_GT(game.framesUntil([&] { return ball.currentFrame() == before; }, 120), 0);
    rt::Point p = centreOf("_soccerballHitAreaMC");
    game.driver->press(p.x, p.y);
    game.driver->release(p.x, p.y);
    game.runtime->advanceMs(2);
  }
  // Opens the window on the right, catches the ball there and closes the item popup.
  void catchBall() {
    slide(K::WindowPane::Right);
    ASSERT_TRUE(clip("_soccerballHitAreaMC").visible());
    tapBallAt(3);
    closeItemPopup();
    ASSERT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_KYUSYOKU_1");
  }
  void dropBallAt(rt::Point p) { dropSlotAt(1, p.x, p.y); }
  // Plays on to the ending; checks the tag, the sticker owned and the result screen.
  void expectEnding(const std::string& tag, int localSticker) {
    waitEnding(tag, 600);
    ASSERT_TRUE(scene->result()) << "the result screen comes with the ending";
    StageItemPlay::expectEnding(tag, {localSticker});
    // Stage 2's stickers are numbers 2 to 4.
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{localSticker + 1});
    const std::string animation = tag == "CLEAR1" ? "ClearMC_KYUSYOKU_1" : "BadMC_KYUSYOKU_" + tag.substr(3);
    EXPECT_EQ(game.traceCount("animation=" + animation), 1) << "the ending's own animation";
    EXPECT_GT(game.framesUntil([&] { return scene->result()->resultStartFlg > 0; }, 60), 0);
  }
};

// --- the endings

class KyusyokuClear : public KyusyokuPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(KyusyokuClear, BallIntoTheNetBringsTheKidInWhoEatsTheTomato) {
  const bool doorOpen = GetParam();
  enter();
  if (doorOpen) {
    tapObject("_doorHitAreaMC");
    game.frames(1);
    EXPECT_EQ(step(), K::STEP_DOOR_DELAY);
    waitStep(K::STEP_TAIKI, 60);
    ASSERT_EQ(stage->getDoorOpenFlg(), 1);
    EXPECT_EQ(clip("_doorNormalMC").currentFrame(), clip("_doorNormalMC").totalFrames());
  }
  catchBall();
  EXPECT_FALSE(clip("_yokyaSoccerMC").visible());
  EXPECT_FALSE(clip("_yokyaSoccerMC").isPlaying());
  EXPECT_TRUE(clip("_yokyaKyorokyoroMC").visible());
  EXPECT_TRUE(clip("_yokyaKyorokyoroMC").isPlaying());
  EXPECT_FALSE(clip("_soccerballHitAreaMC").visible());

  markNow();
  dropBallAt(centreOf("_ballIreHitAreaMC"));
  ASSERT_EQ(step(), K::STEP_YOKYA_DASH);
  game.frames(1);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_KYUSYOKU_1"), 1);
  EXPECT_EQ(clip("_ballNetMC").currentFrame(), 1) << "the ball lies in the net";
  EXPECT_FALSE(clip("_doorNormalMC").visible());
  EXPECT_FALSE(clip("_doorHitAreaMC").visible());
  EXPECT_FALSE(clip("_yokyaKyorokyoroMC").visible());
  EXPECT_TRUE(clip("_yokyaDashMC").visible());
  const std::string entry = doorOpen ? "_yokyaShKidukiDoorOpenMC" : "_yokyaShKidukiDoorCloseMC";
  const std::string other = doorOpen ? "_yokyaShKidukiDoorCloseMC" : "_yokyaShKidukiDoorOpenMC";
  EXPECT_TRUE(clip(entry).visible());
  EXPECT_FALSE(clip(entry).isPlaying()) << "the entry waits for the dash";
  EXPECT_FALSE(clip(other).visible());
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 1);

  waitStep(K::STEP_YOKYA_KYOSITU_IN, 100);
  EXPECT_TRUE(clip(entry).isPlaying());
  EXPECT_FALSE(clip("_yokyaDashMC").visible()) << "he runs in at the door, not also in the window";
  EXPECT_EQ(callsSinceEntry("play", "SE_KYOSITU_DOOR_OPEN"), doorOpen ? 0 : 1);
  waitStep(K::STEP_YOKYA_TOMATO_EAT, 100);
  EXPECT_FALSE(clip(entry).visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shYokyaTomatoEatMC").visible());
  EXPECT_TRUE(clip("_yokyaTomatoEatMC").visible());
  EXPECT_TRUE(clip("_doorNormalMC").visible());
  EXPECT_EQ(clip("_doorNormalMC").currentFrame(), clip("_doorNormalMC").totalFrames()) << "open behind the kid";
  EXPECT_FALSE(clip("_obonNormalMC").visible());
  EXPECT_TRUE(clip("_obonYokyaEatMC").visible());

  waitStep(K::STEP_YOKYA_TOMATO_EAT_DELAY, 200);
  EXPECT_TRUE(clip("_clearEndMC").visible());
  EXPECT_TRUE(clip("_clearEndMC._minnaMC").isPlaying());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_GE(callsSinceEntry("play", "SE_EAT"), 3);
  EXPECT_GE(callsSinceEntry("play", "SE_HIRAMEKI"), 1);
  // Three seconds on the end scene.
  const int wait = game.framesUntil([&] { return step() == 0; }, 200);
  EXPECT_EQ(wait, game.main->fps * 3);
  expectEnding("CLEAR1", 3);
}

INSTANTIATE_TEST_SUITE_P(DoorShutOrOpen, KyusyokuClear, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DoorOpen" : "DoorShut"; });

TEST_F(KyusyokuPlay, TheHeroEatingTheTomatoEndsBad1) {
  enter();
  markNow();
  tapObject("_tomatoHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_TOMATO_SH_EAT_END);
  EXPECT_FALSE(clip("_tomatoHitAreaMC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shTomatoEatMC").visible());
  EXPECT_FALSE(clip("_obonNormalMC").visible());
  EXPECT_TRUE(clip("_obonShEatMC").visible());
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 1);

  // He gets up: the tray goes, with the sound of the chair.
  ASSERT_GT(game.framesUntil([&] { return clip("_shTomatoEatMC").currentLabel() == "OBON_KESU"; }, 200), 0);
  EXPECT_FALSE(clip("_obonShEatMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_SEKI_TATU"), 1);
  EXPECT_GE(callsSinceEntry("play", "SE_EAT"), 2);

  waitStep(K::STEP_TOMATO_SH_EAT_END_DELAY, 200);
  EXPECT_TRUE(clip("_tomatoEatEndMC").visible());
  EXPECT_TRUE(clip("_tomatoEatEndMC._yokyaKidoriMC").isPlaying());
  const int wait = game.framesUntil([&] { return step() == 0; }, 200);
  EXPECT_EQ(wait, game.main->fps * 3);
  expectEnding("BAD1", 1);
}

TEST_F(KyusyokuPlay, TheBallDroppedOnTheHeroEndsBad2) {
  enter();
  catchBall();
  dropBallAt(centreOf("_shHitAreaMC"));
  ASSERT_EQ(step(), K::STEP_BALL_ONAKA);
  game.frames(1);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shSoccerBallOnakaMC").visible());
  EXPECT_TRUE(clip("_shSoccerBallOnakaMC").isPlaying());
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 1);
  ASSERT_GT(game.framesUntil([&] { return !clip("_obonNormalMC").visible(); }, 200), 0) << "the tray goes as he gets up";
  EXPECT_FALSE(clip("_tomatoHitAreaMC").visible()) << "no tap outline where the tomato was";

  waitStep(K::STEP_BALL_ONAKA_DELAY, 200);
  EXPECT_TRUE(clip("_onakaIppaiEndMC").visible());
  EXPECT_TRUE(clip("_onakaIppaiEndMC._shOnakaEndMC").isPlaying()) << "the end scene starts after the fade-out";
  EXPECT_FALSE(clip("_fadeMC").visible());
  expectEnding("BAD2", 2);
  EXPECT_EQ(clip("_onakaIppaiEndMC._shOnakaEndMC").currentLabel(), "GOTO_RESULT");
}

// --- the window

TEST_F(KyusyokuPlay, WindowSlidesThroughItsSixMovesForward) {
  enter();
  auto& window = clip("_windowGlassMC");
  EXPECT_EQ(window.currentFrame(), 1);
  EXPECT_FALSE(window.isPlaying());
  auto label = [&](const char* l) { return stage->windowLabelFrame(l); };
  ASSERT_GT(label("HIDARI_CLOSE"), 0);
  ASSERT_GT(label("MIGI_OPEN"), label("HIDARI_CLOSE"));
  ASSERT_GT(label("MIGI_CLOSE"), label("MIGI_OPEN"));
  const int last = window.totalFrames();

  struct Move {
    K::WindowPane pane;
    const char* from;
    const char* to;
    int left, right;  // flags after the move
    bool ballShown;
    bool stopsBall;
  };
  const Move moves[] = {
      {K::WindowPane::Left, "HIDARI_OPEN", "HIDARI_CLOSE", 1, 0, true, false},
      {K::WindowPane::Right, "HIDARI_CLOSE", "MIGI_CLOSE", 0, 1, true, true},
      {K::WindowPane::Left, "MIGI_CLOSE", "HIDARI_CLOSE", 1, 0, true, true},
      {K::WindowPane::Left, "HIDARI_CLOSE", "MIGI_OPEN", 0, 0, false, true},
      {K::WindowPane::Right, "MIGI_OPEN", "MIGI_CLOSE", 0, 1, true, false},
      {K::WindowPane::Right, "MIGI_CLOSE", "HIDARI_OPEN", 0, 0, false, true},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.from) + " -> " + m.to);
    markNow();
    tapPane(m.pane);
    game.frames(1);
    ASSERT_EQ(step(), K::STEP_WINDOW_MOVE);
    EXPECT_EQ(stage->windowStartFrame(), label(m.from));
    EXPECT_EQ(stage->windowEndFrame(), label(m.to));
    // The flags take the new state at once.
    EXPECT_EQ(stage->getWindowHidariFlg(), m.left);
    EXPECT_EQ(stage->getWindowMigiFlg(), m.right);
    EXPECT_EQ(clip("_soccerballHitAreaMC").visible(), m.ballShown);
    EXPECT_EQ(callsSinceEntry("play", "SE_MADO_MOVE"), 1);
    EXPECT_TRUE(window.isPlaying());
    // Always forward: a slide whose end lies before its start wraps past the last frame.
    const int start = label(m.from), end = label(m.to);
    const int expected = end > start ? end - start : last - start + end;
    const int ticks = game.framesUntil([&] { return step() == K::STEP_TAIKI; }, 100);
    EXPECT_EQ(ticks, expected) << "one tick per frame from the start frame";
    EXPECT_EQ(window.currentFrame(), end);
    EXPECT_FALSE(window.isPlaying());
    game.frames(3);
    EXPECT_EQ(window.currentFrame(), end) << "it stands there";
  }
  EXPECT_EQ(window.currentFrame(), 1);
}

TEST_F(KyusyokuPlay, AnOpenSlideStopsTheBallThatIsHeard) {
  enter();
  // Shut, the ball is not heard for a whole pass of the kid's play.
  markNow();
  game.frames(clip("_yokyaSoccerMC").totalFrames() + 2);
  EXPECT_EQ(callsSinceEntry("play", "SE_BALL"), 0);
  slide(K::WindowPane::Left);
  markNow();
  ASSERT_GT(game.framesUntil([&] { return callsSinceEntry("play", "SE_BALL") > 0; }, 120), 0) << "heard through the open window";
  // Right after a kick the window is slid over: the ball's sound is cut.
  markNow();
  tapPane(K::WindowPane::Right);
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_WINDOW_MOVE);
  EXPECT_EQ(callsSinceEntry("stop", "SE_BALL"), 1);
}

TEST_F(KyusyokuPlay, ASoccerClipStandingOnAKickIsNotHeardOverAndOver) {
  enter();
  slide(K::WindowPane::Left);
  // As when the fade stops every clip of the stage: the kid stands still on his kick.
  auto& soccer = clip("_yokyaSoccerMC");
  ASSERT_GT(game.framesUntil([&] { return soccer.currentFrame() == 19; }, 120), 0);
  soccer.stop();
  soccer.gotoAndStop(20);
  ASSERT_EQ(soccer.currentLabel(), "SE_BALL");
  markNow();
  game.frames(10);
  EXPECT_EQ(callsSinceEntry("play", "SE_BALL"), 0);
  soccer.play();
  game.frames(1);
  EXPECT_EQ(soccer.currentFrame(), 21);
}

TEST_F(KyusyokuPlay, TheBallIsCaughtOnlyOnTheOpenSide) {
  enter();
  slide(K::WindowPane::Right);
  // Behind the post: nothing at all.
  for (int f : {20, 78}) {
    SCOPED_TRACE(f);
    tapBallAt(f);
    game.frames(1);
    EXPECT_EQ(step(), K::STEP_TAIKI);
    EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
    EXPECT_EQ(stage->getWindowMigiFlg(), 1);
  }
  // On the left while the right side is open: the window slides over instead.
  tapBallAt(30);
  game.frames(1);
  EXPECT_EQ(step(), K::STEP_WINDOW_MOVE);
  EXPECT_EQ(stage->getWindowHidariFlg(), 1);
  EXPECT_EQ(stage->getWindowMigiFlg(), 0);
  EXPECT_FALSE(stage->getItemGetArr()[K::ITEM_NO_SOCCERBALL]);
  waitStep(K::STEP_TAIKI, 100);
  // And now on the right while the left side is open: back over.
  tapBallAt(85);
  game.frames(1);
  EXPECT_EQ(step(), K::STEP_WINDOW_MOVE);
  EXPECT_EQ(stage->getWindowMigiFlg(), 1);
  waitStep(K::STEP_TAIKI, 100);
  EXPECT_FALSE(stage->getItemGetArr()[K::ITEM_NO_SOCCERBALL]);
}

TEST_F(KyusyokuPlay, TheBallIsCaughtOnTheLeftToo) {
  enter();
  slide(K::WindowPane::Left);
  tapBallAt(30);
  game.frames(1);
  EXPECT_EQ(stage->getItemGetArr()[K::ITEM_NO_SOCCERBALL], 1);
  EXPECT_FALSE(clip("_yokyaSoccerMC").visible());
}

TEST_F(KyusyokuPlay, OnceCaughtTheBallAreaStaysAway) {
  enter();
  catchBall();
  slide(K::WindowPane::Right);
  EXPECT_EQ(stage->getWindowMigiFlg(), 0);
  EXPECT_FALSE(clip("_soccerballHitAreaMC").visible());
  slide(K::WindowPane::Left);
  EXPECT_EQ(stage->getWindowHidariFlg(), 1);
  EXPECT_FALSE(clip("_soccerballHitAreaMC").visible());
  // The caught ball's kid is not heard either.
  markNow();
  game.frames(clip("_yokyaSoccerMC").totalFrames() + 2);
  EXPECT_EQ(callsSinceEntry("play", "SE_BALL"), 0);
}

// --- the door and lost taps

TEST_F(KyusyokuPlay, TheDoorOpensByPlayingAndShutsFrameByFrame) {
  enter();
  auto& door = clip("_doorNormalMC");
  markNow();
  tapObject("_doorHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), K::STEP_DOOR_DELAY);
  EXPECT_EQ(stage->getDoorOpenFlg(), 1);
  EXPECT_EQ(callsSinceEntry("play", "SE_KYOSITU_DOOR_OPEN"), 1);
  waitStep(K::STEP_TAIKI, 60);
  EXPECT_EQ(door.currentFrame(), door.totalFrames());
  game.frames(3);
  EXPECT_EQ(door.currentFrame(), door.totalFrames()) << "it stands open";

  tapObject("_doorHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), K::STEP_DOOR_DELAY);
  EXPECT_EQ(stage->getDoorOpenFlg(), 0);
  EXPECT_EQ(callsSinceEntry("play", "SE_KYOSITU_DOOR_OPEN"), 2);
  EXPECT_FALSE(door.isPlaying());
  EXPECT_EQ(door.currentFrame(), door.totalFrames());
  game.frames(1);
  EXPECT_EQ(door.currentFrame(), door.totalFrames() - 1) << "one frame back per tick";
  const int ticks = game.framesUntil([&] { return step() == K::STEP_TAIKI; }, 60);
  EXPECT_EQ(ticks, door.totalFrames() - 2);
  EXPECT_EQ(door.currentFrame(), 1);
}

TEST_F(KyusyokuPlay, TapsDuringASlideOrTheDoorAreLost) {
  enter();
  tapPane(K::WindowPane::Left);
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_WINDOW_MOVE);
  // The door and the other pane during the slide.
  tapObject("_doorHitAreaMC");
  tapPane(K::WindowPane::Right);
  waitStep(K::STEP_TAIKI, 100);
  game.frames(3);
  EXPECT_EQ(stage->getDoorOpenFlg(), 0);
  EXPECT_EQ(clip("_doorNormalMC").currentFrame(), 1);
  EXPECT_EQ(stage->getWindowHidariFlg(), 1);
  EXPECT_EQ(stage->getWindowMigiFlg(), 0);

  tapObject("_doorHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_DOOR_DELAY);
  // The tomato and a pane while the door moves.
  tapObject("_tomatoHitAreaMC");
  tapPane(K::WindowPane::Left);
  waitStep(K::STEP_TAIKI, 60);
  game.frames(3);
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_TRUE(clip("_tomatoHitAreaMC").visible());
  EXPECT_EQ(stage->getWindowHidariFlg(), 1);
  EXPECT_EQ(game.traceCount("play.ending"), 0);
}

TEST_F(KyusyokuPlay, TapsDuringAnEndingRouteAreLost) {
  enter();
  tapObject("_tomatoHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_TOMATO_SH_EAT_END);
  tapObject("_doorHitAreaMC");
  tapPane(K::WindowPane::Right);
  game.frames(3);
  EXPECT_EQ(stage->getDoorOpenFlg(), 0);
  EXPECT_EQ(stage->getWindowMigiFlg(), 0);
  EXPECT_EQ(step(), K::STEP_TOMATO_SH_EAT_END);
}

// --- drops and retry

TEST_F(KyusyokuPlay, ABallDroppedElsewhereOrOffTheIdleStepReturns) {
  enter();
  catchBall();
  int n = 0;
  for (const char* where : {"_deskMC", "_windowWakuMC", "_doorNormalMC"}) {
    SCOPED_TRACE(where);
    dropBallAt(centreOf(where));
    EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_KYUSYOKU_1"), ++n);
    EXPECT_EQ(step(), K::STEP_TAIKI);
  }
  // While the window slides, even on the net.
  tapPane(K::WindowPane::Left);
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_WINDOW_MOVE);
  auto item = ItemMC::create();
  item->_start("ITEM_BMP_KYUSYOKU_1");
  rt::Point net = centreOf("_ballIreHitAreaMC");
  item->setPosition(net.x, net.y);
  EXPECT_FALSE(stage->hitCheck(item));
  waitStep(K::STEP_TAIKI, 100);
  // While the door moves.
  tapObject("_doorHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_DOOR_DELAY);
  EXPECT_FALSE(stage->hitCheck(item));
  waitStep(K::STEP_TAIKI, 60);
  // An item number the stage has no area for.
  item->_start("ITEM_BMP_KYUSYOKU_2");
  item->setPosition(net.x, net.y);
  EXPECT_FALSE(stage->hitCheck(item));
  item->_remove();
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_EQ(clip("_ballNetMC").currentFrame(), 2);
}

TEST_F(KyusyokuPlay, WhereHeroAndNetOverlapTheHeroIsHit) {
  enter();
  rt::Rect hero = clip("_shHitAreaMC").boundsIn(nullptr);
  rt::Rect net = clip("_ballIreHitAreaMC").boundsIn(nullptr);
  const double x0 = std::max(hero.x, net.x), x1 = std::min(hero.x + hero.width, net.x + net.width);
  const double y0 = std::max(hero.y, net.y), y1 = std::min(hero.y + hero.height, net.y + net.height);
  ASSERT_LT(x0, x1) << "the art lets the two areas overlap";
  ASSERT_LT(y0, y1);
  // Both drop areas are hidden and still answer.
  EXPECT_FALSE(clip("_shHitAreaMC").visible());
  EXPECT_FALSE(clip("_ballIreHitAreaMC").visible());
  auto item = ItemMC::create();
  item->_start("ITEM_BMP_KYUSYOKU_1");
  item->setPosition((x0 + x1) / 2, (y0 + y1) / 2);
  EXPECT_TRUE(stage->hitCheck(item));
  EXPECT_EQ(step(), K::STEP_BALL_ONAKA);
  EXPECT_EQ(clip("_ballNetMC").currentFrame(), 2) << "the net stays empty";
  EXPECT_FALSE(stage->hitCheck(item)) << "one drop per play";
  item->_remove();
}

TEST_F(KyusyokuPlay, RetryStartsIdleWithTheWindowShut) {
  enter();
  slide(K::WindowPane::Left);
  tapObject("_doorHitAreaMC");
  waitStep(K::STEP_DOOR_DELAY, 5);
  // Retry from scratch: a new stage, in its idle step from the first tick.
  game.main->pro->setStageSelectNo(kStageNo);
  game.main->pro->setRetryFlg(1);
  game.sc().toScene<GameScene>();
  scene = game.waitScene<GameScene>();
  ASSERT_TRUE(scene);
  stage = std::dynamic_pointer_cast<STAGE_KYUSYOKU>(scene->stage());
  ASSERT_TRUE(stage);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(scene->cutInFlg, 0) << "no cut-in on retry";
  game.frames(1);
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_EQ(stage->getWindowHidariFlg(), 0);
  EXPECT_EQ(stage->getWindowMigiFlg(), 0);
  EXPECT_EQ(stage->getDoorOpenFlg(), 0);
  EXPECT_EQ(clip("_windowGlassMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_windowGlassMC").isPlaying());
  EXPECT_EQ(clip("_doorNormalMC").currentFrame(), 1);
  EXPECT_EQ(clip("_ballNetMC").currentFrame(), 2);
  EXPECT_FALSE(clip("_soccerballHitAreaMC").visible());
  EXPECT_TRUE(clip("_soccerballHitAreaMC").isPlaying());
  EXPECT_TRUE(clip("_yokyaSoccerMC").isPlaying());
  // And it plays: the window opens at once.
  slide(K::WindowPane::Right);
  EXPECT_EQ(stage->getWindowMigiFlg(), 1);
}

}  // namespace
