// The art checks every stage shares, run over each stage the game registers (a stage added
// later is covered once it is registered): its art file loads and meets what its code keys
// on; no sound label sits where its clip can stand still; its endings stand on their last
// frame; its item pictures are there; and no stage can trap the player: every tap area and
// drop target keeps a fingertip's worth of itself outside the raised item bar, the footer
// banner, the header and the move buttons, uncovered by other clips that take touches, and an
// area that shows its outline takes touches. Each stage's own checks live in its own test file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/TitleScene.h"
#include "game/stage/STAGE_BASE.h"
#include "game/stage/StageRegistry.h"
#include "game/system/Ad.h"
#include "runtime/asset_needs.h"
#include "runtime/container.h"
#include "runtime/library.h"
#include "support/play_fixture.h"
#include "support/art_layout.h"
#include "support/stage_art.h"
#include "support/stage_reach.h"

namespace {

// Where a served footer banner lies on the game's display, placed as its ad slot places it.
rt::Rect footerBanner(Main& main) {
  Ad banner(&main, main.adManager.get(), "", 0, main.displayWidth, 100);
  banner._setOnlyDisplayFotter();
  return {double(banner.adX), double(banner.adY), double(banner.adW), double(banner.adH)};
}

using playfix::Game;

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Where the play scene puts the stage to show a tile.
rt::Point tileView(const GameScene& scene, int tile) {
  if (scene.isUpDown > 0) return {0, tile == 1 ? scene.TILE_STANDARD_POS_Y_1 : scene.TILE_STANDARD_POS_Y_2};
  return {tile == 1 ? scene.TILE_STANDARD_POS_X_1 : tile == 2 ? scene.TILE_STANDARD_POS_X_2 : scene.TILE_STANDARD_POS_X_3, 0};
}

// Lets the test send a label to a stage's sound table the way its clips do.
struct SoundProbe : STAGE_BASE {
  static void send(STAGE_BASE& stage, const std::string& label) { (stage.*(&SoundProbe::soundControler))(label); }
};

class EveryStageArt : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  std::string tag() const { return GetParam(); }
  std::string symbol() const { return "STAGE_" + tag(); }

  // The stage entered from the select as a player reaches it; false when it did not start.
  bool enter() {
    game.start();
    if (!game.waitScene<TitleScene>()) return false;
    Pro& pro = *game.main->pro;
    pro.setStageSelectNo(1);
    pro.tutorialEnd();
    pro._loop();
    int row = 0;
    Tables& tables = *game.main->_tables;
    for (int n = 1; n <= tables.getStageNum(); ++n)
      if (tables.getStageTag(n) == tag()) row = n;
    if (row == 0) return false;
    pro.setStageSelectNo(row);
    game.sc().toScene<GameScene>();
    scene = game.waitScene<GameScene>();
    if (!scene || !scene->stage()) return false;
    stage = scene->stage();
    if (game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400) < 0) return false;
    // The stage's own opening (a curtain, a walk-in) is over after a couple of seconds.
    game.frames(48);
    return true;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
  Game game;
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<STAGE_BASE> stage;
};
rt::Library* EveryStageArt::lib = nullptr;
std::vector<std::string> EveryStageArt::loadErrors;

TEST_P(EveryStageArt, LoadsAndMeetsWhatItsCodeKeysOn) {
  const std::string file = "stage_" + lower(tag()) + ".json";
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ZANPO_ASSET_DIR) / "library" / file)) << file;
  for (auto& e : loadErrors)
    if (e.find(file) != std::string::npos) ADD_FAILURE() << e;
  EXPECT_TRUE(lib->hasSymbol(symbol()));
  std::vector<rt::AssetNeed> mine;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner == symbol()) mine.push_back(n);
  ASSERT_GE(mine.size(), 1u) << "the stage declares nothing it keys on";
  for (auto& e : rt::AssetNeeds::check(*lib, mine)) ADD_FAILURE() << e;
}

