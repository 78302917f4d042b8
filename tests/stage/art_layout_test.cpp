// The art reads as drawn: every caption of the library fits its box at its size; no part of
// a popup or of the stage select covers its own texts or buttons; texts on them are drawn
// large enough to read. Each rule is first shown to fail on a small fixture that breaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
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
#include "support/stage_art.h"

namespace {

TEST(CaptionFit, ANameMustStandOnOneLineAndASentenceMayWrap) {
  // 20 units a character: the beetle's name needs 100 in a 100 wide picture, so it breaks
  // (a font may run a tenth wider than the measure).
  EXPECT_NE(artlayout::captionMisfit("カブトムシ", 20, 100, 100), "");
  EXPECT_EQ(artlayout::captionMisfit("カブトムシ", 16, 100, 100), "");
  EXPECT_NE(artlayout::captionMisfit("クラスメイト（座り）", 20, 140, 240), "");
  // A sentence wraps, but not past the box's foot.
  EXPECT_EQ(artlayout::captionMisfit("ありがとう！また遊んでね。", 20, 120, 120), "");
  EXPECT_NE(artlayout::captionMisfit("ありがとう！また遊んでね。", 20, 120, 40), "");
  // Too tall for its box.
  EXPECT_NE(artlayout::captionMisfit("OK", 40, 200, 30), "");
}

TEST(CaptionFit, TheLibraryCaughtOnAFixtureAndTheShippedArtFits) {
  rt::Library fixture;
  ASSERT_TRUE(fixture
                  .loadJson(nlohmann::json::parse(R"({
    "bitmaps": {"ITEM_BMP_X_1": {"width": 100, "height": 100, "caption": "カブトムシ", "captionSize": 20}},
    "symbols": {"OutletMC": {"frames": 1, "draw": [{"rect": [0, 0, 90, 40], "caption": "コンセント", "captionSize": 20}]}}
  })"),
                            "fixture.json")
                  .empty());
  EXPECT_EQ(artlayout::captionsThatDoNotFit(fixture).size(), 2u);

  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  for (auto& e : artlayout::captionsThatDoNotFit(lib)) ADD_FAILURE() << e;
}

TEST(CaptionCover, AClipsLaterBoxOverItsOwnCaptionIsCaughtAndTheShippedArtHasNone) {
  rt::Library fixture;
  ASSERT_TRUE(fixture
                  .loadJson(nlohmann::json::parse(R"({"symbols": {
    "KidNoriMC": {"frames": 2, "draw": [{"rect": [0, 0, 150, 300], "fill": "#f0a0a0", "caption": "陽キャ「のりが！」", "captionSize": 16},
                                        {"rect": [30, 130, 90, 40], "fill": "#203020", "caption": "のり", "captionColor": "#ffffff", "captionSize": 16, "frames": [2, 2]}]},
    "GlassMC": {"frames": 1, "draw": [{"rect": [0, 0, 260, 300], "fill": "#e0e0e0", "caption": "窓", "captionSize": 20},
                                      {"rect": [0, 0, 260, 300], "fill": "#a8d8f040"}]}
  }})"),
                            "fixture.json")
                  .empty());
  // The seaweed stuck on the kid from frame 2 covers his words; a faint pane does not.
  auto found = artlayout::captionsCoveredInTheirClip(fixture);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rfind("KidNoriMC frame 2:", 0), 0u) << found[0];

  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  for (auto& e : artlayout::captionsCoveredInTheirClip(lib)) ADD_FAILURE() << e;
}

using Layout = artlayout::ArtFixture;

TEST_F(Layout, APopupsPictureOverItsCaptionAndAPartOverItsButtonAreCaught) {
  auto pop = make(R"({"symbols": {
    "DialogMC": {"frames": 1, "draw": [{"rect": [120, 330, 400, 460], "fill": "#fff8e8", "caption": "アイテムゲット！", "captionSize": 30}],
                 "children": [{"symbol": "PictureMC", "name": "_itemMC", "x": 270, "y": 490},
                              {"symbol": "ButtonMC", "name": "_lineAtBtn", "x": 400, "y": 700},
                              {"symbol": "CardMC", "name": "_cardMC", "x": 380, "y": 680}]},
    "PictureMC": {"frames": 1, "draw": [{"rect": [0, 0, 100, 100], "fill": "#c08040"}]},
    "ButtonMC": {"frames": 1, "draw": [{"rect": [0, 0, 100, 50], "fill": "#80e080", "caption": "LINE", "captionSize": 20}]},
    "CardMC": {"frames": 1, "draw": [{"rect": [0, 0, 120, 80], "fill": "#ffffff"}]}
  }})",
                  "DialogMC");
  std::string found;
  for (auto& e : artlayout::coveredTextsAndButtons(*pop, runtime.library())) found += e + "\n";
  EXPECT_NE(found.find("\"アイテムゲット！\" is covered by _itemMC"), std::string::npos) << found;
  EXPECT_NE(found.find("_lineAtBtn is covered by _cardMC"), std::string::npos) << found;
  // The picture under the caption and the card moved aside: nothing is covered.
  pop->findPath("_itemMC")->setY(620);
  pop->findPath("_cardMC")->setX(200);
  EXPECT_TRUE(artlayout::coveredTextsAndButtons(*pop, runtime.library()).empty())
      << artlayout::coveredTextsAndButtons(*pop, runtime.library())[0];
}

