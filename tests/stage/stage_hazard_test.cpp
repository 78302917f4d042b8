// Stage 19, the zombie classroom, played through the real play scene and the real pointer
// path: each of its six endings, the mask put on and taken off, the radio and its music, the
// puddle's mud, the CLEAR's black pause, the taps and drops it refuses, a retry, and the art
// facts its steps rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/stage/STAGE_HAZARD.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_HAZARD;

constexpr int kStage = 19;
// The fade sequence's steps.
constexpr int kFadeIn = 10000;
// Step held for one second once the screen is black. The CLEAR test waits for it to begin, then
// counts exactly fps ticks until it ends.
constexpr int kFadeDelay = 10002;

// Fixture shared by the play tests; its helpers are meant to be called after enter(). An ASSERT
// that fails inside a helper returns from that helper only, so the test body goes on and later
// checks may fail as a consequence. Read the first failure first.
class HazardPlay : public playfix::StageItemPlay<S, kStage, 4> {
 protected:
  // The tests run their own frames after a tap, usually game.frames(1), so that they can look at
  // the step a tap leads to before it moves on.
  HazardPlay() { tapFrames = 0; }
  // The poster is the stage's one item: it stands in bar slot 1.
  void dropSlotAt(double x, double y) { StageItemPlay::dropSlotAt(1, x, y); }
  // This overload hides the base's function of the same name, so the base one has to be called by
  // its qualified name. The same holds for dropSlotAt above and slide below.
  void dropSlotOn(const std::string& path) { StageItemPlay::dropSlotOn(1, path); }
  // The poster off the wall and into the item bar.
  void takePoster() {
    tapObject("_posterHitAreaMC");
    closeItemPopup();
    ASSERT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HAZARD_1");
    EXPECT_FALSE(clip("_posterMC").visible());
  }
  // The area is the drop target first and the proof afterwards: it is still hidden when the poster
  // is dropped on it, and it shows once the mask is on. From then on a tap on it takes the mask
  // off again. Needs the poster in slot 1 and the idle step, since a drop in another step is
  // refused.
  void maskOn(const std::string& area) {
    dropSlotOn(area);
    ASSERT_EQ(stage->getPosterFaceFlg(), 1);
    EXPECT_TRUE(clip(area).visible());
    EXPECT_TRUE(scene->slot(1)->itemTag.empty()) << "the poster leaves the bar";
  }
  // Has to start from the idle step and hands back in it. The last two frames let what follows the
  // dance settle, such as the move buttons coming back, before a caller acts.
  void radioOn() {
    tapObject("_razikaseHitAreaMC");
    game.frames(1);
    ASSERT_EQ(step(), S::STEP_DANCE_START);
    // The result is a frame count, and one that is not above 0 means the idle step was not reached
    // within the 200 frames.
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0) << "the dance does not end";
    game.frames(2);
  }
  void slide(const char* button, int toTile) { StageItemPlay::slide(button, toTile, 1, 120); }
  // Out through the door from tile 2: it opens, and a second later the view slides back
  // to the hero's tile.
  void door() {
    slide("_rightBtn", 2);
    // Counted after the slide and before the tap, so exactly one more play belongs to this
    // opening.
    int opens = playsSinceEntry("SE_KINZOKU_DOOR_OPEN");
    tapObject("_escapeZoneHitAreaMC");
    game.frames(1);
    ASSERT_EQ(step(), S::STEP_DOOR_OPEN_DELAY);
    EXPECT_EQ(playsSinceEntry("SE_KINZOKU_DOOR_OPEN"), opens + 1);
    EXPECT_TRUE(clip("_doorOpenMC").visible());
    EXPECT_FALSE(clip("_doorCloseMC").visible());
    EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TILE_MOVE_DELAY; }, 60), 0);
    EXPECT_EQ(stage->getDelayCnt(), game.main->fps);
    // Waits for the step to change without naming the next one, because that depends on the route:
    // a clean hero gets up first (STEP_SH_DETEKURU), a muddy bare-faced one goes to
    // STEP_BAD_DEBU_ZOMBI, a muddy masked one to STEP_CLEAR_WALK. Callers check it after the one
    // extra frame below.
    ASSERT_GT(game.framesUntil([&] { return step() != S::STEP_TILE_MOVE_DELAY; }, 120), 0);
    EXPECT_EQ(stage->getTileNowNo(), 1);
    game.frames(1);
    EXPECT_FALSE(shown("_leftBtn"));
    EXPECT_FALSE(shown("_rightBtn"));
  }
  // The friends lunge from where they stood.
  void expectFriendsAttack() {
    // Meant for after waitEnding: the standing clips must have given way to the lunging ones, for
    // both friends. The sound is only required at least once.
    EXPECT_FALSE(clip("_yokyaNormalMC").visible());
    EXPECT_FALSE(clip("_kidoriNormalMC").visible());
    EXPECT_TRUE(clip("_yokyaOsoikakariMC").visible());
    EXPECT_TRUE(clip("_kidoriOsoikakariMC").visible());
    EXPECT_GE(playsSinceEntry("SE_ZOMBI_OSOIKAKARI"), 1);
  }
  // True only if every layer agrees, so a half-switched set fails for both true and false. An
  // empty list would pass for both, which is why the first test pins the count at 16.
  bool masksShown(bool on) {
    for (auto& l : stage->maskLayers())
      if (l->visible() != on) return false;
    return true;
  }

};

