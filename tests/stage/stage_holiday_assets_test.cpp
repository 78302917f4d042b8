// Stage 6's art against what its steps wait for: the declared needs, the two reveal clips' frames, labels in the order the steps
// need them, no sound label where its clip can stand still, the tap areas above the art,
// the item bitmaps and the ending animations of the result screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/stage/STAGE_HOLIDAY.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
namespace fs = std::filesystem;

const fs::path kFile = fs::path(ZANPO_ASSET_DIR) / "library" / "stage_holiday.json";

class HolidayArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((fs::path(ZANPO_ASSET_DIR) / "library").string());
    // The stage's own file on its own: its ending clips are checked as it draws them.
    own = new rt::Library();
    std::ifstream in(kFile);
    ownErrors = own->loadJson(nlohmann::json::parse(in), kFile.filename().string());
  }
  static void TearDownTestSuite() {
    delete lib;
    delete own;
    lib = own = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_HOLIDAY::SYMBOL, path); }
  static rt::TimelinePtr clipAt(const std::string& path) { return lib->timeline(at(path)); }

  static rt::Library* lib;
  static rt::Library* own;
  static std::vector<std::string> loadErrors;
  static std::vector<std::string> ownErrors;
};
rt::Library* HolidayArt::lib = nullptr;
rt::Library* HolidayArt::own = nullptr;
std::vector<std::string> HolidayArt::loadErrors;
std::vector<std::string> HolidayArt::ownErrors;

TEST_F(HolidayArt, LoadsCleanlyOnItsOwn) {
  for (auto& e : ownErrors) ADD_FAILURE() << e;
}

TEST_F(HolidayArt, WaitedClipsStandOnTheirLastFrame) {
  // The charging and the pillow's night scene end on their last frame; the cushion is
  // tested for standing there; the route clips stand still once their cue has passed.
  // The cushion stops nowhere else, so the second tap finds it on its last frame.
  EXPECT_EQ(stageart::stopFrames(*clipAt("_zabutonRightMC")), std::set<int>{clipAt("_zabutonRightMC")->frames});
  EXPECT_GT(clipAt("_zabutonRightMC")->frames, 1);
  EXPECT_GT(clipAt("_sumahoChargeMC")->frames, 1);
}

TEST_F(HolidayArt, RevealClipsShowThemselvesOnTheirOwnFrame) {
  struct Case {
    const char* path;
    const char* symbol;
    int show, last;
  } cases[] = {
      {"_bodogeFadeMC", "\u3007\u5b8c\u6210_08_\u30dc\u30c9\u30b2_\u30de\u30c3\u30d7_1176", 29, 254},
      {"_trumpFadeMC", "\u3007\u5b8c\u6210_08_\u30c8\u30e9\u30f3\u30d7_\u7d44\u307f\u7acb\u3066_1184", 71, 310},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string sym = at(c.path);
    EXPECT_EQ(sym, c.symbol);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames, c.last);
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 1, K::Hide));
    EXPECT_TRUE(stageart::hasAction(*lib, sym, c.show, K::Show));
    for (int f = 2; f < c.show; ++f) EXPECT_FALSE(stageart::hasAction(*lib, sym, f, K::Show)) << f;
    EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{c.last});
  }
}