TEST_F(Layout, AButtonOverACardThePlayerTapsIsCaughtButNotOverTheBackdrop) {
  auto pop = make(R"({"symbols": {
    "ResultMC": {"frames": 1, "children": [{"symbol": "BackdropMC", "name": "_closeHitAreaMC"},
                                           {"symbol": "CardMC", "name": "_stickerWakuMC", "x": 460, "y": 560},
                                           {"symbol": "ButtonMC", "name": "_lineAtBtn", "x": 460, "y": 743}]},
    "BackdropMC": {"frames": 1, "draw": [{"rect": [0, 0, 640, 1120], "fill": "#00000080"}]},
    "CardMC": {"frames": 1, "draw": [{"rect": [0, 0, 160, 200], "fill": "#ffffff"}]},
    "ButtonMC": {"frames": 1, "draw": [{"rect": [0, 0, 140, 70], "fill": "#80e080", "caption": "LINE", "captionSize": 26}]}
  }})",
                  "ResultMC");
  auto tap = [](const rt::PointerEvent&) {};
  pop->findPath("_closeHitAreaMC")->addPointerListener(rt::PointerEventType::Press, tap);
  pop->findPath("_stickerWakuMC")->addPointerListener(rt::PointerEventType::Press, tap);
  auto found = artlayout::coveredTextsAndButtons(*pop, runtime.library());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("_stickerWakuMC is covered by _lineAtBtn"), std::string::npos) << found[0];
  pop->findPath("_stickerWakuMC")->setY(520);
  EXPECT_TRUE(artlayout::coveredTextsAndButtons(*pop, runtime.library()).empty());
}

TEST_F(Layout, AStampOverATitleAndATinyCaptionAreCaught) {
  auto frame = make(R"({"symbols": {
    "FrameMC": {"frames": 1, "draw": [{"rect": [0, 0, 280, 360], "fill": "#fff8e8"}],
                "children": [{"symbol": "TitleMC", "name": "_titleMC", "x": 20, "y": 40},
                             {"symbol": "StampMC", "name": "_clearMarkMC", "x": 40, "y": 50},
                             {"symbol": "TitleMC", "name": "_stickerMC", "x": 20, "y": 250, "scale": 0.4}]},
    "TitleMC": {"frames": 1, "draw": [{"rect": [0, 0, 240, 40], "fill": "#ffffff", "caption": "昼休みザンポ", "captionSize": 24}]},
    "StampMC": {"frames": 1, "draw": [{"rect": [0, 0, 110, 70], "fill": "#ff000030", "caption": "クリア！", "captionSize": 30}]}
  }})",
                    "FrameMC");
  auto covered = artlayout::coveredTextsAndButtons(*frame, runtime.library());
  ASSERT_EQ(covered.size(), 1u);
  EXPECT_NE(covered[0].find("昼休みザンポ"), std::string::npos) << covered[0];
  auto small = artlayout::textsTooSmall(*frame, runtime.library());
  ASSERT_EQ(small.size(), 1u);
  EXPECT_NE(small[0].find("_stickerMC"), std::string::npos) << small[0];
}

