/*
 * Runs the fireworks stage as a step machine that _loop advances once per tick. Taps and item
 * drops count only in the idle step: the tap handlers hand out the tube and the coin, and hitCheck
 * takes them back at the lamp and the bubble. Those drops lead to two flags, lightFlg and
 * friendFlg, which are independent of each other and can be set in either order. goToStartGame
 * reads both to pick the walk home and the sticker, and _loop then follows that walk's frame
 * labels to the result.
 */
#include "game/stage/STAGE_HANABI.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// Both names stand above CLIPS because objects at namespace scope in one source file are
// initialised from top to bottom, and CLIPS reads them while it is being built.
const std::string kBubble = "_yokyaKaimonoHukidasiMC";
const std::string kBubbleInner = kBubble + "._hukidasiMC";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_HANABI> STAGE_HANABI::CLIPS{
    {
        {&STAGE_HANABI::shTaikiMC, "_shTaikiMC"},
        {&STAGE_HANABI::shBatGoHomeMC, "_shBatGoHomeMC", {.labels = {"GOHOME_RESULT"}}},
        {&STAGE_HANABI::shAitudokoMC, "_shAitudokoMC"},
        {&STAGE_HANABI::shClearMC, "_shClearMC", {.labels = {"FADE_START"}}},
        {"_shClearMC._shMC"},
        {&STAGE_HANABI::kidoriTaikiMC, "_kidoriTaikiMC"},
        {&STAGE_HANABI::kidoriYokyaKidukuMC, "_kidoriYokyaKidukuMC"},
        {&STAGE_HANABI::kidoriAitudokoMC, "_kidoriAitudokoMC"},
        {&STAGE_HANABI::kidoriClearMC, "_kidoriClearMC"},
        {&STAGE_HANABI::yokyaKaimonoHukidasiMC, kBubble, {.labels = {"CLOSE_ANIM_START"}, .end = true}},
        {&STAGE_HANABI::hukidasiMC, kBubbleInner, {.labels = {"END_ANIM_START"}}},
        {&STAGE_HANABI::moneyMC, kBubbleInner + "._moneyMC"},
        {&STAGE_HANABI::yokyaKaimonoEndMC, "_yokyaKaimonoEndMC", {.end = true}},
        {&STAGE_HANABI::yokyaAitudokoMC, "_yokyaAitudokoMC"},
        {&STAGE_HANABI::yokyaClearMC, "_yokyaClearMC"},
        {&STAGE_HANABI::mobMC, "_mobMC"},
        {&STAGE_HANABI::gaitoNoLightMC, "_gaitoNoLightMC"},
        {&STAGE_HANABI::gaitoLightMC, "_gaitoLightMC"},
        {&STAGE_HANABI::conveniMC, "_conveniMC", {.end = true}},
        {&STAGE_HANABI::yokyaNoMoneyMC, "_conveniMC._yokyaNoMoneyMC"},
        {&STAGE_HANABI::conveniKanbanMC, "_conveniKanbanMC"},
        {&STAGE_HANABI::darkFilterNoLightMC, "_darkFilterNoLightMC"},
        {&STAGE_HANABI::darkFilterLightMC, "_darkFilterLightMC"},
        {&STAGE_HANABI::hanabiMC, "_hanabiMC"},
        {&STAGE_HANABI::clearMC, "_clearMC"},
        {&STAGE_HANABI::fadeClipMC, "_fadeMC"},
        {&STAGE_HANABI::conveniKanbanHitAreaMC, "_conveniKanbanHitAreaMC"},
        {&STAGE_HANABI::conveniHitAreaMC, "_conveniHitAreaMC"},
        {&STAGE_HANABI::denntoHitAreaMC, "_denntoHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_HANABI_1", "ITEM_BMP_HANABI_2", STAGE_HANABI::GOHOME_BTN_BMP},
     .sounds = {"SE_HANABI", "SE_TEMOTI_HANABI", "SE_KEIKOTO", "SE_AUTO_DOOR", "SE_OSIHARAI", "SE_CONVENI_NYUTEN",
                "SE_CHAR_TAP"}}};

