// Stage 28, the borrowing race, played through the real play scene and the real pointer path:
// the opening, each of its five routes to its four endings, the pompom passed to and taken
// back from the gal, the photos that leave the ghost girl out, the drops it refuses, a retry,
// and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/stage/STAGE_KARIMONO.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_items.h"
#include "support/stage_art.h"

namespace {

using S = STAGE_KARIMONO;

constexpr int kStage = 28;
// Step numbers of the fade. The ghost girl test compares them with step() to catch the moment when
// the end scene is already in place but the black is still clearing.
constexpr int kFadeIn = 10000;
constexpr int kFadeOut = 10001;

// The helpers hold the checks that several routes share. An ASSERT inside them returns only from
// the helper, so a failed wait is recorded but the test that called it carries on.
class KarimonoPlay : public playfix::StageItemPlay<S, kStage, 5> {
 protected:
  // A first play, its opening watched to the end.
  void enterIdle() {
    enter();
    // The opening gets 120 ticks to reach the idle step, and the wait must report a positive
    // count. The extra tick afterwards lets the stage run once more in that step before a test
    // taps anything.
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    game.frames(1);
  }

  // On tile 3: the pompom taken from the arch.
  void takePompomFromArch() {
    // Needs tile 3 in view and the first slot free, since the last check looks for the pompom in
    // slot 1. The popup is closed here so that callers can go straight on to drag the item.
    tapObject("_bonbonArchHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_archMC._bonbonMC").visible());
    EXPECT_FALSE(clip("_bonbonArchHitAreaMC").visible());
    EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_KARIMONO_2");
  }
  // A route has begun: buttons gone, bar down, the hero out of his place.
  void expectRouteStarted(int routeStep) {
    // One tick lets the route's changes to clips, buttons and bar take effect before they are
    // read, whether a tap or a drop began it. The route step therefore has to outlast that tick.
    game.frames(1);
    EXPECT_EQ(step(), routeStep);
    EXPECT_FALSE(clip("_shOpMC").visible());
    EXPECT_FALSE(shown("_leftBtn"));
    EXPECT_FALSE(shown("_rightBtn"));
    EXPECT_GE(scene->footerStat, 3);
  }
};

