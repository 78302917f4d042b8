// Stage 24, the desert island, played through the real play scene and the real pointer path:
// each of its three endings, the palm shaken from either side, the stick's two uses, the
// drops it refuses, taps lost outside the idle step, a retry, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/stage/STAGE_UNMANNED.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_items.h"
#include "support/stage_art.h"

namespace {

using S = STAGE_UNMANNED;

constexpr int kStage = 24;
// In time the fade runs 10000, then 10002, then 10001: the black rises, holds, then clears. The
// tests wait for the steps in that order, not in the order of the numbers.
constexpr int kFadeIn = 10000;
constexpr int kFadeDelay = 10002;
constexpr int kFadeOut = 10001;

// The helpers build on each other and assume enter() has run. An ASSERT that fails inside one of
// them ends just that helper, so the test itself goes on and later checks may fail as a
// consequence.
class IslandPlay : public playfix::StageItemPlay<S, kStage, 3> {
 protected:
  IslandPlay() { tapFrames = 0; }
  // The palm's leaves tapped left or right of the area's origin (dx from it, in scene units).
  void shake(double dx) {
    // The x is measured from the area's origin, because the side of the shake is decided there,
    // while the y is taken from the middle of its bounds so that the tap lands on the area.
    auto& a = clip("_leafHitAreaMC");
    rt::Point o = a.localToGlobal({0, 0});
    rt::Rect b = a.boundsIn(nullptr);
    double x = o.x + dx, y = b.y + b.height / 2;
    game.driver->press(x, y);
    game.frames(1);
    game.driver->release(x, y);
    game.runtime->advanceMs(2);
    game.frames(1);
    // Returns while the shake is still running, which lets a test look at the layers in use or try
    // something outside the idle step. Call waitIdle() before the next action.
    ASSERT_EQ(step(), S::STEP_YASI_SHAKE);
  }
  void waitIdle() { ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 300), 0); }
  // Checks slot 1 by number, so it has to run while that slot is empty, before takeLeaf(). Tests
  // that pick up both items find them again with slotHolding().
  void takeStick() {
    tapObject("_kinoedaHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_kinoedaMC").visible());
    EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_UNMANNED_1");
  }
  // Two shakes from the left; the fallen leaf is then there to take.
  void bringLeafDown() {
    // The wait between the two shakes is needed because a tap outside the idle step is lost.
    // Afterwards he still stands at the palm, not at his resting spot.
    shake(-40);
    waitIdle();
    shake(-40);
    waitIdle();
  }
  void takeLeaf() {
    // The area shows once the second shake has ended, so this stops a test that comes too early.
    // Taking the leaf also sends him back from the palm to _shNormalMC.
    ASSERT_TRUE(clip("_fallLeafHitAreaMC").visible());
    tapObject("_fallLeafHitAreaMC");
    closeItemPopup();
  }
};

TEST_F(IslandPlay, StartsIdleOnTheBeach) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI);
  for (auto* on : {"_shNormalMC", "_asiatoMC", "_leafMC", "_kinoedaMC", "_hiwoOkosuyatuMC", "_namiNormalMC",
                   "_yasiRightShakeSeedDropMC", "_kinoedaHitAreaMC", "_leafHitAreaMC"})
    EXPECT_TRUE(clip(on).visible()) << on;
  // The drop areas _shHitAreaMC, _shYasiHitAreaMC and _hiwokosiHitAreaMC are hidden as well, yet
  // later tests drop items on them with success. Their visibility therefore says nothing about
  // whether a drop is accepted.
  for (auto* off : {"_shEdaWriteMC", "_shSenninMC", "_shAoguMC", "_shHiokosiMC", "_kinoedaHiokosiMC", "_fallLeafMC",
                    "_fireUpMC", "_helicopterHelpMC", "_clearEndHelicopterMC", "_clearEndHaikeiMC", "_yuyakeEndMC",
                    "_fallLeafHitAreaMC", "_shHitAreaMC", "_shYasiHitAreaMC", "_hiwokosiHitAreaMC", "_fadeMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_TRUE(clip("_namiNormalMC").isPlaying()) << "only the waves move";
  // This clip is on show before any shake, so it has to stand still until a shake from the right
  // starts it.
  EXPECT_FALSE(clip("_yasiRightShakeSeedDropMC").isPlaying());
  EXPECT_TRUE(scene->slot(1)->itemTag.empty());
}

TEST_F(IslandPlay, Bad2TheFirstShakeFromTheRightDropsTheCoconutOnHim) {
  enter();
  shake(+40);
  // The flag needs both conditions, first shake and right side: a first shake from the left and a
  // second one from the right each leave it at 0.
  EXPECT_EQ(stage->getSeedHitFlg(), 1);
  EXPECT_TRUE(clip("_shShakeRightZenmen1MC").visible());
  EXPECT_TRUE(clip("_shShakeRightHaimen1MC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_leafHitAreaMC").visible());
  EXPECT_GE(scene->footerStat, 3) << "the item bar goes down at the tap";
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStage, 2), 0) << "queued, not yet granted";
  // The stick tapped meanwhile is lost.
  tapObject("_kinoedaHitAreaMC");
  // Gives a popup a frame in which to appear, so that its absence in the next check means
  // something.
  game.frames(1);
  EXPECT_FALSE(scene->itemGetPopup());
  waitEnding("BAD2");
  // The ending may come up only after the palm's clip has played out, so by now it must stand on
  // its last frame.
  EXPECT_TRUE(clip("_yasiRightShakeSeedDropMC").currentFrame() ==
              clip("_yasiRightShakeSeedDropMC").totalFrames());
  EXPECT_EQ(playsSinceEntry("SE_KUSA_KAKIWAKE"), 1);
  EXPECT_EQ(playsSinceEntry("SE_GON"), 1) << "the coconut on his head";
  expectEnding("BAD2", {2});
}