const StageSoundTable STAGE_HANABI::SOUND_TABLE = {
    {"SE_TEMOTI_HANABI", {StageSound::play("SE_TEMOTI_HANABI")}},
    {"SE_HANABI", {StageSound::play("SE_HANABI")}},
    {"SE_KEIKOTO", {StageSound::play("SE_KEIKOTO")}},
    {"SE_AUTO_DOOR", {StageSound::play("SE_AUTO_DOOR")}},
    {"SE_OSIHARAI", {StageSound::play("SE_OSIHARAI")}},
    {"SE_CONVENI_NYUTEN", {StageSound::play("SE_CONVENI_NYUTEN")}},
    {"STOP_SE_HANABI", {StageSound::stop("SE_HANABI")}},
};

// Two items exist here, numbered from 1: the tube (ITEM_NO_LIGHT) and the coin (ITEM_NO_MONEY).
STAGE_HANABI::STAGE_HANABI() { initItemArr(2); }

void STAGE_HANABI::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  shTaikiMC->setVisible(true);
  setStill(shTaikiMC);
  setLater(shBatGoHomeMC);
  setLater(shAitudokoMC);
  setLater(shClearMC);
  kidoriTaikiMC->setVisible(true);
  setStill(kidoriTaikiMC);
  setLater(kidoriYokyaKidukuMC);
  setLater(kidoriAitudokoMC);
  setLater(kidoriClearMC);
  // The bubble keeps taking touches: the coin inside it is a tap area.
  yokyaKaimonoHukidasiMC->setVisible(false);
  Tutility::_stopAllMovieClips(yokyaKaimonoHukidasiMC);
  pushAnimMC(yokyaKaimonoHukidasiMC);
  setLater(yokyaKaimonoEndMC);
  setLater(yokyaAitudokoMC);
  setLater(yokyaClearMC);
  setWaiting(mobMC);
  gaitoNoLightMC->setVisible(true);
  setStill(gaitoNoLightMC);
  // The lit lamp and its filter start hidden behind their dark twins. hitCheck swaps both pairs
  // together when the tube arrives, so the lamp and the darkness of the street stay in agreement.
  gaitoLightMC->setVisible(false);
  setStill(gaitoLightMC);
  // The store stands with its door shut until the first tap opens it.
  conveniMC->setVisible(true);
  setStill(conveniMC);
  Tutility::_stopAllMovieClips(conveniMC);
  pushAnimMC(conveniMC);
  conveniKanbanMC->setVisible(true);
  setStill(conveniKanbanMC);
  darkFilterNoLightMC->setVisible(true);
  setStill(darkFilterNoLightMC);
  darkFilterLightMC->setVisible(false);
  setStill(darkFilterLightMC);
  setWaiting(hanabiMC);
  clearMC->setVisible(false);
  // The end scene is held stopped as well as hidden, since the fade shows it at black but starts
  // it only after the delay.
  Tutility::_stopAllMovieClips(clearMC);
  pushAnimMC(clearMC);
  setFade(fadeClipMC);

  addTapArea(conveniKanbanHitAreaMC, TAP_KANBAN, true);
  addTapArea(conveniHitAreaMC, TAP_CONVENI, true);
  // Shown inside the hidden bubble: it takes taps once the bubble is out.
  addTapArea(moneyMC, TAP_MONEY, true);
  // The lamp gets no tap number. It matters only as the place where hitCheck looks for the dropped
  // tube.
  setDropArea(denntoHitAreaMC);

  // The start button is the go-home button here; the play scene hands it over after this.
  setStartBtnBmp(GOHOME_BTN_BMP);
  soundControler("SE_HANABI");
}

