// Stage 14's art against what its steps wait for: every bound path and keyed label exists; the
// cue clips start their children on the frames the scene needs and stop where the steps wait;
// no sound label sits where its clip can stand still; the control labels come before the
// frames their clips stop on; the cold-water button covers the header's sound button, which
// has its desert face; the ending animations stop on their last frame; tap areas lie above the
// art, the hero's and the camel's drop areas apart, and the fade above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_SABAKU.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

class SabakuArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_SABAKU::SYMBOL, path); }
  static const rt::Placement* placement(const std::string& name) {
    auto t = lib->timeline(STAGE_SABAKU::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return &t->placements[i];
    return nullptr;
  }
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(STAGE_SABAKU::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* SabakuArt::lib = nullptr;
std::vector<std::string> SabakuArt::loadErrors;

TEST_F(SabakuArt, TwoDeclaredNeedsAndTheItemPicture) {
  std::vector<rt::AssetNeed> mine;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner == STAGE_SABAKU::SYMBOL) mine.push_back(n);
  ASSERT_EQ(mine.size(), 2u) << "the stage and its header button";
  auto item = lib->bitmapDef("ITEM_BMP_SABAKU_1");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->width, 100);
  EXPECT_EQ(item->height, 100);
  EXPECT_EQ(STAGE_SABAKU::SOUND_TABLE.size(), 16u) << "SE_NOMU, its five copies and ten sounds of their own";
}

TEST_F(SabakuArt, CueClipsStartTheirChildrenAndStopOnTheirFrames) {
  struct Cue {
    const char* path;
    const char* symbol;
    std::vector<std::pair<int, const char*>> plays;
    int stop;
  };
  const Cue cues[] = {
      {"_camelClearMC", "〇完成_26_ラクダ_CLEAR_1721", {{120, "rakudaaruku"}}, 236},
      {"_camelDrinkMC", "〇完成_26_ラクダ_水飲む_1700", {{104, "kaihuku"}}, 132},
      {"_shScorpionMC", "〇完成_26_主人公_サソリエンド_1714", {{52, "hasamare"}}, 144},
      {"_shCactusMC", "〇完成_26_主人公_サボテンエンド_1735", {{33, "togenuki"}}, 109},
      {"_shDrinkMC", "〇完成_26_主人公_水飲みエンド_1730", {{50, "kaihuku"}, {74, "aruki"}}, 188},
      {"_clearEndMC._mazinMC", "〇完成_26_魔人_1751", {{102, "kirakira"}}, 129},
  };
  for (const Cue& c : cues) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(at(c.path), c.symbol);
    auto t = lib->timeline(c.symbol);
    ASSERT_TRUE(t);
    for (auto& [frame, child] : c.plays) {
      EXPECT_TRUE(stageart::hasAction(*lib, c.symbol, frame, K::PlayChild, child)) << frame;
      // Until its cue the child stands still.
      std::string childSymbol = stageart::symbolAt(*lib, c.symbol, child);
      ASSERT_FALSE(childSymbol.empty()) << child;
      EXPECT_TRUE(stageart::hasAction(*lib, childSymbol, 1, K::Stop) || c.symbol == std::string("〇完成_26_魔人_1751"))
          << child;
    }
    EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{c.stop});
    EXPECT_EQ(t->frames, c.stop) << "it stands on its last frame";
  }
  // The genie hides itself at first and shows itself late.
  EXPECT_TRUE(stageart::hasAction(*lib, "〇完成_26_魔人_1751", 1, K::Hide));
  EXPECT_TRUE(stageart::hasAction(*lib, "〇完成_26_魔人_1751", 92, K::Show));
}