TEST_F(IslandPlay, ATapExactlyAtTheOriginCountsAsLeft) {
  enter();
  // The boundary case: with dx = 0 the tap's x equals the origin's, and only a greater x counts as
  // right. If equality counted as right, this first shake would set the hit flag and end in BAD2.
  shake(0);
  EXPECT_EQ(stage->getSeedHitFlg(), 0);
  EXPECT_TRUE(clip("_yasiLeftShakeSeedDropMC").visible());
  EXPECT_FALSE(clip("_yasiRightShakeSeedDropMC").visible());
  waitIdle();
  EXPECT_TRUE(clip("_leafHitAreaMC").visible()) << "a second shake is allowed";
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_shShakeLeftZenmen1MC").visible());
  EXPECT_FALSE(clip("_fallLeafHitAreaMC").visible());
}

TEST_F(IslandPlay, SecondShakeFromTheRightUsesItsOwnLayersAndNoThirdShake) {
  enter();
  shake(-40);
  waitIdle();
  shake(+40);
  // The same tap at +40 that ends the game as a first shake is harmless here, since one shake has
  // already been made.
  EXPECT_EQ(stage->getSeedHitFlg(), 0) << "no hit on a second shake";
  EXPECT_TRUE(clip("_shShakeRightZenmen2MC").visible());
  EXPECT_TRUE(clip("_yasiRightShakeLeafDropMC").visible());
  EXPECT_FALSE(clip("_yasiLeftShakeSeedDropMC").visible());
  EXPECT_TRUE(clip("_fallLeafMC").isPlaying());
  EXPECT_FALSE(clip("_fallLeafHitAreaMC").visible()) << "not before the shake has ended";
  waitIdle();
  EXPECT_TRUE(clip("_fallLeafHitAreaMC").visible());
  EXPECT_TRUE(clip("_fallLeafMC").visible());
  EXPECT_TRUE(clip("_shShakeRightZenmen2MC").visible()) << "he stays at the palm";
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_leafHitAreaMC").visible());
  EXPECT_EQ(stage->getYasiShakeNum(), 2);
  // A few more frames show that the idle step holds and nothing follows from the shake by itself.
  game.frames(5);
  EXPECT_EQ(step(), S::STEP_TAIKI);
}

TEST_F(IslandPlay, SecondShakeFromTheLeftResumesTheFirstShakesLayers) {
  enter();
  shake(-40);
  waitIdle();
  const int stood = clip("_shShakeLeftZenmen1MC").currentFrame();
  // The first shake must leave the clip part of the way in, otherwise resuming it and restarting
  // it would look the same.
  EXPECT_GT(stood, 1);
  shake(-40);
  EXPECT_TRUE(clip("_shShakeLeftZenmen1MC").visible());
  EXPECT_TRUE(clip("_yasiLeftShakeLeafDropMC").visible());
  // A clip sent back to frame 1 would show frame 2 after the one frame that shake() runs past the
  // release.
  EXPECT_NE(clip("_shShakeLeftZenmen1MC").currentFrame(), 2) << "not rewound";
  waitIdle();
  takeLeaf();
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_shShakeLeftZenmen1MC").visible());
  EXPECT_FALSE(clip("_fallLeafMC").visible());
  EXPECT_EQ(slotHolding("ITEM_BMP_UNMANNED_2"), 1);
}

