/*
 * Moves a popup through its open and close animations by playing timeline labels and reacting to
 * frame scripts. stat becomes 1 as opening starts and returns to 0 when the close animation
 * reaches its last frame, so a closing popup still counts as open.
 */
#include "game/pop/BasePop.h"

#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"

BasePop::BasePop() : main(Main::getInstance()) {
  // The three frame actions every popup timeline relies on.
  addFrameScript(FRAME_CLOSED, [this] { stop(); });
  addFrameScript(FRAME_OPEN, [this] { stop(); });
  addFrameScript(FRAME_END, [this] { frameEnd(); });
}

BasePop::~BasePop() = default;

void BasePop::openCommon() {
  // A popup that is open or still closing ignores a new open.
  if (stat > 0) return;
  stat = 1;
  setVisible(true);
  setPosition(0, 0);
  if (closeBtn_) Tutility::toEnabled(closeBtn_, true);
  gotoAndPlay("POP_OPEN");
  if (Main* m = Main::getInstance()) m->runtime().trace().event("popup.open", {{"popup", symbolName()}});
}

void BasePop::closeCommon() {
  // A close pressed while the popup animates is lost, never queued.
  if (isPlaying()) return;
  dogaCloseCommon();
}

void BasePop::dogaCloseCommon() {
  // Switched off first, so the button takes no second press during the close animation.
  if (closeBtn_) Tutility::toEnabled(closeBtn_, false);
  gotoAndPlay("POP_CLOSE");
}

void BasePop::frameEndCommon() {
  stop();
  setVisible(false);
  setX(2000);
  stat = 0;
  if (Main* m = Main::getInstance()) m->runtime().trace().event("popup.close", {{"popup", symbolName()}});
}

void BasePop::frameEnd() {
  frameEndCommon();
  // Copied first: the callback may replace or drop itself.
  if (auto fn = callBackFunction) fn();
}

std::function<void(const rt::PointerEvent&)> BasePop::latch(int code) {
  // The weak pointer watches alive_, which dies with the popup, so the raw this is touched only
  // while it is valid. weak_from_this would still be empty in a constructor.
  std::weak_ptr<int> alive = alive_;
  return [this, alive, code](const rt::PointerEvent&) {
    if (!alive.expired()) btnFlg = code;
  };
}

void BasePop::addCloseButton(const std::shared_ptr<rt::DisplayObject>& button,
                             std::function<void(const rt::PointerEvent&)> handler, double scale) {
  if (!button) return;
  closeBtn_ = button;
  if (main && main->buttonManager) main->buttonManager->addEventListenerDownUp(button, std::move(handler), scale);
}

void BasePop::_remove() {
  if (closeBtn_) {
    if (main && main->buttonManager) main->buttonManager->removeEventListenerAll(closeBtn_);
    closeBtn_.reset();
  }
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
  // Cleared last, since the removals above go through main; overrides must do their own first.
  main = nullptr;
  callBackFunction = nullptr;
  removeChildren();
}
