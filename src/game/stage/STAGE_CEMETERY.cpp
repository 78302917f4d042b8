/*
 * Runs the graveyard stage as a step machine kept in animStat. _loop advances the cut scene of the
 * step in force and returns early; the idle step alone goes on to the tap handlers, and hitCheck
 * accepts drops in that step alone. A tap or drop that starts an ending swaps idle clips for
 * ending clips, queues a sticker and changes animStat; later ticks then wait for a label or a last
 * frame before asking for the result. shTaikiMC and shHasItemNo carry the hero's state between
 * taps and drops and have to change together. The CLEAR and the doll ending also pass through a
 * fade, whose callbacks are set up in fadeWork.
 */
#include "game/stage/STAGE_CEMETERY.h"

#include <algorithm>

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// The wisp is shown from its frame 2 on; the stage starts it there.
constexpr int HINOTAMA_SHOW_FRAME = 2;
// The paving stone stands intact on its first frame.
constexpr int YUKA_INTACT_FRAME = 1;
// The music's fades around the CLEAR's black.
constexpr int CLEAR_MUSIC_FADE_MS = 1000;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_CEMETERY> STAGE_CEMETERY::CLIPS{
    {
        {&STAGE_CEMETERY::shOpMC, "_shOpMC", {.end = true}},
        {&STAGE_CEMETERY::shNormalEndMC, "_shNormalEndMC", {.end = true}},
        {&STAGE_CEMETERY::shRousokuEndMC, "_shRousokuEndMC", {.end = true}},
        {&STAGE_CEMETERY::shDollHaveMC, "_shDollHaveMC"},
        {&STAGE_CEMETERY::shDollEndMC, "_shDollEndMC", {.end = true}},
        {&STAGE_CEMETERY::shClearMC, "_shClearMC", {.labels = {"FADE_IN"}}},
        {"_shClearMC._mc"},
        {&STAGE_CEMETERY::yokyaOpMC, "_yokyaOpMC", {.end = true}},
        {&STAGE_CEMETERY::kidoriOpMC, "_kidoriOpMC", {.end = true}},
        {&STAGE_CEMETERY::syozyoTaikiMC, "_syozyoTaikiMC"},
        {&STAGE_CEMETERY::syozyoNormalEndMC, "_syozyoNormalEndMC"},
        {"_syozyoNormalEndMC._mc"},
        {&STAGE_CEMETERY::syozyoDollEndMC, "_syozyoDollEndMC", {.labels = {"FADE_IN"}}},
        {"_syozyoDollEndMC._mc"},
        {&STAGE_CEMETERY::syozyoClearMC, "_syozyoClearMC"},
        {"_syozyoClearMC._mc"},
        {&STAGE_CEMETERY::hinotamaMC, "_hinotamaMC", {.end = true}},
        {&STAGE_CEMETERY::rousokuMC, "_rousokuMC"},
        {&STAGE_CEMETERY::kiri1MC, "_kiri1MC"},
        {&STAGE_CEMETERY::kiri2MC, "_kiri2MC"},
        {&STAGE_CEMETERY::yukamoyoMC, "_yukamoyoMC", {.labels = {"ITEM_GET"}}},
        {&STAGE_CEMETERY::clearMC, "_clearMC"},
        {&STAGE_CEMETERY::clearShMC, "_clearMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_CEMETERY::fadeClipMC, "_fadeMC"},
        {&STAGE_CEMETERY::rousokuHitAreaMC, "_rousokuHitAreaMC"},
        {&STAGE_CEMETERY::yukaHitAreaMC, "_yukaHitAreaMC"},
        {&STAGE_CEMETERY::dollHitAreaMC, "_dollHitAreaMC"},
        {&STAGE_CEMETERY::syozyoHitAreaMC, "_syozyoHitAreaMC"},
        {&STAGE_CEMETERY::shHitAreaMC, "_shHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_CEMETERY_1", "ITEM_BMP_CEMETERY_2"},
     .sounds = {"SE_OBAKE", "SE_AZE_WALK", "SE_AZE_RUN", "SE_YAKEDO", "SE_TUTI_WALK", "SE_BREAK_STONE", "BGM_MAIN"}}};

// soundControler looks its labels up here. BGM_MAIN has no entry because fadeWork starts the music
// through soundMaster instead.
const StageSoundTable STAGE_CEMETERY::SOUND_TABLE = {
    {"SE_OBAKE", {StageSound::play("SE_OBAKE")}},
    {"SE_AZE_WALK", {StageSound::play("SE_AZE_WALK")}},
    {"SE_AZE_RUN", {StageSound::play("SE_AZE_RUN")}},
    {"SE_YAKEDO", {StageSound::play("SE_YAKEDO")}},
    {"SE_TUTI_WALK", {StageSound::play("SE_TUTI_WALK")}},
    {"SE_BREAK_STONE", {StageSound::play("SE_BREAK_STONE")}},
    // Gravel or earth, whichever the feet were on.
    {"STOP_WALK", {StageSound::stop("SE_AZE_WALK"), StageSound::stop("SE_TUTI_WALK")}},
    {"STOP_RUN", {StageSound::stop("SE_AZE_RUN")}},
};

// The count matches the highest item number, ITEM_NO_DOLL = 2.
STAGE_CEMETERY::STAGE_CEMETERY() { initItemArr(2); }

void STAGE_CEMETERY::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  setWaiting(shOpMC);
  setLater(shNormalEndMC);
  setLater(shRousokuEndMC);
  // Not an ending but the hero's second idle pose: swapHero brings it up once he is handed the
  // doll.
  shDollHaveMC->setVisible(false);
  setStill(shDollHaveMC);
  setLater(shDollEndMC);
  setLater(shClearMC);
  setWaiting(yokyaOpMC);
  setWaiting(kidoriOpMC);
  setWaiting(syozyoTaikiMC);
  setLater(syozyoNormalEndMC);
  setLater(syozyoDollEndMC);
  setLater(syozyoClearMC);
  setStill(hinotamaMC);
  // gotoAndStop halts the wisp, so the play call has to follow it; in the other order the wisp
  // would stay frozen on this frame.
  hinotamaMC->gotoAndStop(HINOTAMA_SHOW_FRAME);
  Tutility::_playAllMovieClips(hinotamaMC);
  pushAnimMC(hinotamaMC);
  setWaiting(rousokuMC);
  setWaiting(kiri1MC);
  setWaiting(kiri2MC);
  // The stone's current frame is its damage count. It starts at 1 and onYuka moves it on, so no
  // separate counter exists.
  yukamoyoMC->setVisible(true);
  setStill(yukamoyoMC);
  setPose(yukamoyoMC, YUKA_INTACT_FRAME);
  clearMC->setVisible(false);
  Tutility::_stopAllMovieClips(clearMC);
  pushAnimMC(clearMC);
  setFade(fadeClipMC);

  addTapArea(rousokuHitAreaMC, TAP_ROUSOKU, true);
  addTapArea(yukaHitAreaMC, TAP_YUKA, true);
  // Starts switched off, since the hero has no doll to take back yet. hitCheck turns the area on
  // when he receives it and onDoll turns it off again.
  addTapArea(dollHitAreaMC, TAP_DOLL, false);
  addTapArea(syozyoHitAreaMC, TAP_SYOZYO, true);
  // The hero's area gets no tap number and serves drops only, while the girl's area above is both
  // a tap target and a drop target.
  setDropArea(shHitAreaMC);
  setStill(shHitAreaMC);

  // The opening's clip doubles as the idle hero. Both fields are set before a step is chosen
  // because onSyozyo dereferences shTaikiMC without a null test.
  shTaikiMC = shOpMC;
  shHasItemNo = 0;
  if (retrying()) {
    // The friends have already gone and the wisp floats where it settles.
    for (auto& c : {shOpMC, yokyaOpMC, kidoriOpMC, hinotamaMC}) {
      setPose(c);
      Tutility::_stopAllMovieClips(c);
    }
    // A retry goes straight to the idle step, so neither the walk-in nor its footsteps are
    // repeated.
    changeAnimStat(STEP_TAIKI);
  } else {
    changeAnimStat(STEP_OP);
    soundControler("SE_AZE_WALK");
  }
}

