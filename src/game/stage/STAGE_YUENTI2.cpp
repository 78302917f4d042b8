/*
 * Runs a tap-and-drag puzzle around a cup ride as a step machine driven by animStat. _start sets
 * out the clips and tap areas; after that _loop takes at most one latched tap per tick and acts on
 * it only in STEP_TAIKI. Taps hand out items, and hitCheck turns dropped items into usagiRideFlg
 * and nuigurumiRideFlg. goToStartGame reads those flags, shows the matching ride and moves to a
 * later step, where _loop counts ticks or watches a clip until gotoResult. The clips must be bound
 * through CLIPS first: _start, _loop, hitCheck and goToStartGame do nothing until isBuilt() holds.
 */
#include "game/stage/STAGE_YUENTI2.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/mc/SogankyoUpMC.h"

namespace {

// The toy guest: holding the toy on frame 1, without it on frame 2.
constexpr int NUIGURUMI_HOLD_FRAME = 1;
constexpr int NUIGURUMI_GONE_FRAME = 2;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_YUENTI2> STAGE_YUENTI2::CLIPS{
    {
        {&STAGE_YUENTI2::shNoUsagiMC, "_shNoUsagiMC"},
        {&STAGE_YUENTI2::shUsagiMC, "_shUsagiMC", {.end = true}},
        {&STAGE_YUENTI2::shNuigurumiMC, "_shNuigurumiMC"},
        {&STAGE_YUENTI2::shClearMC, "_shClearMC"},
        {&STAGE_YUENTI2::shNuigurumiSpinMC, "_shNuigurumiSpinMC", {.end = true}},
        {&STAGE_YUENTI2::shZanpoSpinMC, "_shZanpoSpinMC"},
        {&STAGE_YUENTI2::mobuCenterTaikiMC, "_mobuCenterTaikiMC"},
        {&STAGE_YUENTI2::mobuCenterClearMC, "_mobuCenterClearMC"},
        {&STAGE_YUENTI2::mobuLeftTaikiMC, "_mobuLeftTaikiMC"},
        {&STAGE_YUENTI2::mobuRightTaikiMC, "_mobuRightTaikiMC"},
        {&STAGE_YUENTI2::mobuLeftDivideMC, "_mobuLeftDivideMC", {.end = true}},
        {&STAGE_YUENTI2::mobuRightDivideMC, "_mobuRightDivideMC", {.end = true}},
        {&STAGE_YUENTI2::mobuLeftClearMC, "_mobuLeftClearMC", {.labels = {"BALLUUN_START"}, .end = true}},
        {&STAGE_YUENTI2::mobuRightClearMC, "_mobuRightClearMC", {.labels = {"BALLUUN_START"}, .end = true}},
        {&STAGE_YUENTI2::balloonYellowUpMC, "_balloonYellowUpMC", {.end = true}},
        {&STAGE_YUENTI2::balloonOrangeUpMC, "_balloonOrangeUpMC", {.end = true}},
        {&STAGE_YUENTI2::mobuPinkCupMC, "_mobuPinkCupMC"},
        {&STAGE_YUENTI2::mobuBlueCupMC, "_mobuBlueCupMC"},
        {&STAGE_YUENTI2::mobuPinkCupSpinMC, "_mobuPinkCupSpinMC"},
        {&STAGE_YUENTI2::mobuBlueCupSpinMC, "_mobuBlueCupSpinMC"},
        {&STAGE_YUENTI2::mobuPinkCupNuigurumiMC, "_mobuPinkCupNuigurumiMC"},
        {&STAGE_YUENTI2::mobuBlueCupNuigurumiMC, "_mobuBlueCupNuigurumiMC"},
        {&STAGE_YUENTI2::mobuNuigurumiMC, "_mobuNuigurumiMC"},
        {&STAGE_YUENTI2::mobuFlashMC, "_mobuFlashMC"},
        {&STAGE_YUENTI2::balloonPurpleMC, "_balloonPurpleMC"},
        {&STAGE_YUENTI2::balloonBlueMC, "_balloonBlueMC"},
        {&STAGE_YUENTI2::balloonRedMC, "_balloonRedMC"},
        {&STAGE_YUENTI2::balloonDividePurpleMC, "_balloonDividePurpleMC", {.end = true}},
        {&STAGE_YUENTI2::balloonDivideBlueMC, "_balloonDivideBlueMC", {.end = true}},
        {&STAGE_YUENTI2::balloonDivideRedMC, "_balloonDivideRedMC", {.end = true}},
        {&STAGE_YUENTI2::coinFallMC, "_coinFallMC", {.end = true}},
        {&STAGE_YUENTI2::sogankyoMC, "_sogankyoMC"},
        // Only the view's own class will do: without it the wheel could never be seen.
        {&STAGE_YUENTI2::sogankyoUpMC, "_sogankyoUpMC"},
        {&STAGE_YUENTI2::zanpoEndMC, "_zanpoEndMC"},
        {&STAGE_YUENTI2::fadeClipMC, "_fadeMC"},
        {&STAGE_YUENTI2::balloonYellowHitAreaMC, "_balloonYellowHitAreaMC"},
        {&STAGE_YUENTI2::balloonPurpleHitAreaMC, "_balloonPurpleHitAreaMC"},
        {&STAGE_YUENTI2::balloonBlueHitAreaMC, "_balloonBlueHitAreaMC"},
        {&STAGE_YUENTI2::balloonRedHitAreaMC, "_balloonRedHitAreaMC"},
        {&STAGE_YUENTI2::balloonOrangeHitAreaMC, "_balloonOrangeHitAreaMC"},
        {&STAGE_YUENTI2::usagiNuigurumiHitAreaMC, "_usagiNuigurumiHitAreaMC"},
        {&STAGE_YUENTI2::usagiNuigurumiCupHitAreaMC, "_usagiNuigurumiCupHitAreaMC"},
        {&STAGE_YUENTI2::coinHitAreaMC, "_coinHitAreaMC"},
        {&STAGE_YUENTI2::sougankyoHitAreaMC, "_sougankyoHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_YUENTI2_1", "ITEM_BMP_YUENTI2_2", "ITEM_BMP_YUENTI2_3"},
     .sounds = {"SE_BALLUUN_DIVIDE", "SE_KARASU", "SE_OKANE_DROP", "BGM_YUENTI"}}};

void STAGE_YUENTI2::registerChildClasses(rt::Library& library) { SogankyoUpMC::registerClasses(library); }

// Labels and effects share their names, so one entry serves both a label met on a clip through
// passLabel and a direct soundControler call. A label with no entry here gets only what STAGE_BASE
// does with it.
const StageSoundTable STAGE_YUENTI2::SOUND_TABLE = {
    {"SE_BALLUUN_DIVIDE", {StageSound::play("SE_BALLUUN_DIVIDE")}},
    {"SE_KARASU", {StageSound::play("SE_KARASU")}},
    {"SE_OKANE_DROP", {StageSound::play("SE_OKANE_DROP")}},
};

// The 3 covers the item numbers this stage gives out: rabbit 1, toy 2, coin 3.
STAGE_YUENTI2::STAGE_YUENTI2() { initItemArr(3); }

// Sorts the clips into three groups: those standing in the opening scene (setStill), those already
// moving (setWaiting) and those hidden until an event brings them out (setLater). The tap areas
// are registered last, each with the number that _loop later switches on.
void STAGE_YUENTI2::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  // An alias to whichever hero clip is showing, not a clip of its own. changeHero and
  // goToStartGame use it without a null check, so it has to be set before either can run.
  shTaikiMC = shNoUsagiMC;

