// Stage 1's art against what its steps wait for: every bound path and waited label exists in
// the right clip, in the order the steps need; no sound label sits where its clip can stand still. Also the title clip and
// the LINE popup the tutorial hands over to.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/mc/TitleMC.h"
#include "game/pop/LineAtPop.h"
#include "game/stage/STAGE_BREAK.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"

namespace {

using K = rt::FrameAction::Kind;
const std::string kAnim = "_haikeiAnimMC._animMC.";

class BreakArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib = new rt::Library();
    loadErrors = lib->loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static std::string at(const std::string& path) { return stageart::symbolAt(*lib, STAGE_BREAK::SYMBOL, path); }

  static rt::Library* lib;
  static std::vector<std::string> loadErrors;
};
rt::Library* BreakArt::lib = nullptr;
std::vector<std::string> BreakArt::loadErrors;

TEST_F(BreakArt, TheTitleAndTheLinePopupMeetTheirNeeds) {
  // The title and the LINE popup the tutorial hands over to (the stage's own are checked
  // with every stage's).
  for (auto& e : loadErrors)
    if (e.find("title.json") != std::string::npos) ADD_FAILURE() << e;
  // The stage's file registers them with its own; this keeps it linked.
  EXPECT_FALSE(STAGE_BREAK::SOUND_TABLE.empty());
  std::vector<rt::AssetNeed> mine;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner == "TitleMC" || n.owner == "LineAtPop") mine.push_back(n);
  EXPECT_EQ(mine.size(), 2u);
  for (auto& e : rt::AssetNeeds::check(*lib, mine)) ADD_FAILURE() << e;
}

TEST_F(BreakArt, NoticingClipsCueAt58AndStopAt196) {
  struct Case {
    const char* path;
    const char* child;
  } cases[] = {{"_yokyaKidukiMC", "kandou"}, {"_kidoriKidukiMC", "urayama"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string sym = at(kAnim + c.path);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames, 196);
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 58, K::PlayChild, c.child));
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 196, K::Stop));
    // Nothing stops the clip before its end, so its labels pass once.
    EXPECT_EQ(stageart::stopFrames(*t), std::set<int>{196});
    // The cued child waits for its cue: it does not start with the clip.
    std::string child = at(kAnim + c.path + "." + c.child);
    EXPECT_TRUE(stageart::hasAction(*lib, child, 1, K::Stop));
  }
}

TEST_F(BreakArt, BandsRevealWithAHalfwayStopAtAnimEnd) {
  for (const char* band : {"_tutoroal1MC", "_tutoroal2MC"}) {
    SCOPED_TRACE(band);
    std::string sym = at(kAnim + band);
    auto t = lib->timeline(sym);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames, 26);
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 1, K::Hide));
    EXPECT_TRUE(stageart::hasAction(*lib, sym, 2, K::Show));
    EXPECT_EQ(stageart::stopFrames(*t), (std::set<int>{10, 26}));
    EXPECT_EQ(stageart::labelFrame(*lib, sym, "ANIM_END"), 10);
  }
}

TEST_F(BreakArt, LabelsComeInTheOrderTheStepsNeed) {
  std::string kidori = at(kAnim + "_kidoriKidukiMC");
  std::string hero = at(kAnim + "_shKabutoMC");
  int charTap = stageart::labelFrame(*lib, kidori, "SE_CHAR_TAP");
  int musiStop = stageart::labelFrame(*lib, kidori, "MUSI_STOP");
  int musicStart = stageart::labelFrame(*lib, hero, "MUSIC_START");
  auto heroT = lib->timeline(hero);
  ASSERT_TRUE(heroT);
  EXPECT_GT(charTap, 1);
  EXPECT_GT(musiStop, charTap);
  // The insects are put down before the tutorial's cue, and the cue comes before the end
  // that reports CLEAR1 (both clips start on the same tick, at the drop).
  EXPECT_GT(musicStart, musiStop);
  EXPECT_LT(musicStart, heroT->frames);
  // The window's opening ends on a frame of its own; the opening ends before the band.
  EXPECT_GT(lib->timeline(at(kAnim + "_windowMC"))->frames, 1);
  EXPECT_GT(lib->timeline(at("_haikeiAnimMC"))->frames, 1);
}

TEST_F(BreakArt, ItemBitmapAndTapAreasAboveTheArt) {
  EXPECT_TRUE(lib->hasBitmap("ITEM_BMP_BREAK_1"));
  auto anim = lib->timeline(at("_haikeiAnimMC._animMC"));
  ASSERT_TRUE(anim);
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < anim->placements.size(); ++i)
      if (anim->placements[i].name == name) return int(i);
    return -1;
  };
  for (const char* art : {"_windowMC", "_shTaikiMC", "_tableMC", "_yokyaTaikiMC", "_kidoriTaikiMC"}) {
    EXPECT_GT(index("_windowHitAreaMC"), index(art)) << art;
    EXPECT_GT(index("_kabutoHitAreaMC"), index(art)) << art;
  }
}

TEST_F(BreakArt, TitleHeroHoldsOnItsLastFrame) {
  // The band's fade-in at the tutorial's end advances only while the hero stands on his last
  // frame.
  EXPECT_TRUE(stageart::standsOnLastFrame(*lib, stageart::symbolAt(*lib, TitleMC::SYMBOL, "_shMC")));
  auto pop = lib->timeline(LineAtPop::SYMBOL);
  ASSERT_TRUE(pop);
  EXPECT_GE(pop->frames, 21);
  EXPECT_EQ(pop->frameOfLabel("POP_OPEN") > 1 && pop->frameOfLabel("POP_OPEN") < 10, true);
  EXPECT_EQ(pop->frameOfLabel("POP_CLOSE") > 10 && pop->frameOfLabel("POP_CLOSE") < 21, true);
}

}  // namespace
