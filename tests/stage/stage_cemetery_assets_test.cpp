// Stage 11's art against what its steps wait for: the declared paths, labels, bitmaps and
// sounds; the cue clips and the wisp with their scripted frames; every label a step passes on is one the sound table or a step
// knows and comes before the cue that ends its step; the paving stone's frames; the ending
// animations; tap areas above the art, the end scene above them and the fade on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_CEMETERY.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
using C = STAGE_CEMETERY;

class CemeteryArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, C::SYMBOL, path); }
  static const rt::Timeline& timelineAt(const std::string& path) {
    auto t = lib->timeline(at(path));
    EXPECT_TRUE(t) << path;
    static rt::Timeline none;
    return t ? *t : none;
  }
  static int index(const rt::Timeline& t, const std::string& name) {
    for (std::size_t i = 0; i < t.placements.size(); ++i)
      if (t.placements[i].name == name) return int(i);
    return -1;
  }
  static std::set<std::string> knownSounds() {
    std::set<std::string> s = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_START_BTN",
                               "SE_BUTTON"};
    for (auto& [label, _] : C::SOUND_TABLE) s.insert(label);
    return s;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* CemeteryArt::lib = nullptr;
std::vector<std::string> CemeteryArt::loadErrors;

TEST_F(CemeteryArt, ItemPicturesAndSoundTable) {
  for (int n = 1; n <= 2; ++n) EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_CEMETERY_" + std::to_string(n))) << n;
  EXPECT_FALSE(lib->hasBitmap("ITEM_BMP_CEMETERY_3"));
  for (auto& [label, actions] : C::SOUND_TABLE)
    for (auto& a : actions) EXPECT_TRUE(lib->hasSound(a.name)) << label;
  // "STOP_WALK" stops both kinds of steps.
  ASSERT_EQ(C::SOUND_TABLE.at("STOP_WALK").size(), 2u);
}

TEST_F(CemeteryArt, CueClipsAndTheWispCarryTheirScriptedFrames) {
  struct Cue {
    const char* path;
    int frames;
    std::vector<int> cues;  // frames that start the child _mc
  } cues[] = {{"_shClearMC", 328, {169}},
              {"_syozyoNormalEndMC", 286, {174}},
              {"_syozyoDollEndMC", 156, {44}},
              {"_syozyoClearMC", 311, {50, 169}}};
  for (auto& c : cues) {
    SCOPED_TRACE(c.path);
    const auto& t = timelineAt(c.path);
    EXPECT_EQ(t.frames, c.frames);
    for (int f : c.cues) EXPECT_TRUE(stageart::hasAction(*lib, at(c.path), f, K::PlayChild, "_mc")) << f;
    EXPECT_EQ(stageart::stopFrames(t), std::set<int>{c.frames});
    // The inner part waits stopped until its cue: it must not stop itself before being seen.
    EXPECT_FALSE(at(std::string(c.path) + "._mc").empty());
  }
  std::string wisp = at("_hinotamaMC");
  const auto& t = timelineAt("_hinotamaMC");
  EXPECT_EQ(t.frames, 180);
  EXPECT_TRUE(stageart::hasAction(*lib, wisp, 1, K::Hide));
  EXPECT_TRUE(stageart::hasAction(*lib, wisp, 2, K::Show));
  EXPECT_EQ(stageart::stopFrames(t), std::set<int>{180});
}

TEST_F(CemeteryArt, FadeCuesComeWithinTheirClips) {
  int doll = timelineAt("_syozyoDollEndMC").frameOfLabel("FADE_IN");
  EXPECT_GT(doll, 44) << "after her cue";
  EXPECT_LE(doll, 156);
  int clear = timelineAt("_shClearMC").frameOfLabel("FADE_IN");
  EXPECT_GT(clear, 169);
  EXPECT_LE(clear, 328);
  const auto& hero = timelineAt("_clearMC._shMC");
  EXPECT_GT(hero.frameOfLabel("RESULT_START"), 1);
}

