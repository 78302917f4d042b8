// Stage 4 (the coffee-cup ride) played through the real play scene and the real pointer path:
// the five balloons in any order, the rabbit walking in, taken and seated, the ride to CLEAR1;
// the lonely ride to BAD1 with its fade, black pause and crow calls, from every state the
// player can press start in; the windows in which the start button is away; taps, drops
// and start presses the stage refuses; and the retry start.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/stage/STAGE_YUENTI.h"
#include "support/balloons.h"

namespace {

using Y = STAGE_YUENTI;

constexpr int STAGE_NO = 4;
constexpr int FADE_IN = 10000, FADE_OUT = 10001, FADE_DELAY = 10002;

using playfix::kBalloonArea;
using playfix::kBalloonPop;
using playfix::kBalloonShown;

class YuentiPlay : public playfix::BalloonPlay<Y, STAGE_NO> {
 protected:
  // Stage 4 entered from the select after the tutorial; the cut-in is over when this returns
  // (on retry there is none).
  void enter(bool retry = false) {
    if (!game.runtime) startAfterTutorial();
    // The walk's sound lasts longer than the walk, so its stop is heard.
    game.sound().setLength("SE_TUTI_WALK", 10000);
    enterPastCutIn(retry);
    ASSERT_EQ(step(), Y::STEP_TAIKI);
  }

  // Picks up the item of bar slot 1 and lets go with the finger at `to`.
  void dragSlot(rt::Point to) { dragSlotTo(1, to); }


  void popAll(std::vector<int> order = {3, 1, 5, 2, 4}) {
    for (int n : order) pop(n);
  }
  // The rabbit walks in after the fifth pop and stands.
  void waitRabbit() {
    ASSERT_GT(game.framesUntil([&] { return stage->getUsaInFlg() == 2; }, 100), 0);
    ASSERT_GT(game.framesUntil([&] { return stage->getUsaInFlg() == 0; }, 200), 0);
  }
  // Taps the standing rabbit and closes its item popup; the bar is up when this returns.
  void takeRabbit() {
    tapObject("_usagiHitAreaMC");
    closeItemPopup();
    ASSERT_TRUE(scene->slot(1));
    ASSERT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_YUENTI_1");
  }
  void seatRabbit() {
    dragSlot(centreOf("_shNoUsagiMC"));
    ASSERT_EQ(stage->getUsagiRideFlg(), 1);
    ASSERT_GT(game.framesUntil([&] { return stage->getUsagiRideFlg() == 2; }, 200), 0);
  }
};

TEST_F(YuentiPlay, StartsWithFiveBalloonsTheHeroAloneAndTheStartButton) {
  enter();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(clip(kBalloonArea[n]).visible()) << n;
    EXPECT_TRUE(clip(kBalloonShown[n]).visible()) << n;
    EXPECT_TRUE(clip(kBalloonShown[n]).isPlaying()) << n;
    EXPECT_FALSE(clip(kBalloonPop[n]).visible()) << n;
  }
  EXPECT_FALSE(clip("_usagiHitAreaMC").visible());
  EXPECT_FALSE(clip("_usagiInMC").visible());
  EXPECT_TRUE(clip("_shNoUsagiMC").visible());
  EXPECT_FALSE(clip("_shUsagiMC").visible());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_FALSE(clip("_zanpoEndMC").visible());
  EXPECT_EQ(clip("_mobuNuigurumiMC").currentFrame(), 2) << "the guest whose toy stage 9 takes";
  EXPECT_FALSE(clip("_mobuNuigurumiMC").isPlaying());
  EXPECT_TRUE(startBtn().visible());
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_YUENTI fade=200"), 1) << "the stage's own music";
}

