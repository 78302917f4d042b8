// Stage 27, the brave's dungeon, played through the real play scene and the real pointer
// path: the opening and its retry shortcut, the wall that breaks at the fourth tap, the chest
// that waits for it, the key's popup that calls the magic circle, each of the four endings
// with its sticker, the drops it refuses, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/lib/SoundMaster.h"
#include "game/mc/ItemMC.h"
#include "game/scenes/GameScene.h"
#include "game/stage/STAGE_BRAVE.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_BRAVE;

constexpr int kStage = 27;
constexpr int kFadeIn = 10000;
constexpr int kFadeDelay = 10002;
constexpr int kFadeOut = 10001;

class BravePlay : public playfix::StageItemPlay<S, kStage, 4> {
 protected:
  // A first play, its opening watched to the end.
  void enterIdle() {
    enter();
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
    game.frames(1);
  }
  // The clothes put on the hero, and the dressing watched to its end.
  void dress() {
    dropItemOn(S::ITEM_NO_BRAVE_CLOTHES, "_shHitAreaMC");
    ASSERT_EQ(step(), S::STEP_BRAVE_WEAR_CLOTHES);
    EXPECT_EQ(stage->getShBraveWearingFlg(), 1);
    EXPECT_FALSE(clip("_shOpMC").visible());
    EXPECT_TRUE(clip("_shBraveWearClothesMC").visible());
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    EXPECT_FALSE(clip("_shSwordMC").visible()) << "the sword's light is his now";
    EXPECT_EQ(playsSinceEntry("SE_HOLI_SWORD"), 1);
    EXPECT_TRUE(clip("_shBraveWearClothesMC").visible()) << "he stands in them";
    game.frames(1);
  }
  // Four wall taps, and the rocks left to come to rest.
  void breakWall() {
    for (int n = 1; n <= S::KABE_TAP_MAX; ++n) {
      tapObject("_kabeHitAreaMC");
      EXPECT_EQ(stage->getKabeTapNum(), n);
      EXPECT_EQ(clip("_kabeHibiMC").currentLabel(), "HIBI_" + std::to_string(n));
      EXPECT_EQ(clip("_kabeHibiMaskMC").currentLabel(), "HIBI_" + std::to_string(n));
    }
    ASSERT_GT(game.framesUntil([&] { return !clip("_kuzureStoneMC").isPlaying(); }, 40), 0);
    EXPECT_FALSE(clip("_kuzureStoneMC").visible()) << "the rocks hide themselves once down";
    game.frames(1);
  }
  // Dressed, with the wall broken: the chest spits him out with the key, the key's popup
  // closes and the magic circle has come out.
  void getKeyAndCircle() {
    tapObject("_treasureChestHitAreaMC");
    ASSERT_EQ(step(), S::STEP_SH_BRAVE_WEAR_BITE);
    EXPECT_FALSE(clip("_treasureChestHitAreaMC").visible());
    EXPECT_FALSE(clip("_treasureChestNormalMC").visible());
    EXPECT_TRUE(clip("_shKuwareruBraveWearMC").visible());
    EXPECT_FALSE(clip("_shBraveWearClothesMC").visible());
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
    EXPECT_TRUE(clip("_keyHitAreaMC").visible());
    EXPECT_TRUE(clip("_treasureChestBraveWearBiteMC._kagiMC").visible());
    EXPECT_TRUE(clip("_shBraveWearClothesMC").visible());
    EXPECT_FALSE(clip("_shKuwareruBraveWearMC").visible());
    EXPECT_EQ(stage->getItemGetArr()[S::ITEM_NO_KEY], 0);
    tapObject("_keyHitAreaMC");
    EXPECT_FALSE(clip("_keyHitAreaMC").visible());
    EXPECT_FALSE(clip("_treasureChestBraveWearBiteMC._kagiMC").visible());
    EXPECT_EQ(step(), S::STEP_TAIKI) << "the popup, not a step, follows the key";
    EXPECT_FALSE(clip("_magicCircleComeOutMC").visible());
    closeItemPopup();
    // The popup's close called the stage back: the circle comes out on the wall.
    EXPECT_EQ(step(), S::STEP_MAGIC_CIRCLE_COME_OUT);
    EXPECT_TRUE(clip("_magicCircleComeOutMC").visible());
    EXPECT_EQ(playsSinceEntry("SE_GATE_COME_OUT"), 1);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 60), 0);
    EXPECT_EQ(clip("_magicCircleComeOutMC").currentFrame(), clip("_magicCircleComeOutMC").totalFrames());
    game.frames(1);
  }
  void openCircle() {
    dropItemOn(S::ITEM_NO_KEY, "_magicCircleHitAreaMC");
    ASSERT_EQ(step(), S::STEP_MAGIC_CIRCLE_OPEN);
    EXPECT_FALSE(clip("_magicCircleComeOutMC").visible());
    EXPECT_TRUE(clip("_magicCircleOpenMC").visible());
    EXPECT_FALSE(clip("_stairsHitAreaMC").visible());
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 80), 0);
    EXPECT_TRUE(clip("_stairsHitAreaMC").visible());
    EXPECT_GE(playsSinceEntry("SE_GATE_OPEN"), 1);
    game.frames(1);
  }
  // A scene started by a tap: the bar goes down.
  void expectBarDown() {
    game.frames(1);
    EXPECT_GE(scene->footerStat, 3);
  }
};

