/*
 * Runs the bar stage as a state machine on animStat. Each tick _loop moves the clips and takes one
 * tap, then either waits for a frame of the current step's clip or, in STEP_TAIKI alone, acts on
 * the tap. An order closes the tablet and goes through startShake and serve to one of three drink
 * steps. Two of these end in a bad result; the two-juice step returns to STEP_TAIKI with the glass
 * tappable, and onJuice starts the slide that leads to the clear. dialogMC's frame and the two
 * order counts are the state that picks the route.
 */
#include "game/stage/STAGE_BAR.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"

namespace {

// What the stage keys on in its art; the asset check proves it all exists.
const rt::AssetNeeds kNeeds{{
    .symbol = STAGE_BAR::SYMBOL,
    .paths = {"_shNormalMC", "_shOsusumeMC", "_shOsusumeMC.kusayamoti", "_shOsusumeMC.kusagaru", "_shJuiceOneMC",
              "_shJuiceOneMC.aruku", "_shJuiceTwoMC", "_shClearMC", "_galJuiceNoticeMC", "_galClearMC",
              "_bartenderNormalMC", "_bartenderOsusumeOneMC", "_bartenderOsusumeTwoMC", "_bartenderJuiceOneMC",
              "_bartenderJuiceTwoMC", "_bartenderHandOsusumeOneMC", "_bartenderHandOsusumeTwoMC",
              "_bartenderHandJuiceOneMC", "_bartenderHandJuiceTwoMC", "_completeOsusumeOneMC",
              "_completeOsusumeTwoMC", "_completeOsusumeTwoMC.kusaya", "_completeJuiceOneMC", "_completeJuiceTwoMC",
              "_completeOsusumeTwoAtoMC", "_completeJuiceTwoAtoMC", "_bartenderSlideMC", "_juiceSlideMC", "_chairMC",
              "_counterMC", "_lightMC", "_tabletMC", "_tabletKakudaiMC", "_tabletKakudaiMC._closeHitAreaMC",
              "_tabletKakudaiMC._haikeiMC", "_tabletKakudaiMC._dialogMC", "_tabletKakudaiMC._dialogMC._orderNumMC",
              "_tabletKakudaiMC._dialogMC._juiceBtnHitAreaMC", "_tabletKakudaiMC._dialogMC._osusumeBtnHitAreaMC",
              "_tabletKakudaiMC._dialogMC._orderNumHitAreaMC", "_tabletKakudaiMC._dialogMC._orderBtnMC",
              "_juiceHitAreaMC", "_tabletHitAreaMC"},
    .labels = {"_tabletKakudaiMC:OPEN_START", "_tabletKakudaiMC:CLOSE_START", "_shOsusumeMC:DRINK_KESU",
               "_shOsusumeMC:RESULT_START", "_shJuiceOneMC:DRINK_KESU", "_shJuiceOneMC:RESULT_START",
               "_shJuiceTwoMC:DRINK_KESU", "_bartenderSlideMC:BARTENDER_COME", "_juiceSlideMC:SLIDE_START",
               "_shClearMC:RESULT_START"},
    .sounds = {"SE_GLASS_AWASE", "SE_GLASS_ICE", "SE_SHAKER", "SE_GLASS_SLIDE", "SE_GLASS_OKU", "SE_KUSAI",
               "SE_BUTTON", "BGM_BAR"},
    .owner = STAGE_BAR::SYMBOL,
    // The view pans left at the glass's "SLIDE_START" and back when the bartender's clip
    // ends: the pan left must be over by then, or the two pans would meet in one tick.
    .leads = {{.path = "_juiceSlideMC",
               .label = "SLIDE_START",
               .lastOf = "_bartenderSlideMC",
               .frames = STAGE_BASE::tileSlideFrames()}},
}};

// The tablet close-up parked open (its frame 2 shows it) before it is hidden at the start.
constexpr int KAKUDAI_PARK_FRAME = 2;

}  // namespace

