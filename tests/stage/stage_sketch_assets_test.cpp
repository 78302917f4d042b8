// Stage 5's art against what its steps wait for: every bound path and waited label exists,
// in the order the steps need; the clips the steps wait on have no earlier stop; no
// sound label sits where its clip can stand still; the tap areas lie above the art; the
// item pictures and the three ending animations are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_SKETCH.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

class SketchArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_SKETCH::SYMBOL, path); }
  static const rt::Timeline& timeline(const std::string& path) {
    auto t = lib->timeline(at(path));
    static rt::Timeline none;
    EXPECT_TRUE(t) << path;
    return t ? *t : none;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* SketchArt::lib = nullptr;
std::vector<std::string> SketchArt::loadErrors;

TEST_F(SketchArt, WaitedClipsStandOnTheirLastFrame) {
  // The door, the girls and the drawings are waited on by their last frame (or stand under
  // the result once their label reported the ending); the searching girl stays as she is.
  for (const char* path : {"_doorMC", "_doorMC._galKidukiMC", "_doorMC._galKyorokyoroMC", "_galSitMC",
                           "_shMyWriteMC", "_shSekizoWriteMC", "_shClearMC", "_shGalKidukiMC", "_galClearMC"}) {
    SCOPED_TRACE(path);
    // Nothing stops them earlier, so their labels pass once and the waits end.
    EXPECT_EQ(stageart::stopFrames(timeline(path)), std::set<int>{timeline(path).frames});
  }
}

TEST_F(SketchArt, LabelsComeInTheOrderTheStepsNeed) {
  for (const char* path : {"_shMyWriteMC", "_shSekizoWriteMC"}) {
    SCOPED_TRACE(path);
    const std::string sym = at(path);
    int write = stageart::labelFrame(*lib, sym, "SE_WRITE");
    int stop = stageart::labelFrame(*lib, sym, "STOP_SE_WRITE");
    int result = stageart::labelFrame(*lib, sym, "RESULT_START");
    EXPECT_GT(write, 1);
    EXPECT_GT(stop, write);
    EXPECT_GT(result, stop) << "the drawing is heard before the ending";
    EXPECT_LT(result, timeline(path).frames);
  }
  const std::string clear = at("_shClearMC");
  int write = stageart::labelFrame(*lib, clear, "SE_WRITE");
  int heroine = stageart::labelFrame(*lib, clear, "hiroinkaki");
  int stop = stageart::labelFrame(*lib, clear, "STOP_SE_WRITE");
  EXPECT_GT(write, 1);
  EXPECT_GT(heroine, write);
  EXPECT_GT(stop, heroine);
  EXPECT_LT(stop, timeline("_shClearMC").frames);
  // The girl's cue lies inside her clip: passed while she plays in, and the frame she is put
  // on when the statue comes off the chair.
  int cue = stageart::labelFrame(*lib, at("_doorMC._galKidukiMC"), "GAL_KIDUKI");
  EXPECT_GT(cue, 1);
  EXPECT_LT(cue, timeline("_doorMC._galKidukiMC").frames);
  EXPECT_GT(timeline("_doorMC").frames, 1);
}

TEST_F(SketchArt, NoSoundLabelWhereItsClipCanStandStill) {
  std::set<std::string> sounds = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_START_BTN",
                                  "SE_BUTTON", "hiroinkaki"};
  for (auto& [label, _] : STAGE_SKETCH::SOUND_TABLE) sounds.insert(label);
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, STAGE_SKETCH::SYMBOL, sounds)) ADD_FAILURE() << e;
}

TEST_F(SketchArt, TapAreasLieAboveTheArt) {
  auto root = lib->timeline(STAGE_SKETCH::SYMBOL);
  ASSERT_TRUE(root);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < root->placements.size(); ++i)
      if (root->placements[i].name == name) return int(i);
    return -1;
  };
  for (const char* art : {"_doorMC", "_sekizoOkuMC", "_mobLeftMC", "_mirrorNormalMC", "_deskTemaeMC", "_shNormalMC",
                          "_chairTemaeMC", "_galSitMC"}) {
    for (const char* area : {"_sekizoHitAreaMC", "_doorHitAreaMC", "_shHitAreaMC", "_sekizoHaitiHitAreaMC"})
      EXPECT_GT(index(area), index(art)) << area << " over " << art;
  }
  // The statue on the chair is its own tap area, above the chair it stands on.
  EXPECT_GT(index("_sekizoTemaeMC"), index("_chairTemaeMC"));
}

TEST_F(SketchArt, ItemPicturesAndEndingAnimations) {
  for (const char* bmp : {"ITEM_BMP_SKETCH_1", "ITEM_BMP_SKETCH_2"}) EXPECT_TRUE(lib->hasBitmap(bmp)) << bmp;
  for (const char* sym : {"ClearMC_SKETCH_1", "BadMC_SKETCH_1", "BadMC_SKETCH_2"}) {
    SCOPED_TRACE(sym);
    ASSERT_TRUE(lib->hasSymbol(sym));
  }
  // A bad ending's title plays on the result screen, which waits for its last frame.
  for (const char* sym : {"BadMC_SKETCH_1", "BadMC_SKETCH_2"}) {
    SCOPED_TRACE(sym);
    std::string title = stageart::symbolAt(*lib, sym, "_titleMC");
    ASSERT_FALSE(title.empty());
  }
}

}  // namespace
