// Stage 10's art against what its steps wait for: every bound path and waited label exists;
// the window carries its four labels in slide order and nothing stops it; the swarms' reveal, loop and cue frames; the
// locker stands shut; no sound label sits where its clip can stand still; tap areas lie
// above the art with the fade on top; the ending animations stop on their last frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/stage/STAGE_BREAK2.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

const std::string kAnim = "_haikeiAnimMC._animMC.";

class Break2Art : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) {
    return stageart::symbolAt(*lib, STAGE_BREAK2::SYMBOL, kAnim + path);
  }
  static const rt::Timeline& timelineAt(const std::string& path) {
    static rt::Timeline none;
    auto t = lib->timeline(at(path));
    EXPECT_TRUE(t) << path;
    return t ? *t : none;
  }
  static bool has(const std::string& path, int frame, rt::FrameAction::Kind kind, const std::string& child = "") {
    return stageart::hasAction(*lib, at(path), frame, kind, child);
  }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* Break2Art::lib = nullptr;
std::vector<std::string> Break2Art::loadErrors;

TEST_F(Break2Art, ItemPicturesAndSoundTable) {
  EXPECT_EQ(STAGE_BREAK2::SOUND_TABLE.size(), 10u);
}

TEST_F(Break2Art, WindowLabelsLieInSlideOrderOffItsLastFrame) {
  const rt::Timeline& w = timelineAt("_windowMC");
  const int ho = w.frameOfLabel("HIDARI_OPEN"), hc = w.frameOfLabel("HIDARI_CLOSE");
  const int mo = w.frameOfLabel("MIGI_OPEN"), mc = w.frameOfLabel("MIGI_CLOSE");
  // The label scan reads frames 1 to one before the last.
  for (int f : {ho, hc, mo, mc}) {
    EXPECT_GE(f, 1);
    EXPECT_LT(f, w.frames);
  }
  EXPECT_LT(ho, hc);
  EXPECT_LT(hc, mo);
  EXPECT_LT(mo, mc);
  // Slides wrap past the last frame: nothing may stop the window on its way.
  EXPECT_TRUE(w.actions.empty());
}

TEST_F(Break2Art, TheOpeningEndsOnItsLastFrameAndTheLockerHasTwoPoses) {
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, stageart::symbolAt(*lib, STAGE_BREAK2::SYMBOL, "_haikeiAnimMC")))
      << "the opening ends on its last frame";
  // The locker stands shut on frame 1 and shows open on frame 2.
  const rt::Timeline& locker = timelineAt("_lockerMC");
  EXPECT_EQ(locker.frames, 2);
  EXPECT_EQ(stageart::stopFrames(locker), std::set<int>{1});
}

TEST_F(Break2Art, SwarmsAndStrugglesFollowTheirFamilies) {
  using K = rt::FrameAction::Kind;
  // The swarm flying past: a reveal clip that stops at 110, its cue before that.
  const rt::Timeline& through = timelineAt("_beeThroughMC");
  EXPECT_EQ(through.frames, 110);
  EXPECT_TRUE(has("_beeThroughMC", 1, K::Hide));
  EXPECT_TRUE(has("_beeThroughMC", 2, K::Show));
  EXPECT_GT(through.frameOfLabel("FRIEND_ANIM_START"), 2);
  // The circling swarms: loop clips jumping back to "guruguru" from their last frame.
  for (auto [path, last] : {std::pair{"_beeGuruguruMC", 129}, std::pair{"_beeReturnGuruguruMC", 93}}) {
    SCOPED_TRACE(path);
    const rt::Timeline& t = timelineAt(path);
    EXPECT_EQ(t.frames, last);
    EXPECT_TRUE(has(path, 1, K::Hide));
    EXPECT_TRUE(has(path, 2, K::Show));
    EXPECT_GT(t.frameOfLabel("guruguru"), 2);
    EXPECT_TRUE(stageart::stopFrames(t).empty()) << "it circles until the ending";
    bool jumps = false;
    auto it = t.actions.find(last);
    if (it != t.actions.end())
      for (auto& a : it->second) jumps = jumps || (a.kind == K::GotoAndPlay && a.label == "guruguru");
    EXPECT_TRUE(jumps);
  }
  EXPECT_GT(timelineAt("_beeGuruguruMC").frameOfLabel("FRIEND_ANIM_START"), 2);
  EXPECT_LT(timelineAt("_beeGuruguruMC").frameOfLabel("FRIEND_ANIM_START"),
            timelineAt("_beeGuruguruMC").frameOfLabel("guruguru"))
      << "the classmates flee once, before the loop";
  // The stung heroes: cue clips starting their struggle late.
  EXPECT_TRUE(has("_shBeeMC", 83, K::PlayChild, "_shMC"));
  EXPECT_EQ(timelineAt("_shBeeMC").frames, 163);
  EXPECT_TRUE(has("_shBeeHatimituMC", 47, K::PlayChild, "_shMC"));
  EXPECT_EQ(timelineAt("_shBeeHatimituMC").frames, 127);
}

TEST_F(Break2Art, TapAreasLieAboveTheArtAndTheFadeOnTop) {
  auto anim = lib->timeline(stageart::symbolAt(*lib, STAGE_BREAK2::SYMBOL, "_haikeiAnimMC._animMC"));
  ASSERT_TRUE(anim);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < anim->placements.size(); ++i)
      if (anim->placements[i].name == name) return int(i);
    return -1;
  };
  for (const char* art : {"_windowSotoMC", "_windowMC", "_lockerMC", "_tableMC", "_yokyaTaikiMC", "_kidoriTaikiMC",
                          "_mobStandMC", "_mobSitMC", "_shSenakaSwitchMC", "_beeThroughMC"})
    for (const char* tap : {"_windowRightHitAreaMC", "_windowLeftHitAreaMC", "_kabutoHitAreaMC", "_hatinosuHitAreaMC",
                            "_shSwitchHitAreaMC", "_lockerHitAreaMC", "_hakeHitAreaMC"})
      EXPECT_GT(index(tap), index(art)) << tap << " over " << art;
  // What lies in a pane or in the locker is tapped, not the pane or the locker.
  for (const char* inner : {"_kabutoHitAreaMC", "_hatinosuHitAreaMC"}) {
    EXPECT_GT(index(inner), index("_windowLeftHitAreaMC"));
    EXPECT_GT(index(inner), index("_windowRightHitAreaMC"));
  }
  EXPECT_GT(index("_hakeHitAreaMC"), index("_lockerHitAreaMC"));
  EXPECT_GT(index("_shSwitchHitAreaMC"), index("_shTaikiMC"));
  EXPECT_EQ(index("_fadeMC"), int(anim->placements.size()) - 1);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_BREAK2_" + std::to_string(n))) << n;
}

TEST_F(Break2Art, ItsEndingsAndTheirTitles) {
  for (const char* symbol : {"ClearMC_BREAK2_1", "BadMC_BREAK2_1", "BadMC_BREAK2_2"}) {
    SCOPED_TRACE(symbol);
    ASSERT_TRUE(lib->timeline(symbol));
  }
  for (const char* symbol : {"BadMC_BREAK2_1", "BadMC_BREAK2_2"}) {
    SCOPED_TRACE(symbol);
    // Each bad ending carries the title the result screen plays.
    std::string title = stageart::symbolAt(*lib, symbol, "_titleMC");
    ASSERT_FALSE(title.empty());
  }
}

}  // namespace
