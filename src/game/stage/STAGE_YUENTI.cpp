/*
 * Runs the coffee-cup stage, where popping balloons, seating a rabbit and pressing start lead to
 * one of two endings. Taps reach popBalloon() and takeUsagi() from the idle step of _loop(), a
 * dropped rabbit goes through hitCheck(), and goToStartGame() picks the ending from usagiRideFlg.
 * The flags usaInFlg and usagiRideFlg let short scenes play inside the idle step, with the start
 * button hidden until they finish. After the start, animStat alone drives the waits, the fade and
 * the result.
 */
#include "game/stage/STAGE_YUENTI.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

namespace {

// The guest stands on frame 2 here: the frame the binoculars stage shows once its toy is gone.
constexpr int NUIGURUMI_FRAME = 2;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_YUENTI> STAGE_YUENTI::CLIPS{
    {
        {&STAGE_YUENTI::shNoUsagiMC, "_shNoUsagiMC"},
        {&STAGE_YUENTI::shUsagiMC, "_shUsagiMC", {.end = true}},
        {&STAGE_YUENTI::shClearMC, "_shClearMC"},
        {&STAGE_YUENTI::shZanpoSpinMC, "_shZanpoSpinMC"},
        {&STAGE_YUENTI::mobuCenterTaikiMC, "_mobuCenterTaikiMC"},
        {&STAGE_YUENTI::mobuCenterClearMC, "_mobuCenterClearMC"},
        {&STAGE_YUENTI::mobuLeftTaikiMC, "_mobuLeftTaikiMC"},
        {&STAGE_YUENTI::mobuRightTaikiMC, "_mobuRightTaikiMC"},
        {&STAGE_YUENTI::mobuLeftDivideMC, "_mobuLeftDivideMC", {.end = true}},
        {&STAGE_YUENTI::mobuRightDivideMC, "_mobuRightDivideMC", {.end = true}},
        {&STAGE_YUENTI::mobuLeftClearMC, "_mobuLeftClearMC"},
        {&STAGE_YUENTI::mobuRightClearMC, "_mobuRightClearMC"},
        {&STAGE_YUENTI::mobuPinkCupMC, "_mobuPinkCupMC"},
        {&STAGE_YUENTI::mobuBlueCupMC, "_mobuBlueCupMC"},
        {&STAGE_YUENTI::mobuPinkCupSpinMC, "_mobuPinkCupSpinMC"},
        {&STAGE_YUENTI::mobuBlueCupSpinMC, "_mobuBlueCupSpinMC"},
        {&STAGE_YUENTI::mobuNuigurumiMC, "_mobuNuigurumiMC"},
        {&STAGE_YUENTI::mobuFlashMC, "_mobuFlashMC"},
        {&STAGE_YUENTI::balloonPurpleMC, "_balloonPurpleMC"},
        {&STAGE_YUENTI::balloonBlueMC, "_balloonBlueMC"},
        {&STAGE_YUENTI::balloonRedMC, "_balloonRedMC"},
        {&STAGE_YUENTI::balloonDividePurpleMC, "_balloonDividePurpleMC", {.end = true}},
        {&STAGE_YUENTI::balloonDivideBlueMC, "_balloonDivideBlueMC", {.end = true}},
        {&STAGE_YUENTI::balloonDivideRedMC, "_balloonDivideRedMC", {.end = true}},
        {&STAGE_YUENTI::usagiInMC, "_usagiInMC", {.end = true}},
        {&STAGE_YUENTI::usagiBalluunMC, "_usagiBalluunMC"},
        {&STAGE_YUENTI::zanpoEndMC, "_zanpoEndMC"},
        {&STAGE_YUENTI::fadeClipMC, "_fadeMC"},
        {&STAGE_YUENTI::balloonYellowHitAreaMC, "_balloonYellowHitAreaMC"},
        {&STAGE_YUENTI::balloonPurpleHitAreaMC, "_balloonPurpleHitAreaMC"},
        {&STAGE_YUENTI::balloonBlueHitAreaMC, "_balloonBlueHitAreaMC"},
        {&STAGE_YUENTI::balloonRedHitAreaMC, "_balloonRedHitAreaMC"},
        {&STAGE_YUENTI::balloonOrangeHitAreaMC, "_balloonOrangeHitAreaMC"},
        {&STAGE_YUENTI::usagiHitAreaMC, "_usagiHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_YUENTI_1"}, .sounds = {"SE_BALLUUN_DIVIDE", "SE_KARASU", "SE_TUTI_WALK", "BGM_YUENTI"}}};

// The walking sound has a stop entry because _loop() ends it when the rabbit arrives; the other
// two are left to play out.
const StageSoundTable STAGE_YUENTI::SOUND_TABLE = {
    {"SE_BALLUUN_DIVIDE", {StageSound::play("SE_BALLUUN_DIVIDE")}},
    {"SE_KARASU", {StageSound::play("SE_KARASU")}},
    {"SE_TUTI_WALK", {StageSound::play("SE_TUTI_WALK")}},
    {"STOP_SE_TUTI_WALK", {StageSound::stop("SE_TUTI_WALK")}},
};

STAGE_YUENTI::STAGE_YUENTI() { initItemArr(1); }

void STAGE_YUENTI::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  // Set before anything can be dropped or started: hitCheck() and goToStartGame() both use this
  // pointer without a null test.
  shTaikiMC = shNoUsagiMC;

