#include "game/stage/STAGE_HOLIDAY.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "runtime/asset_needs.h"

namespace {

// What the stage keys on in its art; the asset check proves it all exists.
const rt::AssetNeeds kNeeds{{
    .symbol = STAGE_HOLIDAY::SYMBOL,
    .paths = {"_shTaikiMC", "_shMakuraEndFadeMC", "_shMakuraEndMC", "_shBodogeEndFadeMC", "_shBodogeEndMC",
              "_shTrumpEndFadeMC", "_shTrumpEndMC", "_shSumahoFadeMC", "_bedMC", "_tableMC", "_gomibakoMC",
              "_calendarMC", "_zabutonLeftMC", "_benkyoDeskMC", "_makuraMC", "_sumahoKireMC", "_sumahoChargeMC",
              "_hutonTaikiMC", "_windowHiruMC", "_tokeiHiruMC", "_windowYoruMC", "_tokeiYoruMC", "_yoruFilterMC",
              "_zabutonRightMC", "_bodogeTaikiMC", "_bodogeFadeMC", "_bodogeFadeAtoMC", "_cableConectMC",
              "_benkyoDeskMC._hikidasiLeftMC", "_benkyoDeskMC._hikidasiRightMC", "_benkyoDeskMC._cableMC",
              "_trumpTaikiMC", "_trumpFadeMC", "_trumpFadeAtoMC", "_clearEndMC", "_clearEndMC._shClearMC", "_fadeMC",
              "_hikidasiLeftHitAreaMC", "_hikidasiRightHitAreaMC", "_makuraHitAreaMC", "_zabutonHitAreaMC",
              "_sumahoChargeHitAreaMC", "_trumpHitAreaMC", "_shHitAreaMC", "_konsentoHitAreaMC",
              "_konsentoSentanHitAreaMC"},
    .labels = {"_shMakuraEndFadeMC:NERU_START", "_shMakuraEndFadeMC:FADE_START", "_shBodogeEndFadeMC:FADE_START",
               "_shTrumpEndFadeMC:FADE_START", "_shTrumpEndMC:RESULT_START", "_shSumahoFadeMC:FADE_START",
               "_clearEndMC._shClearMC:RESULT_START"},
    .bitmaps = {"ITEM_BMP_HOLIDAY_1", "ITEM_BMP_HOLIDAY_2", "ITEM_BMP_HOLIDAY_3", "ITEM_BMP_HOLIDAY_4",
                "ITEM_BMP_HOLIDAY_5", "ITEM_BMP_HOLIDAY_6"},
    .sounds = {"SE_HUSUMA_OPEN", "SE_HUSUMA_CLOSE", "SE_HUTOIN_IN", "SE_TRUMP_KUZURE", "SE_ROULETTE",
               "SE_HUTON_DOKERU", "SE_SUMAHO_VIBE", "SE_HUKURO"},
    .owner = STAGE_HOLIDAY::SYMBOL,
}};

}  // namespace

const StageSoundTable STAGE_HOLIDAY::SOUND_TABLE = {
    {"SE_HUSUMA_OPEN", {StageSound::play("SE_HUSUMA_OPEN")}},
    {"SE_HUSUMA_CLOSE", {StageSound::play("SE_HUSUMA_CLOSE")}},
    {"SE_HUTOIN_IN", {StageSound::play("SE_HUTOIN_IN")}},
    {"SE_TRUMP_KUZURE", {StageSound::play("SE_TRUMP_KUZURE")}},
    {"SE_ROULETTE", {StageSound::play("SE_ROULETTE")}},
    {"SE_ROULETTE_1", {StageSound::play("SE_ROULETTE")}},
    {"SE_ROULETTE_2", {StageSound::play("SE_ROULETTE")}},
    {"SE_HUTON_DOKERU", {StageSound::play("SE_HUTON_DOKERU")}},
    {"SE_SUMAHO_VIBE", {StageSound::play("SE_SUMAHO_VIBE")}},
    {"SE_HUKURO", {StageSound::play("SE_HUKURO")}},
};

STAGE_HOLIDAY::STAGE_HOLIDAY() { initItemArr(6); }