TEST_F(HazardPlay, StartsIdleOnTile1WithTheHeroSeatedBareFaced) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_EQ(stage->maskLayers().size(), 16u);
  EXPECT_TRUE(masksShown(false));
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_shHitAreaMC").visible());
  EXPECT_FALSE(clip("_shMizutamariHitAreaMC").visible());
  EXPECT_TRUE(clip("_mizuSitatariMC").isPlaying());
  EXPECT_FALSE(clip("_debuNormalMC").isPlaying());
  EXPECT_TRUE(shown("_rightBtn"));
  // Two seconds of frames, enough for at least one drip to be heard.
  game.frames(game.main->fps * 2);
  EXPECT_GE(playsSinceEntry("SE_SUITEKI"), 1) << "the drip is heard while idle";
}

// With no radio the fat zombie plays no part: the friends catch the hero, whether he leaves by the
// door here or by the puddle in BAD2.
TEST_F(HazardPlay, Bad1TheDoorWithoutTheRadio) {
  enter();
  door();
  EXPECT_EQ(step(), S::STEP_SH_DETEKURU);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shWalkDetekuruMC").visible());
  EXPECT_GE(playsSinceEntry("SE_TATIAGARI"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_BAD_TOMO_ZOMBI; }, 100), 0);
  EXPECT_TRUE(clip("_shBadEscapeTomoZombiMC").visible());
  EXPECT_FALSE(clip("_shBadMizutamariTomoZombiMC").visible());
  // The count is taken once the attack step has begun and compared after the ending, so drips from
  // the earlier idle time do not matter.
  int drips = playsSinceEntry("SE_SUITEKI");
  waitEnding("BAD1");
  expectFriendsAttack();
  EXPECT_EQ(playsSinceEntry("SE_SUITEKI"), drips) << "no drip outside the idle step";
  expectEndingRecorded("BAD1", {1});
}

TEST_F(HazardPlay, Bad2ThePuddleWithTheMaskButNoRadio) {
  enter();
  takePoster();
  maskOn("_shHitAreaMC");
  EXPECT_TRUE(masksShown(true));
  tapObject("_mizutamariHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_SH_DETEKURU);
  EXPECT_FALSE(clip("_mizutamariHitAreaMC").visible());
  EXPECT_GE(scene->footerStat, 3) << "without the radio the item bar goes down";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_BAD_TOMO_ZOMBI; }, 100), 0);
  EXPECT_TRUE(clip("_shBadMizutamariTomoZombiMC").visible());
  // The poster inside the walk clip is a separate child from the mask layers, so it has to be
  // switched on as well for the hero to keep his mask on this route.
  EXPECT_TRUE(clip("_shBadMizutamariTomoZombiMC._walkMC._posterMC").visible());
  waitEnding("BAD2");
  expectFriendsAttack();
  // Like the door, without opening it or sliding the view.
  EXPECT_TRUE(clip("_doorCloseMC").visible());
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_EQ(game.traceCount("play.tile"), 0);
  expectEndingRecorded("BAD2", {1});
}

