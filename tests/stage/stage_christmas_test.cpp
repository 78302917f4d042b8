// Stage 23, the Christmas party on two stacked tiles, played through the real play scene and
// the real pointer path: the cup's way from the table to the snow, the microwave and the fire
// (CLEAR1), the four foods and the cracker (BAD1 to BAD4), the fire's crackle switched by the
// slides, the microwave door, the wreath, refused drops and lost taps, a retry, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>

#include "game/lib/Pro.h"
#include "game/scenes/GameScene.h"
#include "game/stage/STAGE_CHRISTMAS.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_CHRISTMAS;

// Used both as the fixture's stage argument and as the key for the sticker lookup, so the two
// cannot drift apart.
constexpr int kStage = 23;
// The stage's y at rest with the room in view; the roof rests at y 0. A slide moves the whole
// stage, so y tells which tile is shown.
constexpr double kRoomY = -1420;
// These tags build dragged copies for the drop test, while the item numbers below find the slot in
// which the play scene holds the cup.
const char* const kCupEmpty = "ITEM_BMP_CHRISTMAS_1";
const char* const kCupIce = "ITEM_BMP_CHRISTMAS_2";
const char* const kCupWater = "ITEM_BMP_CHRISTMAS_3";
constexpr int kEmpty = S::ITEM_NO_CUP_EMPTY;
constexpr int kIce = S::ITEM_NO_CUP_ICE;
constexpr int kWater = S::ITEM_NO_CUP_WATER;

// Helpers here that use ASSERT macros return only from themselves on failure, so the calling test
// runs on and may report follow-up failures.
class PartyPlay : public playfix::StageItemPlay<S, kStage, 5> {
 protected:
  // Looks at the newest crackle channel only. A sound that was never started and one that has
  // stopped both read as false.
  bool crackling() {
    auto* c = game.runtime->fakeSound()->latest("SE_TAKIBI");
    return c && c->playing;
  }
  // The frame of the first trace line holding `text`, -1 when none.
  long frameOf(const std::string& text) {
    // std::stol reads the leading digits, so this relies on each trace line starting with its
    // frame number. The first match wins: a later repeat of the same event is not seen, which is
    // why repeats are checked by count.
    for (auto& l : game.runtime->trace().lines())
      if (l.find(text) != std::string::npos) return std::stol(l);
    return -1;
  }
  int traced(const std::string& text) { return game.traceCount(text); }
  // The empty cup taken from the table.
  void takeCup() {
    // The popup is closed before the checks, so the slot is read with the play scene back in
    // normal play. As the first item, the cup must land in slot 1.
    tapObject("_cupHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_cupMC").visible());
    EXPECT_FALSE(clip("_cupHitAreaMC").visible());
    EXPECT_EQ(slotOf(kEmpty), 1);
  }
  // Up on the roof, the snow scooped, back down in the room with the cup of snow.
  void scoopSnow() {
    // The slot is looked up again for the drop instead of being assumed, and the popup is closed
    // before sliding down, so callers get the room back with nothing open.
    slide("_upBtn", S::TILE_ROOF);
    dropSlotOn(slotOf(kEmpty), "_snowHitAreaMC");
    ASSERT_EQ(step(), S::STEP_ICE_SCOOP);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    closeItemPopup();
    slide("_downBtn", S::TILE_ROOM);
  }
  // A tap toggles the door, so a blind tap would shut one that is already open. Checking the frame
  // first lets this be called in either state.
  void openMicroWave() {
    if (clip("_microWaveMC").currentFrame() == S::MICRO_WAVE_CLOSED) tapObject("_microWaveHitAreaMC");
    ASSERT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_OPEN);
  }
  // Only up and down matter: with two stacked tiles, left and right are already hidden at the
  // start.
  bool moveButtonsHidden() { return !shown("_upBtn") && !shown("_downBtn"); }
};

