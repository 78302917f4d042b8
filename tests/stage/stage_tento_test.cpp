// Stage 20, the hero fallen over at the crossing, played through the real play scene and the
// real pointer path: the opening fall on every entry, the signal running out (BAD), the dog's
// lead (BAD1), the young woman's phone switched off by its home and power buttons (CLEAR1);
// the close-up closed by every ending, taps lost outside the idle step and on the tick a
// route starts, and the phone that goes on while a popup pauses the street.
#include <gtest/gtest.h>

#include <set>

#include "game/pop/MenuPop.h"
#include "game/stage/STAGE_TENTO.h"
#include "support/stage_items.h"

namespace {

using T = STAGE_TENTO;

constexpr int STAGE_NO = 20;
const std::string kKakudai = "_sumahoKakudaiMC";
const std::string kSumaho = "_sumahoKakudaiMC._sumahoMC";
const std::string kHome = kSumaho + "._sumahoHomeBtnHitAreaMC";
const std::string kPower = kSumaho + "._sumahoPowerBtnHitAreaMC";
// The close-up's open and closed poses (its stop frames).
constexpr int KAKUDAI_OPEN_FRAME = 10;
constexpr int KAKUDAI_CLOSED_FRAME = 22;

class TentoPlay : public playfix::StageItemPlay<T, STAGE_NO, 3> {
 protected:
  // Entered past the cut-in (the opening is then still playing) and past the opening fall.
  void enterIdle() {
    enterPastCutIn();
    ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TAIKI; }, 200), 0);
  }

  // The ending reached, recorded and shown; `owned` are the stage's local stickers owned now.
  void expectEnding(const std::string& tag, std::set<int> owned) {
    waitEndingReported(tag, 900);
    StageItemPlay::expectEnding(tag, owned);
  }

  // The close-up opened by the young woman's hands; it stands open.
  void openPhone() {
    tapObject("_onesanTemotoHitAreaMC");
    EXPECT_EQ(stage->getSumahoFlg(), 1);
    EXPECT_FALSE(clip("_onesanTemotoHitAreaMC").visible());
    ASSERT_GT(game.framesUntil([&] { return !clip(kKakudai).isPlaying(); }, 60), 0);
    EXPECT_EQ(clip(kKakudai).currentFrame(), KAKUDAI_OPEN_FRAME);
    EXPECT_TRUE(clip(kKakudai).visible());
  }
  void pressHome() {
    int button = effectsSinceEntry("SE_BUTTON");
    tapObject(kHome);
    EXPECT_FALSE(clip(kHome).visible());
    EXPECT_TRUE(clip(kPower).visible());
    EXPECT_TRUE(clip(kSumaho).isPlaying());
    EXPECT_EQ(effectsSinceEntry("SE_BUTTON"), button + 1);
    ASSERT_GT(game.framesUntil([&] { return !clip(kSumaho).isPlaying(); }, 60), 0);
    EXPECT_LT(clip(kSumaho).currentFrame(), clip(kSumaho).totalFrames()) << "waits for the power button";
  }
  void expectClosedPhone() {
    ASSERT_GT(game.framesUntil([&] { return !clip(kKakudai).isPlaying(); }, 60), 0);
    EXPECT_EQ(clip(kKakudai).currentFrame(), KAKUDAI_CLOSED_FRAME);
  }

};

TEST_F(TentoPlay, OpeningFallIgnoresTapsThenTheStreetWaits) {
  enterPastCutIn();
  ASSERT_EQ(step(), T::STEP_OP);
  EXPECT_TRUE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_singokiMC").isPlaying());
  EXPECT_FALSE(clip(kKakudai).visible());
  EXPECT_FALSE(clip(kPower).visible());
  for (auto& later : {"_shTimeOutMC", "_shHumareEndMC", "_shClearMC", "_obachanBlueStopTalkMC", "_obachanPinkRunMC",
                      "_dogWalkMC", "_onesanClearZenhanMC", "_onesanClearKohanMC"})
    EXPECT_FALSE(clip(later).visible()) << later;
  // Taps while he falls are lost.
  tapObject("_dogLeadHitAreaMC");
  tapObject("_onesanTemotoHitAreaMC");
  EXPECT_EQ(step(), T::STEP_OP);
  EXPECT_TRUE(clip("_dogLeadHitAreaMC").visible());
  EXPECT_EQ(stage->getSumahoFlg(), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TAIKI; }, 200), 0);
  EXPECT_EQ(clip("_shOpMC").currentFrame(), clip("_shOpMC").totalFrames());
  EXPECT_EQ(effectsSinceEntry("SE_TAORERU"), 1);
  EXPECT_EQ(effectsSinceEntry("SE_SINGO_KAKO"), 1);
  // The latch was taken at once: nothing acts on it later.
  game.frames(3);
  EXPECT_EQ(step(), T::STEP_TAIKI);
  EXPECT_TRUE(clip("_dogLeadHitAreaMC").visible());
}

