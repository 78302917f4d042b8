/*
 * Runs one web advertisement: loads its page, judges it by title, places or hides the view and
 * reloads it at intervals. Most paths meet in a few shared flags: startFlg says display is wanted,
 * compFlg that a page has passed, ngFlg that a load failed, chudanFlg that display is paused.
 * _reload clears compFlg and ngFlg, and the web view's events then set one of them. Listeners hear
 * DISPLAY_OK and DISPLAY_NG as the view comes and goes, and CLICK when a navigation is sent
 * outside.
 */
#include "game/system/Ad.h"

#include <cmath>

#include "game/common/MyUtil.h"
#include "game/common/NativeWebViewPackage.h"
#include "game/main/Main.h"
#include "game/system/AD_NG.h"
#include "game/system/AdManager.h"
#include "game/system/MyHTTP.h"
#include "runtime/display_object.h"

namespace {
// reload_sec counts these ticks, not seconds: the constructor divides by 10, so 65 seconds become
// 6 ticks, or one minute. Anything under 10 becomes 0, and _start then sets no timer.
constexpr double kTickMs = 10000;
// A reload asked for this soon after the running load began is dropped.
constexpr std::int64_t kLoadGraceMs = 5000;
}  // namespace

Ad::Ad(Main* main, AdManager* adManager, std::string url, int reloadSec, int width, int height,
       std::string viewType)
    : adUrl(std::move(url)),
      reload_sec(reloadSec / 10),
      url_width(width),
      url_height(height),
      view_type(std::move(viewType)),
      main_(main),
      runtime_(main ? &main->runtime() : nullptr),
      adManager_(adManager) {
  webView_ = std::make_unique<NativeWebViewPackage>();
  webView_->setType(view_type);
  webView_->stage = main_;
  // Puts the view off screen before any page can load into it.
  park();
  webView_->subscribe(NativeWebViewPackage::COMPLETE, [this](rt::WebViewEvent& e) { onConmplete(e); });
  webView_->subscribe(NativeWebViewPackage::ERROR, [this](rt::WebViewEvent& e) { onWebViewError(e); });
  webView_->subscribe(NativeWebViewPackage::LOCATION_CHANGING, [this](rt::WebViewEvent& e) { onWebViewLocChanging(e); });
}

Ad::~Ad() {
  // The interval's callback holds this object's address, so it must not outlive the object.
  if (timer_ && runtime_) runtime_->timers().cancel(timer_);
}

void Ad::addEventListener(const std::string& type, Listener fn) { listeners_[type].push_back(std::move(fn)); }

void Ad::dispatch(const std::string& type) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  // Iterates over a copy because a listener may add another, which could move the vector's
  // elements. The newcomer is first called at the next dispatch.
  auto copy = it->second;
  for (auto& fn : copy) fn(type);
}

// The search is for case-sensitive substrings: "Not Found" fails, and so does "Notes", while
// "another" passes. A page without a title fails too.
bool Ad::titlePasses(const std::string& title) {
  if (title.empty()) return false;
  for (const char* bad : {"404", "Not", "ページが"})
    if (title.find(bad) != std::string::npos) return false;
  return true;
}

std::int64_t Ad::nowMs() const { return main_ ? main_->runtime().clock().nowMicros() / 1000 : 0; }

// Moves the view above the screen and keeps its size. Unlike show, it tells no listener; callers
// that need DISPLAY_NG send it themselves.
void Ad::hide() {
  shown = false;
  webView_->viewPort({double(adX), -2000, double(adW), double(adH)});
}

void Ad::show() {
  shown = true;
  webView_->viewPort({double(adX), double(adY), double(adW), double(adH)});
  dispatch(DISPLAY_OK);
}

void Ad::park() {
  shown = false;
  webView_->viewPort({-1000, -1000, double(url_width), double(url_height)});
}

bool Ad::covered() const {
  if (!adManager_) return false;
  if (adManager_->_is_disp_video()) return true;
  if (adManager_->_is_disp_jishaZengamen() || adManager_->_is_disp_jishaWall()) return true;
  return shurui == 0 && adManager_->_is_disp_interAdMC();
}

