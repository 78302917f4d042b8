// Stage 20, the hero fallen over at the crossing, played through the real play scene and the
// real pointer path: the opening fall on every entry, the signal running out (BAD), the dog's
// lead (BAD1), the young woman's phone switched off by its home and power buttons (CLEAR1);
// the close-up closed by every ending, taps lost outside the idle step and on the tick a
// route starts, and the phone that goes on while a popup pauses the street.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/lib/Pro.h"
#include "game/pop/MenuPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/TitleScene.h"
#include "game/stage/STAGE_TENTO.h"
#include "support/play_fixture.h"

namespace {

using playfix::Game;
using T = STAGE_TENTO;

constexpr int STAGE_NO = 20;
const std::string kKakudai = "_sumahoKakudaiMC";
const std::string kSumaho = "_sumahoKakudaiMC._sumahoMC";
const std::string kHome = kSumaho + "._sumahoHomeBtnHitAreaMC";
const std::string kPower = kSumaho + "._sumahoPowerBtnHitAreaMC";
// The close-up's open and closed poses (its stop frames).
constexpr int KAKUDAI_OPEN_FRAME = 10;
constexpr int KAKUDAI_CLOSED_FRAME = 22;

class TentoPlay : public ::testing::Test {
 protected:
  // Stage 20 entered from the select after the tutorial; returns once the cut-in is over
  // (the opening is then still playing).
  void enter(bool retry = false) {
    if (!game.runtime) {
      game.start();
      ASSERT_TRUE(game.waitScene<TitleScene>());
      Pro& pro = *game.main->pro;
      pro.setStageSelectNo(1);
      pro.tutorialEnd();
      pro._loop();
    }
    game.main->pro->setStageSelectNo(STAGE_NO);
    game.main->pro->setRetryFlg(retry ? 1 : 0);
    soundMark = game.sound().calls().size();
    traceMark = game.runtime->trace().lines().size();
    game.sc().toScene<GameScene>();
    scene = game.waitScene<GameScene>();
    ASSERT_TRUE(scene) << "the play scene did not start";
    stage = std::dynamic_pointer_cast<T>(scene->stage());
    ASSERT_TRUE(stage) << "the play scene does not run stage 20";
    // A retry starts without the cut-in.
    if (!retry) {
      ASSERT_GT(game.framesUntil([&] { return traced("play.cutin_end") > 0; }, 600), 0);
    }
  }
  // Entered and past the opening fall.
  void enterIdle() {
    enter();
    ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TAIKI; }, 200), 0);
  }

  rt::Clip& clip(const std::string& path) {
    auto c = std::dynamic_pointer_cast<rt::Clip>(stage->findPath(path));
    EXPECT_TRUE(c) << path;
    static rt::Clip none;
    return c ? *c : none;
  }
  int step() const { return stage->getAnimStat(); }
  int traced(const std::string& text) {
    int n = 0;
    auto& lines = game.runtime->trace().lines();
    for (std::size_t i = traceMark; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) ++n;
    return n;
  }
  // Starts of a sound effect since entry (a paused effect resumed after a popup is no start).
  int plays(const std::string& sound) {
    int n = 0;
    const std::string want = " sound.se.play name=" + sound;
    auto& lines = game.runtime->trace().lines();
    for (std::size_t i = traceMark; i < lines.size(); ++i) {
      auto at = lines[i].find(want);
      if (at != std::string::npos && at + want.size() == lines[i].size()) ++n;
    }
    return n;
  }
  int stops(const std::string& sound) {
    int n = 0;
    auto& calls = game.sound().calls();
    for (std::size_t i = soundMark; i < calls.size(); ++i)
      if (calls[i].what == "stop" && calls[i].sound == sound) ++n;
    return n;
  }
  rt::Point centreOf(const rt::DisplayObject& o) {
    rt::Rect b = o.boundsIn(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  // A finger's press and release at the middle of an object (the latch is set between
  // frames); `settle` frames follow so the stage's tick acts on it.
  void tapAt(const rt::DisplayObject& o, int settle = 1) {
    rt::Point p = centreOf(o);
    game.driver->press(p.x, p.y);
    game.frames(1);
    game.driver->release(p.x, p.y);
    game.runtime->advanceMs(2);
    game.frames(settle);
  }
  void tapAt(const std::string& path, int settle = 1) { tapAt(clip(path), settle); }

  int stickerLocal(int k) { return game.main->pro->getStickerStatLocal(STAGE_NO, k); }
  std::size_t queued() { return game.main->pro->RESULT_STICKER_ARR.size(); }
  // The ending reached, recorded and shown; `owned` are the stage's local stickers owned now.
  void expectEnding(const std::string& tag, std::vector<int> owned) {
    ASSERT_GT(game.framesUntil([&] { return traced("play.ending") > 0; }, 900), 0) << tag << " from step " << step();
    EXPECT_EQ(traced("play.ending tag=" + tag + ""), 1);
    EXPECT_EQ(traced("pro.ending stage=20 tag=" + tag), 1);
    EXPECT_EQ(step(), 0);
    for (int k = 1; k <= 3; ++k) {
      bool own = std::find(owned.begin(), owned.end(), k) != owned.end();
      EXPECT_EQ(stickerLocal(k), own ? 100 : 0) << "local sticker " << k;
    }
    ASSERT_GT(game.framesUntil([&] { return bool(scene->result()); }, 60), 0);
    EXPECT_EQ(scene->result()->endTag, tag);
  }

  // The close-up opened by the young woman's hands; it stands open.
  void openPhone() {
    tapAt("_onesanTemotoHitAreaMC");
    EXPECT_EQ(stage->getSumahoFlg(), 1);
    EXPECT_FALSE(clip("_onesanTemotoHitAreaMC").visible());
    ASSERT_GT(game.framesUntil([&] { return !clip(kKakudai).isPlaying(); }, 60), 0);
    EXPECT_EQ(clip(kKakudai).currentFrame(), KAKUDAI_OPEN_FRAME);
    EXPECT_TRUE(clip(kKakudai).visible());
  }
  void pressHome() {
    int button = plays("SE_BUTTON");
    tapAt(kHome);
    EXPECT_FALSE(clip(kHome).visible());
    EXPECT_TRUE(clip(kPower).visible());
    EXPECT_TRUE(clip(kSumaho).isPlaying());
    EXPECT_EQ(plays("SE_BUTTON"), button + 1);
    ASSERT_GT(game.framesUntil([&] { return !clip(kSumaho).isPlaying(); }, 60), 0);
    EXPECT_LT(clip(kSumaho).currentFrame(), clip(kSumaho).totalFrames()) << "waits for the power button";
  }
  void expectClosedPhone() {
    ASSERT_GT(game.framesUntil([&] { return !clip(kKakudai).isPlaying(); }, 60), 0);
    EXPECT_EQ(clip(kKakudai).currentFrame(), KAKUDAI_CLOSED_FRAME);
  }

  Game game;
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<T> stage;
  std::size_t soundMark = 0;
  std::size_t traceMark = 0;
};

TEST_F(TentoPlay, OpeningFallIgnoresTapsThenTheStreetWaits) {
  enter();
  ASSERT_EQ(step(), T::STEP_OP);
  EXPECT_TRUE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_singokiMC").isPlaying());
  EXPECT_FALSE(clip(kKakudai).visible());
  EXPECT_FALSE(clip(kPower).visible());
  for (auto& later : {"_shTimeOutMC", "_shHumareEndMC", "_shClearMC", "_obachanBlueStopTalkMC", "_obachanPinkRunMC",
                      "_dogWalkMC", "_onesanClearZenhanMC", "_onesanClearKohanMC"})
    EXPECT_FALSE(clip(later).visible()) << later;
  // Taps while he falls are lost.
  tapAt("_dogLeadHitAreaMC");
  tapAt("_onesanTemotoHitAreaMC");
  EXPECT_EQ(step(), T::STEP_OP);
  EXPECT_TRUE(clip("_dogLeadHitAreaMC").visible());
  EXPECT_EQ(stage->getSumahoFlg(), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TAIKI; }, 200), 0);
  EXPECT_EQ(clip("_shOpMC").currentFrame(), clip("_shOpMC").totalFrames());
  EXPECT_EQ(plays("SE_TAORERU"), 1);
  EXPECT_EQ(plays("SE_SINGO_KAKO"), 1);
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
  EXPECT_GE(stops("SE_SINGO_KAKO"), 1);
  EXPECT_EQ(queued(), 1u);
  EXPECT_EQ(clip(kKakudai).currentFrame(), 1) << "a close-up never opened is not closed";
  expectEnding("BAD", {1});
}

