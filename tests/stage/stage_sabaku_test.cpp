// Stage 14 (the desert) played through the real play scene and the real pointer path: the
// cold-water button in the header, the water falling and taken, the sand hill uncovering the
// camel, the camel drinking to CLEAR1 with its fade and black pause, the hero drinking to BAD3,
// the scorpion's hole (BAD1) and the cactus (BAD2) with or without the water in the bar; the
// taps, drops and presses the stage refuses; the sound button's faces; and the retry start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/stage/STAGE_SABAKU.h"
#include "game/system/ButtonManager.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_SABAKU;

constexpr int STAGE_NO = 14;
constexpr int FADE_IN = 10000, FADE_OUT = 10001, FADE_DELAY = 10002;

class SabakuPlay : public playfix::StageItemPlay<S, STAGE_NO, 4> {
 protected:
  // Stage 14 entered from the select after the tutorial; the cut-in is over when this returns
  // (on retry there is none).
  void enter(bool retry = false) {
    enterPastCutIn(retry);
    // The header has slid into its place.
    game.frames(30);
    ASSERT_EQ(step(), S::STEP_TAIKI);
  }

  rt::Clip& soundBtn() {
    auto b = scene->header() ? scene->header()->find<rt::Clip>("_soundBtn") : nullptr;
    EXPECT_TRUE(b);
    static rt::Clip none;
    return b ? *b : none;
  }
  // Picks up the water of bar slot 1 and lets go with the dragged copy at `at`.
  void dropAt(rt::Point at) { dropSlotAt(1, at.x, at.y); }

  void pressCold() {
    auto cold = stage->coldButton();
    ASSERT_TRUE(cold);
    tapAt(centreOf(*cold));
  }
  // The cold water falls and lands; the hero stands startled beside it.
  void dropWater() {
    pressCold();
    ASSERT_EQ(step(), S::STEP_FALL_WATER);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 100), 0);
  }
  // Taps the fallen water and closes its item popup; the bar is up when this returns.
  void takeWater() {
    tapObject("_waterHitAreaMC");
    closeItemPopup();
    ASSERT_TRUE(scene->slot(1));
    ASSERT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_SABAKU_1");
  }
  void getWater() {
    dropWater();
    takeWater();
  }
  // The ending reported once, with its own sticker owned and no other.
  void expectEnding(const std::string& tag, int sticker) {
    waitEndingReported(tag);
    StageItemPlay::expectEnding(tag, {sticker});
  }
};

TEST_F(SabakuPlay, ColdWaterButtonStandsInTheHeaderOverTheSoundButton) {
  enter();
  auto cold = stage->coldButton();
  ASSERT_TRUE(cold);
  EXPECT_EQ(cold->parent(), scene->header().get()) << "it slides with the header";
  EXPECT_TRUE(cold->visible());
  EXPECT_DOUBLE_EQ(cold->x(), soundBtn().x());
  EXPECT_DOUBLE_EQ(cold->y(), soundBtn().y());
  EXPECT_FALSE(soundBtn().visible()) << "no sound button until the water is called";
  EXPECT_EQ(soundBtn().currentLabel(), "SABAKU");

  EXPECT_TRUE(clip("_shNormalMC").visible());
  for (const char* shown : {"_sandMountainHitAreaMC", "_cactusHitAreaMC", "_scorpionHoleHitAreaMC", "_sandMountainMC",
                            "_cactusMC", "_scorpionHoleMC", "_haikeiFrontMC"})
    EXPECT_TRUE(clip(shown).visible()) << shown;
  for (const char* still : {"_sandMountainMC", "_cactusMC", "_scorpionHoleMC", "_waterFallMC", "_shDrinkMC"})
    EXPECT_FALSE(clip(still).isPlaying()) << still;
  for (const char* hidden : {"_waterHitAreaMC", "_shHitAreaMC", "_camelHitAreaMC", "_camelNormalMC", "_waterFallMC",
                             "_shOdorokiMC", "_fallingOverMC", "_clearEndMC", "_fadeMC"})
    EXPECT_FALSE(clip(hidden).visible()) << hidden;
  EXPECT_EQ(stage->getSandMountainKuzureFlg(), 0);

  // A finger where the sound button stands presses the cold-water button, not the sound.
  int ng = game.main->getSoundNg();
  tapAt(scene->header()->localToGlobal({soundBtn().x(), soundBtn().y()}));
  EXPECT_EQ(game.main->getSoundNg(), ng);
  EXPECT_EQ(playsSinceEntry("SE_HANBAIKI_BUTTON_FALL"), 1);
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), 0);
  EXPECT_EQ(step(), S::STEP_FALL_WATER);
}

