#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
}
class Main;
class AdManager;

// One advertising web page slot placed over the game at a rectangle of the stage. This
// desktop build has no native web view, so a load cannot start: the slot goes to its failed
// state and stays hidden, which is the state the rest of the game already copes with.
class Ad {
 public:
  static constexpr const char* CLICK = "CLICK";
  static constexpr const char* DISPLAY_NG = "DISPLAY_NG";
  static constexpr const char* DISPLAY_OK = "DISPLAY_OK";

  Ad(Main* main, AdManager* adManager, std::string url, int reloadSec, int width, int height,
     std::string viewType = "ad");

  void _setOnlyDisplayFotter();
  void _set_position(const rt::DisplayObject& clip);
  void _set_position_old(double x, double y, double w, double h);
  void _start(const rt::DisplayObject* clip = nullptr);
  void _stop();
  void _chudan();
  void _onActive();
  void _reload();
  void _reload_sec_over();

  using Listener = std::function<void(const std::string& type)>;
  void addEventListener(const std::string& type, Listener fn);

  std::string adUrl;
  std::string adUrl_ram;
  int ngFlg = 99;
  int compFlg = 0;
  int adX = -1000, adY = -1000, adW = 0, adH = 0;
  int reload_sec = 0;
  int startFlg = 0;
  int timerCnt = 0;
  int timerFlg = 0;
  int url_width = 0, url_height = 0;
  std::string view_type = "ad";
  int chudanFlg = 0;
  int shurui = 0;
  // Where the view stands: true at the shown position.
  bool shown = false;

 private:
  void dispatch(const std::string& type);
  void hide();
  void show();
  bool covered() const;

  Main* main_;
  AdManager* adManager_;
  std::map<std::string, std::vector<Listener>> listeners_;
};