TEST_F(CemeteryArt, ThePavingStoneBreaksFrameByFrameBeforeItsLast) {
  const auto& t = timelineAt("_yukamoyoMC");
  int get = t.frameOfLabel("ITEM_GET");
  ASSERT_GT(get, 1) << "intact on frame 1";
  EXPECT_LT(get, t.frames) << "the doll is taken on a frame before the last";
  EXPECT_EQ(t.labels.size(), 1u);
  std::set<int> all;
  for (int f = 1; f <= t.frames; ++f) all.insert(f);
  EXPECT_EQ(stageart::stopFrames(t), all) << "every crack stands still";
}

TEST_F(CemeteryArt, PassedLabelsAreKnownAndComeBeforeTheirStepsCue) {
  auto sounds = knownSounds();
  const int opening = timelineAt("_shOpMC").frames;
  struct Case {
    const char* path;
    const char* cue;  // the label that ends the step ("" for the watched clip's last frame)
    int end;          // else the frame the step ends on
  } cases[] = {{"_shOpMC", "", 0},           {"_yokyaOpMC", "", opening},     {"_hinotamaMC", "", opening},
               {"_shNormalEndMC", "", 0},    {"_shRousokuEndMC", "", 0},      {"_shClearMC", "FADE_IN", 0},
               {"_clearMC._shMC", "RESULT_START", 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto& t = timelineAt(c.path);
    int end = c.end > 0 ? c.end : *c.cue ? t.frameOfLabel(c.cue) : t.frames;
    ASSERT_GT(end, 1);
    int heard = 0;
    for (auto& [frame, label] : t.labels) {
      if (label == c.cue) continue;
      EXPECT_TRUE(sounds.count(label)) << label << " is no sound the stage knows";
      EXPECT_LT(frame, end) << label;
      ++heard;
    }
    EXPECT_GE(heard, 1) << "each watched clip is heard";
  }
  // The wisp starts on frame 2: its label comes after that.
  EXPECT_GT(timelineAt("_hinotamaMC").frameOfLabel("SE_OBAKE"), 2);
}

TEST_F(CemeteryArt, NoSoundLabelWhereItsClipCanStandStill) {
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, C::SYMBOL, knownSounds())) ADD_FAILURE() << e;
}

TEST_F(CemeteryArt, ItsEndingsAndTheirTitles) {
  for (const char* sym : {"ClearMC_CEMETERY_1", "BadMC_CEMETERY_1", "BadMC_CEMETERY_2", "BadMC_CEMETERY_3"}) {
    SCOPED_TRACE(sym);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    if (std::string(sym).rfind("BadMC_", 0) == 0) {
      std::string title = stageart::symbolAt(*lib, sym, "_titleMC");
      ASSERT_FALSE(title.empty());
    }
  }
  EXPECT_FALSE(lib->hasSymbol("BadMC_CEMETERY_4"));
  EXPECT_FALSE(lib->hasSymbol("ClearMC_CEMETERY_2"));
}

TEST_F(CemeteryArt, TapAreasAboveTheArtEndSceneAboveThemFadeOnTop) {
  auto stage = lib->timeline(C::SYMBOL);
  ASSERT_TRUE(stage);
  const char* art[] = {"_hinotamaMC",       "_yukamoyoMC",       "_rousokuMC",      "_syozyoTaikiMC",
                       "_syozyoNormalEndMC", "_syozyoDollEndMC",  "_syozyoClearMC",  "_shOpMC",
                       "_shNormalEndMC",    "_shRousokuEndMC",   "_shDollHaveMC",   "_shDollEndMC",
                       "_shClearMC",        "_yokyaOpMC",        "_kidoriOpMC",     "_kiri1MC",
                       "_kiri2MC"};
  const char* areas[] = {"_rousokuHitAreaMC", "_yukaHitAreaMC", "_dollHitAreaMC", "_syozyoHitAreaMC",
                         "_shHitAreaMC"};
  for (const char* a : areas) {
    for (const char* o : art) EXPECT_GT(index(*stage, a), index(*stage, o)) << a << " over " << o;
    EXPECT_GT(index(*stage, "_clearMC"), index(*stage, a));
  }
  // The doll lies in the hero's hands: its area over his.
  EXPECT_GT(index(*stage, "_dollHitAreaMC"), index(*stage, "_shHitAreaMC"));
  EXPECT_EQ(index(*stage, "_fadeMC"), int(stage->placements.size()) - 1);
}

}  // namespace
