#pragma once
#include <memory>
#include <string>

class Main;
class Appjisha;
class NativeWebViewPackage;
namespace rt {
struct WebViewEvent;
}

// The web-view half of the own-app wall: one tall page of the maker's app portal over the
// wall's page area. A page that has loaded is shown again at the next opening without a load.
class AdAppJisha {
 public:
  AdAppJisha(Appjisha* oya, Main* main, std::string url);
  ~AdAppJisha();

  void _set();
  void _start();
  void _stop();

  std::string adUrl;
  std::string adUrl_ram;
  int ngFlg = 99;
  int compFlg = 0;
  int startFlg = 0;
  double adX = 0, adY = 0, adW = 0, adH = 0;

 private:
  void park();
  void place();
  void fail();
  void onComplete(rt::WebViewEvent& e);
  void onChanging(rt::WebViewEvent& e);

  Appjisha* oya_;
  Main* main_;
  std::unique_ptr<NativeWebViewPackage> webView_;
};