TEST_F(PartyPlay, StartsInTheRoomWithTheFireCrackling) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), S::TILE_ROOM);
  EXPECT_DOUBLE_EQ(stage->y(), kRoomY);
  EXPECT_TRUE(shown("_upBtn"));
  EXPECT_FALSE(shown("_downBtn"));
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_FALSE(shown("_rightBtn"));
  EXPECT_EQ(stage->getTakibiSeFlg(), 1);
  EXPECT_TRUE(crackling());
  // Exactly one start: a count above 1 would mean that the idle step starts the sound again on
  // later ticks.
  EXPECT_EQ(traced("sound.se.play name=SE_TAKIBI"), 1);
  for (auto* on : {"_shCrackerMC", "_friendsNormalMC", "_tableMC", "_chairMC", "_cupMC", "_saraMC", "_windowMC",
                   "_snowProductMC", "_snowAnimMC", "_kemuriMC", "_danroFireMC", "_treeMC", "_leaseMC",
                   "_microWaveMC", "_cupHitAreaMC", "_beefHitAreaMC", "_cakeHitAreaMC", "_chickenHitAreaMC",
                   "_crackerHitAreaMC", "_leaseHitAreaMC", "_microWaveHitAreaMC"})
    EXPECT_TRUE(clip(on).visible()) << on;
  // The snow and fireplace areas begin hidden, unlike the areas that answer taps. They serve as
  // targets for dropped cups.
  for (auto* off : {"_crackerBadMC", "_shCakeEatMC", "_shCakeHandMC", "_shChickenEatMC", "_shChickenHandMC",
                    "_shBeefEatMC", "_shBeefHandMC", "_shClearMC", "_friendsFallMC", "_friendsClearMC",
                    "_cupFireFightingMC", "_snowScoopMC", "_danroFireFightingMC", "_microWaveSnowInMC",
                    "_snowHitAreaMC", "_danroHitAreaMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  for (auto* moving : {"_windowMC", "_snowAnimMC", "_kemuriMC", "_danroFireMC", "_treeMC"})
    EXPECT_TRUE(clip(moving).isPlaying()) << moving;
  // Both are visible but must stand still until tapped, since their clips are what the cracker and
  // wreath taps set going.
  EXPECT_FALSE(clip("_shCrackerMC").isPlaying());
  EXPECT_FALSE(clip("_leaseMC").isPlaying());
  EXPECT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_CLOSED);
  EXPECT_TRUE(scene->slot(1)->itemTag.empty()) << "no item at the start";
}

// Each slide switches the crackle once, on the slide's first tick.
TEST_F(PartyPlay, TheFireCracklesOnlyWhileTheRoomIsShown) {
  enter();
  // Taps the button directly and steps frame by frame, because the checks below have to look
  // inside the slide and not after it.
  game.tap("_upBtn");
  ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 1; }, 5), 0);
  game.frames(1);
  // The tile line marks the frame on which the slide was ordered. If it is traced on frame 40, the
  // stop must be on frame 41: neither with the order nor at the end of the slide.
  long slid = frameOf("play.tile tile=1");
  ASSERT_GE(slid, 0);
  EXPECT_EQ(frameOf("sound.stop name=SE_TAKIBI"), slid + 1) << "stopped on the slide's first tick";
  EXPECT_EQ(stage->getTakibiSeFlg(), 0);
  EXPECT_FALSE(crackling());
  ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0; }, 40), 0);
  EXPECT_DOUBLE_EQ(stage->y(), 0);
  // Idle frames after the slide would reveal a crackle that is switched on every tick and not once
  // per slide.
  game.frames(10);
  EXPECT_FALSE(crackling()) << "silent on the roof";
  EXPECT_EQ(traced("sound.stop name=SE_TAKIBI"), 1);

  game.tap("_downBtn");
  ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 1; }, 5), 0);
  game.frames(1);
  long down = frameOf("play.tile tile=2");
  ASSERT_GE(down, 0);
  // One start from the entry plus one from this slide makes 2.
  EXPECT_EQ(traced("sound.se.play name=SE_TAKIBI"), 2);
  EXPECT_TRUE(crackling()) << "back on as the slide down begins";
  EXPECT_EQ(stage->getTakibiSeFlg(), 1);
  ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0; }, 40), 0);
  game.frames(10);
  EXPECT_EQ(traced("sound.se.play name=SE_TAKIBI"), 2) << "once per slide";
  EXPECT_EQ(traced("sound.stop name=SE_TAKIBI"), 1);
  EXPECT_DOUBLE_EQ(stage->y(), kRoomY);
}