TEST_F(SabakuArt, WaitedClipsStandOnTheirLastFrameAndControlLabelsComeBeforeIt) {
  struct Label {
    const char* path;
    const char* label;
  };
  for (const Label& l : {Label{"_shScorpionMC", "RESULT_START"}, Label{"_shCactusMC", "RESULT_START"},
                         Label{"_shDrinkMC", "FADE_START"}, Label{"_camelDrinkMC", "SH_MODORU"},
                         Label{"_camelClearMC", "FADE_START"}, Label{"_fallingOverMC._shMC", "RESULT_START"},
                         Label{"_clearEndMC._shMC", "LAMP_KESU"}, Label{"_clearEndMC._shMC", "RESULT_START"}}) {
    SCOPED_TRACE(std::string(l.path) + ":" + l.label);
    std::string symbol = at(l.path);
    int frame = stageart::labelFrame(*lib, symbol, l.label);
    ASSERT_GT(frame, 1);
    EXPECT_LT(frame, lib->timeline(symbol)->frames);
  }
  // The hero polishes the lamp before it goes, and the genie is out before the result.
  std::string hero = at("_clearEndMC._shMC");
  EXPECT_LT(stageart::labelFrame(*lib, hero, "LAMP_KESU"), stageart::labelFrame(*lib, hero, "RESULT_START"));
  // The fade starts while the camel still walks: its swap comes fps + 19 ticks later.
  std::string camel = at("_camelClearMC");
  EXPECT_LE(stageart::labelFrame(*lib, camel, "FADE_START") + 24 + 19, lib->timeline(camel)->frames);
}

TEST_F(SabakuArt, ColdWaterButtonCoversTheHeadersSoundButton) {
  auto cold = lib->timeline(STAGE_SABAKU::COLD_BUTTON_SYMBOL);
  ASSERT_TRUE(cold);
  std::string sound = stageart::symbolAt(*lib, "GameHeaderMC", "_soundBtn");
  ASSERT_FALSE(sound.empty());
  EXPECT_GT(stageart::labelFrame(*lib, sound, "SABAKU"), 2) << "a face of its own, apart from on and muted";
  // Both are drawn round their origin, the cold one the size of the sound button.
  auto soundT = lib->timeline(sound);
  ASSERT_FALSE(cold->drawings.empty());
  ASSERT_FALSE(soundT->drawings.empty());
  const rt::Rect& c = cold->drawings.front().rect;
  const rt::Rect& s = soundT->drawings.front().rect;
  EXPECT_EQ(c.x, s.x);
  EXPECT_EQ(c.y, s.y);
  EXPECT_EQ(c.width, s.width);
  EXPECT_EQ(c.height, s.height);
}

TEST_F(SabakuArt, ItsEndingsAndTheirTitles) {
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, "ClearMC_SABAKU_1"));
  for (int n = 1; n <= 3; ++n) {
    std::string bad = "BadMC_SABAKU_" + std::to_string(n);
    SCOPED_TRACE(bad);
    EXPECT_TRUE(stageart::standsOnLastFrame(*lib, bad));
    std::string title = stageart::symbolAt(*lib, bad, "_titleMC");
    ASSERT_FALSE(title.empty());
  }
}

TEST_F(SabakuArt, TapAreasAboveTheArtDropAreasApartAndTheFadeOnTop) {
  const char* areas[] = {"_waterHitAreaMC", "_sandMountainHitAreaMC", "_cactusHitAreaMC", "_scorpionHoleHitAreaMC"};
  for (const char* art : {"_shNormalMC", "_shOdorokiMC", "_camelNormalMC", "_sandMountainMC", "_cactusMC",
                          "_scorpionHoleMC", "_waterFallMC", "_haikeiFrontMC"})
    for (const char* area : areas) EXPECT_GT(placementIndex(area), placementIndex(art)) << area << " over " << art;
  auto t = lib->timeline(STAGE_SABAKU::SYMBOL);
  ASSERT_TRUE(t);
  EXPECT_EQ(placementIndex("_fadeMC"), int(t->placements.size()) - 1);
  EXPECT_GT(placementIndex("_fadeMC"), placementIndex("_clearEndMC"));
  EXPECT_GT(placementIndex("_fadeMC"), placementIndex("_fallingOverMC"));

  // One drop point never lies on both the hero and the camel.
  auto box = [&](const char* name) {
    const rt::Placement* p = placement(name);
    EXPECT_TRUE(p) << name;
    rt::Rect r{};
    if (!p) return r;
    auto sym = lib->timeline(p->symbol);
    if (sym && !sym->drawings.empty()) r = sym->drawings.front().rect;
    r.x += p->x;
    r.y += p->y;
    return r;
  };
  rt::Rect hero = box("_shHitAreaMC"), camel = box("_camelHitAreaMC");
  bool overlap = hero.x < camel.x + camel.width && camel.x < hero.x + hero.width && hero.y < camel.y + camel.height &&
                 camel.y < hero.y + hero.height;
  EXPECT_FALSE(overlap);
}

}  // namespace
