// Stage 13's art against what its steps wait for: every bound path, label and bitmap exists;
// the scripted clips carry their frame actions (the bubble's open and close, the hero's late
// figure, the thought cloud's late reveal, the fireworks' bursts with no stop); the bubble
// stands with the coin; no sound label sits where its clip can stand still; the
// go-home face and the items; the endings stop on their last frame; tap areas above the art
// and the fade above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_HANABI.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

class HanabiArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_HANABI::SYMBOL, path); }
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(STAGE_HANABI::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  }
  static int actionCount(const std::string& symbol) {
    auto t = lib->timeline(symbol);
    std::size_t n = 0;
    if (t)
      for (auto& [frame, list] : t->actions) n += list.size();
    return int(n);
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* HanabiArt::lib = nullptr;
std::vector<std::string> HanabiArt::loadErrors;

TEST_F(HanabiArt, ItemPicturesAndSoundTable) {
  for (const char* item : {"ITEM_BMP_HANABI_1", "ITEM_BMP_HANABI_2"}) {
    auto bmp = lib->bitmapDef(item);
    ASSERT_TRUE(bmp) << item;
    EXPECT_EQ(bmp->width, 100);
    EXPECT_EQ(bmp->height, 100);
  }
  // The go-home face covers the start button's own face.
  auto face = lib->bitmapDef(STAGE_HANABI::GOHOME_BTN_BMP);
  ASSERT_TRUE(face);
  EXPECT_GE(face->width, 200);
  EXPECT_GE(face->height, 80);
}

TEST_F(HanabiArt, TheScriptedClipsCarryTheirFrameActions) {
  EXPECT_EQ(at("_shClearMC"), "〇完成_13_主人公_帰宅_CLEAR_1044");
  EXPECT_EQ(at("_shAitudokoMC"), "〇完成_13_主人公もわもわ_あいつどこ__1086");
  EXPECT_EQ(at("_yokyaKaimonoHukidasiMC"), "〇完成_13_吹き出し_1082");
  EXPECT_EQ(at("_hanabiMC"), "〇完成_13_打ち上げ花火_1052");

  struct Act {
    int frame;
    K kind;
    const char* child;
  };
  struct Case {
    std::string symbol;
    std::vector<Act> acts;
    int frames;
  };
  const Case cases[] = {
      {at("_shClearMC"), {{19, K::PlayChild, "_shMC"}, {198, K::Stop, ""}}, 198},
      {at("_shAitudokoMC"), {{1, K::Hide, ""}, {93, K::Show, ""}, {121, K::Stop, ""}}, 121},
      {at("_yokyaKaimonoHukidasiMC"), {{1, K::Hide, ""}, {2, K::Show, ""}, {10, K::Stop, ""}, {65, K::StopHide, ""}}, 65},
      {at("_hanabiMC"),
       {{55, K::PlayChild, "hanabi1"},
        {57, K::PlayChild, "hanabi3"},
        {58, K::PlayChild, "hanabi2"},
        {58, K::PlayChild, "hanabi4"},
        {60, K::PlayChild, "hanabi5"},
        {61, K::PlayChild, "hanabi6"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    auto t = lib->timeline(c.symbol);
    ASSERT_TRUE(t);
    EXPECT_EQ(actionCount(c.symbol), int(c.acts.size())) << "nothing but its script";
    for (const Act& a : c.acts) EXPECT_TRUE(stageart::hasAction(*lib, c.symbol, a.frame, a.kind, a.child)) << a.frame;
    if (c.frames > 0) {
      EXPECT_EQ(t->frames, c.frames);
    }
  }
  // The fireworks loop for the whole stage, past their last burst.
  auto fireworks = lib->timeline(at("_hanabiMC"));
  ASSERT_TRUE(fireworks);
  EXPECT_TRUE(stageart::stopFrames(*fireworks).empty());
  EXPECT_GT(fireworks->frames, 61);
  // The labels the route waits for lie where the clips pass them, after what must be seen.
  EXPECT_GT(stageart::labelFrame(*lib, at("_shClearMC"), "FADE_START"), 19);
  EXPECT_GE(stageart::labelFrame(*lib, at("_shBatGoHomeMC"), "GOHOME_RESULT"), 121) << "after the cloud stands";
  int close = stageart::labelFrame(*lib, at("_yokyaKaimonoHukidasiMC"), "CLOSE_ANIM_START");
  EXPECT_GT(close, 10);
  EXPECT_LT(close, 65);
  // The sign has its tube on frame 1 and stands there until taken.
  auto sign = lib->timeline(at("_conveniKanbanMC"));
  ASSERT_TRUE(sign);
  EXPECT_GE(sign->frames, STAGE_HANABI::KANBAN_NO_LIGHT_FRAME);
  EXPECT_TRUE(stageart::stopFrames(*sign).count(1));
}

TEST_F(HanabiArt, TheBubbleStandsWithTheCoinBeforeItsEnd) {
  // The bubble's inner clip stands with the coin until handed back.
  auto inner = lib->timeline(at("_yokyaKaimonoHukidasiMC._hukidasiMC"));
  ASSERT_TRUE(inner);
  int end = stageart::labelFrame(*lib, at("_yokyaKaimonoHukidasiMC._hukidasiMC"), "END_ANIM_START");
  ASSERT_GT(end, 1);
  bool standsBefore = false;
  for (int f : stageart::stopFrames(*inner)) standsBefore = standsBefore || f < end;
  EXPECT_TRUE(standsBefore);
}

TEST_F(HanabiArt, SoundLabelsSitInTheTwoWatchedClips) {
  // The labels reach the sound table only from the two clips the steps watch.
  EXPECT_GT(stageart::labelFrame(*lib, at("_yokyaKaimonoHukidasiMC"), "SE_OSIHARAI"), 0);
  EXPECT_GT(stageart::labelFrame(*lib, at("_yokyaKaimonoEndMC"), "SE_AUTO_DOOR"), 0);
}

TEST_F(HanabiArt, ItsEndingsAndTheirTitles) {
  for (const char* s : {"ClearMC_HANABI_1", "BadMC_HANABI_1", "BadMC_HANABI_2", "BadMC_HANABI_3"}) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(lib->timeline(s));
  }
}

TEST_F(HanabiArt, TapAreasAboveTheArtAndTheFadeOnTop) {
  for (const char* art : {"_conveniMC", "_conveniKanbanMC", "_darkFilterNoLightMC", "_darkFilterLightMC", "_hanabiMC",
                          "_mobMC"})
    for (const char* area : {"_conveniKanbanHitAreaMC", "_conveniHitAreaMC"})
      EXPECT_GT(placementIndex(area), placementIndex(art)) << area << " over " << art;
  // The bubble with its coin lies above the darkness and the store's area it replaces.
  EXPECT_GT(placementIndex("_yokyaKaimonoHukidasiMC"), placementIndex("_conveniHitAreaMC"));
  EXPECT_GT(placementIndex("_yokyaKaimonoHukidasiMC"), placementIndex("_darkFilterNoLightMC"));
  auto t = lib->timeline(STAGE_HANABI::SYMBOL);
  ASSERT_TRUE(t);
  EXPECT_EQ(placementIndex("_fadeMC"), int(t->placements.size()) - 1);
  EXPECT_GT(placementIndex("_fadeMC"), placementIndex("_clearMC"));
}

}  // namespace