// Places a strip 100 high along the bottom of the display, in coordinates of a 640 x 1120 area
// centred on it. A 720 x 1280 display gives x = -40 and y = 1120 + 80 - 100 = 1100.
void Ad::_setOnlyDisplayFotter() {
  if (!main_) return;
  double x = -(main_->displayWidth - 640) / 2.0;
  double y = 1120 + (main_->displayHeight - 1120) / 2.0 - 100;
  _set_position_old(x, y, main_->displayWidth, 100);
}

void Ad::_set_position(const rt::DisplayObject& clip) {
  rt::Point p = clip.localToGlobal({0, 0});
  _set_position_old(p.x, p.y, clip.width(), clip.height());
}

void Ad::_set_position_old(double x, double y, double w, double h) {
  // Cuts toward zero, so -40.5 becomes -40.
  adX = int(std::trunc(x));
  adY = int(std::trunc(y));
  adW = int(std::trunc(w));
  adH = int(std::trunc(h));
  if (startFlg == 1 && compFlg == 1 && chudanFlg == 0) show();
  else hide();
}

// The timer service is asked because play_loop cancels the interval without clearing timer_; a
// nonzero id alone proves nothing.
bool Ad::timerRunning() const { return timer_ != 0 && main_ && main_->runtime().timers().isActive(timer_); }

void Ad::startTimer() {
  if (!main_ || timerRunning()) return;
  timerMade_ = true;
  timer_ = main_->runtime().timers().setInterval(kTickMs, [this] { play_loop(); });
}

void Ad::_start(const rt::DisplayObject* clip) {
  if (clip) _set_position(*clip);
  // A place too far off screen or without area leaves the start undone: startFlg and the timer
  // stay as they were. Exactly -200 is still accepted.
  if (adX < -200 || adY < -200 || adW < 1 || adH < 1) return;
  startFlg = 1;
  if (compFlg == 1) {
    if (covered()) {
      hide();
      dispatch(DISPLAY_NG);
      // The pause is recorded only once the timer has been started, so a first _start under a
      // cover hides the view without marking it paused.
      if (chudanFlg == 0 && timerFlg == 1) chudanFlg = 1;
    } else {
      if (chudanFlg == 1) dispatch(DISPLAY_NG);
      show();
    }
  } else if (ngFlg != 0) {
    // Not reached while ngFlg is 0: a load is then under way, and onConmplete shows the page
    // because startFlg is now 1.
    _reload();
  }
  if (timerFlg == 0 && reload_sec > 0) {
    startTimer();
    timerFlg = 1;
  }
}

void Ad::_stop() {
  startFlg = 0;
  chudanFlg = 0;
  dispatch(DISPLAY_NG);
  hide();
  // The interval itself is not cancelled. It goes on ticking, and a later _start finds it running
  // and just sets the flag again.
  timerFlg = 0;
}

void Ad::_chudan() {
  hide();
  dispatch(DISPLAY_NG);
  if (timerFlg == 1) chudanFlg = 1;
}

void Ad::_onActive() {
  chudanFlg = 0;
  if (startFlg == 1) {
    if (compFlg == 1) {
      show();
    } else if (ngFlg != 0) {
      park();
      _reload();
    } else {
      park();
    }
  } else {
    park();
  }
  // Restarts the interval that play_loop cancelled while the app was suspended; timerFlg stayed 1
  // for this.
  if (timerFlg == 1 && timerMade_ && !timerRunning()) startTimer();
}

void Ad::_reload() {
  // Cleared even when the request is dropped below, so the wait for the next timed reload starts
  // over.
  timerCnt = 0;
  if (load_chu_flg == 1) {
    // At 4999 ms the running load is left alone; from 5000 ms it is stopped and replaced.
    if (nowMs() - load_time < kLoadGraceMs) return;
    webView_->stop();
    load_chu_flg = 0;
  }
  ngFlg = 0;
  compFlg = 0;
  // The parts are joined with "&", so adUrl must already carry a query. onWebViewLocChanging cuts
  // at "&xram=", which therefore has to stay the first part added.
  adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000)) + "&ad_id=" +
              MyHTTP::urlEncode(adManager_ ? adManager_->ad_id : std::string());
  // Set before loadURL, so that an event arriving during the call finds the load marked as
  // running.
  load_chu_flg = 1;
  load_time = nowMs();
  if (!webView_->loadURL(adUrl_ram)) {
    load_chu_flg = 0;
    hide();
    dispatch(DISPLAY_NG);
    // With ngFlg at 1, play_loop tries again on its next tick instead of waiting for the full
    // interval.
    ngFlg = 1;
  }
}