TEST_F(TentoPlay, NoTapAtAllTheSignalRunsOutToBareBadWithSticker1) {
  enterIdle();
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TIME_OUT; }, 900), 0);
  EXPECT_EQ(clip("_singokiMC").currentLabel(), "SH_TIME_OUT_START");
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shTimeOutMC").visible());
  EXPECT_GE(callsSinceEntry("stop", "SE_SINGO_KAKO"), 1);
  EXPECT_EQ(queued().size(), 1u);
  EXPECT_EQ(clip(kKakudai).currentFrame(), 1) << "a close-up never opened is not closed";
  expectEnding("BAD", {1});
}

TEST_F(TentoPlay, DogLeadIsTrodOnBad1WithSticker2) {
  enterIdle();
  int horinage = effectsSinceEntry("SE_HORINAGE");
  tapObject("_dogLeadHitAreaMC");
  ASSERT_EQ(step(), T::STEP_HUMARE);
  EXPECT_EQ(effectsSinceEntry("SE_HORINAGE"), horinage + 1);
  EXPECT_FALSE(clip("_dogLeadHitAreaMC").visible());
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shHumareEndMC").visible());
  for (auto& gone : {"_obachanBlueNormalMC", "_obachanPinkNormalMC", "_dogNormalMC"}) {
    EXPECT_FALSE(clip(gone).visible()) << gone;
    EXPECT_FALSE(clip(gone).isPlaying()) << gone;
  }
  for (auto& in : {"_obachanBlueStopTalkMC", "_obachanPinkRunMC", "_dogWalkMC"}) {
    EXPECT_TRUE(clip(in).visible()) << in;
    EXPECT_TRUE(clip(in).isPlaying()) << in;
  }
  EXPECT_FALSE(clip("_singokiMC").isPlaying()) << "the signal no longer counts";
  EXPECT_EQ(queued().size(), 1u);
  // Later taps are lost.
  tapObject("_onesanTemotoHitAreaMC");
  EXPECT_EQ(stage->getSumahoFlg(), 0);
  expectEnding("BAD1", {2});
  EXPECT_EQ(effectsSinceEntry("SE_SH_HUMU"), 1);
  EXPECT_EQ(effectsSinceEntry("SE_INU_HOERU"), 1);
}

TEST_F(TentoPlay, PhoneOpenedHomePressedThenTheLeadClosesThePhoneAndIsBad1) {
  enterIdle();
  openPhone();
  pressHome();
  tapObject("_dogLeadHitAreaMC");
  ASSERT_EQ(step(), T::STEP_HUMARE);
  expectClosedPhone();
  expectEnding("BAD1", {2});
}

TEST_F(TentoPlay, HomeAloneLeavesTheTimeLimitRunningToBadAndClosesThePhone) {
  enterIdle();
  openPhone();
  pressHome();
  EXPECT_TRUE(clip("_singokiMC").isPlaying());
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TIME_OUT; }, 900), 0);
  expectClosedPhone();
  expectEnding("BAD", {1});
}

TEST_F(TentoPlay, HomeThenPowerStopsTheSignalAndTheYoungWomanHelpsClear1WithSticker3) {
  enterIdle();
  openPhone();
  pressHome();
  int button = effectsSinceEntry("SE_BUTTON");
  tapObject(kPower);
  EXPECT_FALSE(clip(kPower).visible());
  EXPECT_EQ(effectsSinceEntry("SE_BUTTON"), button + 1);
  EXPECT_FALSE(clip("_singokiMC").isPlaying()) << "the power button stops the time limit at once";
  const int signalAt = clip("_singokiMC").currentFrame();
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_ONESAN_KIDUKU_ZENHAN; }, 120), 0);
  EXPECT_EQ(clip(kSumaho).currentFrame(), clip(kSumaho).totalFrames());
  EXPECT_EQ(effectsSinceEntry("SE_SUMAHO_POWER_OFF"), 1);
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_FALSE(clip("_onesanNormalMC").visible());
  EXPECT_TRUE(clip("_onesanClearZenhanMC").visible());
  EXPECT_EQ(queued().size(), 1u);
  expectClosedPhone();
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_ONESAN_KIDUKU_KOHAN; }, 120), 0);
  EXPECT_FALSE(clip("_onesanClearZenhanMC").visible());
  EXPECT_TRUE(clip("_onesanClearKohanMC").visible());
  EXPECT_EQ(effectsSinceEntry("SE_HINERU"), 1);
  expectEnding("CLEAR1", {3});
  EXPECT_EQ(clip("_singokiMC").currentFrame(), signalAt) << "no time-out came any more";
}