  shNoUsagiMC->setVisible(true);
  setStill(shNoUsagiMC);
  setLater(shUsagiMC);
  setLater(shClearMC);
  setLater(shZanpoSpinMC);
  mobuCenterTaikiMC->setVisible(true);
  setStill(mobuCenterTaikiMC);
  setLater(mobuCenterClearMC);
  setWaiting(mobuLeftTaikiMC);
  setWaiting(mobuRightTaikiMC);
  setLater(mobuLeftDivideMC);
  setLater(mobuRightDivideMC);
  setLater(mobuLeftClearMC);
  setLater(mobuRightClearMC);
  mobuPinkCupMC->setVisible(true);
  setStill(mobuPinkCupMC);
  mobuBlueCupMC->setVisible(true);
  setStill(mobuBlueCupMC);
  setLater(mobuPinkCupSpinMC);
  setLater(mobuBlueCupSpinMC);
  // The frame is chosen first and then held, so the guest stays on it for the whole stage.
  setPose(mobuNuigurumiMC, NUIGURUMI_FRAME);
  setStill(mobuNuigurumiMC);
  setLater(mobuFlashMC);
  setWaiting(balloonPurpleMC);
  setWaiting(balloonBlueMC);
  setWaiting(balloonRedMC);
  setLater(balloonDividePurpleMC);
  setLater(balloonDivideBlueMC);
  setLater(balloonDivideRedMC);
  setLater(usagiInMC);
  setLater(usagiBalluunMC);
  setLater(zanpoEndMC);
  setFade(fadeClipMC);

  addTapArea(balloonYellowHitAreaMC, TAP_BALLOON_YELLOW, true);
  addTapArea(balloonPurpleHitAreaMC, TAP_BALLOON_PURPLE, true);
  addTapArea(balloonBlueHitAreaMC, TAP_BALLOON_BLUE, true);
  addTapArea(balloonRedHitAreaMC, TAP_BALLOON_RED, true);
  addTapArea(balloonOrangeHitAreaMC, TAP_BALLOON_ORANGE, true);
  // The rabbit's area is registered now, but _loop() shows it once the rabbit has walked in.
  addTapArea(usagiHitAreaMC, TAP_USAGI, false);
}

void STAGE_YUENTI::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// Maps a tap number to its clips. A number outside 1 to 5, such as TAP_USAGI, gives a Balloon with
// three null pointers, which popBalloon() takes as nothing to pop.
STAGE_YUENTI::Balloon STAGE_YUENTI::balloon(int n) const {
  switch (n) {
    // Yellow and orange have no balloon clip of their own: the waiting guests at the left and
    // right stand for them, so a pop swaps the whole group of guests.
    case TAP_BALLOON_YELLOW: return {balloonYellowHitAreaMC, mobuLeftTaikiMC, mobuLeftDivideMC};
    case TAP_BALLOON_PURPLE: return {balloonPurpleHitAreaMC, balloonPurpleMC, balloonDividePurpleMC};
    case TAP_BALLOON_BLUE: return {balloonBlueHitAreaMC, balloonBlueMC, balloonDivideBlueMC};
    case TAP_BALLOON_RED: return {balloonRedHitAreaMC, balloonRedMC, balloonDivideRedMC};
    case TAP_BALLOON_ORANGE: return {balloonOrangeHitAreaMC, mobuRightTaikiMC, mobuRightDivideMC};
    default: return {};
  }
}

