/*
 * Runs one stage as a step machine: _start puts the clips in their opening pose and registers tap
 * and drop areas, and _loop then advances animStat once per tick. Taps are acted on only in the
 * idle step, STEP_TAIKI, where each one leads to a small handler. Preparation leaves its mark in
 * two places: mimisenFlg, set by hitCheck when the item is dropped on the hero, and the current
 * frame of sekizoBtnMC, set by the dial. shEndCheck reads both when the jewel is tapped and picks
 * one of four ending steps, which wait for a label on the hero's clip before calling gotoResult.
 */
#include "game/stage/STAGE_KAITO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// Defined ahead of CLIPS on purpose: CLIPS builds the four arrow paths from it while statics are
// initialized, and that happens in order of definition within a source file.
const std::string kDial = "_sekizoBtnKakudaiMC._dialogMC.";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_KAITO> STAGE_KAITO::CLIPS{
    {
        {&STAGE_KAITO::shJwelTapMC, "_shJwelTapMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_KAITO::shMimisenSetMC, "_shMimisenSetMC", {.end = true}},
        {&STAGE_KAITO::shBadLaserMC, "_shBadLaserMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_KAITO::shBadKagiMC, "_shBadKagiMC", {.labels = {"TILE_MOVE", "RESULT_START"}, .end = true}},
        {&STAGE_KAITO::shClearMC, "_shClearMC", {.labels = {"TILE_MOVE", "RESULT_START"}, .end = true}},
        {&STAGE_KAITO::yokyaJwelTapMC, "_yokyaJwelTapMC"},
        {&STAGE_KAITO::kidoriJwelTapMC, "_kidoriJwelTapMC"},
        {&STAGE_KAITO::galJwelTapMC, "_galJwelTapMC"},
        {&STAGE_KAITO::jwelCaseMC, "_jwelCaseMC"},
        {&STAGE_KAITO::keihoLightMC, "_keihoLightMC"},
        {&STAGE_KAITO::hizyoBellNormalMC, "_hizyoBellNormalMC"},
        {&STAGE_KAITO::hizyoBellRingMC, "_hizyoBellRingMC"},
        {&STAGE_KAITO::spotLightMimisenMC, "_spotLightMimisenMC"},
        {&STAGE_KAITO::spotLightLaserMC, "_spotLightLaserMC"},
        {&STAGE_KAITO::spotLightKagiMC, "_spotLightKagiMC"},
        {&STAGE_KAITO::sekizoShitaMC, "_sekizoShitaMC"},
        {&STAGE_KAITO::sekizoUeMC, "_sekizoUeMC"},
        {&STAGE_KAITO::sekizoMigiMC, "_sekizoMigiMC"},
        {&STAGE_KAITO::sekizoHidariMC, "_sekizoHidariMC"},
        {&STAGE_KAITO::sekizoShitaLaserMC, "_sekizoShitaLaserMC"},
        {&STAGE_KAITO::sekizoBtnMC, "_sekizoBtnMC", {.end = true}},
        {&STAGE_KAITO::sekizoBtnKakudaiMC, "_sekizoBtnKakudaiMC", {.labels = {"POP_OPEN", "POP_CLOSE"}, .end = true}},
        {&STAGE_KAITO::dialogMC, "_sekizoBtnKakudaiMC._dialogMC"},
        {&STAGE_KAITO::haikeiMC, "_sekizoBtnKakudaiMC._haikeiMC"},
        {&STAGE_KAITO::oriMC, "_oriMC"},
        {&STAGE_KAITO::kagiOpenMC, "_kagiOpenMC"},
        {&STAGE_KAITO::madoWakuOpenMC, "_madoWakuOpenMC"},
        {&STAGE_KAITO::kaigaMC, "_kaigaMC"},
        {&STAGE_KAITO::madoMC, "_madoMC"},
        {&STAGE_KAITO::partitionMC, "_partitionMC"},
        {&STAGE_KAITO::jwelHitAreaMC, "_jwelHitAreaMC"},
        {&STAGE_KAITO::sekizoBtnHitAreaMC, "_sekizoBtnHitAreaMC"},
        {&STAGE_KAITO::mimisenHitAreaMC, "_mimisenHitAreaMC"},
        {&STAGE_KAITO::closeHitAreaMC, "_sekizoBtnKakudaiMC._closeHitAreaMC"},
        {&STAGE_KAITO::downBtnHitAreaMC, kDial + "_downBtnHitAreaMC"},
        {&STAGE_KAITO::upBtnHitAreaMC, kDial + "_upBtnHitAreaMC"},
        {&STAGE_KAITO::rightBtnHitAreaMC, kDial + "_rightBtnHitAreaMC"},
        {&STAGE_KAITO::leftBtnHitAreaMC, kDial + "_leftBtnHitAreaMC"},
        {&STAGE_KAITO::shHitAreaMC, "_shHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_KAITO_1"},
     .sounds = {"SE_KEIHO", "SE_SWITCH", "SE_STONE_MOVE", "SE_SYOMEI", "SE_LASER", "SE_ROYA_CLOSE", "SE_KEY_GASYA",
                "SE_MIMISEN_SET", "SE_KEY_BREAK", "SE_WINDOW_OPEN", "SE_HOSI_KIRARI", "SE_PAKA", "SE_YAKEDO"}}};

// Holds the same thirteen names as the sounds list in CLIPS, so a new sound belongs in both. Only
// the alarm, SE_KEIHO, also gets a stop entry.
const StageSoundTable STAGE_KAITO::SOUND_TABLE = [] {
  StageSoundTable t;
  addSoundPlays(t, {"SE_KEIHO", "SE_SWITCH", "SE_STONE_MOVE", "SE_SYOMEI", "SE_LASER", "SE_ROYA_CLOSE", "SE_KEY_GASYA",
                    "SE_MIMISEN_SET", "SE_KEY_BREAK", "SE_WINDOW_OPEN", "SE_HOSI_KIRARI", "SE_PAKA", "SE_YAKEDO"});
  addSoundStop(t, "SE_KEIHO");
  return t;
}();

STAGE_KAITO::STAGE_KAITO() { initItemArr(1); }

void STAGE_KAITO::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  setStanding(shJwelTapMC);
  for (auto& c : {shMimisenSetMC, shBadLaserMC, shBadKagiMC, shClearMC}) setLater(c);
  for (auto& c : {yokyaJwelTapMC, kidoriJwelTapMC, galJwelTapMC, jwelCaseMC}) setStanding(c);
  for (auto& c : {keihoLightMC, hizyoBellRingMC, spotLightMimisenMC, spotLightLaserMC, spotLightKagiMC}) setLater(c);
  // Scenery that keeps its pose by itself and never pauses with the stage.
  for (auto& c : {hizyoBellNormalMC, kaigaMC, madoMC, partitionMC}) setStill(c);
  setStanding(sekizoShitaMC);
  for (auto& c : {sekizoUeMC, sekizoMigiMC, sekizoHidariMC, sekizoShitaLaserMC}) setLater(c);
  // The cover closed: the button stands on its last frame.
  setPose(sekizoBtnMC);
  setStill(sekizoBtnMC);
  // The close-up waits hidden; it stays touchable, so that its backdrop takes every tap
  // while it is up and only its own areas answer.
  setLater(sekizoBtnKakudaiMC);
  Tutility::toEnabled(sekizoBtnKakudaiMC, true);
  dialogMC->gotoAndStop(MUKI_SHITA);
  setLater(oriMC);
  for (auto& c : {kagiOpenMC, madoWakuOpenMC}) setStanding(c);

  // Each number given here is what the tap switch in _loop acts on. The same eight areas are
  // listed again in _remove, so an area added here has to be added there as well.
  addTapArea(jwelHitAreaMC, TAP_JWEL, true);
  addTapArea(sekizoBtnHitAreaMC, TAP_SEKIZO_BTN, true);
  addTapArea(mimisenHitAreaMC, TAP_MIMISEN, true);
  addTapArea(closeHitAreaMC, TAP_KAKUDAI_CLOSE, true);
  addTapArea(downBtnHitAreaMC, TAP_SEKIZO_DOWN, true);
  addTapArea(upBtnHitAreaMC, TAP_SEKIZO_UP, true);
  addTapArea(rightBtnHitAreaMC, TAP_SEKIZO_RIGHT, true);
  addTapArea(leftBtnHitAreaMC, TAP_SEKIZO_LEFT, true);
  // The hero takes only the earplugs.
  setDropArea(shHitAreaMC);
  setStill(shHitAreaMC);

  // Must point at the statue clip on show before the first tap, since sekizoChangeMuki and
  // shEndCheck use it without a null check. It agrees with the dial, which was set to MUKI_SHITA
  // above.
  sekizoActiveMC = sekizoShitaMC;
  changeAnimStat(STEP_TAIKI);
}

void STAGE_KAITO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// The tap is read before the step is looked at, so one that arrives during an animation or an
// ending is dropped and not replayed later. Every step but STEP_TAIKI returns from the first
// switch, which means the tap handlers and STAGE_BASE::_loop run only while the stage is idle.
void STAGE_KAITO::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // The close-up has closed itself: the move buttons come back.
      if (sekizoBtnKakudaiFlg == 1 && atLastFrame(sekizoBtnKakudaiMC)) {
        // Clearing the flag makes this happen once per closing; the clip rests on its last frame
        // afterwards and would otherwise bring the buttons back on every idle tick. The same tick
        // goes on to handle its tap.
        sekizoBtnKakudaiFlg = 0;
        moveBtnVisible(true);
      }
      break;

    case STEP_MIMISEN_SET:
      passLabel(shMimisenSetMC);
      if (atLastFrame(shMimisenSetMC)) {
        // Gives back the move buttons that hitCheck took away when the earplugs were dropped.
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_MIMISEN_BAD:
      for (auto& c : {spotLightMimisenMC, shJwelTapMC, keihoLightMC, yokyaJwelTapMC, sekizoActiveMC}) passLabel(c);
      if (onLabel(shJwelTapMC, "RESULT_START")) gotoResult("BAD1");
      return;

    case STEP_LASER_BAD:
      for (auto& c : {spotLightLaserMC, keihoLightMC, yokyaJwelTapMC, sekizoActiveMC}) passLabel(c);
      if (onLabel(shBadLaserMC, "RESULT_START")) gotoResult("BAD2");
      return;

    case STEP_KAGI_BAD:
      // Repeated on every tick without a slide, because a single call at the start of the route
      // would not cover the buttons' return when the slide ends.
      if (tileMoveFlg == 0) moveBtnVisible(false);
      for (auto& c : {spotLightKagiMC, keihoLightMC, yokyaJwelTapMC, sekizoActiveMC, oriMC, shBadKagiMC}) passLabel(c);
      slideRouteTick(shBadKagiMC, "BAD3");
      return;

    case STEP_CLEAR:
      if (tileMoveFlg == 0) moveBtnVisible(false);
      for (auto& c : {keihoLightMC, yokyaJwelTapMC, sekizoActiveMC, oriMC, kagiOpenMC, madoWakuOpenMC, shClearMC})
        passLabel(c);
      slideRouteTick(shClearMC, "CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_JWEL: shEndCheck(); break;
    case TAP_SEKIZO_BTN: onSekizoBtn(); break;
    case TAP_MIMISEN: onMimisen(); break;
    case TAP_KAKUDAI_CLOSE: onSekizoBtnKakudaiClose(); break;
    case TAP_SEKIZO_DOWN:
    case TAP_SEKIZO_UP:
    case TAP_SEKIZO_RIGHT:
    case TAP_SEKIZO_LEFT: sekizoChangeMuki(tap); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

void STAGE_KAITO::slideRouteTick(const std::shared_ptr<rt::Clip>& hero, const std::string& tag) {
  if (onLabel(hero, "TILE_MOVE")) moveTileRight();
  if (onLabel(hero, "RESULT_START")) gotoResult(tag);
}

// Two-stage button. The last frame stands for the closed cover, so the first tap moves it to frame
// 1 and later taps, finding it off the last frame, open the close-up. The flag raised here blocks
// item drops until _loop has seen the close-up shut.
void STAGE_KAITO::onSekizoBtn() {
  if (atLastFrame(sekizoBtnMC)) {
    // The first tap only opens the cover: the statue faces down.
    soundControler("SE_PAKA");
    sekizoBtnMC->gotoAndStop(MUKI_SHITA);
    return;
  }
  sekizoBtnKakudaiMC->setVisible(true);
  sekizoBtnKakudaiMC->gotoAndPlay("POP_OPEN");
  sekizoBtnKakudaiFlg = 1;
  moveBtnVisible(false);
}

void STAGE_KAITO::onMimisen() {
  // With its area hidden the painting can't be tapped again, so the earplugs are handed out once.
  mimisenHitAreaMC->setVisible(false);
  kaigaMC->gotoAndStop(KAIGA_NO_MIMISEN);
  getItem(ITEM_NO_MIMISEN);
}

void STAGE_KAITO::onSekizoBtnKakudaiClose() {
  // Not while it is still opening or already closing.
  if (sekizoBtnKakudaiMC->isPlaying()) return;
  // The flag and the move buttons are left alone here; the idle step resets them when this
  // animation reaches its last frame.
  sekizoBtnKakudaiMC->gotoAndPlay("POP_CLOSE");
}

void STAGE_KAITO::sekizoChangeMuki(int code) {
  soundControler("SE_SWITCH");
  soundControler("SE_STONE_MOVE");
  // All four arrows come back before the chosen one is hidden, so the direction already set can't
  // be tapped again.
  for (auto& arrow : {downBtnHitAreaMC, upBtnHitAreaMC, rightBtnHitAreaMC, leftBtnHitAreaMC}) arrow->setVisible(true);
  // The old statue has to be hidden before the pointer changes, as nothing else records which one
  // is showing.
  sekizoActiveMC->setVisible(false);
  int muki = MUKI_SHITA;
  switch (code) {
    case TAP_SEKIZO_UP:
      upBtnHitAreaMC->setVisible(false);
      muki = MUKI_UE;
      sekizoActiveMC = sekizoUeMC;
      break;
    case TAP_SEKIZO_RIGHT:
      rightBtnHitAreaMC->setVisible(false);
      muki = MUKI_MIGI;
      sekizoActiveMC = sekizoMigiMC;
      break;
    case TAP_SEKIZO_LEFT:
      leftBtnHitAreaMC->setVisible(false);
      muki = MUKI_HIDARI;
      sekizoActiveMC = sekizoHidariMC;
      break;
    default:
      downBtnHitAreaMC->setVisible(false);
      sekizoActiveMC = sekizoShitaMC;
      break;
  }
  // This frame is the stored direction that shEndCheck reads. Tap 13, for example, gives muki 3:
  // button and dial both stop on frame 3 and sekizoMigiMC becomes the visible statue. Button, dial
  // and sekizoActiveMC must change together.
  sekizoBtnMC->gotoAndStop(muki);
  dialogMC->gotoAndStop(muki);
  sekizoActiveMC->setVisible(true);
}

void STAGE_KAITO::shEndCheck() {
  endFooterDown();
  moveBtnVisible(false);
  soundControler("SE_PAKA");
  // The alarm goes off in every route.
  for (auto& c : {yokyaJwelTapMC, kidoriJwelTapMC, galJwelTapMC, keihoLightMC, jwelCaseMC})
    Tutility::_playAllMovieClips(c);
  hizyoBellNormalMC->setVisible(false);
  showAndPlay(hizyoBellRingMC);

  // Missing earplugs are tested first, so they give BAD1 whatever the statue faces. A closed cover
  // counts as facing down, because its frame is none of the dial's directions and would otherwise
  // fall through to the BAD3 branch. With earplugs on, frame 1 leads to BAD2, 2 or 4 to BAD3, and
  // 3 to CLEAR1.
  const int muki = sekizoBtnMC->currentFrame();
  if (mimisenFlg == 0) {
    // Without earplugs the hero is still shown by his opening clip, so it simply plays on. The
    // other branches hide shMimisenSetMC instead, which replaced that clip when the earplugs went
    // on.
    Tutility::_playAllMovieClips(shJwelTapMC);
    Tutility::_playAllMovieClips(spotLightMimisenMC);
    queueSticker(1);
    changeAnimStat(STEP_MIMISEN_BAD);
  } else if (muki == MUKI_SHITA || atLastFrame(sekizoBtnMC)) {
    shMimisenSetMC->setVisible(false);
    showAndPlay(shBadLaserMC);
    Tutility::_playAllMovieClips(spotLightLaserMC);
    Tutility::_playAllMovieClips(sekizoActiveMC);
    showAndPlay(sekizoShitaLaserMC);
    queueSticker(2);
    changeAnimStat(STEP_LASER_BAD);
  } else if (muki != MUKI_MIGI) {
    shMimisenSetMC->setVisible(false);
    showAndPlay(shBadKagiMC);
    Tutility::_playAllMovieClips(spotLightKagiMC);
    showAndPlay(oriMC);
    Tutility::_playAllMovieClips(sekizoActiveMC);
    queueSticker(3);
    changeAnimStat(STEP_KAGI_BAD);
  } else {
    shMimisenSetMC->setVisible(false);
    showAndPlay(shClearMC);
    showAndPlay(oriMC);
    for (auto& c : {sekizoActiveMC, kagiOpenMC, madoWakuOpenMC}) Tutility::_playAllMovieClips(c);
    queueSticker(4);
    changeAnimStat(STEP_CLEAR);
  }
}

bool STAGE_KAITO::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  // Not while the close-up is up or closing, until the idle tick that sees it closed.
  if (itemNumberOf(*item) == ITEM_NO_MIMISEN && sekizoBtnKakudaiFlg == 0 && dropOn(*item, shHitAreaMC)) {
    shJwelTapMC->setVisible(false);
    showAndPlay(shMimisenSetMC);
    // Set at the drop, before the animation has finished. The jewel can't be decided in between,
    // since STEP_MIMISEN_SET ignores taps until it returns to idle.
    mimisenFlg = 1;
    moveBtnVisible(false);
    changeAnimStat(STEP_MIMISEN_SET);
    return true;
  }
  return STAGE_BASE::hitCheck(item);
}

// Called with 1 to 4, one number per ending, at the moment the ending is chosen and not when its
// result appears. Does nothing if main or its pro is null.
void STAGE_KAITO::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Listeners go first, while the area pointers are still held. Each area is checked for null
// because a stage whose clips were never bound can be removed too.
void STAGE_KAITO::_remove() {
  if (main && main->myClickManager) {
    for (auto& area : {jwelHitAreaMC, sekizoBtnHitAreaMC, mimisenHitAreaMC, closeHitAreaMC, downBtnHitAreaMC,
                       upBtnHitAreaMC, rightBtnHitAreaMC, leftBtnHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // This is a second owning reference to one of the statue clips and is not bound through CLIPS,
  // so it is dropped separately; left set, it would keep that clip alive.
  sekizoActiveMC.reset();
  STAGE_BASE::_remove();
}
