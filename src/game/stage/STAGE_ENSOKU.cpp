#include "game/stage/STAGE_ENSOKU.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "runtime/asset_needs.h"

namespace {

// What the stage keys on in its art; the asset check proves it all exists.
const rt::AssetNeeds kNeeds{{
    .symbol = STAGE_ENSOKU::SYMBOL,
    .paths = {"_shSitMigiMC", "_shSitMigiMC._shMC", "_shSitHidariMC", "_shSitHidariMC._shMC", "_kabanMigiMC",
              "_kabanMigiMC._kabanMC", "_kabanHidariMC", "_kabanHidariMC._kabanMC", "_shToireGoZenhanMC",
              "_shToireGoKohanMC", "_shBentoOkuMC", "_shYokyaKidukiMC", "_shTaberaretaMC", "_yokyaTaikiMC",
              "_yokyaDirectBentoMC", "_yokyaDirectBentoMC._yokyaMC", "_yokyaOnakaIppaiMC", "_yokyaClearMC",
              "_mobuHidariMC", "_mobuOkuMC", "_mobuCenterMC", "_bentoYokyaMC", "_kirikabuHidariMC", "_toireEndMC",
              "_toireEndMC._doorMC", "_toireEndMC._shMC", "_clearEndMC", "_toireHitAreaMC", "_kabanHitAreaMC",
              "_shMigiHitAreaMC", "_shHidariHitAreaMC", "_yokyaHitAreaMC", "_fadeMC"},
    .labels = {"_shToireGoKohanMC:FADE_IN", "_yokyaDirectBentoMC:FADE_IN", "_shBentoOkuMC:FADE_IN"},
    .bitmaps = {"ITEM_BMP_ENSOKU_1"},
    .sounds = {"SE_EAT", "SE_TOMERU", "SE_ONAKA", "SE_ZIPPER_UP", "SE_ZIPPER_DOWN", "SE_TUTI_WALK", "SE_CHAR_TAP",
               "BGM_MAIN"},
    .owner = STAGE_ENSOKU::SYMBOL,
}};

}  // namespace

const StageSoundTable STAGE_ENSOKU::SOUND_TABLE = {
    {"SE_EAT", {StageSound::play("SE_EAT")}},
    {"SE_TOMERU", {StageSound::play("SE_TOMERU")}},
    {"SE_ONAKA", {StageSound::play("SE_ONAKA")}},
    {"SE_ZIPPER_UP", {StageSound::play("SE_ZIPPER_UP")}},
    {"SE_ZIPPER_DOWN", {StageSound::play("SE_ZIPPER_DOWN")}},
    {"SE_TUTI_WALK", {StageSound::play("SE_TUTI_WALK")}},
    {"STOP_SE_TUTI_WALK", {StageSound::stop("SE_TUTI_WALK")}},
};

STAGE_ENSOKU::STAGE_ENSOKU() { initItemArr(1); }

void STAGE_ENSOKU::bindClips() {
  shSitMigiMC = bindClip("_shSitMigiMC");
  shSitMigiShMC = bindClip("_shSitMigiMC._shMC");
  shSitHidariMC = bindClip("_shSitHidariMC");
  shSitHidariShMC = bindClip("_shSitHidariMC._shMC");
  kabanMigiMC = bindClip("_kabanMigiMC");
  kabanMigiKabanMC = bindClip("_kabanMigiMC._kabanMC");
  kabanHidariMC = bindClip("_kabanHidariMC");
  kabanHidariKabanMC = bindClip("_kabanHidariMC._kabanMC");
  shToireGoZenhanMC = bindClip("_shToireGoZenhanMC");
  shToireGoKohanMC = bindClip("_shToireGoKohanMC");
  shBentoOkuMC = bindClip("_shBentoOkuMC");
  shYokyaKidukiMC = bindClip("_shYokyaKidukiMC");
  shTaberaretaMC = bindClip("_shTaberaretaMC");
  yokyaTaikiMC = bindClip("_yokyaTaikiMC");
  yokyaDirectBentoMC = bindClip("_yokyaDirectBentoMC");
  yokyaOnakaIppaiMC = bindClip("_yokyaOnakaIppaiMC");
  yokyaClearMC = bindClip("_yokyaClearMC");
  mobuHidariMC = bindClip("_mobuHidariMC");
  mobuOkuMC = bindClip("_mobuOkuMC");
  mobuCenterMC = bindClip("_mobuCenterMC");
  bentoYokyaMC = bindClip("_bentoYokyaMC");
  kirikabuHidariMC = bindClip("_kirikabuHidariMC");
  toireEndMC = bindClip("_toireEndMC");
  toireEndDoorMC = bindClip("_toireEndMC._doorMC");
  toireEndShMC = bindClip("_toireEndMC._shMC");
  clearEndMC = bindClip("_clearEndMC");
  toireHitAreaMC = bindClip("_toireHitAreaMC");
  kabanHitAreaMC = bindClip("_kabanHitAreaMC");
  shMigiHitAreaMC = bindClip("_shMigiHitAreaMC");
  shHidariHitAreaMC = bindClip("_shHidariHitAreaMC");
  yokyaHitAreaMC = bindClip("_yokyaHitAreaMC");
  fadeClipMC = bindClip("_fadeMC");
}