void STAGE_CEMETERY::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_CEMETERY::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read before the switch in each step; where the step returns early, the value is simply
  // dropped.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_OP:
      passLabel(shOpMC);
      passLabel(yokyaOpMC);
      passLabel(hinotamaMC);
      // The hero's clip alone times the opening: the stage turns idle on his last frame, wherever
      // the other clips are by then.
      if (atLastFrame(shOpMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_NORMAL_END:
      passLabel(shNormalEndMC);
      if (atLastFrame(shNormalEndMC)) gotoResult("BAD1");
      return;

    case STEP_ROUSOKU_END:
      passLabel(shRousokuEndMC);
      if (atLastFrame(shRousokuEndMC)) gotoResult("BAD2");
      return;

    case STEP_DOLL_END:
      if (onLabel(syozyoDollEndMC, "FADE_IN")) fadeStart();
      return;

    case STEP_DOLLEND_DELAY:
      // Entered from the doll route's cleared callback, so this wait begins only after the black
      // has gone and SE_OBAKE has been started.
      if (waitTick(2)) gotoResult("BAD3");
      return;

    case STEP_CLEAR_END:
      passLabel(shClearMC);
      if (onLabel(shClearMC, "FADE_IN")) {
        fadeStart();
        // The music fades out over 1000 ms alongside the black; fadeWork brings BGM_MAIN in over
        // the same time.
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM(CLEAR_MUSIC_FADE_MS);
      }
      return;

    case STEP_CLEAR_DELAY:
      endAtResultStart(clearShMC, "CLEAR1");
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_ROUSOKU: onRousoku(); break;
    case TAP_YUKA: onYuka(); break;
    case TAP_DOLL: onDoll(); break;
    case TAP_SYOZYO: onSyozyo(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

void STAGE_CEMETERY::onRousoku() {
  rousokuHitAreaMC->setVisible(false);
  hideAndStop(rousokuMC);
  getItem(ITEM_NO_ROUSOKU);
}

// The label is tested before the frame moves, so the tap that reaches ITEM_GET only breaks the
// stone and the next one takes the doll. Were the label on frame 4, taps one to three would go
// from frame 1 to 4 and the fourth would give the doll.
void STAGE_CEMETERY::onYuka() {
  if (onLabel(yukamoyoMC, "ITEM_GET")) {
    // Broken through: the doll lies in the hole, and the stone has nothing more to give.
    yukaHitAreaMC->setVisible(false);
    setPose(yukamoyoMC);
    getItem(ITEM_NO_DOLL);
    return;
  }
  soundControler("SE_BREAK_STONE");
  // Capped at the last frame: with 5 frames, a tap on frame 5 gives min(6, 5) = 5, so the sound
  // repeats and the picture stays.
  yukamoyoMC->gotoAndStop(std::min(yukamoyoMC->currentFrame() + 1, yukamoyoMC->totalFrames()));
}

// Takes the doll back and undoes all three changes of the drop in hitCheck: area, pose and number.
// If shHasItemNo kept its 2, tapping the girl would give the CLEAR with the hero empty-handed.
void STAGE_CEMETERY::onDoll() {
  dollHitAreaMC->setVisible(false);
  swapHero(shOpMC);
  shHasItemNo = 0;
  getItem(ITEM_NO_DOLL);
}

// shHasItemNo picks the ending: 2 (doll in hand) leads to the CLEAR with sticker 4, 0 to BAD1 with
// sticker 2.
void STAGE_CEMETERY::onSyozyo() {
  if (shHasItemNo > 0) {
    shTaikiMC->setVisible(false);
    shClearMC->setVisible(true);
    shClearMC->play();
    hideAndStop(syozyoTaikiMC);
    syozyoClearMC->setVisible(true);
    syozyoClearMC->play();
    queueSticker(4);
    changeAnimStat(STEP_CLEAR_END);
  } else {
    syozyoHitAreaMC->setVisible(false);
    hideAndStop(shTaikiMC);
    shNormalEndMC->setVisible(true);
    shNormalEndMC->play();
    hideAndStop(syozyoTaikiMC);
    syozyoNormalEndMC->setVisible(true);
    syozyoNormalEndMC->play();
    queueSticker(2);
    changeAnimStat(STEP_NORMAL_END);
  }
  endFooterDown();
}

// Returns true when a drop was used here; a miss goes on to the base class. Outside the idle step
// the drop is refused before the base class sees it.
bool STAGE_CEMETERY::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_ROUSOKU:
      if (dropOn(*item, shHitAreaMC)) {
        // shTaikiMC is whichever pose is in force, so the candle works with or without the doll in
        // his hands.
        hideAndStop(shTaikiMC);
        shRousokuEndMC->setVisible(true);
        shRousokuEndMC->play();
        changeAnimStat(STEP_ROUSOKU_END);
        queueSticker(1);
        endFooterDown();
        return true;
      }
      break;
    case ITEM_NO_DOLL:
      // The hero first: where the two overlap, he takes the doll.
      if (dropOn(*item, shHitAreaMC)) {
        // No step change and no sticker: the stage stays idle, and the player may still tap the
        // girl or take the doll back.
        dollHitAreaMC->setVisible(true);
        swapHero(shDollHaveMC);
        shHasItemNo = ITEM_NO_DOLL;
        return true;
      }
      if (dropOn(*item, syozyoHitAreaMC)) {
        // Only the girl's clip changes now; the hero's idle clip stays until fadeWork hides it
        // under the black.
        hideAndStop(syozyoTaikiMC);
        syozyoDollEndMC->setVisible(true);
        syozyoDollEndMC->play();
        changeAnimStat(STEP_DOLL_END);
        queueSticker(3);
        endFooterDown();
        return true;
      }
      break;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

// The old clip must be hidden before the pointer moves, or the new one would be hidden in its
// place. The new clip is shown but not set playing.
void STAGE_CEMETERY::swapHero(const std::shared_ptr<rt::Clip>& next) {
  hideAndStop(shTaikiMC);
  shTaikiMC = next;
  shTaikiMC->setVisible(true);
}

void STAGE_CEMETERY::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// The routes are rebuilt on each fade tick. route names the step the fade was started from, which
// is how the two endings share the same fade steps.
void STAGE_CEMETERY::fadeWork() {
  FadeRoute doll;
  doll.route = STEP_DOLL_END;
  doll.kind = FadeKind::DelayTick;
  doll.atBlack = [this] {
    // She is gone when the black clears, and the doll with her.
    syozyoDollEndMC->setVisible(false);
    shTaikiMC->setVisible(false);
    showAndPlay(shDollEndMC);
  };
  doll.cleared = [this] {
    soundControler("SE_OBAKE");
    changeAnimStat(STEP_DOLLEND_DELAY);
  };

  FadeRoute clear;
  clear.route = STEP_CLEAR_END;
  clear.kind = FadeKind::DelayTick;
  clear.atBlack = [this] {
    soundControler("STOP_WALK");
    clearMC->setVisible(true);
  };
  clear.afterDelay = [this] {
    // The way home is under the everyday music; the play scene keeps it for the result.
    bgmChangeFlg = 1;
    if (main && main->soundMaster) main->soundMaster->playFadeBGM("BGM_MAIN", CLEAR_MUSIC_FADE_MS);
  };
  clear.cleared = [this] {
    // clearShMC sits inside clearMC, so it starts moving here; STEP_CLEAR_DELAY waits for its
    // RESULT_START and would otherwise never end.
    Tutility::_playAllMovieClips(clearMC);
    soundControler("SE_AZE_WALK");
    changeAnimStat(STEP_CLEAR_DELAY);
  };
  fadeTick({doll, clear});
}

// Once the fade has begun, animStat no longer tells the endings apart, so oldAnimStat does: in
// STEP_FADE_IN with oldAnimStat 300 the answer is syozyoDollEndMC. A null result means there is
// nothing to hide.
std::shared_ptr<rt::Clip> STAGE_CEMETERY::girlForPhoto() const {
  switch (animStat) {
    case STEP_OP:
    case STEP_TAIKI:
    case STEP_ROUSOKU_END:
      return syozyoTaikiMC;
    case STEP_NORMAL_END:
      return syozyoNormalEndMC;
    case STEP_DOLL_END:
      return syozyoDollEndMC;
    case STEP_CLEAR_END:
      return syozyoClearMC;
    case STEP_FADE_IN:
      if (oldAnimStat == STEP_DOLL_END) return syozyoDollEndMC;
      if (oldAnimStat == STEP_CLEAR_END) return syozyoClearMC;
      return nullptr;
    default:
      return nullptr;
  }
}

void STAGE_CEMETERY::startCameraProces() {
  photoHiddenGirl.reset();
  if (!isBuilt()) return;
  // She never shows on a photo.
  auto girl = girlForPhoto();
  // Only a clip that was on screen is remembered, so endCameraProces cannot reveal one that was
  // already hidden.
  if (girl && girl->visible()) {
    girl->setVisible(false);
    photoHiddenGirl = girl;
  }
}

void STAGE_CEMETERY::endCameraProces() {
  if (photoHiddenGirl) photoHiddenGirl->setVisible(true);
  photoHiddenGirl.reset();
  if (!isBuilt()) return;
  // Any photo finished on a built stage queues sticker 5, whether or not the girl was hidden for
  // it.
  queueSticker(5);
}

void STAGE_CEMETERY::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    // Listeners come off while the area pointers are still held, before releaseClips. shHitAreaMC
    // is left out because it was never registered as a tap area.
    for (auto& area : {rousokuHitAreaMC, yukaHitAreaMC, dollHitAreaMC, syozyoHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // These two are not in CLIPS but are extra references to clips bound there; left set, they would
  // keep those clips alive.
  for (auto* ref : {&shTaikiMC, &photoHiddenGirl}) ref->reset();
  STAGE_BASE::_remove();
}
