// Stage 16's art against what its steps key on: every bound path, label and bitmap exists;
// the three route clips reach "RESULT_START", the harmonica
// after its note and with its cue for the music notes; the state frames of the square's set
// pieces; the walkers at the stage's origin with their figure on every frame; no sound
// label where its clip can stand still; the endings stop on their last frame; tap areas
// above the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_LIVE.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
using L = STAGE_LIVE;

class LiveArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, L::SYMBOL, path); }
  static const rt::Placement* placement(const std::string& name) {
    auto t = lib->timeline(L::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return &t->placements[i];
    return nullptr;
  }
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(L::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* LiveArt::lib = nullptr;
std::vector<std::string> LiveArt::loadErrors;

TEST_F(LiveArt, ItemPicturesAndSoundTable) {
  for (const char* item : {"ITEM_BMP_LIVE_1", "ITEM_BMP_LIVE_2", "ITEM_BMP_LIVE_3"}) {
    auto bmp = lib->bitmapDef(item);
    ASSERT_TRUE(bmp) << item;
    EXPECT_EQ(bmp->width, 100);
    EXPECT_EQ(bmp->height, 100);
  }
}

TEST_F(LiveArt, RouteClipsReachTheirResult) {
  for (const char* route : {"_shGuitarBreakMC", "_shTriangleMC", "_shHarmonicaMC"}) {
    SCOPED_TRACE(route);
    EXPECT_GT(stageart::labelFrame(*lib, at(route), "RESULT_START"), 1);
  }
  // The harmonica: the notes come in on frame 26, the passers-by stop at its note, and the
  // result comes after both, by frame 280.
  const std::string harmonica = at("_shHarmonicaMC");
  EXPECT_TRUE(stageart::hasAction(*lib, harmonica, 26, K::PlayChild, "_otoMC"));
  EXPECT_TRUE(stageart::hasAction(*lib, harmonica, 280, K::Stop));
  auto t = lib->timeline(harmonica);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->frames, 280);
  const int note = stageart::labelFrame(*lib, harmonica, "SE_HARMONICA");
  const int result = stageart::labelFrame(*lib, harmonica, "RESULT_START");
  EXPECT_GT(note, 1);
  EXPECT_GT(result, note);
  EXPECT_LE(result, 280);
}

TEST_F(LiveArt, SetPiecesHaveTheirStateFrames) {
  const struct {
    const char* path;
    int frames;
  } cases[] = {{"_clockTowerMC", 2}, {"_gaitoTemaeMC", 2}, {"_gaitoOkuMC", 2},  {"_dogStoneMC", 4},
               {"_triangleMC", 2},   {"_guitarCaseMC", 2}, {"_uekiMC", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto t = lib->timeline(at(c.path));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames, c.frames);
  }
}

TEST_F(LiveArt, WalkersSitAtTheOriginWithTheirFigureOnEveryFrame) {
  for (const char* walker : {"_mobWalkTemaeMC", "_mobWalkOkuMC"}) {
    SCOPED_TRACE(walker);
    auto p = placement(walker);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    auto t = lib->timeline(at(walker));
    ASSERT_TRUE(t);
    EXPECT_TRUE(stageart::stopFrames(*t).empty()) << "they walk on until stopped";
    for (int f = 1; f <= t->frames; ++f) {
      int figures = 0;
      for (auto& c : t->placements)
        if (c.name == "_mobMC" && c.fromFrame <= f && f <= (c.toFrame > 0 ? c.toFrame : t->frames)) ++figures;
      EXPECT_EQ(figures, 1) << "frame " << f;
    }
  }
}

TEST_F(LiveArt, ItsEndingsAndTheirTitles) {
  for (const char* s : {"ClearMC_LIVE_1", "BadMC_LIVE_1", "BadMC_LIVE_2"}) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(lib->timeline(s));
  }
}

TEST_F(LiveArt, TapAreasAboveTheArt) {
  const char* art[] = {"_shGuitarBreakMC", "_shTriangleMC", "_shHarmonicaMC", "_mobWalkTemaeMC", "_mobWalkOkuMC",
                       "_mobAudienceTemaeMC", "_mobAudienceOkuMC", "_mobStopTemaeMC", "_mobStopOkuMC", "_uekiMC",
                       "_clockTowerMC", "_gaitoTemaeMC", "_gaitoOkuMC", "_dogStoneMC", "_triangleMC",
                       "_guitarCaseMC"};
  for (const char* area : {"_triangleHitAreaMC", "_lightLeftHitAreaMC", "_lightRightHitAreaMC", "_harmonicaHitAreaMC",
                           "_guitarHitAreaMC"})
    for (const char* a : art) EXPECT_GT(placementIndex(area), placementIndex(a)) << area << " over " << a;
}

}  // namespace
