/*
 * Runs a water-tank stage as a step machine: _start sets up the clips, hands out the food and
 * starts the bubbling sound, and each _loop tick then either follows the current scene or, in
 * STEP_TAIKI, acts on a tap. Drops arrive through hitCheck, which also works only in STEP_TAIKI.
 * Each action swaps the idle clips for those of its scene and sets the step whose case in _loop
 * waits for the right label, frame or delay. The bad endings go from there to their result, while
 * the good one first passes through a fade, driven by fadeWork, to a closing picture.
 */
#include "game/stage/STAGE_SUISO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// The pump switch: on, then off after the tap.
constexpr int POWER_OFF = 2;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_SUISO> STAGE_SUISO::CLIPS{
    {
        {&STAGE_SUISO::shNormalMC, "_shNormalMC"},
        {&STAGE_SUISO::shEatMC, "_shEatMC", {.end = true}},
        {&STAGE_SUISO::shEatClearMC, "_shEatClearMC", {.end = true}},
        {&STAGE_SUISO::shEatBadMC, "_shEatBadMC", {.labels = {"DELAY_START"}}},
        {&STAGE_SUISO::shPowerOffMC, "_shPowerOffMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_SUISO::shBikkuriMC, "_shBikkuriMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_SUISO::esaCorrectMC, "_esaCorrectMC"},
        {&STAGE_SUISO::esaIncorrectMC, "_esaIncorrectMC"},
        {&STAGE_SUISO::bukubukuActiveMC, "_bukubukuActiveMC"},
        {&STAGE_SUISO::bukubukuOffMC, "_bukubukuOffMC"},
        {&STAGE_SUISO::powerMC, "_powerMC"},
        {&STAGE_SUISO::dokanNormalMC, "_dokanNormalMC"},
        {&STAGE_SUISO::dokanBikkuriMC, "_dokanBikkuriMC"},
        {&STAGE_SUISO::suisoNoYureMC, "_suisoNoYureMC"},
        {&STAGE_SUISO::suisoTapYureMC, "_suisoTapYureMC"},
        {&STAGE_SUISO::suisoClearYureMC, "_suisoClearYureMC"},
        {&STAGE_SUISO::suisoShadowMC, "_suisoShadowMC"},
        {&STAGE_SUISO::suisoGlassMC, "_suisoGlassMC"},
        {&STAGE_SUISO::amiMC, "_amiMC", {.labels = {"SH_GET", "FADE_START"}, .end = true}},
        {&STAGE_SUISO::clearMC, "_clearMC"},
        {&STAGE_SUISO::clearShMC, "_clearMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_SUISO::fadeClipMC, "_fadeMC"},
        {&STAGE_SUISO::powerHitAreaMC, "_powerHitAreaMC"},
        {&STAGE_SUISO::glassHitAreaMC, "_glassHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_SUISO_1", "ITEM_BMP_SUISO_2"},
     .sounds = {"SE_MIZU_BUKUBUKU", "SE_MIZU_SIZUMU", "SE_MIZUNONAKA", "SE_GROWING", "SE_EAT", "SE_YOWA_ATTACK",
                "SE_MIZU_ZITABATA", "SE_CHAR_TAP"}}};

// The numbered eat labels all play SE_EAT. Only the bubbling and SE_MIZU_ZITABATA have STOP_
// entries, so those are the two sounds a label can end.
const StageSoundTable STAGE_SUISO::SOUND_TABLE = {
    {"SE_MIZU_BUKUBUKU", {StageSound::play("SE_MIZU_BUKUBUKU")}},
    {"SE_MIZU_SIZUMU", {StageSound::play("SE_MIZU_SIZUMU")}},
    {"SE_MIZUNONAKA", {StageSound::play("SE_MIZUNONAKA")}},
    {"SE_GROWING", {StageSound::play("SE_GROWING")}},
    {"SE_EAT", {StageSound::play("SE_EAT")}},
    {"SE_EAT_1", {StageSound::play("SE_EAT")}},
    {"SE_EAT_2", {StageSound::play("SE_EAT")}},
    {"SE_YOWA_ATTACK", {StageSound::play("SE_YOWA_ATTACK")}},
    {"SE_MIZU_ZITABATA", {StageSound::play("SE_MIZU_ZITABATA")}},
    {"STOP_SE_MIZU_BUKUBUKU", {StageSound::stop("SE_MIZU_BUKUBUKU")}},
    {"STOP_SE_MIZU_ZITABATA", {StageSound::stop("SE_MIZU_ZITABATA")}},
};

STAGE_SUISO::STAGE_SUISO() { initItemArr(2); }

void STAGE_SUISO::_start() {
  // An unbuilt stage has no bound clips, and the calls below would work on null pointers.
  if (!isBuilt()) return;

  setStanding(shNormalMC);
  setLater(shEatMC);
  setLater(shEatClearMC);
  setLater(shEatBadMC);
  setLater(shPowerOffMC);
  setLater(shBikkuriMC);
  setLater(esaCorrectMC);
  setLater(esaIncorrectMC);
  setStanding(bukubukuActiveMC);
  setStill(bukubukuOffMC);
  setStill(powerMC);
  setStanding(dokanNormalMC);
  setLater(dokanBikkuriMC);
  setStill(suisoNoYureMC);
  setLater(suisoTapYureMC);
  setLater(suisoClearYureMC);
  setStill(suisoShadowMC);
  setStill(suisoGlassMC);
  setLater(amiMC);
  // The closing picture itself may take touches; its hero may not.
  setLater(clearMC);
  clearMC->setMouseEnabled(true);
  setStill(clearShMC);

  addTapArea(powerHitAreaMC, TAP_POWER, true);
  addTapArea(glassHitAreaMC, TAP_GLASS, true);
  setFade(fadeClipMC);

  Tutility::_playAllMovieClips(shNormalMC);
  Tutility::_playAllMovieClips(bukubukuActiveMC);
  Tutility::_playAllMovieClips(dokanNormalMC);
  // Three good pieces and two bad ones, handed out in turn. The clear needs ESA_EAT_MAX good
  // pieces, so this list must hold at least that many.
  for (int n : {ITEM_NO_ESA_GOOD, ITEM_NO_ESA_BAD, ITEM_NO_ESA_GOOD, ITEM_NO_ESA_BAD, ITEM_NO_ESA_GOOD}) getNoPopItem(n);
  soundControler("SE_MIZU_BUKUBUKU");

  // Set last, so that drops and taps are accepted only once the clips and items are in place.
  changeAnimStat(STEP_TAIKI);
}

void STAGE_SUISO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_SUISO::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read on each tick but used only in STEP_TAIKI, the one case that breaks out of the switch; a
  // tap made during a scene has no effect.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_ESA_EAT:
      passLabel(shEatMC);
      if (atLastFrame(shEatMC)) {
        shEatMC->setVisible(false);
        // Rewound so that the next piece plays from the start; a clip left on its last frame could
        // end this step at once.
        shEatMC->gotoAndStop(1);
        showAndPlay(shNormalMC);
        esaCorrectMC->setVisible(false);
        esaCorrectMC->gotoAndStop(1);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_POWER_OFF:
      endAtResultStart(shPowerOffMC, "BAD1");
      return;

    case STEP_BIKKURI:
      // The shake comes first, so that the switch is set against this tick's offset. With the
      // stage moved to (6, -4), the switch goes to (-6, 4) and its place on screen does not
      // change.
      shakeAnimLoop();
      // The switch sits at the stage's origin and keeps still while the tank shakes.
      powerMC->setX(-x());
      powerMC->setY(-y());
      if (onLabel(shBikkuriMC, "RESULT_START")) gotoResult("BAD2");
      return;

    case STEP_ESA_BAD:
      passLabel(shEatBadMC);
      // The wait is a step of its own, so the label is no longer tested while the seconds are
      // counted.
      if (onLabel(shEatBadMC, "DELAY_START")) changeAnimStat(STEP_ESA_BAD_DELAY);
      return;

    case STEP_ESA_BAD_DELAY:
      if (waitTick(ESA_BAD_SECONDS)) gotoResult("BAD3");
      return;

    case STEP_ESA_CLEAR:
      passLabel(shEatClearMC);
      passLabel(suisoClearYureMC);
      // amiMC sets the pace of this scene: its SH_GET label takes the eating hero away, and its
      // FADE_START label ends the scene.
      if (onLabel(amiMC, "SH_GET")) hideAndStop(shEatClearMC);
      if (onLabel(amiMC, "FADE_START")) {
        soundControler("STOP_SE_MIZU_BUKUBUKU");
        fadeStart();
      }
      return;

    // fadeStart sets the fade going; all three phases share fadeWork, whose callbacks do the
    // stage's own part.
    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    case STEP_ESA_CLEAR_DELAY:
      endAtResultStart(clearShMC, "CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_POWER: onPower(); break;
    case TAP_GLASS: onGlass(); break;
    default: break;
  }
  // The base loop runs only on ticks that began in STEP_TAIKI.
  STAGE_BASE::_loop();
}

void STAGE_SUISO::onPower() {
  hideAndStop(shNormalMC);
  showAndStart(shPowerOffMC);
  hideAndStop(bukubukuActiveMC);
  bukubukuOffMC->setVisible(true);
  powerMC->gotoAndStop(POWER_OFF);
  queueSticker(2);
  endFooterDown();
  // The bubbling sound was started in _start and has to end together with the bubbles hidden
  // above.
  soundControler("STOP_SE_MIZU_BUKUBUKU");
  changeAnimStat(STEP_POWER_OFF);
}

void STAGE_SUISO::onGlass() {
  hideAndStop(shNormalMC);
  showAndPlay(shBikkuriMC);
  hideAndStop(dokanNormalMC);
  showAndPlay(dokanBikkuriMC);
  suisoNoYureMC->setVisible(false);
  showAndPlay(suisoTapYureMC);
  // STEP_BIKKURI calls shakeAnimLoop on each tick, so the shake is started before that step is
  // set.
  startShakeScreen();
  soundControler("SE_YOWA_ATTACK");
  queueSticker(3);
  endFooterDown();
  changeAnimStat(STEP_BIKKURI);
}

// The glass is the one drop area for both kinds of food. A drop elsewhere, or an item that is
// neither food, is left to the base class.
bool STAGE_SUISO::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (!dropOn(*item, glassHitAreaMC)) return STAGE_BASE::hitCheck(item);
  switch (itemNumberOf(*item)) {
    case ITEM_NO_ESA_GOOD:
      ++esaEatNum;
      hideAndStop(shNormalMC);
      showAndPlay(esaCorrectMC);
      soundControler("SE_CHAR_TAP");
      // The count already includes this piece. If ESA_EAT_MAX were 3, the first two would lead to
      // STEP_ESA_EAT and back to play, and the third to STEP_ESA_CLEAR.
      if (esaEatNum >= ESA_EAT_MAX) {
        showAndStart(shEatClearMC);
        showAndStart(amiMC);
        suisoNoYureMC->setVisible(false);
        showAndPlay(suisoClearYureMC);
        queueSticker(4);
        endFooterDown();
        changeAnimStat(STEP_ESA_CLEAR);
      } else {
        showAndPlay(shEatMC);
        changeAnimStat(STEP_ESA_EAT);
      }
      return true;
    // One bad piece ends the stage, however many good ones were eaten before it.
    case ITEM_NO_ESA_BAD:
      hideAndStop(shNormalMC);
      showAndStart(shEatBadMC);
      showAndPlay(esaIncorrectMC);
      soundControler("SE_CHAR_TAP");
      queueSticker(1);
      endFooterDown();
      changeAnimStat(STEP_ESA_BAD);
      return true;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

// Does nothing without a main or its pro; the scene itself plays on.
void STAGE_SUISO::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Called on each tick of the fade, so the route is built anew each time. What must last between
// ticks is therefore kept in the stage, not in this local.
void STAGE_SUISO::fadeWork() {
  FadeRoute clear;
  clear.route = STEP_ESA_CLEAR;
  clear.kind = FadeKind::BlackPause;
  clear.atBlack = [this] {
    delayCnt = 0;
    // Under the black the tank freezes and the closing picture waits on its first frame.
    Tutility::_stopAllMovieClips(this);
    clearMC->setVisible(true);
  };
  // The closing picture's sound starts after the pause on black, before the picture is set
  // playing.
  clear.afterDelay = [this] { soundControler("SE_MIZUNONAKA"); };
  clear.cleared = [this] {
    delayCnt = 0;
    // The stop at black covered the whole stage, this picture included, so it has to be started
    // again here. STEP_ESA_CLEAR_DELAY then waits for a label inside it.
    Tutility::_playAllMovieClips(clearMC);
    changeAnimStat(STEP_ESA_CLEAR_DELAY);
  };
  fadeTick({clear});
}

void STAGE_SUISO::_remove() {
  // The listeners go before releaseClips, because removing them needs the area pointers that it
  // gives up. An area that was never bound is skipped.
  if (main && main->myClickManager) {
    for (auto& area : {powerHitAreaMC, glassHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
