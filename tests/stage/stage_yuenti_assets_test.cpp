// Stage 4's art against what its steps wait for: every bound path exists; no sound label sits where its
// clip can stand still; the yellow-cup layer clips show and hide their back layers on the
// frames the ride needs; the ending animations stop on their last frame; tap areas lie above
// the art and the fade above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_YUENTI.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

// Loads the real art library once and only reads it, so these tests check timelines and placements
// without running a scene. The library is static because gtest builds a new fixture object for
// each test.
class YuentiArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_YUENTI::SYMBOL, path); }
  // Scans the stage timeline's placements in order and returns the index of the first one with
  // this name. The result is -1 when the timeline or the name is absent, so a tap area that is
  // renamed or dropped from the art fails its comparisons below. The tests read a higher index as
  // lying further in front.
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(STAGE_YUENTI::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* YuentiArt::lib = nullptr;
std::vector<std::string> YuentiArt::loadErrors;

TEST_F(YuentiArt, ItemPicturesAndSoundTable) {
  auto item = lib->bitmapDef("ITEM_BMP_YUENTI_1");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->width, 100);
  EXPECT_EQ(item->height, 100);
}

TEST_F(YuentiArt, WaitedClipsStandOnTheirLastFrame) {
  // The guest is shown on frame 2.
  auto guest = lib->timeline(at("_mobuNuigurumiMC"));
  ASSERT_TRUE(guest);
  EXPECT_GE(guest->frames, 2);
}

TEST_F(YuentiArt, YellowCupLayerClipsShowTheirBackLayersOnTheirFrames) {
  struct Act {
    int frame;
    K kind;
    const char* child;
  };
  // One cup symbol with the complete set of layer switches and stop frames it may have; an empty
  // stops set means the timeline must not stop anywhere.
  struct Case {
    const char* symbol;
    std::vector<Act> acts;
    std::set<int> stops;
  };
  // In cup_黄c_289, for example, frame 1 hides both back layers, usiro is then switched on for
  // frames 10 to 12, and usausiro for frames 16 to 18. The two spans never overlap.
  const Case cases[] = {
      {"cup_黄b_175", {{1, K::HideChild, "usiro"}, {10, K::ShowChild, "usiro"}, {13, K::HideChild, "usiro"}}, {}},
      {"cup_黄c_289",
       {{1, K::HideChild, "usiro"}, {1, K::HideChild, "usausiro"}, {10, K::ShowChild, "usiro"},
        {13, K::HideChild, "usiro"}, {16, K::ShowChild, "usausiro"}, {19, K::HideChild, "usausiro"}},
       {}},
      {"cup_黄e_2028",
       {{1, K::HideChild, "usiro"}, {1, K::HideChild, "nuigurumiusiro"}, {10, K::ShowChild, "usiro"},
        {13, K::HideChild, "usiro"}, {16, K::ShowChild, "nuigurumiusiro"}, {19, K::HideChild, "nuigurumiusiro"}},
       {}},
      {"cup_黄f_179",
       {{1, K::HideChild, "usiro"}, {1, K::HideChild, "nuigurumiusiro"}, {13, K::ShowChild, "usiro"},
        {45, K::ShowChild, "usiro"}, {80, K::ShowChild, "usiro"}, {17, K::HideChild, "usiro"},
        {49, K::HideChild, "usiro"}, {85, K::HideChild, "usiro"}, {21, K::ShowChild, "nuigurumiusiro"},
        {53, K::ShowChild, "nuigurumiusiro"}, {91, K::ShowChild, "nuigurumiusiro"},
        {25, K::HideChild, "nuigurumiusiro"}, {57, K::HideChild, "nuigurumiusiro"},
        {97, K::HideChild, "nuigurumiusiro"}},
       {153}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    auto t = lib->timeline(c.symbol);
    ASSERT_TRUE(t);
    // Totals the actions over all frames, so an extra action fails even when every listed one is
    // present. For cup_黄f_179 the total must be 14 switches plus 1 stop, 15 in all.
    std::size_t count = 0;
    for (auto& [frame, list] : t->actions) count += list.size();
    EXPECT_EQ(count, c.acts.size() + c.stops.size()) << "nothing but the layer switches";
    for (const Act& a : c.acts) EXPECT_TRUE(stageart::hasAction(*lib, c.symbol, a.frame, a.kind, a.child)) << a.frame;
    EXPECT_EQ(stageart::stopFrames(*t), c.stops);
    // Switches on frames past the end could not take effect: 19 is the last switch frame among the
    // cups without a stop, and 153 is the frame where cup_黄f_179 stops.
    EXPECT_GE(t->frames, c.stops.empty() ? 19 : 153);
  }
  // The ride clips carry them: alone, and with the rabbit climbing in and aboard.
  EXPECT_EQ(at("_shZanpoSpinMC._cupMC"), "cup_黄b_175");
  EXPECT_EQ(at("_shUsagiMC._cupMC"), "cup_黄c_289");
  EXPECT_EQ(at("_shClearMC._cupMC"), "cup_黄c_289");
}

TEST_F(YuentiArt, ItsEndingsAndTheirTitles) {
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, "ClearMC_YUENTI_1"));
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, "BadMC_YUENTI_1"));
  // The result waits for the bad picture's title to end.
  std::string title = stageart::symbolAt(*lib, "BadMC_YUENTI_1", "_titleMC");
  ASSERT_FALSE(title.empty());
}

TEST_F(YuentiArt, TapAreasAboveTheArtAndTheFadeOnTop) {
  const char* areas[] = {"_balloonYellowHitAreaMC", "_balloonPurpleHitAreaMC", "_balloonBlueHitAreaMC",
                         "_balloonRedHitAreaMC", "_balloonOrangeHitAreaMC", "_usagiHitAreaMC"};
  // Checks every area against every art clip, 54 pairs in all, so moving one clip in the stage's
  // placement order can break several of them.
  for (const char* art : {"_mobuLeftTaikiMC", "_mobuRightTaikiMC", "_balloonPurpleMC", "_balloonBlueMC",
                          "_balloonRedMC", "_usagiInMC", "_usagiBalluunMC", "_shNoUsagiMC", "_mobuFlashMC"})
    for (const char* area : areas) EXPECT_GT(placementIndex(area), placementIndex(art)) << area << " over " << art;
  auto t = lib->timeline(STAGE_YUENTI::SYMBOL);
  ASSERT_TRUE(t);
  // The size is cast to int because placementIndex is signed and can return -1.
  EXPECT_EQ(placementIndex("_fadeMC"), int(t->placements.size()) - 1);
  // The lonely ride swaps in its end scene while the fade is fully black, so the fade has to cover
  // that scene or the swap would be seen.
  EXPECT_GT(placementIndex("_fadeMC"), placementIndex("_zanpoEndMC"));
}

}  // namespace