TEST_F(SabakuPlay, TheWaterFallsOnceAndIsTakenOnceItHasLanded) {
  enter();
  pressCold();
  ASSERT_EQ(step(), S::STEP_FALL_WATER);
  EXPECT_EQ(playsSinceEntry("SE_HANBAIKI_BUTTON_FALL"), 1);
  EXPECT_FALSE(stage->coldButton()->visible()) << "the button works once";
  EXPECT_TRUE(soundBtn().visible());
  EXPECT_EQ(soundBtn().currentLabel(), "SABAKU");
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shOdorokiMC").visible());
  EXPECT_TRUE(clip("_shOdorokiMC").isPlaying());
  EXPECT_TRUE(clip("_waterFallMC").visible());
  EXPECT_TRUE(clip("_waterFallMC").isPlaying());
  EXPECT_TRUE(clip("_waterHitAreaMC").visible());

  // Still falling: the tap is lost, then and later.
  tapObject("_waterHitAreaMC");
  EXPECT_EQ(step(), S::STEP_FALL_WATER);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 100), 0);
  EXPECT_EQ(clip("_waterFallMC").currentFrame(), clip("_waterFallMC").totalFrames());
  game.frames(2);
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  EXPECT_EQ(stage->getItemGetArr()[1], 0);
  // The startled hero's jump is heard in the idle step.
  ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_HANERU") == 1; }, 60), 0);

  takeWater();
  EXPECT_FALSE(clip("_waterHitAreaMC").visible());
  EXPECT_FALSE(clip("_waterFallMC").visible());
  EXPECT_FALSE(clip("_shOdorokiMC").visible());
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_EQ(stage->getItemGetArr()[1], 1);

  // The sound button is back: muted on frame 2, and on its desert face when sound is on.
  tapAt(centreOf(soundBtn()));
  EXPECT_EQ(game.main->getSoundNg(), 1);
  EXPECT_EQ(soundBtn().currentFrame(), 2);
  game.frames(6);  // past the button's double-tap guard
  tapAt(centreOf(soundBtn()));
  EXPECT_EQ(game.main->getSoundNg(), 0);
  EXPECT_EQ(soundBtn().currentLabel(), "SABAKU");
  EXPECT_EQ(playsSinceEntry("SE_HANBAIKI_BUTTON_FALL"), 1) << "no second cold-water press";
}