TEST_P(EveryStageArt, EndingsStandOnTheirLastFrame) {
  // Every ending animation of the stage, and the title inside it, holds on its last frame
  // under the result.
  int clears = 0;
  for (auto& name : lib->symbolNames()) {
    bool clear = name.rfind("ClearMC_" + tag() + "_", 0) == 0;
    bool bad = name.rfind("BadMC_" + tag() + "_", 0) == 0;
    if (!clear && !bad) continue;
    clears += clear ? 1 : 0;
    SCOPED_TRACE(name);
    EXPECT_TRUE(stageart::standsOnLastFrame(*lib, name));
    // One to two seconds long.
    EXPECT_GE(lib->timeline(name)->frames, 24);
    EXPECT_LE(lib->timeline(name)->frames, 48);
    // The result screen plays the title from frame 2 and waits for its last frame.
    std::string title = stageart::symbolAt(*lib, name, "_titleMC");
    if (!title.empty()) {
      EXPECT_TRUE(stageart::standsOnLastFrame(*lib, title)) << "_titleMC";
      EXPECT_GE(lib->timeline(title)->frames, 2) << "_titleMC";
    }
  }
  EXPECT_GE(clears, 1) << "no ClearMC_" << tag() << "_1";
  EXPECT_TRUE(lib->hasSymbol("ClearMC_" + tag() + "_1"));
}

TEST_P(EveryStageArt, ItemPicturesAndSoundLabelsThatNeverStandStill) {
  ASSERT_TRUE(enter());
  // The item pictures the stage's code keys on are the ones its art holds, one for each of
  // its items at most (the needs check proves the declared ones exist).
  const int items = int(stage->getItemGetArr().size()) - 1;
  const std::string prefix = "ITEM_BMP_" + tag() + "_";
  std::set<std::string> declared, held;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner == symbol())
      for (auto& b : n.bitmaps)
        if (b.rfind(prefix, 0) == 0) declared.insert(b);
  for (auto& b : lib->bitmapNames())
    if (b.rfind(prefix, 0) == 0) held.insert(b);
  for (auto& b : declared) EXPECT_TRUE(held.count(b)) << b;
  for (auto& b : held) EXPECT_LE(std::stoi(b.substr(prefix.size())), items) << b;
  // A label is a sound label when the stage sounds on it; one where its clip can stand still
  // would sound on every tick.
  std::set<std::string> sounds;
  auto& calls = game.runtime->fakeSound()->calls();
  for (auto& s : stageart::reachable(*lib, symbol()))
    for (auto& [frame, label] : lib->timeline(s)->labels) {
      if (sounds.count(label)) continue;
      std::size_t before = calls.size();
      SoundProbe::send(*stage, label);
      // A stop of a sound not yet heard reaches no player: named stops count as they are.
      bool namedStop = label.rfind("STOP_", 0) == 0 && lib->hasSound(label.substr(5));
      if (calls.size() > before || lib->hasSound(label) || namedStop) sounds.insert(label);
    }
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, symbol(), sounds)) ADD_FAILURE() << e;
}

// Areas a stage covers on purpose until the player has done something, and what covers them
// meanwhile: they are tried with the cover gone.
struct LaterArea {
  const char* tag;
  const char* area;
  const char* cover;  // why: the cover goes when
};
const LaterArea kLaterAreas[] = {
    {"BRAVE", "_treasureChestHitAreaMC", "_kabeHitAreaMC"},  // the wall breaks
};

