// Stage 25, the museum heist, played through the real play scene and the real pointer path:
// the jewel decision to each of its four endings, the statue button's cover and the dial's
// close-up that blocks every tap beneath it, the earplugs refused while it is up, lost taps,
// refused drops, a retry, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <vector>

#include "game/lib/Pro.h"
#include "game/scenes/GameScene.h"
#include "game/stage/STAGE_KAITO.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_KAITO;

constexpr int kStage = 25;
const char* const kMimisen = "ITEM_BMP_KAITO_1";
// The path ends in a dot so that an arrow's name can be appended to it. A check on the dial clip
// itself has to drop that last character, as the substr calls in the tests do.
const std::string kDial = "_sekizoBtnKakudaiMC._dialogMC.";

// The helpers below hold ASSERT lines. In GoogleTest a failed ASSERT leaves only the function it
// stands in, so after a helper fails the calling test carries on with the failure recorded, and
// later errors may merely follow from the first.
class HeistPlay : public playfix::StageItemPlay<S, kStage, 4> {
 protected:
  // A tap at a point of the screen, through the pointer path.
  void tapAt(rt::Point p) {
    // The press gets a frame of its own before the release, and a last frame runs after the
    // release, so the caller can check the outcome at once. It takes a bare point, which suits a
    // spot whose clip is hidden.
    game.driver->press(p.x, p.y);
    game.frames(1);
    game.driver->release(p.x, p.y);
    game.runtime->advanceMs(2);
    game.frames(1);
  }
  // On the first tile the left button is not shown even when idle, so there it is the right button
  // that makes this check tell anything.
  bool moveButtonsHidden() { return !shown("_leftBtn") && !shown("_rightBtn"); }
  // One clip serves as both cover and facing display. Its last frame is the closed cover; once
  // open, its frame number equals the MUKI_ value of the statue's facing.
  int coverFrame() { return clip("_sekizoBtnMC").currentFrame(); }
  int closedCover() { return clip("_sekizoBtnMC").totalFrames(); }
  // The earplugs taken from behind the painting on the second tile; back on the first.
  void takeEarplugs() {
    slide("_rightBtn", 2);
    tapObject("_mimisenHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_mimisenHitAreaMC").visible());
    EXPECT_EQ(clip("_kaigaMC").currentFrame(), S::KAIGA_NO_MIMISEN);
    EXPECT_EQ(slotOf(S::ITEM_NO_MIMISEN), 1);
    slide("_leftBtn", 1);
  }
  // Leaves the hero on the first tile wearing the earplugs, with the stage idle again. Merely
  // holding them in the item bar does not set the flag checked at the end.
  void earplugsOn() {
    takeEarplugs();
    dropSlotOn(slotOf(S::ITEM_NO_MIMISEN), "_shHitAreaMC");
    ASSERT_EQ(step(), S::STEP_MIMISEN_SET);
    // framesUntil gives the number of frames it ran, so the check for more than 0 demands that the
    // idle step is really reached within 120 frames. Tapping sooner would be useless, since taps
    // during the putting-in are lost.
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    game.frames(1);
    EXPECT_EQ(stage->getMimisenFlg(), 1);
  }
  // The close-up opened from the statue button (the cover opened first when closed) and
  // left standing open.
  void openCloseUp() {
    // A closed cover needs two taps, one to open it and one to bring up the close-up. With the
    // cover already open only the second is made.
    if (coverFrame() == closedCover()) tapObject("_sekizoBtnHitAreaMC");
    tapObject("_sekizoBtnHitAreaMC");
    ASSERT_EQ(stage->getSekizoBtnKakudaiFlg(), 1);
    // The clip must have stopped before anyone closes it again, because a close tap during the
    // opening is ignored.
    ASSERT_GT(game.framesUntil([&] { return !clip("_sekizoBtnKakudaiMC").isPlaying(); }, 30), 0);
  }
  void closeCloseUp() {
    tapObject("_sekizoBtnKakudaiMC._closeHitAreaMC");
    // The wait is on the flag and not on the clip's visibility. The clip hides itself at its last
    // frame, while the flag is cleared by the idle tick that notices it, and only then do the move
    // buttons return.
    ASSERT_GT(game.framesUntil([&] { return stage->getSekizoBtnKakudaiFlg() == 0; }, 40), 0);
    EXPECT_FALSE(clip("_sekizoBtnKakudaiMC").visible());
  }
  // Works only while the close-up is up, but that includes its opening and closing animations.
  void turn(const char* arrow) { tapObject(kDial + arrow); }
  // The jewel tapped: every route's common start.
  void tapJewel() {
    // Needs the first tile and no close-up, whose backdrop would swallow the tap. The step is left
    // for the caller to check, as it depends on the earplugs and the facing.
    tapObject("_jwelHitAreaMC");
    EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
    EXPECT_TRUE(moveButtonsHidden());
    EXPECT_EQ(playsSinceEntry("SE_PAKA"), paka + 1);
    EXPECT_FALSE(clip("_hizyoBellNormalMC").visible());
    EXPECT_TRUE(clip("_hizyoBellRingMC").visible());
    // These are checked for playing and not for being visible: the alarm light starts at the tap
    // but keeps itself hidden until its frame 40.
    for (auto* c : {"_yokyaJwelTapMC", "_kidoriJwelTapMC", "_galJwelTapMC", "_keihoLightMC", "_jwelCaseMC"})
      EXPECT_TRUE(clip(c).isPlaying()) << c;
  }
  // The SE_PAKA count before the jewel is tapped. Opening the cover makes the same sound, so a
  // test that opens it must store the count first: with one opening this is 1 and tapJewel expects
  // 2. Left at 0 when the cover was not touched.
  int paka = 0;
};

