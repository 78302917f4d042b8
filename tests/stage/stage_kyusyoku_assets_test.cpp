// Stage 2's art against what its steps wait for: every bound path and waited label exists;
// the window carries its four labels in slide order; the ball's area and the soccer clip
// share their frames; no sound label sits where its clip can stand still; the ending animations stop on their last frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_KYUSYOKU.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

class KyusyokuArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_KYUSYOKU::SYMBOL, path); }
  static const rt::Timeline& timelineAt(const std::string& path) {
    static rt::Timeline none;
    auto t = lib->timeline(at(path));
    EXPECT_TRUE(t) << path;
    return t ? *t : none;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* KyusyokuArt::lib = nullptr;
std::vector<std::string> KyusyokuArt::loadErrors;

TEST_F(KyusyokuArt, WindowLabelsLieInSlideOrderOffItsLastFrame) {
  const rt::Timeline& w = timelineAt("_windowGlassMC");
  const int ho = w.frameOfLabel("HIDARI_OPEN"), hc = w.frameOfLabel("HIDARI_CLOSE");
  const int mo = w.frameOfLabel("MIGI_OPEN"), mc = w.frameOfLabel("MIGI_CLOSE");
  // The label scan reads frames 1 to one before the last.
  for (int f : {ho, hc, mo, mc}) {
    EXPECT_GE(f, 1);
    EXPECT_LT(f, w.frames);
  }
  EXPECT_LT(ho, hc);
  EXPECT_LT(hc, mo);
  EXPECT_LT(mo, mc);
  // Slides wrap past the last frame: nothing may stop the window on its way.
  EXPECT_TRUE(stageart::stopFrames(w).empty());
  EXPECT_TRUE(w.actions.empty());
}

TEST_F(KyusyokuArt, BallAreaAndSoccerClipFlyTogether) {
  const rt::Timeline& area = timelineAt("_soccerballHitAreaMC");
  const rt::Timeline& soccer = timelineAt("_yokyaSoccerMC");
  EXPECT_EQ(area.frames, soccer.frames) << "the two loop side by side";
  EXPECT_GE(area.frames, 80);
  EXPECT_TRUE(stageart::stopFrames(area).empty());
  EXPECT_TRUE(stageart::stopFrames(soccer).empty());
  // The kicks sit where the ball is behind the post, so a caught ball never stops the
  // soccer clip on a sound label.
  for (auto& [frame, label] : soccer.labels) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(STAGE_KYUSYOKU::ballOnLeft(frame) || STAGE_KYUSYOKU::ballOnRight(frame));
    EXPECT_TRUE(STAGE_KYUSYOKU::SOUND_TABLE.count(label));
  }
}

TEST_F(KyusyokuArt, WaitedClipsStandOnTheirLastFrame) {
  // The door shuts by hand: frame 1 is its shut pose and nothing else stops it.
  EXPECT_EQ(stageart::stopFrames(timelineAt("_doorNormalMC")), std::set<int>{timelineAt("_doorNormalMC").frames});
  EXPECT_GE(timelineAt("_ballNetMC").frames, 2) << "frame 2 is the empty net";
}

TEST_F(KyusyokuArt, ControlLabelsComeInTheOrderTheStepsNeed) {
  for (const char* hero : {"_shTomatoEatMC", "_shSoccerBallOnakaMC"}) {
    SCOPED_TRACE(hero);
    const rt::Timeline& t = timelineAt(hero);
    EXPECT_GT(t.frameOfLabel("OBON_KESU"), 1);
    EXPECT_GT(t.frameOfLabel("FADE_START"), t.frameOfLabel("OBON_KESU"));
    // The hero's clip is still playing when the fade starts.
    EXPECT_LT(t.frameOfLabel("FADE_START"), t.frames);
  }
  const rt::Timeline& kid = timelineAt("_yokyaTomatoEatMC");
  EXPECT_GT(kid.frameOfLabel("FADE_START"), 1);
  EXPECT_LT(kid.frameOfLabel("FADE_START"), kid.frames);
  EXPECT_GT(timelineAt("_onakaIppaiEndMC._shOnakaEndMC").frameOfLabel("GOTO_RESULT"), 1);
}

TEST_F(KyusyokuArt, TapAreasLieAboveTheArtAndTheFadeOnTop) {
  auto stage = lib->timeline(STAGE_KYUSYOKU::SYMBOL);
  ASSERT_TRUE(stage);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < stage->placements.size(); ++i)
      if (stage->placements[i].name == name) return int(i);
    return -1;
  };
  for (const char* art : {"_windowGlassMC", "_windowWakuMC", "_doorNormalMC", "_shNormalMC", "_deskMC",
                          "_obonNormalMC", "_yokyaSoccerMC", "_ballNetMC"})
    for (const char* tap : {"_tomatoHitAreaMC", "_windowLeftHitAreaMC", "_windowRightHitAreaMC",
                            "_soccerballHitAreaMC", "_doorHitAreaMC"})
      EXPECT_GT(index(tap), index(art)) << tap << " over " << art;
  // The flying ball is tapped, not the pane behind it.
  EXPECT_GT(index("_soccerballHitAreaMC"), index("_windowLeftHitAreaMC"));
  EXPECT_GT(index("_soccerballHitAreaMC"), index("_windowRightHitAreaMC"));
  EXPECT_EQ(index("_fadeMC"), int(stage->placements.size()) - 1);
  EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_KYUSYOKU_1"));
}

TEST_F(KyusyokuArt, ItsEndingsAndTheirTitles) {
  for (const char* symbol : {"ClearMC_KYUSYOKU_1", "BadMC_KYUSYOKU_1", "BadMC_KYUSYOKU_2"}) {
    SCOPED_TRACE(symbol);
    ASSERT_TRUE(lib->timeline(symbol));
  }
  for (const char* symbol : {"BadMC_KYUSYOKU_1", "BadMC_KYUSYOKU_2"}) {
    SCOPED_TRACE(symbol);
    // Each bad ending carries the title the result screen plays.
    std::string title = stageart::symbolAt(*lib, symbol, "_titleMC");
    ASSERT_FALSE(title.empty());
  }
}

}  // namespace
