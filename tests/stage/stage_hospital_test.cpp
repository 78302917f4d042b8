// Stage 21, the hospital ward, played through the real play scene and the real pointer path:
// each of its four endings, the curtain and the blanket of the next bed, the room plate, the
// nurse calls, the drops it refuses, taps lost outside the idle step, a retry, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/stage/STAGE_HOSPITAL.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_items.h"
#include "support/stage_art.h"

namespace {

using S = STAGE_HOSPITAL;

// Both this number and the sticker sets below belong to stage 21; every ending in this file is
// checked under it.
constexpr int kStage = 21;
// The base's fade steps.
constexpr int kFadeIn = 10000;
constexpr int kFadeDelay = 10002;

// The helpers need a prior enter() and the right tile in view: takeManga() works on tile 2, where
// the stage starts, and the other two on tile 1, after slide("_leftBtn", 1). An ASSERT that fails
// inside a helper returns from that helper only, so the calling test still runs on.
class HospitalPlay : public playfix::StageItemPlay<S, kStage, 5> {
 protected:
  // With tapFrames at 0 the tests step the frame after a tap themselves, which lets them look at
  // the state on the first tick after it.
  HospitalPlay() { tapFrames = 0; }
  // Taken into an empty bar the manga lands in slot 1, which is where the BAD1 route drops it
  // from.
  void takeManga() {
    tapObject("_mangaHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_mangaMC").visible());
    EXPECT_FALSE(clip("_mangaHitAreaMC").visible());
  }
  // On tile 1: the curtain opened, the blanket lifted once the curtain has stopped.
  void openCurtainAndBlanket() {
    // The curtain has to come first: the blanket's tap area is hidden at the start, and a tap on
    // it is lost while the curtain clip still plays.
    tapObject("_curtainOtherHitAreaMC");
    game.frames(1);
    ASSERT_EQ(stage->getCurtainOpenFlg(), 1);
    ASSERT_TRUE(clip("_curtainOtherMC").isPlaying());
    ASSERT_GT(game.framesUntil([&] { return !clip("_curtainOtherMC").isPlaying(); }, 60), 0);
    tapObject("_mohuHitAreaMC");
    game.frames(1);
    ASSERT_EQ(stage->getMohuOpenFlg(), 1);
    // The wait matters to callers, because the friends refuse the paper until the blanket clip has
    // stopped.
    ASSERT_GT(game.framesUntil([&] { return !clip("_mohuOtharMC").isPlaying(); }, 60), 0);
  }
  // On tile 1: the paper peeled, let fall and taken.
  void takePaper() {
    tapObject("_plateOtherHitAreaMC");
    game.frames(1);
    ASSERT_EQ(step(), S::STEP_PLATE_FALL);
    // The step falls back to idle only when the peel has played out, and the paper's own tap area
    // appears with it.
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 80), 0);
    EXPECT_EQ(clip("_plateOtherFakeMC").currentFrame(), 49);
    ASSERT_TRUE(clip("_platePaperHitAreaMC").visible());
    tapObject("_platePaperHitAreaMC");
    closeItemPopup();
    EXPECT_FALSE(clip("_plateOtherFakeMC").visible());
    // Until the paper is taken, _plateOtherFakeMC stands in for the plate; taking the paper swaps
    // it for _plateOtherMC.
    EXPECT_TRUE(clip("_plateOtherMC").visible());
  }

};

