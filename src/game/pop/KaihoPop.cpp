/*
 * Offers a reward video and leaves playing it to the owner. Presses are latched in btnFlg; _loop
 * turns a video press into adFlg, which the owner polls and clears, and handles a close press
 * itself. The owner also switches the video button off and on around the video.
 */
#include "game/pop/KaihoPop.h"

#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/system/ButtonManager.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = KaihoPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._adBtn", "_dialogMC._closeBtn"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "KaihoPop",
}};
}  // namespace

KaihoPop::KaihoPop() {
  setVisible(false);
  adBtn = findPath("_dialogMC._adBtn");
  if (adBtn && main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(adBtn, latch(BTN_AD), 0.9);
  addCloseButton(findPath("_dialogMC._closeBtn"), latch(BTN_CLOSE), 0.9);
}

bool KaihoPop::_loop() {
  // Presses made while it animates wait for the animation's end.
  if (isPlaying()) return false;
  // Only raises the flag: the dialog stays open, and the owner closes it when the result is known.
  if (btnFlg == BTN_AD) adFlg = 1;
  else if (btnFlg == BTN_CLOSE) closeCommon();
  btnFlg = 0;
  return false;
}

void KaihoPop::changeAdBtnEnabled(bool enabled) {
  if (adBtn) Tutility::toEnabled(adBtn, enabled);
}

void KaihoPop::_remove() {
  // The handlers are found by the button, so they go before the pointer is dropped.
  if (adBtn && main && main->buttonManager) main->buttonManager->removeEventListenerAll(adBtn);
  adBtn.reset();
  BasePop::_remove();
}
