// Stage 26, the aquarium tank, played through the real play scene and the real pointer path:
// each of its four endings, the pellets eaten one by one, the drops it refuses, taps lost
// while he eats, a retry, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/stage/STAGE_SUISO.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_SUISO;

constexpr int kStage = 26;
// These three step numbers are not among the stage's own STEP_ names. Clear 1 meets them in the
// order 10000, 10002, 10001, so the held black in the middle has the highest number; compare them
// for equality, not by size.
constexpr int kFadeIn = 10000;
constexpr int kFadeDelay = 10002;
constexpr int kFadeOut = 10001;
const char* const kGood = "ITEM_BMP_SUISO_1";
const char* const kBad = "ITEM_BMP_SUISO_2";

// The 4 matches the local stickers 1 to 4 that the endings below expect, one for each ending.
class SuisoPlay : public playfix::StageItemPlay<S, kStage, 4> {
 protected:
  // With this at 0 the tests step the frame after a tap themselves, which is why a game.frames(1)
  // follows each tapObject here.
  SuisoPlay() { tapFrames = 0; }
  void enter(bool retry = false) {
    // A retry enters again in the game that is already running, so the tutorial start is done just
    // for the first entry of a test.
    if (!game.runtime) startAfterTutorial();
    enterStage(retry);
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    // The five pellets settle into the bar before one can be picked up.
    game.frames(30);
  }

  // Whether the bubbling loop still runs (pauses under popups show up as stops and plays).
  bool bubbling() {
    // Asks for the latest play of the loop, so an earlier one that was stopped does not count; a
    // loop that was never played reads as false.
    auto* c = game.runtime->fakeSound()->latest("SE_MIZU_BUKUBUKU");
    return c && c->playing;
  }
  void dropSlotOnGlass(int n) { dropSlotOn(n, "_glassHitAreaMC"); }
  int countInBar(const std::string& tag) {
    int c = 0;
    // Slots are numbered from 1, and a slot without an item is skipped.
    for (int n = 1; n <= 5; ++n)
      if (scene->slot(n) && scene->slot(n)->itemTag == tag) ++c;
    return c;
  }
  void eatPlain() {
    // Looked up anew for each pellet, because eating one empties its slot.
    int n = slotHolding(kGood);
    ASSERT_GT(n, 0);
    dropSlotOnGlass(n);
  }
  // A plain pellet eaten and digested: back to idle.
  void eatPlainAndWait() {
    // Call this from idle and for the first or second plain pellet only: the third goes to
    // STEP_ESA_CLEAR, so the next check would fail.
    eatPlain();
    ASSERT_EQ(step(), S::STEP_ESA_EAT);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    EXPECT_TRUE(clip("_shNormalMC").visible());
    EXPECT_FALSE(clip("_shEatMC").visible());
    EXPECT_FALSE(clip("_esaCorrectMC").visible());
    // Hidden is not enough: both clips must also be back on frame 1, ready to be played from the
    // start for the next pellet.
    EXPECT_EQ(clip("_shEatMC").currentFrame(), 1);
    EXPECT_EQ(clip("_esaCorrectMC").currentFrame(), 1);
  }
};

