#include "game/stage/STAGE_KAITO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"

namespace {

const std::string kDial = "_sekizoBtnKakudaiMC._dialogMC.";

// What the stage keys on in its art; the asset check proves it all exists.
const rt::AssetNeeds kNeeds{{
    .symbol = STAGE_KAITO::SYMBOL,
    .paths = {"_shJwelTapMC", "_shMimisenSetMC", "_shBadLaserMC", "_shBadKagiMC", "_shClearMC", "_yokyaJwelTapMC",
              "_kidoriJwelTapMC", "_galJwelTapMC", "_jwelCaseMC", "_keihoLightMC", "_hizyoBellNormalMC",
              "_hizyoBellRingMC", "_spotLightMimisenMC", "_spotLightLaserMC", "_spotLightKagiMC", "_sekizoShitaMC",
              "_sekizoUeMC", "_sekizoMigiMC", "_sekizoHidariMC", "_sekizoShitaLaserMC", "_sekizoBtnMC",
              "_sekizoBtnKakudaiMC", "_sekizoBtnKakudaiMC._dialogMC", "_sekizoBtnKakudaiMC._haikeiMC",
              "_sekizoBtnKakudaiMC._closeHitAreaMC", kDial + "_downBtnHitAreaMC", kDial + "_upBtnHitAreaMC",
              kDial + "_rightBtnHitAreaMC", kDial + "_leftBtnHitAreaMC", "_oriMC", "_kagiOpenMC", "_madoWakuOpenMC",
              "_kaigaMC", "_madoMC", "_partitionMC", "_jwelHitAreaMC", "_sekizoBtnHitAreaMC", "_mimisenHitAreaMC",
              "_shHitAreaMC"},
    .labels = {"_shJwelTapMC:RESULT_START", "_shBadLaserMC:RESULT_START", "_shBadKagiMC:TILE_MOVE",
               "_shBadKagiMC:RESULT_START", "_shClearMC:TILE_MOVE", "_shClearMC:RESULT_START",
               "_sekizoBtnKakudaiMC:POP_OPEN", "_sekizoBtnKakudaiMC:POP_CLOSE"},
    .bitmaps = {"ITEM_BMP_KAITO_1"},
    .sounds = {"SE_KEIHO", "SE_SWITCH", "SE_STONE_MOVE", "SE_SYOMEI", "SE_LASER", "SE_ROYA_CLOSE", "SE_KEY_GASYA",
               "SE_MIMISEN_SET", "SE_KEY_BREAK", "SE_WINDOW_OPEN", "SE_HOSI_KIRARI", "SE_PAKA", "SE_YAKEDO"},
    .owner = STAGE_KAITO::SYMBOL,
}};

}  // namespace

const StageSoundTable STAGE_KAITO::SOUND_TABLE = [] {
  StageSoundTable t;
  addSoundPlays(t, {"SE_KEIHO", "SE_SWITCH", "SE_STONE_MOVE", "SE_SYOMEI", "SE_LASER", "SE_ROYA_CLOSE", "SE_KEY_GASYA",
                    "SE_MIMISEN_SET", "SE_KEY_BREAK", "SE_WINDOW_OPEN", "SE_HOSI_KIRARI", "SE_PAKA", "SE_YAKEDO"});
  addSoundStop(t, "SE_KEIHO");
  return t;
}();

STAGE_KAITO::STAGE_KAITO() { initItemArr(1); }