// The stick on the hero, in each place he can stand.
TEST_F(IslandPlay, Bad1SosInTheSandBeforeAnyShake) {
  enter();
  takeStick();
  dropSlotOn(1, "_shHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SOS_WRITE);
  EXPECT_TRUE(clip("_shEdaWriteMC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_GE(scene->footerStat, 3);
  EXPECT_EQ(playsSinceEntry("SE_SUNA_WRITE"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 200), 0);
  // The rise, fps ticks at black (the tick that reaches black is the first of them), the swap.
  int toSwap = game.framesUntil([&] { return step() == kFadeDelay; }, 200);
  // That makes 43: ticks 1 to 20 raise the black and ticks 20 to 43 are the 24 spent at black,
  // with tick 20 counted in both.
  EXPECT_EQ(toSwap, 20 + 24 - 1);
  EXPECT_FALSE(clip("_shEdaWriteMC").visible());
  EXPECT_TRUE(clip("_shSenninMC").visible());
  EXPECT_TRUE(clip("_yuyakeEndMC").visible());
  EXPECT_TRUE(clip("_namiYuyakeMC").visible());
  EXPECT_TRUE(clip("_namiYuyakeMC").isPlaying());
  EXPECT_FALSE(clip("_namiNormalMC").visible());
  int held = game.framesUntil([&] { return step() == kFadeOut; }, 100);
  EXPECT_EQ(held, 24);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SOS_WRITE_DELAY; }, 100), 0);
  EXPECT_EQ(playsSinceEntry("SE_SAZANAMI"), 1);
  // Watches the trace instead of calling waitEnding() so that the frames can be counted: 72 is
  // three times the 24 ticks of the hold above.
  int waited = game.framesUntil([&] { return game.traceCount("play.ending tag=BAD1") > 0; }, 200);
  EXPECT_EQ(waited, 72);
  expectEnding("BAD1", {1});
}

TEST_F(IslandPlay, Bad1AtThePalmWhileTheLeafLiesOnTheSand) {
  enter();
  takeStick();
  bringLeafDown();
  // His resting spot decides and refuses.
  dropSlotOn(1, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(slotHolding("ITEM_BMP_UNMANNED_1"), 1) << "back in its slot";
  // Accepted because he stands at the palm. DropsRefused makes the same drop before any shake and
  // gets a refusal.
  dropSlotOn(1, "_shYasiHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SOS_WRITE);
  EXPECT_FALSE(clip("_shShakeLeftZenmen1MC").visible());
  EXPECT_TRUE(clip("_shEdaWriteMC").visible());
  waitEnding("BAD1");
  expectEnding("BAD1", {1});
}

TEST_F(IslandPlay, Bad1AfterTheLeafHasBeenPickedUp) {
  enter();
  takeStick();
  bringLeafDown();
  takeLeaf();
  // Picking up the leaf has moved him back, so his resting spot takes the stick again, which it
  // refused while he was at the palm.
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_1"), "_shHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SOS_WRITE);
  waitEnding("BAD1");
  expectEnding("BAD1", {1});
}

TEST_F(IslandPlay, Clear1FireFannedTillTheHelicopterComes) {
  enter();
  takeStick();
  bringLeafDown();
  takeLeaf();
  // Before the fire the leaf is refused.
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_2"), "_hiwokosiHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_NE(slotHolding("ITEM_BMP_UNMANNED_2"), 0);
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_1"), "_hiwokosiHitAreaMC");
  ASSERT_EQ(step(), S::STEP_HIOKOSI);
  // The power rises at the drop, not when the fire-making ends. It is what later makes the leaf
  // acceptable.
  EXPECT_EQ(stage->getFirePower(), 1);
  EXPECT_TRUE(clip("_shHiokosiMC").visible());
  EXPECT_TRUE(clip("_kinoedaHiokosiMC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  waitIdle();
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_shHiokosiMC").visible());
  EXPECT_TRUE(clip("_kinoedaHiokosiMC").visible()) << "the fire burns on";
  EXPECT_EQ(playsSinceEntry("SE_KINOEDA_SURU"), 1);
  EXPECT_EQ(slotHolding("ITEM_BMP_UNMANNED_1"), 0) << "the stick is used up";
  // Anywhere else the leaf is refused.
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_2"), "_kinoedaHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_2"), "_shHitAreaMC");
  ASSERT_EQ(step(), S::STEP_FIRE_POWER_UP);
  EXPECT_TRUE(clip("_shAoguMC").visible());
  EXPECT_FALSE(clip("_kinoedaHiokosiMC").visible());
  EXPECT_TRUE(clip("_fireUpMC").visible());
  EXPECT_TRUE(clip("_helicopterHelpMC").isPlaying());
  EXPECT_EQ(playsSinceEntry("SE_HA_AOGI"), 1);
  // The limit has to cover both the fanning and the rise of the black: 213 frames of _shAoguMC and
  // about 43 ticks of fade come to roughly 256.
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeDelay; }, 400), 0);
  EXPECT_EQ(playsSinceEntry("SE_HELICOPTER"), 1);
  EXPECT_TRUE(clip("_clearEndHelicopterMC").visible());
  EXPECT_TRUE(clip("_clearEndHaikeiMC").visible());
  EXPECT_FALSE(clip("_clearEndHelicopterMC").isPlaying()) << "still under the black";
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeOut; }, 100), 0);
  EXPECT_TRUE(clip("_clearEndHelicopterMC").isPlaying()) << "moves while the black clears";
  EXPECT_TRUE(clip("_clearEndLoopHaikeiMC").isPlaying());
  waitEnding("CLEAR1");
  // Goes through the recorded sound calls, where a single stop of the helicopter's sound is
  // enough.
  bool stopped = false;
  for (auto& c : game.runtime->fakeSound()->calls())
    if (c.what == "stop" && c.sound == "SE_HELICOPTER") stopped = true;
  EXPECT_TRUE(stopped);
  expectEnding("CLEAR1", {3});
}

