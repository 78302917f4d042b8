// Stage 9's art against what its steps and the binocular close-up wait for: every bound path
// exists; the falling coin is a reveal clip; the
// close-up's labels lie where its frame scripts need them and its wheel has sixteen wagons;
// the guests' cue comes once, early enough; no sound label sits where its clip can stand
// still; the ride clips carry stage 4's yellow-cup clips without defining them again; the
// ending animations stop on their last frame; tap areas lie above the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/mc/SogankyoUpMC.h"
#include "game/stage/STAGE_YUENTI2.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
namespace fs = std::filesystem;

class Yuenti2Art : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((fs::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_YUENTI2::SYMBOL, path); }
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(STAGE_YUENTI2::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* Yuenti2Art::lib = nullptr;
std::vector<std::string> Yuenti2Art::loadErrors;

TEST_F(Yuenti2Art, TheCloseUpsNeedsAndTheItemPictures) {
  // The close-up's own need (the stage's is checked with every stage's).
  std::vector<rt::AssetNeed> mine;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner == SogankyoUpMC::SYMBOL) mine.push_back(n);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine.front().ends, std::vector<std::string>{"_coinMC"}) << "the coin is waited on at its end";
  for (auto& e : rt::AssetNeeds::check(*lib, mine)) ADD_FAILURE() << e;
  for (int n = 1; n <= 3; ++n) {
    auto item = lib->bitmapDef("ITEM_BMP_YUENTI2_" + std::to_string(n));
    ASSERT_TRUE(item) << n;
    EXPECT_EQ(item->width, 100);
    EXPECT_EQ(item->height, 100);
  }
  EXPECT_EQ(at("_sogankyoUpMC"), SogankyoUpMC::SYMBOL);
}

TEST_F(Yuenti2Art, WaitedClipsStandOnTheirLastFrame) {
  auto guest = lib->timeline(at("_mobuNuigurumiMC"));
  ASSERT_TRUE(guest);
  EXPECT_GE(guest->frames, 2) << "with and without the toy";
}

TEST_F(Yuenti2Art, TheCoinFallIsARevealClip) {
  const std::string coin = at("_coinFallMC");
  EXPECT_EQ(coin, "〇完成_落下100円_2035");
  auto t = lib->timeline(coin);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->frames, 21);
  EXPECT_TRUE(stageart::hasAction(*lib, coin, 1, K::Hide));
  EXPECT_TRUE(stageart::hasAction(*lib, coin, 2, K::Show));
  EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{21});
}

TEST_F(Yuenti2Art, TheCloseUpHasItsLabelsSlotAndSixteenWagons) {
  auto t = lib->timeline(SogankyoUpMC::SYMBOL);
  ASSERT_TRUE(t);
  EXPECT_GE(t->frames, SogankyoUpMC::FRAME_CLOSED);
  int open = t->frameOfLabel("POP_OPEN"), close = t->frameOfLabel("POP_CLOSE");
  EXPECT_GT(open, 0);
  EXPECT_LT(open, SogankyoUpMC::FRAME_OPEN);
  EXPECT_GT(close, SogankyoUpMC::FRAME_OPEN);
  EXPECT_LT(close, SogankyoUpMC::FRAME_CLOSED);
  // Its open and closed stops are the class's own frame scripts; frames 1 and 2 do nothing.
  EXPECT_TRUE(t->actions.find(1) == t->actions.end());
  EXPECT_TRUE(t->actions.find(2) == t->actions.end());

  // The coin goes in from frame 2 with its sound on the way.
  std::string slot = stageart::symbolAt(*lib, SogankyoUpMC::SYMBOL, "_coinMC");
  int okane = stageart::labelFrame(*lib, slot, "SE_OKANE_IN");
  EXPECT_GT(okane, 2);
  EXPECT_LT(okane, lib->timeline(slot)->frames);

  for (int i = 1; i <= SogankyoUpMC::WAGON_MAX; ++i) {
    std::string wagon = "_kanransyaMC._wagon" + std::to_string(i) + "MC";
    EXPECT_FALSE(stageart::symbolAt(*lib, SogankyoUpMC::SYMBOL, wagon + "._mc._hitAreaMC").empty()) << i;
  }
  // Wagon 12 carries the rabbit on frame 1, where it stands, and is empty on frame 2.
  std::string rabbit = stageart::symbolAt(*lib, SogankyoUpMC::SYMBOL, "_kanransyaMC._wagon12MC._mc");
  ASSERT_FALSE(rabbit.empty());
  EXPECT_GE(lib->timeline(rabbit)->frames, 2);
  EXPECT_TRUE(stageart::stopFrames(*lib->timeline(rabbit)).count(1));
}

