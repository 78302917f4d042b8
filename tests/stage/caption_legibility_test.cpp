// Every caption can be read: it stands out from its box by WCAG 2 AA contrast (4.5 : 1, or
// 3 : 1 from 24 units up) and is set large enough to read in the smallest window the game
// allows (404 x 708). The rules are first shown to catch small fixtures that break them, then
// held over the whole library and over the title, the select and the album as that window
// shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/scenes/SelectScene.h"
#include "game/scenes/StickerScene.h"
#include "game/scenes/TitleScene.h"
#include "runtime/clip.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "support/art_fixture.h"
#include "support/art_layout.h"
#include "support/play_fixture.h"

namespace {

rt::Library& shipped() {
  static rt::Library* lib = [] {
    auto* l = new rt::Library();
    l->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
    return l;
  }();
  return *lib;
}

TEST(CaptionContrast, RatiosAreWcagsAndLargeCaptionsNeedLess) {
  struct Case {
    std::uint32_t a, b;
    double ratio;
  };
  for (Case c : {Case{0x000000ff, 0xffffffff, 21.0}, Case{0xffffffff, 0xffffffff, 1.0},
                 Case{0x767676ff, 0xffffffff, 4.54}, Case{0xffffffff, 0xff9a3cff, 2.11},
                 Case{0xff0000ff, 0xffffffff, 4.0}}) {
    SCOPED_TRACE(c.ratio);
    EXPECT_NEAR(artlayout::contrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_NEAR(artlayout::contrastRatio(c.b, c.a), c.ratio, 0.01) << "either way round";
  }
  EXPECT_EQ(artlayout::contrastNeeded(16), 4.5);
  EXPECT_EQ(artlayout::contrastNeeded(23.9), 4.5);
  EXPECT_EQ(artlayout::contrastNeeded(24), 3.0);
}

TEST(CaptionContrast, TheLibraryCaughtOnAFixtureAndTheShippedArtMeetsAA) {
  rt::Library fixture;
  ASSERT_TRUE(fixture
                  .loadJson(nlohmann::json::parse(R"({
    "bitmaps": {"SHARE_BMP": {"width": 200, "height": 80, "fill": "#fff0a0", "caption": "シェア", "captionColor": "#ffffff", "captionSize": 20},
                "ITEM_BMP_X_1": {"width": 100, "height": 100, "fill": "#ffffff", "caption": "ウサギ", "captionSize": 20}},
    "symbols": {
      "MarkMC": {"frames": 2, "draw": [{"rect": [0, 0, 100, 100], "fill": "#d8d8d8", "caption": "？", "captionColor": "#808080", "captionSize": 44},
                                       {"rect": [0, 0, 100, 100], "fill": "#d8d8d8", "caption": "？", "captionColor": "#303030", "captionSize": 44, "frames": [2, 2]}]},
      "NightMC": {"frames": 1, "draw": [{"rect": [0, 0, 300, 300], "fill": "#202838"},
                                        {"rect": [10, 10, 200, 40], "fill": "#00000000", "caption": "夜の公園", "captionColor": "#ffffff", "captionSize": 20},
                                        {"rect": [10, 320, 200, 40], "fill": "#ffffff40", "caption": "もや", "captionColor": "#e0e8f0", "captionSize": 20}],
                  "children": [{"text": {"text": "12", "size": 20, "width": 40, "color": "#303030"}, "name": "_numTxt", "x": 10, "y": 200}]}
    }})"),
                            "fixture.json")
                  .empty());
  std::string found;
  for (auto& e : artlayout::captionsBelowContrast(fixture)) found += e + "\n";
  // White on pale yellow; mid grey on light grey (a large mark needs 3 : 1, it has 2.77); a
  // light caption on a faint mist beside the night; a dark number on the night.
  EXPECT_NE(found.find("SHARE_BMP: \"シェア\""), std::string::npos) << found;
  EXPECT_NE(found.find("MarkMC: \"？\" #808080"), std::string::npos) << found;
  EXPECT_NE(found.find("NightMC: \"もや\""), std::string::npos) << found;
  EXPECT_NE(found.find("NightMC._numTxt: \"12\""), std::string::npos) << found;
  // White on the night's own box beneath a clear box passes; so do black on white and the
  // darker mark of frame 2.
  EXPECT_EQ(found.find("夜の公園"), std::string::npos) << found;
  EXPECT_EQ(found.find("ウサギ"), std::string::npos) << found;
  EXPECT_EQ(found.find("#303030 on #d8d8d8"), std::string::npos) << found;

  for (auto& e : artlayout::captionsBelowContrast(shipped())) ADD_FAILURE() << e;
}

TEST(CaptionSize, CaptionsSetTooSmallToReadAreCaughtAndTheShippedArtHasNone) {
  rt::Library fixture;
  ASSERT_TRUE(fixture
                  .loadJson(nlohmann::json::parse(R"({
    "bitmaps": {"ITEM_BMP_X_1": {"width": 100, "height": 100, "caption": "ハケ", "captionSize": 14}},
    "symbols": {"KidMC": {"frames": 1, "draw": [{"rect": [0, 0, 140, 300], "caption": "陽キャ\n（あそんでる）", "captionSize": 12},
                                                {"rect": [0, 0, 140, 40], "caption": "友達", "captionSize": 16}],
                          "children": [{"text": {"text": "3", "size": 10, "width": 20}, "name": "_numTxt"}]}}
  })"),
                            "fixture.json")
                  .empty());
  auto small = artlayout::captionsTooSmall(fixture);
  std::string found;
  for (auto& e : small) found += e + "\n";
  EXPECT_EQ(small.size(), 3u) << found;
  EXPECT_EQ(found.find("友達"), std::string::npos) << found;

