#pragma once
#include <memory>

namespace rt {

class DisplayObject;

enum class PointerEventType { Press, Release, RollOut };

// What a pointer handler receives: the innermost touch-taking object under the pointer
// (target), the object whose listener runs (currentTarget), the position in the target's
// coordinates and the root (design-stage) position.
struct PointerEvent {
  PointerEventType type = PointerEventType::Press;
  std::weak_ptr<DisplayObject> target;
  std::weak_ptr<DisplayObject> currentTarget;
  double localX = 0;
  double localY = 0;
  double stageX = 0;
  double stageY = 0;

  std::shared_ptr<DisplayObject> targetObject() const { return target.lock(); }
  // Moves the event to a new root position, recomputing the target-local position.
  void moveTo(double rootX, double rootY);
};

}  // namespace rt