TEST_F(YuentiPlay, RabbitAboardThenStartIsClear1WithSticker2) {
  enter();
  popAll();
  // From the fifth pop until the rabbit stands the ride cannot be started.
  EXPECT_EQ(stage->getUsaInFlg(), 1);
  EXPECT_FALSE(startBtn().visible());
  EXPECT_FALSE(clip("_usagiInMC").visible()) << "the last pop plays out first";
  ASSERT_GT(game.framesUntil([&] { return stage->getUsaInFlg() == 2; }, 100), 0);
  EXPECT_TRUE(clip("_usagiInMC").visible());
  EXPECT_TRUE(clip("_usagiInMC").isPlaying());
  EXPECT_EQ(callsSinceEntry("play", "SE_TUTI_WALK"), 1);
  EXPECT_FALSE(startBtn().visible());
  ASSERT_GT(game.framesUntil([&] { return stage->getUsaInFlg() == 0; }, 200), 0);
  EXPECT_EQ(callsSinceEntry("stop", "SE_TUTI_WALK"), 1) << "the steps stop when the rabbit stands";
  EXPECT_TRUE(clip("_usagiHitAreaMC").visible());
  EXPECT_TRUE(startBtn().visible());

  takeRabbit();
  EXPECT_FALSE(clip("_usagiHitAreaMC").visible());
  EXPECT_FALSE(clip("_usagiInMC").visible());
  EXPECT_TRUE(clip("_usagiBalluunMC").visible());
  EXPECT_TRUE(clip("_usagiBalluunMC").isPlaying());

  dragSlot(centreOf("_shNoUsagiMC"));
  EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_YUENTI_1"), 1);
  EXPECT_EQ(stage->getUsagiRideFlg(), 1);
  EXPECT_FALSE(clip("_shNoUsagiMC").visible());
  EXPECT_TRUE(clip("_shUsagiMC").visible());
  EXPECT_TRUE(clip("_shUsagiMC").isPlaying());
  EXPECT_FALSE(startBtn().visible()) << "not while he climbs in";
  ASSERT_GT(game.framesUntil([&] { return stage->getUsagiRideFlg() == 2; }, 200), 0);
  EXPECT_TRUE(startBtn().visible());
  EXPECT_EQ(step(), Y::STEP_TAIKI);

  pressStart();
  ASSERT_EQ(step(), Y::STEP_CLEAR_DELAY);
  EXPECT_EQ(callsSinceEntry("play", "SE_START_BTN"), 1);
  EXPECT_FALSE(startBtn().visible());
  EXPECT_FALSE(clip("_shUsagiMC").visible());
  for (const char* on : {"_shClearMC", "_mobuCenterClearMC", "_mobuLeftClearMC", "_mobuRightClearMC",
                         "_mobuPinkCupSpinMC", "_mobuBlueCupSpinMC", "_mobuFlashMC"}) {
    EXPECT_TRUE(clip(on).visible()) << on;
    EXPECT_TRUE(clip(on).isPlaying()) << on;
  }
  for (const char* off : {"_mobuCenterTaikiMC", "_mobuLeftDivideMC", "_mobuRightDivideMC", "_mobuPinkCupMC",
                          "_mobuBlueCupMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the press";

  // Seven seconds of the ride, then the ending; the music plays on.
  int frames = game.framesUntil([&] { return tracedSinceEntry("play.ending tag=CLEAR1") > 0; }, 400);
  EXPECT_EQ(frames, game.main->fps * 7);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(tracedSinceEntry("play.ending"), 1);
  EXPECT_EQ(stickerLocal(2), 100) << "local sticker 2 owned";
  EXPECT_EQ(stickerLocal(1), 0);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.fade name=BGM_YUENTI dir=out"), 0);
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, "CLEAR1");
}

TEST_F(YuentiPlay, AloneStartIsBad1WithFadeBlackPauseAndCrows) {
  enter();
  const int fps = game.main->fps;
  pressStart();
  ASSERT_EQ(step(), Y::STEP_ZANPO_DELAY);
  EXPECT_EQ(callsSinceEntry("play", "SE_START_BTN"), 1);
  EXPECT_FALSE(clip("_shNoUsagiMC").visible());
  EXPECT_TRUE(clip("_shZanpoSpinMC").visible());
  EXPECT_TRUE(clip("_shZanpoSpinMC").isPlaying());
  EXPECT_TRUE(clip("_mobuPinkCupSpinMC").visible());
  EXPECT_FALSE(clip("_mobuPinkCupMC").visible());
  EXPECT_TRUE(clip("_mobuCenterTaikiMC").visible()) << "the guests only watch";
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the press";

  // Three seconds, then the fade starts and the music fades out over a second.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_IN; }, 200), fps * 3);
  EXPECT_EQ(stage->getOldAnimStat(), Y::STEP_ZANPO_DELAY);
  EXPECT_GE(stage->getDelayCnt(), fps) << "entered without the hold";
  EXPECT_TRUE(clip("_fadeMC").visible());
  EXPECT_EQ(tracedSinceEntry("sound.bgm.fade name=BGM_YUENTI dir=out ms=1000"), 1);

  // Twenty steps to black; the swap comes on the first black tick.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_DELAY; }, 100), 20);
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_TRUE(clip("_zanpoEndMC").visible());
  EXPECT_TRUE(clip("_zanpoEndMC").isPlaying());
  EXPECT_FALSE(clip("_shZanpoSpinMC").isPlaying()) << "the ride stopped where it was";
  EXPECT_FALSE(clip("_mobuLeftTaikiMC").isPlaying());
  EXPECT_EQ(stage->getDelayCnt(), 0);

  // One second at black, twenty steps back, then the crows.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_OUT; }, 100), fps);
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_EQ(callsSinceEntry("play", "SE_KARASU"), 0);
  EXPECT_EQ(game.framesUntil([&] { return step() == Y::STEP_ZANPO_END; }, 100), 20);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_EQ(callsSinceEntry("play", "SE_KARASU"), 1) << "the first call as the end scene is fully shown";

  // Calls a second and two seconds later; BAD1 at two and a half.
  EXPECT_EQ(game.framesUntil([&] { return callsSinceEntry("play", "SE_KARASU") == 2; }, 100), fps);
  EXPECT_EQ(game.framesUntil([&] { return callsSinceEntry("play", "SE_KARASU") == 3; }, 100), fps);
  int rest = game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 100);
  EXPECT_EQ(rest, int(fps * 2.5) - 2 * fps);
  EXPECT_EQ(callsSinceEntry("play", "SE_KARASU"), 3);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(stickerLocal(1), 100) << "local sticker 1 owned";
  EXPECT_EQ(stickerLocal(2), 0);
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, "BAD1");
}