void STAGE_ENSOKU::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The hero sits on tile 2 in his end pose; the tile-1 seat waits for his walk.
  setLater(shSitMigiMC);
  shSitMigiMC->setVisible(true);
  setPose(shSitMigiMC);
  setLater(shSitHidariMC);
  setLater(kabanMigiMC);
  kabanMigiMC->setVisible(true);
  setPose(kabanMigiMC);
  setPose(kabanMigiKabanMC, KABAN_SHUT);
  setLater(kabanHidariMC);

  setLater(shToireGoZenhanMC);
  setLater(shToireGoKohanMC);
  setLater(shBentoOkuMC);
  setLater(shYokyaKidukiMC);
  shTaberaretaMC->setVisible(false);
  setStill(shTaberaretaMC);
  setWaiting(yokyaTaikiMC);
  setLater(yokyaDirectBentoMC);
  setLater(yokyaOnakaIppaiMC);
  setLater(yokyaClearMC);
  setWaiting(mobuHidariMC);
  setWaiting(mobuOkuMC);
  setWaiting(mobuCenterMC);
  setStill(bentoYokyaMC);
  setStill(kirikabuHidariMC);
  setLater(toireEndMC);
  setLater(clearEndMC);

  addTapArea(toireHitAreaMC, TAP_TOIRE, true);
  addTapArea(kabanHitAreaMC, TAP_KABAN, true);
  addTapArea(shMigiHitAreaMC, TAP_SH, true);
  addTapArea(shHidariHitAreaMC, TAP_SH, false);
  addTapArea(yokyaHitAreaMC, TAP_YOKYA, false);
  setFade(fadeClipMC);

  shSitMC = shSitMigiMC;
  haveBentoFlg = 0;
  applyBentoState();
}

void STAGE_ENSOKU::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_ENSOKU::applyBentoState() {
  const int frame = haveBentoFlg == 1 ? 2 : 1;
  setPose(shSitMigiShMC, frame);
  setPose(shSitHidariShMC, frame);
  yokyaHitAreaMC->setVisible(haveBentoFlg == 1);
}

void STAGE_ENSOKU::queueSticker(int local) {
  if (main && main->pro) main->pro->setStickerStatGameScene(local);
}

void STAGE_ENSOKU::setUpWalk() {
  const bool toHidari = tileNowNo == 1;
  auto& seat = toHidari ? shSitHidariMC : shSitMigiMC;
  auto& kaban = toHidari ? kabanHidariMC : kabanMigiMC;
  auto& area = toHidari ? shHidariHitAreaMC : shMigiHitAreaMC;
  auto& oldSeat = toHidari ? shSitMigiMC : shSitHidariMC;
  auto& oldKaban = toHidari ? kabanMigiMC : kabanHidariMC;
  auto& oldArea = toHidari ? shMigiHitAreaMC : shHidariHitAreaMC;

  seat->setVisible(true);
  seat->gotoAndPlay(2);
  kaban->setVisible(true);
  kaban->gotoAndPlay(2);
  area->setVisible(true);
  shSitMC = seat;

  oldSeat->setVisible(false);
  oldKaban->setVisible(false);
  // Left behind on tile 2, the rucksack zips itself shut; the tile-1 one is never opened.
  if (toHidari) setPose(kabanMigiKabanMC, KABAN_SHUT);
  oldArea->setVisible(false);
}