TEST_F(HazardPlay, Bad3TheRadioThenTheDoorCleanAndBareFaced) {
  enter();
  // Taken after entry, so the stage music's own start is already in the count and the radio must
  // add exactly one. The same sum is checked again at the ending to show that the route does not
  // restart the music.
  int mains = game.plays("BGM_MAIN");
  radioOn();
  EXPECT_EQ(game.plays("BGM_MAIN"), mains + 1) << "the radio's music replaces the stage music at once";
  EXPECT_EQ(stage->bgmChangeFlg, 1);
  EXPECT_FALSE(clip("_razikaseHitAreaMC").visible()) << "the radio stays on";
  EXPECT_TRUE(clip("_razikaseOnMC").visible());
  door();
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_BAD_DEBU_ZOMBI; }, 100), 0);
  EXPECT_TRUE(clip("_shBadEscapeDebuZombiMC").visible());
  // Both conditions are needed: the tile number names where the view is going, and a move flag of
  // 0 says that the slide is over.
  ASSERT_GT(game.framesUntil([&] { return stage->getTileNowNo() == 2 && stage->getTileMoveFlg() == 0; }, 200), 0)
      << "the view follows the hero right";
  game.frames(2);
  EXPECT_FALSE(shown("_leftBtn")) << "the move buttons stay hidden after the route's slide";
  waitEnding("BAD3");
  EXPECT_TRUE(clip("_debuPosterDakeOsouMC").visible());
  EXPECT_FALSE(clip("_debuNormalMC").visible());
  EXPECT_FALSE(clip("_debuPosterDakeOsouMC._shMC._posterMC").visible());
  EXPECT_EQ(game.plays("BGM_MAIN"), mains + 1);
  expectEndingRecorded("BAD3", {2, 3});
}

// Differs from BAD3 only by the mask. The same attack clip plays in both, and its nested poster
// tells them apart: visible here, hidden there.
TEST_F(HazardPlay, Bad4TheRadioThenTheDoorMaskedButClean) {
  enter();
  takePoster();
  radioOn();
  maskOn("_shHitAreaMC");
  door();
  waitEnding("BAD4");
  EXPECT_TRUE(clip("_debuPosterDakeOsouMC").visible());
  EXPECT_TRUE(clip("_debuPosterDakeOsouMC._shMC._posterMC").visible());
  expectEndingRecorded("BAD4", {2, 3});
}

TEST_F(HazardPlay, Bad5MuddyButBareFaced) {
  enter();
  radioOn();
  // Saved before the tap, because this puddle visit comes back to the idle step and play goes on.
  // Without the radio the same tap leads to BAD2 and lowers the bar.
  const int bar = scene->footerStat;
  tapObject("_mizutamariHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_SH_DETEKURU);
  EXPECT_EQ(scene->footerStat, bar) << "with the radio on the item bar stays where it was";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_MIZUTAMARI_BASYABASYA; }, 100), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  EXPECT_EQ(stage->getDoroPackFlg(), 1);
  EXPECT_GE(playsSinceEntry("SE_MIZU_ZITABATA"), 1);
  EXPECT_TRUE(clip("_shWalkMizutamariMC._bozenMC").visible());
  EXPECT_FALSE(clip("_mizutamariHitAreaMC").visible()) << "the puddle is done with";
  game.frames(2);
  EXPECT_TRUE(shown("_rightBtn"));
  door();
  // The hero has already left his seat for the puddle, so the door leads straight to the attack
  // step, with no getting-up step as in BAD1.
  EXPECT_EQ(step(), S::STEP_BAD_DEBU_ZOMBI);
  EXPECT_FALSE(clip("_shWalkMizutamariMC").visible());
  EXPECT_TRUE(clip("_shBadEscapeDebuZombiDoroMC").visible());
  waitEnding("BAD5");
  EXPECT_TRUE(clip("_debuDoroDakeOsouMC").visible());
  EXPECT_FALSE(clip("_debuPosterDakeOsouMC").visible());
  expectEndingRecorded("BAD5", {2, 3});
}