void STAGE_HOLIDAY::bindClips() {
  shTaikiMC = bindClip("_shTaikiMC");
  shMakuraEndFadeMC = bindClip("_shMakuraEndFadeMC");
  shMakuraEndMC = bindClip("_shMakuraEndMC");
  shBodogeEndFadeMC = bindClip("_shBodogeEndFadeMC");
  shBodogeEndMC = bindClip("_shBodogeEndMC");
  shTrumpEndFadeMC = bindClip("_shTrumpEndFadeMC");
  shTrumpEndMC = bindClip("_shTrumpEndMC");
  shSumahoFadeMC = bindClip("_shSumahoFadeMC");
  bedMC = bindClip("_bedMC");
  tableMC = bindClip("_tableMC");
  gomibakoMC = bindClip("_gomibakoMC");
  calendarMC = bindClip("_calendarMC");
  zabutonLeftMC = bindClip("_zabutonLeftMC");
  benkyoDeskMC = bindClip("_benkyoDeskMC");
  makuraMC = bindClip("_makuraMC");
  sumahoKireMC = bindClip("_sumahoKireMC");
  sumahoChargeMC = bindClip("_sumahoChargeMC");
  hutonTaikiMC = bindClip("_hutonTaikiMC");
  windowHiruMC = bindClip("_windowHiruMC");
  tokeiHiruMC = bindClip("_tokeiHiruMC");
  windowYoruMC = bindClip("_windowYoruMC");
  tokeiYoruMC = bindClip("_tokeiYoruMC");
  yoruFilterMC = bindClip("_yoruFilterMC");
  zabutonRightMC = bindClip("_zabutonRightMC");
  bodogeTaikiMC = bindClip("_bodogeTaikiMC");
  bodogeFadeMC = bindClip("_bodogeFadeMC");
  bodogeFadeAtoMC = bindClip("_bodogeFadeAtoMC");
  cableConectMC = bindClip("_cableConectMC");
  hikidasiLeftMC = bindClip("_benkyoDeskMC._hikidasiLeftMC");
  hikidasiRightMC = bindClip("_benkyoDeskMC._hikidasiRightMC");
  cableMC = bindClip("_benkyoDeskMC._cableMC");
  trumpTaikiMC = bindClip("_trumpTaikiMC");
  trumpFadeMC = bindClip("_trumpFadeMC");
  trumpFadeAtoMC = bindClip("_trumpFadeAtoMC");
  clearEndMC = bindClip("_clearEndMC");
  shClearMC = bindClip("_clearEndMC._shClearMC");
  fadeClipMC = bindClip("_fadeMC");

  hikidasiLeftHitAreaMC = bindClip("_hikidasiLeftHitAreaMC");
  hikidasiRightHitAreaMC = bindClip("_hikidasiRightHitAreaMC");
  makuraHitAreaMC = bindClip("_makuraHitAreaMC");
  zabutonHitAreaMC = bindClip("_zabutonHitAreaMC");
  sumahoChargeHitAreaMC = bindClip("_sumahoChargeHitAreaMC");
  trumpHitAreaMC = bindClip("_trumpHitAreaMC");
  shHitAreaMC = bindClip("_shHitAreaMC");
  konsentoHitAreaMC = bindClip("_konsentoHitAreaMC");
  konsentoSentanHitAreaMC = bindClip("_konsentoSentanHitAreaMC");
}