TEST_F(TentoPlay, DogLeadIsTrodOnBad1WithSticker2) {
  enterIdle();
  int horinage = plays("SE_HORINAGE");
  tapAt("_dogLeadHitAreaMC");
  ASSERT_EQ(step(), T::STEP_HUMARE);
  EXPECT_EQ(plays("SE_HORINAGE"), horinage + 1);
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
  EXPECT_EQ(queued(), 1u);
  // Later taps are lost.
  tapAt("_onesanTemotoHitAreaMC");
  EXPECT_EQ(stage->getSumahoFlg(), 0);
  expectEnding("BAD1", {2});
  EXPECT_EQ(plays("SE_SH_HUMU"), 1);
  EXPECT_EQ(plays("SE_INU_HOERU"), 1);
}

TEST_F(TentoPlay, PhoneOpenedHomePressedThenTheLeadClosesThePhoneAndIsBad1) {
  enterIdle();
  openPhone();
  pressHome();
  tapAt("_dogLeadHitAreaMC");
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
  int button = plays("SE_BUTTON");
  tapAt(kPower);
  EXPECT_FALSE(clip(kPower).visible());
  EXPECT_EQ(plays("SE_BUTTON"), button + 1);
  EXPECT_FALSE(clip("_singokiMC").isPlaying()) << "the power button stops the time limit at once";
  const int signalAt = clip("_singokiMC").currentFrame();
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_ONESAN_KIDUKU_ZENHAN; }, 120), 0);
  EXPECT_EQ(clip(kSumaho).currentFrame(), clip(kSumaho).totalFrames());
  EXPECT_EQ(plays("SE_SUMAHO_POWER_OFF"), 1);
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_FALSE(clip("_onesanNormalMC").visible());
  EXPECT_TRUE(clip("_onesanClearZenhanMC").visible());
  EXPECT_EQ(queued(), 1u);
  expectClosedPhone();
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_ONESAN_KIDUKU_KOHAN; }, 120), 0);
  EXPECT_FALSE(clip("_onesanClearZenhanMC").visible());
  EXPECT_TRUE(clip("_onesanClearKohanMC").visible());
  EXPECT_EQ(plays("SE_HINERU"), 1);
  expectEnding("CLEAR1", {3});
  EXPECT_EQ(clip("_singokiMC").currentFrame(), signalAt) << "no time-out came any more";
}