// The keys are labels handed to soundControler, the values what is played. Two labels may share a
// sound, as the two SE_GLASS_OKU entries do.
const StageSoundTable STAGE_BAR::SOUND_TABLE = {
    {"SE_GLASS_AWASE", {StageSound::play("SE_GLASS_AWASE")}},
    {"SE_GLASS_ICE", {StageSound::play("SE_GLASS_ICE")}},
    {"SE_SHAKER", {StageSound::play("SE_SHAKER")}},
    {"SE_GLASS_SLIDE", {StageSound::play("SE_GLASS_SLIDE")}},
    {"SE_GLASS_OKU_1", {StageSound::play("SE_GLASS_OKU")}},
    {"SE_GLASS_OKU_2", {StageSound::play("SE_GLASS_OKU")}},
    {"SE_KUSAI", {StageSound::play("SE_KUSAI")}},
};

// One item declared, none ever given: the item bar stays down for the whole play.
STAGE_BAR::STAGE_BAR() { initItemArr(1); }

// Dotted paths reach clips nested in the tablet close-up. bartenderShakeMC, bartenderHandShakeMC
// and bartenderCompleteMC are missing here on purpose: they stay null until startShake points them
// at three of the clips bound below.
void STAGE_BAR::bindClips() {
  shNormalMC = bindClip("_shNormalMC");
  shOsusumeMC = bindClip("_shOsusumeMC");
  shJuiceOneMC = bindClip("_shJuiceOneMC");
  shJuiceTwoMC = bindClip("_shJuiceTwoMC");
  shClearMC = bindClip("_shClearMC");
  galJuiceNoticeMC = bindClip("_galJuiceNoticeMC");
  galClearMC = bindClip("_galClearMC");
  bartenderNormalMC = bindClip("_bartenderNormalMC");
  bartenderOsusumeOneMC = bindClip("_bartenderOsusumeOneMC");
  bartenderOsusumeTwoMC = bindClip("_bartenderOsusumeTwoMC");
  bartenderJuiceOneMC = bindClip("_bartenderJuiceOneMC");
  bartenderJuiceTwoMC = bindClip("_bartenderJuiceTwoMC");
  bartenderHandOsusumeOneMC = bindClip("_bartenderHandOsusumeOneMC");
  bartenderHandOsusumeTwoMC = bindClip("_bartenderHandOsusumeTwoMC");
  bartenderHandJuiceOneMC = bindClip("_bartenderHandJuiceOneMC");
  bartenderHandJuiceTwoMC = bindClip("_bartenderHandJuiceTwoMC");
  completeOsusumeOneMC = bindClip("_completeOsusumeOneMC");
  completeOsusumeTwoMC = bindClip("_completeOsusumeTwoMC");
  completeJuiceOneMC = bindClip("_completeJuiceOneMC");
  completeJuiceTwoMC = bindClip("_completeJuiceTwoMC");
  completeOsusumeTwoAtoMC = bindClip("_completeOsusumeTwoAtoMC");
  completeJuiceTwoAtoMC = bindClip("_completeJuiceTwoAtoMC");
  bartenderSlideMC = bindClip("_bartenderSlideMC");
  juiceSlideMC = bindClip("_juiceSlideMC");
  chairMC = bindClip("_chairMC");
  counterMC = bindClip("_counterMC");
  lightMC = bindClip("_lightMC");
  tabletMC = bindClip("_tabletMC");
  tabletKakudaiMC = bindClip("_tabletKakudaiMC");
  dialogMC = bindClip("_tabletKakudaiMC._dialogMC");
  orderNumMC = bindClip("_tabletKakudaiMC._dialogMC._orderNumMC");
  orderBtnMC = bindClip("_tabletKakudaiMC._dialogMC._orderBtnMC");

  juiceHitAreaMC = bindClip("_juiceHitAreaMC");
  tabletHitAreaMC = bindClip("_tabletHitAreaMC");
  closeHitAreaMC = bindClip("_tabletKakudaiMC._closeHitAreaMC");
  juiceBtnHitAreaMC = bindClip("_tabletKakudaiMC._dialogMC._juiceBtnHitAreaMC");
  osusumeBtnHitAreaMC = bindClip("_tabletKakudaiMC._dialogMC._osusumeBtnHitAreaMC");
  orderNumHitAreaMC = bindClip("_tabletKakudaiMC._dialogMC._orderNumHitAreaMC");
}

