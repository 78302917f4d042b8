#include "game/system/Ad.h"

#include <cmath>
#include <random>

#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "runtime/display_object.h"

Ad::Ad(Main* main, AdManager* adManager, std::string url, int reloadSec, int width, int height,
       std::string viewType)
    : adUrl(std::move(url)),
      reload_sec(reloadSec / 10),
      url_width(width),
      url_height(height),
      view_type(std::move(viewType)),
      main_(main),
      adManager_(adManager) {}

void Ad::addEventListener(const std::string& type, Listener fn) { listeners_[type].push_back(std::move(fn)); }

void Ad::dispatch(const std::string& type) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto copy = it->second;
  for (auto& fn : copy) fn(type);
}

void Ad::hide() { shown = false; }

void Ad::show() {
  shown = true;
  dispatch(DISPLAY_OK);
}

bool Ad::covered() const {
  if (!adManager_) return false;
  if (adManager_->_is_disp_jishaZengamen() || adManager_->_is_disp_jishaWall()) return true;
  return shurui == 0 && adManager_->_is_disp_interAdMC();
}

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
  adX = int(std::trunc(x));
  adY = int(std::trunc(y));
  adW = int(std::trunc(w));
  adH = int(std::trunc(h));
  if (startFlg == 1 && compFlg == 1 && chudanFlg == 0) show();
  else hide();
}

void Ad::_start(const rt::DisplayObject* clip) {
  if (clip) _set_position(*clip);
  if (adX < -200 || adY < -200 || adW < 1 || adH < 1) return;
  startFlg = 1;
  if (compFlg == 1) {
    if (covered()) {
      hide();
      dispatch(DISPLAY_NG);
      if (chudanFlg == 0 && timerFlg == 1) chudanFlg = 1;
    } else {
      if (chudanFlg == 1) dispatch(DISPLAY_NG);
      show();
    }
  } else if (ngFlg != 0) {
    _reload();
  }
  if (timerFlg == 0 && reload_sec > 0) timerFlg = 1;
}

void Ad::_stop() {
  startFlg = 0;
  chudanFlg = 0;
  dispatch(DISPLAY_NG);
  hide();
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
    if (compFlg == 1) show();
    else if (ngFlg != 0) {
      hide();
      _reload();
    } else {
      hide();
    }
  } else {
    hide();
  }
}

void Ad::_reload() {
  timerCnt = 0;
  ngFlg = 0;
  compFlg = 0;
  static std::mt19937 rng{std::random_device{}()};
  int ram = std::uniform_int_distribution<int>(1, 1000)(rng);
  adUrl_ram = adUrl + "&xram=" + std::to_string(ram) + "&ad_id=" + (adManager_ ? adManager_->ad_id : std::string());
  // No web view on this platform: the load cannot start.
  hide();
  dispatch(DISPLAY_NG);
  ngFlg = 1;
}

void Ad::_reload_sec_over() {
  if (ngFlg == 99 || ngFlg == 1) _reload();
  else if (timerCnt >= reload_sec) _reload();
}
