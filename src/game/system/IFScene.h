#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "runtime/clip.h"
#include "runtime/frame_loop.h"

// Identity of a scene class, as the scene switcher's registry and the interstitial rule see
// it. Every scene class declares `static constexpr const char* CLASS_NAME`.
struct SceneClass {
  std::type_index type = typeid(void);
  std::string name;

  template <class T>
  static SceneClass of() {
    return SceneClass{std::type_index(typeid(T)), T::CLASS_NAME};
  }
  bool empty() const { return type == std::type_index(typeid(void)); }
  bool operator==(const SceneClass& o) const { return type == o.type; }
  template <class T>
  bool is() const {
    return type == std::type_index(typeid(T));
  }
  // The class as the runtime prints it: "[class TitleScene]".
  std::string printed() const { return "[class " + name + "]"; }
};

// The contract of every screen. A scene is a display container made with no arguments; its
// constructor may lay out children but starts nothing. The switcher calls the operations;
// the scene adds and removes its own per-frame handler `play_loop`.
class IFScene : public rt::Clip {
 public:
  IFScene() = default;
  ~IFScene() override { removePlayLoop(); }

  virtual std::string className() const = 0;

  virtual void _start() = 0;
  virtual void play_loop() = 0;
  virtual void _remove() = 0;
  virtual void _delete() = 0;
  virtual void _taiki() = 0;
  virtual void _fukki() = 0;
  virtual void _chudan() = 0;
  virtual void _active() = 0;

  // The per-frame handler is held by id, so adding it twice keeps one.
  void addPlayLoop();
  void removePlayLoop();
  bool hasPlayLoop() const { return loopId_ != 0; }

 private:
  rt::FrameLoop::HandlerId loopId_ = 0;
  rt::FrameLoop* loop_ = nullptr;
};
