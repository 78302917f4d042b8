/*
 * Builds the ad slots with their page addresses and keeps the slots, the interstitial, the two
 * own-app overlays and full-screen videos from showing over each other. The use calls set up one
 * kind of full-screen ad each, and the start calls show it. A successful start closes the other
 * full-screen kinds, and an overlay start suspends the slots as its last step. The video bracket
 * clears the screen in the same way and resumes the slots afterwards. The start hook's video flag
 * and reason are remembered, so the end hook reports the same pair.
 */
#include "game/system/AdManager.h"

#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/system/AD_NG.h"
#include "game/system/Ad.h"
#include "game/system/AdOverlay.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/InterAdMC.h"
#include "game/system/MyHTTP.h"
#include "game/common/OwnAppPage.h"
#include "game/mc/Appjisha.h"
#include "game/mc/Zengamen.h"

AdManager::AdManager(Main* main, std::string domain, int appID, std::string appPrefix, std::string vNo)
    : main_(main), domain_(std::move(domain)), appID_(appID), appPrefix_(std::move(appPrefix)), vNo_(std::move(vNo)) {
  // Starting from the present makes getLastInterSec begin at 0; with the field left at 0 it would
  // return the whole nowSec reading.
  lastCMTime = main_->nowSec();
  adNG = std::make_shared<AD_NG>(domain_, main_);
  airVer = OwnAppPage::airVer(main_->appNamespace);
  // Both factories read the alpha and the wall images when they are called, not here, so these may
  // be set later but must be in place before a build. They run again whenever an overlay is
  // started after a stop has dropped it.
  makeZengamen = [this]() -> std::shared_ptr<AdOverlay> {
    auto z = Zengamen::create(main_, domain_, appID_, vNo_, 1);
    z->set_alpha(jishaZengamenHaikei_alpha);
    return z;
  };
  makeWall = [this]() -> std::shared_ptr<AdOverlay> {
    return Appjisha::create(main_, domain_, appID_, vNo_, wallhaikei, wallcolse_btn, walltitle);
  };
}

AdManager::~AdManager() = default;

std::string AdManager::pageUrl(const std::string& file, const std::string& width) const {
  const auto& dev = main_->runtime().device();
  std::string u = main_->portalUrl("/ad/" + appPrefix_ + "/" + appPrefix_ + file);
  u += "?app_id=" + std::to_string(appID_);
  u += "&c_h=" + std::to_string(dev.screenHeight);
  u += "&c_w=" + std::to_string(dev.screenWidth);
  u += "&s_h=" + std::to_string(Main::stageHeight);
  u += "&s_w=" + std::to_string(Main::stageWidth);
  u += "&d_h=" + std::to_string(main_->displayHeight);
  u += "&d_w=" + std::to_string(main_->displayWidth);
  if (!width.empty()) u += "&width=" + width;
  u += "&v_no=" + MyHTTP::urlEncode(vNo_);
  u += "&airVer=" + std::to_string(airVer);
  u += "&platform=native";
  return u;
}

// Takes effect once; a later call returns early and its alpha is ignored. The alpha is stored
// before the build because the default factory reads it from the field.
void AdManager::useJishaZengamen(double alpha) {
  if (useJishaZengamenFlg == 1) return;
  useJishaZengamenFlg = 1;
  jishaZengamenHaikei_alpha = alpha;
  if (makeZengamen) jishaZengamen = makeZengamen();
}

// Only stores the images, and only on the first call; the wall itself is built by the first
// _start_jishaWall.
void AdManager::useJishaWall(rt::BitmapDataPtr haikei, rt::BitmapDataPtr closeBtn, rt::BitmapDataPtr title) {
  if (useJishaWallFlg == 1) return;
  useJishaWallFlg = 1;
  wallhaikei = std::move(haikei);
  wallcolse_btn = std::move(closeBtn);
  walltitle = std::move(title);
}

void AdManager::useInterAdMC(InterHook start, InterHook end) {
  callInterFunctionStart = std::move(start);
  callInterFunctionEnd = std::move(end);
  interAdMC = InterAdMC::create(pageUrl("_600_500.php", "600"));
}

std::shared_ptr<Ad> AdManager::makeSlot(const std::string& url, int w, int h) {
  auto slot = std::make_shared<Ad>(main_, this, url, reload_sec, w, h, "ad");
  // Membership in adArr is what lets the calls for all slots reach this one, and it keeps the slot
  // alive if the caller drops its pointer.
  adArr.push_back(slot);
  return slot;
}

std::shared_ptr<Ad> AdManager::addFotter() {
  auto slot = makeSlot(pageUrl("_fotter.php"), main_->displayWidth, 100);
  slot->_setOnlyDisplayFotter();
  return slot;
}

std::shared_ptr<Ad> AdManager::addRectangle(int width) {
  // Keeps the 600 by 500 shape. In whole numbers the multiplication must come first: width 320
  // gives 160000 / 600 = 266, while 500 / 600 taken first would give 0.
  int h = 500 * width / 600;
  auto slot = makeSlot(pageUrl("_600_500.php", std::to_string(width)), width, h);
  slot->_set_position_old(-1000, -1000, width, h);
  return slot;
}

bool AdManager::_is_disp_interAdMC() const { return interAdMC && interAdMC->dispFlg == 1; }
bool AdManager::_is_disp_jishaZengamen() const { return jishaZengamen && jishaZengamen->isStarted(); }
bool AdManager::_is_disp_jishaWall() const { return jishaWall && jishaWall->isStarted(); }