TEST_F(HeistPlay, StartsAtTheShowcaseWithTheCoverClosed) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), 1);
  EXPECT_TRUE(shown("_rightBtn"));
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_EQ(coverFrame(), closedCover());
  EXPECT_EQ(clip(kDial.substr(0, kDial.size() - 1)).currentFrame(), S::MUKI_SHITA);
  EXPECT_EQ(clip("_kaigaMC").currentFrame(), 1);
  // The statue already has an active facing, down, while the cover over its button is still
  // closed. A jewel tap can therefore be decided without the button ever being used.
  EXPECT_EQ(stage->getSekizoActiveMC().get(), &clip("_sekizoShitaMC"));
  for (auto* on : {"_shJwelTapMC", "_yokyaJwelTapMC", "_kidoriJwelTapMC", "_galJwelTapMC", "_jwelCaseMC",
                   "_hizyoBellNormalMC", "_sekizoShitaMC", "_sekizoBtnMC", "_kagiOpenMC", "_madoWakuOpenMC",
                   "_kaigaMC", "_madoMC", "_partitionMC", "_jwelHitAreaMC", "_sekizoBtnHitAreaMC",
                   "_mimisenHitAreaMC"})
    EXPECT_TRUE(clip(on).visible()) << on;
  // The hero's hit area is hidden from the start and still serves as the drop target for the
  // earplugs, so its visibility says nothing about whether a drop is accepted.
  for (auto* off : {"_shMimisenSetMC", "_shBadLaserMC", "_shBadKagiMC", "_shClearMC", "_keihoLightMC",
                    "_hizyoBellRingMC", "_spotLightMimisenMC", "_spotLightLaserMC", "_spotLightKagiMC", "_sekizoUeMC",
                    "_sekizoMigiMC", "_sekizoHidariMC", "_sekizoShitaLaserMC", "_sekizoBtnKakudaiMC", "_oriMC",
                    "_shHitAreaMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  // Visible but standing still: the tap on the jewel is what sets these clips playing.
  EXPECT_FALSE(clip("_shJwelTapMC").isPlaying());
  EXPECT_FALSE(clip("_yokyaJwelTapMC").isPlaying());
}

TEST_F(HeistPlay, Bad1TheJewelAtOnce) {
  enter();
  tapJewel();
  ASSERT_EQ(step(), S::STEP_MIMISEN_BAD);
  EXPECT_TRUE(clip("_shJwelTapMC").isPlaying());
  EXPECT_TRUE(clip("_spotLightMimisenMC").isPlaying());
  EXPECT_FALSE(clip("_sekizoShitaMC").isPlaying()) << "the statue does nothing in BAD1";
  // The alarm and the bell go off 40 frames after the tap; the spotlight at its own frame.
  ASSERT_GT(game.framesUntil([&] { return clip("_keihoLightMC").visible(); }, 60), 0);
  EXPECT_EQ(clip("_keihoLightMC").currentFrame(), 40);
  EXPECT_TRUE(clip("_hizyoBellRingMC._hizyoBellMC").isPlaying()) << "the bell rings from its cue";
  // The outer clip has halted while the bell inside it plays on. Frame 40 of the outer clip starts
  // that child, the same frame on which the alarm light shows.
  EXPECT_FALSE(clip("_hizyoBellRingMC").isPlaying());
  ASSERT_GT(game.framesUntil([&] { return clip("_spotLightMimisenMC").visible(); }, 200), 0);
  EXPECT_EQ(clip("_spotLightMimisenMC").currentFrame(), 145);
  waitEnding("BAD1");
  EXPECT_EQ(playsSinceEntry("SE_KEIHO"), 1);
  EXPECT_EQ(playsSinceEntry("SE_SYOMEI"), 1) << "the other visitors' labels never sound";
  EXPECT_EQ(playsSinceEntry("SE_LASER"), 0);
  expectEnding("BAD1", {1});
  expectPictureHeldUntilTheIntroEnds("BadMC_KAITO_1");
}

// Owning the earplugs is not enough. They are taken but never dropped on the hero, so the tap must
// lead to the same ending as without them.
TEST_F(HeistPlay, Bad1EarplugsStillInTheBar) {
  enter();
  takeEarplugs();
  tapJewel();
  ASSERT_EQ(step(), S::STEP_MIMISEN_BAD);
  waitEnding("BAD1");
  expectEnding("BAD1", {1});
}

// The jewel decision with the earplugs on: only the facing at the tap counts.
struct DecisionCase {
  // Becomes part of the GoogleTest name, so it may hold only letters, digits and underscores and
  // must be unique in the list.
  const char* name;
  // Opens the cover without touching the dial. Cases that turn the dial can leave this false,
  // since openCloseUp opens a closed cover itself.
  bool openCover;
  std::vector<const char*> arrows;  // dial turns in the close-up, in order
  int step;
  // The hero's clip for this route, which takes over from the one wearing the earplugs.
  const char* hero;
  // Names the ending and also selects its picture.
  const char* tag;
  int sticker;
  // True when the route moves the stage to the second tile before its ending; otherwise the play
  // stays on the first.
  bool slides;
};

// GoogleTest finds this by its name and the argument's type and uses it to describe a case;
// without it a failure would show the struct as raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name << " -> " << c.tag; }

class HeistDecision : public HeistPlay, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(HeistDecision, TheFacingAtTheTapDecides) {
  const DecisionCase& c = GetParam();
  enter();
  earplugsOn();
  if (c.openCover) tapObject("_sekizoBtnHitAreaMC");
  if (!c.arrows.empty()) {
    openCloseUp();
    for (auto* a : c.arrows) turn(a);
    // The close-up has to be gone before the jewel is tapped, or the tap would end at its backdrop
    // and the step would stay idle.
    closeCloseUp();
  }
  // Taken after the cover has been dealt with, so that tapJewel counts only the jewel's own sound.
  paka = playsSinceEntry("SE_PAKA");
  tapJewel();
  ASSERT_EQ(step(), c.step);
  EXPECT_FALSE(clip("_shMimisenSetMC").visible());
  EXPECT_TRUE(clip(c.hero).visible());
  EXPECT_TRUE(clip(c.hero).isPlaying());
  EXPECT_TRUE(stage->getSekizoActiveMC()->isPlaying()) << "the statue fires";
  EXPECT_TRUE(stage->getSekizoActiveMC()->visible());
  if (c.slides) {
    EXPECT_TRUE(clip("_oriMC").visible());
    // The flag is 1 during the slide and 0 at rest. Waiting for both values in turn proves that a
    // slide took place, where checking only for 0 would pass before it had begun.
    ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 1; }, 200), 0) << "slides at TILE_MOVE";
    EXPECT_EQ(stage->getTileNowNo(), 2);
    ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0; }, 40), 0);
    game.frames(1);
    EXPECT_DOUBLE_EQ(stage->x(), -640);
    EXPECT_TRUE(moveButtonsHidden()) << "hidden again after the slide";
  } else {
    EXPECT_TRUE(clip("_sekizoShitaLaserMC").visible());
  }
  waitEnding(c.tag);
  EXPECT_EQ(stage->getTileNowNo(), c.slides ? 2 : 1);
  EXPECT_TRUE(moveButtonsHidden());
  EXPECT_EQ(playsSinceEntry("SE_LASER"), 1) << "only the statue's labels sound";
  EXPECT_EQ(playsSinceEntry("SE_YAKEDO"), c.step == S::STEP_LASER_BAD ? 1 : 0);
  expectEnding(c.tag, {c.sticker});
  // The digit after BAD picks the picture: "BAD3" loses its first three characters and gives
  // "BadMC_KAITO_3".
  expectPictureHeldUntilTheIntroEnds(std::string(c.tag) == "CLEAR1" ? "ClearMC_KAITO_1"
                                                                    : "BadMC_KAITO_" + std::string(c.tag).substr(3));
}