void STAGE_BAR::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The hero rests as placed, outside the pause registry.
  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  for (auto& c : {shOsusumeMC, shJuiceOneMC, shJuiceTwoMC, shClearMC, galClearMC, bartenderOsusumeOneMC,
                  bartenderOsusumeTwoMC, bartenderJuiceOneMC, bartenderJuiceTwoMC, bartenderHandOsusumeOneMC,
                  bartenderHandOsusumeTwoMC, bartenderHandJuiceOneMC, bartenderHandJuiceTwoMC, completeOsusumeOneMC,
                  completeOsusumeTwoMC, completeJuiceOneMC, completeJuiceTwoMC, bartenderSlideMC, juiceSlideMC})
    setLater(c);
  setStanding(galJuiceNoticeMC);
  setStanding(bartenderNormalMC);
  // Later steps only show or hide these two and never start them, so they are kept apart from the
  // list above.
  for (auto& c : {completeOsusumeTwoAtoMC, completeJuiceTwoAtoMC}) {
    c->setVisible(false);
    setStill(c);
  }
  for (auto& c : {chairMC, counterMC, lightMC, tabletMC}) {
    c->setVisible(true);
    setStill(c);
  }

  // The close-up takes touches: its backdrop keeps taps off the scene beneath it.
  tabletKakudaiMC->gotoAndStop(KAKUDAI_PARK_FRAME);
  tabletKakudaiMC->setVisible(false);
  Tutility::_stopAllMovieClips(tabletKakudaiMC);
  pushAnimMC(tabletKakudaiMC);
  // Its frame is the count on display, 1 or 2, and is set by gotoAndStop in onTabletPage and
  // onTabletOrderNum, so it must not run by itself.
  setStill(orderNumMC);

  // Starts switched off: there is no glass to tap until STEP_JUICE_TWO has played to its end and
  // shows this area.
  addTapArea(juiceHitAreaMC, TAP_JUICE, false);
  addTapArea(tabletHitAreaMC, TAP_TABLET, true);
  // The areas inside the close-up answer while it is shown; the tab areas keep the art's state.
  addTapArea(closeHitAreaMC, TAP_TABLET_CLOSE, true);
  addTapArea(juiceBtnHitAreaMC, TAP_TABLET_JUICE, juiceBtnHitAreaMC->visible());
  addTapArea(osusumeBtnHitAreaMC, TAP_TABLET_OSUSUME, osusumeBtnHitAreaMC->visible());
  addTapArea(orderNumHitAreaMC, TAP_TABLET_ORDER_NUM, true);
  if (main && main->buttonManager) {
    // A weak reference keeps the registered handler from holding the stage alive; once the stage
    // is gone, lock() gives null and the press is dropped. The handler only records the tap, and
    // the order itself is carried out from _loop.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    // The button plays "SE_BUTTON" itself on release, also when the stage then ignores the order.
    main->buttonManager->addEventListenerDownUp(
        orderBtnMC,
        [self](const rt::PointerEvent&) {
          if (auto s = self.lock()) static_cast<STAGE_BAR*>(s.get())->buttonFlg = TAP_TABLET_ORDER;
        },
        0.9);
  }

  Tutility::_playAllMovieClips(bartenderNormalMC);
  changeAnimStat(STEP_TAIKI);
}

void STAGE_BAR::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// True while the close-up's opening or closing animation runs. onTabletClose and onTabletOrder
// ignore taps during that time, so a close cannot cut into the opening or start twice.
bool STAGE_BAR::tabletPlaying() const { return tabletKakudaiMC && tabletKakudaiMC->isPlaying(); }