// Every state the player can press start in without the rabbit aboard takes the lonely ride.
TEST_F(YuentiPlay, EveryStartWithoutTheRabbitSeatedIsBad1) {
  struct Case {
    const char* name;
    std::vector<int> pops;
    bool rabbitStands;
    bool rabbitTaken;
  };
  const Case cases[] = {{"three balloons popped", {2, 3, 4}, false, false},
                        {"the rabbit standing", {5, 4, 3, 2, 1}, true, false},
                        {"the rabbit in the item bar", {1, 2, 3, 4, 5}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter();
    for (int n : c.pops) pop(n);
    if (c.rabbitStands) waitRabbit();
    if (c.rabbitTaken) takeRabbit();
    ASSERT_TRUE(startBtn().visible());
    pressStart();
    ASSERT_EQ(step(), Y::STEP_ZANPO_DELAY);
    ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending") > 0; }, 400), 0);
    EXPECT_EQ(tracedSinceEntry("play.ending tag=BAD1"), 1);
    EXPECT_EQ(stickerLocal(1), 100);
    EXPECT_EQ(stickerLocal(2), 0);
    EXPECT_EQ(tracedSinceEntry("pro.ending stage=4 tag=BAD1"), 1);
    if (c.rabbitStands && !c.rabbitTaken) {
      EXPECT_TRUE(clip("_usagiInMC").visible()) << "the rabbit is left standing under the end scene";
    }
    if (c.rabbitTaken) {
      EXPECT_TRUE(clip("_usagiBalluunMC").visible());
      EXPECT_FALSE(clip("_usagiBalluunMC").isPlaying()) << "stopped where it was at the swap";
    }
    // The next case enters the stage afresh from here.
    scene.reset();
    stage.reset();
  }
}

TEST_F(YuentiPlay, TapsDropsAndStartPressesDuringTheRideAreRefused) {
  enter();
  pop(1);
  pressStart();
  ASSERT_EQ(step(), Y::STEP_ZANPO_DELAY);
  EXPECT_FALSE(stage->goToStartGame()) << "a second start is refused";
  EXPECT_EQ(step(), Y::STEP_ZANPO_DELAY);
  auto item = ItemMC::create();
  item->_start("ITEM_BMP_YUENTI_1");
  rt::Point hero = centreOf("_shNoUsagiMC");
  item->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(item)) << "no drop outside the idle step";
  item->_remove();

  // A balloon area is still shown, but its tap is lost, then and later.
  tapObject("_balloonPurpleHitAreaMC");
  EXPECT_FALSE(stage->balloonPopped(2));
  ASSERT_GT(game.framesUntil([&] { return step() == FADE_DELAY; }, 200), 0);
  tapObject("_balloonBlueHitAreaMC");
  EXPECT_FALSE(stage->balloonPopped(3));
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 300), 0);
  EXPECT_FALSE(stage->balloonPopped(2));
  EXPECT_FALSE(stage->balloonPopped(3));
  EXPECT_EQ(callsSinceEntry("play", "SE_BALLUUN_DIVIDE"), 1);
}

