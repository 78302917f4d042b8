// Stage 8's art against what its steps wait for: the declared paths, labels and sounds; the
// labels the steps pass on are sounds
// the stage knows and come before the end the step waits for; the ditch cover's cue; the
// pale classmate's cue clip; the ending animations; tap areas above the art, the hero in the
// tree behind its leaves and the fade above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_KAKURENBO.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

class KakurenboArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) {
    return stageart::symbolAt(*lib, STAGE_KAKURENBO::SYMBOL, path);
  }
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
  static std::set<std::string> soundLabels() {
    std::set<std::string> s = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_START_BTN",
                               "SE_BUTTON"};
    for (auto& [label, _] : STAGE_KAKURENBO::SOUND_TABLE) s.insert(label);
    return s;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* KakurenboArt::lib = nullptr;
std::vector<std::string> KakurenboArt::loadErrors;

TEST_F(KakurenboArt, ItemPicturesAndSoundTable) {
  for (auto& [label, actions] : STAGE_KAKURENBO::SOUND_TABLE)
    for (auto& a : actions) EXPECT_TRUE(lib->hasSound(a.name)) << label;
  // No items: no item pictures either.
  EXPECT_FALSE(lib->hasBitmap("ITEM_BMP_KAKURENBO_1"));
}

TEST_F(KakurenboArt, WaitedClipsStandOnTheirLastFrame) {
  // The statue's head stops only at its end: a tap while it tumbles is refused throughout.
  const auto& head = timelineAt("_sekizoUeMC");
  EXPECT_EQ(stageart::stopFrames(head), std::set<int>{head.frames});
  // The waiting hero and seeker loop while the player chooses.
  EXPECT_TRUE(stageart::stopFrames(timelineAt("_shOpMC")).empty());
  EXPECT_TRUE(stageart::stopFrames(timelineAt("_yokyaOpMC")).empty());
}

TEST_F(KakurenboArt, PassedLabelsAreKnownAndComeBeforeTheirStepsEnd) {
  const auto sounds = soundLabels();
  struct Case {
    const char* path;
    const char* cue;  // the label that ends the step ("" for the last frame)
    int heard;        // sound labels it carries at least
  } cases[] = {{"_kidoriOpMC", "", 1},       {"_sekizoUeMC", "", 1},       {"_shKiKakureMC", "", 1},
               {"_shYokyaKakureMC", "", 1},  {"_yokyaBadRunMC", "", 1},    {"_yokyaClearRunMC", "", 1},
               {"_clearEndMC._shMC", "RESULT_START", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto& t = timelineAt(c.path);
    int end = *c.cue ? t.frameOfLabel(c.cue) : t.frames;
    ASSERT_GT(end, 1);
    int heard = 0;
    for (auto& [frame, label] : t.labels) {
      if (label == c.cue) continue;
      EXPECT_TRUE(sounds.count(label)) << label << " is no sound the stage knows";
      EXPECT_LT(frame, end) << label;
      ++heard;
    }
    EXPECT_GE(heard, c.heard);
  }
  // The show-off's run is heard only after the cut-in's half second without ticks.
  EXPECT_GT(timelineAt("_kidoriOpMC").frameOfLabel("SE_AZE_RUN"), 24 / 2 + 2);
  // The ditch cover comes off halfway into the hero's climb.
  const auto& ditch = timelineAt("_shMizoKakureMC");
  int cover = ditch.frameOfLabel("MIZO_HAZUSU");
  EXPECT_GT(cover, 1);
  EXPECT_LT(cover, ditch.frames);
  // The steps that pass no labels watch clips that carry none.
  EXPECT_TRUE(timelineAt("_shSekizoKakureMC").labels.empty());
  EXPECT_TRUE(timelineAt("_galOpMC").labels.empty());
}

TEST_F(KakurenboArt, NoSoundLabelWhereItsClipCanStandStill) {
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, STAGE_KAKURENBO::SYMBOL, soundLabels()))
    ADD_FAILURE() << e;
}

TEST_F(KakurenboArt, ThePaleClassmateCuesItsFace) {
  std::string cue = at("_clearEndMC._galMC");
  ASSERT_FALSE(cue.empty());
  EXPECT_TRUE(stageart::hasAction(*lib, cue, 1, K::PlayChild, "aozame"));
  EXPECT_TRUE(stageart::hasAction(*lib, cue, 34, K::StopChild, "aozame"));
  EXPECT_FALSE(stageart::symbolAt(*lib, cue, "aozame").empty());
}

TEST_F(KakurenboArt, ItsEndingsAndTheirTitles) {
  for (const char* sym : {"ClearMC_KAKURENBO_1", "BadMC_KAKURENBO_1", "BadMC_KAKURENBO_2", "BadMC_KAKURENBO_3"}) {
    SCOPED_TRACE(sym);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    if (std::string(sym).rfind("BadMC_", 0) == 0) {
      std::string title = stageart::symbolAt(*lib, sym, "_titleMC");
      ASSERT_FALSE(title.empty());
    }
  }
  EXPECT_FALSE(lib->hasSymbol("BadMC_KAKURENBO_4"));
  EXPECT_FALSE(lib->hasSymbol("ClearMC_KAKURENBO_2"));
}

TEST_F(KakurenboArt, TapAreasAboveTheArtEndScenesAboveTheParkFadeOnTop) {
  auto stage = lib->timeline(STAGE_KAKURENBO::SYMBOL);
  ASSERT_TRUE(stage);
  const char* art[] = {"_mizoNormalMC", "_shMizoKakureMC", "_sekizoShitaMC", "_shSekizoKakureMC", "_sekizoUeMC",
                       "_shKiKakureMC", "_treeHaMC", "_yokyaOpMC", "_yokyaBadRunMC", "_yokyaClearRunMC",
                       "_shYokyaKakureMC", "_shOpMC", "_kidoriOpMC", "_galOpMC"};
  const char* areas[] = {"_sekizoHitAreaMC", "_mizoHitAreaMC", "_kiHitAreaMC", "_ki2HitAreaMC", "_yokyaHitAreaMC"};
  const char* ends[] = {"_mizoEndMC", "_sekizoEndMC", "_kiEndMC", "_clearEndMC"};
  for (const char* a : areas)
    for (const char* o : art) EXPECT_GT(index(*stage, a), index(*stage, o)) << a << " over " << o;
  for (const char* end : ends) {
    for (const char* a : areas) EXPECT_GT(index(*stage, end), index(*stage, a)) << end << " over " << a;
    EXPECT_GT(index(*stage, "_fadeMC"), index(*stage, end));
  }
  EXPECT_EQ(index(*stage, "_fadeMC"), int(stage->placements.size()) - 1);
  // The hero climbs in behind the leaves; he takes the statue's place between its two parts.
  EXPECT_LT(index(*stage, "_shKiKakureMC"), index(*stage, "_treeHaMC"));
  EXPECT_GT(index(*stage, "_shSekizoKakureMC"), index(*stage, "_sekizoShitaMC"));
  EXPECT_LT(index(*stage, "_shSekizoKakureMC"), index(*stage, "_sekizoUeMC"));
  // Later clips are placed hidden, so the park can be looked at on its own.
  for (auto& p : stage->placements) {
    bool later = p.name.find("Kakure") != std::string::npos || p.name.find("Run") != std::string::npos ||
                 p.name.find("End") != std::string::npos || p.name == "_fadeMC";
    EXPECT_EQ(p.visible, !later) << p.name;
  }
}

}  // namespace
