#pragma once
#include <memory>
#include <vector>

#include "runtime/display_object.h"

namespace rt {

class Stage;

// The one pointer (mouse or primary touch). Press and release go to the innermost shown,
// touch-taking object under the point and then to each of its ancestors; roll-out goes to
// every object the pointer has left, together with its children, since the last event.
// Picking rules are in docs/runtime.md ("Touch").
class PointerInput {
 public:
  explicit PointerInput(Stage& stage) : stage_(stage) {}

  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);

  bool isDown() const { return down_; }
  double x() const { return x_; }
  double y() const { return y_; }

  // The object a press at this root point would go to (the stage when nothing takes it).
  DisplayObjectPtr pick(double x, double y) const;

 private:
  // A press (down) or a release at the point: over and out first, then the event bubbles.
  void pressOrRelease(bool down, double x, double y);
  void updateOver(const DisplayObjectPtr& target, double x, double y);
  void bubble(PointerEventType type, const DisplayObjectPtr& target, double x, double y);

  Stage& stage_;
  bool down_ = false;
  double x_ = 0, y_ = 0;
  std::vector<std::weak_ptr<DisplayObject>> over_;  // target first, then its ancestors
};

}  // namespace rt