  shNoUsagiMC->setVisible(true);
  setStill(shNoUsagiMC);
  setLater(shUsagiMC);
  // Hidden by hand instead of with setLater: this clip is only ever swapped in and out by
  // changeHero and never played.
  shNuigurumiMC->setVisible(false);
  setStill(shNuigurumiMC);
  setLater(shClearMC);
  setLater(shNuigurumiSpinMC);
  setLater(shZanpoSpinMC);
  mobuCenterTaikiMC->setVisible(true);
  setStill(mobuCenterTaikiMC);
  setLater(mobuCenterClearMC);
  // The two side guests hold the yellow and orange balloons, so these clips are also what
  // balloon() returns as the shown clip for numbers 1 and 5.
  setWaiting(mobuLeftTaikiMC);
  setWaiting(mobuRightTaikiMC);
  setLater(mobuLeftDivideMC);
  setLater(mobuRightDivideMC);
  setLater(mobuLeftClearMC);
  setLater(mobuRightClearMC);
  setLater(balloonYellowUpMC);
  setLater(balloonOrangeUpMC);
  mobuPinkCupMC->setVisible(true);
  setStill(mobuPinkCupMC);
  mobuBlueCupMC->setVisible(true);
  setStill(mobuBlueCupMC);
  setLater(mobuPinkCupSpinMC);
  setLater(mobuBlueCupSpinMC);
  setLater(mobuPinkCupNuigurumiMC);
  setLater(mobuBlueCupNuigurumiMC);
  // The pose has to agree with the toy's tap area, which starts out shown below; takeNuigurumi and
  // hitCheck change the two together.
  setPose(mobuNuigurumiMC, NUIGURUMI_HOLD_FRAME);
  setStill(mobuNuigurumiMC);
  setLater(mobuFlashMC);
  setWaiting(balloonPurpleMC);
  setWaiting(balloonBlueMC);
  setWaiting(balloonRedMC);
  setLater(balloonDividePurpleMC);
  setLater(balloonDivideBlueMC);
  setLater(balloonDivideRedMC);
  setLater(coinFallMC);
  // The binoculars are art and a tap area at once; they take touches once the coin is in.
  addTapArea(sogankyoMC, TAP_SOGANKYO, true);
  setStill(sogankyoMC);
  pushAnimMC(sogankyoUpMC);
  setLater(zanpoEndMC);
  setFade(fadeClipMC);