TEST_F(HospitalPlay, StartsIdleInTheHerosRoom) {
  enter();
  EXPECT_EQ(stage->getTileNowNo(), 2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  // visible() tells a clip's own flag, not whether it is in view: the curtain, blanket and plate
  // of tile 1 count as visible here although tile 2 is shown.
  for (auto* on : {"_shNormalMC", "_mangaMC", "_tvZenhanAnimMC", "_nurseCallMC", "_curtainOtherMC", "_mohuOtharMC",
                   "_plateOtherFakeMC", "_otherNormalMC", "_windowShMC", "_mangaHitAreaMC", "_plateOtherHitAreaMC",
                   "_tvHitAreaMC", "_curtainOtherHitAreaMC", "_nurseCallHitAreaMC", "_shHitAreaMC"})
    EXPECT_TRUE(clip(on).visible()) << on;
  for (auto* off : {"_shMangaReadMC", "_shClearMC", "_yokyaNormalMC", "_kidoriNormalMC", "_tvKohanAnimMC",
                    "_plateOtherMC", "_yoruFilterMC", "_platePaperHitAreaMC", "_mohuHitAreaMC", "_friendHitAreaMC",
                    "_fadeMC", "_nurseNormalMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  // Frame 1 of the window is day; the BAD1 and BAD2 routes move it to frame 2 together with the
  // night filter.
  EXPECT_EQ(clip("_windowShMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_curtainOtherMC").isPlaying());
  EXPECT_FALSE(clip("_plateOtherFakeMC").isPlaying());
  EXPECT_TRUE(shown("_leftBtn"));
  EXPECT_FALSE(shown("_rightBtn"));
}

TEST_F(HospitalPlay, Clear1ThePaperSendsTheFriendsToTheRightRoom) {
  enter();
  slide("_leftBtn", 1);
  takePaper();
  EXPECT_EQ(playsSinceEntry("SE_PERA"), 1);
  // Before the curtain is open they cannot be shown it.
  dropSlotOn(1, "_friendHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HOSPITAL_2") << "refused, back in its slot";

  // A blanket tap while the curtain still opens is lost; the area stays for a later tap.
  tapObject("_curtainOtherHitAreaMC");
  game.frames(1);
  EXPECT_EQ(playsSinceEntry("SE_CURTAIN_OPEN"), 1);
  // The friends appear as soon as the curtain starts to open but stand still; their clip starts
  // only with the blanket.
  EXPECT_TRUE(clip("_yokyaNormalMC").visible());
  EXPECT_FALSE(clip("_yokyaNormalMC").isPlaying());
  ASSERT_TRUE(clip("_curtainOtherMC").isPlaying());
  tapObject("_mohuHitAreaMC");
  game.frames(1);
  EXPECT_EQ(stage->getMohuOpenFlg(), 0);
  EXPECT_TRUE(clip("_mohuHitAreaMC").visible());
  ASSERT_GT(game.framesUntil([&] { return !clip("_curtainOtherMC").isPlaying(); }, 60), 0);
  tapObject("_mohuHitAreaMC");
  game.frames(1);
  EXPECT_EQ(stage->getMohuOpenFlg(), 1);
  EXPECT_EQ(playsSinceEntry("SE_HUTON_DOKERU"), 1);
  EXPECT_TRUE(clip("_yokyaNormalMC").isPlaying());
  // While the blanket still moves the paper is refused.
  ASSERT_TRUE(clip("_mohuOtharMC").isPlaying());
  dropSlotOn(1, "_friendHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_HOSPITAL_2");
  // The last of three conditions for the paper: curtain open, blanket lifted, blanket clip at
  // rest. The same drop was refused above while each was still missing and is taken now.
  ASSERT_GT(game.framesUntil([&] { return !clip("_mohuOtharMC").isPlaying(); }, 60), 0);
  dropSlotOn(1, "_friendHitAreaMC");

  // Either step proves the drop was taken: it enters STEP_PLATE_WATASARETA, which gives way to
  // STEP_PLATE_MOVE at the PANEL_MIGI_MOVE label of the friends' clip.
  ASSERT_TRUE(step() == S::STEP_PLATE_WATASARETA || step() == S::STEP_PLATE_MOVE);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_HOSPITAL_2"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_PLATE_CLEAR; }, 120), 0);
  EXPECT_EQ(stage->getTileNowNo(), 2) << "the view followed them";
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_TRUE(clip("_yokyaKidoriClearMC").visible());
  EXPECT_FALSE(clip("_yokyaPlateMC").visible());
  EXPECT_FALSE(shown("_leftBtn")) << "hidden again after the slide";
  waitEnding("CLEAR1");
  EXPECT_GE(playsSinceEntry("SE_CHIME_HOSPITAL"), 1) << "the clear scene's chime";
  // Sticker 1 is expected in both routes that open the curtain and lift the blanket, here beside 5
  // and in BAD1 beside 3.
  expectEnding("CLEAR1", {1, 5});
}

// A scene button pressed on the tick the friends ask for the slide: the button is served and
// the view still follows them, so the clear plays on the tile in view.
TEST_F(HospitalPlay, Clear1SlidesEvenWhenAButtonTookThatTick) {
  enter();
  slide("_leftBtn", 1);
  takePaper();
  openCurtainAndBlanket();
  dropSlotOn(1, "_friendHitAreaMC");
  ASSERT_EQ(step(), S::STEP_PLATE_WATASARETA);
  // The cue is read from the art by its label, so the test keeps hitting the right tick if the
  // clip is retimed.
  const int cue = stageart::labelFrame(game.runtime->library(),
                                       stageart::symbolAt(game.runtime->library(), S::SYMBOL, "_yokyaPlateMC"),
                                       "PANEL_MIGI_MOVE");
  ASSERT_GT(cue, 1);
  // Stopping one frame short of the cue makes the next single tick carry both the label and the
  // button press. The check that the cue is above 1 keeps cue - 1 a real frame.
  ASSERT_GT(game.framesUntil([&] { return clip("_yokyaPlateMC").currentFrame() == cue - 1; }, 60), 0);
  const int soundBefore = game.main->getSoundNg();
  // Setting the flag directly, rather than tapping the button, fixes the tick on which the scene
  // sees the press.
  scene->btnFlg = GameScene::BTN_SOUND;
  game.frames(1);
  ASSERT_EQ(step(), S::STEP_PLATE_MOVE);
  EXPECT_NE(game.main->getSoundNg(), soundBefore) << "the button was served";
  EXPECT_EQ(stage->getTileNowNo(), 2) << "and the slide runs";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_PLATE_CLEAR; }, 30), 0);
  // The tile number already reads 2 while the slide is still running, so the position is checked
  // as well: tile 2 is fully in view at x -640.
  EXPECT_DOUBLE_EQ(stage->x(), -640);
  EXPECT_TRUE(clip("_shClearMC").visible());
  waitEnding("CLEAR1");
  expectEnding("CLEAR1", {1, 5});
}

