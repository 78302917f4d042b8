// Stage 7's art against what its steps wait for: the declared paths, labels, bitmaps and
// sounds; the wagon's roll; every label the steps pass on
// is one the sound table or a step knows, and comes before the cue that ends its step; the
// foam reveals itself at frame 25; the photo cut places its inner hairdresser from frame 26;
// the ending animations; tap areas above the art and the fade above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_HAIR.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

class HairArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_HAIR::SYMBOL, path); }
  static const rt::Timeline& timelineAt(const std::string& path) {
    auto t = lib->timeline(at(path));
    EXPECT_TRUE(t) << path;
    static rt::Timeline none;
    return t ? *t : none;
  }
  static const rt::Placement* placement(const rt::Timeline& t, const std::string& name) {
    for (auto& p : t.placements)
      if (p.name == name) return &p;
    return nullptr;
  }
  static int index(const rt::Timeline& t, const std::string& name) {
    for (std::size_t i = 0; i < t.placements.size(); ++i)
      if (t.placements[i].name == name) return int(i);
    return -1;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* HairArt::lib = nullptr;
std::vector<std::string> HairArt::loadErrors;

const std::set<std::string> kBaseSounds = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO",
                                           "SE_START_BTN", "SE_BUTTON"};

TEST_F(HairArt, ItemPicturesAndSoundTable) {
  // Needs of other owners on this stage's symbols (its endings) are met too.
  std::vector<rt::AssetNeed> mine;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner != STAGE_HAIR::SYMBOL && n.symbol.find("_HAIR_") != std::string::npos) mine.push_back(n);
  for (auto& e : rt::AssetNeeds::check(*lib, mine)) ADD_FAILURE() << e;
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_HAIR_" + std::to_string(n))) << n;
  EXPECT_FALSE(lib->hasBitmap("ITEM_BMP_HAIR_5"));
  // Every sound the table plays or stops is in the library.
  for (auto& [label, actions] : STAGE_HAIR::SOUND_TABLE)
    for (auto& a : actions) EXPECT_TRUE(lib->hasSound(a.name)) << label;
}

TEST_F(HairArt, TheWagonRollsPastTheCatalogueFrameBeforeItStops) {
  // The wagon rolls past the frame that frees the mohawk catalogue before it stops.
  const auto& caster = timelineAt("_casterMC");
  EXPECT_GT(caster.frames, STAGE_HAIR::CASTER_OPEN_FRAME);
  EXPECT_EQ(stageart::stopFrames(caster), std::set<int>{caster.frames});
}

TEST_F(HairArt, PosesHoldStill) {
  const auto& hero = timelineAt("_shTaikiMC");
  EXPECT_EQ(hero.frames, 3);
  EXPECT_EQ(stageart::stopFrames(hero), (std::set<int>{1, 2, 3}));
  const auto& rack = timelineAt("_rackMC");
  EXPECT_EQ(rack.frames, 2);
  EXPECT_EQ(stageart::stopFrames(rack), (std::set<int>{1, 2}));
}

TEST_F(HairArt, TheFoamRevealsItselfAtFrame25) {
  std::string sym = at("_ikumoBubbleMC");
  EXPECT_EQ(sym, "〇完成_14_育毛剤_泡_1002");
  const auto& t = timelineAt("_ikumoBubbleMC");
  EXPECT_EQ(t.frames, 117);
  EXPECT_TRUE(stageart::hasAction(*lib, sym, 1, K::Hide));
  EXPECT_TRUE(stageart::hasAction(*lib, sym, 25, K::Show));
  EXPECT_TRUE(stageart::hasAction(*lib, sym, 117, K::Stop));
  EXPECT_EQ(stageart::stopFrames(t), std::set<int>{117});
  // The stage never hides it: it is placed hidden.
  auto stage = lib->timeline(STAGE_HAIR::SYMBOL);
  ASSERT_TRUE(stage);
  auto p = placement(*stage, "_ikumoBubbleMC");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->visible);
}

