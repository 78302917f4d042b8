/*
 * Wraps one platform web view, created off screen by the constructor, and forwards loading, title,
 * address and events to it. viewPort moves it: it reads the current screen, converts the stage
 * rectangle with toPixels, and keeps ad views away while an overlay covers them. If no Main exists
 * at construction there is no view, and these calls do nothing or return false, empty text or 0.
 */
#include "game/common/NativeWebViewPackage.h"

#include <cmath>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/system/AdManager.h"

namespace {

rt::WebViewEvent::Kind kindOf(const std::string& kind, bool& known) {
  known = true;
  if (kind == NativeWebViewPackage::COMPLETE) return rt::WebViewEvent::Kind::Complete;
  if (kind == NativeWebViewPackage::LOCATION_CHANGE) return rt::WebViewEvent::Kind::LocationChange;
  if (kind == NativeWebViewPackage::LOCATION_CHANGING) return rt::WebViewEvent::Kind::LocationChanging;
  if (kind == NativeWebViewPackage::ERROR) return rt::WebViewEvent::Kind::Error;
  // The kind returned below is only a filler; callers must test known before using it.
  known = false;
  return rt::WebViewEvent::Kind::Complete;
}

// Halves go up for negative values too: -2.5 becomes -2, where std::round gives -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

NativeWebViewPackage::NativeWebViewPackage() : main_(Main::getInstance()) {
  if (!main_) return;
  isAndroid = main_->isAndroid();
  webview_ = main_->runtime().webViews().create({-2000, -2000, 600, 500});
  if (webview_ && isAndroid) webview_->setVisible(false);
}

NativeWebViewPackage::~NativeWebViewPackage() = default;

NativeWebViewPackage::Screen NativeWebViewPackage::currentScreen(const Main& main) {
  Screen s;
  auto& dev = const_cast<Main&>(main).runtime().device();
  s.width = dev.screenWidth;
  s.height = dev.screenHeight;
  s.dpi = dev.screenDpi;
  s.displayWidth = main.displayWidth;
  s.displayHeight = main.displayHeight;
  s.windowWidth = MainShori::STAGE_WIDTH;
  s.windowHeight = MainShori::STAGE_HEIGHT;
  s.android = main.isAndroid();
  return s;
}

// Example off Android: with a stage and display of 640 by 1120 on a 1280 by 2400 screen, f is 2
// and the margin is (2400 - 2240) / 2 = 80, so y = 100 becomes 280.
rt::Rect NativeWebViewPackage::toPixels(const rt::Rect& r, const Screen& s) {
  const double dW = s.displayWidth, dH = s.displayHeight;
  // A display wider than the stage is laid out by its height, any other by its width (also
  // one of exactly the stage's size, where either gives the same scale).
  const bool landscape = dW != Main::stageWidth && dH == Main::stageHeight;
  const double f = landscape ? (dH > 0 ? s.height / dH : 0) : (dW > 0 ? s.width / dW : 0);
  rt::Rect out{r.x * f, r.y * f, r.width * f, r.height * f};
  if (s.android) {
    // The stage is centred in the app window, which may be smaller than the screen.
    if (landscape) out.x += (s.windowWidth - Main::stageWidth * f) / 2;
    else out.y += (s.windowHeight - Main::stageHeight * f) / 2;
    return out;
  }
  // Centres the displayed area vertically; in the landscape case f is s.height / dH, so this adds
  // nothing.
  out.y += (s.height - dH * f) / 2;
  if (landscape) {
    out.x += roundHalfUp((dW - Main::stageWidth) / 2 * f);
  } else {
    double extra = (dH - Main::stageHeight) / 2 * f;
    // Screens more than twice as high as wide with a density under 400 move the view down by one
    // more stage unit, which is f pixels.
    if (s.width > 0 && s.height / s.width > 2 && s.dpi < 400) extra += f;
    out.y += roundHalfUp(extra);
  }
  return out;
}

void NativeWebViewPackage::viewPort(const rt::Rect& stageRect) {
  if (!webview_) return;
  // A negative y means parked and is passed on unconverted; toPixels would add its margins to it.
  if (stageRect.y < 0) {
    if (isAndroid) webview_->setVisible(false);
    webview_->setViewPort(stageRect);
    return;
  }
  rt::Rect r = stageRect;
  AdManager* ads = main_ ? main_->adManager.get() : nullptr;
  // Ad views stay off screen under a full-screen ad overlay, and under a video the
  // interstitial's own view too (the own-app pages are closed when a video starts).
  bool covered = false;
  if (ads && (view_type == TYPE_AD || view_type == TYPE_ADHOUCHI))
    covered = ads->_is_disp_video() || (view_type == TYPE_AD && (ads->_is_disp_interAdMC() || ads->_is_disp_jishaWall() ||
                                                                 ads->_is_disp_jishaZengamen()));
  // Judged only during this call: after the overlay closes, the view comes back when its user
  // calls viewPort again.
  if (covered) {
    if (isAndroid) {
      webview_->setVisible(false);
      return;
    }
    r.y = -2000;
    // main_ cannot be null here, because the constructor creates webview_ only when it found a
    // Main.
    webview_->setViewPort(toPixels(r, currentScreen(*main_)));
    return;
  }
  if (isAndroid) webview_->setVisible(true);
  webview_->setViewPort(toPixels(r, currentScreen(*main_)));
}

bool NativeWebViewPackage::loadURL(const std::string& url) { return webview_ && webview_->loadURL(url); }

void NativeWebViewPackage::stop() {
  if (webview_) webview_->stop();
}

std::string NativeWebViewPackage::title() const { return webview_ ? webview_->title() : std::string(); }
std::string NativeWebViewPackage::location() const { return webview_ ? webview_->location() : std::string(); }

NativeWebViewPackage::HandlerId NativeWebViewPackage::subscribe(const std::string& kind, Handler h) {
  bool known = false;
  auto k = kindOf(kind, known);
  // A kind the view does not have is kept nowhere: it never fires.
  if (!known || !webview_) return 0;
  return webview_->subscribe(k, std::move(h));
}

void NativeWebViewPackage::unsubscribe(const std::string& kind, HandlerId id) {
  bool known = false;
  auto k = kindOf(kind, known);
  if (known && webview_) webview_->unsubscribe(k, id);
}

void NativeWebViewPackage::openOutside(const std::string& target) {
  auto starts = [&](const char* p) { return target.rfind(p, 0) == 0; };
  if (!starts("http://") && !starts("https://")) return;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and get caught by the
  // control-character test.
  for (unsigned char c : target)
    if (c <= 0x20 || c == 0x7f) return;
  if (Main* main = Main::getInstance()) MyUtil::webOpen(main->runtime().urls(), target);
}