TEST_F(HazardPlay, Clear1MaskedAndMuddyPastThePuzzledFatZombie) {
  enter();
  takePoster();
  radioOn();
  tapObject("_mizutamariHitAreaMC");
  // The idle step alone would not do: the stage is still in it when the tap is made. The mud flag
  // tells the return from the puddle apart from the start.
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI && stage->getDoroPackFlg() == 1; }, 300), 0);
  // The mask goes on at the puddle now.
  EXPECT_FALSE(stage->hitCheck(nullptr));
  // The hero no longer sits at his desk, so the drop goes to the puddle's area, and the seat's own
  // area must stay hidden.
  maskOn("_shMizutamariHitAreaMC");
  EXPECT_FALSE(clip("_shHitAreaMC").visible());
  door();
  EXPECT_EQ(step(), S::STEP_CLEAR_WALK);
  EXPECT_TRUE(clip("_shWalkClearMC").visible());
  ASSERT_GT(game.framesUntil([&] { return clip("_debuGimonMC").visible(); }, 300), 0);
  EXPECT_FALSE(clip("_debuNormalMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 300), 0);
  // No hold at full black: the end scene comes in on the first black tick.
  int ticks = game.framesUntil([&] { return step() == kFadeDelay; }, 60);
  EXPECT_EQ(ticks, 20);
  EXPECT_TRUE(clip("_clearEndMC").visible());
  EXPECT_TRUE(clip("_fadeMC").visible());
  // The end scene is already in place under the black but stands still. It starts only when the
  // fade has gone, so none of it plays unseen.
  EXPECT_FALSE(clip("_clearEndMC._shMC").isPlaying());
  // The black lasts one second, counted from the tick on which the end scene came in.
  EXPECT_EQ(game.framesUntil([&] { return step() != kFadeDelay; }, 60), game.main->fps);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR_YUMEOTI; }, 60), 0);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_TRUE(clip("_clearEndMC._shMC").isPlaying());
  waitEnding("CLEAR1", 200);
  auto& sh = clip("_clearEndMC._shMC");
  EXPECT_EQ(sh.currentFrame(), sh.totalFrames());
  expectEndingRecorded("CLEAR1", {2, 4});
}

TEST_F(HazardPlay, TheMaskGoesOnAndOffAnyNumberOfTimes) {
  enter();
  takePoster();
  // The second round starts from what the first left behind, so a flag, layer or bar slot that was
  // not put back would show up here.
  for (int round = 0; round < 2; ++round) {
    maskOn("_shHitAreaMC");
    EXPECT_TRUE(masksShown(true));
    tapObject("_shHitAreaMC");
    // Getting the poster back opens the item popup, just as taking it off the wall does, and it
    // has to be closed before play goes on.
    closeItemPopup();
    EXPECT_EQ(stage->getPosterFaceFlg(), 0);
    EXPECT_TRUE(masksShown(false));
    EXPECT_FALSE(clip("_shHitAreaMC").visible());
    EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HAZARD_1");
  }
}

