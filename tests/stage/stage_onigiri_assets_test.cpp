// Stage 15's art against what its steps wait for: the declared paths, labels, bitmaps and
// sounds; the clips waited on have no halfway stop; the stand clips' SIT_START
// between sitting and standing; the lid's two cues; the frame actions of the gal, the crisps,
// the nori and the dyed hero; the labels the steps pass on; no sound label on a standing
// frame; the ending animations; tap areas above the art and the fade above everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_ONIGIRI.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
using S = STAGE_ONIGIRI;

// Holds one library for the whole suite, loaded once before the first test and shared through
// static members, so a test may read it but must not change it. Tests name a clip by its dotted
// path below S::SYMBOL; the helpers turn that into a symbol, then into its timeline, and the
// checks run on that data without playing anything.
class OnigiriArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, S::SYMBOL, path); }
  // A path that resolves to nothing fails the test here, yet the caller still gets a valid, empty
  // timeline, so the remaining checks run on instead of dereferencing null. EXPECT is needed for
  // this: gtest's ASSERT macros only work in functions returning void.
  static const rt::Timeline& timelineAt(const std::string& path) {
    auto t = lib->timeline(at(path));
    EXPECT_TRUE(t) << path;
    static rt::Timeline none;
    return t ? *t : none;
  }
  // Gives the first placement with this name, or null if there is none, so check the result before
  // use. The pointer leads into the timeline passed in and is good only as long as that is.
  static const rt::Placement* placement(const rt::Timeline& t, const std::string& name) {
    for (auto& p : t.placements)
      if (p.name == name) return &p;
    return nullptr;
  }
  // Position in the placement list, which the layer test reads as drawing order: a higher index
  // lies further up. A missing name gives -1, which is greater than no index, so a clip missing
  // from the upper side of a comparison fails it.
  static int index(const rt::Timeline& t, const std::string& name) {
    for (std::size_t i = 0; i < t.placements.size(); ++i)
      if (t.placements[i].name == name) return int(i);
    return -1;
  }
  // The labels that count as sounds: a few named here by hand plus every key of the stage's own
  // table. A clip that starts to use another sound from outside that table needs its name added
  // here, or the passed-label test reports it as unknown.
  static std::set<std::string> knownSounds() {
    std::set<std::string> sounds = {"SE_CHAR_TAP", "SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_START_BTN",
                                    "SE_BUTTON"};
    for (auto& [label, _] : S::SOUND_TABLE) sounds.insert(label);
    return sounds;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* OnigiriArt::lib = nullptr;
std::vector<std::string> OnigiriArt::loadErrors;

TEST_F(OnigiriArt, ItemPicturesAndSoundTable) {
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_ONIGIRI_" + std::to_string(n))) << n;
  // The number after the last item must be absent, so a fifth item means changing the loop above
  // as well as this line.
  EXPECT_FALSE(lib->hasBitmap("ITEM_BMP_ONIGIRI_5"));
  // Every sound of the table is a recording; the three fits share one.
  EXPECT_EQ(S::SOUND_TABLE.size(), 10u);
  for (auto& [label, actions] : S::SOUND_TABLE)
    for (auto& a : actions) {
      EXPECT_EQ(a.name, label) << "each label plays the sound of its own name";
      // Searching with rfind from position 0 is a starts-with test: SE_HAMARU1, SE_HAMARU2 and
      // SE_HAMARU3 are all looked up as SE_HAMARU, any other sound under its own name.
      EXPECT_TRUE(lib->hasSound(a.name.rfind("SE_HAMARU", 0) == 0 ? "SE_HAMARU" : a.name)) << label;
    }
}

TEST_F(OnigiriArt, WaitedClipsStandOnTheirLastFrame) {
  for (const char* path :
       {"_shPotetiDyedMC", "_shNoriEndMC", "_shBentoInNormalMC", "_shBentoInPotetiMC", "_shBentoInDekoMC",
        "_galFallMC", "_yokyaStandItemMC", "_kidoriStandItemMC", "_galStandItemMC", "_yokyaStandNoItemMC",
        "_kidoriStandNoItemMC", "_galStandNoItemMC", "_yokyaIyagariMC", "_potetiFallMC", "_normalEndMC",
        "_dekoEndMC", "_potetiEndMC", "_bentoOkuMC"}) {
    SCOPED_TRACE(path);
    // Comparing with a set of one frame checks two things at once: the clip stops on its last
    // frame, and it stops nowhere before. The 98 frames of _shPotetiDyedMC must give exactly {98};
    // an extra stop at 40 would leave a step waiting for an end that never comes.
    EXPECT_EQ(stageart::stopFrames(timelineAt(path)), std::set<int>{timelineAt(path).frames}) << "no halfway stop";
  }
  // The gal lands last: her landing ends the companions' fall.
  EXPECT_GT(timelineAt("_galFallMC").frames, timelineAt("_yokyaFallMC").frames);
  EXPECT_GT(timelineAt("_galFallMC").frames, timelineAt("_kidoriFallMC").frames);
  // The box is held to the same strict rule as the companions, since the step that ends with the
  // gal's landing must not cut its opening short. A tie fails too.
  EXPECT_GT(timelineAt("_galFallMC").frames, timelineAt("_bentoOkuMC").frames);
}

TEST_F(OnigiriArt, StandClipsSitOnFrameOneAndSitBackFromALaterFrame) {
  for (const char* path : {"_yokyaStandItemMC", "_kidoriStandItemMC", "_galStandItemMC", "_yokyaStandNoItemMC",
                           "_kidoriStandNoItemMC", "_galStandNoItemMC"}) {
    SCOPED_TRACE(path);
    const auto& t = timelineAt(path);
    int sit = t.frameOfLabel("SIT_START");
    // Frames count from 1 and frame 1 is the sitting pose. Sitting back runs from this label down
    // to 1, so the label needs at least one frame below it; it may lie on the last frame itself.
    EXPECT_GT(sit, 1);
    EXPECT_LE(sit, t.frames);
  }
  // The kid munches in his inner clip while he stands with the crisps.
  const auto& munch = timelineAt("_yokyaStandItemMC._mc");
  EXPECT_FALSE(munch.labels.empty());
  EXPECT_TRUE(stageart::stopFrames(munch).empty()) << "it loops";
  // His own sound lies above SIT_START, so sitting back does not sound it again.
  const auto& kid = timelineAt("_yokyaStandItemMC");
  for (auto& [frame, label] : kid.labels) {
    // The label is left out of its own comparison, as its frame cannot lie above itself.
    if (label != "SIT_START") {
      EXPECT_GT(frame, kid.frameOfLabel("SIT_START")) << label;
    }
  }
}

TEST_F(OnigiriArt, TheNamedClipsCarryTheirFrameActions) {
  std::string gal = at("_galStandItemMC");
  // The symbol's exact name is pinned because the frame numbers below belong to this drawing;
  // another symbol under the same path fails here first.
  EXPECT_EQ(gal, "〇完成_09_ギャル子_タップで立つ_1688");
  EXPECT_TRUE(stageart::hasAction(*lib, gal, 3, K::PlayChild, "_mc"));
  EXPECT_TRUE(stageart::hasAction(*lib, gal, 12, K::Stop));
  EXPECT_EQ(timelineAt("_galStandItemMC").frames, 12);

  std::string bag = at("_potetiFallMC");
  EXPECT_EQ(bag, "〇完成_09_ポテチ袋_落ちる_1677");
  // Hidden on frame 1 and shown on 19, the bag stays unseen for frames 1 to 18. The play test
  // relies on that same 19.
  EXPECT_TRUE(stageart::hasAction(*lib, bag, 1, K::Hide));
  EXPECT_TRUE(stageart::hasAction(*lib, bag, 19, K::Show));
  EXPECT_TRUE(stageart::hasAction(*lib, bag, 32, K::Stop));
  EXPECT_EQ(timelineAt("_potetiFallMC").frames, 32);

  // One row per clip of the hero that starts an inner clip partway: its path, the symbol it must
  // resolve to, the frame that starts the inner clip, and the frame it stops on. For
  // _shPotetiDyedMC the inner clip starts at 56 and the whole stops at 98.
  struct Cue {
    const char* path;
    const char* symbol;
    int cue, stop;
  } cues[] = {{"_shNoriEndMC", "〇完成_09_主人公_のりはっつけエンド_1653", 63, 152},
              {"_shPotetiDyedMC", "〇完成_09_主人公_ポテチ食べ_1658", 56, 98}};
  for (auto& c : cues) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(at(c.path), c.symbol);
    EXPECT_TRUE(stageart::hasAction(*lib, c.symbol, c.cue, K::PlayChild, "_mc"));
    EXPECT_TRUE(stageart::hasAction(*lib, c.symbol, c.stop, K::Stop));
    const auto& t = timelineAt(c.path);
    // The stop is also the length, so no frames lie behind it that the clip could not reach.
    EXPECT_EQ(t.frames, c.stop);
    // The inner clip is placed at its cue, so the clip-tree play of the whole does not start it early.
    auto inner = placement(t, "_mc");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->fromFrame, c.cue);
  }
}