TEST_P(EveryStageArt, NoStageCanTrapThePlayer) {
  ASSERT_TRUE(enter());
  // The item bar raised, as it is once the player holds an item.
  auto footer = scene->footer();
  ASSERT_TRUE(footer);
  footer->setVisible(true);
  footer->setY(scene->footerTopY);
  const rt::Rect screen{0, 0, 640, double(game.main->displayHeight)};
  // A served footer banner covers the display's bottom edge: a finger reaches only what lies
  // above it (the banner placed as its ad slot places it).
  const rt::Rect ad = footerBanner(*game.main);
  const rt::Rect reach{screen.x, screen.y, screen.width, std::min(screen.bottom(), ad.y) - screen.y};
  auto areas = stagereach::areasBelow(stage);
  ASSERT_FALSE(areas.empty());
  const rt::Point home{stage->x(), stage->y()};
  for (int tile = 1; tile <= scene->tileMax; ++tile) {
    SCOPED_TRACE("tile " + std::to_string(tile));
    // Each tile's areas are tried with the view on that tile.
    if (scene->tileMax > 1) {
      rt::Point v = tileView(*scene, tile);
      stage->setPosition(v.x, v.y);
    }
    std::vector<std::shared_ptr<rt::DisplayObject>> here;
    std::vector<std::pair<std::shared_ptr<rt::DisplayObject>, std::shared_ptr<rt::DisplayObject>>> later;
    for (auto& a : areas) {
      rt::Rect b = a->boundsIn(nullptr);
      double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
      if (!screen.contains(cx, cy)) continue;
      std::shared_ptr<rt::DisplayObject> cover;
      for (auto& l : kLaterAreas)
        if (tag() == l.tag && a->name() == l.area) cover = stage->findPath(l.cover);
      if (cover) later.emplace_back(a, cover);
      else here.push_back(a);
    }
    for (auto& e : stagereach::unreachable(game.runtime->pointer(), here, reach, footer.get())) ADD_FAILURE() << e;
    for (auto& [area, cover] : later) {
      bool was = cover->visible();
      cover->setVisible(false);
      for (auto& e : stagereach::unreachable(game.runtime->pointer(), {area}, reach, footer.get()))
        ADD_FAILURE() << e;
      cover->setVisible(was);
    }
  }
  stage->setPosition(home.x, home.y);
}

// On the tallest and the widest display the stage's own art fills all that the display shows,
// at rest on each of its tiles and halfway through each slide between them (the play
// scene's header and item bar move aside, so they are not counted).
TEST_P(EveryStageArt, ItsTilesFillTheTallestAndWidestDisplaysAtRestAndMidSlide) {
  for (const auto& screen : playfix::kExtremeScreens) {
    SCOPED_TRACE(screen.name);
    game.screenWidth = screen.width;
    game.screenHeight = screen.height;
    ASSERT_TRUE(enter());
    const rt::Rect area = game.shownArea();
    std::vector<rt::Point> views;
    for (int tile = 1; tile <= scene->tileMax; ++tile) {
      views.push_back(tileView(*scene, tile));
      if (tile > 1) {
        rt::Point a = tileView(*scene, tile - 1), b = views.back();
        views.insert(views.end() - 1, {(a.x + b.x) / 2, (a.y + b.y) / 2});
      }
    }
    const rt::Point home{stage->x(), stage->y()};
    for (auto& v : views) {
      stage->setPosition(v.x, v.y);
      for (auto& r : artlayout::bareParts(*stage, area))
        ADD_FAILURE() << "view at " << v.x << ", " << v.y << ": " << artlayout::span(r) << " bare";
    }
    stage->setPosition(home.x, home.y);
    stage.reset();
    scene.reset();
    game.stop();
  }
}

// Things a stage hides under others for the player to uncover, and what covers them.
struct Hidden {
  const char* tag;
  const char* thing;
  const char* cover;
};
const Hidden kHiddenOnPurpose[] = {
    {"HAIR", "_fallingCatalogMC", "_casterMC"},         // behind the wagon until it rolls aside
    {"HOLIDAY", "_sumahoKireMC", "_makuraMC"},          // under the pillow
    {"HOLIDAY", "_bodogeTaikiMC", "_zabutonRightMC"},   // under the right cushion
    {"HOSPITAL", "_bedOtherMC", "_curtainOtherMC"},     // behind the other bed's curtain
    {"HOSPITAL", "_mohuOtharMC", "_curtainOtherMC"},
    {"HOSPITAL", "_otherNormalMC", "_mohuOtharMC"},     // under the blanket
    {"HOSPITAL", "_otherNormalMC", "_curtainOtherMC"},
};