TEST_F(HairArt, ThePhotoCutPlacesItsInnerHairdresserFromFrame26) {
  const auto& cut = timelineAt("_oityanPhotoMC");
  auto inner = placement(cut, "_oityanMC");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->fromFrame, STAGE_HAIR::PHOTO_OITYAN_FRAME);
  const auto& innerT = timelineAt("_oityanPhotoMC._oityanMC");
  int fade = cut.frameOfLabel("FADE_START");
  ASSERT_GT(fade, STAGE_HAIR::PHOTO_OITYAN_FRAME);
  // Every cut of the scissors is heard before the fade starts.
  for (auto& [frame, label] : innerT.labels) EXPECT_LT(frame + STAGE_HAIR::PHOTO_OITYAN_FRAME - 1, fade) << label;
  EXPECT_TRUE(cut.labels.size() == 1) << "the cut itself carries only its cue";
}

TEST_F(HairArt, PassedLabelsAreKnownAndComeBeforeTheirStepsCue) {
  std::set<std::string> sounds = kBaseSounds;
  for (auto& [label, _] : STAGE_HAIR::SOUND_TABLE) sounds.insert(label);
  struct Case {
    const char* path;
    const char* cue;  // the label that ends the step ("" for the last frame)
  } cases[] = {{"_oityanLongHairMC", "FADE_START"},     {"_oityanMohikanMC", "FADE_START"},
               {"_oityanAhuroKohanMC", ""},             {"_oityanPhotoMC._oityanMC", ""},
               {"_longHairEndMC._shMC", "RESULT_START"}, {"_mohikanEndMC._shMC", "RESULT_START"},
               {"_ahuroEndMC._shMC", "RESULT_START"},    {"_clearEndMC._shMC", "RESULT_START"}};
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
    EXPECT_GE(heard, 1) << "each watched clip is heard";
  }
  // The mohawk's clippers start before the cue that leads to the black where they stop.
  const auto& mohikan = timelineAt("_oityanMohikanMC");
  EXPECT_LT(mohikan.frameOfLabel("SE_BARIKAN"), mohikan.frameOfLabel("FADE_START"));
  // The afro's first half has no labels: its step passes none.
  EXPECT_TRUE(timelineAt("_oityanAhuroZenhanMC").labels.empty());
}

TEST_F(HairArt, ItsEndingsAndTheirTitles) {
  for (const char* sym : {"ClearMC_HAIR_1", "BadMC_HAIR_1", "BadMC_HAIR_2", "BadMC_HAIR_3"}) {
    SCOPED_TRACE(sym);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    if (std::string(sym).rfind("BadMC_", 0) == 0) {
      // Each bad ending carries the title the result screen plays.
      std::string title = stageart::symbolAt(*lib, sym, "_titleMC");
      ASSERT_FALSE(title.empty());
    }
  }
  EXPECT_FALSE(lib->hasSymbol("BadMC_HAIR_4"));
  EXPECT_FALSE(lib->hasSymbol("ClearMC_HAIR_2"));
}

TEST_F(HairArt, TapAreasAboveTheArtEndScenesAboveTheSalonFadeOnTop) {
  auto stage = lib->timeline(STAGE_HAIR::SYMBOL);
  ASSERT_TRUE(stage);
  const char* art[] = {"_barberMC", "_rackMC", "_chairMC", "_fallingCatalogMC", "_casterMC", "_shTaikiMC",
                       "_shLongHairMC", "_ikumoBubbleMC", "_oityanNormalMC", "_oityanLongHairMC",
                       "_oityanMohikanMC", "_oityanAhuroZenhanMC", "_oityanAhuroKohanMC", "_oityanPhotoMC"};
  const char* areas[] = {"_shHitAreaMC", "_casterHitAreaMC", "_photoHitAreaMC", "_ahuroHairCatalogHitAreaMC",
                         "_mohikanHairCatalogHitAreaMC"};
  for (const char* a : areas)
    for (const char* o : art) EXPECT_GT(index(*stage, a), index(*stage, o)) << a << " over " << o;
  // The photo lies on the hero: its area over the hero's.
  EXPECT_GT(index(*stage, "_photoHitAreaMC"), index(*stage, "_shHitAreaMC"));
  // The mohawk catalogue lies behind the wagon.
  EXPECT_LT(index(*stage, "_fallingCatalogMC"), index(*stage, "_casterMC"));
  for (const char* end : {"_longHairEndMC", "_mohikanEndMC", "_ahuroEndMC", "_clearEndMC"}) {
    for (const char* o : art) EXPECT_GT(index(*stage, end), index(*stage, o)) << end << " over " << o;
    EXPECT_GT(index(*stage, "_fadeMC"), index(*stage, end));
  }
  EXPECT_EQ(index(*stage, "_fadeMC"), int(stage->placements.size()) - 1);
}

}  // namespace
