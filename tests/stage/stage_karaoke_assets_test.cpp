// Stage 18's art against what its steps wait for: every bound path and keyed label exists; the
// four reveal clips hide and show themselves on their frames; the close-ups open to a pose and
// close onto their last frame, hidden; the watched labels come before the frames their clips
// stop on; no sound label sits where its clip can stand still; the ending animations stop on
// their last frame; tap areas lie above the art, the close-ups over them and the fade on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_KARAOKE.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;

// The tests only read one library, loaded once for the whole suite because it is static. Each test
// resolves a path from the stage's root symbol and then checks the labels, stops and frame actions
// of the symbol found there.
class KaraokeArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    // Cleared after the delete so that the static pointer does not dangle once the suite is over.
    lib = nullptr;
  }
  // Turns a dotted path below the stage's root symbol into the name of the symbol placed there.
  // The tests take an empty string to mean that nothing was found.
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_KARAOKE::SYMBOL, path); }
  // Gives a clip's position in the root timeline's placement list, where the layer test takes a
  // higher index to lie nearer the front. The first match wins, and -1 means that the timeline or
  // the name is missing.
  static int placementIndex(const std::string& name) {
    auto t = lib->timeline(STAGE_KARAOKE::SYMBOL);
    for (std::size_t i = 0; t && i < t->placements.size(); ++i)
      if (t->placements[i].name == name) return int(i);
    return -1;
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* KaraokeArt::lib = nullptr;
std::vector<std::string> KaraokeArt::loadErrors;

TEST_F(KaraokeArt, ItemPicturesAndSoundTable) {
  for (int n = 1; n <= 3; ++n) {
    auto item = lib->bitmapDef("ITEM_BMP_KARAOKE_" + std::to_string(n));
    ASSERT_TRUE(item) << n;
    EXPECT_EQ(item->width, 100);
    EXPECT_EQ(item->height, 100);
  }
  // Five sounds, the maraca's seven copies and the glass's three.
  EXPECT_EQ(STAGE_KARAOKE::SOUND_TABLE.size(), 15u);
  // The total alone would still be 15 with four glasses and six maracas, so the end of each run is
  // checked as well.
  EXPECT_EQ(STAGE_KARAOKE::SOUND_TABLE.count("SE_GLASS_OKU_4"), 0u);
  EXPECT_EQ(STAGE_KARAOKE::SOUND_TABLE.count("SE_MARAKASU_7"), 1u);
}

TEST_F(KaraokeArt, RevealClipsHideAndShowThemselvesOnTheirFrames) {
  // Frames count from 1, which leaves 0 free to mean that the clip has no such action.
  struct Reveal {
    const char* path;
    const char* symbol;
    int show;
    int hide;  // 0: stays
    int stop;  // 0: runs on
  };
  const Reveal reveals[] = {
      {"_clerkJuiceMC", "〇完成_29_店員_ジュース置く_1400", 271, 354, 0},
      {"_clerkFoodMC", "〇完成_29_店員_食べ物置く_1401", 56, 91, 127},
      {"_juiceMusicSendMC", "〇完成_29_置かれたジュース_1394", 286, 0, 384},
      {"_foodOrderMC", "〇完成_29_置かれた食べ物_1397", 68, 0, 155},
  };
  for (const Reveal& r : reveals) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(at(r.path), r.symbol);
    auto t = lib->timeline(r.symbol);
    ASSERT_TRUE(t);
    // Hidden from its first frame, a clip can start with its route and stay unseen until its show
    // frame: the juice plays 285 frames before it appears on 286.
    EXPECT_TRUE(stageart::hasAction(*lib, r.symbol, 1, K::Hide));
    EXPECT_TRUE(stageart::hasAction(*lib, r.symbol, r.show, K::Show));
    if (r.hide) {
      EXPECT_TRUE(stageart::hasAction(*lib, r.symbol, r.hide, K::Hide));
    }
    if (r.stop) {
      // One stop, and it must be the last frame: the food clerk hides on 91 but plays on to 127.
      EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{r.stop});
      EXPECT_EQ(t->frames, r.stop);
    } else {
      EXPECT_TRUE(stageart::stopFrames(*t).empty());
      // The juice clerk has no stop, so its timeline must reach beyond the hide on 354.
      EXPECT_GT(t->frames, r.hide);
    }
  }
}

