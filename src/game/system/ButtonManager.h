#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/system/MyClickManager.h"

// Turns any clip into a push button with one feel everywhere: it shrinks while pressed, its
// action runs when the press ends on it and then its click sound plays; a press that follows
// the last accepted one by less than 100 ms is dropped with its release. The touches are taken
// by a transparent hit area added on top of the clip, which keeps its size on screen while
// the art shrinks, so a finger near the edge does not roll out.
class ButtonManager {
 public:
  using Handler = MyClick::Handler;
  using Target = MyClickManager::Target;
  static constexpr int NO_KEY = 99999;
  static constexpr std::int64_t DOUBLE_TAP_MS = 100;
  inline static const std::string DEFAULT_SOUND = "SE_BUTTON";
  inline static const std::string HIT_BITMAP = "scrollDummyBmp";

  ButtonManager() = default;

  // `fn` gets the release event (its target is the hit area). A key other than NO_KEY is
  // stored on the hit area for MyClickManager::getKey.
  void addEventListenerDownUp(Target button, Handler fn, double effectScale = 1, int key = NO_KEY);
  // The sound played after the action; the empty name plays none.
  void changeSoundEfect(Target button, const std::string& se = DEFAULT_SOUND);
  // Ends the button behaviour of the clip and of every button inside it.
  void removeEventListenerAll(Target clip);

  // Per hit area.
  struct HitRecord {
    std::weak_ptr<rt::DisplayObject> hitArea;
    std::weak_ptr<rt::DisplayObject> buttonMCs;
    Handler functions;
    double effectScale = 1;
    double stdScaleX = 1;
    double stdScaleY = 1;
    bool pressed = false;  // shrunk by an accepted press, not yet restored
  };
  // Per button clip (shared by every hit area the clip was given).
  struct ClipRecord {
    std::weak_ptr<rt::DisplayObject> buttonMC;
    std::string sounds = DEFAULT_SOUND;
    std::int64_t oldTapTime = 0;
    int oldTapChancelFlg = 0;
  };
  const std::vector<HitRecord>& hitRecords() const { return hits_; }
  const ClipRecord* clipRecord(const rt::DisplayObject* button) const;

 private:
  // A hit area and its button as a touch finds them; empty when either was forgotten.
  struct Touched {
    std::shared_ptr<rt::DisplayObject> hit;
    std::shared_ptr<rt::DisplayObject> btn;
    HitRecord* r = nullptr;
    ClipRecord* c = nullptr;
  };
  Touched touched(const std::weak_ptr<rt::DisplayObject>& hit);
  // The release of a press that was dropped as a double tap: consumed here, it ends nothing.
  static bool releaseOfDroppedPress(ClipRecord& c);
  HitRecord* hitRecord(const rt::DisplayObject* hit);
  ClipRecord* clipRecordFor(const rt::DisplayObject* button);
  void purgeDead();
  void restore(HitRecord& r);
  void onPress(const std::weak_ptr<rt::DisplayObject>& hit);
  void onClick(const std::weak_ptr<rt::DisplayObject>& hit, const rt::PointerEvent& e);
  void onRollOut(const std::weak_ptr<rt::DisplayObject>& hit);

  std::vector<HitRecord> hits_;
  std::vector<ClipRecord> clips_;
  // Handlers handed to the touch registry (and its deferred calls) check this first, so none
  // reaches a manager that is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