TEST_F(SuisoPlay, StartsIdleWithFivePelletsAndTheBubbling) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI);
  // Three plain and two tomato pellets, the totals that the later bar counts start from.
  const char* order[] = {kGood, kBad, kGood, kBad, kGood};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(scene->slot(n)->itemTag, order[n - 1]) << "slot " << n;
  EXPECT_FALSE(scene->itemGetPopup()) << "given silently";
  for (auto* on : {"_shNormalMC", "_bukubukuActiveMC", "_dokanNormalMC", "_suisoNoYureMC", "_powerMC",
                   "_powerHitAreaMC", "_glassHitAreaMC"})
    EXPECT_TRUE(clip(on).visible()) << on;
  for (auto* off : {"_shEatMC", "_shEatClearMC", "_shEatBadMC", "_shPowerOffMC", "_shBikkuriMC", "_esaCorrectMC",
                    "_esaIncorrectMC", "_amiMC", "_clearMC", "_fadeMC", "_suisoTapYureMC", "_suisoClearYureMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_TRUE(clip("_shNormalMC").isPlaying());
  EXPECT_TRUE(clip("_bukubukuActiveMC").isPlaying());
  EXPECT_EQ(clip("_powerMC").currentFrame(), 1);
  EXPECT_GE(playsSinceEntry("SE_MIZU_BUKUBUKU"), 1);
  EXPECT_TRUE(bubbling());
}

TEST_F(SuisoPlay, Clear1ThreePlainPelletsBringTheNet) {
  enter();
  eatPlainAndWait();
  EXPECT_EQ(stage->getEsaEatNum(), 1);
  // A tap on the pump while he eats is lost, also once idle again.
  eatPlain();
  ASSERT_EQ(step(), S::STEP_ESA_EAT);
  tapObject("_powerHitAreaMC");
  game.frames(1);
  // A pellet let go meanwhile goes back to its slot.
  dropSlotOnGlass(slotHolding(kGood));
  // Of three plain pellets one was eaten before and one is being eaten now, which leaves 1; had
  // the refused drop been taken, this would be 0.
  EXPECT_EQ(countInBar(kGood), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  // Two more idle frames give a wrongly kept pump tap the time to show itself as STEP_POWER_OFF.
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_TAIKI) << "the pump tap was dropped, not queued";
  EXPECT_EQ(stage->getEsaEatNum(), 2);
  EXPECT_GE(playsSinceEntry("SE_EAT"), 2);

  // The third plain pellet, 2 + 1 = 3, leads straight into the clear route instead of another
  // STEP_ESA_EAT.
  eatPlain();
  ASSERT_EQ(step(), S::STEP_ESA_CLEAR);
  game.frames(1);
  EXPECT_EQ(countInBar(kBad), 2) << "the tomato pellets stay in the bar";
  EXPECT_EQ(countInBar(kGood), 0);
  EXPECT_TRUE(clip("_amiMC").visible());
  EXPECT_TRUE(clip("_shEatClearMC").visible());
  EXPECT_FALSE(clip("_suisoNoYureMC").visible());
  EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
  // One for each of the three pellets accepted; the refused drop and the lost pump tap added none.
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), 3);
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 400), 0);
  EXPECT_FALSE(clip("_shEatClearMC").visible()) << "scooped at SH_GET";
  EXPECT_FALSE(bubbling());
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeDelay; }, 200), 0);
  EXPECT_TRUE(clip("_clearMC").visible());
  EXPECT_FALSE(clip("_clearMC._shMC").isPlaying()) << "waits under the black";
  EXPECT_EQ(playsSinceEntry("SE_MIZUNONAKA"), 0);
  int held = game.framesUntil([&] { return step() == kFadeOut; }, 200);
  // The black is held for exactly one second's worth of frames, and the underwater sound starts
  // when that hold ends, not before.
  EXPECT_EQ(held, game.main->fps);
  EXPECT_EQ(playsSinceEntry("SE_MIZUNONAKA"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_ESA_CLEAR_DELAY; }, 60), 0);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_TRUE(clip("_clearMC._shMC").isPlaying());
  waitEnding("CLEAR1");
  expectEnding("CLEAR1", {4});
}

