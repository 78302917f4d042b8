/*
 * Turns pointer positions into press, release and roll-out events on display objects. Each input
 * picks the topmost object under the point, compares its chain of ancestors with the one kept in
 * over_, and sends roll-outs to the objects left. A press or release then bubbles from the target
 * up to the root. Between inputs objects are held only weakly, so over_ keeps no removed object
 * alive.
 */
#include "runtime/pointer_input.h"

#include <algorithm>

#include "runtime/container.h"
#include "runtime/stage.h"

namespace rt {

namespace {

// Whether the point hits drawn content of `o` or of any shown descendant.
bool hitsContent(const DisplayObject& o, Point root) {
  if (!o.visible()) return false;
  std::vector<Rect> rects;
  o.ownRects(rects);
  if (!rects.empty()) {
    Point local = o.globalToLocal(root);
    for (auto& r : rects)
      if (r.contains(local.x, local.y)) return true;
  }
  if (auto* c = const_cast<DisplayObject&>(o).asContainer())
    for (auto& child : c->children())
      if (hitsContent(*child, root)) return true;
  return false;
}

// Children from the top down: a shown child that takes touches and is hit becomes the
// target (or one of its descendants does); a child that takes none lets the point through
// to what lies below it.
DisplayObjectPtr pickIn(const Container& c, Point root) {
  const auto& kids = c.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const DisplayObjectPtr& child = *it;
    if (!child->visible()) continue;
    if (auto* inner = child->asContainer()) {
      // With mouseChildren off no descendant becomes the target, but its content still counts as a
      // hit on this container below.
      if (inner->mouseChildren())
        if (auto t = pickIn(*inner, root)) {
          if (child->mouseEnabled() || t != child) return t;
        }
      if (child->mouseEnabled() && hitsContent(*child, root)) return child;
    } else if (child->mouseEnabled() && hitsContent(*child, root)) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

DisplayObjectPtr PointerInput::pick(double x, double y) const {
  if (auto t = pickIn(stage_, {x, y})) return t;
  return stage_.shared_from_this();
}

void PointerInput::bubble(PointerEventType type, const DisplayObjectPtr& target, double x, double y) {
  // Strong references taken before the first handler runs: a handler that removes or reparents an
  // object changes neither the receivers nor their lifetime during the loop.
  std::vector<DisplayObjectPtr> chain;
  for (DisplayObject* o = target.get(); o; o = o->parent()) chain.push_back(o->shared_from_this());
  PointerEvent e;
  e.type = type;
  e.target = target;
  e.moveTo(x, y);
  for (auto& o : chain) o->dispatchPointer(e);
}

void PointerInput::updateOver(const DisplayObjectPtr& target, double x, double y) {
  std::vector<std::weak_ptr<DisplayObject>> now;
  for (DisplayObject* o = target.get(); o; o = o->parent()) now.push_back(o->weak_from_this());
  auto inNow = [&](const std::shared_ptr<DisplayObject>& o) {
    return std::any_of(now.begin(), now.end(), [&](auto& w) { return w.lock() == o; });
  };
  // over_ gets the new chain before handlers run, so one that feeds in another event compares
  // against current state.
  auto old = std::move(over_);
  over_ = now;
  for (auto& w : old) {
    auto o = w.lock();
    // Moving from chain A, P, stage to chain B, P, stage rolls out of A alone.
    if (!o || inNow(o)) continue;
    PointerEvent e;
    e.type = PointerEventType::RollOut;
    e.target = o;
    e.moveTo(x, y);
    o->dispatchPointer(e);
  }
}

void PointerInput::pressOrRelease(bool down, double x, double y) {
  x_ = x;
  y_ = y;
  down_ = down;
  auto target = pick(x, y);
  updateOver(target, x, y);
  bubble(down ? PointerEventType::Press : PointerEventType::Release, target, x, y);
}

void PointerInput::press(double x, double y) { pressOrRelease(true, x, y); }

void PointerInput::move(double x, double y) {
  x_ = x;
  y_ = y;
  updateOver(pick(x, y), x, y);
}

void PointerInput::release(double x, double y) { pressOrRelease(false, x, y); }

}  // namespace rt