TEST_F(HospitalPlay, Bad1TheMangaTillLightsOutAfterTheBlanket) {
  enter();
  takeManga();
  slide("_leftBtn", 1);
  // Not needed to reach BAD1 itself; it is what adds sticker 1 to the expected set.
  openCurtainAndBlanket();
  // The manga is no gift for the friends.
  dropSlotOn(1, "_friendHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  slide("_rightBtn", 2);
  dropSlotOn(1, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SH_MANGA_READ);
  EXPECT_TRUE(clip("_shMangaReadMC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == kFadeIn; }, 100), 0);
  EXPECT_FALSE(shown("_leftBtn"));
  // Entering the fade past fps: the night comes on the first black tick, no hold.
  int toBlack = game.framesUntil([&] { return step() == kFadeDelay; }, 100);
  // Counted from the tick the fade step was first seen; a hold before the black would make this
  // larger than 20.
  EXPECT_EQ(toBlack, 20);
  EXPECT_EQ(clip("_windowShMC").currentFrame(), 2);
  EXPECT_TRUE(clip("_yoruFilterMC").visible());
  EXPECT_TRUE(clip("_shMangaReadMC").isPlaying());
  // Waiting for this step first puts the start of the count below after the fade, so the fade's
  // own ticks are not part of the 120. The limit of 200 leaves room for a late ending to show up
  // as a wrong count.
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SH_MANGA_READ_SHOTO; }, 100), 0);
  EXPECT_FALSE(clip("_fadeMC").visible());
  int waited = game.framesUntil([&] { return game.traceCount("play.ending tag=BAD1") > 0; }, 200);
  EXPECT_EQ(waited, S::SHOTO_TICKS) << "120 ticks after the fade has cleared";
  expectEnding("BAD1", {1, 3});
}

TEST_F(HospitalPlay, Bad2TelevisionIntoTheNight) {
  enter();
  tapObject("_tvHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_SH_TV_ZENHAN);
  EXPECT_TRUE(clip("_shTvLookMC").visible());
  // No item is needed on this route: the tap alone starts it, and the hidden area rules out a
  // second start.
  EXPECT_FALSE(clip("_tvHitAreaMC").visible());
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SH_TV_KOHAN; }, 300), 0);
  EXPECT_EQ(playsSinceEntry("SE_TV"), 1);
  EXPECT_FALSE(clip("_tvZenhanAnimMC").visible());
  EXPECT_TRUE(clip("_tvKohanAnimMC").visible());
  EXPECT_TRUE(clip("_tvKohanAnimMC").isPlaying());
  EXPECT_EQ(clip("_windowShMC").currentFrame(), 2);
  EXPECT_TRUE(clip("_yoruFilterMC").visible());
  waitEnding("BAD2");
  expectEnding("BAD2", {4});
}

