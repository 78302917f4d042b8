#pragma once
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/frame_loop.h"

class Main;
class AdManager;
class Ad;

// The static interstitial: a full-screen overlay with one ad page and a close button. It
// serves the idle interstitial (opens itself after a stretch without a touch), the resume
// interstitial and the stand-in for a scene-change video that failed.
class BaseInterAdMC : public rt::Clip {
 public:
  explicit BaseInterAdMC(std::string url);
  ~BaseInterAdMC() override;

  // Makes the overlay's own slot, puts the overlay (hidden) on the root and starts its
  // per-frame handler.
  void _ini();

  virtual bool startDisp();
  virtual bool startHouchiDisp();
  void onClose();
  void _stop();

  void setHouchiOn(bool on);
  bool getHouchiOn() const;
  void setHouchiDispSec(int seconds);
  void setChudanFukkiOn(bool on);
  bool getChudanFukkiOn() const;
  void timeReset();

  std::shared_ptr<Ad> ad;
  std::shared_ptr<rt::DisplayObject> adDummyMC;
  std::shared_ptr<rt::DisplayObject> closeBtn;
  std::string url;
  int dispFlg = 0;
  int houtiDisp = 0;
  int changeFlg = 1;

 protected:
  Main* main_ = nullptr;
  AdManager* adManager_ = nullptr;

 private:
  void loop();
  void openCommon();

  rt::FrameLoop* frames_ = nullptr;
  rt::FrameLoop::HandlerId loopId_ = 0;
};
