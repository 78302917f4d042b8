/*
 * Runs a classroom scene as a per-tick state machine over clips bound through CLIPS. _start poses
 * the clips and registers two tap areas; _loop then advances animStat and acts on taps only in
 * STEP_TAIKI, while hitCheck moves the scene to STEP_KABUTO when the beetle item is dropped on the
 * waiting hero. On a first launch a second, smaller state runs alongside in tutorialObiStat:
 * tutorialWork moves it on when a watched band has come in, tutorialTouch when the player touches
 * the screen. The scene ends in the CLEAR1 result or, on a first launch, in a call to tutorialEnd.
 */
#include "game/stage/STAGE_BREAK.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

namespace {

// The trailing dot lets clip names be appended directly: kAnim + "_windowMC" gives
// "_haikeiAnimMC._animMC._windowMC". It must stay above CLIPS, because globals in one source file
// are initialised in order of definition and CLIPS reads it while being built.
const std::string kAnim = "_haikeiAnimMC._animMC.";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_BREAK> STAGE_BREAK::CLIPS{
    {
        {&STAGE_BREAK::haikeiAnimMC, "_haikeiAnimMC", {.end = true}},
        {"_haikeiAnimMC._animMC"},
        {&STAGE_BREAK::shTaikiMC, kAnim + "_shTaikiMC"},
        {&STAGE_BREAK::shKabutoMC, kAnim + "_shKabutoMC", {.labels = {"MUSIC_START"}, .end = true}},
        {&STAGE_BREAK::kabutoMotasareMC, kAnim + "_kabutoMotasareMC"},
        {&STAGE_BREAK::yokyaTaikiMC, kAnim + "_yokyaTaikiMC"},
        {&STAGE_BREAK::yokyaKidukiMC, kAnim + "_yokyaKidukiMC", {.end = true}},
        {kAnim + "_yokyaKidukiMC.kandou"},
        {&STAGE_BREAK::kidoriTaikiMC, kAnim + "_kidoriTaikiMC"},
        {&STAGE_BREAK::kidoriKidukiMC, kAnim + "_kidoriKidukiMC",
         {.labels = {"MUSI_STOP"}, .soundLabels = {"SE_CHAR_TAP"}, .end = true}},
        {kAnim + "_kidoriKidukiMC.urayama"},
        {&STAGE_BREAK::mobStandMC, kAnim + "_mobStandMC"},
        {&STAGE_BREAK::mobSitMC, kAnim + "_mobSitMC"},
        {&STAGE_BREAK::windowMC, kAnim + "_windowMC", {.end = true}},
        {&STAGE_BREAK::windowKabutoMC, kAnim + "_windowMC._kabutoMC"},
        {&STAGE_BREAK::tableMC, kAnim + "_tableMC"},
        {&STAGE_BREAK::tableKabutoMC, kAnim + "_tableMC._kabutoMC"},
        {&STAGE_BREAK::tableKuwagaMC, kAnim + "_tableMC._kuwagaMC"},
        {&STAGE_BREAK::windowHitAreaMC, kAnim + "_windowHitAreaMC"},
        {&STAGE_BREAK::kabutoHitAreaMC, kAnim + "_kabutoHitAreaMC"},
        {&STAGE_BREAK::tutoroal1MC, kAnim + "_tutoroal1MC", {.labels = {"ANIM_END"}, .end = true}},
        {&STAGE_BREAK::tutoroal2MC, kAnim + "_tutoroal2MC", {.labels = {"ANIM_END"}, .end = true}},
        {&STAGE_BREAK::tutorialFinger1MC, kAnim + "_tutorialFinger1MC"},
        {&STAGE_BREAK::tutorialFinger2MC, kAnim + "_tutorialFinger2MC"},
    },
    {.bitmaps = {"ITEM_BMP_BREAK_1"}, .sounds = {"SE_MADO_MOVE", "SE_ZAWAZAWA", "SE_EIKO", "SE_CHAR_TAP", "BGM_MAIN"}}};

const StageSoundTable STAGE_BREAK::SOUND_TABLE = {
    {"SE_MADO_MOVE", {StageSound::play("SE_MADO_MOVE")}},
    {"SE_ZAWAZAWA", {StageSound::play("SE_ZAWAZAWA")}},
    {"SE_EIKO", {StageSound::play("SE_EIKO")}},
};

STAGE_BREAK::STAGE_BREAK() { initItemArr(1); }

void STAGE_BREAK::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  haikeiAnimMC->gotoAndPlay(1);
  pushAnimMC(haikeiAnimMC);