TEST_F(HazardPlay, WindowsRattleAndSoundOnlyWhenStill) {
  enter();
  tapObject("_windowLeftHitAreaMC");
  game.frames(1);
  EXPECT_EQ(playsSinceEntry("SE_MADO_AKANAI"), 1);
  EXPECT_TRUE(clip("_windowLeftMC").isPlaying());
  tapObject("_windowLeftHitAreaMC");
  game.frames(1);
  EXPECT_EQ(playsSinceEntry("SE_MADO_AKANAI"), 1) << "still rattling: no new sound";
  // The left window is let come to rest before the right one is tapped, so the second sound cannot
  // be put down to a rattle still running.
  ASSERT_GT(game.framesUntil([&] { return !clip("_windowLeftMC").isPlaying(); }, 60), 0);
  tapObject("_windowRightHitAreaMC");
  game.frames(1);
  EXPECT_EQ(playsSinceEntry("SE_MADO_AKANAI"), 2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
}

TEST_F(HazardPlay, TapsAndDropsOutsideTheIdleStepAreLost) {
  enter();
  takePoster();
  // Tapped directly and not through radioOn(), which would wait until the dance is over; this test
  // needs to act during it.
  tapObject("_razikaseHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), S::STEP_DANCE_START);
  EXPECT_FALSE(shown("_rightBtn"));
  // The poster on the hero while the friends dance goes back to the bar.
  dropSlotOn("_shHitAreaMC");
  EXPECT_EQ(stage->getPosterFaceFlg(), 0);
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HAZARD_1");
  tapObject("_windowLeftHitAreaMC");
  game.frames(1);
  EXPECT_FALSE(clip("_windowLeftMC").isPlaying());
  EXPECT_EQ(playsSinceEntry("SE_MADO_AKANAI"), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 200), 0);
  game.frames(2);
  EXPECT_TRUE(shown("_rightBtn")) << "the move buttons are back after the dance";
  EXPECT_FALSE(clip("_windowLeftMC").isPlaying()) << "the latched tap was not kept for later";
  // While the hero walks to the puddle.
  tapObject("_mizutamariHitAreaMC");
  game.frames(2);
  ASSERT_EQ(step(), S::STEP_SH_DETEKURU);
  dropSlotOn("_shHitAreaMC");
  EXPECT_EQ(stage->getPosterFaceFlg(), 0);
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HAZARD_1");
  // Nowhere near the hero, in the idle step: refused.
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 300), 0);
  game.frames(2);
  // This drop is made in the idle step, so it is the place that gets it refused and not the
  // timing.
  dropSlotOn("_escapeZoneHitAreaMC");
  EXPECT_EQ(stage->getPosterFaceFlg(), 0);
  // Muddy: the place he left takes no mask any more.
  dropSlotAt(centreOf("_shHitAreaMC").x, centreOf("_shHitAreaMC").y);
  EXPECT_EQ(stage->getPosterFaceFlg(), 0);
}

TEST_F(HazardPlay, TheIdleStepTakesTapsDuringASlide) {
  enter();
  game.tap("_rightBtn");
  game.frames(1);
  ASSERT_EQ(stage->getTileMoveFlg(), 1) << "the view is sliding";
  // A quick tap: the window moves under a slower finger.
  rt::Point p = centreOf("_windowRightHitAreaMC");
  // Press and release come with no frame between them, and the point is worked out just before, so
  // the sliding view cannot carry the window away from under the tap.
  game.driver->press(p.x, p.y);
  game.driver->release(p.x, p.y);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_EQ(playsSinceEntry("SE_MADO_AKANAI"), 1);
  EXPECT_TRUE(clip("_windowRightMC").isPlaying());
}

TEST_F(HazardPlay, RetryStartsIdleWithEverythingBack) {
  enter();
  takePoster();
  // Taking the poster and switching on the radio first gives the retry something to undo: the
  // music flag, the hidden radio area, the missing poster and the filled slot.
  radioOn();
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getMusicPlayFlg(), 0);
  EXPECT_TRUE(clip("_posterMC").visible());
  EXPECT_TRUE(clip("_razikaseHitAreaMC").visible());
  EXPECT_TRUE(clip("_yokyaNormalMC").visible());
  EXPECT_TRUE(scene->slot(1)->itemTag.empty());
  tapObject("_posterHitAreaMC");
  closeItemPopup();
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HAZARD_1");
}

// --- the art against what the steps wait for

class HazardArt : public ::testing::Test {
 protected:
  // The library is loaded once for the suite and then only read by the tests. Load errors are kept
  // here and reported by the first test, one failure for each.
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  // Turns a clip's path within the stage symbol into the name of the symbol it uses. Two paths can
  // give the same name, as the two friend-zombie routes do.
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, S::SYMBOL, path); }
  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* HazardArt::lib = nullptr;
std::vector<std::string> HazardArt::loadErrors;

TEST_F(HazardArt, LoadsAndMeetsTheDeclaredNeeds) {
  for (auto& e : loadErrors) ADD_FAILURE() << e;
  EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_HAZARD_1"));
  EXPECT_FALSE(lib->hasBitmap("ITEM_BMP_HAZARD_2"));
  for (auto& [label, actions] : S::SOUND_TABLE)
    for (auto& a : actions) EXPECT_TRUE(lib->hasSound(a.name)) << label;
  for (const char* e : {"ClearMC_HAZARD_1", "BadMC_HAZARD_1", "BadMC_HAZARD_2", "BadMC_HAZARD_3", "BadMC_HAZARD_4",
                        "BadMC_HAZARD_5"}) {
    EXPECT_TRUE(lib->timeline(e)) << e;
  }
}