TEST_F(SabakuPlay, WaterForTheUncoveredCamelIsClear1WithFadeAndBlackPause) {
  enter();
  const int fps = game.main->fps;
  getWater();
  tapObject("_sandMountainHitAreaMC");
  EXPECT_EQ(stage->getSandMountainKuzureFlg(), 1);
  EXPECT_FALSE(clip("_sandMountainHitAreaMC").visible());
  EXPECT_TRUE(clip("_sandMountainMC").isPlaying());
  EXPECT_TRUE(clip("_camelNormalMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_SUNAKUZURE"), 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  ASSERT_GT(game.framesUntil([&] { return !clip("_sandMountainMC").isPlaying(); }, 100), 0);

  dropAt(centreOf("_camelHitAreaMC"));
  ASSERT_EQ(step(), S::STEP_CAMEL_DRINK);
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_SABAKU_1"), 1) << "the water is not used up";
  EXPECT_EQ(tracedSinceEntry("play.item_used"), 0);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_camelNormalMC").visible());
  EXPECT_TRUE(clip("_camelDrinkMC").visible());
  EXPECT_TRUE(clip("_camelDrinkMC").isPlaying());
  EXPECT_FALSE(clip("_camelDrinkMC.kaihuku").isPlaying()) << "its sparkle waits for its cue";
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the drop";
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 4; }, 60), 0) << "the bar slides away";
  ASSERT_TRUE(scene->slot(1)) << "with the water back in its slot";

  // The hero steps back in while the camel drinks; at its end both walk off.
  ASSERT_GT(game.framesUntil([&] { return clip("_camelDrinkMC").currentLabel() == "SH_MODORU"; }, 200), 0);
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_GE(playsSinceEntry("SE_NOMU"), 3);
  EXPECT_EQ(playsSinceEntry("SE_KAIHUKU"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CAMEL_WALK; }, 200), 0);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_camelDrinkMC").visible());
  EXPECT_FALSE(clip("_camelDrinkMC").isPlaying());
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_TRUE(clip("_camelClearMC").visible());
  EXPECT_TRUE(clip("_camelClearMC").isPlaying());

  ASSERT_GT(game.framesUntil([&] { return step() == FADE_IN; }, 300), 0);
  EXPECT_EQ(stage->getOldAnimStat(), S::STEP_CAMEL_WALK);
  EXPECT_EQ(playsSinceEntry("SE_WALK_SAND_SLOW"), 1) << "the camel's steps";
  EXPECT_TRUE(clip("_fadeMC").visible());
  // Twenty steps to black, held a second in all.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_DELAY; }, 200), 20 + fps - 1);
  EXPECT_TRUE(clip("_clearEndMC").visible());
  EXPECT_FALSE(clip("_clearEndMC").isPlaying());
  EXPECT_FALSE(clip("_camelClearMC").isPlaying()) << "the scene stopped at the swap";
  // The black pause: the end scene stands still behind the black.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_OUT; }, 100), fps);
  EXPECT_FALSE(clip("_clearEndMC._shMC").isPlaying());
  EXPECT_EQ(game.framesUntil([&] { return step() == S::STEP_CAMEL_RESULT; }, 100), 20);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_TRUE(clip("_clearEndMC._shMC").isPlaying());

  ASSERT_GT(game.framesUntil([&] { return !clip("_clearEndMC._lampMC").visible(); }, 300), 0);
  EXPECT_EQ(clip("_clearEndMC._shMC").currentLabel(), "LAMP_KESU");
  EXPECT_EQ(playsSinceEntry("SE_MIGAKU"), 1);
  expectEnding("CLEAR1", 4);
  EXPECT_EQ(playsSinceEntry("SE_MAZIN_DETEKURU"), 1);
}

TEST_F(SabakuPlay, WaterForTheHeroIsBad3WithTheFallingOverScene) {
  enter();
  const int fps = game.main->fps;
  getWater();
  dropAt(centreOf("_shHitAreaMC"));
  ASSERT_EQ(step(), S::STEP_SH_DRINK);
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_SABAKU_1"), 1);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shDrinkMC").visible());
  EXPECT_TRUE(clip("_shDrinkMC").isPlaying());
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u);
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 4; }, 60), 0);

  ASSERT_GT(game.framesUntil([&] { return step() == FADE_IN; }, 300), 0);
  EXPECT_EQ(stage->getOldAnimStat(), S::STEP_SH_DRINK);
  EXPECT_GE(playsSinceEntry("SE_NOMU"), 2);
  EXPECT_EQ(playsSinceEntry("SE_KAIHUKU"), 1);
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_DELAY; }, 200), 20 + fps - 1);
  EXPECT_TRUE(clip("_fallingOverMC").visible());
  EXPECT_FALSE(clip("_fallingOverMC._shMC").isPlaying());
  EXPECT_FALSE(clip("_shDrinkMC").isPlaying());
  int walked = playsSinceEntry("SE_WALK_SAND_SLOW");
  // At the end of the black pause the hero trudges on, still behind the black.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_OUT; }, 100), fps);
  EXPECT_EQ(playsSinceEntry("SE_WALK_SAND_SLOW"), walked + 1);
  EXPECT_TRUE(clip("_fallingOverMC._shMC").isPlaying());
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_EQ(game.framesUntil([&] { return step() == S::STEP_SH_DRINK_RESULT; }, 100), 20);
  EXPECT_FALSE(clip("_fadeMC").visible());
  expectEnding("BAD3", 1);
  EXPECT_EQ(playsSinceEntry("SE_TAORERU"), 1);
}

