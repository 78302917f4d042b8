/*
 * Gives display objects their place in the tree, their geometry and their pointer listeners.
 * Positions are worked out on demand: a local matrix is built from position, scale and rotation,
 * and the chain of parents is multiplied onto it to reach root coordinates. Bounds start from the
 * rectangles that ownRects supplies and are mapped through those matrices. Visual changes set a
 * mark that climbs to the ancestors.
 */
#include "runtime/display_object.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "runtime/container.h"
#include "runtime/stage.h"

namespace rt {

void PointerEvent::moveTo(double rootX, double rootY) {
  stageX = rootX;
  stageY = rootY;
  // The target is held weakly and may be gone by now; local coordinates then equal the root ones.
  if (auto t = target.lock()) {
    Point p = t->globalToLocal({rootX, rootY});
    localX = p.x;
    localY = p.y;
  } else {
    localX = rootX;
    localY = rootY;
  }
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

// Climbs to the topmost object, which gives null when that is no Stage, as for a detached subtree.
Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

// An object counts as inside itself.
bool DisplayObject::isInside(const DisplayObject* ancestor) const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
  if (ct == color_) return;
  color_ = ct;
  markDrawChanged();
}

void DisplayObject::markDrawChanged() {
  drawChanged_ = true;
  // Up to the first ancestor already marked: everything above it is marked too, or lies
  // under a hidden object that marks its parents when it is shown again.
  for (Container* p = parent_; p && !p->drawChanged_; p = p->parent_) p->drawChanged_ = true;
}

Matrix DisplayObject::localMatrix() const {
  if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
  double rad = rotation_ * std::numbers::pi / 180.0;
  double cs = std::cos(rad), sn = std::sin(rad);
  // Scale applies before rotation. At scale 1 and 90 degrees the first four values are about 0, 1,
  // -1, 0, which turns the x axis onto the y axis.
  return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = localMatrix();
  // Each parent multiplies from the left, so the object's own matrix applies first and the root's
  // last.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::contentBounds() const {
  std::vector<Rect> rects;
  ownRects(rects);
  Rect r;
  for (auto& q : rects) r = r.united(q);
  return r;
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
  Matrix toRoot = concatenatedMatrix();
  // Goes up to root coordinates and then down into the other object's space; null means root
  // coordinates.
  Matrix m = space ? space->concatenatedMatrix().inverted() * toRoot : toRoot;
  return m.mapRect(contentBounds());
}

double DisplayObject::width() const { return localMatrix().mapRect(contentBounds()).width; }
double DisplayObject::height() const { return localMatrix().mapRect(contentBounds()).height; }

void DisplayObject::setWidth(double v) {
  double w = contentBounds().width;
  // Works from the unscaled content: 50 wide and asked for 100 gives scale 2, whatever the scale
  // was before. Empty content keeps its scale, which avoids a division by zero.
  if (w > 0) setScaleX(v / w);
}

void DisplayObject::setHeight(double v) {
  double h = contentBounds().height;
  if (h > 0) setScaleY(v / h);
}

bool DisplayObject::hitTestPoint(double rootX, double rootY) const {
  Rect b = boundsIn(nullptr);
  return !b.empty() && b.contains(rootX, rootY);
}

DisplayObject::ListenerId DisplayObject::addPointerListener(PointerEventType type, PointerHandler handler) {
  // One counter serves all objects, so an id is never shared by two of them, and 0 is never given
  // out.
  static ListenerId next = 1;
  auto l = std::make_shared<Listener>(Listener{next++, type, std::move(handler), true});
  listeners_.push_back(l);
  return l->id;
}

void DisplayObject::removePointerListener(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->active = false;
      listeners_.erase(it);
      return;
    }
  }
}

void DisplayObject::removeAllPointerListeners() {
  // A dispatch in progress holds its own copy of the list; the flag is how it learns of the
  // removal.
  for (auto& l : listeners_) l->active = false;
  listeners_.clear();
}

void DisplayObject::dispatchPointer(PointerEvent event) {
  if (listeners_.empty()) return;
  // A handler may drop the last other reference to this object. The lock is null for an object
  // that no shared_ptr owns, and currentTarget is then empty too.
  auto keepAlive = weak_from_this().lock();
  event.currentTarget = keepAlive;
  // A listener removed while we dispatch is skipped; one added now waits for the next event.
  auto snapshot = listeners_;
  for (auto& l : snapshot)
    if (l->active && l->type == event.type) l->handler(event);
}

std::string DisplayObject::debugName() const {
  std::ostringstream s;
  s << (name_.empty() ? "(unnamed)" : name_);
  return s.str();
}

}  // namespace rt