TEST_F(YuentiPlay, StartButtonIsAwayWhileTheRabbitComesAndClimbsIn) {
  enter();
  popAll({1, 2, 3, 4, 5});
  ASSERT_FALSE(startBtn().visible());
  // A press where the button stood does nothing.
  pressStart();
  EXPECT_EQ(step(), Y::STEP_TAIKI);
  EXPECT_EQ(callsSinceEntry("play", "SE_START_BTN"), 0);
  waitRabbit();
  EXPECT_TRUE(startBtn().visible());
  takeRabbit();
  dragSlot(centreOf("_shNoUsagiMC"));
  ASSERT_EQ(stage->getUsagiRideFlg(), 1);
  ASSERT_FALSE(startBtn().visible());
  pressStart();
  EXPECT_EQ(step(), Y::STEP_TAIKI);
  ASSERT_GT(game.framesUntil([&] { return stage->getUsagiRideFlg() == 2; }, 200), 0);
  EXPECT_TRUE(startBtn().visible());
}

TEST_F(YuentiPlay, TheRabbitDroppedAnywhereButOnTheHeroReturnsToTheBar) {
  enter();
  popAll();
  waitRabbit();
  takeRabbit();
  int n = 0;
  for (const char* where : {"_mobuPinkCupMC", "_mobuBlueCupMC", "_mobuCenterTaikiMC", "_mobuNuigurumiMC",
                            "_usagiBalluunMC", "_mobuLeftDivideMC"}) {
    SCOPED_TRACE(where);
    rt::Point p = centreOf(where);
    // The dragged copy rides 50 units above the finger: aim the copy at the middle.
    dragSlot({p.x, p.y + 50});
    EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_YUENTI_1"), ++n);
    EXPECT_EQ(stage->getUsagiRideFlg(), 0);
    EXPECT_TRUE(clip("_shNoUsagiMC").visible());
    ASSERT_TRUE(scene->slot(1));
    EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_YUENTI_1");
  }
  // A copy that is not the rabbit is refused even on the hero.
  auto other = ItemMC::create();
  other->_start("ITEM_BMP_YUENTI_2");
  rt::Point hero = centreOf("_shNoUsagiMC");
  other->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(other));
  other->_remove();
  // On the hero it is taken, for good.
  seatRabbit();
  EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_YUENTI_1"), 1);
}

TEST_F(YuentiPlay, RetryStartsAfreshWithoutCutIn) {
  enter();
  popAll();
  waitRabbit();
  pressStart();
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 400), 0);
  enter(true);
  EXPECT_EQ(tracedSinceEntry("play.cutin_start"), 0);
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_YUENTI fade=1000"), 1);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_FALSE(stage->balloonPopped(n));
    EXPECT_TRUE(clip(kBalloonArea[n]).visible());
  }
  EXPECT_EQ(stage->getUsaInFlg(), 0);
  EXPECT_TRUE(startBtn().visible());
  // Playable from the first tick.
  pop(2);
}

}  // namespace
