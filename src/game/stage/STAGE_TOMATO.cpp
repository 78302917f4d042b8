/*
 * Runs the restaurant stage as a step machine ticked by _loop, with taps and item drops acted on
 * in the idle step alone. Taps in the menu close-up only set menuSelectNo; the order button turns
 * that choice into a route. Both food routes wait for the close-up to close, share one serving
 * delay and then split again by the step they came from. The omelette needs a fixed chain: both
 * arrows, the mark they make, its drop on the card, a tap on the change button and then the order.
 */
#include "game/stage/STAGE_TOMATO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

namespace {

// Ends in a dot so that clip names can be added directly. It must stay above CLIPS, which reads it
// during static initialisation, and that runs from top to bottom within a source file.
const std::string kCard = "_menuPopMC._dialogMC.";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_TOMATO> STAGE_TOMATO::CLIPS{
    {
        {&STAGE_TOMATO::shNormalMC, "_shNormalMC"},
        {&STAGE_TOMATO::shEscapeMC, "_shEscapeMC", {.end = true}},
        {&STAGE_TOMATO::shTomatoEatBadMC, "_shTomatoEatBadMC",
         {.labels = {"RESULT_START"}, .soundLabels = {"SE_EAT"}, .end = true}},
        {&STAGE_TOMATO::shTomatoEatClearMC, "_shTomatoEatClearMC",
         {.labels = {"RESULT_START"}, .soundLabels = {"SE_EAT", "SE_OISI"}, .end = true}},
        {&STAGE_TOMATO::yokyaNormalMC, "_yokyaNormalMC"},
        {&STAGE_TOMATO::yokyaClearMC, "_yokyaClearMC", {.end = true}},
        {&STAGE_TOMATO::kidoriNormalMC, "_kidoriNormalMC"},
        {&STAGE_TOMATO::kidoriNormalNoMarkMC, "_kidoriNormalNoMarkMC"},
        {&STAGE_TOMATO::kidoriClearMC, "_kidoriClearMC", {.end = true}},
        {&STAGE_TOMATO::teninPastaMC, "_teninPastaMC", {.soundLabels = {"SE_GLASS_OKU"}, .end = true}},
        {&STAGE_TOMATO::teninSaladMC, "_teninSaladMC", {.soundLabels = {"SE_GLASS_OKU"}, .end = true}},
        {&STAGE_TOMATO::teninCheeseMC, "_teninCheeseMC", {.soundLabels = {"SE_GLASS_OKU"}, .end = true}},
        {&STAGE_TOMATO::teninOmuRiceMC, "_teninOmuRiceMC", {.soundLabels = {"SE_GLASS_OKU"}, .end = true}},
        {&STAGE_TOMATO::sofaMC, "_sofaMC"},
        {&STAGE_TOMATO::tableMC, "_tableMC"},
        {&STAGE_TOMATO::doorWakuMC, "_doorWakuMC"},
        {&STAGE_TOMATO::doorMigiMC, "_doorMigiMC"},
        {&STAGE_TOMATO::doorHidariMC, "_doorHidariMC", {.soundLabels = {"SE_COWBELL"}, .end = true}},
        {&STAGE_TOMATO::menuTableMC, "_menuTableMC"},
        {&STAGE_TOMATO::menuPopMC, "_menuPopMC", {.labels = {"POP_OPEN", "POP_CLOSE"}, .end = true}},
        {&STAGE_TOMATO::toireSiziBanMC, "_toireSiziBanMC"},
        {&STAGE_TOMATO::closeHitAreaMC, "_menuPopMC._closeHitAreaMC"},
        {&STAGE_TOMATO::menuPopHaikeiMC, kCard + "_menuPopHaikeiMC"},
        {&STAGE_TOMATO::kirikaeMenuPopMC, kCard + "_kirikaeMenuPopMC", {.soundLabels = {"SE_PERA"}, .end = true}},
        {&STAGE_TOMATO::selectWakuTomatoPastaMC, kCard + "_selectWakuTomatoPastaMC"},
        {&STAGE_TOMATO::selectWakuTomatoSaladMC, kCard + "_selectWakuTomatoSaladMC"},
        {&STAGE_TOMATO::selectWakuTomatoCheeseMC, kCard + "_selectWakuTomatoCheeseMC"},
        {&STAGE_TOMATO::orderBtn, kCard + "_orderBtn"},
        {&STAGE_TOMATO::changeBtnHitAreaMC, kCard + "_changeBtnHitAreaMC"},
        {&STAGE_TOMATO::tomatoPastaHitAreaMC, kCard + "_tomatoPastaHitAreaMC"},
        {&STAGE_TOMATO::tomatoSaladHitAreaMC, kCard + "_tomatoSaladHitAreaMC"},
        {&STAGE_TOMATO::tomatoCheeseHitAreaMC, kCard + "_tomatoCheeseHitAreaMC"},
        {&STAGE_TOMATO::omuRiceHitAreaMC, kCard + "_omuRiceHitAreaMC"},
        {&STAGE_TOMATO::doorHitAreaMC, "_doorHitAreaMC"},
        {&STAGE_TOMATO::toireSiziBanHitAreaMC, "_toireSiziBanHitAreaMC"},
        {&STAGE_TOMATO::kidoriHitAreaMC, "_kidoriHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_TOMATO_1", "ITEM_BMP_TOMATO_2", "ITEM_BMP_TOMATO_3"},
     .sounds = {"SE_EAT", "SE_COWBELL", "SE_CHIME", "SE_PERA", "SE_OISI", "SE_GLASS_OKU", "SE_BUTTON"}}};

// Every label plays the sound of its own name.
const StageSoundTable STAGE_TOMATO::SOUND_TABLE = {
    {"SE_EAT", {StageSound::play("SE_EAT")}},         {"SE_COWBELL", {StageSound::play("SE_COWBELL")}},
    {"SE_CHIME", {StageSound::play("SE_CHIME")}},     {"SE_PERA", {StageSound::play("SE_PERA")}},
    {"SE_OISI", {StageSound::play("SE_OISI")}},       {"SE_GLASS_OKU", {StageSound::play("SE_GLASS_OKU")}},
};

// Item numbers run from 1 to 3: the two arrows and the mark made from them.
STAGE_TOMATO::STAGE_TOMATO() { initItemArr(3); }

void STAGE_TOMATO::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  setLater(shEscapeMC);
  setLater(shTomatoEatBadMC);
  setLater(shTomatoEatClearMC);
  setWaiting(yokyaNormalMC);
  setLater(yokyaClearMC);
  setWaiting(kidoriNormalMC);
  setLater(kidoriNormalNoMarkMC);
  setLater(kidoriClearMC);
  // At most one of these waiters is shown in a visit, chosen by the dish ordered.
  for (auto& c : {teninPastaMC, teninSaladMC, teninCheeseMC, teninOmuRiceMC}) setLater(c);
  for (auto& c : {sofaMC, tableMC, doorWakuMC, doorMigiMC}) {
    c->setVisible(true);
    setStill(c);
  }
  // The left door leaf is the one that moves: it stands still until onDoor plays it.
  doorHidariMC->setVisible(true);
  setStill(doorHidariMC);
  Tutility::_stopAllMovieClips(doorHidariMC);
  pushAnimMC(doorHidariMC);
  // The card on the table is its own tap area.
  menuTableMC->gotoAndStop(1);
  // The close-up waits closed on its open label, hidden.
  menuPopMC->gotoAndStop("POP_OPEN");
  Tutility::_stopAllMovieClips(menuPopMC);
  pushAnimMC(menuPopMC);
  menuPopMC->setVisible(false);
  toireSiziBanMC->setVisible(true);
  setStill(toireSiziBanMC);
  // Frame 1 is the sign before its arrow is taken; onToireSizi moves it to frame 2.
  toireSiziBanMC->gotoAndStop(1);