void STAGE_YUENTI::popBalloon(int n) {
  // The null test on hitArea must come before the array is read. For n 10 it returns at once,
  // where index 10 would lie outside the six entries of balloonDvideVec.
  Balloon b = balloon(n);
  // The area hides at the pop, so a balloon pops once; a tap latched just before counts once.
  if (!b.hitArea || balloonDvideVec[std::size_t(n)] == 1) return;
  b.hitArea->setVisible(false);
  hideAndStop(b.shown);
  showAndPlay(b.divide);
  soundControler("SE_BALLUUN_DIVIDE");
  balloonDvideVec[std::size_t(n)] = 1;

  // One balloon left is enough to stop here. With 1, 2, 3 and 5 popped, entry 4 is still 0 and the
  // method returns; popping 4 lets the loop run through, and b then holds the last pop clip.
  for (int i = 1; i <= BALLOON_MAX; ++i)
    if (balloonDvideVec[std::size_t(i)] == 0) return;
  // All five are gone: the rabbit comes once this last pop has played out, and the ride
  // cannot be started meanwhile.
  balloonLastDivideMC = b.divide;
  // Hands over to the idle step of _loop(), which moves this flag from 1 to 2 and back to 0.
  usaInFlg = 1;
  startBtnVisible(false);
}

void STAGE_YUENTI::takeUsagi() {
  // Hidden first so that the rabbit can be collected once; the walking-in clip is then replaced by
  // the one that stays in the scene.
  usagiHitAreaMC->setVisible(false);
  hideAndStop(usagiInMC);
  showAndPlay(usagiBalluunMC);
  getItem(ITEM_NO_USAGI);
}

void STAGE_YUENTI::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read on each tick, but used only in the idle step, as the other cases return before the tap
  // switch.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // The flag is tested first because balloonLastDivideMC is empty until the fifth pop and
      // again after the reset below.
      if (usaInFlg == 1 && atLastFrame(balloonLastDivideMC)) {
        showAndPlay(usagiInMC);
        soundControler("SE_TUTI_WALK");
        usaInFlg = 2;
        balloonLastDivideMC.reset();
      }
      if (usaInFlg == 2 && atLastFrame(usagiInMC)) {
        // Back to 0 so that this block runs once. The flag therefore reads the same before the
        // rabbit and after its arrival, and cannot tell whether it has come.
        usaInFlg = 0;
        soundControler("STOP_SE_TUTI_WALK");
        usagiHitAreaMC->setVisible(true);
        startBtnVisible(true);
      }
      // The rabbit climbs aboard within the idle step. Moving to 2 ends the label checks and gives
      // the start button back.
      if (usagiRideFlg == 1) {
        passLabel(shUsagiMC);
        if (atLastFrame(shUsagiMC)) {
          usagiRideFlg = 2;
          startBtnVisible(true);
        }
      }
      break;

    case STEP_ZANPO_DELAY:
      // delayCnt is far past main.fps here, so the fade swaps on its first black tick.
      if (waitTick(3)) {
        // The fade begins three seconds into the lonely ride, and the music is faded out along
        // with the picture.
        fadeStartWithoutHold();
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      // One route is enough, since STEP_ZANPO_DELAY is the only step here that starts a fade; the
      // winning ride goes to its result without one.
      fadeTick({{
          .route = STEP_ZANPO_DELAY,
          .kind = FadeKind::BlackPause,
          .atBlack = [this] { showAndPlay(zanpoEndMC); },
          .cleared =
              [this] {
                // The first crow call comes as the black has cleared, and the step entered here
                // repeats it.
                changeAnimStat(STEP_ZANPO_END);
                soundControler("SE_KARASU");
              },
      }});
      return;

    case STEP_ZANPO_END:
      // The crows call once a second until the result.
      if (waitTickSoundingEverySecond(2.5, "SE_KARASU")) gotoResult("BAD1");
      return;

    case STEP_CLEAR_DELAY:
      // Seven seconds of the winning ride, counted from the zero that goToStartGame() puts in
      // delayCnt.
      if (waitTick(7)) gotoResult("CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_BALLOON_YELLOW:
    case TAP_BALLOON_PURPLE:
    case TAP_BALLOON_BLUE:
    case TAP_BALLOON_RED:
    case TAP_BALLOON_ORANGE:
      // The tap number is passed on as the balloon number, so the five balloon taps must stay 1 to
      // 5, matching the indexes of balloonDvideVec.
      popBalloon(tap);
      break;
    case TAP_USAGI:
      takeUsagi();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

bool STAGE_YUENTI::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) != ITEM_NO_USAGI) return false;
  // The target is whichever hero clip is current, not a separate hit area.
  if (!dropOn(*item, shTaikiMC)) return false;

  shTaikiMC->setVisible(false);
  // Moving the pointer along with the picture lets goToStartGame() hide the right hero: with the
  // rabbit that is shUsagiMC, without it shNoUsagiMC.
  shTaikiMC = shUsagiMC;
  showAndPlay(shTaikiMC);
  usagiRideFlg = 1;
  // Not while he climbs in: the ride would start with the rabbit half aboard.
  startBtnVisible(false);
  return true;
}

