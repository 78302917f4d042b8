/*
 * Runs a classroom puzzle as a per-tick state machine with four items and three results: CLEAR1,
 * BAD1 and BAD2. In STEP_TAIKI _loop hands the tap to a handler; handlers and hitCheck start clips
 * and choose the next step, and that step's case watches the clips until it returns to STEP_TAIKI
 * or leads to a result. Progress is kept in flags: kageusuFlg and beeEscapeFlg decide what a tap
 * on the hive does, and the two window flags decide whether honey can be put on the tree. The way
 * to CLEAR1 runs from the emptied hive and the brush to the honey brush, then to the beetle.
 */
#include "game/stage/STAGE_BREAK2.h"

#include <algorithm>

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

const std::string kAnim = "_haikeiAnimMC._animMC.";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_BREAK2> STAGE_BREAK2::CLIPS{
    {
        {&STAGE_BREAK2::haikeiAnimMC, "_haikeiAnimMC", {.end = true}},
        {"_haikeiAnimMC._animMC"},
        {&STAGE_BREAK2::shTaikiMC, kAnim + "_shTaikiMC"},
        {&STAGE_BREAK2::shSenakaSwitchMC, kAnim + "_shSenakaSwitchMC", {.end = true}},
        {&STAGE_BREAK2::shKabutoMC, kAnim + "_shKabutoMC", {.end = true}},
        {&STAGE_BREAK2::kabutoMotasareMC, kAnim + "_kabutoMotasareMC"},
        {&STAGE_BREAK2::shBeeMC, kAnim + "_shBeeMC", {.end = true}},
        {kAnim + "_shBeeMC._shMC"},
        {&STAGE_BREAK2::shBeeHatimituMC, kAnim + "_shBeeHatimituMC", {.end = true}},
        {kAnim + "_shBeeHatimituMC._shMC"},
        {&STAGE_BREAK2::hakeShNuriMC, kAnim + "_hakeShNuriMC", {.end = true}},
        {&STAGE_BREAK2::yokyaTaikiMC, kAnim + "_yokyaTaikiMC"},
        {&STAGE_BREAK2::kidoriTaikiMC, kAnim + "_kidoriTaikiMC"},
        {&STAGE_BREAK2::yokyaKidukiMC, kAnim + "_yokyaKidukiMC"},
        {&STAGE_BREAK2::kidoriKidukiMC, kAnim + "_kidoriKidukiMC",
         {.labels = {"MUSI_STOP"}, .soundLabels = {"SE_CHAR_TAP"}}},
        {&STAGE_BREAK2::yokyaBeeEscapeMC, kAnim + "_yokyaBeeEscapeMC"},
        {&STAGE_BREAK2::kidoriBeeEscapeMC, kAnim + "_kidoriBeeEscapeMC"},
        {&STAGE_BREAK2::yokyaReturnMC, kAnim + "_yokyaReturnMC"},
        {&STAGE_BREAK2::kidoriReturnMC, kAnim + "_kidoriReturnMC", {.end = true}},
        {&STAGE_BREAK2::mobStandMC, kAnim + "_mobStandMC"},
        {&STAGE_BREAK2::mobSitMC, kAnim + "_mobSitMC"},
        {&STAGE_BREAK2::beeThroughMC, kAnim + "_beeThroughMC", {.labels = {"FRIEND_ANIM_START"}, .end = true}},
        {&STAGE_BREAK2::beeGuruguruMC, kAnim + "_beeGuruguruMC", {.labels = {"FRIEND_ANIM_START"}}},
        {&STAGE_BREAK2::beeReturnGuruguruMC, kAnim + "_beeReturnGuruguruMC"},
        {&STAGE_BREAK2::windowMC, kAnim + "_windowMC",
         {.labels = {"HIDARI_OPEN", "HIDARI_CLOSE", "MIGI_OPEN", "MIGI_CLOSE"}}},
        {&STAGE_BREAK2::windowSotoMC, kAnim + "_windowSotoMC"},
        {&STAGE_BREAK2::sotoHatinosuMC, kAnim + "_windowSotoMC._hatinosuMC"},
        {&STAGE_BREAK2::sotoHatimituMC, kAnim + "_windowSotoMC._hatimituMC", {.end = true}},
        {&STAGE_BREAK2::sotoHakeMC, kAnim + "_windowSotoMC._hakeMC", {.end = true}},
        {&STAGE_BREAK2::sotoKabutoMC, kAnim + "_windowSotoMC._kabutoMC", {.end = true}},
        {&STAGE_BREAK2::lockerMC, kAnim + "_lockerMC"},
        {&STAGE_BREAK2::lockerHakeMC, kAnim + "_lockerMC._hakeMC"},
        {&STAGE_BREAK2::tableMC, kAnim + "_tableMC"},
        {&STAGE_BREAK2::tableKabutoMC, kAnim + "_tableMC._kabutoMC"},
        {&STAGE_BREAK2::tableKuwagaMC, kAnim + "_tableMC._kuwagaMC"},
        {&STAGE_BREAK2::clearMC, kAnim + "_clearMC"},
        {&STAGE_BREAK2::fadeClip, kAnim + "_fadeMC"},
        {&STAGE_BREAK2::windowRightHitAreaMC, kAnim + "_windowRightHitAreaMC"},
        {&STAGE_BREAK2::windowLeftHitAreaMC, kAnim + "_windowLeftHitAreaMC"},
        {&STAGE_BREAK2::kabutoHitAreaMC, kAnim + "_kabutoHitAreaMC"},
        {&STAGE_BREAK2::hatinosuHitAreaMC, kAnim + "_hatinosuHitAreaMC"},
        {&STAGE_BREAK2::shSwitchHitAreaMC, kAnim + "_shSwitchHitAreaMC"},
        {&STAGE_BREAK2::lockerHitAreaMC, kAnim + "_lockerHitAreaMC"},
        {&STAGE_BREAK2::hakeHitAreaMC, kAnim + "_hakeHitAreaMC"},
        {&STAGE_BREAK2::hatimituHitAreaMC, kAnim + "_hatimituHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_BREAK2_1", "ITEM_BMP_BREAK2_2", "ITEM_BMP_BREAK2_3", "ITEM_BMP_BREAK2_4"},
     .sounds = {"SE_MADO_MOVE", "SE_ZAWAZAWA", "SE_EIKO", "SE_PAKA", "SE_LOCKER_OPEN", "SE_LOCKER_CLOSE",
                "SE_GASAGOSO_KUSA", "SE_ZITABATA", "SE_KIERU_FADE", "SE_HATI", "SE_CHAR_TAP"}}};