TEST_F(HolidayArt, LabelsComeInTheOrderTheStepsNeed) {
  std::string pillow = at("_shMakuraEndFadeMC");
  int neru = stageart::labelFrame(*lib, pillow, "NERU_START");
  int fade = stageart::labelFrame(*lib, pillow, "FADE_START");
  EXPECT_GT(neru, 1);
  EXPECT_GT(fade, neru) << "he is in bed before the black";
  EXPECT_LT(fade, clipAt("_shMakuraEndFadeMC")->frames);
  // Each route's cue lies inside its clip, after its first frame.
  for (const char* path : {"_shBodogeEndFadeMC", "_shTrumpEndFadeMC", "_shSumahoFadeMC"}) {
    SCOPED_TRACE(path);
    int f = stageart::labelFrame(*lib, at(path), "FADE_START");
    EXPECT_GT(f, 1);
    EXPECT_LT(f, clipAt(path)->frames);
  }
  // The board game's map rolls its roulette while still shown: after its show frame and
  // before the hero's cue ends the daylight.
  std::string map = at("_bodogeFadeMC");
  int cue = stageart::labelFrame(*lib, at("_shBodogeEndFadeMC"), "FADE_START");
  for (const char* label : {"SE_ROULETTE_1", "SE_ROULETTE_2", "SE_ROULETTE"}) {
    int f = stageart::labelFrame(*lib, map, label);
    EXPECT_GE(f, 29) << label;
    EXPECT_LT(f, cue) << label;
  }
  // The card house falls before the hero's result cue (sound effects stop at the ending).
  int fall = stageart::labelFrame(*lib, at("_trumpFadeAtoMC"), "SE_TRUMP_KUZURE");
  int result = stageart::labelFrame(*lib, at("_shTrumpEndMC"), "RESULT_START");
  EXPECT_GT(fall, 1);
  EXPECT_LT(fall, result);
  int clear = stageart::labelFrame(*lib, at("_clearEndMC._shClearMC"), "RESULT_START");
  EXPECT_GT(clear, 1);
  EXPECT_LT(clear, clipAt("_clearEndMC._shClearMC")->frames);
}

TEST_F(HolidayArt, NoSoundLabelWhereItsClipCanStandStill) {
  std::set<std::string> sounds = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_START_BTN", "SE_BUTTON"};
  for (auto& [label, _] : STAGE_HOLIDAY::SOUND_TABLE) sounds.insert(label);
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, STAGE_HOLIDAY::SYMBOL, sounds)) ADD_FAILURE() << e;
}

TEST_F(HolidayArt, TapAreasLieAboveTheArtAndItemBitmapsExist) {
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_HOLIDAY_" + std::to_string(n))) << n;
  auto room = lib->timeline(STAGE_HOLIDAY::SYMBOL);
  ASSERT_TRUE(room);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < room->placements.size(); ++i)
      if (room->placements[i].name == name) return int(i);
    return -1;
  };
  int lastArt = -1;
  for (const char* art : {"_benkyoDeskMC", "_bedMC", "_makuraMC", "_zabutonRightMC", "_tableMC", "_trumpTaikiMC",
                          "_sumahoChargeMC", "_shTaikiMC", "_yoruFilterMC", "_shSumahoFadeMC"})
    lastArt = std::max(lastArt, index(art));
  for (const char* area : {"_hikidasiLeftHitAreaMC", "_hikidasiRightHitAreaMC", "_makuraHitAreaMC",
                           "_zabutonHitAreaMC", "_sumahoChargeHitAreaMC", "_trumpHitAreaMC"})
    EXPECT_GT(index(area), lastArt) << area;
  // The fade layer covers everything.
  EXPECT_EQ(index("_fadeMC"), int(room->placements.size()) - 1);
}

TEST_F(HolidayArt, ItsEndingsAndTheirTitles) {
  for (const char* sym : {"ClearMC_HOLIDAY_1", "BadMC_HOLIDAY_1", "BadMC_HOLIDAY_2"}) {
    SCOPED_TRACE(sym);
    auto t = own->timeline(sym);
    ASSERT_TRUE(t);
    EXPECT_TRUE(stageart::standsOnLastFrame(*own, sym));
  }
  // A bad ending's title comes in after the animation and leads to the buttons.
  for (const char* sym : {"BadMC_HOLIDAY_1", "BadMC_HOLIDAY_2"}) {
    SCOPED_TRACE(sym);
    std::string title = stageart::symbolAt(*own, sym, "_titleMC");
    ASSERT_FALSE(title.empty());
    EXPECT_TRUE(stageart::standsOnLastFrame(*own, title));
  }
}

}  // namespace