  shTaikiMC->setVisible(true);
  setStill(shTaikiMC);
  setLater(shKabutoMC);
  setLater(kabutoMotasareMC);
  setWaiting(yokyaTaikiMC);
  setLater(yokyaKidukiMC);
  setWaiting(kidoriTaikiMC);
  setLater(kidoriKidukiMC);
  setWaiting(mobStandMC);
  setWaiting(mobSitMC);

  // The window has to stand still until it is tapped, since _loop takes its last frame as the sign
  // that it is open.
  Tutility::_stopAllMovieClips(windowMC);
  setStill(windowMC);
  pushAnimMC(windowMC);
  setStill(tableMC);
  tableKabutoMC->play();
  pushAnimMC(tableKabutoMC);
  tableKuwagaMC->play();
  pushAnimMC(tableKuwagaMC);
  // Kept as placed, so the later turn is always computed from the original: a scale of 0.8 becomes
  // -0.8 however often the line runs.
  kuwagaScaleX = tableKuwagaMC->scaleX();

  // The window can be tapped from the start. The beetle's area starts off and is switched on by
  // _loop when the window has finished opening.
  addTapArea(windowHitAreaMC, TAP_WINDOW, true);
  addTapArea(kabutoHitAreaMC, TAP_KABUTO, false);

  setLater(tutoroal1MC);
  setLater(tutoroal2MC);
  setLater(tutorialFinger1MC);
  setLater(tutorialFinger2MC);

  if (retrying())
    setPose(haikeiAnimMC);
  else
    soundControler("SE_ZAWAZAWA");
}

void STAGE_BREAK::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_BREAK::hideFingers() {
  // The braced list holds copies of the pointers, not of the clips, so the changes reach the real
  // fingers.
  for (auto& finger : {tutorialFinger1MC, tutorialFinger2MC}) {
    finger->setVisible(false);
    Tutility::_stopAllMovieClips(finger);
  }
}

// A true result makes _loop return before its tap switch, which happens on each tick while
// watchedObi is set, including the one on which the band arrives.
bool STAGE_BREAK::tutorialWork() {
  if (!firstLaunch()) return false;
  if (watchedObi) {
    // Taps latched while a band comes in are lost: the band has the player's attention.
    if (onLabel(watchedObi, "ANIM_END")) {
      // The state changes only when the band has fully come in. Until then tutorialTouch sees 0
      // for band 1, or still 2 for band 2, and ignores the touch.
      tutorialObiStat = watchedObi == tutoroal1MC ? 1 : 3;
      watchedObi.reset();
    }
    return true;
  }
  if (tutorialObiStat == 2) {
    // Hint 1 comes 5 s after band 1 left and stays until the beetle is taken.
    if (++tutorialNoTouchCnt >= fps() * 5) {
      // The counter is not reset here, so at 30 fps this runs from tick 150 on and simply shows
      // the same finger again.
      tutorialFinger1MC->setVisible(true);
      Tutility::_playAllMovieClips(tutorialFinger1MC);
    }
  } else if (tutorialObiStat == 4) {
    // Hint 2 comes after every 5 s without a touch.
    if (++tutorialNoTouchCnt >= fps() * 5) {
      tutorialNoTouchCnt = 0;
      // A finger that is still on screen is not rewound, so the next 5 s mark does not make its
      // animation jump.
      if (!tutorialFinger2MC->visible()) tutorialFinger2MC->gotoAndStop(1);
      tutorialFinger2MC->setVisible(true);
      Tutility::_playAllMovieClips(tutorialFinger2MC);
    }
  }
  return false;
}

// Sends a standing band away and starts the hint timer from zero. In state 2 a touch changes
// nothing, so hint 1 comes on time even if the player keeps tapping; in state 4 each touch hides
// the finger and restarts the 5 s.
void STAGE_BREAK::tutorialTouch() {
  if (!isBuilt() || !firstLaunch()) return;
  switch (tutorialObiStat) {
    case 1:
      Tutility::_playAllMovieClips(tutoroal1MC);
      tutorialObiStat = 2;
      tutorialNoTouchCnt = 0;
      hideFingers();
      break;
    case 3:
      Tutility::_playAllMovieClips(tutoroal2MC);
      tutorialObiStat = 4;
      tutorialNoTouchCnt = 0;
      hideFingers();
      break;
    case 4:
      tutorialNoTouchCnt = 0;
      hideFingers();
      break;
    default:
      break;
  }
}