const StageSoundTable STAGE_BREAK2::SOUND_TABLE = {
    {"SE_MADO_MOVE", {StageSound::play("SE_MADO_MOVE")}},
    {"SE_ZAWAZAWA", {StageSound::play("SE_ZAWAZAWA")}},
    {"SE_EIKO", {StageSound::play("SE_EIKO")}},
    {"SE_PAKA", {StageSound::play("SE_PAKA")}},
    {"SE_LOCKER_OPEN", {StageSound::play("SE_LOCKER_OPEN")}},
    {"SE_LOCKER_CLOSE", {StageSound::play("SE_LOCKER_CLOSE")}},
    {"SE_GASAGOSO_KUSA", {StageSound::play("SE_GASAGOSO_KUSA")}},
    {"SE_ZITABATA", {StageSound::play("SE_ZITABATA")}},
    {"SE_KIERU_FADE", {StageSound::play("SE_KIERU_FADE")}},
    {"SE_HATI", {StageSound::play("SE_HATI")}},
};

// The four items are the beetle, the hive, the brush and the honey brush that callBackItemGet
// makes from the last two.
STAGE_BREAK2::STAGE_BREAK2() { initItemArr(4); }

void STAGE_BREAK2::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  haikeiAnimMC->gotoAndPlay(1);
  pushAnimMC(haikeiAnimMC);

  // The hero's waiting clip is his own tap area.
  addTapArea(shTaikiMC, TAP_SH, true);
  setLater(shSenakaSwitchMC);
  setLater(shKabutoMC);
  setLater(kabutoMotasareMC);
  setLater(shBeeMC);
  setLater(shBeeHatimituMC);
  setLater(hakeShNuriMC);
  setWaiting(yokyaTaikiMC);
  setWaiting(kidoriTaikiMC);
  setLater(yokyaKidukiMC);
  setLater(kidoriKidukiMC);
  setLater(yokyaBeeEscapeMC);
  setLater(kidoriBeeEscapeMC);
  setLater(yokyaReturnMC);
  setLater(kidoriReturnMC);
  setWaiting(mobStandMC);
  setWaiting(mobSitMC);
  setLater(beeThroughMC);
  setLater(beeGuruguruMC);
  setLater(beeReturnGuruguruMC);

  readWindowLabels(windowMC);
  Tutility::_stopAllMovieClips(windowMC);
  setStill(windowMC);
  pushAnimMC(windowMC);

  Tutility::_stopAllMovieClips(windowSotoMC);
  pushAnimMC(windowSotoMC);
  // The hive and the honey are in view from the start but are not set playing here; onHatinosu and
  // hitCheck do that. The brush and the beetle outside stay hidden until honey is put on the tree.
  sotoHatinosuMC->setVisible(true);
  pushAnimMC(sotoHatinosuMC);
  sotoHatimituMC->setVisible(true);
  pushAnimMC(sotoHatimituMC);
  sotoHakeMC->setVisible(false);
  pushAnimMC(sotoHakeMC);
  // Registered before the desk's beetle of the same name, which then holds the name in the
  // pause registry; this one pauses with the view outside.
  sotoKabutoMC->setVisible(false);
  pushAnimMC(sotoKabutoMC);

  lockerHakeMC->setVisible(false);

  setStill(tableMC);
  tableKabutoMC->play();
  pushAnimMC(tableKabutoMC);
  tableKuwagaMC->play();
  pushAnimMC(tableKuwagaMC);
  kuwagaScaleX = tableKuwagaMC->scaleX();

  setLater(clearMC);
  setFade(fadeClip);

  // Only the panes and the locker, besides the hero, can be tapped at first. The other areas are
  // switched on by what the player does: the beetle and the hive by changeMoveWindow, the hero's
  // switch by onSh, the brush by onLocker.
  addTapArea(windowRightHitAreaMC, TAP_WINDOW_RIGHT, true);
  addTapArea(windowLeftHitAreaMC, TAP_WINDOW_LEFT, true);
  addTapArea(kabutoHitAreaMC, TAP_KABUTO, false);
  addTapArea(hatinosuHitAreaMC, TAP_HATINOSU, false);
  addTapArea(shSwitchHitAreaMC, TAP_SH_SWITCH, false);
  addTapArea(lockerHitAreaMC, TAP_LOCKER, true);
  addTapArea(hakeHitAreaMC, TAP_HAKE, false);
  // Not a tap area: hitCheck tests the honey brush against it, so it has no listener to remove in
  // _remove.
  setDropArea(hatimituHitAreaMC);
  setStill(hatimituHitAreaMC);

  if (retrying())
    setPose(haikeiAnimMC);
  else
    soundControler("SE_ZAWAZAWA");
}

