// Stage 17's art against what its steps wait for: every bound path and keyed label exists;
// the menu close-up opens, stands open and closes on its frames; no sound label sits where its clip can stand still;
// the tap areas lie above the art; the item pictures and the ending animations are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_TOMATO.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

class TomatoArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_TOMATO::SYMBOL, path); }
  static const rt::Timeline& timeline(const std::string& path) {
    auto t = lib->timeline(at(path));
    static rt::Timeline none;
    EXPECT_TRUE(t) << path;
    return t ? *t : none;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* TomatoArt::lib = nullptr;
std::vector<std::string> TomatoArt::loadErrors;

TEST_F(TomatoArt, MenuCloseUpOpensStandsOpenAndClosesOnItsFrames) {
  const std::string pop = at("_menuPopMC");
  EXPECT_EQ(timeline("_menuPopMC").frames, 23);
  EXPECT_TRUE(stageart::hasAction(*lib, pop, 1, K::Hide));
  EXPECT_TRUE(stageart::hasAction(*lib, pop, 2, K::Show));
  EXPECT_EQ(stageart::stopFrames(timeline("_menuPopMC")), (std::set<int>{12, 23}));
  EXPECT_EQ(stageart::labelFrame(*lib, pop, "POP_OPEN"), 1);
  EXPECT_EQ(stageart::labelFrame(*lib, pop, "POP_CLOSE"), 13);
  // The hero's tomato meal shudders late and ends on its result label.
  const std::string eat = at("_shTomatoEatBadMC");
  EXPECT_TRUE(stageart::hasAction(*lib, eat, 146, K::PlayChild, "hurue"));
  EXPECT_EQ(stageart::stopFrames(timeline("_shTomatoEatBadMC")), std::set<int>{239});
}

TEST_F(TomatoArt, WaitedClipsStandWhereTheyAreWaitedOn) {
  // Waited on for their last frame or a label on it; the rest are end poses under the result.
  for (const char* path : {"_shTomatoEatBadMC", "_shTomatoEatClearMC"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(stageart::labelFrame(*lib, at(path), "RESULT_START"), timeline(path).frames);
  }
  // The show-off's two idle poses take over from each other frame for frame.
  EXPECT_EQ(timeline("_kidoriNormalMC").frames, timeline("_kidoriNormalNoMarkMC").frames);
  EXPECT_EQ(timeline("_menuTableMC").frames, 2);
  EXPECT_EQ(timeline("_toireSiziBanMC").frames, 2);
}

TEST_F(TomatoArt, TapAreasLieAboveTheArt) {
  auto check = [&](const std::string& symbol, std::set<std::string> areas) {
    SCOPED_TRACE(symbol);
    auto root = lib->timeline(symbol);
    ASSERT_TRUE(root);
    int lowestArea = int(root->placements.size());
    for (std::size_t i = 0; i < root->placements.size(); ++i)
      if (areas.count(root->placements[i].name)) lowestArea = std::min(lowestArea, int(i));
    for (std::size_t i = 0; i < root->placements.size(); ++i) {
      const std::string& name = root->placements[i].name;
      if (!areas.count(name)) {
        EXPECT_LT(int(i), lowestArea) << name << " lies over a tap area";
      }
    }
  };
  // The close-up lies above everything in the scene, the scene's areas just below it.
  check(STAGE_TOMATO::SYMBOL, {"_doorHitAreaMC", "_toireSiziBanHitAreaMC", "_kidoriHitAreaMC", "_menuPopMC"});
  check(at("_menuPopMC._dialogMC"), {"_tomatoPastaHitAreaMC", "_tomatoSaladHitAreaMC", "_tomatoCheeseHitAreaMC",
                                     "_omuRiceHitAreaMC", "_orderBtn", "_changeBtnHitAreaMC"});
}

TEST_F(TomatoArt, ItemPicturesAndEndingAnimations) {
  for (const char* bmp : {"ITEM_BMP_TOMATO_1", "ITEM_BMP_TOMATO_2", "ITEM_BMP_TOMATO_3"})
    EXPECT_TRUE(lib->hasBitmap(bmp)) << bmp;
  for (const char* sym : {"ClearMC_TOMATO_1", "BadMC_TOMATO_1"}) {
    SCOPED_TRACE(sym);
    ASSERT_TRUE(lib->hasSymbol(sym));
  }
  std::string title = stageart::symbolAt(*lib, "BadMC_TOMATO_1", "_titleMC");
  ASSERT_FALSE(title.empty());
}

}  // namespace
