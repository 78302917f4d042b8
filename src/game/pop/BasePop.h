#pragma once
#include <functional>
#include <memory>

#include "runtime/clip.h"
#include "runtime/pointer_event.h"

class Main;

// Base of every popup dialog. A popup is a library symbol whose timeline follows one
// convention: frame 1 closed (stop), "POP_OPEN" runs the open animation up to frame 10
// (stop: standing open), "POP_CLOSE" runs the close animation up to frame 21, where
// frameEnd parks the popup and calls the close callback. The base attaches those three frame
// actions itself, so a popup symbol needs only the two labels. The owner makes the popup on first
// use, adds it on top of itself, steps it with _loop once a frame and tears it down with
// _remove.
class BasePop : public rt::Clip {
 public:
  static constexpr int FRAME_CLOSED = 1;
  static constexpr int FRAME_OPEN = 10;
  static constexpr int FRAME_END = 21;

  BasePop();
  ~BasePop() override;

  // Starts the close animation unless an animation is running (then the press is lost).
  void closeCommon();
  // Starts the close animation even while an animation runs.
  void dogaCloseCommon();
  void setCallBackFunction(std::function<void()> fn) { callBackFunction = std::move(fn); }
  void delateCallBackFunction() { callBackFunction = nullptr; }
  // Frame action at the end of the close: parks the popup and calls the callback.
  virtual void frameEnd();
  int getIsStat() const { return stat; }
  // One step by the owner; true while open, so the owner's chain stops here.
  virtual bool _loop() { return stat != 0; }
  virtual void _remove();

  // A request to the owner to open another popup; the owner reads and clears it.
  int openFlg = 0;

 protected:
  void openCommon();
  // Parks the popup, marks it closed; the part of frameEnd every override shares.
  void frameEndCommon();
  void addCloseButton(const std::shared_ptr<rt::DisplayObject>& button,
                      std::function<void(const rt::PointerEvent&)> handler, double scale);
  const std::shared_ptr<rt::DisplayObject>& closeButton() const { return closeBtn_; }
  // A touch handler that latches the button code in btnFlg while the popup lives; a press
  // that arrives after the popup is gone does nothing. Usable from a constructor.
  std::function<void(const rt::PointerEvent&)> latch(int code);

  Main* main = nullptr;
  int stat = 0;
  int btnFlg = 0;
  std::function<void()> callBackFunction;

 private:
  std::shared_ptr<rt::DisplayObject> closeBtn_;
  // Lives as long as the popup; the latches watch it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