TEST_F(Layout, AStageTextUnderThePlayHeaderIsCaught) {
  auto scene = make(R"({"symbols": {
    "SceneMC": {"frames": 1, "children": [{"symbol": "StageMC", "name": "_stageMC"}, {"symbol": "HeaderMC", "name": "_headerMC"}]},
    "StageMC": {"frames": 1, "draw": [{"rect": [180, 40, 300, 100], "fill": "#2f5a3a", "caption": "黒板", "captionSize": 26}],
                "children": [{"symbol": "DeskMC", "name": "_deskMC", "x": 340, "y": 60}]},
    "DeskMC": {"frames": 1, "draw": [{"rect": [0, 0, 200, 100], "fill": "#c08040"}]},
    "HeaderMC": {"frames": 1, "draw": [{"rect": [0, 0, 640, 100], "fill": "#4060a0"}]}
  }})",
                    "SceneMC");
  auto stage = scene->findPath("_stageMC");
  auto found = artlayout::coveredTextsAndButtons(*scene, runtime.library(), stage.get());
  ASSERT_EQ(found.size(), 1u) << "the stage's own desk over its board is its own business";
  EXPECT_NE(found[0].find("is covered by _headerMC"), std::string::npos) << found[0];
  stage->setY(110);
  EXPECT_TRUE(artlayout::coveredTextsAndButtons(*scene, runtime.library(), stage.get()).empty());
}

TEST_F(Layout, ABackdropThatStopsAtTheDesignStageLeavesTheTallDisplaysBandsBare) {
  auto screen = make(R"({"symbols": {
    "ScreenMC": {"frames": 1, "draw": [{"rect": [0, 0, 640, 1120], "fill": "#f6ecd8"},
                                       {"rect": [0, -75, 640, 60], "fill": "#ffcf70"},
                                       {"rect": [0, 1120, 640, 75], "fill": "#00000040"}],
                 "children": [{"symbol": "BarMC", "name": "_footerMC", "x": 300, "y": 1120}]},
    "BarMC": {"frames": 1, "draw": [{"rect": [0, 0, 340, 75], "fill": "#806040"}]}
  }})",
                     "ScreenMC");
  // A header band too short, a faint dim and a bar that covers only part of the bottom band.
  std::string bare;
  for (auto& r : artlayout::bareParts(*screen, {0, -75, 640, 1270})) bare += artlayout::span(r) + "; ";
  EXPECT_EQ(bare, "x 0..640, y -15..0; x 0..300, y 1120..1195; ") << bare;
  // Counting the dim, only the header's gap stays; moved over the bottom band the bar covers it.
  EXPECT_EQ(artlayout::bareParts(*screen, {0, -75, 640, 1270}, 0x40).size(), 1u);
  EXPECT_EQ(artlayout::bareParts(*screen, {0, 0, 640, 1195}, 0x40).size(), 0u);
  screen->findPath("_footerMC")->setVisible(false);
  EXPECT_EQ(artlayout::bareParts(*screen, {-100, 0, 840, 1120}).size(), 2u) << "the sides of a wide display";
}

TEST(ScreenFills, EveryBoxThatFillsTheDesignStageFillsTheTallestAndWidestDisplays) {
  rt::Library fixture;
  ASSERT_TRUE(fixture
                  .loadJson(nlohmann::json::parse(R"({"symbols": {
    "DimMC": {"frames": 3, "draw": [{"rect": [0, 0, 640, 1120], "fill": "#00000080", "frames": [2, 3]}]},
    "StripMC": {"frames": 1, "draw": [{"rect": [-100, -75, 740, 1270], "fill": "#f0e4d4"},
                                      {"rect": [640, -75, 740, 1270], "fill": "#ece0cc"}]},
    "PanelMC": {"frames": 1, "draw": [{"rect": [20, 300, 600, 500], "fill": "#ffffff"}]}
  }})"),
                            "fixture.json")
                  .empty());
  const std::vector<rt::Rect> fixtureAreas{{0, -75, 640, 1270}, {-100, 0, 840, 1120}};
  auto short_ = artlayout::screenFillsThatStopShort(fixture, {0, 0, 640, 1120}, fixtureAreas);
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0].rfind("DimMC frame 2 leaves", 0), 0u) << short_[0];

  // The shipped library, against what the game's own display sizing shows of the plane.
  std::vector<rt::Rect> shown;
  for (const auto& screen : playfix::kExtremeScreens) {
    playfix::Game game;
    game.screenWidth = screen.width;
    game.screenHeight = screen.height;
    game.start();
    shown.push_back(game.shownArea());
  }
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  for (auto& e : artlayout::screenFillsThatStopShort(lib, {0, 0, 640, 1120}, shown)) ADD_FAILURE() << e;
}

