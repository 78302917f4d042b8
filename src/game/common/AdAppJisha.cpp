/*
 * Loads the wall page into one web view, keeps it parked off screen until its title passes, and
 * answers the owner through _complete or _error. _set must run before _start, since place uses the
 * rectangle it stores. ngFlg holds 99 before a first result, 0 for a usable page and 1 after a
 * failure; _stop leaves it alone, so a page that passed is shown again without a load.
 */
#include "game/common/AdAppJisha.h"

#include "game/common/NativeWebViewPackage.h"
#include "game/common/OwnAppPage.h"
#include "game/main/Main.h"
#include "game/mc/Appjisha.h"

AdAppJisha::AdAppJisha(Appjisha* oya, Main* main, std::string url) : adUrl(std::move(url)), oya_(oya), main_(main) {
  webView_ = std::make_unique<NativeWebViewPackage>();
  webView_->setType(NativeWebViewPackage::TYPE_WALL);
  webView_->stage = main_;
  webView_->subscribe(NativeWebViewPackage::COMPLETE, [this](rt::WebViewEvent& e) { onComplete(e); });
  webView_->subscribe(NativeWebViewPackage::ERROR, [this](rt::WebViewEvent&) { fail(); });
  webView_->subscribe(NativeWebViewPackage::LOCATION_CHANGING, [this](rt::WebViewEvent& e) { onChanging(e); });
}

// Defined here because unique_ptr needs the complete NativeWebViewPackage to delete it, and the
// header only declares that class.
AdAppJisha::~AdAppJisha() = default;

void AdAppJisha::park() { webView_->viewPort({adX, -2000, adW, adH}); }
void AdAppJisha::place() { webView_->viewPort({adX, adY, adW, adH}); }

void AdAppJisha::_set() {
  if (!oya_) return;
  auto in = oya_->pageArea();
  if (!in) return;
  adX = in->x();
  adY = in->y() + (main_ ? main_->y() : 0);
  adW = in->width();
  adH = in->height();
}

void AdAppJisha::_start() {
  startFlg = 1;
  if (ngFlg == 0) {
    place();
    if (oya_) oya_->_complete();
    return;
  }
  adUrl_ram = OwnAppPage::loadUrl(adUrl);
  // Cleared before the load so that onChanging does not take the load's own navigation for a
  // tapped link.
  compFlg = 0;
  if (!webView_->loadURL(adUrl_ram)) {
    if (oya_) oya_->_error();
    park();
    ngFlg = 1;
  }
}

void AdAppJisha::_stop() {
  startFlg = 0;
  park();
}

void AdAppJisha::fail() {
  ngFlg = 1;
  park();
  if (oya_) oya_->_error();
}

void AdAppJisha::onComplete(rt::WebViewEvent&) {
  if (!OwnAppPage::titlePasses(webView_->title())) return fail();
  ngFlg = 0;
  compFlg = 1;
  // A page that finishes after _stop is kept, but stays parked until the next _start.
  if (startFlg == 1) {
    place();
    if (oya_) oya_->_complete();
  }
}

void AdAppJisha::onChanging(rt::WebViewEvent& e) {
  OwnAppPage::linkOut(e, webView_->location(), adUrl, adUrl_ram, compFlg);
}
