// Stage 22, the theatre, played through the real play scene and the real pointer path: each
// of its three endings, the actor's flyer and suit, the breaker and the glinting key, the staff
// door, the drops it refuses, taps lost outside the idle step, a retry, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/stage/STAGE_GEKIDAN.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_GEKIDAN;

constexpr int kStage = 22;

std::string bmp(int n) { return "ITEM_BMP_GEKIDAN_" + std::to_string(n); }

class GekidanPlay : public playfix::StageItemPlay<S, kStage, 3> {
 protected:
  // One tick for the drop, one for the play scene to serve what the stage asked of it.
  void dropItemOn(int item, const std::string& path) {
    StageItemPlay::dropItemOn(item, path);
    game.frames(1);
  }
  void take(const std::string& area, int item) {
    tapObject(area);
    closeItemPopup();
    EXPECT_GT(slotOf(item), 0) << bmp(item);
  }
  // From tile 1: the flyer taken and handed to the actor, who poses; ends on tile 2.
  void actorPoses() {
    take("_posterHitAreaMC", S::ITEM_NO_POSTER);
    EXPECT_FALSE(clip("_audienceMC._posterMC").visible());
    EXPECT_FALSE(clip("_posterHitAreaMC").visible());
    slide("_rightBtn", 2);
    dropItemOn(S::ITEM_NO_POSTER, "_heroStandHitAreaMC");
    ASSERT_EQ(step(), S::STEP_HERO_POSE);
    EXPECT_FALSE(shown("_leftBtn")) << "no sliding while he rehearses";
    EXPECT_EQ(slotOf(S::ITEM_NO_POSTER), 0) << "the flyer is used";
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    EXPECT_TRUE(clip("_otherHeroPosterMC").currentFrame() == clip("_otherHeroPosterMC").totalFrames());
    EXPECT_EQ(stage->getOtherHeroSuitPoseFlg(), 1);
    EXPECT_TRUE(clip("_heroSitHitAreaMC").visible());
    EXPECT_FALSE(clip("_heroStandHitAreaMC").visible());
    EXPECT_TRUE(shown("_leftBtn"));
    EXPECT_GE(playsSinceEntry("SE_KIME_POSE"), 1) << "his pose sounds from his frames";
  }
  void breaker() { tapObject("_breakerHitAreaMC"); }
  // The door by its top edge, clear of the bear suit hanging inside.
  void tapDoor() {
    rt::Rect b = clip("_doorHitAreaMC").boundsIn(nullptr);
    tapAt(b.x + b.width / 2, b.y + 15);
  }
};