// The fire made while he still stands at the palm, then the leaf fanned on the board.
TEST_F(IslandPlay, Clear1TheFireMadeFromThePalmAndTheLeafOnTheBoard) {
  enter();
  bringLeafDown();
  takeStick();
  ASSERT_TRUE(clip("_shShakeLeftZenmen1MC").visible());
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_1"), "_hiwokosiHitAreaMC");
  ASSERT_EQ(step(), S::STEP_HIOKOSI);
  // Both palm layers have to go when _shHiokosiMC appears, or he would be drawn twice.
  EXPECT_FALSE(clip("_shShakeLeftZenmen1MC").visible());
  EXPECT_FALSE(clip("_shShakeLeftHaimen1MC").visible());
  EXPECT_TRUE(clip("_shHiokosiMC").visible());
  // The fallen leaf tapped during the fire-making is lost.
  tapObject("_fallLeafHitAreaMC");
  game.frames(1);
  // Unlike the check in the BAD2 test, this one allows a popup object to exist, as takeStick() has
  // already opened and closed one. Only a popup with stat 1 would mean the tap got through.
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  EXPECT_EQ(slotHolding("ITEM_BMP_UNMANNED_2"), 0);
  waitIdle();
  EXPECT_TRUE(clip("_shNormalMC").visible());
  takeLeaf();
  dropSlotOn(slotHolding("ITEM_BMP_UNMANNED_2"), "_hiwokosiHitAreaMC");
  ASSERT_EQ(step(), S::STEP_FIRE_POWER_UP);
  waitEnding("CLEAR1");
  expectEnding("CLEAR1", {3});
}

TEST_F(IslandPlay, RetryStartsAfresh) {
  enter();
  takeStick();
  shake(-40);
  waitIdle();
  // Retries from a changed state, with the stick in slot 1 and one shake counted, so each of the
  // checks below would fail if that state were carried over.
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getYasiShakeNum(), 0);
  EXPECT_TRUE(scene->slot(1)->itemTag.empty());
  EXPECT_TRUE(clip("_kinoedaMC").visible());
  EXPECT_TRUE(clip("_shNormalMC").visible());
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(IslandPlay, DropsRefused) {
  enter();
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_UNMANNED_2", "_shHitAreaMC"))) << "no fire yet";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_UNMANNED_2", "_hiwokosiHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_UNMANNED_1", "_kinoedaHitAreaMC"))) << "nothing there";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_UNMANNED_1", "_shYasiHitAreaMC"))) << "he is not at the palm";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_UNMANNED_3", "_shHitAreaMC")));
  EXPECT_EQ(step(), S::STEP_TAIKI);
  shake(-40);
  // shake() has returned in the middle of the shake, so a drop that would light the fire in the
  // idle step is refused here, and the power stays at 0.
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_UNMANNED_1", "_hiwokosiHitAreaMC"))) << "not during a shake";
  EXPECT_EQ(stage->getFirePower(), 0);
}

// Reads the art library alone, without the play scene. The exact frame counts are pinned because
// the steps wait on these clips, so a change in length would change the timing of the fire-making
// and the fanning.
TEST(IslandArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  EXPECT_EQ(lib.timeline(at("_kinoedaHiokosiMC"))->frames, 181);
  EXPECT_EQ(lib.timeline(at("_shAoguMC"))->frames, 213);
}

}  // namespace
