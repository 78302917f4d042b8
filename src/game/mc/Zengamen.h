#pragma once
#include <memory>
#include <string>

#include "game/system/AdOverlay.h"
#include "runtime/clip.h"
#include "runtime/timers.h"

class Main;
class AdZengamen;
namespace rt {
class Runtime;
}

// The own-app full-screen promotion: a dimmed backdrop with one page of the maker's app
// portal in a frame, a loading mark until the page has come and a close button after. It
// gives up after 3 s without a page and reports to the root's three promotion hooks.
class Zengamen : public rt::Clip, public AdOverlay {
 public:
  Zengamen();
  ~Zengamen() override;
  // Made from the library symbol (placeholder children when it is missing).
  static std::shared_ptr<Zengamen> create(Main* main, const std::string& host, int appID, const std::string& vNo,
                                          int variant);

  void set_alpha(double alpha = 0.6);
  void _start() override;
  void _complete();
  void _error();
  void call_zengamen_stop(int flg);

  // AdOverlay
  bool isStarted() const override;
  void closeShown() override { call_zengamen_stop(0); }
  void detach() override;

  std::unique_ptr<AdZengamen> adZengamen;
  int stat = 0;
  int timerFlg = 0;
  int displayWidth = 640, displayHeight = 1120;

 private:
  void setUp(Main* main, const std::string& host, int appID, const std::string& vNo, int variant);
  void onTimeout();
  void stopTimer();

  Main* main_ = nullptr;
  // The runtime, for the destructor: the page may end while Main itself is being taken down.
  rt::Runtime* runtime_ = nullptr;
  std::shared_ptr<rt::DisplayObject> haikei_, adWaku_, closeBtn_, loading_;
  rt::TimerQueue::TimerId timer_ = 0;
};
