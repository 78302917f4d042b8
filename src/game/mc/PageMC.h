#pragma once
#include <array>
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/geometry.h"
#include "runtime/pointer_event.h"

class Main;
class SelectWakuBaseMC;
namespace rt {
class Library;
}

// One page of the stage select: four stage frames. The page turns touches into selection (a
// first tap) and entry (a tap on the selected frame), runs the clear stamps and unlocks the
// scene asks for, and opens and closes its frames when the scene turns pages. Touch handlers
// only latch; _loop acts.
class PageMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "PageMC";
  static constexpr int HITOWAKU_MAX = 4;

  static constexpr int TOUCH_NONE = 0;
  static constexpr int TOUCH_DOWN = 1;
  static constexpr int TOUCH_UP = 2;
  static constexpr int TOUCH_OUT = 3;

  static constexpr int ANIM_REST = 0;
  static constexpr int ANIM_CLOSE = 1;
  static constexpr int ANIM_OPEN = 2;
  static constexpr int ANIM_DONE = 3;

  static void registerClasses(rt::Library& lib);
  // A page from the library with its touches registered; nullptr (logged) without the art.
  static std::shared_ptr<PageMC> create();

  PageMC();
  ~PageMC() override;

  void setWaku(int p);
  void wakuAnimSet(int n);
  int getAnimStat() const { return animStat; }
  void animEnd();
  bool clearTaikiCheck();
  bool kaihoTaikiCheck();
  void _loop();
  void wakuAllStop(int slot = -1);
  void wakuSelectAnim(int slot);
  void _remove();

  // Slot 1..4, or nullptr.
  std::shared_ptr<SelectWakuBaseMC> waku(int slot) const;
  int getTouchOld() const { return touchOld; }

  int touchUpFlg = 0;
  int touchNo = 0;
  int selectSceneClearTaikiFlg = 0;
  int selectSceneClearTaikiNo = 0;
  int selectSceneKaihoTaikiFlg = 0;
  int selectSceneKaihoTaikiNo = 0;
  int firstKaihoNo = 0;

 private:
  void listen();
  void onDown(const rt::PointerEvent& e);
  void onUp(const rt::PointerEvent&) { touchFlg = TOUCH_UP; }
  void onOut(const rt::PointerEvent&) { touchFlg = TOUCH_OUT; }
  void touchCheck();
  void touchKakutei();
  void raise(int slot);
  int stageState(int slot) const;

  Main* main = nullptr;
  std::array<std::shared_ptr<SelectWakuBaseMC>, HITOWAKU_MAX + 1> WAKU_ARR{};
  int touchFlg = TOUCH_NONE;
  rt::Point touchPos{};
  int touchStock = 0;
  int touchOld = 0;
  int animStat = ANIM_REST;
};