  for (auto& e : artlayout::captionsTooSmall(shipped())) ADD_FAILURE() << e;
}

using ShownText = artlayout::ArtFixture;

TEST_F(ShownText, ContrastCountsWhatIsDrawnUnderATextAndItsOpacity) {
  auto card = make(R"({"symbols": {
    "CardMC": {"frames": 1, "draw": [{"rect": [0, 0, 300, 200], "fill": "#fff4c0"}],
               "children": [{"symbol": "LabelMC", "name": "_labelMC", "x": 20, "y": 20},
                            {"symbol": "LabelMC", "name": "_fadedMC", "x": 20, "y": 100, "alpha": 0.3}]},
    "LabelMC": {"frames": 1, "draw": [{"rect": [0, 0, 200, 40], "fill": "#00000000", "caption": "きょうの献立", "captionSize": 20}]}
  }})",
                   "CardMC");
  // Black on the card's pale yellow reads; the same label faded to a third does not.
  auto found = artlayout::textsBelowContrast(*card, runtime.library());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("_fadedMC"), std::string::npos) << found[0];
  card->findPath("_fadedMC")->setAlpha(1);
  EXPECT_TRUE(artlayout::textsBelowContrast(*card, runtime.library()).empty());
  // White text on that card does not.
  auto white = make(R"({"symbols": {
    "WhiteMC": {"frames": 1, "draw": [{"rect": [0, 0, 300, 200], "fill": "#fff4c0"}],
                "children": [{"text": {"text": "シェアしよう", "size": 20, "width": 200, "color": "#ffffff"}, "name": "_shareTxt", "x": 20, "y": 20}]}
  }})",
                    "WhiteMC");
  EXPECT_EQ(artlayout::textsBelowContrast(*white, runtime.library()).size(), 1u);
}

TEST_F(ShownText, AStagesOwnPartOverItsCaptionIsCaught) {
  auto stage = make(R"({"symbols": {
    "StageMC": {"frames": 1, "draw": [{"rect": [-100, -75, 840, 1270], "fill": "#f0e4d4"}],
                "children": [{"symbol": "GirlMC", "name": "_girlMC", "x": 100, "y": 300},
                             {"symbol": "ItemMC", "name": "_itemMC", "x": 110, "y": 420}]},
    "GirlMC": {"frames": 1, "draw": [{"rect": [0, 0, 140, 300], "fill": "#f0a0a0", "caption": "女の子\n「ありがとう」", "captionSize": 16}]},
    "ItemMC": {"frames": 1, "draw": [{"rect": [0, 0, 100, 100], "fill": "#ffd080", "caption": "お弁当", "captionSize": 16}]}
  }})",
                   "StageMC");
  // The lunch box put on the girl lies over her words.
  auto found = artlayout::textsCoveredWithin(*stage, runtime.library());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("女の子"), std::string::npos) << found[0];
  EXPECT_NE(found[0].find("is covered by _itemMC"), std::string::npos) << found[0];
  stage->findPath("_itemMC")->setY(620);
  EXPECT_TRUE(artlayout::textsCoveredWithin(*stage, runtime.library()).empty());
}

// The title, the stage select and the album as the smallest window shows them, settled:
// every text there reads.
TEST(SmallestWindow, TheTitleSelectAndAlbumTextsReadAtTheirSizeAndContrast) {
  playfix::Game game;
  game.screenWidth = 404;
  game.screenHeight = 708;
  game.start();
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    game.frames(72);
    auto& root = game.runtime->stage();
    for (auto& e : artlayout::textsTooSmall(root, game.runtime->library())) ADD_FAILURE() << e;
    for (auto& e : artlayout::textsBelowContrast(root, game.runtime->library())) ADD_FAILURE() << e;
  };
  ASSERT_TRUE(game.waitScene<TitleScene>());
  check("title");
  game.sc().toScene<SelectScene>();
  ASSERT_TRUE(game.waitScene<SelectScene>());
  check("select");
  game.sc().toScene<StickerScene>();
  ASSERT_TRUE(game.waitScene<StickerScene>());
  check("album");
}

}  // namespace