void STAGE_BAR::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Taken in every step, but only STEP_TAIKI gets as far as the tap switch below; a tap read in
  // another step goes unused.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_TABLET_KAKUDAI_CLOSE:
      if (atLastFrame(tabletKakudaiMC)) {
        // Closing the tablet and placing an order play the same closing animation, and this flag
        // tells them apart. After an order the tablet's tap area stays hidden and nothing in this
        // class shows it again, so there is one order per play.
        if (tabletOrderFlg == 1) {
          delayCnt = 0;
          changeAnimStat(STEP_SHAKE_DELAY);
        } else {
          tabletHitAreaMC->setVisible(true);
          moveBtnVisible(true);
          changeAnimStat(STEP_TAIKI);
        }
      }
      return;

    case STEP_SHAKE_DELAY:
      if (waitTick(1)) startShake();
      return;

    case STEP_SHAKE:
      passLabel(bartenderShakeMC);
      // The mixing clip sets the length of this step; the drink is served on its last frame.
      if (atLastFrame(bartenderShakeMC)) serve();
      return;

    case STEP_OSUSUME:
      passLabel(shOsusumeMC);
      if (onLabel(shOsusumeMC, "DRINK_KESU")) {
        bartenderCompleteMC->setVisible(false);
        // With a count of two, another clip takes the place of the finished drinks; with a count
        // of one they just disappear.
        if (drinkRootFlg == ROOT_OSUSUME_TWO) completeOsusumeTwoAtoMC->setVisible(true);
      }
      if (onLabel(shOsusumeMC, "RESULT_START")) {
        gotoResult("BAD1");
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    case STEP_JUICE_ONE:
      if (onLabel(shJuiceOneMC, "DRINK_KESU")) {
        bartenderCompleteMC->setVisible(false);
        soundControler("SE_GLASS_ICE");
      }
      if (onLabel(shJuiceOneMC, "RESULT_START")) {
        gotoResult("BAD");
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    case STEP_JUICE_TWO:
      if (onLabel(shJuiceTwoMC, "DRINK_KESU")) {
        bartenderCompleteMC->setVisible(false);
        completeJuiceTwoAtoMC->setVisible(true);
        soundControler("SE_GLASS_ICE");
      }
      // Unlike the other two drink steps this one has no result: control goes back to the player,
      // now with the glass tappable. The tablet area remains hidden, and shJuiceTwoMC stays on
      // view until STEP_CLEAR_SLIDE replaces it.
      if (atLastFrame(shJuiceTwoMC)) {
        juiceHitAreaMC->setVisible(true);
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_JUICE_SLIDE:
      // The play scene shows the buttons again at the end of each pan; this hides them again.
      moveBtnVisible(false);
      // bartenderSlideMC has been playing unseen since onJuice, so the two bartender clips are
      // swapped at this label, not at the start of the slide.
      if (onLabel(bartenderSlideMC, "BARTENDER_COME")) {
        bartenderSlideMC->setVisible(true);
        bartenderNormalMC->setVisible(false);
      }
      // This test stands first but comes true later: the leads entry in kNeeds demands that the
      // glass's label precede this last frame by at least the length of a pan.
      if (atLastFrame(bartenderSlideMC)) {
        moveTileRight();
        changeAnimStat(STEP_CLEAR_SLIDE);
      }
      if (onLabel(juiceSlideMC, "SLIDE_START")) moveTileLeft();
      return;

    case STEP_CLEAR_SLIDE:
      // The pan back has to be over before the clear clips start, or their opening frames would
      // play while the view is still moving.
      if (tileMoveFlg == 0) {
        moveBtnVisible(false);
        shJuiceTwoMC->setVisible(false);
        showAndStart(shClearMC);
        galJuiceNoticeMC->setVisible(false);
        showAndStart(galClearMC);
        changeAnimStat(STEP_CLEAR);
      }
      return;

    case STEP_CLEAR:
      passLabel(shClearMC);
      if (onLabel(shClearMC, "RESULT_START")) {
        gotoResult("CLEAR1");
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_TABLET: onTablet(); break;
    case TAP_TABLET_CLOSE: onTabletClose(); break;
    case TAP_TABLET_JUICE: onTabletPage(PAGE_JUICE); break;
    case TAP_TABLET_OSUSUME: onTabletPage(PAGE_OSUSUME); break;
    case TAP_TABLET_ORDER_NUM: onTabletOrderNum(); break;
    case TAP_TABLET_ORDER: onTabletOrder(); break;
    case TAP_JUICE: onJuice(); break;
    default: break;
  }
  // Reached only from STEP_TAIKI, and after the tap has been handled. So on the tick when onJuice
  // switches to STEP_JUICE_SLIDE the base loop still runs once; from the next tick on it is
  // skipped.
  STAGE_BASE::_loop();
}

// The step stays STEP_TAIKI while the close-up is open, which is why taps inside it arrive through
// the same switch. The tablet's own area is hidden so that it cannot be opened again, and
// STEP_TABLET_KAKUDAI_CLOSE brings it back if nothing was ordered.
void STAGE_BAR::onTablet() {
  tabletHitAreaMC->setVisible(false);
  tabletKakudaiMC->setVisible(true);
  tabletKakudaiMC->gotoAndPlay("OPEN_START");
  moveBtnVisible(false);
  soundControler("SE_BUTTON");
}

// Leaves tabletOrderFlg alone, so the closing step returns to STEP_TAIKI.
void STAGE_BAR::onTabletClose() {
  if (tabletPlaying()) return;
  tabletKakudaiMC->gotoAndPlay("CLOSE_START");
  changeAnimStat(STEP_TABLET_KAKUDAI_CLOSE);
}

// Only the tab of the other page can be tapped: for page 2 the juice area is hidden and the
// osusume area shown. Each page keeps its own count, so after choosing 2 on page 1, a switch to
// page 2 shows 1 and switching back shows 2 again.
void STAGE_BAR::onTabletPage(int page) {
  juiceBtnHitAreaMC->setVisible(page != PAGE_JUICE);
  osusumeBtnHitAreaMC->setVisible(page != PAGE_OSUSUME);
  // This frame is the only record of the page chosen; onTabletOrderNum and startShake read it back
  // through currentFrame().
  dialogMC->gotoAndStop(page);
  orderNumMC->gotoAndStop(countOf(page));
  soundControler("SE_BUTTON");
}

void STAGE_BAR::onTabletOrderNum() {
  // Has to be a reference: with a copy the number on screen would change, but startShake would
  // still read the old count. Frame 2 selects the juice count, any other frame the osusume count.
  int& count = countOf(dialogMC->currentFrame());
  count = count == 1 ? 2 : 1;
  orderNumMC->gotoAndStop(count);
  soundControler("SE_BUTTON");
}

void STAGE_BAR::onTabletOrder() {
  if (tabletPlaying()) return;
  tabletKakudaiMC->gotoAndPlay("CLOSE_START");
  // Set before the closing animation can end, since STEP_TABLET_KAKUDAI_CLOSE reads it on the last
  // frame. This class never sets it back to 0.
  tabletOrderFlg = 1;
  changeAnimStat(STEP_TABLET_KAKUDAI_CLOSE);
}

void STAGE_BAR::startShake() {
  hideAndStop(bartenderNormalMC);
  soundControler("SE_SHAKER");
  // Page and count together give the route. Frame 2 with a juice count of 2 selects the
  // bartenderJuiceTwoMC set and ROOT_JUICE_TWO; frame 1 with a count of 1 selects the
  // bartenderOsusumeOneMC set and ROOT_OSUSUME_ONE.
  const bool juice = dialogMC->currentFrame() == PAGE_JUICE;
  const bool two = countOf(dialogMC->currentFrame()) == 2;
  if (!juice) {
    bartenderShakeMC = two ? bartenderOsusumeTwoMC : bartenderOsusumeOneMC;
    bartenderHandShakeMC = two ? bartenderHandOsusumeTwoMC : bartenderHandOsusumeOneMC;
    bartenderCompleteMC = two ? completeOsusumeTwoMC : completeOsusumeOneMC;
    drinkRootFlg = two ? ROOT_OSUSUME_TWO : ROOT_OSUSUME_ONE;
    queueSticker(1);
  } else {
    bartenderShakeMC = two ? bartenderJuiceTwoMC : bartenderJuiceOneMC;
    bartenderHandShakeMC = two ? bartenderHandJuiceTwoMC : bartenderHandJuiceOneMC;
    bartenderCompleteMC = two ? completeJuiceTwoMC : completeJuiceOneMC;
    drinkRootFlg = two ? ROOT_JUICE_TWO : ROOT_JUICE_ONE;
    // The two-juice route earns nothing yet; its stickers are queued in onJuice, when the player
    // taps the glass.
    if (!two) queueSticker(2);
  }
  bartenderShakeMC->setVisible(true);
  // The hand and the finished drink show themselves on their own frames.
  for (auto& c : {bartenderShakeMC, bartenderHandShakeMC, bartenderCompleteMC}) Tutility::_playAllMovieClips(c);
  changeAnimStat(STEP_SHAKE);
}

void STAGE_BAR::serve() {
  // bartenderCompleteMC is deliberately left alone here: the finished drink must stay on the
  // counter until the drinking clip reaches "DRINK_KESU".
  bartenderShakeMC->setVisible(false);
  bartenderHandShakeMC->setVisible(false);
  showAndStart(bartenderNormalMC);
  shNormalMC->setVisible(false);
  switch (drinkRootFlg) {
    case ROOT_OSUSUME_ONE:
    case ROOT_OSUSUME_TWO:
      showAndStart(shOsusumeMC);
      changeAnimStat(STEP_OSUSUME);
      break;
    case ROOT_JUICE_ONE:
      showAndStart(shJuiceOneMC);
      changeAnimStat(STEP_JUICE_ONE);
      break;
    // startShake has set one of the four routes by now, so what is left here is ROOT_JUICE_TWO.
    default:
      showAndStart(shJuiceTwoMC);
      changeAnimStat(STEP_JUICE_TWO);
      break;
  }
}

void STAGE_BAR::onJuice() {
  // Hidden at once so that a second tap cannot restart the slide or queue the stickers again.
  juiceHitAreaMC->setVisible(false);
  completeJuiceTwoAtoMC->setVisible(false);
  showAndStart(juiceSlideMC);
  galJuiceNoticeMC->play();
  // Stopped but still visible: it stands in for the bartender until "BARTENDER_COME" swaps in the
  // sliding clip.
  bartenderNormalMC->stop();
  // Played hidden: it shows itself when the bartender comes.
  bartenderSlideMC->play();
  soundControler("SE_GLASS_SLIDE");
  moveBtnVisible(false);
  changeAnimStat(STEP_JUICE_SLIDE);
  // Queued at the tap, not at the clear: from here on the steps run to CLEAR1 without another
  // choice by the player.
  queueSticker(3);
  queueSticker(4);
}

bool STAGE_BAR::hitCheck(const std::shared_ptr<ItemMC>& item) {
  // No item is ever given; any drop goes back to its slot.
  return STAGE_BASE::hitCheck(item);
}

// k is 1 for either osusume order, 2 for a single juice, and 3 and 4 for the glass sent along the
// counter. Without main or pro nothing is recorded.
void STAGE_BAR::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_BAR::_remove() {
  // The registrations go first, while the references still name what to release.
  if (main && main->myClickManager) {
    for (auto& area : {juiceHitAreaMC, tabletHitAreaMC, closeHitAreaMC, juiceBtnHitAreaMC, osusumeBtnHitAreaMC,
                       orderNumHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  if (orderBtnMC && main && main->buttonManager) main->buttonManager->removeEventListenerAll(orderBtnMC);
  // Goes through the members' addresses, because a list of the pointers themselves would hold
  // copies and resetting those would leave the members set. The three route pointers at the end
  // share ownership with clips bound in bindClips, so they must be cleared too or they would keep
  // those clips alive.
  for (auto* ref :
       {&shNormalMC, &shOsusumeMC, &shJuiceOneMC, &shJuiceTwoMC, &shClearMC, &galJuiceNoticeMC, &galClearMC,
        &bartenderNormalMC, &bartenderOsusumeOneMC, &bartenderOsusumeTwoMC, &bartenderJuiceOneMC,
        &bartenderJuiceTwoMC, &bartenderHandOsusumeOneMC, &bartenderHandOsusumeTwoMC, &bartenderHandJuiceOneMC,
        &bartenderHandJuiceTwoMC, &completeOsusumeOneMC, &completeOsusumeTwoMC, &completeJuiceOneMC,
        &completeJuiceTwoMC, &completeOsusumeTwoAtoMC, &completeJuiceTwoAtoMC, &bartenderSlideMC, &juiceSlideMC,
        &chairMC, &counterMC, &lightMC, &tabletMC, &tabletKakudaiMC, &dialogMC, &orderNumMC, &orderBtnMC,
        &juiceHitAreaMC, &tabletHitAreaMC, &closeHitAreaMC, &juiceBtnHitAreaMC, &osusumeBtnHitAreaMC,
        &orderNumHitAreaMC, &bartenderShakeMC, &bartenderHandShakeMC, &bartenderCompleteMC})
    ref->reset();
  STAGE_BASE::_remove();
}