  menuPopHaikeiMC->setVisible(true);
  // The turning card stays hidden until hitCheck puts it in place of the plain background.
  kirikaeMenuPopMC->setVisible(false);
  for (auto& c : {selectWakuTomatoPastaMC, selectWakuTomatoSaladMC, selectWakuTomatoCheeseMC}) {
    c->setVisible(false);
    setStill(c);
  }
  setStill(menuPopHaikeiMC);
  setStill(kirikaeMenuPopMC);

  addTapArea(doorHitAreaMC, TAP_DOOR, true);
  addTapArea(menuTableMC, TAP_MENU, true);
  addTapArea(toireSiziBanHitAreaMC, TAP_TOIRE_SIZI, true);
  addTapArea(kidoriHitAreaMC, TAP_KIDORI, true);
  addTapArea(closeHitAreaMC, TAP_MENU_POP_CLOSE, true);
  // The three areas added with false are switched on later: the change button by hitCheck, the
  // omelette by onChange and the order button by selectWakuChange.
  addTapArea(changeBtnHitAreaMC, TAP_CHANGE, false);
  addTapArea(tomatoPastaHitAreaMC, TAP_TOMATO_PASTA, true);
  addTapArea(tomatoSaladHitAreaMC, TAP_TOMATO_SALAD, true);
  addTapArea(tomatoCheeseHitAreaMC, TAP_TOMATO_CHEESE, true);
  addTapArea(omuRiceHitAreaMC, TAP_OMU_RICE, false);
  addTapArea(orderBtn, TAP_MENU_ORDER, false);