TEST_F(HazardArt, RouteCuesComeInOrder) {
  // The route clips' cues come in order, before each clip stops.
  struct Cues {
    const char* path;
    std::vector<const char*> labels;
  } routes[] = {{"_shBadEscapeTomoZombiMC", {"TOMO_ZOMBI_START", "RESULT_START"}},
                {"_shBadMizutamariTomoZombiMC", {"TOMO_ZOMBI_START", "RESULT_START"}},
                {"_shBadEscapeDebuZombiMC", {"TILE_MIGI_MOVE", "DEBU_ZOMBI_START", "RESULT_START"}},
                {"_shBadEscapeDebuZombiDoroMC", {"TILE_MIGI_MOVE", "DEBU_ZOMBI_START", "RESULT_START"}},
                {"_shWalkClearMC", {"TILE_MIGI_MOVE", "DEBU_GIMON", "FADE_START"}}};
  for (auto& r : routes) {
    // Starts again at 0 for each clip. Frames must rise strictly, so two cues on the same frame
    // fail as well as two in the wrong order.
    int last = 0;
    auto stops = stageart::stopFrames(*lib->timeline(at(r.path)));
    for (auto* l : r.labels) {
      int f = stageart::labelFrame(*lib, at(r.path), l);
      EXPECT_GT(f, last) << r.path << " " << l;
      EXPECT_FALSE(stops.count(f)) << r.path << " " << l;
      last = f;
    }
  }
}

TEST_F(HazardArt, CueClipsCarryTheirScriptedFrames) {
  EXPECT_EQ(lib->timeline(at("_shWalkDetekuruMC"))->frames, 51);
  EXPECT_EQ(lib->timeline(at("_shWalkMizutamariMC"))->frames, 111);
  // One symbol serves both routes under two instance names, which is why the play tests check
  // which of the two is visible.
  EXPECT_EQ(at("_shBadEscapeTomoZombiMC"), at("_shBadMizutamariTomoZombiMC"));
  EXPECT_TRUE(stageart::stopFrames(*lib->timeline(at("_shBadEscapeTomoZombiMC"))).count(186));
  EXPECT_TRUE(stageart::stopFrames(*lib->timeline(at("_shWalkClearMC"))).count(247));
  EXPECT_TRUE(stageart::stopFrames(*lib->timeline(at("_debuPosterDakeOsouMC"))).count(11));
  EXPECT_TRUE(stageart::stopFrames(*lib->timeline(at("_debuDoroDakeOsouMC"))).count(11));
  // Takes the first stop frame of each of the two walks. As a set, the result does not say which
  // walk has which frame, but two equal frames would merge into one entry and fail.
  const std::set<int> walks = {*stageart::stopFrames(*lib->timeline(at("_shBadEscapeDebuZombiMC"))).begin(),
                               *stageart::stopFrames(*lib->timeline(at("_shBadEscapeDebuZombiDoroMC"))).begin()};
  EXPECT_EQ(walks, (std::set<int>{246, 282}));
}

TEST_F(HazardArt, TapAreasLieAboveTheArtAndTheFadeOnTop) {
  auto t = lib->timeline(S::SYMBOL);
  ASSERT_TRUE(t);
  // Position in the placement list, where a later entry lies above an earlier one. A name that is
  // not there gives -1, so a tap area gone from the art fails the check below.
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  };
  int topArt = index("_tukueMC");
  for (const char* a : {"_windowLeftHitAreaMC", "_windowRightHitAreaMC", "_posterHitAreaMC", "_shHitAreaMC",
                        "_shMizutamariHitAreaMC", "_razikaseHitAreaMC", "_escapeZoneHitAreaMC", "_mizutamariHitAreaMC"})
    EXPECT_GT(index(a), topArt) << a;
  // Last in the list means above everything else, so the black also covers the end scene while it
  // is being put in place.
  EXPECT_EQ(index("_fadeMC"), int(t->placements.size()) - 1);
  EXPECT_GT(index("_clearEndMC"), index("_mizutamariHitAreaMC"));
}

}  // namespace