  addTapArea(balloonYellowHitAreaMC, TAP_BALLOON_YELLOW, true);
  addTapArea(balloonPurpleHitAreaMC, TAP_BALLOON_PURPLE, true);
  addTapArea(balloonBlueHitAreaMC, TAP_BALLOON_BLUE, true);
  addTapArea(balloonRedHitAreaMC, TAP_BALLOON_RED, true);
  addTapArea(balloonOrangeHitAreaMC, TAP_BALLOON_ORANGE, true);
  addTapArea(usagiNuigurumiHitAreaMC, TAP_NUIGURUMI, true);
  // These two areas start hidden because there is nothing to pick up yet: this one appears when
  // the toy is put in the cup, the coin's when the coin has landed.
  addTapArea(usagiNuigurumiCupHitAreaMC, TAP_NUIGURUMI_CUP, false);
  addTapArea(coinHitAreaMC, TAP_COIN, false);
  // Active from the start, unlike the binoculars themselves: the coin is dropped on the close-up,
  // so opening it cannot wait for the coin.
  addTapArea(sougankyoHitAreaMC, TAP_SOUGANKYO_AREA, true);
}

void STAGE_YUENTI2::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_YUENTI2::swapStartBtn() {
  // The close-up covers the start button, so the ride cannot start while it is open.
  if (sogankyoUpMC) addChild(sogankyoUpMC);
}

// For yellow and orange the shown clip is the whole guest, so popping swaps guest and balloon
// together; the other three balloons have clips of their own. An unknown number gives an empty
// Balloon, and popBalloon tests its null hitArea before it uses the number as an array index.
STAGE_YUENTI2::Balloon STAGE_YUENTI2::balloon(int n) const {
  switch (n) {
    case TAP_BALLOON_YELLOW: return {balloonYellowHitAreaMC, mobuLeftTaikiMC, mobuLeftDivideMC};
    case TAP_BALLOON_PURPLE: return {balloonPurpleHitAreaMC, balloonPurpleMC, balloonDividePurpleMC};
    case TAP_BALLOON_BLUE: return {balloonBlueHitAreaMC, balloonBlueMC, balloonDivideBlueMC};
    case TAP_BALLOON_RED: return {balloonRedHitAreaMC, balloonRedMC, balloonDivideRedMC};
    case TAP_BALLOON_ORANGE: return {balloonOrangeHitAreaMC, mobuRightTaikiMC, mobuRightDivideMC};
    default: return {};
  }
}