  // With no dish chosen, onMenuOrder falls through to its default and does nothing.
  menuSelectNo = MENU_NONE;
  changeAnimStat(STEP_TAIKI);
}

void STAGE_TOMATO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_TOMATO::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_TOMATO::_loop() {
  // Also stops a tick that comes after _remove, when shNormalMC is gone.
  if (!ready()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // The card's turn-over is heard through its labels.
      passLabel(kirikaeMenuPopMC);
      break;

    // Both orders wait here in the same way. The serving step tells them apart by oldAnimStat, so
    // no other step may be put between this one and STEP_HAIZEN_DELAY.
    case STEP_TOMATO_EAT_BAD_DELAY:
    case STEP_TOMATO_EAT_CLEAR_DELAY:
      // The order is served once the close-up has closed.
      if (atLastFrame(menuPopMC)) {
        // Cleared so that the wait in the serving step starts from zero.
        delayCnt = 0;
        soundControler("SE_CHIME");
        changeAnimStat(STEP_HAIZEN_DELAY);
      }
      return;

    case STEP_HAIZEN_DELAY:
      if (!waitTick(1.5)) return;
      // The step before this one says which food was ordered: 200 leads to the tomato ending, and
      // otherwise it was 300, the omelette.
      if (oldAnimStat == STEP_TOMATO_EAT_BAD_DELAY) {
        showAndPlay(shTomatoEatBadMC);
        showAndStart(teninHaizenMC);
        changeAnimStat(STEP_TOMATO_EAT_BAD);
      } else {
        // onMenuOrder has already made these three visible; they begin to move only now, together
        // with the waiter's entrance.
        for (auto& c : {shTomatoEatClearMC, yokyaClearMC, kidoriClearMC}) showAndPlay(c);
        showAndStart(teninOmuRiceMC);
        changeAnimStat(STEP_TOMATO_EAT_CLEAR);
      }
      return;

    case STEP_TOMATO_EAT_BAD:
      passLabel(shTomatoEatBadMC);
      passLabel(teninHaizenMC);
      // The result follows the eating clip; the waiter's clip is stepped only for its sound
      // labels.
      if (onLabel(shTomatoEatBadMC, "RESULT_START")) gotoResult("BAD1");
      return;

    case STEP_TOMATO_EAT_CLEAR:
      passLabel(shTomatoEatClearMC);
      passLabel(teninOmuRiceMC);
      if (onLabel(shTomatoEatClearMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    case STEP_SH_ESCAPE:
      passLabel(doorHidariMC);
      // This ending has no result label: the last frame of the escape clip is the cue, while the
      // door clip supplies the cowbell.
      if (atLastFrame(shEscapeMC)) gotoResult("BAD");
      return;

    default:
      return;
  }

  // Only the idle step gets this far, so a tap made during a serving or an ending has no effect.
  // The same holds for the base class tick below.
  switch (tap) {
    case TAP_DOOR: onDoor(); break;
    case TAP_MENU: onMenu(); break;
    case TAP_TOIRE_SIZI: onToireSizi(); break;
    case TAP_KIDORI: onKidori(); break;
    case TAP_MENU_POP_CLOSE: onMenuPopClose(); break;
    case TAP_CHANGE: onChange(); break;
    case TAP_TOMATO_PASTA: onTomatoPasta(); break;
    case TAP_TOMATO_SALAD: onTomatoSalad(); break;
    case TAP_TOMATO_CHEESE: onTomatoCheese(); break;
    case TAP_OMU_RICE: onOmuRaice(); break;
    case TAP_MENU_ORDER: onMenuOrder(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// --- taps in the scene

void STAGE_TOMATO::onDoor() {
  // Hiding the area makes this a one-way choice, and the step change shuts out the other taps from
  // the next tick on.
  doorHitAreaMC->setVisible(false);
  shNormalMC->setVisible(false);
  showAndStart(shEscapeMC);
  doorHidariMC->play();
  queueSticker(1);
  changeAnimStat(STEP_SH_ESCAPE);
}

void STAGE_TOMATO::onMenu() {
  // An earlier choice survives closing and reopening the card, since neither resets menuSelectNo.
  menuPopMC->setVisible(true);
  menuPopMC->gotoAndPlay("POP_OPEN");
  soundControler("SE_BUTTON");
}

void STAGE_TOMATO::onToireSizi() {
  // The area goes off so that the arrow can be taken only once.
  toireSiziBanHitAreaMC->setVisible(false);
  toireSiziBanMC->gotoAndStop(2);
  getItem(ITEM_NO_YAZIRUSI_1);
}

void STAGE_TOMATO::onKidori() {
  kidoriHitAreaMC->setVisible(false);
  // Read before hideAndStop touches the clip. If he is on frame 12, the clip without the arrow is
  // put on frame 12 and plays on from there.
  const int frame = kidoriNormalMC->currentFrame();
  hideAndStop(kidoriNormalMC);
  // The same pose without the arrow takes over on the same frame, so he does not skip.
  kidoriNormalNoMarkMC->setVisible(true);
  kidoriNormalNoMarkMC->gotoAndStop(frame);
  Tutility::_playAllMovieClips(kidoriNormalNoMarkMC);
  getItem(ITEM_NO_YAZIRUSI_2);
}

// --- taps in the menu close-up (its areas take taps only while it shows)

void STAGE_TOMATO::onMenuPopClose() {
  // A tap while the card is still opening or closing is ignored, so the closing cannot be
  // restarted halfway.
  if (menuPopMC->isPlaying()) return;
  menuPopMC->gotoAndPlay("POP_CLOSE");
  soundControler("SE_BUTTON");
}

void STAGE_TOMATO::onTomatoPasta() {
  // A dish can be picked only once the card has come to rest.
  if (!menuPopMC->isPlaying()) selectWakuChange(MENU_TOMATO_PASTA);
}

void STAGE_TOMATO::onTomatoSalad() {
  if (!menuPopMC->isPlaying()) selectWakuChange(MENU_TOMATO_SALAD);
}

void STAGE_TOMATO::onTomatoCheese() {
  if (!menuPopMC->isPlaying()) selectWakuChange(MENU_TOMATO_CHEESE);
}

void STAGE_TOMATO::onChange() {
  if (menuPopMC->isPlaying()) return;
  // Also shows the order button and clears the frame of a tomato dish picked before. The change
  // cannot be undone: the dish areas hidden below are not shown again.
  selectWakuChange(MENU_OMU_RICE);
  // Only the secret omelette is left on the card.
  for (auto& c : {changeBtnHitAreaMC, tomatoPastaHitAreaMC, tomatoSaladHitAreaMC, tomatoCheeseHitAreaMC})
    c->setVisible(false);
  omuRiceHitAreaMC->setVisible(true);
  // The card lying on the table changes too, so it matches the close-up once that is shut.
  menuTableMC->gotoAndStop(2);
  // Starts the turn-over that onMenuOrder waits for; its sound is picked up by passLabel in the
  // idle step.
  Tutility::_playAllMovieClips(kirikaeMenuPopMC);
}

// The omelette is chosen by turning the card over; its own tap does nothing.
void STAGE_TOMATO::onOmuRaice() {}

void STAGE_TOMATO::onMenuOrder() {
  switch (menuSelectNo) {
    case MENU_TOMATO_PASTA:
    case MENU_TOMATO_SALAD:
    case MENU_TOMATO_CHEESE:
      // A tomato dish is ordered at once, even while the card opens or closes.
      shNormalMC->setVisible(false);
      // Shown now but played only when the food arrives, so the hero does not vanish while the
      // card closes.
      shTomatoEatBadMC->setVisible(true);
      teninHaizenMC = menuSelectNo == MENU_TOMATO_PASTA   ? teninPastaMC
                      : menuSelectNo == MENU_TOMATO_SALAD ? teninSaladMC
                                                          : teninCheeseMC;
      // The delay step waits for the last frame of this clip, so the closing sequence has to be
      // the one that ends there.
      menuPopMC->gotoAndPlay("POP_CLOSE");
      soundControler("SE_BUTTON");
      // Stickers 2, 3 and 4 follow the dishes' order on the card.
      queueSticker(menuSelectNo + 1);
      changeAnimStat(STEP_TOMATO_EAT_BAD_DELAY);
      return;
    case MENU_OMU_RICE:
      // Not before the card has finished turning over.
      if (menuPopMC->isPlaying() || kirikaeMenuPopMC->isPlaying()) return;
      // From here the clear poses stand in for the waiting ones, and the serving step sets them
      // moving.
      shNormalMC->setVisible(false);
      shTomatoEatClearMC->setVisible(true);
      hideAndStop(yokyaNormalMC);
      yokyaClearMC->setVisible(true);
      // The version without the arrow is the one on show here: the omelette needs both arrows, so
      // onKidori has already made the swap.
      hideAndStop(kidoriNormalNoMarkMC);
      kidoriClearMC->setVisible(true);
      menuPopMC->gotoAndPlay("POP_CLOSE");
      soundControler("SE_BUTTON");
      queueSticker(5);
      changeAnimStat(STEP_TOMATO_EAT_CLEAR_DELAY);
      return;
    default:
      return;
  }
}

void STAGE_TOMATO::selectWakuChange(int n) {
  // All frames go off first so that at most one is lit. Going from pasta to salad moves
  // menuSelectNo from 1 to 2 and leaves only the salad's frame.
  for (auto& c : {selectWakuTomatoPastaMC, selectWakuTomatoSaladMC, selectWakuTomatoCheeseMC}) c->setVisible(false);
  menuSelectNo = n;
  orderBtn->setVisible(true);
  soundControler("SE_BUTTON");
  switch (n) {
    case MENU_TOMATO_PASTA: selectWakuTomatoPastaMC->setVisible(true); break;
    case MENU_TOMATO_SALAD: selectWakuTomatoSaladMC->setVisible(true); break;
    case MENU_TOMATO_CHEESE: selectWakuTomatoCheeseMC->setVisible(true); break;
    default: break;  // the omelette has no frame
  }
}

// --- items

void STAGE_TOMATO::callBackItemGet(int /*itemNo*/) {
  // The second arrow's popup closing turns the two arrows into the rotation mark; the mark's
  // own popup comes back here and finds it made.
  if (getHaveItem(ITEM_NO_KAITEN)) return;
  // The arrows may be found in either order: the first one stops here and the second goes on to
  // make the mark.
  if (!getHaveItem(ITEM_NO_YAZIRUSI_1) || !getHaveItem(ITEM_NO_YAZIRUSI_2)) return;
  ITEM_GET_ARR[ITEM_NO_KAITEN] = 1;
  // The item made comes first, followed by the two it is made from.
  GOSEI_ARR = std::vector<int>{ITEM_NO_KAITEN, ITEM_NO_YAZIRUSI_1, ITEM_NO_YAZIRUSI_2};
}

bool STAGE_TOMATO::hitCheck(const std::shared_ptr<ItemMC>& item) {
  // A drop counts only in the idle step, so the mark cannot be used once a route has started.
  if (!ready() || animStat != STEP_TAIKI || !item) return false;
  // The change button's place takes the mark whether the close-up shows or not.
  if (itemNumberOf(*item) == ITEM_NO_KAITEN && dropOn(*item, changeBtnHitAreaMC)) {
    // The drop only uncovers the button. The card turns when the button is tapped, which is when
    // onChange selects the omelette.
    changeBtnHitAreaMC->setVisible(true);
    kirikaeMenuPopMC->setVisible(true);
    menuPopHaikeiMC->setVisible(false);
    return true;
  }
  // Drops of the arrows, or of the mark anywhere else, are left to the base class.
  return STAGE_BASE::hitCheck(item);
}

void STAGE_TOMATO::_remove() {
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  // This is a second reference to one of the waiter clips and is not listed in CLIPS, so it has to
  // be let go by hand or it would keep that clip alive.
  teninHaizenMC.reset();
  // The base takes every tap registration of the stage and its clips off.
  STAGE_BASE::_remove();
}