// The scorpion's hole and the cactus end the stage from the idle step, before or after the
// water was called and taken.
struct BadCase {
  const char* area;
  int step;
  const char* tag;
  int sticker;
  const char* hero;
  const char* sound;
  int water;  // 0 none, 1 fallen, 2 in the bar
};

class SabakuBad : public SabakuPlay {
 protected:
  void play(const BadCase& c) {
    enter();
    if (c.water >= 1) dropWater();
    if (c.water == 2) takeWater();
    tapObject(c.area);
    ASSERT_EQ(step(), c.step);
    EXPECT_FALSE(clip("_shNormalMC").visible());
    EXPECT_FALSE(clip("_shOdorokiMC").visible());
    EXPECT_TRUE(clip(c.hero).visible());
    EXPECT_TRUE(clip(c.hero).isPlaying());
    EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the tap";
    expectEnding(c.tag, c.sticker);
    EXPECT_EQ(playsSinceEntry(c.sound), 1);
    if (c.water == 2) {
      EXPECT_EQ(scene->footerStat, 4) << "the bar went down";
    }
  }
};

TEST_F(SabakuBad, ScorpionHoleAtOnceIsBad1) {
  play({"_scorpionHoleHitAreaMC", S::STEP_SCORPION, "BAD1", 2, "_shScorpionMC", "SE_HASAMARERU", 0});
}
TEST_F(SabakuBad, ScorpionHoleWithTheWaterFallenIsBad1) {
  play({"_scorpionHoleHitAreaMC", S::STEP_SCORPION, "BAD1", 2, "_shScorpionMC", "SE_HASAMARERU", 1});
}
TEST_F(SabakuBad, CactusAtOnceIsBad2) {
  play({"_cactusHitAreaMC", S::STEP_CACTUS, "BAD2", 3, "_shCactusMC", "SE_SASARU", 0});
}
TEST_F(SabakuBad, CactusWithTheWaterInTheBarIsBad2) {
  play({"_cactusHitAreaMC", S::STEP_CACTUS, "BAD2", 3, "_shCactusMC", "SE_SASARU", 2});
}

TEST_F(SabakuPlay, DropsTapsAndPressesTheStageRefuses) {
  enter();
  getWater();
  // The camel's place takes nothing before the sand hill has slid off.
  dropAt(centreOf("_camelHitAreaMC"));
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_SABAKU_1"), 1);
  EXPECT_EQ(scene->footerStat, 2);
  // Nor does the cactus, the sky or the hole.
  int returned = 1;
  for (const char* where : {"_cactusMC", "_scorpionHoleMC", "_sandMountainMC"}) {
    SCOPED_TRACE(where);
    dropAt(centreOf(where));
    EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_SABAKU_1"), ++returned);
    EXPECT_EQ(step(), S::STEP_TAIKI);
  }
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 0u);
  // A copy that is not the water is refused even on the hero.
  auto other = ItemMC::create();
  other->_start("ITEM_BMP_SABAKU_2");
  rt::Point hero = centreOf("_shHitAreaMC");
  other->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(other));
  EXPECT_EQ(step(), S::STEP_TAIKI);
  other->_remove();

  // During a route: taps lost, drops refused.
  tapObject("_scorpionHoleHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SCORPION);
  auto water = ItemMC::create();
  water->_start("ITEM_BMP_SABAKU_1");
  water->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(water)) << "no drop outside the idle step";
  water->_remove();
  EXPECT_EQ(step(), S::STEP_SCORPION);
  tapObject("_cactusHitAreaMC");
  tapObject("_sandMountainHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SCORPION);
  EXPECT_EQ(stage->getSandMountainKuzureFlg(), 0);
  EXPECT_FALSE(clip("_shCactusMC").visible());
  expectEnding("BAD1", 2);
}

