/*
 * Invites the player to add a LINE friend. create builds the hidden popup and lets listen attach
 * the two buttons; their presses are latched, and _loop acts on them, opening the friend page or
 * closing the popup. Opening the page does not close the popup.
 */
#include "game/pop/LineAtPop.h"

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/ButtonManager.h"
#include "runtime/asset_needs.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = LineAtPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._tuikaBtn", "_dialogMC._closeBtn"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "LineAtPop",
}};
}  // namespace

LineAtPop::LineAtPop() {
  tuikaBtn = findPath("_dialogMC._tuikaBtn");
  closeBtn = findPath("_dialogMC._closeBtn");
  // Closed until opened: nothing of it shows or takes touches.
  setVisible(false);
}

// The class has to be registered before createAs, which then builds the symbol as a LineAtPop;
// listen runs only on a popup that was really made.
std::shared_ptr<LineAtPop> LineAtPop::create() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(SYMBOL)) {
    rt::logMessage("LineAtPop: the library has no symbol " + SYMBOL);
    return nullptr;
  }
  lib.registerClass<LineAtPop>(SYMBOL);
  auto pop = lib.createAs<LineAtPop>(SYMBOL);
  if (pop) pop->listen();
  return pop;
}

void LineAtPop::listen() {
  if (tuikaBtn && main && main->buttonManager) {
    main->buttonManager->addEventListenerDownUp(tuikaBtn, latch(BTN_TUIKA), 0.9);
    main->buttonManager->changeSoundEfect(tuikaBtn, "SE_BUTTON");
  }
  if (closeBtn) addCloseButton(closeBtn, latch(BTN_CLOSE), 0.9);
}

void LineAtPop::_open() { openCommon(); }

bool LineAtPop::_loop() {
  if (stat == 0) return false;
  int flg = btnFlg;
  // Cleared before the animation test below, so an add-friend press made during the animation is
  // dropped, not kept for later.
  btnFlg = 0;
  if (flg == BTN_TUIKA) {
    // Ignored while the popup still opens or closes.
    if (!isPlaying() && main) MyUtil::_line_friend(main->runtime().urls(), main->portal());
  } else if (flg == BTN_CLOSE) {
    closeCommon();
  }
  return true;
}

void LineAtPop::_remove() {
  // Goes before the reset, as the button pointer is what the handlers are removed by.
  if (tuikaBtn && main && main->buttonManager) main->buttonManager->removeEventListenerAll(tuikaBtn);
  tuikaBtn.reset();
  closeBtn.reset();
  BasePop::_remove();
}