void STAGE_HANABI::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_HANABI::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // The tap is fetched on every tick, even in steps that return before the tap switch. A tap made
  // during a scripted scene is therefore dropped instead of firing once the stage is idle again.
  const int tap = takeTap();

  // The fireworks are heard anew with every loop of their clip, whatever the step.
  if (hanabiMC->currentFrame() == 1) soundControler("SE_HANABI");

  switch (animStat) {
    case STEP_END:
      return;

    // The only step that breaks out of the switch, so tap handling and STAGE_BASE::_loop run in
    // this step alone.
    case STEP_TAIKI:
      break;

    case STEP_YOKYA_CLOSED:
      passLabel(yokyaKaimonoHukidasiMC);
      if (atLastFrame(yokyaKaimonoHukidasiMC)) {
        changeAnimStat(STEP_YOKYA_COME_OUT);
        // The kid inside the store is a child clip of conveniMC. He is hidden in the same tick
        // that the walking-out clip appears, so he is not seen twice.
        yokyaNoMoneyMC->setVisible(false);
        yokyaNoMoneyMC->stop();
        showAndStart(yokyaKaimonoEndMC);
        kidoriTaikiMC->setVisible(false);
        showAndStart(kidoriYokyaKidukuMC);
      }
      return;

    case STEP_YOKYA_COME_OUT:
      passLabel(yokyaKaimonoEndMC);
      if (atLastFrame(yokyaKaimonoEndMC)) {
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
        // Set only when the kid has fully come out. Because goToStartGame refuses to act outside
        // the idle step, the go-home button cannot catch him halfway.
        friendFlg = 1;
      }
      return;

    case STEP_BAD_GOHOME:
      if (onLabel(shBatGoHomeMC, "GOHOME_RESULT")) {
        // Both flags set never gets here, as goToStartGame sends that case to the clear route.
        // What remains is lamp 1 and kid 0 for BAD2, lamp 0 and kid 1 for BAD3, and 0 and 0 for
        // BAD1.
        if (lightFlg == 1)
          gotoResult("BAD2");
        else if (friendFlg == 1)
          gotoResult("BAD3");
        else
          gotoResult("BAD1");
      }
      return;

    case STEP_CLEAR_GOHOME:
      if (onLabel(shClearMC, "FADE_START")) {
        fadeStart();
        soundControler("STOP_SE_HANABI");
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      // The three fade steps share this one call, and its route is keyed on STEP_CLEAR_GOHOME, the
      // only step here that starts a fade. The callbacks keep the end scene in order: shown, then
      // played, then followed by the wait before the result.
      fadeTick({{
          .route = STEP_CLEAR_GOHOME,
          .kind = FadeKind::DelayTick,
          .atBlack = [this] { clearMC->setVisible(true); },
          .afterDelay = [this] { showAndPlay(clearMC); },
          .cleared =
              [this] {
                changeAnimStat(STEP_CLEAR_DELAY);
                soundControler("SE_TEMOTI_HANABI");
              },
      }});
      return;

    case STEP_CLEAR_DELAY:
      if (waitTick(3)) gotoResult("CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_KANBAN:
      onConveniKanban();
      break;
    case TAP_CONVENI:
      onConveni();
      break;
    case TAP_MONEY:
      onMoney();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

void STAGE_HANABI::onConveniKanban() {
  conveniKanbanMC->gotoAndStop(KANBAN_NO_LIGHT_FRAME);
  conveniKanbanHitAreaMC->setVisible(false);
  getItem(ITEM_NO_LIGHT);
}

// Works through conveniTapCnt: the first tap (0 to 1) opens the door, and the second (1 to 2)
// starts the speech bubble once the door clip has stopped. At 2 neither branch matches, and the
// tap area is already hidden.
void STAGE_HANABI::onConveni() {
  if (conveniTapCnt == 0) {
    conveniTapCnt = 1;
    Tutility::_playAllMovieClips(conveniMC);
    soundControler("SE_AUTO_DOOR");
    playSE("SE_CONVENI_NYUTEN");
  } else if (conveniTapCnt == 1) {
    // A tap while the door still opens is dropped.
    if (conveniMC->isPlaying()) return;
    conveniHitAreaMC->setVisible(false);
    conveniTapCnt = 2;
    Tutility::_playAllMovieClips(yokyaKaimonoHukidasiMC);
  }
}

// Taking the coin out of the bubble sets no flag. The kid is helped only when the coin is dropped
// back on the bubble, which hitCheck handles.
void STAGE_HANABI::onMoney() {
  // Only while the bubble stands open.
  if (yokyaKaimonoHukidasiMC->isPlaying()) return;
  moneyMC->setVisible(false);
  getItem(ITEM_NO_MONEY);
}

// Returns true when the stage has used the item up. A wrong item, or a drop that misses, goes on
// to StageKit::hitCheck.
bool STAGE_HANABI::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  const int no = itemNumberOf(*item);

  // Lighting the lamp does not change the step, so it can come before or after the kid is helped.
  // Nothing in the stage puts the lamp out again.
  if (no == ITEM_NO_LIGHT && dropOn(*item, denntoHitAreaMC)) {
    gaitoNoLightMC->setVisible(false);
    gaitoLightMC->setVisible(true);
    darkFilterNoLightMC->setVisible(false);
    darkFilterLightMC->setVisible(true);
    lightFlg = 1;
    soundControler("SE_KEIKOTO");
    return true;
  }
  if (no == ITEM_NO_MONEY && dropOn(*item, yokyaKaimonoHukidasiMC)) {
    // The move buttons stay away through both kid steps and come back when STEP_YOKYA_COME_OUT
    // ends.
    moveBtnVisible(false);
    if (main && main->myClickManager) main->myClickManager->removeEventListener(moneyMC);
    // The inner bubble and its holder have separate closing labels, so both are sent to their own.
    // STEP_YOKYA_CLOSED then waits for the last frame of the holder alone.
    hukidasiMC->gotoAndPlay("END_ANIM_START");
    yokyaKaimonoHukidasiMC->gotoAndPlay("CLOSE_ANIM_START");
    Tutility::_playAllMovieClips(yokyaKaimonoHukidasiMC);
    changeAnimStat(STEP_YOKYA_CLOSED);
    soundControler("SE_CHAR_TAP");
    return true;
  }
  return StageKit::hitCheck(item);
}

// Handles the go-home button and returns false unless the stage is idle. With kid 1 and lamp 1 it
// queues sticker 3 and enters the clear route; kid 1 and lamp 0 gives sticker 2; kid 0 gives
// sticker 1 whatever the lamp shows.
bool STAGE_HANABI::goToStartGame() {
  if (!isBuilt() || animStat != STEP_TAIKI) return false;
  endFooterDown();
  shTaikiMC->setVisible(false);

  Pro* pro = main ? main->pro.get() : nullptr;
  if (friendFlg == 1) {
    kidoriYokyaKidukuMC->setVisible(false);
    yokyaKaimonoEndMC->setVisible(false);
    if (lightFlg == 1) {
      showAndStart(shClearMC);
      showAndStart(yokyaClearMC);
      showAndStart(kidoriClearMC);
      if (pro) pro->setStickerStatGameScene(3);
      changeAnimStat(STEP_CLEAR_GOHOME);
      return true;
    }
    // The cloud reveals itself late, as the hero walks off.
    shAitudokoMC->play();
    showAndStart(kidoriAitudokoMC);
    showAndStart(yokyaAitudokoMC);
    if (pro) pro->setStickerStatGameScene(2);
  } else {
    if (pro) pro->setStickerStatGameScene(1);
  }
  // Shared by every bad ending. The step is the same for all of them, and the flags are read again
  // at GOHOME_RESULT to tell them apart.
  showAndStart(shBatGoHomeMC);
  changeAnimStat(STEP_BAD_GOHOME);
  return true;
}

// The listeners are removed while the members still hold their clips, so this has to come before
// releaseClips.
void STAGE_HANABI::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    main->myClickManager->removeEventListener(conveniKanbanHitAreaMC);
    main->myClickManager->removeEventListener(conveniHitAreaMC);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
