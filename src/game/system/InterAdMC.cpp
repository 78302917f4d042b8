/*
 * Builds the interstitial overlay and selects its look by frame. `create` makes the clip from the
 * library symbol, or a bare one as fallback, then sets it up. Both start calls let BaseInterAdMC
 * decide first, and change the frame and press look only when it accepts.
 */
#include "game/system/InterAdMC.h"

#include "game/main/Main.h"
#include "game/system/MyClickManager.h"
#include <algorithm>

#include "runtime/asset_needs.h"
#include "runtime/library.h"

namespace {
rt::AssetNeeds overlayNeeds{{"InterAdMC", {"houchiAd.ad_dummy", "houchiAd.close_btn"}, {}, 2, {}, {}, "static interstitial"}};
rt::AssetNeeds wallNeeds{{"", {}, {}, 0, {"JishaHikei", "JishaCloseBtn", "JishaTitle"}, {}, "own-app wall"}};
}  // namespace

InterAdMC::InterAdMC(std::string url) : BaseInterAdMC(std::move(url)) {
  adDummyMC = findPath("houchiAd.ad_dummy");
  closeBtn = findPath("houchiAd.close_btn");
}

std::shared_ptr<InterAdMC> InterAdMC::create(const std::string& url) {
  Main* main = Main::getInstance();
  auto& lib = main->runtime().library();
  std::shared_ptr<InterAdMC> made;
  // The factory copies `url` because the registration can outlive this call.
  if (lib.hasSymbol("InterAdMC")) {
    // Bind the symbol for this construction so the base Clip picks up its timeline.
    lib.registerClass("InterAdMC", [url] { return std::make_shared<InterAdMC>(url); });
    made = lib.createAs<InterAdMC>("InterAdMC");
  }
  if (!made) made = std::make_shared<InterAdMC>(url);
  // Held on frame 1; the overlay puts itself on the root, which needs it owned already.
  made->gotoAndStop(1);
  made->_ini();
  return made;
}

bool InterAdMC::startDisp() {
  bool ok = BaseInterAdMC::startDisp();
  if (ok) {
    gotoAndStop(1);
    noPressLook();
  }
  return ok;
}

bool InterAdMC::startHouchiDisp() {
  bool ok = BaseInterAdMC::startHouchiDisp();
  if (ok) {
    // A clip with a single frame stays on frame 1, as min(2, 1) = 1; with two or more frames it
    // goes to 2.
    gotoAndStop(std::min(2, totalFrames()));
    noPressLook();
  }
  return ok;
}

// setDownMeido changes an existing touch record but creates none, and a later press or click
// registration resets the value, so this must come after the parts are registered. With 0 the
// multiplier is 1 - 0 = 1 and the offset 255 * 0 = 0, which leaves the colours plain.
void InterAdMC::noPressLook() {
  Main* main = Main::getInstance();
  if (!main || !main->myClickManager) return;
  if (adDummyMC) main->myClickManager->setDownMeido(adDummyMC, 0);
  if (closeBtn) main->myClickManager->setDownMeido(closeBtn, 0);
}