void STAGE_YUENTI2::popBalloon(int n) {
  Balloon b = balloon(n);
  // The area hides at the pop, so a balloon pops once; a tap latched just before counts once.
  if (!b.hitArea || balloonDvideVec[std::size_t(n)] == 1) return;
  b.hitArea->setVisible(false);
  hideAndStop(b.shown);
  showAndPlay(b.divide);
  soundControler("SE_BALLUUN_DIVIDE");
  // Kept for the CLEAR ending: entries 1 and 5 tell guestToClear and STEP_CLEAR_DELAY whether that
  // guest still has a balloon to let go.
  balloonDvideVec[std::size_t(n)] = 1;
  // Only the purple one matters: it held the coin.
  if (n == TAP_BALLOON_PURPLE) {
    // Only the fall starts here. The flag makes _loop watch the clip and open the coin's tap area
    // at its last frame, so the coin cannot be taken in mid-air.
    showAndPlay(coinFallMC);
    coinFallFlg = 1;
  }
}

// Switches visibility only; a clip that has to move must be started by the caller, as hitCheck
// does for the rabbit. Hiding before showing also means that passing the current clip again leaves
// it visible.
void STAGE_YUENTI2::changeHero(const std::shared_ptr<rt::Clip>& next) {
  shTaikiMC->setVisible(false);
  shTaikiMC = next;
  shTaikiMC->setVisible(true);
}

// Hiding the area keeps the toy from being handed out twice. Dropping the toy back on the guest in
// hitCheck undoes both the hidden area and the changed pose.
void STAGE_YUENTI2::takeNuigurumi() {
  usagiNuigurumiHitAreaMC->setVisible(false);
  mobuNuigurumiMC->gotoAndStop(NUIGURUMI_GONE_FRAME);
  getItem(ITEM_NO_NUIGURUMI);
}

// Puts the empty cup back as the drop target. Clearing the flag matters as much as the picture,
// because hitCheck refuses the rabbit while it is set.
void STAGE_YUENTI2::takeNuigurumiFromCup() {
  usagiNuigurumiCupHitAreaMC->setVisible(false);
  changeHero(shNoUsagiMC);
  nuigurumiRideFlg = 0;
  getItem(ITEM_NO_NUIGURUMI);
}

void STAGE_YUENTI2::takeCoin() {
  coinHitAreaMC->setVisible(false);
  coinFallMC->setVisible(false);
  getItem(ITEM_NO_MONEY);
}

void STAGE_YUENTI2::openSogankyo() {
  // Blocks drops on the hero and the guest while the close-up is open; _loop clears it when the
  // close-up reports popCloseFlg.
  popUpFlg = 1;
  sogankyoUpMC->kakudaiStart();
}

