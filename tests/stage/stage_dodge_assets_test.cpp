// Stage 12's art against what its steps wait for: every bound path and keyed label exists;
// the clips the steps wait on, and the poses left standing under the result, stop nowhere
// before their last frame; no sound label sits where its clip can stand still; the clones appear only from
// their frame 2; the tap areas lie above the art; the item picture and both ending
// animations are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_DODGE.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

class DodgeArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_DODGE::SYMBOL, path); }
  static const rt::Timeline& timeline(const std::string& path) {
    auto t = lib->timeline(at(path));
    static rt::Timeline none;
    EXPECT_TRUE(t) << path;
    return t ? *t : none;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* DodgeArt::lib = nullptr;
std::vector<std::string> DodgeArt::loadErrors;

TEST_F(DodgeArt, WaitedClipsAndEndPosesStandOnTheirLastFrame) {
  // Waited on: the opening hero, the three hits, the hero summoning, the CLEAR hero. The rest
  // are poses that must hold (the waiting hero and fat kid, the end scenes under the result).
  for (const char* path :
       {"_shOpMC", "_debuOpMC", "_kidoriOpMC", "_yokyaOpMC", "_shBadCenterMC", "_shBadUpMC", "_shBadDownMC",
        "_debuBadCenterMC", "_debuBadUpMC", "_debuBadDownMC", "_shAvatarComeMC", "_shTypeMComeMC", "_shTypeBComeMC",
        "_debuAvatarComeMC", "_seitoAAvatarComeMC", "_seitoBAvatarComeMC", "_makimonoUseMC", "_shClearMC",
        "_shTypeMClearMC", "_shTypeBClearMC", "_kidoriClearMC", "_yokyaClearMC", "_galClearMC", "_debuClearMC",
        "_seitoAClearMC", "_seitoBClearMC"}) {
    SCOPED_TRACE(path);
    // Nothing stops them earlier, so their labels pass once and the waits end.
    EXPECT_EQ(stageart::stopFrames(timeline(path)), std::set<int>{timeline(path).frames});
  }
  // The waiting poses: the hero's arrival is the clock of the scroll route, so the clones'
  // arrival (started one frame on) ends no later than his.
  EXPECT_EQ(timeline("_shTypeMComeMC").frames, timeline("_shAvatarComeMC").frames);
  EXPECT_EQ(timeline("_shTypeBComeMC").frames, timeline("_shAvatarComeMC").frames);
}

TEST_F(DodgeArt, ClonesAppearFromTheirFrameTwo) {
  for (const char* path : {"_shTypeMComeMC", "_shTypeBComeMC"}) {
    SCOPED_TRACE(path);
    bool onFirst = false, onSecond = false;
    for (auto& d : timeline(path).drawings) {
      int to = d.toFrame == 0 ? timeline(path).frames : d.toFrame;
      onFirst |= d.fromFrame <= 1 && to >= 1;
      onSecond |= d.fromFrame <= 2 && to >= 2;
    }
    EXPECT_FALSE(onFirst) << "nothing drawn before the clone arrives";
    EXPECT_TRUE(onSecond);
  }
}

TEST_F(DodgeArt, AttackPairsLandOnTheSameFrame) {
  // The hero and his first clone strike together: the second name lets the two overlap.
  int hero = stageart::labelFrame(*lib, at("_shClearMC"), "SE_ATTACK");
  int clone = stageart::labelFrame(*lib, at("_shTypeMClearMC"), "SE_ATTACK2");
  EXPECT_GT(hero, 1);
  EXPECT_EQ(hero, clone);
  EXPECT_EQ(timeline("_shClearMC").frames, timeline("_shTypeMClearMC").frames);
  // The two puffs of the scroll, one after the other.
  int first = stageart::labelFrame(*lib, at("_makimonoUseMC"), "SE_DORON");
  int second = stageart::labelFrame(*lib, at("_makimonoUseMC"), "SE_DORON2");
  EXPECT_GT(first, 1);
  EXPECT_GT(second, first);
  EXPECT_LT(second, timeline("_makimonoUseMC").frames);
}

TEST_F(DodgeArt, OpeningSoundsComeAfterTheCutInFade) {
  // The opening starts playing under the cut-in's fade-out, half a second in which the stage
  // gets no tick: a label in those frames would never be heard.
  const int fadeFrames = 24 / 2;
  for (const char* path : {"_kidoriOpMC", "_yokyaOpMC", "_debuOpMC"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(timeline(path).labels.empty());
    for (auto& [frame, label] : timeline(path).labels) EXPECT_GT(frame, fadeFrames + 2) << label;
    // ... and before the hero's opening ends, which ends the step that listens.
    for (auto& [frame, label] : timeline(path).labels) EXPECT_LT(frame, timeline("_shOpMC").frames) << label;
  }
}

TEST_F(DodgeArt, TapAreasLieAboveTheArt) {
  auto root = lib->timeline(STAGE_DODGE::SYMBOL);
  ASSERT_TRUE(root);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < root->placements.size(); ++i)
      if (root->placements[i].name == name) return int(i);
    return -1;
  };
  int lowestArea = int(root->placements.size());
  for (const char* area : {"_hataHitAreaMC", "_debuHitAreaMC", "_seitoAHitAreaMC", "_seitoBHitAreaMC", "_shHitAreaMC"}) {
    ASSERT_GE(index(area), 0) << area;
    lowestArea = std::min(lowestArea, index(area));
  }
  for (std::size_t i = 0; i < root->placements.size(); ++i) {
    const std::string& name = root->placements[i].name;
    if (name.find("HitArea") == std::string::npos) {
      EXPECT_LT(int(i), lowestArea) << name << " lies over a tap area";
    }
  }
}

TEST_F(DodgeArt, ItemPictureAndEndingAnimations) {
  EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_DODGE_1"));
  for (const char* sym : {"ClearMC_DODGE_1", "BadMC_DODGE_1"}) {
    SCOPED_TRACE(sym);
    ASSERT_TRUE(lib->hasSymbol(sym));
  }
  // The bad ending carries the title the result screen plays.
  std::string title = stageart::symbolAt(*lib, "BadMC_DODGE_1", "_titleMC");
  ASSERT_FALSE(title.empty());
}

}  // namespace
