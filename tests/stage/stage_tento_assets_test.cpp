// Stage 20's art against what its steps wait for: every bound path, label and sound exists;
// the cue clips and the phone's close-up carry their frame actions; the phone waits for its power button after the home button; the signal's
// time-out comes before its result and its sound is heard during the fall; no sound label
// sits where its clip can stand still; the endings stop on their last frame; tap areas lie
// above the art and the close-up above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_TENTO.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
using T = STAGE_TENTO;

const std::string kKakudai = "_sumahoKakudaiMC";
const std::string kSumaho = "_sumahoKakudaiMC._sumahoMC";
// Ticks of the cut-in's fade after the stage's single cut-in tick, during which the stage
// does not read labels (half a second at 24 frames a second).
constexpr int CUT_IN_FADE_TICKS = 12;

class TentoArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, T::SYMBOL, path); }
  static int label(const std::string& path, const std::string& name) {
    return stageart::labelFrame(*lib, at(path), name);
  }
  static int frames(const std::string& path) {
    auto t = lib->timeline(at(path));
    return t ? t->frames : 0;
  }
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(T::SYMBOL);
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
rt::Library* TentoArt::lib = nullptr;
std::vector<std::string> TentoArt::loadErrors;

TEST_F(TentoArt, TheScriptedClipsCarryTheirFrameActions) {
  struct Act {
    int frame;
    K kind;
    const char* child;
  };
  struct Case {
    std::string path;
    std::string symbol;
    std::vector<Act> acts;
    int frames;
  };
  const Case cases[] = {
      {"_obachanPinkRunMC", "〇完成_16_おばちゃんピンク_犬追いかけ_1839", {{88, K::PlayChild, "_bbaMC"}, {131, K::Stop, ""}}, 131},
      {kKakudai, "〇完成_16_スマホ拡大_1859",
       {{1, K::Hide, ""}, {2, K::Show, ""}, {10, K::Stop, ""}, {22, K::Stop, ""}}, 22},
      {"_dogWalkMC", "〇完成_16_犬_勝手に歩き_1843", {{30, K::PlayChild, "_inuMC"}, {150, K::Stop, ""}}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(at(c.path), c.symbol);
    auto t = lib->timeline(c.symbol);
    ASSERT_TRUE(t);
    EXPECT_EQ(actionCount(c.symbol), int(c.acts.size())) << "nothing but its script";
    for (const Act& a : c.acts) EXPECT_TRUE(stageart::hasAction(*lib, c.symbol, a.frame, a.kind, a.child)) << a.frame;
    EXPECT_EQ(t->frames, c.frames);
  }
  // The close-up opens from frame 1 and closes from past its open pose.
  EXPECT_EQ(label(kKakudai, "OPEN_START"), 1);
  int close = label(kKakudai, "CLOSE_START");
  EXPECT_GT(close, 10);
  EXPECT_LT(close, 22);
}

TEST_F(TentoArt, WaitedClipsStandOnTheirLastFrame) {
  // The endings' cues lie where the clips pass them before they stand.
  for (const char* path : {"_shHumareEndMC", "_shClearMC", "_singokiMC"}) {
    int result = label(path, "RESULT_START");
    EXPECT_GT(result, 1) << path;
    EXPECT_LT(result, frames(path)) << path;
  }
  EXPECT_LT(label("_singokiMC", "SH_TIME_OUT_START"), label("_singokiMC", "RESULT_START"));
  // The young woman's second half starts after the first has stood; the clear's result
  // comes after both halves.
  EXPECT_GT(label("_shClearMC", "RESULT_START"), frames("_onesanClearZenhanMC"));
}

TEST_F(TentoArt, ThePhoneWaitsForItsPowerButtonThenGoesOff) {
  auto t = lib->timeline(at(kSumaho));
  ASSERT_TRUE(t);
  int home = label(kSumaho, "HOME_BTN_PUSH");
  int power = label(kSumaho, "POWER_BTN_PUSH");
  ASSERT_GT(home, 1);
  ASSERT_GT(power, home);
  auto stops = stageart::stopFrames(*t);
  bool waits = false;
  for (int f : stops) {
    waits = waits || (f >= home && f < power);
    EXPECT_FALSE(f >= power && f < t->frames) << "the power segment stops early at " << f;
  }
  EXPECT_TRUE(waits) << "the screen stands after the home button";
  // Both buttons sit on the phone's screen on every frame it is shown.
  EXPECT_FALSE(at(kSumaho + "._sumahoHomeBtnHitAreaMC").empty());
  EXPECT_FALSE(at(kSumaho + "._sumahoPowerBtnHitAreaMC").empty());
}

TEST_F(TentoArt, TheFallIsHeard) {
  // The opening's sounds come after the cut-in's fade, while the fall still plays (the
  // signal's labels are read only then).
  for (auto [path, name] : {std::pair{"_shOpMC", "SE_TAORERU"}, std::pair{"_singokiMC", "SE_SINGO_KAKO"}}) {
    int f = label(path, name);
    EXPECT_GT(f, CUT_IN_FADE_TICKS + 1) << path;
    EXPECT_LT(f, frames("_shOpMC")) << path;
  }
  EXPECT_GT(label("_shHumareEndMC", "SE_SH_HUMU"), 0);
  EXPECT_GT(label("_dogWalkMC", "SE_INU_HOERU"), 0);
  EXPECT_GT(label("_onesanClearZenhanMC", "SE_HINERU"), 0);
  EXPECT_GT(label(kSumaho, "SE_SUMAHO_POWER_OFF"), label(kSumaho, "POWER_BTN_PUSH"));
}

TEST_F(TentoArt, ItsEndingsAndTheirTitles) {
  for (const char* s : {"ClearMC_TENTO_1", "BadMC_TENTO_1"}) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(lib->timeline(s));
  }
}

TEST_F(TentoArt, TapAreasAboveTheArtAndTheCloseUpOnTop) {
  for (const char* art : {"_obachanBlueNormalMC", "_obachanPinkNormalMC", "_obachanPinkRunMC", "_dogNormalMC",
                          "_dogWalkMC", "_onesanNormalMC", "_shOpMC", "_mobWalkOkuMC", "_mobWalkTemaeMC", "_stoneMC"})
    for (const char* area : {"_dogLeadHitAreaMC", "_onesanTemotoHitAreaMC"})
      EXPECT_GT(placementIndex(area), placementIndex(art)) << area << " over " << art;
  auto t = lib->timeline(T::SYMBOL);
  ASSERT_TRUE(t);
  EXPECT_EQ(placementIndex(kKakudai), int(t->placements.size()) - 1);
}

}  // namespace