TEST_F(TentoPlay, PhoneButtonsAreOutOfReachUntilTheirTurn) {
  enterIdle();
  // The close-up is hidden: its home button takes no tap.
  tapAt(kHome);
  EXPECT_TRUE(clip(kHome).visible());
  EXPECT_EQ(clip(kSumaho).currentFrame(), 1);
  openPhone();
  // The power button is hidden until home is pressed.
  tapAt(kPower);
  EXPECT_EQ(clip(kSumaho).currentFrame(), 1);
  EXPECT_TRUE(clip("_singokiMC").isPlaying());
  EXPECT_EQ(plays("SE_BUTTON"), 0);
  pressHome();
  EXPECT_EQ(step(), T::STEP_TAIKI);
}

TEST_F(TentoPlay, ATapLatchedOnTheTimeOutTickIsDropped) {
  enterIdle();
  const int timeOutFrame = 360;
  // The press lands on a frame, the release latches between frames, the next tick is the one
  // on which the signal stands on its time-out label.
  ASSERT_GT(game.framesUntil([&] { return clip("_singokiMC").currentFrame() == timeOutFrame - 2; }, 900), 0);
  tapAt("_dogLeadHitAreaMC");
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
  tapAt(kPower, 0);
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
  tapAt(*close, 0);
  ASSERT_GT(game.framesUntil([&] { return step() != T::STEP_TAIKI; }, 60), 0);
  EXPECT_EQ(step(), T::STEP_ONESAN_KIDUKU_ZENHAN);
  expectEnding("CLEAR1", {3});
}

TEST_F(TentoPlay, RetryPlaysTheOpeningAgain) {
  enterIdle();
  tapAt("_dogLeadHitAreaMC");
  expectEnding("BAD1", {2});
  enter(true);
  EXPECT_EQ(step(), T::STEP_OP);
  EXPECT_LT(clip("_shOpMC").currentFrame(), clip("_shOpMC").totalFrames());
  EXPECT_TRUE(clip("_dogLeadHitAreaMC").visible());
  EXPECT_TRUE(clip("_dogNormalMC").visible());
  EXPECT_FALSE(clip("_shHumareEndMC").visible());
  EXPECT_EQ(stage->getSumahoFlg(), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == T::STEP_TAIKI; }, 200), 0);
}

}  // namespace