// Down gives BAD2, up and left BAD3, right CLEAR1. Three cases pass through another facing first,
// so they fail if an earlier turn counts: FacingLeft goes by way of right, which alone would clear
// the stage.
INSTANTIATE_TEST_SUITE_P(
    Heist, HeistDecision,
    ::testing::Values(
        DecisionCase{"CoverNeverOpened", false, {}, S::STEP_LASER_BAD, "_shBadLaserMC", "BAD2", 2, false},
        DecisionCase{"CoverOpenedFacingDown", true, {}, S::STEP_LASER_BAD, "_shBadLaserMC", "BAD2", 2, false},
        DecisionCase{"TurnedRightAndBackDown", false, {"_rightBtnHitAreaMC", "_downBtnHitAreaMC"}, S::STEP_LASER_BAD,
                     "_shBadLaserMC", "BAD2", 2, false},
        DecisionCase{"FacingUp", false, {"_upBtnHitAreaMC"}, S::STEP_KAGI_BAD, "_shBadKagiMC", "BAD3", 3, true},
        DecisionCase{"FacingLeft", false, {"_rightBtnHitAreaMC", "_leftBtnHitAreaMC"}, S::STEP_KAGI_BAD,
                     "_shBadKagiMC", "BAD3", 3, true},
        DecisionCase{"FacingRight", false, {"_leftBtnHitAreaMC", "_rightBtnHitAreaMC"}, S::STEP_CLEAR, "_shClearMC",
                     "CLEAR1", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeistPlay, TheCoverOpensFirstThenTheDialTurnsTheStatue) {
  enter();
  tapObject("_sekizoBtnHitAreaMC");
  EXPECT_EQ(coverFrame(), S::MUKI_SHITA);
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  EXPECT_FALSE(clip("_sekizoBtnKakudaiMC").visible()) << "the first tap only opens the cover";
  EXPECT_EQ(stage->getSekizoBtnKakudaiFlg(), 0);
  tapObject("_sekizoBtnHitAreaMC");
  EXPECT_TRUE(clip("_sekizoBtnKakudaiMC").visible());
  EXPECT_EQ(stage->getSekizoBtnKakudaiFlg(), 1);
  EXPECT_TRUE(moveButtonsHidden());
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  // All four arrows at first, although the statue faces down; down keeps it down.
  for (auto* a : {"_downBtnHitAreaMC", "_upBtnHitAreaMC", "_rightBtnHitAreaMC", "_leftBtnHitAreaMC"})
    EXPECT_TRUE(clip(kDial + a).visible()) << a;
  ASSERT_GT(game.framesUntil([&] { return !clip("_sekizoBtnKakudaiMC").isPlaying(); }, 30), 0);
  EXPECT_EQ(clip("_sekizoBtnKakudaiMC").currentFrame(), 10) << "stands open";
  // Turning to the facing the statue already has still counts as a turn: both sounds play and the
  // arrow disappears, though the cover's frame stays the same.
  turn("_downBtnHitAreaMC");
  EXPECT_EQ(playsSinceEntry("SE_SWITCH"), 1);
  EXPECT_EQ(playsSinceEntry("SE_STONE_MOVE"), 1);
  EXPECT_FALSE(clip(kDial + "_downBtnHitAreaMC").visible());
  EXPECT_EQ(coverFrame(), S::MUKI_SHITA);
  // A turn: the statue, the button and the dial follow; the previous arrow is back.
  struct Turn {
    const char* arrow;
    int muki;
    const char* statue;
  } turns[] = {{"_upBtnHitAreaMC", S::MUKI_UE, "_sekizoUeMC"},
               {"_rightBtnHitAreaMC", S::MUKI_MIGI, "_sekizoMigiMC"},
               {"_leftBtnHitAreaMC", S::MUKI_HIDARI, "_sekizoHidariMC"},
               {"_downBtnHitAreaMC", S::MUKI_SHITA, "_sekizoShitaMC"}};
  // Starts with up because down is the current facing and its arrow is hidden by now. Each entry
  // differs from the one before, so its arrow is there to be tapped.
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.arrow);
    turn(t.arrow);
    EXPECT_EQ(coverFrame(), t.muki);
    EXPECT_EQ(clip(kDial.substr(0, kDial.size() - 1)).currentFrame(), t.muki);
    EXPECT_EQ(stage->getSekizoActiveMC().get(), &clip(t.statue));
    for (auto* s : {"_sekizoShitaMC", "_sekizoUeMC", "_sekizoMigiMC", "_sekizoHidariMC"})
      EXPECT_EQ(clip(s).visible(), std::string(s) == t.statue) << s;
    for (auto* a : {"_downBtnHitAreaMC", "_upBtnHitAreaMC", "_rightBtnHitAreaMC", "_leftBtnHitAreaMC"})
      EXPECT_EQ(clip(kDial + a).visible(), std::string(a) != t.arrow) << a;
    EXPECT_FALSE(clip(t.statue).isPlaying()) << "stays still until the jewel";
  }
  // One for the first press of down and four from the loop.
  EXPECT_EQ(playsSinceEntry("SE_SWITCH"), 5);
  // The current facing's arrow is hidden: a tap there changes nothing.
  rt::Point down = centreOf(kDial + "_downBtnHitAreaMC");
  tapAt(down);
  EXPECT_EQ(playsSinceEntry("SE_SWITCH"), 5);
  EXPECT_EQ(coverFrame(), S::MUKI_SHITA);
}

