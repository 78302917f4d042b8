/*
 * Shows one sticker card and slides to its neighbours in a list held in STICKER_NO_ARR, whose
 * entries start at slot 1. setStickerArr fills the list and should run before _open, which looks
 * up the position of the requested sticker. A slide uses two cards: the next one comes in beside
 * the centre one, both move together, and at the end the centre card takes over the next one's
 * sticker and place. Requests for the owner are left in moveNo and openShareFlg.
 */
#include "game/pop/StickerPop.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/main/Main.h"
#include "game/mc/StickerPopWakuMC.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StickerPop::SYMBOL,
    .paths = {"_closeHitAreaMC", "_dialogMC", "_dialogMC._leftBtn", "_dialogMC._rightBtn", "_dialogMC._shareBtn",
              "_dialogMC._closeBtn", "_dialogMC._wakuCenterMC", "_dialogMC._wakuNextMC"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "StickerPop",
}};
}  // namespace

void StickerPop::registerClasses(rt::Library& lib) {
  lib.registerClass<StickerPop>(SYMBOL);
  lib.registerClass<StickerPopWakuMC>(StickerPopWakuMC::SYMBOL);
}

StickerPop::StickerPop() {
  setVisible(false);
  // A slide lasts 0.3 seconds in whole frames, 7 at 24 fps. The floor of 1 matters because the
  // slide distance is divided by this number.
  if (main) moveCntMax = std::max(1, int(main->fps * 0.3));
  closeHitAreaMC = findPath("_closeHitAreaMC");
  leftBtn = findPath("_dialogMC._leftBtn");
  rightBtn = findPath("_dialogMC._rightBtn");
  shareBtn = findPath("_dialogMC._shareBtn");
  closeBtn = findPath("_dialogMC._closeBtn");
  wakuCenterMC = find<StickerPopWakuMC>("_dialogMC._wakuCenterMC");
  wakuNextMC = find<StickerPopWakuMC>("_dialogMC._wakuNextMC");
  if (main && main->buttonManager) {
    if (leftBtn) main->buttonManager->addEventListenerDownUp(leftBtn, latch(BTN_LEFT), 0.9);
    if (rightBtn) main->buttonManager->addEventListenerDownUp(rightBtn, latch(BTN_RIGHT), 0.9);
    if (shareBtn) main->buttonManager->addEventListenerDownUp(shareBtn, latch(BTN_SHARE), 0.9);
    // The dimmed backdrop closes the viewer too; the button shows how.
    if (closeBtn) main->buttonManager->addEventListenerDownUp(closeBtn, latch(BTN_CLOSE), 0.9);
  }
  if (closeHitAreaMC && main && main->myClickManager)
    main->myClickManager->addEventListener(closeHitAreaMC, latch(BTN_CLOSE));
  // One slot more than there are stickers, as slot 0 stays unused and positions count from 1.
  int max = (main && main->_tables) ? main->_tables->getStickerMax() : 0;
  STICKER_NO_ARR.assign(std::size_t(max) + 1, 0);
}

// Writes the chosen stickers from slot 1 on and zeroes the rest. The list {5, 9} gives slot 1 = 5,
// slot 2 = 9 and stickerNum 2. An empty list is allowed and leaves a viewer without arrows.
void StickerPop::setStickerArr(std::optional<std::vector<int>> list) {
  std::vector<int> chosen;
  if (list) {
    chosen = *list;
  } else if (main && main->pro) {
    for (int s = 1; s < int(STICKER_NO_ARR.size()); ++s)
      if (main->pro->getStickerStat(s) >= Tables::STICKER_STEP_KAIHO) chosen.push_back(s);
  }
  // The table is sized by the sticker count; a longer list (never from the game) is cut.
  if (chosen.size() + 1 > STICKER_NO_ARR.size()) STICKER_NO_ARR.resize(chosen.size() + 1, 0);
  // Clears the entries of a longer list set before.
  std::fill(STICKER_NO_ARR.begin(), STICKER_NO_ARR.end(), 0);
  for (std::size_t i = 0; i < chosen.size(); ++i) STICKER_NO_ARR[i + 1] = chosen[i];
  stickerNum = int(chosen.size());
}

void StickerPop::_open(int n) {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  if (leftBtn) leftBtn->setVisible(false);
  if (rightBtn) rightBtn->setVisible(false);
  if (wakuNextMC) wakuNextMC->setVisible(false);
  // Drops a slide that was still running when the viewer was last closed; the centre card goes
  // back to its resting place below.
  moveFlg = 0;
  if (wakuCenterMC) {
    wakuCenterMC->setSticker(n);
    wakuCenterMC->setPosition(0, 0);
  }
  // With an empty list the card of n is still shown, but the arrows stay hidden.
  if (stickerNum == 0) return;
  stickerIndex = 1;
  for (int i = 1; i <= stickerNum; ++i)
    if (STICKER_NO_ARR[std::size_t(i)] == n) {
      stickerIndex = i;
      break;
    }
  arrowSet();
}