void STAGE_KAITO::bindClips() {
  shJwelTapMC = bindClip("_shJwelTapMC");
  shMimisenSetMC = bindClip("_shMimisenSetMC");
  shBadLaserMC = bindClip("_shBadLaserMC");
  shBadKagiMC = bindClip("_shBadKagiMC");
  shClearMC = bindClip("_shClearMC");
  yokyaJwelTapMC = bindClip("_yokyaJwelTapMC");
  kidoriJwelTapMC = bindClip("_kidoriJwelTapMC");
  galJwelTapMC = bindClip("_galJwelTapMC");
  jwelCaseMC = bindClip("_jwelCaseMC");
  keihoLightMC = bindClip("_keihoLightMC");
  hizyoBellNormalMC = bindClip("_hizyoBellNormalMC");
  hizyoBellRingMC = bindClip("_hizyoBellRingMC");
  spotLightMimisenMC = bindClip("_spotLightMimisenMC");
  spotLightLaserMC = bindClip("_spotLightLaserMC");
  spotLightKagiMC = bindClip("_spotLightKagiMC");
  sekizoShitaMC = bindClip("_sekizoShitaMC");
  sekizoUeMC = bindClip("_sekizoUeMC");
  sekizoMigiMC = bindClip("_sekizoMigiMC");
  sekizoHidariMC = bindClip("_sekizoHidariMC");
  sekizoShitaLaserMC = bindClip("_sekizoShitaLaserMC");
  sekizoBtnMC = bindClip("_sekizoBtnMC");
  sekizoBtnKakudaiMC = bindClip("_sekizoBtnKakudaiMC");
  dialogMC = bindClip("_sekizoBtnKakudaiMC._dialogMC");
  haikeiMC = bindClip("_sekizoBtnKakudaiMC._haikeiMC");
  oriMC = bindClip("_oriMC");
  kagiOpenMC = bindClip("_kagiOpenMC");
  madoWakuOpenMC = bindClip("_madoWakuOpenMC");
  kaigaMC = bindClip("_kaigaMC");
  madoMC = bindClip("_madoMC");
  partitionMC = bindClip("_partitionMC");

  jwelHitAreaMC = bindClip("_jwelHitAreaMC");
  sekizoBtnHitAreaMC = bindClip("_sekizoBtnHitAreaMC");
  mimisenHitAreaMC = bindClip("_mimisenHitAreaMC");
  closeHitAreaMC = bindClip("_sekizoBtnKakudaiMC._closeHitAreaMC");
  downBtnHitAreaMC = bindClip(kDial + "_downBtnHitAreaMC");
  upBtnHitAreaMC = bindClip(kDial + "_upBtnHitAreaMC");
  rightBtnHitAreaMC = bindClip(kDial + "_rightBtnHitAreaMC");
  leftBtnHitAreaMC = bindClip(kDial + "_leftBtnHitAreaMC");
  shHitAreaMC = bindClip("_shHitAreaMC");
}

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

  sekizoActiveMC = sekizoShitaMC;
  changeAnimStat(STEP_TAIKI);
}

void STAGE_KAITO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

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
        sekizoBtnKakudaiFlg = 0;
        moveBtnVisible(true);
      }
      break;

    case STEP_MIMISEN_SET:
      passLabel(shMimisenSetMC);
      if (atLastFrame(shMimisenSetMC)) {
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
  mimisenHitAreaMC->setVisible(false);
  kaigaMC->gotoAndStop(KAIGA_NO_MIMISEN);
  getItem(ITEM_NO_MIMISEN);
}

void STAGE_KAITO::onSekizoBtnKakudaiClose() {
  // Not while it is still opening or already closing.
  if (sekizoBtnKakudaiMC->isPlaying()) return;
  sekizoBtnKakudaiMC->gotoAndPlay("POP_CLOSE");
}

void STAGE_KAITO::sekizoChangeMuki(int code) {
  soundControler("SE_SWITCH");
  soundControler("SE_STONE_MOVE");
  for (auto& arrow : {downBtnHitAreaMC, upBtnHitAreaMC, rightBtnHitAreaMC, leftBtnHitAreaMC}) arrow->setVisible(true);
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

  const int muki = sekizoBtnMC->currentFrame();
  if (mimisenFlg == 0) {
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
    mimisenFlg = 1;
    moveBtnVisible(false);
    changeAnimStat(STEP_MIMISEN_SET);
    return true;
  }
  return STAGE_BASE::hitCheck(item);
}

void STAGE_KAITO::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_KAITO::_remove() {
  if (main && main->myClickManager) {
    for (auto& area : {jwelHitAreaMC, sekizoBtnHitAreaMC, mimisenHitAreaMC, closeHitAreaMC, downBtnHitAreaMC,
                       upBtnHitAreaMC, rightBtnHitAreaMC, leftBtnHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  for (auto* ref :
       {&shJwelTapMC, &shMimisenSetMC, &shBadLaserMC, &shBadKagiMC, &shClearMC, &yokyaJwelTapMC, &kidoriJwelTapMC,
        &galJwelTapMC, &jwelCaseMC, &keihoLightMC, &hizyoBellNormalMC, &hizyoBellRingMC, &spotLightMimisenMC,
        &spotLightLaserMC, &spotLightKagiMC, &sekizoShitaMC, &sekizoUeMC, &sekizoMigiMC, &sekizoHidariMC,
        &sekizoShitaLaserMC, &sekizoBtnMC, &sekizoBtnKakudaiMC, &dialogMC, &haikeiMC, &oriMC, &kagiOpenMC,
        &madoWakuOpenMC, &kaigaMC, &madoMC, &partitionMC, &jwelHitAreaMC, &sekizoBtnHitAreaMC, &mimisenHitAreaMC,
        &closeHitAreaMC, &downBtnHitAreaMC, &upBtnHitAreaMC, &rightBtnHitAreaMC, &leftBtnHitAreaMC, &shHitAreaMC,
        &sekizoActiveMC})
    ref->reset();
  STAGE_BASE::_remove();
}