TEST_F(OnigiriArt, TheLidWipesTheRiceBallsThenStartsTheFade) {
  const auto& lid = timelineAt("_bentoHutaFallMC");
  int erase = lid.frameOfLabel("CHAR_ERASE");
  int fade = lid.frameOfLabel("FADE_START");
  ASSERT_GT(erase, 1);
  EXPECT_GT(fade, erase);
  EXPECT_LT(fade, lid.frames) << "the cue is seen once while the lid plays through it";
  // Only a stop on the last frame is asked for here; unlike the waited clips above, the lid is not
  // checked for earlier ones.
  EXPECT_TRUE(stageart::stopFrames(lid).count(lid.frames));
}

TEST_F(OnigiriArt, PassedLabelsAreKnownAndComeBeforeTheEndOfTheirStep) {
  const std::set<std::string> sounds = knownSounds();
  // These labels steer the stage's steps and are not sounds. They are skipped below, so they
  // neither have to be known sounds nor count towards the one sound each clip must have.
  const std::set<std::string> control = {"CHAR_ERASE", "FADE_START", "SIT_START"};
  for (const char* path : {"_yokyaFallMC", "_kidoriFallMC", "_galFallMC", "_bentoOkuMC", "_shBentoInNormalMC",
                           "_shBentoInPotetiMC", "_shBentoInDekoMC", "_bentoHutaFallMC", "_shNoriEndMC",
                           "_normalEndMC", "_dekoEndMC", "_potetiEndMC", "_yokyaStandItemMC", "_yokyaIyagariMC",
                           "_yokyaStandItemMC._mc"}) {
    SCOPED_TRACE(path);
    const auto& t = timelineAt(path);
    int heard = 0;
    for (auto& [frame, label] : t.labels) {
      if (control.count(label)) continue;
      EXPECT_TRUE(sounds.count(label)) << label << " is no sound the stage knows";
      // Strictly before the last frame: a clip's end can end the step that watches it, so a label
      // placed there could go unheard.
      EXPECT_LT(frame, t.frames) << label;
      ++heard;
    }
    EXPECT_GE(heard, 1) << "each watched clip is heard";
  }
  // The three landings are the three fits, in order.
  EXPECT_GT(timelineAt("_yokyaFallMC").frameOfLabel("SE_HAMARU1"), 0);
  EXPECT_GT(timelineAt("_kidoriFallMC").frameOfLabel("SE_HAMARU2"), 0);
  EXPECT_GT(timelineAt("_galFallMC").frameOfLabel("SE_HAMARU3"), 0);
}