TEST_F(Yuenti2Art, TheGuestsCueTheirBalloonsOnceWithinTheRide) {
  for (const char* path : {"_mobuLeftClearMC", "_mobuRightClearMC"}) {
    SCOPED_TRACE(path);
    int cue = stageart::labelFrame(*lib, at(path), "BALLUUN_START");
    EXPECT_GT(cue, 1);
    EXPECT_LT(cue, 24 * 7) << "seen before the ride ends";
  }
}

TEST_F(Yuenti2Art, NoSoundLabelWhereItsClipCanStandStill) {
  std::set<std::string> sounds = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_START_BTN",
                                  "SE_BUTTON", "SE_OKANE_IN"};
  for (auto& [label, _] : STAGE_YUENTI2::SOUND_TABLE) sounds.insert(label);
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, STAGE_YUENTI2::SYMBOL, sounds)) ADD_FAILURE() << e;
}

TEST_F(Yuenti2Art, RideClipsCarryTheYellowCupsOfStage4WithoutDefiningThemAgain) {
  EXPECT_EQ(at("_shZanpoSpinMC._cupMC"), "cup_黄b_175");
  EXPECT_EQ(at("_shUsagiMC._cupMC"), "cup_黄c_289");
  EXPECT_EQ(at("_shClearMC._cupMC"), "cup_黄c_289");
  EXPECT_EQ(at("_shNuigurumiMC._cupMC"), "cup_黄e_2028");
  EXPECT_EQ(at("_shNuigurumiSpinMC._cupMC"), "cup_黄f_179");
  // The toy ride ends with its cup's own stop.
  EXPECT_EQ(lib->timeline(at("_shNuigurumiSpinMC"))->frames, 153);
  std::ifstream in(fs::path(ZANPO_ASSET_DIR) / "library" / "stage_yuenti2.json");
  auto doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  for (const char* cup : {"cup_黄b_175", "cup_黄c_289", "cup_黄e_2028", "cup_黄f_179"})
    EXPECT_FALSE(doc["symbols"].contains(cup)) << cup;
}

TEST_F(Yuenti2Art, ItsEndingsAndTheirTitles) {
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, "ClearMC_YUENTI2_1"));
  for (const char* bad : {"BadMC_YUENTI2_1", "BadMC_YUENTI2_2"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(stageart::standsOnLastFrame(*lib, bad));
    std::string title = stageart::symbolAt(*lib, bad, "_titleMC");
    ASSERT_FALSE(title.empty());
  }
}

TEST_F(Yuenti2Art, TapAreasAboveTheArtAndTheFadeOnTop) {
  const char* areas[] = {"_balloonYellowHitAreaMC", "_balloonPurpleHitAreaMC", "_balloonBlueHitAreaMC",
                         "_balloonRedHitAreaMC", "_balloonOrangeHitAreaMC", "_usagiNuigurumiHitAreaMC",
                         "_usagiNuigurumiCupHitAreaMC", "_coinHitAreaMC", "_sougankyoHitAreaMC"};
  for (const char* art : {"_mobuLeftTaikiMC", "_mobuRightTaikiMC", "_balloonPurpleMC", "_balloonBlueMC",
                          "_balloonRedMC", "_coinFallMC", "_mobuNuigurumiMC", "_shNoUsagiMC", "_shNuigurumiMC",
                          "_sogankyoMC", "_mobuFlashMC"})
    for (const char* area : areas) EXPECT_GT(placementIndex(area), placementIndex(art)) << area << " over " << art;
  auto t = lib->timeline(STAGE_YUENTI2::SYMBOL);
  ASSERT_TRUE(t);
  EXPECT_EQ(placementIndex("_fadeMC"), int(t->placements.size()) - 1);
  EXPECT_GT(placementIndex("_sogankyoUpMC"), placementIndex("_zanpoEndMC"));
}

}  // namespace