void STAGE_YUENTI2::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read before the step is looked at, so a tap made during a fade or an ending is thrown away
  // instead of waiting for a later tick.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      if (coinFallFlg == 1) {
        passLabel(coinFallMC);
        if (atLastFrame(coinFallMC)) {
          // Without this reset the clip, resting on its last frame, would show the area again on
          // the next tick, even after takeCoin had hidden it.
          coinFallFlg = 0;
          coinHitAreaMC->setVisible(true);
        }
      }
      if (usagiRideFlg == 1) {
        passLabel(shUsagiMC);
        if (atLastFrame(shUsagiMC)) {
          // Moving on from 1 to 2 makes this block run once per seating, and the start button
          // comes back only now that the climb is over.
          usagiRideFlg = 2;
          startBtnVisible(true);
        }
      }
      // The close-up is ticked from here and answers through two public fields, getItemNo and
      // popCloseFlg. The stage zeroes each one as it reads it; otherwise the rabbit would be
      // handed out again on the following ticks.
      sogankyoUpMC->play_loop();
      if (sogankyoUpMC->getItemNo > 0) {
        // The rabbit was tapped on the wheel.
        sogankyoUpMC->getItemNo = 0;
        getItem(ITEM_NO_USAGI);
      }
      if (sogankyoUpMC->popCloseFlg > 0) {
        sogankyoUpMC->popCloseFlg = 0;
        popUpFlg = 0;
      }
      break;

    case STEP_ZANPO_DELAY:
      // delayCnt is far past main.fps here, so the fade swaps on its first black tick.
      if (waitTick(3)) {
        fadeStartWithoutHold();
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      // The route must name the step the fade was started from. fadeInTick stops the stage's clips
      // before atBlack runs, so the evening clip has to be started in atBlack or later to keep
      // moving. BlackPause then holds the black for up to fps ticks before the picture returns.
      fadeTick({{
          .route = STEP_ZANPO_DELAY,
          .kind = FadeKind::BlackPause,
          .atBlack = [this] { showAndPlay(zanpoEndMC); },
          .cleared =
              [this] {
                // fadeOutTick has just set delayCnt to 0, so this first call is spaced evenly with
                // those of STEP_ZANPO_END: at 24 fps the next ones fall on counts 24 and 48.
                changeAnimStat(STEP_ZANPO_END);
                soundControler("SE_KARASU");
              },
      }});
      return;

    case STEP_ZANPO_END:
      // The crows call once a second until the result.
      if (waitTickSoundingEverySecond(2.5, "SE_KARASU")) gotoResult("BAD1");
      return;

    // guestToClear has made the rising balloon visible but not started it; that happens here. For
    // a guest whose balloon was popped the rising clip is still hidden, so it is skipped.
    case STEP_CLEAR_DELAY:
      // A guest whose balloon is still up lets it go at the cue of the cheer.
      if (onLabel(mobuLeftClearMC, "BALLUUN_START") && balloonDvideVec[TAP_BALLOON_YELLOW] == 0)
        Tutility::_playAllMovieClips(balloonYellowUpMC);
      if (onLabel(mobuRightClearMC, "BALLUUN_START") && balloonDvideVec[TAP_BALLOON_ORANGE] == 0)
        Tutility::_playAllMovieClips(balloonOrangeUpMC);
      if (waitTick(7)) gotoResult("CLEAR1");
      return;

    case STEP_NUIGURUMI:
      // The label is passed on before the end is tested, so a sound on the last frame is still
      // heard.
      passLabel(shNuigurumiSpinMC);
      if (atLastFrame(shNuigurumiSpinMC)) gotoResult("BAD2");
      return;

    default:
      return;
  }

  // Only STEP_TAIKI gets this far, as the other cases return. Balloon taps are numbered like the
  // balloons, so the tap goes to popBalloon unchanged.
  switch (tap) {
    case TAP_BALLOON_YELLOW:
    case TAP_BALLOON_PURPLE:
    case TAP_BALLOON_BLUE:
    case TAP_BALLOON_RED:
    case TAP_BALLOON_ORANGE:
      popBalloon(tap);
      break;
    case TAP_NUIGURUMI:
      takeNuigurumi();
      break;
    case TAP_NUIGURUMI_CUP:
      takeNuigurumiFromCup();
      break;
    case TAP_COIN:
      takeCoin();
      break;
    case TAP_SOGANKYO:
    case TAP_SOUGANKYO_AREA:
      openSogankyo();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

// True means the item was used. Drops count only in STEP_TAIKI, so the seating flags cannot change
// once goToStartGame has acted on them.
bool STAGE_YUENTI2::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_USAGI:
      // Not through the open close-up, and not into a cup the toy sits in.
      if (popUpFlg != 0 || nuigurumiRideFlg != 0 || !dropOn(*item, shTaikiMC)) return false;
      changeHero(shUsagiMC);
      Tutility::_playAllMovieClips(shUsagiMC);
      usagiRideFlg = 1;
      nuigurumiRideFlg = 0;
      // Not while he climbs in: the ride would start with the rabbit half aboard.
      startBtnVisible(false);
      return true;

    case ITEM_NO_NUIGURUMI:
      if (popUpFlg != 0) return false;
      // The cup is tried before the guest. With the rabbit aboard this test fails and control
      // falls through, so the toy can still be given back.
      if (usagiRideFlg == 0 && dropOn(*item, shTaikiMC)) {
        changeHero(shNuigurumiMC);
        // Lets the toy be tapped out of the cup again, which leads to takeNuigurumiFromCup.
        usagiNuigurumiCupHitAreaMC->setVisible(true);
        nuigurumiRideFlg = 1;
        return true;
      }
      // Given back: the guest holds the toy again (the area is tested while hidden).
      if (dropOn(*item, usagiNuigurumiHitAreaMC)) {
        usagiNuigurumiHitAreaMC->setVisible(true);
        mobuNuigurumiMC->gotoAndStop(NUIGURUMI_HOLD_FRAME);
        return true;
      }
      return false;

    case ITEM_NO_MONEY:
      // The coin is judged by the close-up, not by the stage: it must report a non-zero state and
      // accept the drop itself. popUpFlg is not consulted, as this is the one item meant for the
      // open view.
      if (sogankyoUpMC->getStat() == 0 || !sogankyoUpMC->hitCheck(item)) return false;
      coinHitAreaMC->setVisible(false);
      Tutility::toEnabled(sogankyoMC, true);
      return true;

    default:
      return false;
  }
}

