#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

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
// the scene adds and removes its own per-frame handler `play_loop`. The waits and resumes
// have the usual behaviour of a screen here; a scene overrides the ones it does otherwise.
class IFScene : public rt::Clip {
 public:
  IFScene() = default;
  ~IFScene() override { removePlayLoop(); }

  virtual std::string className() const = 0;

  virtual void _start() = 0;
  virtual void play_loop() = 0;
  virtual void _remove() = 0;
  virtual void _delete() = 0;
  // Waits behind another screen: the loop, the ads and the music stop.
  virtual void _taiki();
  virtual void _fukki() { addPlayLoop(); }
  virtual void _chudan() { removePlayLoop(); }
  // Held by id: removing first keeps a single handler.
  virtual void _active() { restartPlayLoop(); }

  // The per-frame handler is held by id, so adding it twice keeps one.
  void addPlayLoop();
  void removePlayLoop();
  bool hasPlayLoop() const { return loopId_ != 0; }

 protected:
  // The handler goes to the end of the frame's order.
  void restartPlayLoop() {
    removePlayLoop();
    addPlayLoop();
  }
  // The layout of the library symbol is made and its parts become the scene's own children
  // (logged and left empty when the library has no such symbol).
  void adoptLayout(const std::string& symbol);
  // The touch listeners the scene holds go.
  void dropTouches();
  // Stops the ads on screen.
  void stopAds();
  void trace(const std::string& event, std::initializer_list<std::pair<std::string, std::string>> fields = {});

 private:
  rt::FrameLoop::HandlerId loopId_ = 0;
  rt::FrameLoop* loop_ = nullptr;
};