// A failed page, or ngFlg 99, is reloaded at once; a good one only when its ticks have run out.
void Ad::_reload_sec_over() {
  if (ngFlg == 99 || ngFlg == 1) _reload();
  else if (timerCnt >= reload_sec) _reload();
}

void Ad::play_loop() {
  if (main_ && main_->chudanFlg == 1) {
    if (timer_) main_->runtime().timers().cancel(timer_);
    return;
  }
  ++timerCnt;
  if (ngFlg == 1) {
    timerCnt = 0;
    _reload();
    return;
  }
  // With reload_sec 6 the sixth tick reloads. While display is not wanted the count keeps growing,
  // so the first tick after a late _start may reload immediately.
  if (timerCnt < reload_sec || startFlg != 1) return;
  timerCnt = 0;
  _reload();
}

void Ad::onConmplete(rt::WebViewEvent&) {
  load_chu_flg = 0;
  // A load already marked as failed stays failed, even if the view reports completion afterwards.
  if (ngFlg == 1) {
    hide();
    return;
  }
  std::string title = webView_->title();
  // A frame inside a loaded page has finished: nothing to judge.
  if (compFlg == 1 && title.empty()) return;
  const bool passes = titlePasses(title);
  // The page's verdict (never its address: that carries the advertising id).
  if (main_) main_->runtime().trace().event("ad.page", {{"view", view_type}, {"ok", passes ? "1" : "0"}});
  if (!passes) {
    ngFlg = 1;
    compFlg = 0;
    hide();
    dispatch(DISPLAY_NG);
    return;
  }
  if (adManager_ && adManager_->checkOKFlg == 0) {
    adManager_->checkOKFlg = 1;
    if (main_) main_->runtime().trace().event("ad.vetting_over", {{"view", view_type}});
  }
  ngFlg = 0;
  compFlg = 1;
  // A page that arrives while display is stopped or paused stays hidden, but compFlg keeps it
  // ready for _start to show without loading again.
  if (startFlg == 1 && chudanFlg == 0) {
    if (covered()) _chudan();
    else show();
  } else {
    hide();
    dispatch(DISPLAY_NG);
  }
}

void Ad::onWebViewError(rt::WebViewEvent& e) {
  load_chu_flg = 0;
  if (main_) main_->runtime().trace().event("ad.page_error", {{"view", view_type}, {"error", e.error}});
  // An error after the page has passed leaves it on display.
  if (compFlg == 1) return;
  ngFlg = 1;
  hide();
  dispatch(DISPLAY_NG);
}

void Ad::onWebViewLocChanging(rt::WebViewEvent& e) {
  const std::string& target = e.location;
  std::string current = webView_->location();
  std::string base = current;
  // Example: "p?a=1&xram=7&ad_id=z" is cut to "p?a=1", which can be compared with adUrl.
  if (auto at = base.find("&xram="); at != std::string::npos) base = base.substr(0, at);
  std::vector<std::string> list;
  if (adManager_ && adManager_->adNG) list = adManager_->adNG->get_ng_list();
  // Until a list has ever come, every navigation stays inside the view.
  if (list.empty()) return;
  for (auto& entry : list) {
    std::string fragment = MyUtil::trim(entry);
    // An empty fragment is skipped because it would be found in every target and keep all
    // navigations inside.
    if (!fragment.empty() && target.find(fragment) != std::string::npos) return;
  }
  // Counts as a click only when the view stands on the very address last loaded, the page has
  // passed, and the target is not that page with or without its added parts. Redirects during
  // loading therefore stay in the view.
  if (base == adUrl && current != target && base != target && compFlg == 1 && current == adUrl_ram) {
    e.preventDefault();
    if (main_) main_->runtime().trace().event("ad.click", {{"view", view_type}, {"target", target.substr(0, 200)}});
    dispatch(CLICK);
    NativeWebViewPackage::openOutside(target);
  }
}