TEST_F(GekidanPlay, StartsIdleOnTheStage) {
  enter();
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getOtherHeroSuitWearFlg(), 1);
  EXPECT_EQ(stage->getOtherHeroSuitPoseFlg(), 0);
  EXPECT_EQ(stage->getDoorOpenFlg(), 0);
  for (auto* on : {"_shTreeRoleMC", "_friendsBadMC", "_curtainMC", "_otherHeroPosterMC", "_otherNightMC",
                   "_audienceMC", "_audienceMC._posterMC", "_breakerMC", "_doorNotOpenMC", "_nightHitAreaMC",
                   "_heroStandHitAreaMC", "_posterHitAreaMC", "_breakerHitAreaMC", "_doorHitAreaMC"})
    EXPECT_TRUE(clip(on).visible()) << on;
  for (auto* off : {"_shHeroRoleMC", "_shNightRoleMC", "_shBearRoleMC", "_friendsClearMC", "_illuminationSpotMC",
                    "_dummyTreeMC", "_illuminationOffMC", "_otherHeroSleepMC", "_keyLightMC", "_doorOpenMC",
                    "_heroSitHitAreaMC", "_keyLightHitAreaMC", "_kigurumiHitAreaMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_EQ(clip("_breakerMC").currentFrame(), 1);
  EXPECT_EQ(clip("_otherNightMC").currentFrame(), 1);
  for (auto* still : {"_curtainMC", "_friendsBadMC", "_otherHeroPosterMC", "_doorNotOpenMC"})
    EXPECT_FALSE(clip(still).isPlaying()) << still;
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_TRUE(shown("_rightBtn"));
}

TEST_F(GekidanPlay, Clear1TheBearSuitFromBehindTheStaffDoor) {
  enter();
  slide("_rightBtn", 2);
  // Before the rehearsal the breaker does nothing.
  breaker();
  EXPECT_EQ(clip("_breakerMC").currentFrame(), 1);
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 0);
  // The locked door rattles; a tap while it rattles is lost.
  tapDoor();
  EXPECT_EQ(playsSinceEntry("SE_DOOR_AKANAI"), 1);
  ASSERT_TRUE(clip("_doorNotOpenMC").isPlaying());
  tapDoor();
  EXPECT_EQ(playsSinceEntry("SE_DOOR_AKANAI"), 1);
  ASSERT_GT(game.framesUntil([&] { return !clip("_doorNotOpenMC").isPlaying(); }, 60), 0);
  EXPECT_EQ(clip("_doorNotOpenMC").currentFrame(), clip("_doorNotOpenMC").totalFrames());

  slide("_leftBtn", 1);
  actorPoses();
  breaker();
  EXPECT_EQ(clip("_breakerMC").currentFrame(), S::BREAKER_ON);
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  EXPECT_FALSE(clip("_illuminationOffMC").visible());
  breaker();
  EXPECT_EQ(clip("_breakerMC").currentFrame(), S::BREAKER_OFF);
  EXPECT_EQ(playsSinceEntry("SE_BREAKER_OFF"), 1);
  EXPECT_TRUE(clip("_illuminationOffMC").visible());
  EXPECT_TRUE(clip("_keyLightMC").visible());
  EXPECT_TRUE(clip("_keyLightMC").isPlaying());
  EXPECT_TRUE(clip("_keyLightHitAreaMC").visible());

  slide("_leftBtn", 1);
  take("_keyLightHitAreaMC", S::ITEM_NO_KEY);
  EXPECT_FALSE(clip("_keyLightMC").visible());
  EXPECT_FALSE(clip("_keyLightMC").isPlaying());
  slide("_rightBtn", 2);
  // Power on and off again: the key, once taken, never glints again.
  breaker();
  EXPECT_EQ(playsSinceEntry("SE_BREAKER_ON"), 1);
  breaker();
  EXPECT_EQ(clip("_breakerMC").currentFrame(), S::BREAKER_OFF);
  EXPECT_FALSE(clip("_keyLightMC").visible());
  EXPECT_FALSE(clip("_keyLightHitAreaMC").visible());

  // The key refused while the door rattles, then taken.
  tapDoor();
  ASSERT_TRUE(clip("_doorNotOpenMC").isPlaying());
  dropItemOn(S::ITEM_NO_KEY, "_doorHitAreaMC");
  EXPECT_EQ(stage->getDoorOpenFlg(), 0);
  EXPECT_GT(slotOf(S::ITEM_NO_KEY), 0) << "back in its slot";
  ASSERT_GT(game.framesUntil([&] { return !clip("_doorNotOpenMC").isPlaying(); }, 60), 0);
  dropItemOn(S::ITEM_NO_KEY, "_doorHitAreaMC");
  EXPECT_EQ(stage->getDoorOpenFlg(), 1);
  EXPECT_EQ(playsSinceEntry("SE_KAGI_OPEN"), 1);
  EXPECT_FALSE(clip("_doorNotOpenMC").visible());
  EXPECT_TRUE(clip("_doorOpenMC").visible());
  EXPECT_EQ(clip("_doorOpenMC").currentFrame(), S::DOOR_OPEN_SUIT);
  EXPECT_TRUE(clip("_kigurumiHitAreaMC").visible());
  // Closed and opened again with the suit still inside.
  tapDoor();
  EXPECT_EQ(clip("_doorOpenMC").currentFrame(), S::DOOR_CLOSED);
  EXPECT_FALSE(clip("_kigurumiHitAreaMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_DOOR_CLOSE"), 1);
  tapDoor();
  EXPECT_EQ(clip("_doorOpenMC").currentFrame(), S::DOOR_OPEN_SUIT);
  EXPECT_EQ(playsSinceEntry("SE_DOOR_OPEN"), 1);
  take("_kigurumiHitAreaMC", S::ITEM_NO_KIGURUMI);
  EXPECT_EQ(clip("_doorOpenMC").currentFrame(), S::DOOR_OPEN_EMPTY);
  EXPECT_FALSE(clip("_kigurumiHitAreaMC").visible());
  // Once the suit is out, the door opens on an empty hook.
  tapDoor();
  tapDoor();
  EXPECT_EQ(clip("_doorOpenMC").currentFrame(), S::DOOR_OPEN_EMPTY);
  EXPECT_FALSE(clip("_kigurumiHitAreaMC").visible());

  // In the dark no costume goes on.
  slide("_leftBtn", 1);
  dropItemOn(S::ITEM_NO_KIGURUMI, "_shTreeRoleMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_GT(slotOf(S::ITEM_NO_KIGURUMI), 0);
  slide("_rightBtn", 2);
  breaker();
  EXPECT_EQ(clip("_breakerMC").currentFrame(), S::BREAKER_ON);
  EXPECT_FALSE(clip("_illuminationOffMC").visible());
  slide("_leftBtn", 1);
  const int bgmStops = callsSinceEntry("stop", "BGM_MAIN");
  dropItemOn(S::ITEM_NO_KIGURUMI, "_shTreeRoleMC");
  ASSERT_EQ(step(), S::STEP_CLEAR);
  EXPECT_EQ(game.traceCount("play.item_used tag=" + bmp(3)), 1);
  EXPECT_FALSE(clip("_shTreeRoleMC").visible());
  EXPECT_TRUE(clip("_shBearRoleMC").visible());
  EXPECT_FALSE(clip("_friendsBadMC").visible());
  EXPECT_TRUE(clip("_friendsClearMC").visible());
  EXPECT_FALSE(shown("_rightBtn"));
  EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
  const int kesu = stageart::labelFrame(game.runtime->library(),
                                        stageart::symbolAt(game.runtime->library(), S::SYMBOL, "_friendsClearMC"),
                                        "SH_KESU");
  ASSERT_GT(kesu, 1);
  ASSERT_GT(game.framesUntil([&] { return clip("_friendsClearMC").currentFrame() == kesu; }, 200), 0);
  game.frames(1);
  EXPECT_FALSE(clip("_shBearRoleMC").visible());
  waitEnding("CLEAR1");
  EXPECT_EQ(clip("_friendsClearMC").currentFrame(), 163);
  EXPECT_EQ(callsSinceEntry("stop", "BGM_MAIN"), bgmStops) << "the music plays on";
  expectEnding("CLEAR1", {3});
}

// Both costumes of the spotlight end under the same curtain; only the hero's clip differs.
struct BadCase {
  const char* name;
  int item;
  const char* area;
  const char* role;
  const char* sound;
  int routeStep;
  const char* ending;
  int sticker;
};

class GekidanBad : public GekidanPlay, public ::testing::WithParamInterface<BadCase> {};

TEST_P(GekidanBad, TheCurtainFallsOnTheHeroInTheSpotlight) {
  const BadCase& c = GetParam();
  enter();
  slide("_rightBtn", 2);
  take(c.area, c.item);
  if (c.item == S::ITEM_NO_NIGHT) {
    EXPECT_EQ(clip("_otherNightMC").currentFrame(), 2);
    EXPECT_FALSE(clip("_nightHitAreaMC").visible());
    // Hung back on the rack it leaves the bar and can be taken again.
    dropItemOn(c.item, "_nightHitAreaMC");
    EXPECT_EQ(slotOf(c.item), 0);
    EXPECT_EQ(clip("_otherNightMC").currentFrame(), 1);
    EXPECT_TRUE(clip("_nightHitAreaMC").visible());
  } else {
    EXPECT_FALSE(clip("_otherHeroPosterMC").visible());
    EXPECT_TRUE(clip("_otherHeroSleepMC").visible());
    EXPECT_FALSE(clip("_breakerHitAreaMC").visible());
    EXPECT_EQ(stage->getOtherHeroSuitWearFlg(), 0);
    // Given back to the sleeping actor on his (hidden) standing area.
    dropItemOn(c.item, "_heroStandHitAreaMC");
    EXPECT_EQ(slotOf(c.item), 0);
    EXPECT_EQ(stage->getOtherHeroSuitWearFlg(), 1);
    EXPECT_TRUE(clip("_otherHeroPosterMC").visible());
    EXPECT_FALSE(clip("_otherHeroSleepMC").visible());
    EXPECT_TRUE(clip("_heroStandHitAreaMC").visible());
  }
  take(c.area, c.item);
  slide("_leftBtn", 1);
  dropItemOn(c.item, "_shTreeRoleMC");
  ASSERT_EQ(step(), c.routeStep);
  EXPECT_EQ(playsSinceEntry(c.sound), 1);
  EXPECT_GE(callsSinceEntry("stop", "BGM_MAIN"), 1) << "the music stops at once";
  EXPECT_FALSE(clip("_shTreeRoleMC").visible());
  EXPECT_TRUE(clip(c.role).visible());
  EXPECT_TRUE(clip("_illuminationSpotMC").visible());
  EXPECT_TRUE(clip("_curtainMC").isPlaying());
  EXPECT_TRUE(clip("_friendsBadMC").isPlaying());
  EXPECT_FALSE(shown("_rightBtn"));
  EXPECT_GE(scene->footerStat, 3);
  // Taps during the route are lost.
  tapObject("_posterHitAreaMC");
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  EXPECT_TRUE(clip("_posterHitAreaMC").visible());

  auto& lib = game.runtime->library();
  const std::string curtain = stageart::symbolAt(lib, S::SYMBOL, "_curtainMC");
  const int change = stageart::labelFrame(lib, curtain, "ENJA_CHANGE");
  const int lightOff = stageart::labelFrame(lib, curtain, "LIGHT_KESU");
  ASSERT_GT(change, 1);
  ASSERT_GT(lightOff, change);
  ASSERT_GT(game.framesUntil([&] { return clip("_curtainMC").currentFrame() == change; }, 200), 0);
  game.frames(1);
  EXPECT_FALSE(clip(c.role).visible());
  EXPECT_TRUE(clip("_dummyTreeMC").visible());
  EXPECT_EQ(clip("_friendsBadMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_friendsBadMC").isPlaying());
  EXPECT_EQ(clip("_friendsBadMC").y(), S::FRIENDS_BAD_Y);
  EXPECT_TRUE(clip("_illuminationSpotMC").visible());
  ASSERT_GT(game.framesUntil([&] { return clip("_curtainMC").currentFrame() == lightOff; }, 200), 0);
  game.frames(1);
  EXPECT_FALSE(clip("_illuminationSpotMC").visible());
  waitEnding(c.ending);
  EXPECT_EQ(clip("_curtainMC").currentFrame(), clip("_curtainMC").totalFrames());
  expectEnding(c.ending, {c.sticker});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GekidanBad,
    ::testing::Values(BadCase{"Bad1HeroSuit", S::ITEM_NO_SUIT, "_heroStandHitAreaMC", "_shHeroRoleMC",
                              "SE_HERO_KAIEN", S::STEP_BAD_HERO, "BAD1", 1},
                      BadCase{"Bad2Night", S::ITEM_NO_NIGHT, "_nightHitAreaMC", "_shNightRoleMC", "SE_DISCO_KAIEN",
                              S::STEP_BAD_NIGHT, "BAD2", 2}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// The actor's suit taken after the rehearsal takes the breaker with it; given back, both return.
TEST_F(GekidanPlay, TheSuitOffTheActorDisablesTheBreaker) {
  enter();
  actorPoses();
  take("_heroSitHitAreaMC", S::ITEM_NO_SUIT);
  EXPECT_FALSE(clip("_heroSitHitAreaMC").visible());
  EXPECT_FALSE(clip("_breakerHitAreaMC").visible());
  // With its area hidden a tap on the box does nothing while he sleeps.
  tapObject("_breakerMC");
  EXPECT_EQ(clip("_breakerMC").currentFrame(), 1);
  dropItemOn(S::ITEM_NO_SUIT, "_heroStandHitAreaMC");
  EXPECT_EQ(stage->getOtherHeroSuitWearFlg(), 1);
  EXPECT_TRUE(clip("_heroSitHitAreaMC").visible());
  EXPECT_TRUE(clip("_breakerHitAreaMC").visible());
  EXPECT_FALSE(clip("_heroStandHitAreaMC").visible());
  EXPECT_EQ(clip("_otherHeroPosterMC").currentFrame(), clip("_otherHeroPosterMC").totalFrames())
      << "he stands posing again";
  breaker();
  EXPECT_EQ(clip("_breakerMC").currentFrame(), S::BREAKER_ON);
  // A costume dropped in the dark is refused; with the power back the same drop works.
  breaker();
  ASSERT_EQ(clip("_breakerMC").currentFrame(), S::BREAKER_OFF);
  take("_nightHitAreaMC", S::ITEM_NO_NIGHT);
  slide("_leftBtn", 1);
  dropItemOn(S::ITEM_NO_NIGHT, "_shTreeRoleMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_GT(slotOf(S::ITEM_NO_NIGHT), 0);
  slide("_rightBtn", 2);
  breaker();
  slide("_leftBtn", 1);
  dropItemOn(S::ITEM_NO_NIGHT, "_shTreeRoleMC");
  EXPECT_EQ(step(), S::STEP_BAD_NIGHT);
  waitEnding("BAD2");
  expectEnding("BAD2", {2});
}

TEST_F(GekidanPlay, RetryStartsAfresh) {
  enter();
  take("_posterHitAreaMC", S::ITEM_NO_POSTER);
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_EQ(slotOf(S::ITEM_NO_POSTER), 0) << "the flyer is back in the audience";
  EXPECT_TRUE(clip("_audienceMC._posterMC").visible());
  tapObject("_posterHitAreaMC");
  EXPECT_TRUE(scene->itemGetPopup()) << "the first tap is taken";
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(GekidanPlay, DropsRefused) {
  enter();
  auto item = ItemMC::create();
  auto at = [&](int n, const std::string& path) {
    rt::Point p = centreOf(path);
    item->_start(bmp(n));
    item->setPosition(p.x, p.y);
    return item;
  };
  EXPECT_FALSE(stage->hitCheck(at(S::ITEM_NO_POSTER, "_shTreeRoleMC"))) << "the flyer is not for the hero";
  EXPECT_FALSE(stage->hitCheck(at(S::ITEM_NO_KEY, "_shTreeRoleMC")));
  EXPECT_FALSE(stage->hitCheck(at(S::ITEM_NO_KIGURUMI, "_doorHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(at(S::ITEM_NO_NIGHT, "_doorHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(at(6, "_shTreeRoleMC"))) << "no such item";
  EXPECT_EQ(step(), S::STEP_TAIKI);
  // The flyer to the actor while his suit is off is refused.
  slide("_rightBtn", 2);
  take("_heroStandHitAreaMC", S::ITEM_NO_SUIT);
  EXPECT_FALSE(stage->hitCheck(at(S::ITEM_NO_POSTER, "_heroStandHitAreaMC")));
  EXPECT_EQ(stage->getOtherHeroSuitPoseFlg(), 0);
  // Outside the idle step nothing is taken.
  slide("_leftBtn", 1);
  dropItemOn(S::ITEM_NO_SUIT, "_shTreeRoleMC");
  ASSERT_EQ(step(), S::STEP_BAD_HERO);
  EXPECT_FALSE(stage->hitCheck(at(S::ITEM_NO_NIGHT, "_shTreeRoleMC")));
  EXPECT_EQ(step(), S::STEP_BAD_HERO);
}

// The art against what the steps wait for.
TEST(GekidanArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  EXPECT_EQ(lib.timeline(at("_friendsClearMC"))->frames, 163);
  EXPECT_TRUE(stageart::hasAction(lib, at("_friendsClearMC"), 36, rt::FrameAction::Kind::PlayChild, "_friendsMC"));
}

}  // namespace