TEST_F(PartyPlay, Clear1TheCupOfWaterPutsTheFireOutAndTheFriendsDropIn) {
  enter();
  takeCup();
  // The cup is taken once: its place gives nothing more.
  tapObject("_cupHitAreaMC");
  // The popup pointer may be null, which counts as no popup. One that exists must not be in its
  // open state.
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);

  slide("_upBtn", S::TILE_ROOF);
  EXPECT_TRUE(shown("_downBtn"));
  dropSlotOn(slotOf(kEmpty), "_snowHitAreaMC");
  ASSERT_EQ(step(), S::STEP_ICE_SCOOP);
  // The drop itself sets the step, but the clips are checked one frame later, once the step has
  // had a tick to swap them.
  game.frames(1);
  EXPECT_FALSE(clip("_snowProductMC").visible());
  EXPECT_TRUE(clip("_snowScoopMC").visible());
  EXPECT_TRUE(moveButtonsHidden());
  // A slot number of 0 means the item is not held. The empty cup goes as the scoop begins, before
  // the cup of snow is handed over.
  EXPECT_EQ(slotOf(kEmpty), 0) << "used up";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  EXPECT_EQ(playsSinceEntry("SE_SNOW_SCOOP"), 1);
  closeItemPopup();
  EXPECT_EQ(slotOf(kIce), 1);
  EXPECT_TRUE(clip("_snowScoopMC").visible()) << "the scooped snow stays";
  // The clip must stop on its last frame; if it looped, the snow would be scooped again and again
  // behind the idle step.
  EXPECT_EQ(clip("_snowScoopMC").currentFrame(), clip("_snowScoopMC").totalFrames());
  EXPECT_FALSE(clip("_snowScoopMC").isPlaying());
  EXPECT_TRUE(shown("_downBtn")) << "the buttons come back after the scoop";
  slide("_downBtn", S::TILE_ROOM);

  // The closed microwave refuses the snow; opened, it takes it.
  dropSlotOn(slotOf(kIce), "_microWaveHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(slotOf(kIce), 1) << "back in its slot";
  tapObject("_microWaveHitAreaMC");
  EXPECT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_OPEN);
  EXPECT_EQ(playsSinceEntry("SE_MICRO_WAVE_OPEN"), 1);
  // The same drop as before, now accepted. Only the door's frame has changed in between, so the
  // door alone decides.
  dropSlotOn(slotOf(kIce), "_microWaveHitAreaMC");
  ASSERT_EQ(step(), S::STEP_ICE_MELT);
  game.frames(1);
  EXPECT_FALSE(clip("_microWaveMC").visible());
  EXPECT_TRUE(clip("_microWaveSnowInMC").visible());
  EXPECT_TRUE(moveButtonsHidden());
  // The cake and the microwave tapped during the melt are lost, also once idle again.
  tapObject("_cakeHitAreaMC");
  tapObject("_microWaveHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  EXPECT_EQ(playsSinceEntry("SE_MICRO_WAVE_TIN"), 1);
  closeItemPopup();
  // Two idle frames give a wrongly kept tap the chance to act. A kept cake tap would change the
  // step, and a kept microwave tap would shut the door, which the frame check below would catch.
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(slotOf(kWater), 1);
  EXPECT_TRUE(clip("_microWaveMC").visible());
  EXPECT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_OPEN) << "left open after the melt";
  EXPECT_FALSE(clip("_microWaveSnowInMC").visible());
  EXPECT_TRUE(shown("_upBtn"));
  EXPECT_TRUE(crackling()) << "the crackle went on through the popups";

  // A baseline taken just before the last drop, so that requests traced earlier in the run do not
  // count in the comparison at the end.
  const int requestsBefore = traced("field=footerCheckFlg");
  dropSlotOn(slotOf(kWater), "_danroHitAreaMC");
  ASSERT_EQ(step(), S::STEP_FIRE_FIGHTING);
  game.frames(1);
  EXPECT_FALSE(clip("_friendsNormalMC").visible());
  EXPECT_FALSE(clip("_danroFireMC").visible());
  EXPECT_FALSE(clip("_danroFireMC").isPlaying());
  EXPECT_TRUE(clip("_danroFireFightingMC").visible());
  EXPECT_TRUE(clip("_cupFireFightingMC").visible());
  EXPECT_TRUE(clip("_friendsFallMC").isPlaying());
  EXPECT_TRUE(clip("_friendsFallMC").visible()) << "shows itself on its second frame";
  EXPECT_TRUE(moveButtonsHidden());
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStage, 5), 0) << "queued, not yet granted";

  // The crackle is checked at the burn sound and not at the drop: the fire clip is gone on the
  // first tick, but the sound is only required to have ended by now.
  ASSERT_GT(game.framesUntil([&] { return playsSinceEntry("SE_YAKEDO") == 1; }, 60), 0);
  EXPECT_FALSE(crackling()) << "the fire is out";
  // The shake at the friends' landing, from the room's rest and back to it.
  ASSERT_GT(game.framesUntil([&] { return stage->y() != kRoomY; }, 200), 0);
  EXPECT_EQ(playsSinceEntry("SE_TAORERU"), 1);
  // The shake is an offset from the room's resting place: -1420 - 8.5 = -1428.5. An offset from 0
  // would throw the roof into view.
  EXPECT_DOUBLE_EQ(stage->y(), kRoomY - 8.5);
  EXPECT_DOUBLE_EQ(stage->x(), 0.45);
  // With the first displaced tick this makes five, the full length of the shake. Both axes must
  // then be back exactly, with no remainder left over.
  game.frames(4);
  EXPECT_DOUBLE_EQ(stage->y(), kRoomY);
  EXPECT_DOUBLE_EQ(stage->x(), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR; }, 60), 0);
  // The friends' clear scene and the hero's start on the same tick.
  EXPECT_FALSE(clip("_friendsFallMC").visible());
  EXPECT_FALSE(clip("_shCrackerMC").visible());
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_TRUE(clip("_shClearMC").isPlaying());
  // Both clips must be on frame 1 at the step change, or the hero and the friends would run out of
  // time with each other. The friends' visibility is not checked here, as their clip shows itself
  // only on frame 26.
  EXPECT_EQ(clip("_shClearMC").currentFrame(), 1);
  EXPECT_TRUE(clip("_friendsClearMC").isPlaying());
  EXPECT_EQ(clip("_friendsClearMC").currentFrame(), 1);
  waitEnding("CLEAR1");
  EXPECT_EQ(traced("field=footerCheckFlg"), requestsBefore) << "the item bar is never asked down";
  EXPECT_EQ(playsSinceEntry("SE_YAKEDO"), 1);
  expectEnding("CLEAR1", {5});
  expectPictureHeldUntilTheIntroEnds("ClearMC_CHRISTMAS_1");
}

