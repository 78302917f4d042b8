// Stage 3's art against what its steps wait for: the declared needs, the seats and rucksacks
// that show themselves from frame 2 and stop at their end (the walk ends when they stop),
// labels ahead of the frame that ends their
// watch, no sound label where its clip can stand still, the item and the ending animations,
// and the tap areas drawn above the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_ENSOKU.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

class EnsokuArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_ENSOKU::SYMBOL, path); }
  static int frames(const std::string& path) {
    auto t = lib->timeline(at(path));
    return t ? t->frames : 0;
  }
  static int label(const std::string& path, const std::string& l) { return stageart::labelFrame(*lib, at(path), l); }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* EnsokuArt::lib = nullptr;
std::vector<std::string> EnsokuArt::loadErrors;

TEST_F(EnsokuArt, SeatsAndRucksacksRevealFromFrame2AndStopAtTheirEnd) {
  struct Case {
    const char* path;
    int stop;
  } cases[] = {{"_shSitMigiMC", 15}, {"_shSitHidariMC", 15}, {"_kabanMigiMC", 23}, {"_kabanHidariMC", 23}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string sym = at(c.path);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames, c.stop);
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 1, K::Hide));
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 2, K::Show));
    // One stop only, at the end: the hero's walk is over when his seat no longer plays.
    EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{c.stop});
  }
  // The inner poses stand wherever the code puts them.
  EXPECT_EQ(frames("_kabanMigiMC._kabanMC"), 3);
  EXPECT_EQ(frames("_kabanHidariMC._kabanMC"), 3);
  EXPECT_EQ(frames("_shSitMigiMC._shMC"), 2);
  EXPECT_EQ(frames("_shSitHidariMC._shMC"), 2);
  for (const char* inner : {"_kabanMigiMC._kabanMC", "_shSitMigiMC._shMC"}) {
    auto t = lib->timeline(at(inner));
    ASSERT_TRUE(t);
    std::set<int> all;
    for (int f = 1; f <= t->frames; ++f) all.insert(f);
    EXPECT_EQ(stageart::stopFrames(*t), all) << inner;
  }
}

TEST_F(EnsokuArt, TheKidEatsOnHisCueAndTheFadeComesAfterHisSounds) {
  std::string sym = at("_yokyaDirectBentoMC");
  auto t = lib->timeline(sym);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->frames, 132);
  EXPECT_TRUE(stageart::hasAction(*lib, sym, 37, K::PlayChild, "_yokyaMC"));
  EXPECT_TRUE(stageart::hasAction(*lib, sym, 132, K::Stop));
  EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{132});
  int fade = label("_yokyaDirectBentoMC", "FADE_IN");
  EXPECT_GT(fade, 37);
  EXPECT_LT(fade, 132);
  for (const char* se : {"SE_TOMERU", "SE_EAT", "SE_ONAKA"}) {
    EXPECT_GT(label("_yokyaDirectBentoMC", se), 1) << se;
    EXPECT_LT(label("_yokyaDirectBentoMC", se), fade) << se << " would be cut by the fade";
  }
}

TEST_F(EnsokuArt, RouteLabelsComeBeforeTheFrameThatEndsTheirWatch) {
  // BAD1: the second half's fade cue lies inside it.
  int toireFade = label("_shToireGoKohanMC", "FADE_IN");
  EXPECT_GT(toireFade, 1);
  EXPECT_LT(toireFade, frames("_shToireGoKohanMC"));
  // The hero in the toilet zips down and up before the door has shut (both start together).
  int down = label("_toireEndMC._shMC", "SE_ZIPPER_DOWN"), up = label("_toireEndMC._shMC", "SE_ZIPPER_UP");
  EXPECT_GT(down, 1);
  EXPECT_GT(up, down);
  EXPECT_LT(up, frames("_toireEndMC._doorMC"));
  // CLEAR1: the kid's walk starts and stops before the hero's fade cue (both start together).
  int clearFade = label("_shBentoOkuMC", "FADE_IN");
  int walk = label("_yokyaClearMC", "SE_TUTI_WALK"), stop = label("_yokyaClearMC", "STOP_SE_TUTI_WALK");
  EXPECT_GT(walk, 1);
  EXPECT_GT(stop, walk);
  EXPECT_LT(stop, clearFade);
  EXPECT_LT(clearFade, frames("_shBentoOkuMC"));
  // The waiting kid murmurs over his own lunch on a frame he passes.
  int eat = label("_yokyaTaikiMC", "SE_EAT");
  EXPECT_GT(eat, 1);
  EXPECT_LT(eat, frames("_yokyaTaikiMC"));
}

TEST_F(EnsokuArt, ItemAndEndingAnimations) {
  auto item = lib->bitmapDef("ITEM_BMP_ENSOKU_1");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->width, 100);
  EXPECT_EQ(item->height, 100);
  EXPECT_FALSE(lib->hasBitmap("ITEM_BMP_ENSOKU_2")) << "one item";
  for (const char* end : {"ClearMC_ENSOKU_1", "BadMC_ENSOKU_1", "BadMC_ENSOKU_2"}) {
    SCOPED_TRACE(end);
    auto t = lib->timeline(end);
    ASSERT_TRUE(t);
  }
  for (const char* bad : {"BadMC_ENSOKU_1", "BadMC_ENSOKU_2"}) {
    std::string title = stageart::symbolAt(*lib, bad, "_titleMC");
    EXPECT_FALSE(title.empty()) << bad << " has the title the result screen shows";
  }
}

TEST_F(EnsokuArt, TapAreasLieAboveTheArtAndTheFadeOnTop) {
  auto stage = lib->timeline(STAGE_ENSOKU::SYMBOL);
  ASSERT_TRUE(stage);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < stage->placements.size(); ++i)
      if (stage->placements[i].name == name) return int(i);
    return -1;
  };
  const char* areas[] = {"_toireHitAreaMC", "_kabanHitAreaMC", "_shMigiHitAreaMC", "_shHidariHitAreaMC",
                         "_yokyaHitAreaMC"};
  for (auto& p : stage->placements) {
    bool isArea = false;
    for (const char* a : areas) isArea |= p.name == a;
    if (isArea || p.name == "_fadeMC") continue;
    for (const char* a : areas) EXPECT_GT(index(a), index(p.name)) << a << " under " << p.name;
  }
  EXPECT_EQ(index("_fadeMC"), int(stage->placements.size()) - 1);
}

}  // namespace