void STAGE_BREAK2::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// Shared by both hive outcomes and called at the swarm clip's FRIEND_ANIM_START cue. After the
// harmless flight the classmates come back through STEP_FRIEND_RETURN; after the stinging one they
// stay away, as the stage goes to BAD1.
void STAGE_BREAK2::friendsFlee() {
  soundControler("SE_CHAR_TAP");
  hideAndStop(yokyaTaikiMC);
  hideAndStop(kidoriTaikiMC);
  showAndPlay(yokyaBeeEscapeMC);
  showAndPlay(kidoriBeeEscapeMC);
}

void STAGE_BREAK2::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_OP:
      if (atLastFrame(haikeiAnimMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_TAIKI:
      break;

    case STEP_KABUTO: {
      const std::string label = kidoriKidukiMC->currentLabel();
      if (label == "SE_CHAR_TAP") {
        soundControler("SE_CHAR_TAP");
      } else if (label == "MUSI_STOP" && musiStopFlg == 0) {
        // The classmates put their insects down and turn to the hero. Once: after a pause the clip
        // stands on the cue's frame for another tick, and the stag beetle keeps its turn.
        musiStopFlg = 1;
        tableKabutoMC->gotoAndStop(1);
        tableKuwagaMC->gotoAndStop(1);
        tableKuwagaMC->setScaleX(-kuwagaScaleX);
        soundControler("SE_EIKO");
      }
      // From here the way to the result is fade, clearMC shown, STEP_CLEAR_DELAY, then CLEAR1.
      if (atLastFrame(shKabutoMC)) fadeStart();
      return;
    }

    case STEP_SH_SWITCH:
      passLabel(shSenakaSwitchMC);
      if (atLastFrame(shSenakaSwitchMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_HATI_DETEKURU_THROUGH:
      if (onLabel(beeThroughMC, "FRIEND_ANIM_START")) friendsFlee();
      if (atLastFrame(beeThroughMC)) {
        hideAndStop(yokyaBeeEscapeMC);
        hideAndStop(kidoriBeeEscapeMC);
        showAndPlay(yokyaReturnMC);
        showAndPlay(kidoriReturnMC);
        changeAnimStat(STEP_FRIEND_RETURN);
      }
      return;

    case STEP_FRIEND_RETURN:
      // The two return clips are started together, but only this one is watched; the other is
      // hidden along with it, finished or not.
      if (atLastFrame(kidoriReturnMC)) {
        hideAndStop(yokyaReturnMC);
        hideAndStop(kidoriReturnMC);
        showAndPlay(yokyaTaikiMC);
        showAndPlay(kidoriTaikiMC);
        // From now on a tap on the hive takes it instead of letting the swarm out.
        beeEscapeFlg = 1;
        // onHatinosu hid this area when the swarm came out. It can be shown without asking about
        // the window: the hive was reached through the open left side, and no pane can be tapped
        // before STEP_TAIKI is back.
        hatinosuHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_HATIMITU_NURI:
      if (atLastFrame(sotoHakeMC)) {
        // The beetle comes out only after the brush clip has ended, and its tap area is shown only
        // after the beetle's own clip has ended, so it cannot be taken half way.
        showAndPlay(sotoKabutoMC);
        soundControler("SE_GASAGOSO_KUSA");
        changeAnimStat(STEP_KABUTO_DERU);
      }
      return;

    case STEP_KABUTO_DERU:
      if (atLastFrame(sotoKabutoMC)) {
        kabutoHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_CLEAR_DELAY:
      if (waitTick(3)) gotoResult("CLEAR1");
      return;

    case STEP_HATI_DETEKURU:
      if (onLabel(beeGuruguruMC, "FRIEND_ANIM_START")) friendsFlee();
      passLabel(beeGuruguruMC);
      passLabel(shBeeMC);
      if (atLastFrame(shBeeMC)) gotoResult("BAD1");
      return;

    // hitCheck sets the alpha to 0, so at 0.05 a tick the fade takes about 20 ticks and is then
    // held at 1.
    case STEP_SH_HATIMITU:
      // The smeared hero shows through as the brush paints him.
      shBeeHatimituMC->setAlpha(std::min(1.0, shBeeHatimituMC->alpha() + 0.05));
      if (atLastFrame(hakeShNuriMC)) {
        hakeShNuriMC->setVisible(false);
        // Hidden only now, so the hero stays on screen under the brush while the smeared one fades
        // in.
        shTaikiMC->setVisible(false);
        shSenakaSwitchMC->setVisible(false);
        // Makes the smeared hero fully opaque even if the brush clip ends before the fade does:
        // after 12 ticks, for example, he would stand at about 0.6.
        shBeeHatimituMC->setAlpha(1);
        shBeeHatimituMC->play();
        // It shows itself on its frame 2.
        beeReturnGuruguruMC->play();
        soundControler("SE_HATI");
        changeAnimStat(STEP_HATI_RETURN);
      }
      return;

    case STEP_HATI_RETURN:
      passLabel(beeReturnGuruguruMC);
      passLabel(shBeeHatimituMC);
      if (atLastFrame(shBeeHatimituMC)) gotoResult("BAD2");
      return;

    case STEP_WINDOW_MOVE:
      // The whole slide is its own step, so a second tap on a pane cannot start another slide
      // before this one has ended.
      if (windowSlideEnded(windowMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_FADE_IN:
    case STEP_FADE_OUT:
      // The CLEAR scene starts at the end of the hold and runs while the black clears.
      fadeTickSingle([this] { showAndPlay(clearMC); }, [this] { changeAnimStat(STEP_CLEAR_DELAY); });
      return;

    default:
      return;
  }

  // A handler that changes animStat takes effect on the next tick; the base class loop below still
  // runs on this one.
  switch (tap) {
    case TAP_WINDOW_RIGHT:
      onWindowRight();
      break;
    case TAP_WINDOW_LEFT:
      onWindowLeft();
      break;
    case TAP_KABUTO:
      onKabuto();
      break;
    case TAP_HATINOSU:
      onHatinosu();
      break;
    case TAP_SH:
      onSh();
      break;
    case TAP_SH_SWITCH:
      onShSwitch();
      break;
    case TAP_LOCKER:
      onLocker();
      break;
    case TAP_HAKE:
      onHake();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

void STAGE_BREAK2::onWindowRight() { changeMoveWindow(1); }

void STAGE_BREAK2::onWindowLeft() { changeMoveWindow(2); }

void STAGE_BREAK2::changeMoveWindow(int side) {
  soundControler("SE_MADO_MOVE");
  // slide.from is the window's state before this tap, so the branches below work out the new state
  // from it. Tapping the right pane while the left side is open, for example, gives OpenLeft and
  // opens the right side instead.
  const WindowSlide slide = planWindowSlide(side == 1 ? WindowPane::Right : WindowPane::Left);
  // What the open side lets the player reach: the tree's beetle on the right, the hive on
  // the left.
  if (side == 1) {
    if (slide.from == WindowState::OpenLeft) {
      kabutoHitAreaMC->setVisible(kabutoWaiting());
      hatinosuHitAreaMC->setVisible(false);
    } else if (slide.from == WindowState::OpenRight) {
      // The right side was open and is being closed, so nothing outside can be reached any more.
      kabutoHitAreaMC->setVisible(false);
    } else {
      kabutoHitAreaMC->setVisible(kabutoWaiting());
    }
  } else {
    // The mirror case for the left pane. Starting from a closed window only this side's area needs
    // setting, because closing either side has already hidden its own.
    if (slide.from == WindowState::OpenRight) {
      kabutoHitAreaMC->setVisible(false);
      hatinosuHitAreaMC->setVisible(!getHaveItem(ITEM_NO_HATINOSU));
    } else if (slide.from == WindowState::OpenLeft) {
      hatinosuHitAreaMC->setVisible(false);
    } else {
      hatinosuHitAreaMC->setVisible(!getHaveItem(ITEM_NO_HATINOSU));
    }
  }
  playWindowSlide(windowMC);
  changeAnimStat(STEP_WINDOW_MOVE);
}

void STAGE_BREAK2::onKabuto() {
  // Not through a pane on the move.
  if (windowMC->isPlaying()) return;
  getItem(ITEM_NO_KABUTO);
  kabutoHitAreaMC->setVisible(false);
  sotoKabutoMC->setVisible(false);
}

// There are three outcomes, and the order of the tests matters. With neither flag set the swarm
// stings the hero and the stage is lost; with kageusuFlg set the swarm flies past and beeEscapeFlg
// follows; on the next tap beeEscapeFlg, tested first, gives the hive. Without that order the
// swarm would come out again, as kageusuFlg stays set.
void STAGE_BREAK2::onHatinosu() {
  hatinosuHitAreaMC->setVisible(false);
  if (beeEscapeFlg == 1) {
    getItem(ITEM_NO_HATINOSU);
    sotoHatinosuMC->setVisible(false);
    return;
  }
  Tutility::_playAllMovieClips(sotoHatinosuMC);
  soundControler("SE_HATI");
  if (kageusuFlg == 1) {
    // Nobody there to sting: the swarm flies past.
    beeThroughMC->setVisible(true);
    beeThroughMC->gotoAndPlay(2);
    changeAnimStat(STEP_HATI_DETEKURU_THROUGH);
    return;
  }
  beeGuruguruMC->setVisible(true);
  beeGuruguruMC->gotoAndPlay(2);
  // Both clips are hidden because either may be showing: a player who tapped the hero but not the
  // switch has already swapped them, and is still stung.
  shTaikiMC->setVisible(false);
  shSenakaSwitchMC->setVisible(false);
  shBeeMC->setVisible(true);
  shBeeMC->play();
  if (main && main->pro) main->pro->setStickerStatGameScene(1);
  changeAnimStat(STEP_HATI_DETEKURU);
  // The bar is put down explicitly because this ending comes from a tap, possibly with the brush
  // still in it.
  endFooterDown();
}

// The first of two taps: it only brings up the switch and leaves the stage in STEP_TAIKI. The swap
// is one way, as the waiting clip is not shown again afterwards.
void STAGE_BREAK2::onSh() {
  // The hero's clip is his tap area: hidden, he takes no more taps.
  shTaikiMC->setVisible(false);
  shSenakaSwitchMC->setVisible(true);
  shSwitchHitAreaMC->setVisible(true);
}

void STAGE_BREAK2::onShSwitch() {
  soundControler("SE_PAKA");
  Tutility::_playAllMovieClips(shSenakaSwitchMC);
  changeAnimStat(STEP_SH_SWITCH);
  // With its area gone the switch works once. kageusuFlg is set straight away, but the hive cannot
  // be tapped before the clip has ended and STEP_TAIKI is back.
  shSwitchHitAreaMC->setVisible(false);
  kageusuFlg = 1;
}

void STAGE_BREAK2::onLocker() {
  // The clip's own frame is the only record of the locker's state: 1 is closed, 2 is open, and on
  // another frame the tap does nothing.
  const int frame = lockerMC->currentFrame();
  if (frame == 1) {
    lockerMC->gotoAndStop(2);
    // Once the brush is in hand, opening the locker again shows it empty. Clip and tap area are
    // switched together, so the brush can be tapped only while it is in view.
    if (!getHaveItem(ITEM_NO_HAKE)) {
      lockerHakeMC->setVisible(true);
      hakeHitAreaMC->setVisible(true);
    }
    soundControler("SE_LOCKER_OPEN");
  } else if (frame == 2) {
    lockerMC->gotoAndStop(1);
    lockerHakeMC->setVisible(false);
    hakeHitAreaMC->setVisible(false);
    soundControler("SE_LOCKER_CLOSE");
  }
}

void STAGE_BREAK2::onHake() {
  getItem(ITEM_NO_HAKE);
  lockerHakeMC->setVisible(false);
  hakeHitAreaMC->setVisible(false);
}

// Runs when an item's popup closes and makes nothing until both parts are there. Taking the brush
// first, for example, returns early because the hive is not yet in hand; taking the hive later
// passes all three tests.
void STAGE_BREAK2::callBackItemGet(int) {
  if (!isBuilt()) return;
  // Whichever part came second makes the honey brush when its popup closes; the brush's own
  // popup comes back here and finds it made.
  if (getHaveItem(ITEM_NO_HATIMITUHAKE) || !getHaveItem(ITEM_NO_HAKE) || !getHaveItem(ITEM_NO_HATINOSU)) return;
  // Marked as owned at once, which makes the next call return early instead of making a second
  // brush.
  ITEM_GET_ARR[std::size_t(ITEM_NO_HATIMITUHAKE)] = 1;
  // The made item comes first, followed by the two parts it is made from.
  GOSEI_ARR = std::vector<int>{ITEM_NO_HATIMITUHAKE, ITEM_NO_HAKE, ITEM_NO_HATINOSU};
}

// Returns true when the drop was used. Drops that match none of the cases are left to the base
// class, and outside STEP_TAIKI each drop is refused, so an item cannot cut into a running
// sequence.
bool STAGE_BREAK2::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  const int n = itemNumberOf(*item);

  if (n == ITEM_NO_KABUTO && dropOn(*item, shTaikiMC)) {
    shTaikiMC->setVisible(false);
    shSenakaSwitchMC->setVisible(false);
    showAndPlay(shKabutoMC);
    showAndPlay(kabutoMotasareMC);
    hideAndStop(yokyaTaikiMC);
    hideAndStop(kidoriTaikiMC);
    yokyaKidukiMC->setVisible(true);
    yokyaKidukiMC->play();
    kidoriKidukiMC->setVisible(true);
    kidoriKidukiMC->play();
    soundControler("SE_PAKA");
    if (main && main->pro) main->pro->setStickerStatGameScene(3);
    changeAnimStat(STEP_KABUTO);
    // The beetle was the last item in the bar, which goes down by itself.
    return true;
  }

  // The same brush leads on or loses the stage: on the tree it brings out the beetle, on the hero
  // it ends in BAD2. The tree is tested first, and with the right side closed the drop goes on to
  // the hero's test.
  if (n == ITEM_NO_HATIMITUHAKE) {
    // The tree is reached only through the open right side.
    if (windowMigiFlg == 1 && windowHidariFlg == 0 && dropOn(*item, hatimituHitAreaMC)) {
      Tutility::_playAllMovieClips(sotoHatimituMC);
      showAndPlay(sotoHakeMC);
      changeAnimStat(STEP_HATIMITU_NURI);
      kabutoDeruFlg = 1;
      return true;
    }
    // The hive can be taken only after the switch was pressed, and the switch appears only when
    // onSh has hidden shTaikiMC. So this clip is already hidden when the honey brush exists, and
    // the drop is tested against it merely as the hero's place.
    if (dropOn(*item, shTaikiMC)) {
      showAndPlay(hakeShNuriMC);
      // Made visible at alpha 0 and not yet started: STEP_SH_HATIMITU fades it in and plays it
      // once the brush clip has ended.
      shBeeHatimituMC->setVisible(true);
      shBeeHatimituMC->setAlpha(0);
      soundControler("SE_PAKA");
      if (main && main->pro) main->pro->setStickerStatGameScene(2);
      endFooterDown();
      changeAnimStat(STEP_SH_HATIMITU);
      return true;
    }
  }
  return STAGE_BASE::hitCheck(item);
}

void STAGE_BREAK2::_remove() {
  if (main && main->myClickManager) {
    // The list matches the addTapArea calls in _start, so an area added there belongs here too.
    // This has to come before releaseClips, while the pointers can still name the listeners; the
    // null test covers a stage whose clips were not bound.
    for (auto& area : {shTaikiMC, windowRightHitAreaMC, windowLeftHitAreaMC, kabutoHitAreaMC, hatinosuHitAreaMC,
                       shSwitchHitAreaMC, lockerHitAreaMC, hakeHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  STAGE_BASE::_remove();
}