TEST_F(KaraokeArt, CloseUpsOpenToAPoseAndCloseOntoTheirLastFrame) {
  for (const char* path : {"_tabletKakudaiMC", "_menuKakudaiMC"}) {
    SCOPED_TRACE(path);
    const std::string s = at(path);
    auto t = lib->timeline(s);
    ASSERT_TRUE(t);
    const int open = stageart::labelFrame(*lib, s, "OPEN_START");
    const int close = stageart::labelFrame(*lib, s, "CLOSE_START");
    ASSERT_GT(open, 0);
    ASSERT_GT(close, open);
    auto stops = stageart::stopFrames(*t);
    // Exactly two stops are allowed, the open pose and the closed end. A third would leave the
    // clip standing somewhere the steps do not expect.
    ASSERT_EQ(stops.size(), 2u);
    // The set is sorted, so its first element is the earlier stop, which must fall between the two
    // labels.
    EXPECT_GT(*stops.begin(), open) << "an open pose after the opening";
    EXPECT_LT(*stops.begin(), close);
    EXPECT_TRUE(stageart::standsOnLastFrame(*lib, s));
    // Either one action that stops and hides or a plain hide will do, since the stop itself was
    // checked just above.
    EXPECT_TRUE(stageart::hasAction(*lib, s, t->frames, K::StopHide) || stageart::hasAction(*lib, s, t->frames, K::Hide))
        << "closed, it is gone";
    EXPECT_TRUE(stageart::hasAction(*lib, s, 2, K::Show));
  }
  EXPECT_FALSE(at("_tabletKakudaiMC._dialogMC._sendBtn").empty());
  EXPECT_FALSE(at("_menuKakudaiMC._dialogMC._orderBtn").empty());
}

TEST_F(KaraokeArt, WatchedLabelsComeBeforeTheLastFrame) {
  struct Label {
    const char* path;
    const char* label;
  };
  for (const Label& l : {Label{"_shMusicSendMC", "MUSIC_STOP"}, Label{"_shMusicSendMC", "MUSIC_START"},
                         Label{"_shMusicSendMC", "RESULT_START"}, Label{"_shFoodOrderMC", "RESULT_START"},
                         Label{"_shClearMC", "RESULT_START"}, Label{"_shYokyaMoriagariMC", "RESULT_START"},
                         Label{"_doorEscapeMC", "FADE_START"}, Label{"_drinkBarEndMC._shMC", "RESULT_START"}}) {
    SCOPED_TRACE(std::string(l.path) + ":" + l.label);
    const std::string symbol = at(l.path);
    const int frame = stageart::labelFrame(*lib, symbol, l.label);
    ASSERT_GT(frame, 1);
    // Strictly before the end, so that the clip is still moving when it reaches the label.
    EXPECT_LT(frame, lib->timeline(symbol)->frames);
    EXPECT_TRUE(stageart::standsOnLastFrame(*lib, symbol));
  }
  // The 286 compared below is the juice's show frame from the reveal table; change both together.
  const std::string hero = at("_shMusicSendMC");
  EXPECT_LT(stageart::labelFrame(*lib, hero, "MUSIC_STOP"), stageart::labelFrame(*lib, hero, "MUSIC_START"));
  // The juice is set down before the song route's ending.
  EXPECT_LT(286, stageart::labelFrame(*lib, hero, "RESULT_START"));
}

TEST_F(KaraokeArt, ItsEndingsAndTheirTitles) {
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, "ClearMC_KARAOKE_1"));
  for (int n = 1; n <= 4; ++n) {
    std::string bad = "BadMC_KARAOKE_" + std::to_string(n);
    SCOPED_TRACE(bad);
    EXPECT_TRUE(stageart::standsOnLastFrame(*lib, bad));
    // The ending is itself the root of this lookup, as it is a library symbol of its own and not a
    // clip placed on the stage.
    std::string title = stageart::symbolAt(*lib, bad, "_titleMC");
    ASSERT_FALSE(title.empty());
  }
}

TEST_F(KaraokeArt, TapAreasAboveTheArtCloseUpsOverThemAndTheFadeOnTop) {
  // Every area is compared with every piece of art, 5 by 11, so one area placed too low is named
  // in the failure.
  const char* areas[] = {"_lightHitAreaMC", "_marakasuLegHitAreaMC", "_tabletHitAreaMC", "_menuHitAreaMC",
                         "_doorHitAreaMC"};
  for (const char* art : {"_lightMC", "_tableMC", "_tabletMC", "_menuMC", "_doorNormalMC", "_shNormalMC",
                          "_yokyaNormalMC", "_kidoriNormalMC", "_juiceMusicSendMC", "_foodOrderMC", "_boxMC"})
    for (const char* area : areas) EXPECT_GT(placementIndex(area), placementIndex(art)) << area << " over " << art;
  for (const char* closeUp : {"_tabletKakudaiMC", "_menuKakudaiMC"})
    for (const char* area : areas) EXPECT_GT(placementIndex(closeUp), placementIndex(area)) << closeUp;
  auto t = lib->timeline(STAGE_KARAOKE::SYMBOL);
  ASSERT_TRUE(t);
  EXPECT_EQ(placementIndex("_fadeMC"), int(t->placements.size()) - 1);
  // The drink bar is switched on while the fade is fully black, so the fade has to cover it for
  // the swap to stay unseen.
  EXPECT_GT(placementIndex("_fadeMC"), placementIndex("_drinkBarEndMC"));
}

}  // namespace