TEST_F(HospitalPlay, Bad3TheThirdNurseCallAndTapsLostMeanwhile) {
  enter();
  // The count survives the return to idle, so calls 1 and 2 take the normal nurse and the call
  // after the loop, number 3, the angry one.
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    tapObject("_nurseCallHitAreaMC");
    game.frames(1);
    ASSERT_EQ(step(), S::STEP_NURSE_CALL);
    EXPECT_EQ(stage->getNurseCallNum(), call);
    EXPECT_TRUE(clip("_nurseNormalMC").visible());
    EXPECT_TRUE(clip("_shNurseCallNormalMC").visible());
    EXPECT_FALSE(clip("_shNormalMC").visible());
    EXPECT_FALSE(shown("_leftBtn")) << "no sliding while the nurse comes";
    // The television tapped meanwhile is lost, also once idle again.
    tapObject("_tvHitAreaMC");
    game.frames(1);
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
    // Two more idle ticks would bring out a television tap that had been kept: it would leave the
    // idle step and hide the television's tap area.
    game.frames(2);
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_TRUE(clip("_tvHitAreaMC").visible());
    EXPECT_FALSE(clip("_nurseNormalMC").visible());
    EXPECT_TRUE(clip("_shNormalMC").visible());
    EXPECT_TRUE(shown("_leftBtn"));
  }
  // One chime for each of the two calls so far, counted before the third tap.
  EXPECT_EQ(playsSinceEntry("SE_CHIME_HOSPITAL"), 2);
  tapObject("_nurseCallHitAreaMC");
  game.frames(1);
  EXPECT_EQ(stage->getNurseCallNum(), 3);
  EXPECT_TRUE(clip("_nurseIkariMC").visible());
  EXPECT_TRUE(clip("_shNurseCallIkariMC").visible());
  EXPECT_GE(scene->footerStat, 3);
  waitEnding("BAD3");
  expectEnding("BAD3", {2});
}

TEST_F(HospitalPlay, ThePlateFallsOnceAndItsPaperWaitsForTheEndOfTheFall) {
  enter();
  slide("_leftBtn", 1);
  tapObject("_plateOtherHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_PLATE_FALL);
  EXPECT_FALSE(clip("_plateOtherHitAreaMC").visible()) << "no second peel";
  EXPECT_FALSE(clip("_platePaperHitAreaMC").visible());
  EXPECT_FALSE(clip("_plateOtherFakeMC.kamioti").visible());
  // The falling paper inside the clip shows from about frame 15 of 49, yet its tap area stays
  // hidden, so it cannot be picked up in mid-air.
  ASSERT_GT(game.framesUntil([&] { return clip("_plateOtherFakeMC").currentFrame() >= 15; }, 40), 0);
  EXPECT_TRUE(clip("_plateOtherFakeMC.kamioti").visible());
  EXPECT_FALSE(clip("_platePaperHitAreaMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 60), 0);
  EXPECT_TRUE(clip("_platePaperHitAreaMC").visible());
  // A clip that looped would have left frame 49 within these five ticks.
  game.frames(5);
  EXPECT_EQ(clip("_plateOtherFakeMC").currentFrame(), 49) << "the paper stays on the floor";
}

TEST_F(HospitalPlay, RetryStartsAfresh) {
  enter();
  takeManga();
  // This leaves two things for the retry to clear, a taken item and a call count of 1.
  tapObject("_nurseCallHitAreaMC");
  game.frames(1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 120), 0);
  enter(true);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getNurseCallNum(), 0);
  EXPECT_EQ(stage->getTileNowNo(), 2);
  EXPECT_TRUE(scene->slot(1)->itemTag.empty()) << "the manga is back on the table";
  EXPECT_TRUE(clip("_mangaMC").visible());
  tapObject("_mangaHitAreaMC");
  game.frames(1);
  EXPECT_TRUE(scene->itemGetPopup()) << "the first tap is taken";
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(HospitalPlay, DropsRefused) {
  enter();
  // Calling hitCheck() directly leaves out the scene's own drop handling, so these results are the
  // stage's alone. Tag 1 is the manga and tag 2 the paper.
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_HOSPITAL_2", "_shHitAreaMC"))) << "the paper is not for the hero";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_HOSPITAL_1", "_friendHitAreaMC"))) << "nor the manga for the friends";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_HOSPITAL_2", "_friendHitAreaMC"))) << "the curtain is still shut";
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_HOSPITAL_3", "_shHitAreaMC"))) << "no such item";
  EXPECT_EQ(step(), S::STEP_TAIKI);
  // Outside the idle step nothing is taken.
  tapObject("_nurseCallHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), S::STEP_NURSE_CALL);
  // The manga on the hero is a pair the idle step accepts, as the BAD1 route shows, so only the
  // running nurse call can be the reason for this refusal.
  EXPECT_FALSE(stage->hitCheck(itemOn("ITEM_BMP_HOSPITAL_1", "_shHitAreaMC")));
  EXPECT_EQ(step(), S::STEP_NURSE_CALL);
}

// The art against what the steps wait for.
TEST(HospitalArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // The plate tests expect the fallen paper to rest on frame 49; if the clip's length changes,
  // this check points to the art rather than to the steps.
  EXPECT_EQ(lib.timeline(at("_plateOtherFakeMC"))->frames, 49);
}

}  // namespace