TEST_F(SabakuPlay, ColdButtonPressedDuringARouteOnlyClinks) {
  enter();
  tapObject("_cactusHitAreaMC");
  ASSERT_EQ(step(), S::STEP_CACTUS);
  pressCold();
  EXPECT_EQ(playsSinceEntry("SE_HANBAIKI_BUTTON_FALL"), 1);
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_CACTUS);
  EXPECT_TRUE(stage->coldButton()->visible()) << "it stays in the header";
  EXPECT_FALSE(soundBtn().visible());
  EXPECT_FALSE(clip("_waterFallMC").visible());
  // Pressed again: again only the sound.
  game.frames(5);
  pressCold();
  EXPECT_EQ(playsSinceEntry("SE_HANBAIKI_BUTTON_FALL"), 2);
  expectEnding("BAD2", 3);
  EXPECT_FALSE(clip("_waterFallMC").visible());
}

TEST_F(SabakuPlay, MutedGameShowsTheSoundButtonOnItsMutedFrameAfterTheWater) {
  enter();
  game.main->setSoundNg(1);
  // Re-entered muted: the button stands on frame 2 behind the cold-water button.
  enter(true);
  EXPECT_FALSE(soundBtn().visible());
  EXPECT_EQ(soundBtn().currentFrame(), 2);
  dropWater();
  EXPECT_TRUE(soundBtn().visible());
  EXPECT_EQ(soundBtn().currentFrame(), 2);
  tapAt(centreOf(soundBtn()));
  EXPECT_EQ(game.main->getSoundNg(), 0);
  EXPECT_EQ(soundBtn().currentLabel(), "SABAKU");
}

TEST_F(SabakuPlay, RetryStartsAfreshWithANewColdWaterButton) {
  enter();
  getWater();
  tapObject("_sandMountainHitAreaMC");
  // Held here, so the button manager would still know it had the stage not let it go.
  std::shared_ptr<rt::Container> oldCold = stage->coldButton();
  ASSERT_TRUE(oldCold);
  ASSERT_TRUE(game.main->buttonManager->clipRecord(oldCold.get()));
  dropAt(centreOf("_shHitAreaMC"));
  expectEnding("BAD3", 1);

  enter(true);
  EXPECT_EQ(tracedSinceEntry("play.cutin_start"), 0);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(game.main->buttonManager->clipRecord(oldCold.get()), nullptr) << "the old button let go";
  EXPECT_EQ(oldCold->parent(), nullptr) << "and taken out of the old header";
  auto cold = stage->coldButton();
  ASSERT_TRUE(cold);
  EXPECT_TRUE(cold->visible());
  EXPECT_FALSE(soundBtn().visible());
  EXPECT_EQ(stage->getSandMountainKuzureFlg(), 0);
  EXPECT_TRUE(clip("_sandMountainHitAreaMC").visible());
  EXPECT_FALSE(clip("_camelNormalMC").visible());
  EXPECT_FALSE(clip("_waterHitAreaMC").visible());
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_FALSE(scene->slot(1) && scene->slot(1)->itemTag == "ITEM_BMP_SABAKU_1") << "the bar starts empty";
  // Playable from the first tick.
  pressCold();
  EXPECT_EQ(step(), S::STEP_FALL_WATER);
}

}  // namespace