TEST_F(SuisoPlay, Bad1ThePumpSwitchAfterTwoPellets) {
  enter();
  // Two is the most that can be eaten with the pump still in reach, since a third would bring the
  // net.
  eatPlainAndWait();
  eatPlainAndWait();
  tapObject("_powerHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), S::STEP_POWER_OFF);
  EXPECT_EQ(clip("_powerMC").currentFrame(), 2);
  EXPECT_FALSE(clip("_bukubukuActiveMC").visible());
  EXPECT_TRUE(clip("_bukubukuOffMC").visible());
  EXPECT_TRUE(clip("_shPowerOffMC").visible());
  EXPECT_FALSE(bubbling());
  EXPECT_GE(scene->footerStat, 3);
  waitEnding("BAD1");
  expectEnding("BAD1", {2});
}

TEST_F(SuisoPlay, Bad2TheGlassShakesButNotTheSwitch) {
  enter();
  tapObject("_glassHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), S::STEP_BIKKURI);
  EXPECT_EQ(playsSinceEntry("SE_YOWA_ATTACK"), 1);
  EXPECT_TRUE(clip("_suisoTapYureMC").visible());
  EXPECT_FALSE(clip("_suisoNoYureMC").visible());
  EXPECT_TRUE(clip("_dokanBikkuriMC").visible());
  bool moved = false;
  for (int i = 0; i < 10 && step() == S::STEP_BIKKURI; ++i) {
    game.frames(1);
    if (stage->x() != 0 || stage->y() != 0) moved = true;
    // The switch moves against the stage so that it stays put on the screen: with the stage at 3
    // it must be at -3, which adds up to 0. Two clips that never moved would pass as well, hence
    // the separate check on moved.
    EXPECT_DOUBLE_EQ(stage->x() + clip("_powerMC").x(), 0);
    EXPECT_DOUBLE_EQ(stage->y() + clip("_powerMC").y(), 0);
  }
  EXPECT_TRUE(moved) << "the screen shakes";
  EXPECT_TRUE(bubbling()) << "bubbling runs on";
  waitEnding("BAD2");
  expectEnding("BAD2", {3});
}

TEST_F(SuisoPlay, Bad3ATomatoPelletAfterAPlainOne) {
  enter();
  eatPlainAndWait();
  dropSlotOnGlass(slotHolding(kBad));
  ASSERT_EQ(step(), S::STEP_ESA_BAD);
  game.frames(1);
  EXPECT_EQ(countInBar(kBad), 1) << "the tomato pellet is used up";
  EXPECT_TRUE(clip("_shEatBadMC").visible());
  EXPECT_TRUE(clip("_esaIncorrectMC").visible());
  EXPECT_GE(scene->footerStat, 3);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_ESA_BAD_DELAY; }, 200), 0);
  // Counted on entering the delay, so that a splash sounded during the three seconds that follow
  // would show as a difference.
  const int zitabata = playsSinceEntry("SE_MIZU_ZITABATA");
  int waited = game.framesUntil([&] { return game.traceCount("play.ending tag=BAD3") > 0; }, 200);
  EXPECT_EQ(waited, game.main->fps * 3);
  EXPECT_EQ(playsSinceEntry("SE_MIZU_ZITABATA"), zitabata) << "labels after DELAY_START are silent";
  expectEnding("BAD3", {1});
}

TEST_F(SuisoPlay, DropsRefusedAndRetryStartsAfresh) {
  enter();
  // Let go beside the tank: back to its slot.
  dropSlotAt(1, 5, 5);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(scene->slot(1)->itemTag, kGood);
  // This item goes straight to hitCheck, without a drag, so the answer is the stage's own. It lies
  // at the centre of the glass, which leaves its tag as the reason for the refusal.
  auto item = ItemMC::create();
  rt::Point g = centreOf("_glassHitAreaMC");
  item->_start("ITEM_BMP_SUISO_3");
  item->setPosition(g.x, g.y);
  EXPECT_FALSE(stage->hitCheck(item)) << "no such item";
  eatPlainAndWait();
  tapObject("_powerHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), S::STEP_POWER_OFF);
  // Now a tag the stage accepts, at the same place: what refuses it is the step, no longer idle.
  item->_start(kGood);
  item->setPosition(g.x, g.y);
  EXPECT_FALSE(stage->hitCheck(item)) << "nothing is eaten during a route";
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getEsaEatNum(), 0);
  // One plain pellet was eaten before the retry, so 3 here shows that the bar was filled again and
  // not carried over.
  EXPECT_EQ(countInBar(kGood), 3);
  EXPECT_EQ(countInBar(kBad), 2);
  EXPECT_GE(playsSinceEntry("SE_MIZU_BUKUBUKU"), 1);
  EXPECT_TRUE(bubbling());
  EXPECT_TRUE(clip("_bukubukuActiveMC").visible());
  EXPECT_EQ(clip("_powerMC").currentFrame(), 1);
}

TEST(SuisoArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // Exact lengths, so art with a frame more or less fails here and the steps that play these clips
  // need another look.
  EXPECT_EQ(lib.timeline(at("_shPowerOffMC"))->frames, 179);
  EXPECT_EQ(lib.timeline(at("_shEatClearMC"))->frames, 194);
  EXPECT_EQ(lib.timeline(at("_amiMC"))->frames, 267);
}

}  // namespace