void STAGE_HOLIDAY::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  auto shownStill = [](const std::shared_ptr<rt::Clip>& c) {
    c->setVisible(true);
    setStill(c);
  };
  auto hiddenStill = [](const std::shared_ptr<rt::Clip>& c) {
    c->setVisible(false);
    setStill(c);
  };

  shownStill(shTaikiMC);
  for (auto& c : {shMakuraEndFadeMC, shMakuraEndMC, shBodogeEndFadeMC, shBodogeEndMC, shTrumpEndFadeMC, shTrumpEndMC,
                  shSumahoFadeMC})
    setLater(c);
  for (auto& c : {bedMC, tableMC, gomibakoMC, calendarMC, zabutonLeftMC, benkyoDeskMC}) shownStill(c);
  shownStill(makuraMC);
  shownStill(sumahoKireMC);
  setLater(sumahoChargeMC);
  shownStill(hutonTaikiMC);
  shownStill(windowHiruMC);
  shownStill(tokeiHiruMC);
  hiddenStill(windowYoruMC);
  hiddenStill(tokeiYoruMC);
  hiddenStill(yoruFilterMC);

  // The right cushion waits to be pushed aside: shown, standing on its first frame.
  shownStill(zabutonRightMC);
  Tutility::_stopAllMovieClips(zabutonRightMC);
  pushAnimMC(zabutonRightMC);
  shownStill(bodogeTaikiMC);
  setLater(bodogeFadeMC);
  // The night picture of the board game runs on its own; the swap stops it anyway.
  hiddenStill(bodogeFadeAtoMC);
  hiddenStill(cableConectMC);
  hiddenStill(hikidasiLeftMC);
  hiddenStill(hikidasiRightMC);
  hiddenStill(cableMC);
  shownStill(trumpTaikiMC);
  setLater(trumpFadeMC);
  setLater(trumpFadeAtoMC);

  clearEndMC->setVisible(false);
  Tutility::_stopAllMovieClips(clearEndMC);
  pushAnimMC(clearEndMC);
  setFade(fadeClipMC);

  addTapArea(hikidasiLeftHitAreaMC, TAP_HIKIDASI_LEFT, true);
  addTapArea(hikidasiRightHitAreaMC, TAP_HIKIDASI_RIGHT, true);
  addTapArea(makuraHitAreaMC, TAP_MAKURA, true);
  addTapArea(zabutonHitAreaMC, TAP_ZABUTON, true);
  addTapArea(sumahoChargeHitAreaMC, TAP_SUMAHO_CHARGE, false);
  addTapArea(trumpHitAreaMC, TAP_TRUMP, true);
  for (auto& area : {shHitAreaMC, konsentoHitAreaMC, konsentoSentanHitAreaMC}) {
    setDropArea(area);
    setStill(area);
  }
  // No opening and no retry shortcut: the stage starts in its idle step either way.
}