TEST_F(BravePlay, TheOpeningMovesOnlyAfterTheCutInAndLosesItsTaps) {
  enter();
  EXPECT_EQ(game.traceCount("play.music name=BGM_FIRST_BATTLE fade=200"), 1);
  EXPECT_EQ(step(), S::STEP_OP);
  // Paused under the cut-in: the opening began with the stage's first tick, half a second
  // before the cut-in had faded.
  EXPECT_LE(clip("_pirraOpMC").currentFrame(), 24 / 2 + 3);
  for (auto* c : {"_shOpMC", "_draloOpMC", "_quenOpMC", "_pirraOpMC", "_draloSwordMC", "_pirraSwordMC", "_hasiraMC"})
    EXPECT_TRUE(clip(c).isPlaying()) << c;
  for (auto* off : {"_kabeHibiMaskMC", "_kuzureStoneMC", "_treasureChestNormalMC", "_magicCircleComeOutMC",
                    "_keyHitAreaMC", "_stairsHitAreaMC", "_shHitAreaMC", "_magicCircleHitAreaMC", "_clearMC",
                    "_fadeMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_EQ(clip("_kabeHibiMC").currentFrame(), 1);
  ASSERT_GT(game.framesUntil([&] { return slotOf(S::ITEM_NO_BRAVE_CLOTHES) == 1; }, 20), 0)
      << "the clothes are in the bar from the start";
  game.frames(10);
  // A wall tap and the clothes on the hero during the opening: both lost.
  tapObject("_kabeHitAreaMC");
  EXPECT_EQ(stage->getKabeTapNum(), 0);
  dropItemOn(S::ITEM_NO_BRAVE_CLOTHES, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_OP);
  EXPECT_EQ(slotOf(S::ITEM_NO_BRAVE_CLOTHES), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  EXPECT_EQ(clip("_pirraOpMC").currentFrame(), clip("_pirraOpMC").totalFrames());
  // Two poses: "SE_KIME_POSE" and its own entry "SE_KIME_POSE_2", recorded the same.
  EXPECT_GE(playsSinceEntry("SE_KIME_POSE"), 2);
  game.frames(3);
  EXPECT_EQ(stage->getKabeTapNum(), 0) << "not acted on later either";
  EXPECT_TRUE(clip("_shOpMC").visible());
}

TEST_F(BravePlay, RetryStartsIdleWithTheOpeningOver) {
  enterIdle();
  enter(true);
  EXPECT_EQ(game.traceCount("play.music name=BGM_FIRST_BATTLE fade=1000"), 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  for (auto* c : {"_shOpMC", "_draloOpMC", "_quenOpMC", "_pirraOpMC", "_draloSwordMC", "_quenSwordMC",
                  "_pirraSwordMC"}) {
    EXPECT_EQ(clip(c).currentFrame(), clip(c).totalFrames()) << c;
    EXPECT_FALSE(clip(c).isPlaying()) << c;
  }
  EXPECT_TRUE(clip("_hasiraMC").isPlaying()) << "the pillars' torches burn on a retry too";
  EXPECT_EQ(stage->getKabeTapNum(), 0) << "a new stage forgets the wall of the play before";
  EXPECT_EQ(slotOf(S::ITEM_NO_BRAVE_CLOTHES), 1);
  tapObject("_kabeHitAreaMC");
  EXPECT_EQ(stage->getKabeTapNum(), 1) << "the first tap is taken";
  EXPECT_EQ(playsSinceEntry("SE_BREAK_STONE"), 1);
}

TEST_F(BravePlay, Bad1TheSwordPulledInTheJersey) {
  enterIdle();
  tapObject("_shSwordHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SWORD_PULL_JERSEY);
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shSwordPullOutJerseyMC").visible());
  expectBarDown();
  ASSERT_GT(game.framesUntil([&] { return !clip("_shSwordMC").visible(); }, 200), 0) << "SWORD_KESU";
  EXPECT_EQ(clip("_shSwordPullOutJerseyMC").currentLabel(), "SWORD_KESU");
  waitEnding("BAD1");
  EXPECT_EQ(playsSinceEntry("SE_SWORD_HIKKAKARI"), 2);
  EXPECT_EQ(playsSinceEntry("SE_OREMAGARU"), 1);
  expectEnding("BAD1", {1});
  // Again on a retry: the sticker is owned already, the scene still plays to its ending.
  enter(true);
  tapObject("_shSwordHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SWORD_PULL_JERSEY);
  EXPECT_GT(game.framesUntil([&] { return game.traceCount("pro.ending stage=27 tag=BAD1") == 2; }, 600), 0);
  EXPECT_EQ(game.traceCount("pro.sticker_get"), 1) << "granted once";
}

TEST_F(BravePlay, Bad3TheChestBitesTheHeroInHisJersey) {
  enterIdle();
  for (int n = 1; n < S::KABE_TAP_MAX; ++n) {
    tapObject("_kabeHitAreaMC");
    EXPECT_EQ(clip("_kabeHibiMC").currentLabel(), "HIBI_" + std::to_string(n));
    EXPECT_EQ(playsSinceEntry("SE_BREAK_STONE"), n);
    EXPECT_TRUE(clip("_kabeHitAreaMC").visible());
    EXPECT_FALSE(clip("_treasureChestNormalMC").visible());
  }
  tapObject("_kabeHitAreaMC");
  EXPECT_EQ(clip("_kabeHibiMC").currentLabel(), "HIBI_4");
  EXPECT_FALSE(clip("_kabeHitAreaMC").visible());
  EXPECT_TRUE(clip("_kabeHibiMaskMC").visible());
  EXPECT_TRUE(clip("_kuzureStoneMC").visible());
  EXPECT_TRUE(clip("_kuzureStoneMC").isPlaying());
  EXPECT_TRUE(clip("_treasureChestNormalMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_STONE_FALL"), 1);
  EXPECT_EQ(playsSinceEntry("SE_BREAK_STONE"), 3);
  // The chest tapped while the rocks still fall: dropped, and not remembered.
  tapObject("_treasureChestHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(clip("_treasureChestHitAreaMC").visible());
  ASSERT_GT(game.framesUntil([&] { return !clip("_kuzureStoneMC").isPlaying(); }, 40), 0);
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  tapObject("_treasureChestHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SH_JERSEY_BITE);
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shKuwareruJerseyMC").visible());
  EXPECT_TRUE(clip("_treasureChestJerseyBiteMC").visible());
  EXPECT_FALSE(clip("_treasureChestNormalMC").visible());
  EXPECT_FALSE(clip("_treasureChestHitAreaMC").visible());
  expectBarDown();
  waitEnding("BAD3");
  EXPECT_EQ(playsSinceEntry("SE_KAMITUKU"), 1);
  expectEnding("BAD3", {3});
}

// Clothes first, then the wall; the sword pulled after the magic circle has opened.
TEST_F(BravePlay, Bad2TheSwordPulledInTheClothesAtAnyLaterMoment) {
  enterIdle();
  dress();
  EXPECT_EQ(slotOf(S::ITEM_NO_BRAVE_CLOTHES), 0) << "used up";
  breakWall();
  getKeyAndCircle();
  openCircle();
  tapObject("_shSwordHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SWORD_PULL_BRAVE_CLOTHES);
  EXPECT_FALSE(clip("_shBraveWearClothesMC").visible());
  EXPECT_TRUE(clip("_shSwordPullOutBraveClothesMC").visible());
  waitEnding("BAD2");
  expectEnding("BAD2", {2});
}

// The wall first, then the clothes: the chest, the key's popup, the circle and the stairs.
TEST_F(BravePlay, Clear1UpTheStairsOfTheMagicCircle) {
  enterIdle();
  breakWall();
  dress();
  getKeyAndCircle();
  EXPECT_EQ(slotOf(S::ITEM_NO_KEY), 1);
  // The key dropped beside the circle goes back to the bar.
  dropItemOn(S::ITEM_NO_KEY, "_shSwordHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(slotOf(S::ITEM_NO_KEY), 1);
  // The stairs do not answer before the circle has opened.
  tapObject("_stairsHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  openCircle();
  tapObject("_stairsHitAreaMC");
  EXPECT_EQ(step(), S::STEP_STAIRS_TAP);
  EXPECT_FALSE(clip("_shBraveWearClothesMC").visible());
  EXPECT_TRUE(clip("_shStairsUpMC").visible());
  EXPECT_TRUE(clip("_shSwordMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 120), 0);
  EXPECT_EQ(clip("_shStairsUpMC").currentLabel(), "FADE_START");
  // The music fades with the black.
  SoundMaster& sm = *game.main->soundMaster;
  EXPECT_EQ(sm.sm->nowBGM, "BGM_FIRST_BATTLE");
  // 20 ticks to black, a second held counting the tick it turned black, then the swap.
  EXPECT_EQ(game.framesUntil([&] { return step() == kFadeDelay; }, 80), 20 + 24 - 1);
  EXPECT_TRUE(clip("_clearMC").visible());
  EXPECT_FALSE(clip("_clearMC._shMC").isPlaying()) << "the clear scene waits under the black";
  EXPECT_EQ(game.framesUntil([&] { return step() == kFadeOut; }, 80), 24);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR; }, 40), 0);
  EXPECT_TRUE(clip("_clearMC._shMC").isPlaying());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_TRUE(sm.sm->nowBGM.empty()) << "faded out on the way to the ending";
  waitEnding("CLEAR1");
  expectEnding("CLEAR1", {4});
}

// A chest whose area reaches out past the wall's: a tap there before the wall is broken
// does nothing, and the chest answers once the wall is down.
TEST_F(BravePlay, TheChestWaitsForTheWallWhereverItsAreaReaches) {
  enterIdle();
  auto chest = stage->findPath("_treasureChestHitAreaMC");
  auto wall = stage->findPath("_kabeHitAreaMC");
  rt::Rect w = wall->boundsIn(nullptr);
  chest->setY(chest->y() + (w.y + w.height - chest->boundsIn(nullptr).y) - 40);
  rt::Rect c = chest->boundsIn(nullptr);
  ASSERT_GT(c.y + c.height, w.y + w.height + 60) << "the chest's area pokes out below the wall's";
  double px = c.x + c.width / 2, py = w.y + w.height + 30;
  auto tapAt = [&] {
    game.driver->press(px, py);
    game.frames(1);
    game.driver->release(px, py);
    game.runtime->advanceMs(2);
    game.frames(1);
  };
  tapAt();
  EXPECT_EQ(step(), S::STEP_TAIKI) << "no bite through an unbroken wall";
  EXPECT_TRUE(clip("_treasureChestHitAreaMC").visible());
  EXPECT_TRUE(clip("_shOpMC").visible());
  EXPECT_EQ(stage->getKabeTapNum(), 0);
  breakWall();
  tapAt();
  EXPECT_EQ(step(), S::STEP_SH_JERSEY_BITE);
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(BravePlay, DropsRefused) {
  enter();
  auto item = ItemMC::create();
  auto at = [&](int n, const std::string& path) {
    rt::Point p = centreOf(path);
    item->_start("ITEM_BMP_BRAVE_" + std::to_string(n));
    item->setPosition(p.x, p.y);
    return item;
  };
  EXPECT_FALSE(stage->hitCheck(at(1, "_shHitAreaMC"))) << "not during the opening";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  EXPECT_FALSE(stage->hitCheck(at(1, "_magicCircleHitAreaMC"))) << "the clothes go on the hero only";
  EXPECT_FALSE(stage->hitCheck(at(2, "_shHitAreaMC"))) << "the key opens the circle only";
  EXPECT_FALSE(stage->hitCheck(at(3, "_shHitAreaMC"))) << "no such item";
  EXPECT_EQ(stage->getShBraveWearingFlg(), 0);
  tapObject("_shSwordHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SWORD_PULL_JERSEY);
  EXPECT_FALSE(stage->hitCheck(at(1, "_shHitAreaMC"))) << "nor during a scene";
  EXPECT_EQ(stage->getShBraveWearingFlg(), 0);
}

// The key dropped on the circle while it still comes out goes back to the bar.
TEST_F(BravePlay, TheCircleTakesTheKeyOnceItHasComeOut) {
  enterIdle();
  breakWall();
  dress();
  tapObject("_treasureChestHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  tapObject("_keyHitAreaMC");
  closeItemPopup();
  ASSERT_EQ(step(), S::STEP_MAGIC_CIRCLE_COME_OUT);
  auto item = ItemMC::create();
  rt::Point p = centreOf("_magicCircleHitAreaMC");
  item->_start("ITEM_BMP_BRAVE_2");
  item->setPosition(p.x, p.y);
  EXPECT_FALSE(stage->hitCheck(item)) << "no drop outside the idle step";
  // Idle, but the circle made to play again: still refused.
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 60), 0);
  clip("_magicCircleComeOutMC").play();
  EXPECT_FALSE(stage->hitCheck(item));
  clip("_magicCircleComeOutMC").stop();
  EXPECT_TRUE(stage->hitCheck(item));
  EXPECT_EQ(step(), S::STEP_MAGIC_CIRCLE_OPEN);
}

// The art against what the steps wait for.
TEST(BraveArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // The labels waited for come no later than the frame where their clip stops itself.
  using K = rt::FrameAction::Kind;
  EXPECT_LE(stageart::labelFrame(lib, at("_shSwordPullOutJerseyMC"), "SWORD_KESU"), 305);
  EXPECT_LE(stageart::labelFrame(lib, at("_shSwordPullOutJerseyMC"), "RESULT_START"), 305);
  EXPECT_LE(stageart::labelFrame(lib, at("_treasureChestJerseyBiteMC"), "RESULT_START"), 98);
  EXPECT_TRUE(stageart::hasAction(lib, at("_shSwordPullOutJerseyMC"), 197, K::PlayChild, "aruku"));
  EXPECT_TRUE(stageart::hasAction(lib, at("_treasureChestJerseyBiteMC"), 28, K::PlayChild, "batabata"));
  EXPECT_TRUE(stageart::hasAction(lib, at("_treasureChestBraveWearBiteMC"), 1, K::HideChild, "_kagiMC"));
  EXPECT_TRUE(stageart::hasAction(lib, at("_treasureChestBraveWearBiteMC"), 89, K::ShowChild, "_kagiMC"));
  EXPECT_TRUE(stageart::hasAction(lib, at("_kuzureStoneMC"), 15, K::StopHide));
  EXPECT_EQ(lib.timeline(at("_treasureChestBraveWearBiteMC"))->frames, 120);
  EXPECT_EQ(lib.timeline(at("_magicCircleComeOutMC"))->frames, 32);
  std::set<std::string> sounds;
  for (auto& [label, _] : S::SOUND_TABLE) sounds.insert(label);
  for (auto& e : stageart::soundLabelsOnStandingFrames(lib, S::SYMBOL, sounds)) ADD_FAILURE() << e;
  for (auto* end : {"ClearMC_BRAVE_1", "BadMC_BRAVE_1", "BadMC_BRAVE_2", "BadMC_BRAVE_3"})
    EXPECT_TRUE(stageart::standsOnLastFrame(lib, end)) << end;
  for (int n = 1; n <= 2; ++n) EXPECT_TRUE(lib.hasBitmap("ITEM_BMP_BRAVE_" + std::to_string(n)));
}

}  // namespace