// Shows an arrow only where the list goes on: in a list of three, position 1 has just the right
// arrow and position 2 has both.
void StickerPop::arrowSet() {
  if (leftBtn) leftBtn->setVisible(false);
  if (rightBtn) rightBtn->setVisible(false);
  if (stickerNum < 2) return;
  if (leftBtn) leftBtn->setVisible(stickerIndex > 1);
  if (rightBtn) rightBtn->setVisible(stickerIndex < stickerNum);
}

bool StickerPop::_loop() {
  // The press is taken before the checks below, so one made while the viewer is closed, animating
  // or sliding is dropped and does not wait for later.
  int code = btnFlg;
  btnFlg = 0;
  if (stat == 0 || isPlaying()) return false;
  if (moveFlg != 0) {
    ++moveCnt;
    // Flag 1 moves both cards right, towards the previous sticker; flag 2 moves them left.
    double dx = moveFlg == 1 ? moveSpeedX : -moveSpeedX;
    for (auto& c : {wakuCenterMC, wakuNextMC})
      if (c) c->setX(c->x() + dx);
    // The centre card, now off to the side, takes the sticker and position of the card that slid
    // in, which then is free for the next slide.
    if (moveCnt >= moveCntMax) {
      moveFlg = 0;
      if (wakuCenterMC && wakuNextMC) {
        wakuCenterMC->setSticker(wakuNextMC->getStickerNo());
        wakuCenterMC->setPosition(wakuNextMC->x(), wakuNextMC->y());
        wakuNextMC->animEnd();
      }
      arrowSet();
    }
    return false;
  }
  // Sets up a slide that the following frames carry out. Going right, the next card starts at x =
  // 690 with the centre at 0; over 7 frames each step is 690 / 7, about 98.6 units, which ends
  // with the next card at 0.
  auto slide = [this](int index, double startX, int flg) {
    stickerIndex = index;
    int s = STICKER_NO_ARR[std::size_t(index)];
    double centreX = wakuCenterMC ? wakuCenterMC->x() : 0;
    if (wakuNextMC) {
      wakuNextMC->setSticker(s);
      wakuNextMC->setPosition(startX, wakuCenterMC ? wakuCenterMC->y() : 0);
    }
    // Tells the owner which sticker is coming into view, already at the start of the slide.
    moveNo = s;
    moveSpeedX = std::abs(centreX - startX) / moveCntMax;
    moveCnt = 0;
    arrowSet();
    moveFlg = flg;
    if (main) main->runtime().trace().event("sticker_pop.slide", {{"sticker", std::to_string(s)}});
  };
  switch (code) {
    case BTN_CLOSE:
      closeCommon();
      break;
    case BTN_LEFT:
      if (stickerIndex > 1) slide(stickerIndex - 1, -SLIDE_X, 1);
      break;
    case BTN_RIGHT:
      if (stickerIndex < stickerNum) slide(stickerIndex + 1, SLIDE_X, 2);
      break;
    case BTN_SHARE:
      // The request carries the sticker's number. With an empty list the index is out of range,
      // and the number comes from the card itself.
      if (stickerIndex >= 1 && stickerIndex <= stickerNum)
        openShareFlg = STICKER_NO_ARR[std::size_t(stickerIndex)];
      else if (wakuCenterMC)
        openShareFlg = wakuCenterMC->getStickerNo();
      break;
    default:
      break;
  }
  return false;
}

// Both cards and all listeners are released while their pointers are still held; the resets and
// the base class follow.
void StickerPop::_remove() {
  if (main && main->myClickManager && closeHitAreaMC) main->myClickManager->removeEventListener(closeHitAreaMC);
  for (auto& c : {wakuCenterMC, wakuNextMC})
    if (c) c->_remove();
  if (main && main->buttonManager)
    for (auto& b : {leftBtn, rightBtn, shareBtn, closeBtn})
      if (b) main->buttonManager->removeEventListenerAll(b);
  STICKER_NO_ARR.clear();
  closeHitAreaMC.reset();
  leftBtn.reset();
  rightBtn.reset();
  shareBtn.reset();
  closeBtn.reset();
  wakuCenterMC.reset();
  wakuNextMC.reset();
  BasePop::_remove();
}
