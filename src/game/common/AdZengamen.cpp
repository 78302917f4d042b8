/*
 * Builds the promotion page's address, loads it into a web view made on first need, and shows the
 * view once the page's title passes. Results reach the owner through _complete and _error, while
 * compFlg, ngFlg and startFlg carry the state between the callbacks. _stop forgets the result, so
 * the next opening normally loads again.
 */
#include "game/common/AdZengamen.h"

#include "game/common/NativeWebViewPackage.h"
#include "game/common/OwnAppPage.h"
#include "game/main/Main.h"
#include "game/mc/Zengamen.h"
#include "game/system/MyHTTP.h"

AdZengamen::AdZengamen(Zengamen* oya, Main* main, const std::string& host, int appID, const std::string& vNo,
                       int displayHeight, int displayWidth)
    : oya_(oya), main_(main) {
  (void)host;
  int airVer = main_ ? OwnAppPage::airVer(main_->appNamespace) : 0;
  // The address has to contain its "?" already, because loadUrl appends "&xram=" to it.
  adUrl = (main_ ? main_->portalUrl("/app_cm/300x250_disp_ver2.php") : std::string()) + "?app_id=" + std::to_string(appID) +
          "&d_h=" + std::to_string(displayHeight) + "&d_w=" + std::to_string(displayWidth) + "&v_no=" + MyHTTP::urlEncode(vNo) +
          "&airVer=" + std::to_string(airVer) + "&platform=native";
}

AdZengamen::~AdZengamen() = default;

void AdZengamen::makeView() {
  // Both _set and _start call this; returning early keeps one view and one set of subscriptions.
  if (webView_) return;
  webView_ = std::make_unique<NativeWebViewPackage>();
  webView_->setType(NativeWebViewPackage::TYPE_ZENGAMEN);
  webView_->stage = main_;
  webView_->subscribe(NativeWebViewPackage::COMPLETE, [this](rt::WebViewEvent& e) { onComplete(e); });
  webView_->subscribe(NativeWebViewPackage::ERROR, [this](rt::WebViewEvent& e) { onError(e); });
  webView_->subscribe(NativeWebViewPackage::LOCATION_CHANGING, [this](rt::WebViewEvent& e) { onChanging(e); });
}

void AdZengamen::park(double y) {
  if (webView_) webView_->viewPort({adX, y, adW, adH});
}

void AdZengamen::place() {
  if (webView_) webView_->viewPort({adX, adY, adW, adH});
}

void AdZengamen::_set(double x, double y) {
  adX = x;
  adY = y;
  adW = 480;
  adH = 400;
  setFlg = 1;
  makeView();
  park(-1000);
}

void AdZengamen::_start() {
  makeView();
  startFlg = 1;
  // True when _start is repeated without _stop, or when a load finished after _stop had already
  // run.
  if (compFlg == 1) {
    place();
    if (oya_) oya_->_complete();
    return;
  }
  adUrl_ram = OwnAppPage::loadUrl(adUrl);
  compFlg = 0;
  if (!webView_->loadURL(adUrl_ram)) {
    if (oya_) oya_->_error();
    park(-1000);
    ngFlg = 1;
  }
}

void AdZengamen::_stop() {
  // After a failure this reset is needed before another _start: while ngFlg is 1, onComplete parks
  // the view and ignores the page.
  ngFlg = 99;
  compFlg = 0;
  startFlg = 0;
  park(-2000);
}

void AdZengamen::onComplete(rt::WebViewEvent&) {
  if (ngFlg == 1) {
    park(-1000);
    return;
  }
  if (!OwnAppPage::titlePasses(webView_->title())) {
    ngFlg = 1;
    park(-1000);
    if (oya_) oya_->_error();
    return;
  }
  ngFlg = 0;
  compFlg = 1;
  if (startFlg == 1) {
    place();
    if (oya_) oya_->_complete();
  }
}

void AdZengamen::onError(rt::WebViewEvent&) {
  ngFlg = 1;
  park(-1000);
  if (oya_) oya_->_error();
}

void AdZengamen::onChanging(rt::WebViewEvent& e) {
  OwnAppPage::linkOut(e, webView_->location(), adUrl, adUrl_ram, compFlg);
}