void STAGE_YUENTI2::guestToClear(int balloonNo, const std::shared_ptr<rt::Clip>& taiki,
                                 const std::shared_ptr<rt::Clip>& divide, const std::shared_ptr<rt::Clip>& balloonUp,
                                 const std::shared_ptr<rt::Clip>& clear) {
  // The guest is showing one of two clips, and that one must go before the cheer appears. With
  // yellow popped, divide is hidden and balloonUp stays hidden; otherwise taiki is hidden and
  // balloonUp waits, visible, for its cue.
  if (balloonDvideVec[std::size_t(balloonNo)] == 1) {
    hideAndStop(divide);
  } else {
    hideAndStop(taiki);
    // It rises at the cheer's cue (STEP_CLEAR_DELAY).
    balloonUp->setVisible(true);
  }
  showAndPlay(clear);
}

// Hides only the resting cups, so it works once per ride, starting from the waiting scene; each
// ending calls it a single time.
void STAGE_YUENTI2::cupsTo(const std::shared_ptr<rt::Clip>& pink, const std::shared_ptr<rt::Clip>& blue) {
  mobuPinkCupMC->setVisible(false);
  mobuBlueCupMC->setVisible(false);
  showAndPlay(pink);
  showAndPlay(blue);
}

// Leaves STEP_TAIKI on every path through the endings, so a second start is refused with false.
bool STAGE_YUENTI2::goToStartGame() {
  if (!isBuilt() || animStat != STEP_TAIKI) return false;
  endFooterDown();
  shTaikiMC->setVisible(false);
  // The waits that follow count up in delayCnt; a leftover value would cut them short.
  delayCnt = 0;

  // hitCheck never lets both flags be set together, so the order of these tests does not decide
  // between rabbit and toy. Any value above 0 counts, including 1, but the start button is hidden
  // while he climbs in.
  if (usagiRideFlg > 0) {
    showAndPlay(shClearMC);
    mobuCenterTaikiMC->setVisible(false);
    showAndPlay(mobuCenterClearMC);
    guestToClear(TAP_BALLOON_YELLOW, mobuLeftTaikiMC, mobuLeftDivideMC, balloonYellowUpMC, mobuLeftClearMC);
    guestToClear(TAP_BALLOON_ORANGE, mobuRightTaikiMC, mobuRightDivideMC, balloonOrangeUpMC, mobuRightClearMC);
    cupsTo(mobuPinkCupSpinMC, mobuBlueCupSpinMC);
    showAndPlay(mobuFlashMC);
    if (main && main->pro) main->pro->setStickerStatGameScene(2);
    changeAnimStat(STEP_CLEAR_DELAY);
  } else if (nuigurumiRideFlg > 0) {
    showAndPlay(shNuigurumiSpinMC);
    cupsTo(mobuPinkCupNuigurumiMC, mobuBlueCupNuigurumiMC);
    if (main && main->pro) main->pro->setStickerStatGameScene(1);
    // This ending is timed by the last frame of shNuigurumiSpinMC, not by delayCnt.
    changeAnimStat(STEP_NUIGURUMI);
  } else {
    // Alone: no sticker for the lonely ride here.
    showAndPlay(shZanpoSpinMC);
    cupsTo(mobuPinkCupSpinMC, mobuBlueCupSpinMC);
    // Also the step the fade later starts from, so it doubles as the route in _loop's fadeTick
    // call.
    changeAnimStat(STEP_ZANPO_DELAY);
  }
  return true;
}

// The close-up is shut down while the stage still points to it, and only then are the bound clips
// released. shTaikiMC is not listed in CLIPS, so it is reset by hand; otherwise it would go on
// holding a hero clip.
void STAGE_YUENTI2::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (sogankyoUpMC) sogankyoUpMC->_remove();
  releaseClips();
  shTaikiMC.reset();
  balloonDvideVec.fill(0);
  STAGE_BASE::_remove();
}