// The cracker and the three foods end the party at once.
struct BadCase {
  // One row per bad ending. The sticker is listed by hand because its number does not follow the
  // tag: BAD2 gives 3, BAD3 gives 4 and BAD4 gives 2.
  const char* area;
  int step;
  const char* eat;   // the hero's clip of the route
  const char* hand;  // his hand, or nullptr
  bool platePulled;  // "SARA_KESU" takes the plate
  const char* tag;
  int sticker;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as BadCase.
// Without it, failures would print the row as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.tag << " from " << c.area; }

// Joins the play helpers with the table row, so each ending runs on a freshly built fixture.
class PartyBad : public PartyPlay, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PartyBad, EndsAtOnceWithItsSticker) {
  const BadCase& c = GetParam();
  enter();
  tapObject(c.area);
  ASSERT_EQ(step(), c.step);
  EXPECT_TRUE(clip(c.eat).visible());
  EXPECT_TRUE(clip(c.eat).isPlaying());
  // The cracker row has no hand, and its route clip is the very clip that the food routes hide, so
  // the hidden check holds for the food rows only.
  if (c.hand) {
    EXPECT_TRUE(clip(c.hand).visible());
    EXPECT_TRUE(clip(c.hand).isPlaying());
    EXPECT_FALSE(clip("_shCrackerMC").visible());
  }
  EXPECT_TRUE(moveButtonsHidden());
  // Another food tapped meanwhile is lost.
  tapObject("_chickenHitAreaMC");
  EXPECT_EQ(step(), c.step);
  // Two ways out: the plate vanishes, or the step reads 0. The second is needed by the rows whose
  // plate stays, which would otherwise never meet the condition.
  ASSERT_GT(game.framesUntil([&] { return !clip("_saraMC").visible() || step() == 0; }, 400), 0);
  EXPECT_EQ(clip("_saraMC").visible(), !c.platePulled);
  waitEnding(c.tag);
  // At least one and not exactly one, so a clip may sound its label more than once.
  EXPECT_GE(playsSinceEntry(c.hand ? "SE_EAT" : "SE_CRACKER"), 1);
  EXPECT_EQ(traced("field=footerCheckFlg"), 0) << "the item bar is never asked down";
  expectEnding(c.tag, {c.sticker});
  // Dropping the first three letters leaves the ending's number: "BAD3" gives "3", hence
  // "BadMC_CHRISTMAS_3".
  expectPictureHeldUntilTheIntroEnds("BadMC_CHRISTMAS_" + std::string(c.tag).substr(3));
}

