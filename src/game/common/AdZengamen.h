#pragma once
#include <memory>
#include <string>

class Main;
class Zengamen;
class NativeWebViewPackage;
namespace rt {
struct WebViewEvent;
}

// The web-view half of the full-screen promotion: one 480 x 400 page of the maker's app
// portal, judged by its title; taps on its links open the system browser.
class AdZengamen {
 public:
  AdZengamen(Zengamen* oya, Main* main, const std::string& host, int appID, const std::string& vNo, int displayHeight,
             int displayWidth);
  ~AdZengamen();

  void _set(double x, double y);
  void _start();
  void _stop();

  std::string adUrl;
  std::string adUrl_ram;
  int ngFlg = 99;
  int compFlg = 0;
  int startFlg = 0;
  int setFlg = 0;
  double adX = 80, adY = 431, adW = 480, adH = 400;

 private:
  void makeView();
  void park(double y);
  void place();
  void onComplete(rt::WebViewEvent& e);
  void onError(rt::WebViewEvent& e);
  void onChanging(rt::WebViewEvent& e);

  Zengamen* oya_;
  Main* main_;
  std::unique_ptr<NativeWebViewPackage> webView_;
};