void STAGE_BREAK::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Taken before the step is looked at, so a tap made during a sequence is used up there and does
  // not fire later in the idle step.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_OP:
      if (atLastFrame(haikeiAnimMC)) {
        if (firstLaunch()) {
          // Set before the idle step begins, so its very first tick already goes into the band
          // watch.
          watchedObi = tutoroal1MC;
          Tutility::_playAllMovieClips(tutoroal1MC);
        }
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_TAIKI:
      if (tutorialWork()) return;
      // Clearing the flag makes this run once per opening and also lets TAP_KABUTO through below.
      if (windowOpenFlg == 1 && atLastFrame(windowMC)) {
        Tutility::_stopAllMovieClips(windowMC);
        kabutoHitAreaMC->setVisible(true);
        windowOpenFlg = 0;
      }
      break;

    case STEP_KABUTO: {
      const std::string label = kidoriKidukiMC->currentLabel();
      if (label == "SE_CHAR_TAP") {
        soundControler("SE_CHAR_TAP");
      } else if (label == "MUSI_STOP" && musiStopFlg == 0) {
        // The classmates put the insects down and turn to the hero. Once: after a pause the clip
        // stands on the cue's frame for another tick, and the stag beetle keeps its turn.
        musiStopFlg = 1;
        tableKabutoMC->gotoAndStop(1);
        tableKuwagaMC->gotoAndStop(1);
        tableKuwagaMC->setScaleX(-kuwagaScaleX);
        soundControler("SE_EIKO");
      }
      // This cue is tested before the last frame and returns, so a first launch never reaches
      // CLEAR1.
      if (onLabel(shKabutoMC, "MUSIC_START") && firstLaunch()) {
        // The first music the player hears; the title takes over from here.
        playBGM("BGM_MAIN");
        changeAnimStat(STEP_TUTORIAL_END);
        if (main && main->pro) main->pro->tutorialEnd();
        return;
      }
      if (atLastFrame(shKabutoMC)) gotoResult("CLEAR1");
      return;
    }

    case STEP_TUTORIAL_END:
      if (waitTick(1.8)) {
        tutorialStat = 2;
        changeAnimStat(STEP_END);
      }
      return;

    default:
      return;
  }

  // Only STEP_TAIKI gets this far; the other steps return above, which also means the base class
  // loop runs on idle ticks only.
  switch (tap) {
    case TAP_WINDOW:
      windowHitAreaMC->setVisible(false);
      Tutility::_playAllMovieClips(windowMC);
      windowOpenFlg = 1;
      soundControler("SE_MADO_MOVE");
      break;
    case TAP_KABUTO:
      // The beetle's area shows only once the window stands open; guard anyway.
      if (windowOpenFlg == 1) break;
      kabutoHitAreaMC->setVisible(false);
      getItem(ITEM_NO_KABUTO);
      windowKabutoMC->setVisible(false);
      if (firstLaunch()) {
        tutoroal1MC->setVisible(false);
        // Watching band 2 stops the count for hint 1, because tutorialWork returns before it
        // reaches the timers.
        watchedObi = tutoroal2MC;
        Tutility::_playAllMovieClips(tutoroal2MC);
        tutorialFinger1MC->setVisible(false);
        Tutility::_stopAllMovieClips(tutorialFinger1MC);
      }
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

bool STAGE_BREAK::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) != ITEM_NO_KABUTO) return false;
  if (!dropOn(*item, shTaikiMC)) return false;

  // The waiting clips are swapped for the acting ones before the step changes, since STEP_KABUTO
  // reads its cues from kidoriKidukiMC and its end from shKabutoMC.
  shTaikiMC->setVisible(false);
  shKabutoMC->setVisible(true);
  Tutility::_playAllMovieClips(shKabutoMC);
  kabutoMotasareMC->setVisible(true);
  Tutility::_playAllMovieClips(kabutoMotasareMC);

  yokyaTaikiMC->setVisible(false);
  yokyaTaikiMC->stop();
  yokyaKidukiMC->setVisible(true);
  yokyaKidukiMC->play();

  kidoriTaikiMC->setVisible(false);
  kidoriTaikiMC->stop();
  kidoriKidukiMC->setVisible(true);
  kidoriKidukiMC->play();

  tutoroal2MC->stop();
  tutoroal2MC->setVisible(false);
  watchedObi.reset();

  if (main && main->pro) main->pro->setStickerStatGameScene(1);
  changeAnimStat(STEP_KABUTO);
  tutorialStat = 1;
  // The beetle was the only item, so the bar goes down by itself.
  return true;
}

void STAGE_BREAK::_remove() {
  Tutility::_stopAllMovieClips(this);
  // This is a second owner of a band clip besides the bound member, so it has to be dropped as
  // well or it would keep the clip alive.
  watchedObi.reset();
  releaseClips();
  STAGE_BASE::_remove();
}