TEST_F(HeistPlay, TheCloseUpBlocksTapsBeneathItAndRefusesTheEarplugs) {
  enter();
  takeEarplugs();
  tapObject("_sekizoBtnHitAreaMC");
  // openCloseUp is not used here because it waits for the clip to stand still, and the next checks
  // need it in mid-opening.
  tapObject("_sekizoBtnHitAreaMC");
  ASSERT_TRUE(clip("_sekizoBtnKakudaiMC").isPlaying()) << "opening";
  // A close tap while it opens does nothing; an arrow tap still turns the statue.
  tapObject("_sekizoBtnKakudaiMC._closeHitAreaMC");
  turn("_rightBtnHitAreaMC");
  EXPECT_EQ(coverFrame(), S::MUKI_MIGI);
  ASSERT_GT(game.framesUntil([&] { return !clip("_sekizoBtnKakudaiMC").isPlaying(); }, 30), 0);
  EXPECT_EQ(clip("_sekizoBtnKakudaiMC").currentFrame(), 10) << "the close tap while opening was lost";
  EXPECT_TRUE(clip("_sekizoBtnKakudaiMC").visible());
  // The jewel lies beneath the backdrop: its tap goes nowhere.
  tapObject("_jwelHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  // The one sound is the cover's. Had the jewel taken the tap, the count would be 2.
  EXPECT_EQ(playsSinceEntry("SE_PAKA"), 1);
  // The earplugs on the hero are refused while it is up.
  dropSlotOn(slotOf(S::ITEM_NO_MIMISEN), "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(slotOf(S::ITEM_NO_MIMISEN), 1) << "back in its slot";
  // Closing: still refused; an arrow tap still turns; a second close tap does nothing.
  tapObject("_sekizoBtnKakudaiMC._closeHitAreaMC");
  ASSERT_TRUE(clip("_sekizoBtnKakudaiMC").isPlaying()) << "closing";
  // Kept to compare after the second close tap. A restart from "POP_CLOSE" would throw the clip
  // back, while an ignored tap lets the frame number keep rising.
  const int closingFrame = clip("_sekizoBtnKakudaiMC").currentFrame();
  EXPECT_GT(closingFrame, 10);
  turn("_leftBtnHitAreaMC");
  EXPECT_EQ(coverFrame(), S::MUKI_HIDARI);
  tapObject("_sekizoBtnKakudaiMC._closeHitAreaMC");
  EXPECT_GT(clip("_sekizoBtnKakudaiMC").currentFrame(), closingFrame) << "not restarted";
  // Asks the stage directly instead of dragging from the slot, while the close-up is still on its
  // way out.
  EXPECT_FALSE(stage->hitCheck(itemOn(kMimisen, "_shHitAreaMC")));
  ASSERT_GT(game.framesUntil([&] { return !clip("_sekizoBtnKakudaiMC").visible(); }, 30), 0);
  EXPECT_EQ(clip("_sekizoBtnKakudaiMC").currentFrame(), clip("_sekizoBtnKakudaiMC").totalFrames());
  ASSERT_GT(game.framesUntil([&] { return stage->getSekizoBtnKakudaiFlg() == 0; }, 3), 0);
  EXPECT_TRUE(shown("_rightBtn")) << "the buttons come back with the idle tick that sees it closed";
  // Now the hero takes them; taps while he puts them in are lost.
  dropSlotOn(slotOf(S::ITEM_NO_MIMISEN), "_shHitAreaMC");
  ASSERT_EQ(step(), S::STEP_MIMISEN_SET);
  game.frames(1);
  EXPECT_FALSE(clip("_shJwelTapMC").visible());
  EXPECT_TRUE(clip("_shMimisenSetMC").visible());
  EXPECT_TRUE(moveButtonsHidden());
  tapObject("_jwelHitAreaMC");
  tapObject("_sekizoBtnHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  // Two idle frames give a tap that had been stored a chance to show itself before the step is
  // checked.
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_TAIKI) << "the jewel tap was dropped, not queued";
  EXPECT_FALSE(clip("_sekizoBtnKakudaiMC").visible());
  EXPECT_TRUE(shown("_rightBtn"));
  EXPECT_EQ(playsSinceEntry("SE_MIMISEN_SET"), 1);
  EXPECT_TRUE(clip("_shMimisenSetMC").visible()) << "he keeps them in";
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(HeistPlay, DropsRefused) {
  enter();
  EXPECT_FALSE(stage->hitCheck(itemOn(kMimisen, "_jwelHitAreaMC"))) << "only the hero takes them";
  EXPECT_FALSE(stage->hitCheck(itemOn(kMimisen, "_mimisenHitAreaMC")));
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_KAITO_2", "_shHitAreaMC"))) << "no such item";
  EXPECT_EQ(stage->getMimisenFlg(), 0);
  tapObject("_jwelHitAreaMC");
  ASSERT_EQ(step(), S::STEP_MIMISEN_BAD);
  // The same item on the same target that is accepted when idle; the step alone makes the
  // difference.
  EXPECT_FALSE(stage->hitCheck(itemOn(kMimisen, "_shHitAreaMC"))) << "not during a route";
  EXPECT_EQ(stage->getMimisenFlg(), 0);
}

TEST_F(HeistPlay, RetryStartsAsAFirstEntry) {
  enter();
  // Every piece of state is moved off its starting value first: earplugs worn, cover open,
  // close-up standing and the statue turned right. The retry then has to restore each one.
  earplugsOn();
  openCloseUp();
  turn("_rightBtnHitAreaMC");
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getMimisenFlg(), 0);
  EXPECT_EQ(stage->getSekizoBtnKakudaiFlg(), 0);
  EXPECT_EQ(coverFrame(), closedCover());
  EXPECT_FALSE(clip("_sekizoBtnKakudaiMC").visible());
  EXPECT_TRUE(clip("_mimisenHitAreaMC").visible());
  EXPECT_EQ(clip("_kaigaMC").currentFrame(), 1);
  EXPECT_TRUE(clip("_sekizoShitaMC").visible());
  EXPECT_FALSE(clip("_sekizoMigiMC").visible());
  // The item bar is emptied too, so the earplugs must be fetched again from behind the painting.
  EXPECT_TRUE(scene->slot(1)->itemTag.empty());
}

// The art against what the steps wait for.
TEST(HeistArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  // Turns a clip's path within the stage into the name of its library symbol, which the timeline
  // checks below need. No play scene runs in this test.
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // The close-up: opens from "POP_OPEN" to its stand at frame 10, closes from "POP_CLOSE"
  // and hides itself on its last frame, 23.
  const std::string zoom = at("_sekizoBtnKakudaiMC");
  EXPECT_EQ(lib.timeline(zoom)->frames, 23);
  // The two labels lie on either side of the stand. Played from the first, the clip halts at frame
  // 10; played from the second, it runs on to frame 23 without meeting that stop.
  EXPECT_LT(stageart::labelFrame(lib, zoom, "POP_OPEN"), 10);
  EXPECT_GT(stageart::labelFrame(lib, zoom, "POP_CLOSE"), 10);
  EXPECT_TRUE(stageart::hasAction(lib, zoom, 10, rt::FrameAction::Kind::Stop));
  EXPECT_TRUE(stageart::hasAction(lib, zoom, 23, rt::FrameAction::Kind::StopHide));
  // The reveal clips show themselves on their own frames.
  struct Reveal {
    const char* path;
    // The frame on which the clip shows itself and the one on which it comes to rest. The alarm's
    // 40 and the first spotlight's 145 are the frames the BAD1 test sees in play.
    int show, stop;
  } reveals[] = {{"_keihoLightMC", 40, 112},
                 {"_spotLightMimisenMC", 145, 173},
                 {"_spotLightLaserMC", 206, 263},
                 {"_spotLightKagiMC", 249, 306}};
  for (const Reveal& r : reveals) {
    // Hidden by its own first frame, so a route can start the clip at the tap and leave the timing
    // of the reveal to the art.
    EXPECT_TRUE(stageart::hasAction(lib, at(r.path), 1, rt::FrameAction::Kind::Hide)) << r.path;
    EXPECT_TRUE(stageart::hasAction(lib, at(r.path), r.show, rt::FrameAction::Kind::Show)) << r.path;
    EXPECT_TRUE(stageart::hasAction(lib, at(r.path), r.stop, rt::FrameAction::Kind::Stop)) << r.path;
  }
  EXPECT_TRUE(stageart::hasAction(lib, at("_hizyoBellRingMC"), 40, rt::FrameAction::Kind::PlayChild, "_hizyoBellMC"));
  // The painting and the button keep their poses by themselves.
  EXPECT_TRUE(stageart::hasAction(lib, at("_kaigaMC"), 1, rt::FrameAction::Kind::Stop));
  std::set<std::string> sounds;
  for (auto& [label, _] : S::SOUND_TABLE) sounds.insert(label);
  // Each entry returned is reported as a failure of its own, so one run lists all the misplaced
  // labels; an empty result passes.
  for (auto& e : stageart::soundLabelsOnStandingFrames(lib, S::SYMBOL, sounds)) ADD_FAILURE() << e;
  for (auto* end : {"ClearMC_KAITO_1", "BadMC_KAITO_1", "BadMC_KAITO_2", "BadMC_KAITO_3"})
    EXPECT_TRUE(stageart::standsOnLastFrame(lib, end)) << end;
  EXPECT_TRUE(lib.hasBitmap(kMimisen));
}

}  // namespace