void STAGE_ENSOKU::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      if (tileMoveFlg == 1) {
        yokoShMoveFlg = 1;
        changeAnimStat(STEP_MOVE);
      }
      if (tileNowNo == 1) passLabel(yokyaTaikiMC);
      break;

    case STEP_MOVE:
      moveBtnVisible(false);
      if (yokoShMoveFlg == 1) {
        yokoShMoveFlg = 0;
        setUpWalk();
      }
      if (!seatPlaying()) {
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_TOIRE_GO_ZENHAN:
      if (atLastFrame(shToireGoZenhanMC)) {
        shToireGoZenhanMC->setVisible(false);
        shToireGoZenhanMC->stop();
        shToireGoKohanMC->setVisible(true);
        shToireGoKohanMC->play();
        playSE("SE_TUTI_WALK");
        changeAnimStat(STEP_TOIRE_GO_KOHAN);
      }
      return;

    case STEP_TOIRE_GO_KOHAN:
      if (onLabel(shToireGoKohanMC, "FADE_IN")) {
        fadeStart();
        soundControler("STOP_SE_TUTI_WALK");
      }
      return;

    case STEP_TOIRE_DELAY:
      passLabel(toireEndShMC);
      if (atLastFrame(toireEndDoorMC)) gotoResult("BAD1");
      return;

    case STEP_YOKYA_BENTO_EAT:
      passLabel(yokyaDirectBentoMC);
      if (onLabel(yokyaDirectBentoMC, "FADE_IN")) fadeStart();
      return;

    case STEP_YOKYA_BENTO_DELAY:
      if (waitTick(2.5)) gotoResult("BAD2");
      return;

    case STEP_SH_KIDUKU:
      if (atLastFrame(shYokyaKidukiMC)) {
        shYokyaKidukiMC->setVisible(false);
        shYokyaKidukiMC->stop();
        shBentoOkuMC->setVisible(true);
        shBentoOkuMC->play();
        kabanHidariMC->setVisible(false);
        yokyaTaikiMC->setVisible(false);
        yokyaTaikiMC->stop();
        yokyaClearMC->setVisible(true);
        yokyaClearMC->play();
        changeAnimStat(STEP_SH_TUKAMARE);
      }
      return;

    case STEP_SH_TUKAMARE:
      passLabel(yokyaClearMC);
      if (onLabel(shBentoOkuMC, "FADE_IN")) fadeStart();
      return;

    case STEP_CLEAR_DELAY:
      if (waitTick(2.5)) gotoResult("CLEAR1");
      return;

    case STEP_FADE_IN:
    case STEP_FADE_OUT:
    case STEP_FADE_DELAY:
      fadeTick({
          {.route = STEP_TOIRE_GO_KOHAN,
           .atBlack = [this] { toireEndMC->setVisible(true); },
           .cleared =
               [this] {
                 // The end scene's door and hero run on their own: the whole tree plays.
                 Tutility::_playAllMovieClips(toireEndMC);
                 changeAnimStat(STEP_TOIRE_DELAY);
               }},
          {.route = STEP_YOKYA_BENTO_EAT,
           .atBlack =
               [this] {
                 shSitHidariMC->setVisible(false);
                 kabanHidariMC->setVisible(false);
                 shTaberaretaMC->setVisible(true);
                 yokyaDirectBentoMC->setVisible(false);
                 yokyaOnakaIppaiMC->setVisible(true);
                 yokyaOnakaIppaiMC->play();
               },
           .cleared =
               [this] {
                 delayCnt = 0;
                 changeAnimStat(STEP_YOKYA_BENTO_DELAY);
               }},
          {.route = STEP_SH_TUKAMARE,
           .atBlack =
               [this] {
                 clearEndMC->setVisible(true);
                 clearEndMC->play();
               },
           .cleared =
               [this] {
                 delayCnt = 0;
                 changeAnimStat(STEP_CLEAR_DELAY);
               }},
      });
      return;

    default:
      return;
  }

  // Taps latched while the tiles slide are lost: the hero is about to walk.
  if (tileMoveFlg == 1) return;

  switch (tap) {
    case TAP_TOIRE: tapToire(); break;
    case TAP_KABAN: tapKaban(); break;
    case TAP_SH: tapSh(); break;
    case TAP_YOKYA: tapYokya(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

void STAGE_ENSOKU::tapToire() {
  if (shSitMC) shSitMC->setVisible(false);
  shSitMC.reset();
  shToireGoZenhanMC->setVisible(true);
  shToireGoZenhanMC->play();
  kabanMigiMC->setVisible(false);
  kabanHitAreaMC->setVisible(false);
  endFooterDown();
  moveBtnVisible(false);
  soundControler("SE_CHAR_TAP");
  queueSticker(1);
  changeAnimStat(STEP_TOIRE_GO_ZENHAN);
}

void STAGE_ENSOKU::tapKaban() {
  const int frame = kabanMigiKabanMC->currentFrame();
  if (!getHaveItem(ITEM_NO_BENTO)) {
    if (frame == KABAN_SHUT) {
      setPose(kabanMigiKabanMC, KABAN_WITH_BENTO);
      soundControler("SE_ZIPPER_DOWN");
    } else if (frame == KABAN_WITH_BENTO) {
      setPose(kabanMigiKabanMC, KABAN_EMPTY);
      getItem(ITEM_NO_BENTO);
    }
  } else {
    if (frame == KABAN_SHUT) {
      setPose(kabanMigiKabanMC, KABAN_EMPTY);
      soundControler("SE_ZIPPER_DOWN");
    } else if (frame == KABAN_EMPTY) {
      setPose(kabanMigiKabanMC, KABAN_SHUT);
      soundControler("SE_ZIPPER_UP");
    }
  }
}

void STAGE_ENSOKU::tapSh() {
  if (haveBentoFlg != 1 || seatPlaying()) return;
  haveBentoFlg = 0;
  applyBentoState();
  // The box goes back into the item bar.
  getItem(ITEM_NO_BENTO);
}

void STAGE_ENSOKU::tapYokya() {
  soundControler("SE_CHAR_TAP");
  shSitHidariMC->setVisible(false);
  shYokyaKidukiMC->setVisible(true);
  shYokyaKidukiMC->play();
  endFooterDown();
  moveBtnVisible(false);
  queueSticker(3);
  changeAnimStat(STEP_SH_KIDUKU);
}

bool STAGE_ENSOKU::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) != ITEM_NO_BENTO) return false;
  // The hero cannot take the box while he walks.
  if (seatPlaying()) return false;

  for (auto& seat : {shSitMigiMC, shSitHidariMC}) {
    if (dropOn(*item, seat)) {
      haveBentoFlg = 1;
      applyBentoState();
      return true;
    }
  }
  if (dropOn(*item, yokyaTaikiMC)) {
    yokyaTaikiMC->setVisible(false);
    yokyaTaikiMC->stop();
    yokyaDirectBentoMC->setVisible(true);
    yokyaDirectBentoMC->play();
    endFooterDown();
    moveBtnVisible(false);
    queueSticker(2);
    changeAnimStat(STEP_YOKYA_BENTO_EAT);
    return true;
  }
  return false;
}

void STAGE_ENSOKU::_remove() {
  Tutility::_stopAllMovieClips(this);
  for (auto* ref :
       {&shSitMigiMC, &shSitMigiShMC, &shSitHidariMC, &shSitHidariShMC, &kabanMigiMC, &kabanMigiKabanMC,
        &kabanHidariMC, &kabanHidariKabanMC, &shToireGoZenhanMC, &shToireGoKohanMC, &shBentoOkuMC, &shYokyaKidukiMC,
        &shTaberaretaMC, &yokyaTaikiMC, &yokyaDirectBentoMC, &yokyaOnakaIppaiMC, &yokyaClearMC, &mobuHidariMC,
        &mobuOkuMC, &mobuCenterMC, &bentoYokyaMC, &kirikabuHidariMC, &toireEndMC, &toireEndDoorMC, &toireEndShMC,
        &clearEndMC, &toireHitAreaMC, &kabanHitAreaMC, &shMigiHitAreaMC, &shHidariHitAreaMC, &yokyaHitAreaMC,
        &fadeClipMC, &shSitMC})
    ref->reset();
  STAGE_BASE::_remove();
}
