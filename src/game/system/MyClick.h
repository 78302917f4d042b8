#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/pointer_event.h"

// One touch registration of MyClickManager: the handlers, keys and press state of one
// display object. The object is held weakly: the registry never keeps a screen alive, and a
// record whose object is gone is dropped instead of being reached.
class MyClick {
 public:
  using Handler = std::function<void(const rt::PointerEvent&)>;

  explicit MyClick(const std::shared_ptr<rt::DisplayObject>& o) : obj(o), id_(o.get()) {}

  // A handler that calls the member function of the object while the object lives, and does
  // nothing once it is gone.
  template <class T>
  static Handler handler(T* object, void (T::*fn)(const rt::PointerEvent&)) {
    std::weak_ptr<rt::DisplayObject> self = object->weak_from_this();
    return [self, fn](const rt::PointerEvent& e) {
      if (auto s = self.lock()) (static_cast<T*>(s.get())->*fn)(e);
    };
  }

  // Identity test; never true once the object is gone.
  bool isFor(const rt::DisplayObject* o) const { return o && o == id_ && !obj.expired(); }
  bool dead() const { return obj.expired(); }

  void setFunc1(Handler h) { func1 = std::move(h); }  // press
  void setFunc2(Handler h) { func2 = std::move(h); }  // click
  void setFunc3(Handler h) { func3 = std::move(h); }  // drag
  void setFunc4(Handler h) { func4 = std::move(h); }  // roll-out
  void clearFuncs() { func1 = func2 = func3 = func4 = nullptr; }
  bool hasPressOrClick() const { return bool(func1) || bool(func2); }

  std::weak_ptr<rt::DisplayObject> obj;
  int key = 0;
  int key_sub = 0;
  int down_flg = 0;
  Handler func1, func2, func3, func4;
  double meido = 0;
  double defMeido = 0;
  bool meido_change_ng = false;

  // Drag state (records with a drag handler).
  rt::PointerEvent back_e;
  int back_eX = 0;
  int back_eY = 0;
  // The per-frame drag driver runs (from a press to its release, roll-out or a stop).
  bool moveDriver = false;

  // Our listeners on the object (empty while not listening).
  std::vector<rt::DisplayObject::ListenerId> listenerIds;

 private:
  const rt::DisplayObject* id_;  // compared only, never dereferenced
};