std::int64_t AdManager::getLastInterSec() const { return main_->nowSec() - lastCMTime; }

void AdManager::_start_jishaZengamen() {
  if (useJishaZengamenFlg != 1) return;
  if (!jishaZengamen && makeZengamen) jishaZengamen = makeZengamen();
  // Nothing to show: leave the slots as they are rather than suspend them for good.
  if (!jishaZengamen) return;
  ++zengamenCnt;
  jishaZengamen->_start();
  // Closing a shown wall resumes the slots through the root's hook, so the suspend has to follow
  // both closings or it would be undone. _start_jishaWall keeps the same order.
  _stop_interAdMC();
  _stop_jishaWall();
  _adChudanAll();
}

void AdManager::_stop_jishaZengamen() {
  if (!jishaZengamen) return;
  // The local pointer keeps the overlay alive through closeShown, even if the closing hook comes
  // back here and empties the field. The next start then builds a new overlay.
  auto z = jishaZengamen;
  if (z->isStarted()) z->closeShown();
  z->detach();
  jishaZengamen.reset();
}

void AdManager::_start_jishaWall() {
  if (useJishaWallFlg != 1) return;
  if (!jishaWall && makeWall) jishaWall = makeWall();
  // A wall that cannot be made would leave every slot suspended with nothing to resume them.
  if (!jishaWall) return;
  jishaWall->_start();
  _stop_interAdMC();
  _stop_jishaZengamen();
  _adChudanAll();
}

void AdManager::_stop_jishaWall() {
  if (!jishaWall) return;
  auto w = jishaWall;
  if (w->isStarted()) w->closeShown();
  w->detach();
  jishaWall.reset();
}

bool AdManager::_start_interAdMC() {
  if (!interAdMC) return false;
  bool ok = interAdMC->startDisp();
  // BaseInterAdMC::openCommon closes both overlays itself, so these calls matter when the
  // interstitial was already up and startDisp returned true without opening it again.
  if (ok) {
    _stop_jishaWall();
    _stop_jishaZengamen();
  }
  return ok;
}

void AdManager::_stop_interAdMC() {
  if (interAdMC && interAdMC->dispFlg == 1) interAdMC->_stop();
}

void AdManager::_adChudanAll() {
  // The loop runs over a copy, so a slot call that changes adArr cannot invalidate it, and the
  // copied pointers keep the slots alive until the loop ends.
  for (auto& a : std::vector<std::shared_ptr<Ad>>(adArr)) a->_chudan();
}
void AdManager::_adActiveAll() {
  for (auto& a : std::vector<std::shared_ptr<Ad>>(adArr)) a->_onActive();
}
void AdManager::_adReloadAll() {
  for (auto& a : std::vector<std::shared_ptr<Ad>>(adArr)) a->_reload_sec_over();
}
void AdManager::_adStopAll() {
  for (auto& a : std::vector<std::shared_ptr<Ad>>(adArr)) a->_stop();
}

void AdManager::warapCallInterFunctionStart(bool video, int reason) {
  interFlg = video;
  interKubun = reason;
  main_->runtime().trace().event("ad.inter_start", {{"video", video ? "1" : "0"}, {"reason", std::to_string(reason)}});
  if (callInterFunctionStart) callInterFunctionStart(video, reason);
}

void AdManager::wrapCallInterFunctionEnd() {
  main_->runtime().trace().event("ad.inter_end", {{"video", interFlg ? "1" : "0"}, {"reason", std::to_string(interKubun)}});
  if (callInterFunctionEnd) callInterFunctionEnd(interFlg, interKubun);
}

void AdManager::_videoStart() {
  fukki_no_ad = 1;
  videoDispFlg = 1;
  if (main_->isIOS()) {
    auto_active_ng = 1;
    MainShori::chudanSystemFlg = 1;
    MainShori::_chudan(*main_);
  }
  // This slot is made by the interstitial's _ini and not by makeSlot, so suspending adArr does not
  // cover it.
  if (interAdMC && interAdMC->ad) interAdMC->ad->_chudan();
  if (_is_disp_jishaZengamen()) _stop_jishaZengamen();
  if (_is_disp_jishaWall()) _stop_jishaWall();
  // An overlay that was built but not started is passed over by the two checks above and is
  // dropped here.
  if (jishaWall) {
    jishaWall->detach();
    jishaWall.reset();
  }
  if (jishaZengamen) {
    jishaZengamen->detach();
    jishaZengamen.reset();
  }
  // Elsewhere the system may or may not send the app away around the video (the desktop's
  // stand-in plays over the running game): the slots go off screen here, as a suspend would
  // take them, after the overlays' closing hooks have resumed them.
  if (!main_->isIOS()) _adChudanAll();
}

void AdManager::_videoEnd() {
  // Read before the flag is cleared. The clearing must in turn come before the slots resume,
  // because no ad view shows while the flag is set.
  const bool shown = videoDispFlg == 1;
  videoDispFlg = 0;
  if (main_->isIOS()) {
    auto_active_ng = 0;
    MainShori::chudanSystemFlg = 0;
    MainShori::_active(*main_);
    return;
  }
  // A play that failed showed nothing; an app still sent away leaves the mark and the slots
  // to its coming resume.
  if (!shown || main_->chudanFlg == 1) return;
  // No resume spanned the video (or one already did): what it would have done is done here,
  // so the mark does not skip the player's next real absence.
  fukki_no_ad = 0;
  _adActiveAll();
}