TEST_F(TentoPlay, PhoneButtonsAreOutOfReachUntilTheirTurn) {
  enterIdle();
  // The close-up is hidden: its home button takes no tap.
  tapObject(kHome);
  EXPECT_TRUE(clip(kHome).visible());
  EXPECT_EQ(clip(kSumaho).currentFrame(), 1);
  openPhone();
  // The power button is hidden until home is pressed.
  tapObject(kPower);
  EXPECT_EQ(clip(kSumaho).currentFrame(), 1);
  EXPECT_TRUE(clip("_singokiMC").isPlaying());
  EXPECT_EQ(effectsSinceEntry("SE_BUTTON"), 0);
  pressHome();
  EXPECT_EQ(step(), T::STEP_TAIKI);
}

TEST_F(TentoPlay, ATapLatchedOnTheTimeOutTickIsDropped) {
  enterIdle();
  const int timeOutFrame = 360;
  // The press lands on a frame, the release latches between frames, the next tick is the one
  // on which the signal stands on its time-out label.
  ASSERT_GT(game.framesUntil([&] { return clip("_singokiMC").currentFrame() == timeOutFrame - 2; }, 900), 0);
  tapObject("_dogLeadHitAreaMC");
  ASSERT_EQ(clip("_singokiMC").currentFrame(), timeOutFrame);
  EXPECT_EQ(step(), T::STEP_TIME_OUT);
  EXPECT_TRUE(clip("_dogLeadHitAreaMC").visible()) << "the lead tap was not handled";
  game.frames(2);
  EXPECT_EQ(step(), T::STEP_TIME_OUT);
  expectEnding("BAD", {1});
}

TEST_F(TentoPlay, ThePhoneGoesOnWhileAPopupPausesTheStreet) {
  enterIdle();
  openPhone();
  pressHome();
  tapObject(kPower, 0);
  // The menu opens before the stage has seen the phone off.
  game.tap("_headerMC._menuBtn");
  ASSERT_GT(game.framesUntil([&] { return scene->menu() && scene->menu()->visible(); }, 30), 0);
  const int mob = clip("_mobWalkOkuMC").currentFrame();
  game.frames(60);
  EXPECT_EQ(clip(kSumaho).currentFrame(), clip(kSumaho).totalFrames()) << "the phone went off during the pause";
  EXPECT_EQ(clip("_mobWalkOkuMC").currentFrame(), mob) << "the street is paused";
  EXPECT_EQ(step(), T::STEP_TAIKI);
  auto close = scene->menu()->findPath("_dialogMC._closeBtn");
  ASSERT_TRUE(close);
  tapAt(centreOf(*close), 0);
  ASSERT_GT(game.framesUntil([&] { return step() != T::STEP_TAIKI; }, 60), 0);
  EXPECT_EQ(step(), T::STEP_ONESAN_KIDUKU_ZENHAN);
  expectEnding("CLEAR1", {3});
}

TEST_F(TentoPlay, RetryPlaysTheOpeningAgain) {
  enterIdle();
  tapObject("_dogLeadHitAreaMC");
  expectEnding("BAD1", {2});
  enterPastCutIn(true);
  EXPECT_EQ(step(), T::STEP_OP);
  EXPECT_LT(clip("_shOpMC").currentFrame(), clip("_shOpMC").totalFrames());
  EXPECT_TRUE(clip("_dogLeadHitAreaMC").visible());
  EXPECT_TRUE(clip("_dogNormalMC").visible());
  EXPECT_FALSE(clip("_shHumareEndMC").visible());
  EXPECT_EQ(stage->getSumahoFlg(), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TAIKI; }, 200), 0);
}

}  // namespace