bool STAGE_YUENTI::goToStartGame() {
  // Both branches below leave STEP_TAIKI, so a second start during the ride returns false and
  // changes nothing.
  if (!isBuilt() || animStat != STEP_TAIKI) return false;
  endFooterDown();
  shTaikiMC->setVisible(false);
  // Cleared before either ending is chosen, because both next steps begin with a timed wait.
  delayCnt = 0;

  // The rabbit counts from the moment it is dropped, as the test takes 1 as well as 2.
  if (usagiRideFlg > 0) {
    showAndPlay(shClearMC);
    mobuCenterTaikiMC->setVisible(false);
    showAndPlay(mobuCenterClearMC);
    // To have the rabbit, all five balloons must be popped, so the left and right guests are in
    // their pop clips by now and those are the ones to replace.
    hideAndStop(mobuLeftDivideMC);
    hideAndStop(mobuRightDivideMC);
    showAndPlay(mobuLeftClearMC);
    showAndPlay(mobuRightClearMC);
    mobuPinkCupMC->setVisible(false);
    mobuBlueCupMC->setVisible(false);
    showAndPlay(mobuPinkCupSpinMC);
    showAndPlay(mobuBlueCupSpinMC);
    showAndPlay(mobuFlashMC);
    if (main && main->pro) main->pro->setStickerStatGameScene(2);
    changeAnimStat(STEP_CLEAR_DELAY);
  } else {
    // The guests are left as they are here, since the ride can be started alone with any number of
    // balloons popped; just the hero and the two cups change.
    showAndPlay(shZanpoSpinMC);
    mobuPinkCupMC->setVisible(false);
    mobuBlueCupMC->setVisible(false);
    showAndPlay(mobuPinkCupSpinMC);
    showAndPlay(mobuBlueCupSpinMC);
    if (main && main->pro) main->pro->setStickerStatGameScene(1);
    changeAnimStat(STEP_ZANPO_DELAY);
  }
  return true;
}

void STAGE_YUENTI::_remove() {
  // Stops what is still playing before releaseClips() runs.
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  // Both point at clips that CLIPS also binds, but are not listed there themselves, so they are
  // cleared by hand to let those clips go.
  for (auto* ref : {&balloonLastDivideMC, &shTaikiMC}) ref->reset();
  // Zero marks a balloon as whole, so the read-out balloonPopped() gives false for all five after
  // removal.
  balloonDvideVec.fill(0);
  STAGE_BASE::_remove();
}