void STAGE_HOLIDAY::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_HOLIDAY::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_SUMAHO_CHARGE:
      passLabel(sumahoChargeMC);
      if (atLastFrame(sumahoChargeMC)) {
        // Charged: the phone stays on the cable until it is tapped.
        sumahoChargeHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_SUMAHO_START:
      if (onLabel(shSumahoFadeMC, "FADE_START")) fadeStart();
      return;
    case STEP_SUMAHO_DELAY:
      if (onLabel(shClearMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    case STEP_MAKURA_START:
      if (onLabel(shMakuraEndFadeMC, "NERU_START")) {
        // He crawls into bed: the futon goes, the pillow is back in its place.
        hutonTaikiMC->setVisible(false);
        makuraMC->setVisible(true);
        soundControler("SE_HUTOIN_IN");
      }
      if (onLabel(shMakuraEndFadeMC, "FADE_START")) fadeStart();
      return;
    case STEP_MAKURA_DELAY:
      passLabel(shMakuraEndMC);
      if (atLastFrame(shMakuraEndMC)) gotoResult("BAD1");
      return;

    case STEP_BODOGE_START:
      passLabel(bodogeFadeMC);
      if (onLabel(shBodogeEndFadeMC, "FADE_START")) fadeStart();
      return;
    case STEP_BODOGE_DELAY:
      // The night picture stands still; three seconds of it say enough.
      if (waitTick(3)) gotoResult("BAD1");
      return;

    case STEP_TRUMP_START:
      if (onLabel(shTrumpEndFadeMC, "FADE_START")) fadeStart();
      return;
    case STEP_TRUMP_DELAY:
      passLabel(trumpFadeAtoMC);
      if (onLabel(shTrumpEndMC, "RESULT_START")) gotoResult("BAD2");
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
    case TAP_HIKIDASI_LEFT: onHikidasiLeft(); break;
    case TAP_HIKIDASI_RIGHT: onHikidasiRight(); break;
    case TAP_MAKURA: onMakura(); break;
    case TAP_ZABUTON: onZabuton(); break;
    case TAP_SUMAHO_CHARGE: onSumahoCharge(); break;
    case TAP_TRUMP: onTrump(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

void STAGE_HOLIDAY::onHikidasiLeft() {
  switch (hikidasiLeftFlg) {
    case HIKIDASI_CLOSE:
      hikidasiLeftMC->setVisible(true);
      // The cable lies in the drawer until it is taken, however often it is opened.
      if (!getHaveItem(ITEM_NO_CABLE)) {
        cableMC->setVisible(true);
        hikidasiLeftFlg = HIKIDASI_OPEN_CABLE;
      } else {
        hikidasiLeftFlg = HIKIDASI_OPEN;
      }
      soundControler("SE_HUSUMA_OPEN");
      break;
    case HIKIDASI_OPEN:
      hikidasiLeftMC->setVisible(false);
      cableMC->setVisible(false);
      hikidasiLeftFlg = HIKIDASI_CLOSE;
      soundControler("SE_HUSUMA_CLOSE");
      break;
    case HIKIDASI_OPEN_CABLE:
      // Taking the cable leaves the drawer open; the next tap shuts it.
      cableMC->setVisible(false);
      hikidasiLeftFlg = HIKIDASI_OPEN;
      getItem(ITEM_NO_CABLE);
      break;
    default:
      break;
  }
}

void STAGE_HOLIDAY::onHikidasiRight() {
  if (hikidasiRightFlg == 0) {
    hikidasiRightMC->setVisible(true);
    hikidasiRightFlg = 1;
    soundControler("SE_HUSUMA_OPEN");
  } else {
    hikidasiRightMC->setVisible(false);
    hikidasiRightFlg = 0;
    soundControler("SE_HUSUMA_CLOSE");
  }
}

void STAGE_HOLIDAY::onMakura() {
  if (!getHaveItem(ITEM_NO_MAKURA)) {
    makuraMC->setVisible(false);
    getItem(ITEM_NO_MAKURA);
  } else if (!getHaveItem(ITEM_NO_SUMAHO_KIRE)) {
    // Under the pillow lay the flat phone; the spot holds nothing more.
    makuraHitAreaMC->setVisible(false);
    sumahoKireMC->setVisible(false);
    getItem(ITEM_NO_SUMAHO_KIRE);
  }
}

void STAGE_HOLIDAY::onZabuton() {
  if (zabutonRightMC->isPlaying()) return;
  if (atLastFrame(zabutonRightMC)) {
    zabutonHitAreaMC->setVisible(false);
    bodogeTaikiMC->setVisible(false);
    getItem(ITEM_NO_LIFEGAME);
  } else {
    // The first tap pushes the cushion aside; the board game shows under it.
    Tutility::_playAllMovieClips(zabutonRightMC);
  }
}

void STAGE_HOLIDAY::onSumahoCharge() {
  sumahoChargeHitAreaMC->setVisible(false);
  sumahoChargeMC->setVisible(false);
  getItem(ITEM_NO_SUMAHO_SUMI);
}

void STAGE_HOLIDAY::onTrump() {
  trumpTaikiMC->setVisible(false);
  trumpHitAreaMC->setVisible(false);
  getItem(ITEM_NO_TRANP);
}

bool STAGE_HOLIDAY::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  auto queueSticker = [this](int k) {
    if (main && main->pro) main->pro->setStickerStatGameScene(k);
  };
  auto startEnd = [this](const std::shared_ptr<rt::Clip>& c) {
    c->setVisible(true);
    Tutility::_playAllMovieClips(c);
  };

  switch (itemNumberOf(*item)) {
    case ITEM_NO_MAKURA:
      if (!dropOn(*item, shHitAreaMC)) break;
      shTaikiMC->setVisible(false);
      startEnd(shMakuraEndFadeMC);
      endFooterDown();
      changeAnimStat(STEP_MAKURA_START);
      queueSticker(1);
      return true;

    case ITEM_NO_CABLE:
      if (!dropOn(*item, konsentoHitAreaMC)) break;
      cableConectMC->setVisible(true);
      cableSetFlg = 1;
      return true;

    case ITEM_NO_SUMAHO_KIRE:
      // The cable's end exists only once the cable is plugged in.
      if (cableSetFlg == 0 || !dropOn(*item, konsentoSentanHitAreaMC)) break;
      startEnd(sumahoChargeMC);
      changeAnimStat(STEP_SUMAHO_CHARGE);
      return true;

    case ITEM_NO_SUMAHO_SUMI:
      if (!dropOn(*item, shHitAreaMC)) break;
      shTaikiMC->setVisible(false);
      startEnd(shSumahoFadeMC);
      changeAnimStat(STEP_SUMAHO_START);
      queueSticker(4);
      endFooterDown();
      return true;

    case ITEM_NO_LIFEGAME:
      if (!dropOn(*item, shHitAreaMC)) break;
      shTaikiMC->setVisible(false);
      startEnd(shBodogeEndFadeMC);
      // Hidden still: the map shows itself on its own frame.
      Tutility::_playAllMovieClips(bodogeFadeMC);
      changeAnimStat(STEP_BODOGE_START);
      queueSticker(2);
      endFooterDown();
      return true;

    case ITEM_NO_TRANP:
      if (!dropOn(*item, shHitAreaMC)) break;
      shTaikiMC->setVisible(false);
      startEnd(shTrumpEndFadeMC);
      Tutility::_playAllMovieClips(trumpFadeMC);
      changeAnimStat(STEP_TRUMP_START);
      queueSticker(3);
      endFooterDown();
      return true;

    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

void STAGE_HOLIDAY::nightSwap() {
  windowHiruMC->setVisible(false);
  tokeiHiruMC->setVisible(false);
  windowYoruMC->setVisible(true);
  tokeiYoruMC->setVisible(true);
  yoruFilterMC->setVisible(true);
}

void STAGE_HOLIDAY::fadeWork() {
  fadeTick({
      {.route = STEP_SUMAHO_START,
       .kind = FadeKind::Straight,
       .atBlack = [this] { clearEndMC->setVisible(true); },
       .cleared =
           [this] {
             Tutility::_playAllMovieClips(clearEndMC);
             changeAnimStat(STEP_SUMAHO_DELAY);
           }},
      {.route = STEP_MAKURA_START,
       .kind = FadeKind::DelayTick,
       .atBlack =
           [this] {
             shMakuraEndFadeMC->setVisible(false);
             shMakuraEndMC->setVisible(true);
             nightSwap();
           },
       .cleared =
           [this] {
             Tutility::_playAllMovieClips(shMakuraEndMC);
             soundControler("SE_HUKURO");
             changeAnimStat(STEP_MAKURA_DELAY);
           }},
      {.route = STEP_BODOGE_START,
       .kind = FadeKind::DelayTick,
       .atBlack =
           [this] {
             shBodogeEndFadeMC->setVisible(false);
             bodogeFadeMC->setVisible(false);
             shBodogeEndMC->setVisible(true);
             bodogeFadeAtoMC->setVisible(true);
             nightSwap();
           },
       .cleared =
           [this] {
             soundControler("SE_HUKURO");
             changeAnimStat(STEP_BODOGE_DELAY);
           }},
      {.route = STEP_TRUMP_START,
       .kind = FadeKind::DelayTick,
       .atBlack =
           [this] {
             shTrumpEndFadeMC->setVisible(false);
             trumpFadeMC->setVisible(false);
             shTrumpEndMC->setVisible(true);
             trumpFadeAtoMC->setVisible(true);
             nightSwap();
           },
       .cleared =
           [this] {
             Tutility::_playAllMovieClips(shTrumpEndMC);
             Tutility::_playAllMovieClips(trumpFadeAtoMC);
             soundControler("SE_HUKURO");
             changeAnimStat(STEP_TRUMP_DELAY);
           }},
  });
}

void STAGE_HOLIDAY::_remove() {
  Tutility::_stopAllMovieClips(this);
  for (auto* ref :
       {&shTaikiMC, &shMakuraEndFadeMC, &shMakuraEndMC, &shBodogeEndFadeMC, &shBodogeEndMC, &shTrumpEndFadeMC,
        &shTrumpEndMC, &shSumahoFadeMC, &bedMC, &tableMC, &gomibakoMC, &calendarMC, &zabutonLeftMC, &benkyoDeskMC,
        &makuraMC, &sumahoKireMC, &sumahoChargeMC, &hutonTaikiMC, &windowHiruMC, &tokeiHiruMC, &windowYoruMC,
        &tokeiYoruMC, &yoruFilterMC, &zabutonRightMC, &bodogeTaikiMC, &bodogeFadeMC, &bodogeFadeAtoMC, &cableConectMC,
        &hikidasiLeftMC, &hikidasiRightMC, &cableMC, &trumpTaikiMC, &trumpFadeMC, &trumpFadeAtoMC, &clearEndMC,
        &shClearMC, &fadeClipMC, &hikidasiLeftHitAreaMC, &hikidasiRightHitAreaMC, &makuraHitAreaMC, &zabutonHitAreaMC,
        &sumahoChargeHitAreaMC, &trumpHitAreaMC, &shHitAreaMC, &konsentoHitAreaMC, &konsentoSentanHitAreaMC})
    ref->reset();
  STAGE_BASE::_remove();
}