TEST_F(OnigiriArt, NoSoundLabelWhereItsClipCanStandStill) {
  // Each entry the helper returns becomes a failure of its own, so one run lists them all; an
  // empty list passes.
  for (auto& e : stageart::soundLabelsOnStandingFrames(*lib, S::SYMBOL, knownSounds())) ADD_FAILURE() << e;
}

TEST_F(OnigiriArt, ItsEndingsAndTheirTitles) {
  for (const char* sym : {"ClearMC_ONIGIRI_1", "BadMC_ONIGIRI_1", "BadMC_ONIGIRI_2", "BadMC_ONIGIRI_3"}) {
    SCOPED_TRACE(sym);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    // Only the BAD endings are asked for a title clip.
    if (std::string(sym).rfind("BadMC_", 0) == 0) {
      std::string title = stageart::symbolAt(*lib, sym, "_titleMC");
      ASSERT_FALSE(title.empty());
    }
  }
  // The next number of each kind must be missing, which fixes the set at one clear and three bad
  // endings.
  EXPECT_FALSE(lib->hasSymbol("BadMC_ONIGIRI_4"));
  EXPECT_FALSE(lib->hasSymbol("ClearMC_ONIGIRI_2"));
}

TEST_F(OnigiriArt, TapAreasAboveTheArtEndScenesAboveTheSceneFadeOnTop) {
  auto stage = lib->timeline(S::SYMBOL);
  ASSERT_TRUE(stage);
  const char* art[] = {"_bentoOkuMC", "_potetiFallMC", "_yokyaFallMC", "_kidoriFallMC", "_galFallMC",
                       "_yokyaStandItemMC", "_yokyaStandNoItemMC", "_yokyaIyagariMC", "_yokyaNoriMC",
                       "_kidoriStandItemMC", "_kidoriStandNoItemMC", "_galStandItemMC", "_galStandNoItemMC",
                       "_shTaikiNoAnimMC", "_shTaikiAnimMC", "_shDekoTaikiNoAnimMC", "_shDekoTaikiAnimMC",
                       "_shPotetiDyedMC", "_shNoriEndMC", "_shBentoInNormalMC", "_shBentoInPotetiMC",
                       "_shBentoInDekoMC", "_bentoUpMC", "_bentoHutaFallMC"};
  const char* areas[] = {"_yokyaHitAreaMC", "_kidoriHitAreaMC", "_galHitAreaMC", "_hakoEmptyHitAreaMC",
                         "_shHitAreaMC", "_potetiHitAreaMC"};
  for (const char* a : areas) {
    for (const char* o : art) EXPECT_GT(index(*stage, a), index(*stage, o)) << a << " over " << o;
    // Drawn faintly: the art shows through.
    const auto& t = timelineAt(a);
    ASSERT_FALSE(t.drawings.empty()) << a;
    // The lowest byte of the fill is its opacity. Below 0x40 means under 64 of 255, about a
    // quarter, so each area can lie over the art without hiding it.
    for (auto& d : t.drawings) EXPECT_LT(d.fill & 0xff, 0x40u) << a;
  }
  for (const char* end : {"_resultHaikeiMC", "_normalEndMC", "_dekoEndMC", "_potetiEndMC"}) {
    // The end scenes must cover the tap areas too, or their faint fills would show over the
    // ending.
    for (const char* a : areas) EXPECT_GT(index(*stage, end), index(*stage, a)) << end << " over " << a;
    EXPECT_GT(index(*stage, "_fadeMC"), index(*stage, end));
  }
  EXPECT_GT(index(*stage, "_normalEndMC"), index(*stage, "_resultHaikeiMC"));
  // The last index means nothing at all lies above the fade, including clips that the lists here
  // do not name.
  EXPECT_EQ(index(*stage, "_fadeMC"), int(stage->placements.size()) - 1);
}

}  // namespace
