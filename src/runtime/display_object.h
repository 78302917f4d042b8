#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/pointer_event.h"

namespace rt {

class Container;
class Stage;

using PointerHandler = std::function<void(const PointerEvent&)>;

// Base of everything on the display tree. A parent owns its children (shared_ptr); the
// parent link is a plain back-pointer that the parent clears when it lets a child go.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // --- identity and tree
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  Container* parent() const { return parent_; }
  // The root of the tree this object hangs in (nullptr when not under a Stage).
  Stage* stage() const;
  bool isAttached() const { return stage() != nullptr; }
  // True when this object is `ancestor` or lies inside it at any depth.
  bool isInside(const DisplayObject* ancestor) const;
  virtual Container* asContainer() { return nullptr; }

  // --- transform and look
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { if (x_ != v) { x_ = v; markDrawChanged(); } }
  void setY(double v) { if (y_ != v) { y_ = v; markDrawChanged(); } }
  void setPosition(double px, double py) { setX(px); setY(py); }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v) { if (scaleX_ != v) { scaleX_ = v; markDrawChanged(); } }
  void setScaleY(double v) { if (scaleY_ != v) { scaleY_ = v; markDrawChanged(); } }
  void setScale(double v) { setScaleX(v); setScaleY(v); }
  double rotation() const { return rotation_; }  // degrees
  void setRotation(double deg) { if (rotation_ != deg) { rotation_ = deg; markDrawChanged(); } }
  double alpha() const { return alpha_; }
  void setAlpha(double a) { if (alpha_ != a) { alpha_ = a; markDrawChanged(); } }
  bool visible() const { return visible_; }
  virtual void setVisible(bool v) { if (visible_ != v) { visible_ = v; markDrawChanged(); } }
  const ColorTransform& colorTransform() const { return color_; }
  void setColorTransform(const ColorTransform& ct);

  // --- change tracking for drawing. Set on an object when anything drawn by it or below it
  // changed since a renderer last drew it (a property, a frame with other drawings, a child
  // added, removed or moved, a text, a shape or a bitmap); marking goes up to the root, so
  // the root says whether the frame must be drawn again. Renderers clear it on what they draw.
  bool drawChanged() const { return drawChanged_; }
  void markDrawChanged();
  void clearDrawChanged() const { drawChanged_ = false; }

  // Whether this object itself can be the target of touches.
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool e) { mouseEnabled_ = e; }

  // Own transform (parent <- local).
  Matrix localMatrix() const;
  // Transform from local to root coordinates.
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;

  // Bounds of the present content in local coordinates (children included, hidden
  // descendants included: the point test ignores the shown flag).
  virtual Rect contentBounds() const;
  // Bounds of the present content in the coordinates of `space` (nullptr = root).
  Rect boundsIn(const DisplayObject* space) const;
  // Width and height as measured in the parent (own scale included).
  double width() const;
  double height() const;
  // Sets the scale so that the measured width or height becomes v.
  void setWidth(double v);
  void setHeight(double v);

  // Point test in root coordinates against the bounding box of the present content.
  bool hitTestPoint(double rootX, double rootY) const;

  // Own drawable rectangles in local coordinates (for touch picking and drawing).
  virtual void ownRects(std::vector<Rect>& out) const {}

  // --- pointer listeners
  using ListenerId = std::uint64_t;
  ListenerId addPointerListener(PointerEventType type, PointerHandler handler);
  void removePointerListener(ListenerId id);
  void removeAllPointerListeners();
  bool hasPointerListeners() const { return !listeners_.empty(); }
  // Runs the listeners of this object for the event (currentTarget = this).
  void dispatchPointer(PointerEvent event);

  // Debug id for dumps and traces.
  std::string debugName() const;

 protected:
  friend class Container;
  Container* parent_ = nullptr;

 private:
  struct Listener {
    ListenerId id;
    PointerEventType type;
    PointerHandler handler;
    bool active = true;
  };

  std::string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  mutable bool drawChanged_ = true;  // renderers clear it on what they draw
  ColorTransform color_;
  std::vector<std::shared_ptr<Listener>> listeners_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
