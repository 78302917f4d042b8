/*
 * Plays an animated notice with a close button. The constructor hides the popup and halts its
 * clips, _open rewinds and starts them, and _loop closes it on a latched press. create attaches
 * the close handler through listen.
 */
#include "game/pop/KokutiPop.h"

#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = KokutiPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._closeBtn"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "KokutiPop",
}};
}  // namespace

// Gives null when Main or the symbol is missing; otherwise the popup comes back hidden, with its
// button ready.
std::shared_ptr<KokutiPop> KokutiPop::create() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(SYMBOL)) {
    rt::logMessage("KokutiPop: the library has no symbol " + SYMBOL);
    return nullptr;
  }
  lib.registerClass<KokutiPop>(SYMBOL);
  auto pop = lib.createAs<KokutiPop>(SYMBOL);
  if (pop) pop->listen();
  return pop;
}

KokutiPop::KokutiPop() {
  // Looked up as a Clip, not a plain display object, because _open has to move it to a frame.
  dialogMC = find<rt::Clip>("_dialogMC");
  closeBtn = findPath("_dialogMC._closeBtn");
  // The announcement stands still until the popup opens.
  Tutility::_stopAllMovieClips(dialogMC);
  setVisible(false);
}

void KokutiPop::listen() {
  if (closeBtn) addCloseButton(closeBtn, latch(BTN_CLOSE), 0.9);
}

void KokutiPop::_open() {
  openCommon();
  // From the start each time it opens.
  if (dialogMC) dialogMC->gotoAndStop(1);
  // Has to follow the rewind, since gotoAndStop leaves the dialog clip standing on frame 1.
  Tutility::_playAllMovieClips(dialogMC);
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
}

bool KokutiPop::_loop() {
  if (stat == 0) return false;
  const int flg = btnFlg;
  btnFlg = 0;
  if (flg == BTN_CLOSE) closeCommon();
  return true;
}

void KokutiPop::_remove() {
  dialogMC.reset();
  closeBtn.reset();
  BasePop::_remove();
}