INSTANTIATE_TEST_SUITE_P(
    Party, PartyBad,
    ::testing::Values(BadCase{"_crackerHitAreaMC", S::STEP_CRACKER_BAD, "_shCrackerMC", nullptr, false, "BAD1", 1},
                      BadCase{"_cakeHitAreaMC", S::STEP_CAKE_BAD, "_shCakeEatMC", "_shCakeHandMC", true, "BAD2", 3},
                      BadCase{"_chickenHitAreaMC", S::STEP_CHICKEN_BAD, "_shChickenEatMC", "_shChickenHandMC", false,
                              "BAD3", 4},
                      BadCase{"_beefHitAreaMC", S::STEP_BEEF_BAD, "_shBeefEatMC", "_shBeefHandMC", true, "BAD4", 2}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(PartyPlay, TheCrackerBurstsOnItsOwnFrame) {
  enter();
  tapObject("_crackerHitAreaMC");
  ASSERT_EQ(step(), S::STEP_CRACKER_BAD);
  EXPECT_TRUE(clip("_crackerBadMC").isPlaying());
  // The burst clip runs from the tap but stays unseen until its own frame 8 shows it. Playing and
  // visible are therefore checked apart.
  EXPECT_FALSE(clip("_crackerBadMC").visible());
  ASSERT_GT(game.framesUntil([&] { return clip("_crackerBadMC").visible(); }, 20), 0);
  EXPECT_EQ(clip("_crackerBadMC").currentFrame(), 8);
}

TEST_F(PartyPlay, TheMicrowaveDoorAndTheWreathInTheIdleStep) {
  enter();
  // Three rounds show that the door toggles for as long as it is tapped, with one sound per tap:
  // three opens and three closes.
  for (int i = 0; i < 3; ++i) {
    tapObject("_microWaveHitAreaMC");
    EXPECT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_OPEN);
    tapObject("_microWaveHitAreaMC");
    EXPECT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_CLOSED);
  }
  EXPECT_EQ(playsSinceEntry("SE_MICRO_WAVE_OPEN"), 3);
  EXPECT_EQ(playsSinceEntry("SE_MICRO_WAVE_CLOSE"), 3);
  // The wreath rings only when it stands still; every tap plays it.
  tapObject("_leaseHitAreaMC");
  EXPECT_TRUE(clip("_leaseMC").isPlaying());
  EXPECT_EQ(playsSinceEntry("SE_SUZU"), 1);
  tapObject("_leaseHitAreaMC");
  EXPECT_EQ(playsSinceEntry("SE_SUZU"), 1) << "still swinging";
  EXPECT_TRUE(clip("_leaseMC").isPlaying());
  // The next ring counts only after the swing has ended by itself, which also shows that the clip
  // does not loop.
  ASSERT_GT(game.framesUntil([&] { return !clip("_leaseMC").isPlaying(); }, 60), 0);
  tapObject("_leaseHitAreaMC");
  EXPECT_EQ(playsSinceEntry("SE_SUZU"), 2);
  EXPECT_TRUE(clip("_leaseMC").isPlaying());
  EXPECT_EQ(step(), S::STEP_TAIKI);
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(PartyPlay, EachCupOnlyWhereItBelongs) {
  enter();
  for (auto* wrong : {"_danroHitAreaMC", "_microWaveHitAreaMC", "_cakeHitAreaMC"})
    EXPECT_FALSE(stage->hitCheck(itemOn(kCupEmpty, wrong))) << "empty cup on " << wrong;
  // The door is opened first, so that the refusals on the microwave below come from the wrong cup
  // and not from a closed door.
  tapObject("_microWaveHitAreaMC");
  for (auto* wrong : {"_snowHitAreaMC", "_danroHitAreaMC"})
    EXPECT_FALSE(stage->hitCheck(itemOn(kCupIce, wrong))) << "cup of snow on " << wrong;
  for (auto* wrong : {"_snowHitAreaMC", "_microWaveHitAreaMC"})
    EXPECT_FALSE(stage->hitCheck(itemOn(kCupWater, wrong))) << "cup of water on " << wrong;
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_CHRISTMAS_4", "_danroHitAreaMC"))) << "no such item";
  // A refusal must also leave no trace: the step and the clips that an accepted drop would change
  // are still as they were.
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(clip("_snowProductMC").visible());
  EXPECT_TRUE(clip("_danroFireMC").visible());
  // Nothing is taken while a route runs.
  tapObject("_beefHitAreaMC");
  ASSERT_EQ(step(), S::STEP_BEEF_BAD);
  // Both pairs are the right cup on the right place, so only the running step can be the reason
  // for the refusal.
  EXPECT_FALSE(stage->hitCheck(itemOn(kCupWater, "_danroHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(itemOn(kCupEmpty, "_snowHitAreaMC")));
  EXPECT_EQ(step(), S::STEP_BEEF_BAD);
}

TEST_F(PartyPlay, RetryStartsAsAFirstEntry) {
  enter();
  takeCup();
  scoopSnow();
  openMicroWave();
  // The state is disturbed on purpose before the retry: cup taken, snow scooped, door open. Each
  // of these is checked below for its reset.
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), S::TILE_ROOM);
  EXPECT_TRUE(clip("_cupMC").visible());
  EXPECT_TRUE(clip("_snowProductMC").visible());
  EXPECT_FALSE(clip("_snowScoopMC").visible());
  EXPECT_EQ(clip("_microWaveMC").currentFrame(), S::MICRO_WAVE_CLOSED);
  EXPECT_TRUE(scene->slot(1)->itemTag.empty());
  EXPECT_TRUE(crackling());
  EXPECT_EQ(stage->getTakibiSeFlg(), 1);
}

// The art against what the steps wait for.
TEST(PartyArt, StandsWhereTheStepsWait) {
  // Reads the art straight from the asset directory without a play scene, so a changed timeline
  // fails here by name and not as a timeout in a play test.
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // The clip classes' own frame scripts.
  EXPECT_EQ(lib.timeline(at("_friendsFallMC"))->frames, 122);
  EXPECT_EQ(lib.timeline(at("_friendsClearMC"))->frames, 167);
  EXPECT_EQ(lib.timeline(at("_crackerBadMC"))->frames, 103);
  // The same frame 8 that the cracker test sees in play; the two numbers must change together.
  EXPECT_TRUE(stageart::hasAction(lib, at("_crackerBadMC"), 8, rt::FrameAction::Kind::Show));
  EXPECT_TRUE(stageart::hasAction(lib, at("_friendsClearMC"), 26, rt::FrameAction::Kind::Show));
  EXPECT_TRUE(stageart::hasAction(lib, at("_cupFireFightingMC"), 24, rt::FrameAction::Kind::StopHide));
  // The shake has run its five ticks before the friends have landed.
  EXPECT_LE(stageart::labelFrame(lib, at("_friendsFallMC"), "GAMEN_YURE"), 122 - 5);
  // The microwave keeps its closed door until the first tap.
  EXPECT_TRUE(stageart::hasAction(lib, at("_microWaveMC"), 1, rt::FrameAction::Kind::Stop));
  std::set<std::string> sounds;
  for (auto& [label, _] : S::SOUND_TABLE) sounds.insert(label);
  // Each finding becomes a failure of its own without ending the test, so one run lists them all.
  for (auto& e : stageart::soundLabelsOnStandingFrames(lib, S::SYMBOL, sounds)) ADD_FAILURE() << e;
  for (auto* end : {"ClearMC_CHRISTMAS_1", "BadMC_CHRISTMAS_1", "BadMC_CHRISTMAS_2", "BadMC_CHRISTMAS_3",
                    "BadMC_CHRISTMAS_4"})
    EXPECT_TRUE(stageart::standsOnLastFrame(lib, end)) << end;
  // One bitmap for each of the three cup tags used above.
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(lib.hasBitmap("ITEM_BMP_CHRISTMAS_" + std::to_string(n)));
}

}  // namespace
