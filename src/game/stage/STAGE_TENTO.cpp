/*
 * Runs the crossing stage as a step machine driven once per tick by _loop. _start poses the clips
 * and enters the opening step, whose end leads to the idle step; that is the only step in which
 * taps are acted on. There the stage watches two clips for an ending, the phone's and the
 * signal's, while a tap on the dog's lead starts the third. Each ending swaps clips, queues its
 * sticker and changes step at once, and the result follows later, when a clip reaches its
 * RESULT_START label.
 */
#include "game/stage/STAGE_TENTO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/system/MyClickManager.h"

namespace {

// These paths must stay above CLIPS: statics in one source file are initialised from top to
// bottom, and both are read while CLIPS is built.
const std::string kKakudai = "_sumahoKakudaiMC";
const std::string kSumaho = kKakudai + "._sumahoMC";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_TENTO> STAGE_TENTO::CLIPS{
    {
        {&STAGE_TENTO::shOpMC, "_shOpMC", {.soundLabels = {"SE_TAORERU"}, .end = true}},
        {&STAGE_TENTO::shTimeOutMC, "_shTimeOutMC"},
        {&STAGE_TENTO::shHumareEndMC, "_shHumareEndMC",
         {.labels = {"RESULT_START"}, .soundLabels = {"SE_SH_HUMU"}, .end = true}},
        {&STAGE_TENTO::shClearMC, "_shClearMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_TENTO::obachanBlueNormalMC, "_obachanBlueNormalMC"},
        {&STAGE_TENTO::obachanBlueStopTalkMC, "_obachanBlueStopTalkMC"},
        {&STAGE_TENTO::obachanPinkNormalMC, "_obachanPinkNormalMC"},
        {&STAGE_TENTO::obachanPinkRunMC, "_obachanPinkRunMC"},
        {&STAGE_TENTO::dogNormalMC, "_dogNormalMC"},
        {&STAGE_TENTO::dogWalkMC, "_dogWalkMC", {.soundLabels = {"SE_INU_HOERU"}}},
        {&STAGE_TENTO::onesanNormalMC, "_onesanNormalMC"},
        {&STAGE_TENTO::onesanClearZenhanMC, "_onesanClearZenhanMC", {.soundLabels = {"SE_HINERU"}, .end = true}},
        {&STAGE_TENTO::onesanClearKohanMC, "_onesanClearKohanMC"},
        {&STAGE_TENTO::mobWalkOkuMC, "_mobWalkOkuMC"},
        {&STAGE_TENTO::mobWalkTemaeMC, "_mobWalkTemaeMC"},
        {&STAGE_TENTO::singokiMC, "_singokiMC",
         {.labels = {"SH_TIME_OUT_START", "RESULT_START"}, .soundLabels = {"SE_SINGO_KAKO"}, .end = true}},
        {&STAGE_TENTO::stoneMC, "_stoneMC"},
        {&STAGE_TENTO::sumahoKakudaiMC, kKakudai, {.labels = {"OPEN_START", "CLOSE_START"}}},
        {&STAGE_TENTO::sumahoMC, kSumaho,
         {.labels = {"HOME_BTN_PUSH", "POWER_BTN_PUSH"}, .soundLabels = {"SE_SUMAHO_POWER_OFF"}, .end = true}},
        {&STAGE_TENTO::dogLeadHitAreaMC, "_dogLeadHitAreaMC"},
        {&STAGE_TENTO::onesanTemotoHitAreaMC, "_onesanTemotoHitAreaMC"},
        {&STAGE_TENTO::sumahoHomeBtnHitAreaMC, kSumaho + "._sumahoHomeBtnHitAreaMC"},
        {&STAGE_TENTO::sumahoPowerBtnHitAreaMC, kSumaho + "._sumahoPowerBtnHitAreaMC"},
    },
    {.sounds = {"SE_TAORERU", "SE_HORINAGE", "SE_INU_HOERU", "SE_HINERU", "SE_SUMAHO_POWER_OFF", "SE_SH_HUMU",
                "SE_SINGO_KAKO", "SE_BUTTON"}}};

// SE_HORINAGE and STOP_SE_SINGO_KAKO are sent by onDogLead and taikiWork themselves, not declared
// as sound labels of a clip.
const StageSoundTable STAGE_TENTO::SOUND_TABLE = {
    {"SE_TAORERU", {StageSound::play("SE_TAORERU")}},
    {"SE_HORINAGE", {StageSound::play("SE_HORINAGE")}},
    {"SE_INU_HOERU", {StageSound::play("SE_INU_HOERU")}},
    {"SE_HINERU", {StageSound::play("SE_HINERU")}},
    {"SE_SUMAHO_POWER_OFF", {StageSound::play("SE_SUMAHO_POWER_OFF")}},
    {"SE_SH_HUMU", {StageSound::play("SE_SH_HUMU")}},
    {"SE_SINGO_KAKO", {StageSound::play("SE_SINGO_KAKO")}},
    {"STOP_SE_SINGO_KAKO", {StageSound::stop("SE_SINGO_KAKO")}},
};

STAGE_TENTO::STAGE_TENTO() { initItemArr(1); }

void STAGE_TENTO::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // Each clip given setLater here is brought on by a showAndPlay when its route begins.
  setWaiting(shOpMC);
  setLater(shTimeOutMC);
  setLater(shHumareEndMC);
  setLater(shClearMC);
  setWaiting(obachanBlueNormalMC);
  setLater(obachanBlueStopTalkMC);
  setWaiting(obachanPinkNormalMC);
  setLater(obachanPinkRunMC);
  setWaiting(dogNormalMC);
  setLater(dogWalkMC);
  setWaiting(onesanNormalMC);
  setLater(onesanClearZenhanMC);
  setLater(onesanClearKohanMC);
  setWaiting(mobWalkOkuMC);
  setWaiting(mobWalkTemaeMC);
  setWaiting(singokiMC);
  stoneMC->setVisible(true);
  setStill(stoneMC);
  // The close-up keeps taking touches (the phone's buttons are inside it) and is left out of
  // the pause registry: the phone goes on while a popup pauses the street.
  sumahoKakudaiMC->setVisible(false);
  // The phone is nested in the close-up, so stopping the whole tree also stops it before it is put
  // on its first frame.
  Tutility::_stopAllMovieClips(sumahoKakudaiMC);
  sumahoMC->gotoAndStop(1);

  addTapArea(dogLeadHitAreaMC, TAP_DOG_LEAD, true);
  addTapArea(onesanTemotoHitAreaMC, TAP_ONESAN_TEMOTO, true);
  // Shown inside the hidden close-up: reachable once the close-up is out.
  addTapArea(sumahoHomeBtnHitAreaMC, TAP_SUMAHO_HOME, true);
  // The power area starts off and onSumahoHome turns it on, so the home button has to be pressed
  // first.
  addTapArea(sumahoPowerBtnHitAreaMC, TAP_SUMAHO_POWER, false);

  // The fall plays on every entry, retries included.
  animStat = STEP_OP;
  // These are the same eight clips that got setWaiting above. The signal is among them, so the
  // time limit already runs while he falls.
  for (auto& c : {shOpMC, obachanBlueNormalMC, obachanPinkNormalMC, dogNormalMC, onesanNormalMC, mobWalkOkuMC,
                  mobWalkTemaeMC, singokiMC})
    Tutility::_playAllMovieClips(c);
  // Leaves the close-up parked where the bare play() in onOnesanTemoto picks it up.
  sumahoKakudaiMC->gotoAndStop("OPEN_START");
  sumahoKakudaiMC->stop();
  sumahoKakudaiMC->setVisible(false);
}

void STAGE_TENTO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_TENTO::queueSticker(int k) {
  // Without a main or a pro the sticker is dropped and the ending still runs.
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_TENTO::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // When a route has just started, this tick's tap is dropped, so two endings cannot begin in
      // the same tick.
      if (taikiWork()) return;
      break;

    case STEP_OP:
      passLabel(shOpMC);
      passLabel(singokiMC);
      if (atLastFrame(shOpMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_TIME_OUT:
      // The signal clip itself carries this result label, so the time-out route must leave it
      // running.
      if (onLabel(singokiMC, "RESULT_START")) gotoResult("BAD");
      return;

    case STEP_HUMARE:
      passLabel(shHumareEndMC);
      passLabel(dogWalkMC);
      if (onLabel(shHumareEndMC, "RESULT_START")) gotoResult("BAD1");
      return;

    case STEP_ONESAN_KIDUKU_ZENHAN:
      passLabel(onesanClearZenhanMC);
      if (atLastFrame(onesanClearZenhanMC)) {
        onesanClearZenhanMC->setVisible(false);
        showAndPlay(onesanClearKohanMC);
        changeAnimStat(STEP_ONESAN_KIDUKU_KOHAN);
      }
      return;

    case STEP_ONESAN_KIDUKU_KOHAN:
      // shClearMC has been playing since taikiWork, but its label is looked for only in this
      // second half. Its timing therefore has to fit the length of onesanClearZenhanMC.
      if (onLabel(shClearMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    default:
      return;
  }

  // Reached from the idle step alone. A tap on the lead during the fall, for example, is fetched
  // above but never gets here.
  switch (tap) {
    case TAP_DOG_LEAD:
      onDogLead();
      break;
    case TAP_ONESAN_TEMOTO:
      onOnesanTemoto();
      break;
    case TAP_SUMAHO_HOME:
      onSumahoHome();
      break;
    case TAP_SUMAHO_POWER:
      onSumahoPower();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

bool STAGE_TENTO::taikiWork() {
  passLabel(sumahoMC);

  // The phone is off: checked before the time-out, so a tie goes to the young woman.
  if (atLastFrame(sumahoMC)) {
    // The clear pose replaces the fallen one now, and plays alongside both halves of the young
    // woman's turn.
    shOpMC->setVisible(false);
    showAndPlay(shClearMC);
    hideAndStop(onesanNormalMC);
    showAndPlay(onesanClearZenhanMC);
    closeSumaho();
    queueSticker(3);
    changeAnimStat(STEP_ONESAN_KIDUKU_ZENHAN);
    return true;
  }

  if (onLabel(singokiMC, "SH_TIME_OUT_START")) {
    shOpMC->setVisible(false);
    showAndPlay(shTimeOutMC);
    // The signal clip plays on towards RESULT_START, so its sound has to be stopped separately.
    soundControler("STOP_SE_SINGO_KAKO");
    closeSumaho();
    queueSticker(1);
    changeAnimStat(STEP_TIME_OUT);
    return true;
  }
  return false;
}

void STAGE_TENTO::closeSumaho() {
  // sumahoFlg stays 1 after the first opening. If the player never opened the close-up, it is left
  // hidden and parked.
  if (sumahoFlg != 1) return;
  sumahoKakudaiMC->gotoAndPlay("CLOSE_START");
}

void STAGE_TENTO::onDogLead() {
  // The young woman's clip is not touched here: she stays as she is in this ending.
  dogLeadHitAreaMC->setVisible(false);
  shOpMC->setVisible(false);
  showAndPlay(shHumareEndMC);
  hideAndStop(obachanBlueNormalMC);
  hideAndStop(obachanPinkNormalMC);
  hideAndStop(dogNormalMC);
  showAndPlay(obachanBlueStopTalkMC);
  showAndPlay(obachanPinkRunMC);
  showAndPlay(dogWalkMC);
  closeSumaho();
  soundControler("SE_HORINAGE");
  // From here the result hangs on shHumareEndMC, and the signal's labels are no longer looked at.
  Tutility::_stopAllMovieClips(singokiMC);
  queueSticker(2);
  changeAnimStat(STEP_HUMARE);
}

void STAGE_TENTO::onOnesanTemoto() {
  sumahoFlg = 1;
  // With its area hidden the close-up can be opened only once, so play() starts from the parked
  // frame.
  onesanTemotoHitAreaMC->setVisible(false);
  // From "OPEN_START" it plays to its open pose and stands there until an ending closes it.
  sumahoKakudaiMC->setVisible(true);
  sumahoKakudaiMC->play();
}

void STAGE_TENTO::onSumahoHome() {
  // The two areas change places, so each button works once and in this order.
  sumahoHomeBtnHitAreaMC->setVisible(false);
  sumahoPowerBtnHitAreaMC->setVisible(true);
  sumahoMC->gotoAndPlay("HOME_BTN_PUSH");
  soundControler("SE_BUTTON");
}

void STAGE_TENTO::onSumahoPower() {
  sumahoPowerBtnHitAreaMC->setVisible(false);
  // taikiWork takes the last frame of this clip as the phone being off, so frames added after the
  // power sequence would delay the clear ending. The step stays idle until then, and other taps
  // are still handled.
  sumahoMC->gotoAndPlay("POWER_BTN_PUSH");
  soundControler("SE_BUTTON");
  // With the phone going off the signal no longer counts down.
  Tutility::_stopAllMovieClips(singokiMC);
}

void STAGE_TENTO::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    // The listeners go before releaseClips, while the members still hold the areas. The null test
    // covers a stage whose clips were never bound.
    for (auto& area : {dogLeadHitAreaMC, onesanTemotoHitAreaMC, sumahoHomeBtnHitAreaMC, sumahoPowerBtnHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
