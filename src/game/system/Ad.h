#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/timers.h"

namespace rt {
class DisplayObject;
struct WebViewEvent;
}
class Main;
namespace rt {
class Runtime;
}
class AdManager;
class NativeWebViewPackage;

// One advertising web page slot placed over the game at a rectangle of the stage. It loads
// the page in its own web view, judges it by its title, shows or hides it as its owner starts,
// stops, suspends and resumes it, reloads on a 10 s tick, stays hidden while a full-screen
// overlay covers the game, and sends a tap on an ad link to the system browser unless the
// target is on the exclusion list. Its first page with a proper title ends vetting mode.
class Ad {
 public:
  static constexpr const char* CLICK = "CLICK";
  static constexpr const char* DISPLAY_NG = "DISPLAY_NG";
  static constexpr const char* DISPLAY_OK = "DISPLAY_OK";

  Ad(Main* main, AdManager* adManager, std::string url, int reloadSec, int width, int height,
     std::string viewType = "ad");
  ~Ad();
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  void _setOnlyDisplayFotter();
  void _set_position(const rt::DisplayObject& clip);
  void _set_position_old(double x, double y, double w, double h);
  void _start(const rt::DisplayObject* clip = nullptr);
  void _stop();
  void _chudan();
  void _onActive();
  void _reload();
  void _reload_sec_over();
  // The 10 s tick.
  void play_loop();

  using Listener = std::function<void(const std::string& type)>;
  void addEventListener(const std::string& type, Listener fn);

  // The title test: a page fails when its title is empty or holds "404", "Not" or "ページが".
  static bool titlePasses(const std::string& title);

  NativeWebViewPackage& webView() { return *webView_; }

  std::string adUrl;
  std::string adUrl_ram;
  int timerFlg = 0;
  int ngFlg = 99;
  int adX = -1000, adY = -1000, adW = 0, adH = 0;
  int reload_sec = 0;
  int startFlg = 0;
  int timerCnt = 0;
  int compFlg = 0;
  int reload_sec_ng = 1;
  int url_width = 0, url_height = 0;
  int load_chu_flg = 0;
  std::int64_t load_time = 0;
  std::string view_type = "ad";
  int chudanFlg = 0;
  int shurui = 0;
  // Where the view stands: true at the shown position.
  bool shown = false;

 private:
  void dispatch(const std::string& type);
  void hide();
  void show();
  void park();
  bool covered() const;
  void startTimer();
  bool timerRunning() const;
  std::int64_t nowMs() const;
  void onConmplete(rt::WebViewEvent& e);
  void onWebViewError(rt::WebViewEvent& e);
  void onWebViewLocChanging(rt::WebViewEvent& e);

  Main* main_;
  // The runtime, for the destructor: an ad may end while Main itself is being taken down.
  rt::Runtime* runtime_ = nullptr;
  AdManager* adManager_;
  std::unique_ptr<NativeWebViewPackage> webView_;
  std::map<std::string, std::vector<Listener>> listeners_;
  rt::TimerQueue::TimerId timer_ = 0;
  bool timerMade_ = false;
};
