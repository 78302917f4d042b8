#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "game/system/MyClick.h"
#include "runtime/frame_loop.h"

namespace rt {
class Runtime;
}

// The one place the game takes touches through. A display object and its handlers make one
// record (MyClick); the runtime's press, release and roll-out become the game's press,
// click, drag and roll-out calls. Press, click and roll-out handlers run 1 ms after their
// event (between frames, in the order the events came); drag handlers run once a frame while
// the press lasts and the pointer is off the press point.
//
// Register objects that are owned by a shared_ptr (not from inside their own constructor).
class MyClickManager {
 public:
  using Handler = MyClick::Handler;

  // Accepts a raw pointer or any shared_ptr to a display object.
  struct Target {
    rt::DisplayObject* p;
    Target(rt::DisplayObject* o) : p(o) {}
    Target(std::nullptr_t) : p(nullptr) {}
    template <class T>
    Target(const std::shared_ptr<T>& o) : p(o.get()) {}
  };

  explicit MyClickManager(double commonDownMeido = 0);
  ~MyClickManager();
  MyClickManager(const MyClickManager&) = delete;
  MyClickManager& operator=(const MyClickManager&) = delete;

  void addEventListener(Target obj, Handler click);
  void addEventListenerDown(Target obj, Handler press);
  void addEventListenerDownUp(Target obj, Handler press, Handler click);
  void addEventListenerMove(Target obj, Handler drag);
  void addEventListenerOut(Target obj, Handler rollOut);
  void setDownMeido(Target obj, double meido);
  void setKey(Target obj, int key);
  void setKeySUB(Target obj, int key);
  int getKey(const rt::PointerEvent& e);
  int getKeySUB(const rt::PointerEvent& e);
  void removeEventListener(Target obj);
  void removeEventListenerAll(Target container);
  void moveTimerStopAll();

  double commonDownMeido;
  std::vector<std::shared_ptr<MyClick>> myClickArr;

  // The record of an object, or nullptr.
  std::shared_ptr<MyClick> recordOf(Target obj);

 private:
  std::shared_ptr<MyClick> findOrCreate(rt::DisplayObject* o);
  void addPressOrClick(Target obj, Handler press, Handler click);
  void listen(const std::shared_ptr<MyClick>& rec);
  void endListening(MyClick& rec);
  void stopDriver(MyClick& rec);
  void emptyRecord(MyClick& rec);
  void purgeDead();

  void onPress(const std::shared_ptr<MyClick>& rec, const rt::PointerEvent& e);
  void onRelease(const std::shared_ptr<MyClick>& rec, const rt::PointerEvent& e);
  void onRollOut(const std::shared_ptr<MyClick>& rec, const rt::PointerEvent& e);
  void move_loop(const std::shared_ptr<MyClick>& rec);
  void defer(const MyClick& rec, const Handler& fn, const rt::PointerEvent& e);
  void meidoChange(MyClick& rec, double b);

  void subscribeFrames();
  void onFrame();

  static rt::Runtime* runtime();

  // One frame handler drives every running drag. Subscribed when the registry is built (at
  // start-up, before any scene adds its own handler), so a drag position is latched before
  // the scenes' handlers of the same frame read it.
  rt::FrameLoop* frames_ = nullptr;
  rt::FrameLoop::HandlerId frameHandler_ = 0;
};
