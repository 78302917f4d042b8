/*
 * Links to six app pages and the own-app wall from one popup. create checks the art, builds the
 * popup and then calls listen, which gives each button found its request code. _loop takes one
 * latched code per tick and closes the popup, opens a page or starts the wall. The app buttons,
 * their codes and the slugs are tied together by position alone.
 */
#include "game/pop/KinoraPop.h"

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "game/system/ButtonManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
// Same order as APP_SLUGS: moving an entry in one list alone would open the wrong page. The
// constructor reads one path per slot of appBtns, so both need six entries.
const char* const kApps[] = {"_dialogMC._veskWakuMC._draloVeskBtn", "_dialogMC._veskWakuMC._quenVeskBtn",
                             "_dialogMC._veskWakuMC._pirraVeskBtn", "_dialogMC._tovelWakuMC._tovel1Btn",
                             "_dialogMC._tovelWakuMC._tovel2Btn",   "_dialogMC._tovelWakuMC._tovel3Btn"};
// One path per slot of wakuMCs, which the constructor fills by index.
const char* const kWakus[] = {"_dialogMC._veskWakuMC", "_dialogMC._tovelWakuMC", "_dialogMC._otherWakuMC"};
const char* const kOsusume = "_dialogMC._otherWakuMC._osusumeBtn";
const char* const kClose = "_dialogMC._closeBtn";

// Uses the same path constants as the constructor, so the list and the lookups stay in step.
const rt::AssetNeeds kNeeds{{
    .symbol = KinoraPop::SYMBOL,
    .paths = {"_dialogMC", kWakus[0], kWakus[1], kWakus[2], kApps[0], kApps[1], kApps[2], kApps[3], kApps[4],
              kApps[5], kOsusume, kClose},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "KinoraPop",
}};
}  // namespace

const std::array<std::string, 6> KinoraPop::APP_SLUGS = {"pm-vesk", "pm-quen", "pm-pirra",
                                                         "pm-tovel", "pm-tovel2", "pm-tovel3"};

// Returns null without Main or the symbol, so callers must check. The class is registered before
// createAs so that the symbol is built as a KinoraPop.
std::shared_ptr<KinoraPop> KinoraPop::create() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(SYMBOL)) {
    rt::logMessage("KinoraPop: the library has no symbol " + SYMBOL);
    return nullptr;
  }
  lib.registerClass<KinoraPop>(SYMBOL);
  auto pop = lib.createAs<KinoraPop>(SYMBOL);
  if (pop) pop->listen();
  return pop;
}

KinoraPop::KinoraPop() {
  dialogMC = findPath("_dialogMC");
  for (std::size_t i = 0; i < wakuMCs.size(); ++i) {
    wakuMCs[i] = findPath(kWakus[i]);
    // The frame art itself takes no touch; the buttons inside it still do.
    if (wakuMCs[i]) wakuMCs[i]->setMouseEnabled(false);
  }
  for (std::size_t i = 0; i < appBtns.size(); ++i) appBtns[i] = findPath(kApps[i]);
  osusumeBtn = findPath(kOsusume);
  closeBtn = findPath(kClose);
  setVisible(false);
}

// Missing buttons are skipped without shifting the codes of the others, because the code comes
// from the slot.
void KinoraPop::listen() {
  if (main && main->buttonManager) {
    ButtonManager& bm = *main->buttonManager;
    for (std::size_t i = 0; i < appBtns.size(); ++i) {
      if (!appBtns[i]) continue;
      // Slots 0 to 5 become codes 2 to 7, the range _loop tests for.
      bm.addEventListenerDownUp(appBtns[i], latch(BTN_APP_FIRST + int(i)), 0.9);
      bm.changeSoundEfect(appBtns[i], "SE_BUTTON");
    }
    if (osusumeBtn) {
      bm.addEventListenerDownUp(osusumeBtn, latch(BTN_OSUSUME), 0.9);
      bm.changeSoundEfect(osusumeBtn, "SE_BUTTON");
    }
  }
  if (closeBtn) addCloseButton(closeBtn, latch(BTN_CLOSE), 0.9);
}

void KinoraPop::_open() { openCommon(); }

bool KinoraPop::_loop() {
  if (stat == 0) return false;
  const int flg = btnFlg;
  // Cleared before acting, so one press opens one page.
  btnFlg = 0;
  if (flg == BTN_CLOSE) {
    closeCommon();
  } else if (flg >= BTN_APP_FIRST && flg <= BTN_APP_LAST) {
    // At once, also while the popup still animates.
    if (main)
      MyUtil::openPortalPage(main->runtime().urls(), main->portal(),
                             "/" + APP_SLUGS[std::size_t(flg - BTN_APP_FIRST)], "the series page");
  } else if (flg == BTN_OSUSUME) {
    if (main && main->adManager) main->adManager->_start_jishaWall();
  }
  return true;
}

void KinoraPop::_remove() {
  // Handlers are removed while the pointers still name their buttons; the members are emptied
  // after that.
  if (main && main->buttonManager) {
    for (auto& b : appBtns)
      if (b) main->buttonManager->removeEventListenerAll(b);
    if (osusumeBtn) main->buttonManager->removeEventListenerAll(osusumeBtn);
  }
  dialogMC.reset();
  wakuMCs = {};
  appBtns = {};
  osusumeBtn.reset();
  closeBtn.reset();
  BasePop::_remove();
}