TEST_F(KarimonoPlay, TheOpeningHoldsTheButtonsAndLosesItsTaps) {
  enter();
  EXPECT_EQ(stage->getTileNowNo(), 2);
  EXPECT_EQ(step(), S::STEP_OP);
  EXPECT_TRUE(clip("_shOpMC").isPlaying());
  EXPECT_TRUE(clip("_mobKibasenMC").isPlaying());
  EXPECT_TRUE(clip("_galKubihuriMC").isPlaying());
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_FALSE(shown("_rightBtn"));
  for (auto* off : {"_galBonbonMC", "_syozyoShMC", "_shSyozyoMC", "_shKibasenMC", "_kibasenBadMC", "_syozyoBadMC",
                    "_bunsinBadMC", "_bonbonClearMC", "_bonbonGalHitAreaMC", "_shHitAreaMC", "_fadeMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  // The ghost girl tapped during the opening: lost, not kept for later.
  tapObject("_syozyoHitAreaMC");
  EXPECT_EQ(step(), S::STEP_OP);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  EXPECT_EQ(clip("_shOpMC").currentFrame(), clip("_shOpMC").totalFrames());
  // A tap kept from the opening would be taken up by the idle step and lead to STEP_SYOZYO. These
  // ticks give it that chance, so the unchanged step and the girl still in her place show that it
  // was dropped.
  game.frames(3);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(clip("_syozyoNormalMC").visible());
  EXPECT_TRUE(shown("_leftBtn"));
  EXPECT_TRUE(shown("_rightBtn"));
}

TEST_F(KarimonoPlay, Bad1TheCavalryBattle) {
  enterIdle();
  slide("_leftBtn", 1);
  tapObject("_kibasenHitAreaMC");
  expectRouteStarted(S::STEP_KIBASEN);
  EXPECT_TRUE(clip("_shKibasenMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_KIBASEN_RESULT; }, 300), 0);
  EXPECT_TRUE(clip("_kibasenBadMC").visible());
  EXPECT_TRUE(clip("_kibasenBadMC").isPlaying()) << "it plays through the fade-out";
  EXPECT_FALSE(clip("_fadeMC").visible());
  // 2.5 seconds at 24 ticks a second after the black has cleared.
  int ticks = game.framesUntil([&] { return game.traceCount("play.ending tag=BAD1") > 0; }, 200);
  // 24 x 2.5 is 60 ticks. The bounds leave room for one tick fewer and two more, so a change to
  // the wait of even a tenth of a second upwards, 62.4 ticks, sits at the edge of what passes.
  EXPECT_GE(ticks, 59);
  EXPECT_LE(ticks, 62);
  // The gal's route ends with the same BAD1 tag, so the number beside the tag tells the two routes
  // apart: 2 here, 3 there.
  expectEnding("BAD1", {2});
}

TEST_F(KarimonoPlay, Bad1TheGalTappedWhileSheHoldsThePompom) {
  enterIdle();
  slide("_rightBtn", 3);
  takePompomFromArch();
  // Handing the pompom over is not yet a route: the slot empties and the gal's clips change, but
  // the stage stays idle. Only the later tap on her starts STEP_GAL.
  dropSlotOn(1, "_galHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(scene->slot(1)->itemTag.empty()) << "she keeps it";
  EXPECT_TRUE(clip("_galBonbonMC").visible());
  EXPECT_FALSE(clip("_galKubihuriMC").visible());
  EXPECT_TRUE(clip("_bonbonGalHitAreaMC").visible());
  // With the pompom in her hands two areas can answer here. The tap has to land on hers and not on
  // the pompom's, which would take the item back, as the CLEAR1 test does.
  tapObject("_galHitAreaMC");
  expectRouteStarted(S::STEP_GAL);
  EXPECT_TRUE(clip("_shGalMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_GAL_RESULT; }, 400), 0);
  EXPECT_TRUE(clip("_kibasenBadMC").visible()) << "the same end scene as the cavalry's";
  waitEnding("BAD1", 100);
  expectEnding("BAD1", {3});
}

TEST_F(KarimonoPlay, Bad2TheGhostGirlLeftOffEveryPhoto) {
  enterIdle();
  // The start call hides the girl for the photo and the end call brings her back, so the two have
  // to be paired. The test takes photos in three states: idle, during her route and over the end
  // scene.
  stage->startCameraProces();
  EXPECT_FALSE(clip("_syozyoNormalMC").visible());
  stage->endCameraProces();
  EXPECT_TRUE(clip("_syozyoNormalMC").visible());
  tapObject("_syozyoHitAreaMC");
  expectRouteStarted(S::STEP_SYOZYO);
  EXPECT_FALSE(clip("_syozyoNormalMC").visible());
  EXPECT_TRUE(clip("_syozyoShMC").visible());
  EXPECT_TRUE(clip("_shSyozyoMC").visible());
  // By now _syozyoNormalMC is hidden by the route itself. The end call must restore only what the
  // start call hid; showing both clips again would put a second girl on the screen.
  stage->startCameraProces();
  EXPECT_FALSE(clip("_syozyoShMC").visible());
  EXPECT_FALSE(clip("_syozyoNormalMC").visible()) << "a girl already gone stays gone";
  stage->endCameraProces();
  EXPECT_TRUE(clip("_syozyoShMC").visible());
  EXPECT_FALSE(clip("_syozyoNormalMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 300), 0);
  EXPECT_EQ(playsSinceEntry("SE_OBAKE"), 1);
  // Both conditions are needed: the fade-out step shows that the swap has been reached, and the
  // visible clip shows that this route's end scene was the one put in.
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeOut && clip("_syozyoBadMC").visible(); }, 100), 0);
  EXPECT_FALSE(clip("_syozyoBadMC._shMC").isPlaying()) << "the end scene waits for the black to clear";
  stage->startCameraProces();
  // In the end scene the girl is a clip nested inside _syozyoBadMC, so hiding the two clips used
  // earlier would not keep her off this photo.
  EXPECT_FALSE(clip("_syozyoBadMC._syozyoMC").visible());
  stage->endCameraProces();
  EXPECT_TRUE(clip("_syozyoBadMC._syozyoMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SYOZYO_RESULT; }, 100), 0);
  EXPECT_TRUE(clip("_syozyoBadMC._shMC").isPlaying());
  waitEnding("BAD2");
  // One play was already counted before the fade, so a total of two or more means that the sound
  // came again afterwards.
  EXPECT_GE(playsSinceEntry("SE_OBAKE"), 2) << "she laughs";
  EXPECT_GE(playsSinceEntry("SE_BOO"), 1) << "the teacher";
  expectEnding("BAD2", {1});
}

TEST_F(KarimonoPlay, Bad3TheScrollUsedOnTheHero) {
  enterIdle();
  slide("_leftBtn", 1);
  tapObject("_makimonoHitAreaMC");
  closeItemPopup();
  EXPECT_FALSE(clip("_makimonoHitAreaMC").visible()) << "taken once";
  EXPECT_EQ(clip("_mobRelayMC").currentFrame(), 2);
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_KARIMONO_1");
  // The scroll lies on tile 1 and the hero stands on tile 2, so the view has to slide back before
  // the drop can reach his area.
  slide("_rightBtn", 2);
  dropSlotOn(1, "_shHitAreaMC");
  expectRouteStarted(S::STEP_BUNSIN);
  EXPECT_TRUE(clip("_shBunsinMC").visible());
  EXPECT_TRUE(clip("_makimonoUseMC").visible());
  // The helper above has already used one tick, so the double must be visible by the fourth tick
  // after the drop.
  game.frames(3);
  EXPECT_TRUE(clip("_bunsinAppMC").visible()) << "the double shows itself";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_BUNSIN_RESULT; }, 300), 0);
  EXPECT_TRUE(clip("_bunsinBadMC").visible());
  waitEnding("BAD3");
  EXPECT_GE(playsSinceEntry("SE_DORON"), 2);
  expectEnding("BAD3", {4});
}

TEST_F(KarimonoPlay, Clear1ThePompomPassesBackAndForthThenGoesToTheHero) {
  enterIdle();
  slide("_rightBtn", 3);
  takePompomFromArch();
  // The second round shows that taking the pompom back restores the state fully: slot 1, the gal's
  // clip and both areas must be ready for the same exchange again.
  for (int round = 0; round < 2; ++round) {
    dropSlotOn(1, "_galHitAreaMC");
    ASSERT_TRUE(clip("_bonbonGalHitAreaMC").visible()) << round;
    tapObject("_bonbonGalHitAreaMC");
    // Had the gal's own area answered instead, the stage would have left the idle step for
    // STEP_GAL and the BAD1 ending.
    EXPECT_EQ(step(), S::STEP_TAIKI) << "the pompom is above the gal's own area";
    closeItemPopup();
    EXPECT_FALSE(clip("_galBonbonMC").visible());
    EXPECT_TRUE(clip("_galKubihuriMC").visible());
    EXPECT_TRUE(clip("_galKubihuriMC").isPlaying());
    EXPECT_FALSE(clip("_bonbonGalHitAreaMC").visible());
    EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_KARIMONO_2");
  }
  slide("_leftBtn", 2);
  dropSlotOn(1, "_shHitAreaMC");
  expectRouteStarted(S::STEP_BONBON);
  EXPECT_TRUE(clip("_shBonbonMC").visible());
  EXPECT_FALSE(clip("_galKubihuriMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_BONBON_RESULT; }, 300), 0);
  EXPECT_TRUE(clip("_bonbonClearMC").visible());
  EXPECT_TRUE(clip("_bonbonClearMC._friendMC").isPlaying());
  waitEnding("CLEAR1");
  expectEnding("CLEAR1", {5});
}

TEST_F(KarimonoPlay, RetrySkipsTheOpening) {
  enterIdle();
  // The second entry runs in the same game as the first, this time as a retry. No wait follows it,
  // because the stage must be idle as soon as it is entered.
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  // The skipped opening has to leave its clips as a watched one would: on the last frame and
  // stopped. A clip left on frame 1 would show the start of the opening behind an idle stage.
  for (auto* c : {"_shOpMC", "_mobOpMC", "_odaiBlueMC", "_odaiWhiteMC"}) {
    EXPECT_EQ(clip(c).currentFrame(), clip(c).totalFrames()) << c;
    EXPECT_FALSE(clip(c).isPlaying()) << c;
  }
  EXPECT_TRUE(clip("_mobCheerMC").isPlaying());
  EXPECT_TRUE(shown("_leftBtn"));
  tapObject("_syozyoHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SYOZYO) << "the first tap is taken";
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(KarimonoPlay, DropsRefused) {
  // Enters without enterIdle, because the first refusal has to be tried while the opening still
  // runs.
  enter();
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_KARIMONO_2", "_shHitAreaMC"))) << "not during the opening";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_KARIMONO_1", "_galHitAreaMC"))) << "the gal wants no scroll";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_KARIMONO_1", "_syozyoHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_KARIMONO_3", "_shHitAreaMC"))) << "no such item";
  EXPECT_EQ(step(), S::STEP_TAIKI);
  tapObject("_syozyoHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SYOZYO);
  // The same item on the same area starts STEP_BONBON from the idle step, so only the running
  // scene can be the reason for this refusal.
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_KARIMONO_2", "_shHitAreaMC"))) << "nor during a scene";
  EXPECT_EQ(step(), S::STEP_SYOZYO);
}

// Where the hero's and the gal's areas both hold the drop point, the hero takes the pompom.
TEST_F(KarimonoPlay, ThePompomOnBothAreasGoesToTheHero) {
  enterIdle();
  // The dragged copy is placed before the gal's area moves, so the drop point comes from the
  // hero's area where the art puts it.
  auto item = itemOn("ITEM_BMP_KARIMONO_2", "_shHitAreaMC");
  // The gal's area laid over the hero's for this drop.
  auto gal = stage->findPath("_galHitAreaMC");
  auto sh = stage->findPath("_shHitAreaMC");
  gal->setPosition(sh->x(), sh->y());
  EXPECT_TRUE(stage->hitCheck(item));
  EXPECT_EQ(step(), S::STEP_BONBON);
  // If the gal were asked first, she would take the pompom, this clip would show and the step
  // would stay idle.
  EXPECT_FALSE(clip("_galBonbonMC").visible());
}

// The art against what the steps wait for.
TEST(KarimonoArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // These frames are pinned exactly: moving a label or changing a clip's length in the art shifts
  // when the route goes on, and it shows here without playing the stage through.
  EXPECT_EQ(stageart::labelFrame(lib, at("_shGalMC"), "FADE_START"), 236);
  EXPECT_EQ(stageart::labelFrame(lib, at("_shSyozyoMC"), "FADE_START"), 232);
  EXPECT_EQ(lib.timeline(at("_bunsinAppMC"))->frames, 174);
}

}  // namespace