TEST_P(EveryStageArt, ThePlayHeaderAndOtherArtLeaveTheStagesTextsReadableAndOutlinesTakeTouches) {
  ASSERT_TRUE(enter());
  // As the player first sees each tile: the header and the buttons over it, the item bar down.
  auto& lib = game.runtime->library();
  const rt::Point home{stage->x(), stage->y()};
  for (int tile = 1; tile <= scene->tileMax; ++tile) {
    SCOPED_TRACE("tile " + std::to_string(tile));
    rt::Point v = scene->tileMax > 1 ? tileView(*scene, tile) : home;
    stage->setPosition(v.x, v.y);
    for (auto& e : artlayout::coveredTextsAndButtons(*scene, lib, stage.get())) ADD_FAILURE() << e;
  }
  stage->setPosition(home.x, home.y);
  for (auto& e : artlayout::outlinesWithoutTouch(*stage)) ADD_FAILURE() << e;
  // Nor does the stage's own art, once its opening has gone, cover its captions, unless it
  // hides a thing there for the player to find; and its captions read.
  game.frames(72);
  std::vector<std::pair<std::string, std::string>> hidden;
  for (auto& h : kHiddenOnPurpose)
    if (tag() == h.tag) hidden.emplace_back(h.thing, h.cover);
  for (auto& e : artlayout::textsCoveredWithin(*stage, lib, hidden)) ADD_FAILURE() << e;
  for (auto& e : artlayout::textsTooSmall(*stage, lib)) ADD_FAILURE() << e;
  for (auto& e : artlayout::textsBelowContrast(*stage, lib)) ADD_FAILURE() << e;
}

// The item bar against the footer banner, on the play scene's own art: raised, the bar lies
// wholly above the banner the ad slot places along the display's bottom edge; lowered, it is
// wholly below what the display shows, so without a banner nothing of it peeks out.
TEST(PlaySceneArt, TheRaisedItemBarClearsTheFooterBannerAndTheLoweredOneIsOffScreen) {
  struct Display {
    int width, height;
  };
  for (Display d : {Display{640, 1120}, Display{640, 1270}, Display{840, 1120}}) {
    SCOPED_TRACE(std::to_string(d.width) + " x " + std::to_string(d.height));
    Game game;
    game.start();
    ASSERT_TRUE(game.waitScene<TitleScene>());
    game.main->displayWidth = d.width;
    game.main->displayHeight = d.height;
    game.main->pro->setStageSelectNo(1);
    game.main->pro->tutorialEnd();
    game.sc().toScene<GameScene>();
    auto scene = game.waitScene<GameScene>();
    ASSERT_TRUE(scene && scene->footer());
    auto bar = scene->footer();
    bar->setVisible(true);
    bar->setY(scene->footerTopY);
    const rt::Rect up = bar->boundsIn(nullptr);
    bar->setY(scene->footerBottomY);
    const rt::Rect down = bar->boundsIn(nullptr);

    const rt::Rect ad = footerBanner(*game.main);
    const bool meet = up.x < ad.right() && ad.x < up.right() && up.y < ad.bottom() && ad.y < up.bottom();
    EXPECT_FALSE(meet) << "bar " << up.y << ".." << up.bottom() << ", banner " << ad.y << ".." << ad.bottom();
    const double shownBottom = game.main->pro->getStdY() + d.height;
    EXPECT_GE(down.y, shownBottom) << "the lowered bar's top";
  }
}

std::string name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Registered, EveryStageArt, ::testing::ValuesIn(StageRegistry::tags()), name);

}  // namespace
