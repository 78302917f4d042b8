/*
 * Runs a one-room puzzle as a step machine: _start lays out the day picture with its tap and drop
 * areas, _loop works through animStat, and hitCheck starts an ending when a carried item lands on
 * its target. Taps collect items and count only in STEP_TAIKI, which hitCheck demands too, so a
 * running scene is not interrupted. The four endings share one path: a drop plays a clip, its
 * FADE_START label calls fadeStart, fadeWork changes the picture at black, and the step set
 * afterwards waits for the result. The phone ending needs an order: cable plugged in, flat phone
 * charged, charged phone picked up and handed over.
 */
#include "game/stage/STAGE_HOLIDAY.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_HOLIDAY> STAGE_HOLIDAY::CLIPS{
    {
        {&STAGE_HOLIDAY::shTaikiMC, "_shTaikiMC"},
        {&STAGE_HOLIDAY::shMakuraEndFadeMC, "_shMakuraEndFadeMC",
         {.labels = {"NERU_START", "FADE_START"}, .end = true}},
        {&STAGE_HOLIDAY::shMakuraEndMC, "_shMakuraEndMC", {.end = true}},
        {&STAGE_HOLIDAY::shBodogeEndFadeMC, "_shBodogeEndFadeMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_HOLIDAY::shBodogeEndMC, "_shBodogeEndMC"},
        {&STAGE_HOLIDAY::shTrumpEndFadeMC, "_shTrumpEndFadeMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_HOLIDAY::shTrumpEndMC, "_shTrumpEndMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HOLIDAY::shSumahoFadeMC, "_shSumahoFadeMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_HOLIDAY::bedMC, "_bedMC"},
        {&STAGE_HOLIDAY::tableMC, "_tableMC"},
        {&STAGE_HOLIDAY::gomibakoMC, "_gomibakoMC"},
        {&STAGE_HOLIDAY::calendarMC, "_calendarMC"},
        {&STAGE_HOLIDAY::zabutonLeftMC, "_zabutonLeftMC"},
        {&STAGE_HOLIDAY::benkyoDeskMC, "_benkyoDeskMC"},
        {&STAGE_HOLIDAY::makuraMC, "_makuraMC"},
        {&STAGE_HOLIDAY::sumahoKireMC, "_sumahoKireMC"},
        {&STAGE_HOLIDAY::sumahoChargeMC, "_sumahoChargeMC", {.end = true}},
        {&STAGE_HOLIDAY::hutonTaikiMC, "_hutonTaikiMC"},
        {&STAGE_HOLIDAY::windowHiruMC, "_windowHiruMC"},
        {&STAGE_HOLIDAY::tokeiHiruMC, "_tokeiHiruMC"},
        {&STAGE_HOLIDAY::windowYoruMC, "_windowYoruMC"},
        {&STAGE_HOLIDAY::tokeiYoruMC, "_tokeiYoruMC"},
        {&STAGE_HOLIDAY::yoruFilterMC, "_yoruFilterMC"},
        {&STAGE_HOLIDAY::zabutonRightMC, "_zabutonRightMC", {.end = true}},
        {&STAGE_HOLIDAY::bodogeTaikiMC, "_bodogeTaikiMC"},
        {&STAGE_HOLIDAY::bodogeFadeMC, "_bodogeFadeMC"},
        {&STAGE_HOLIDAY::bodogeFadeAtoMC, "_bodogeFadeAtoMC"},
        {&STAGE_HOLIDAY::cableConectMC, "_cableConectMC"},
        {&STAGE_HOLIDAY::hikidasiLeftMC, "_benkyoDeskMC._hikidasiLeftMC"},
        {&STAGE_HOLIDAY::hikidasiRightMC, "_benkyoDeskMC._hikidasiRightMC"},
        {&STAGE_HOLIDAY::cableMC, "_benkyoDeskMC._cableMC"},
        {&STAGE_HOLIDAY::trumpTaikiMC, "_trumpTaikiMC"},
        {&STAGE_HOLIDAY::trumpFadeMC, "_trumpFadeMC"},
        {&STAGE_HOLIDAY::trumpFadeAtoMC, "_trumpFadeAtoMC", {.end = true}},
        {&STAGE_HOLIDAY::clearEndMC, "_clearEndMC", {.end = true}},
        {&STAGE_HOLIDAY::shClearMC, "_clearEndMC._shClearMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HOLIDAY::fadeClipMC, "_fadeMC"},
        {&STAGE_HOLIDAY::hikidasiLeftHitAreaMC, "_hikidasiLeftHitAreaMC"},
        {&STAGE_HOLIDAY::hikidasiRightHitAreaMC, "_hikidasiRightHitAreaMC"},
        {&STAGE_HOLIDAY::makuraHitAreaMC, "_makuraHitAreaMC"},
        {&STAGE_HOLIDAY::zabutonHitAreaMC, "_zabutonHitAreaMC"},
        {&STAGE_HOLIDAY::sumahoChargeHitAreaMC, "_sumahoChargeHitAreaMC"},
        {&STAGE_HOLIDAY::trumpHitAreaMC, "_trumpHitAreaMC"},
        {&STAGE_HOLIDAY::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_HOLIDAY::konsentoHitAreaMC, "_konsentoHitAreaMC"},
        {&STAGE_HOLIDAY::konsentoSentanHitAreaMC, "_konsentoSentanHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_HOLIDAY_1", "ITEM_BMP_HOLIDAY_2", "ITEM_BMP_HOLIDAY_3", "ITEM_BMP_HOLIDAY_4",
                 "ITEM_BMP_HOLIDAY_5", "ITEM_BMP_HOLIDAY_6"},
     .sounds = {"SE_HUSUMA_OPEN", "SE_HUSUMA_CLOSE", "SE_HUTOIN_IN", "SE_TRUMP_KUZURE", "SE_ROULETTE",
                "SE_HUTON_DOKERU", "SE_SUMAHO_VIBE", "SE_HUKURO"}}};

// SE_ROULETTE_1 and SE_ROULETTE_2 are further labels for the one SE_ROULETTE sound, so only that
// sound stands in the asset needs above. A sound added here has to be listed there as well.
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

// The six matches the item numbers 1 to 6 and the six ITEM_BMP_HOLIDAY bitmaps; a new item has to
// raise all three together.
STAGE_HOLIDAY::STAGE_HOLIDAY() { initItemArr(6); }

void STAGE_HOLIDAY::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  // Two local helpers for clips that are only shown or hidden as a whole and are not started by
  // the stage's own code.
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
  // The pillow and the flat phone under it are both on show from the start; hiding the pillow is
  // all it takes to uncover the phone.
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
  // Done by hand since this clip must be visible, stopped and in the pause registry at once.
  // onZabuton reads its frame and playing state, so it must not move before the first tap.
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

  // shClearMC is a child of this clip, so stopping the whole tree here keeps its RESULT_START
  // label from passing before the phone ending has begun.
  clearEndMC->setVisible(false);
  Tutility::_stopAllMovieClips(clearEndMC);
  pushAnimMC(clearEndMC);
  setFade(fadeClipMC);

  // The last argument tells whether the area can be tapped from the start. Only the charging phone
  // begins with false; _loop makes its area visible when the charge clip reaches its last frame.
  addTapArea(hikidasiLeftHitAreaMC, TAP_HIKIDASI_LEFT, true);
  addTapArea(hikidasiRightHitAreaMC, TAP_HIKIDASI_RIGHT, true);
  addTapArea(makuraHitAreaMC, TAP_MAKURA, true);
  addTapArea(zabutonHitAreaMC, TAP_ZABUTON, true);
  addTapArea(sumahoChargeHitAreaMC, TAP_SUMAHO_CHARGE, false);
  addTapArea(trumpHitAreaMC, TAP_TRUMP, true);
  // These three take dropped items and give no tap number: the hero, the wall socket and the free
  // end of the plugged-in cable.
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
  // The tap is read in every step but used only below the switch, which STEP_TAIKI alone reaches
  // by its break. A tap made during a scene therefore does nothing.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    // Entered from hitCheck when the flat phone meets the cable end. It goes back to the idle
    // step, unlike the ending steps, because the charged phone still has to be picked up and given
    // to the hero.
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
    // The label is watched on the child shClearMC, which starts only when fadeWork plays its
    // parent clearEndMC after the fade has cleared.
    case STEP_SUMAHO_DELAY:
      if (onLabel(shClearMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    // Two labels of one clip drive this step: NERU_START changes the bed while the scene is in
    // view, and FADE_START later hands over to the fade. The pillow must be shown again here
    // because onMakura hid it when it was taken.
    case STEP_MAKURA_START:
      if (onLabel(shMakuraEndFadeMC, "NERU_START")) {
        // He crawls into bed: the futon goes, the pillow is back in its place.
        hutonTaikiMC->setVisible(false);
        makuraMC->setVisible(true);
        soundControler("SE_HUTOIN_IN");
      }
      if (onLabel(shMakuraEndFadeMC, "FADE_START")) fadeStart();
      return;
    // This ending waits for the last frame, while the cards and the phone endings wait for a
    // RESULT_START label; the clip's declared asset needs differ in the same way.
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

    // No label is passed on from trumpFadeMC here; the card clip whose labels are passed on is
    // trumpFadeAtoMC, in the next step.
    case STEP_TRUMP_START:
      if (onLabel(shTrumpEndFadeMC, "FADE_START")) fadeStart();
      return;
    case STEP_TRUMP_DELAY:
      passLabel(trumpFadeAtoMC);
      if (onLabel(shTrumpEndMC, "RESULT_START")) gotoResult("BAD2");
      return;

    // The three fade steps share one worker. They end when the matching route's cleared action in
    // fadeWork changes the step.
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

// One tap area walks the drawer through its three states. With the cable not yet taken, the taps
// go 0 to 2 (opened, cable seen), 2 to 1 (cable taken) and 1 to 0 (shut); from then on they
// alternate between 0 and 1.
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

// One area serves two finds in a fixed order. The first tap lacks item 1 and takes the pillow; the
// second has item 1 but lacks item 3 and takes the phone. The area must stay visible after the
// first tap, or the phone could not be reached.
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

// The cushion clip itself holds the state, with no flag: on its first frame a tap starts it, while
// it plays taps are ignored, and on its last frame a tap takes the board game. The playing test
// comes first so that the last frame counts only once the clip has come to rest.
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

// The area is hidden with the phone so that the charged phone can be picked up once only. The
// cable keeps its place on the wall.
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

// Returns true when a drop has been used up by this stage. A drop that misses its target, or comes
// too early, breaks out of the switch and is left to the base class; outside the idle step the
// answer is false at once.
bool STAGE_HOLIDAY::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  // Without a main or pro object the sticker is skipped and the ending still runs.
  auto queueSticker = [this](int k) {
    if (main && main->pro) main->pro->setStickerStatGameScene(k);
  };
  // Both calls are needed, since the clips given to it were set up in _start to wait unseen and
  // stopped.
  auto startEnd = [](const std::shared_ptr<rt::Clip>& c) {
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

    // Plugging in changes no step, so the player can go on at once. The flag it sets is what lets
    // the flat phone be dropped on the cable end.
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

    // Item 4 exists only after onSumahoCharge, so this ending cannot be reached before the cable
    // and charging steps are done.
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
      // Played but not made visible, just as with the board game's map above.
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

// Swaps window and clock as pairs and lays the night filter over the room. Nothing in the stage
// turns it back, so it belongs only in endings that lead to a result.
void STAGE_HOLIDAY::nightSwap() {
  windowHiruMC->setVisible(false);
  tokeiHiruMC->setVisible(false);
  windowYoruMC->setVisible(true);
  tokeiYoruMC->setVisible(true);
  yoruFilterMC->setVisible(true);
}

// Each route is keyed by the step that called fadeStart, so a new fading ending needs an entry
// here. What must not be seen changing goes in atBlack; what the player should see from its
// beginning, and the next step, go in cleared.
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
             // No clip is started here, unlike the other routes: the picture stands still and
             // STEP_BODOGE_DELAY only lets time pass.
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
             // Figure and cards are started together after the black, so that the fall of the
             // cards and the RESULT_START label are both met by STEP_TRUMP_DELAY.
             Tutility::_playAllMovieClips(shTrumpEndMC);
             Tutility::_playAllMovieClips(trumpFadeAtoMC);
             soundControler("SE_HUKURO");
             changeAnimStat(STEP_TRUMP_DELAY);
           }},
  });
}

// The clips are stopped and let go before the base class takes down the rest.
void STAGE_HOLIDAY::_remove() {
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  STAGE_BASE::_remove();
}