// The title, the stage select and the album, each settled, fill all that the tallest and the
// widest display show.
TEST(ScreenFills, TheTitleSelectAndAlbumFillTheTallestAndWidestDisplays) {
  for (const auto& screen : playfix::kExtremeScreens) {
    SCOPED_TRACE(screen.name);
    playfix::Game game;
    game.screenWidth = screen.width;
    game.screenHeight = screen.height;
    game.start();
    const rt::Rect area = game.shownArea();
    auto check = [&](const char* what) {
      // Past the title's opening animation, as a player who waits sees it.
      game.frames(72);
      for (auto& r : artlayout::bareParts(game.runtime->stage(), area)) ADD_FAILURE() << what << ": " << artlayout::span(r);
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
}

TEST_F(Layout, AnOutlineShownWhileItsAreaTakesNoTouchesIsCaught) {
  auto stage = make(R"({"symbols": {
    "StageMC": {"frames": 1, "children": [{"symbol": "AreaMC", "name": "_tomatoHitAreaMC"},
                                          {"symbol": "AreaMC", "name": "_doorHitAreaMC", "x": 200}]},
    "AreaMC": {"frames": 1, "draw": [{"rect": [0, 0, 100, 100], "fill": "#ff000010", "border": "#ff4040a0"}]}
  }})",
                    "StageMC");
  stage->findPath("_doorHitAreaMC")->addPointerListener(rt::PointerEventType::Press, [](const rt::PointerEvent&) {});
  auto found = artlayout::outlinesWithoutTouch(*stage);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("_tomatoHitAreaMC"), std::string::npos);
  // Touch switched off, the door's outline must go too.
  stage->findPath("_doorHitAreaMC")->setMouseEnabled(false);
  EXPECT_EQ(artlayout::outlinesWithoutTouch(*stage).size(), 2u);
  // Hidden outlines are not drawn.
  stage->findPath("_tomatoHitAreaMC")->setVisible(false);
  stage->findPath("_doorHitAreaMC")->setVisible(false);
  EXPECT_TRUE(artlayout::outlinesWithoutTouch(*stage).empty());
}

}  // namespace

namespace {

// Parts a popup's code shows one at a time (the review's three panels, the share's stage or
// sticker card, the sticker hint's button or its text).
const std::map<std::string, std::vector<std::vector<std::string>>> kOneAtATime = {
    {"ReviewPop", {{"_dialogMC._questionMC"}, {"_dialogMC._reviewMC"}, {"_dialogMC._endMC"}}},
    {"SharePop",
     {{"_dialogMC._stageMC"},
      {"_dialogMC._stickerMC"},
      {"_dialogMC._satueiSetMC", "_dialogMC._satueiSetMC._stageMC"},
      {"_dialogMC._satueiSetMC", "_dialogMC._satueiSetMC._stickerMC"}}},
    {"StickerHintPop", {{"_dialogMC._hintBtn"}, {"_dialogMC._hintTxt", "_dialogMC._stageTxt"}}},
};

// Every popup of the library as it stands open (on its first stop after POP_OPEN), with each
// of the parts its code shows one at a time: none of its parts covers its texts or buttons,
// and its texts can be read.
TEST(PopupLayout, EveryPopupStandingOpenKeepsItsTextsAndButtonsClear) {
  rt::Runtime runtime;
  auto& lib = runtime.library();
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  int popups = 0;
  for (auto& name : lib.symbolNames()) {
    if (name.size() < 3 || name.compare(name.size() - 3, 3, "Pop") != 0) continue;
    auto t = lib.timeline(name);
    int open = t ? t->frameOfLabel("POP_OPEN") : 0;
    if (open == 0) continue;
    SCOPED_TRACE(name);
    ++popups;
    auto pop = lib.create(name);
    ASSERT_TRUE(pop);
    runtime.stage().addChild(pop);
    int stand = t->frames;
    for (int f : stageart::stopFrames(*t))
      if (f >= open) stand = std::min(stand, f);
    pop->gotoAndStop(stand);
    pop->setVisible(true);
    auto alternatives = kOneAtATime.count(name) ? kOneAtATime.at(name) : std::vector<std::vector<std::string>>{{}};
    for (auto& shown : alternatives) {
      SCOPED_TRACE(shown.empty() ? "" : shown.front());
      for (auto& group : alternatives)
        for (auto& path : group)
          if (auto part = pop->findPath(path)) part->setVisible(std::find(shown.begin(), shown.end(), path) != shown.end());
      for (auto& e : artlayout::coveredTextsAndButtons(*pop, lib)) ADD_FAILURE() << e;
      for (auto& e : artlayout::textsTooSmall(*pop, lib)) ADD_FAILURE() << e;
    }
    runtime.stage().removeChild(pop.get());
  }
  EXPECT_GE(popups, 10);
}

}  // namespace
