#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/display_object.h"

namespace rt {

// A display object with children in drawing order (index 0 at the back).
class Container : public DisplayObject {
 public:
  Container() = default;
  ~Container() override;

  Container* asContainer() override { return this; }

  // Adds on top; a child already here moves to the top (raise to top).
  void addChild(const DisplayObjectPtr& child);
  void addChildAt(const DisplayObjectPtr& child, std::size_t index);
  // Returns false when `child` is not a child of this container.
  bool removeChild(const DisplayObject* child);
  void removeChildren();
  void setChildIndex(const DisplayObject* child, std::size_t index);
  std::size_t numChildren() const { return children_.size(); }
  const DisplayObjectPtr& childAt(std::size_t i) const { return children_.at(i); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  long childIndex(const DisplayObject* child) const;
  // First child with that instance name, or nullptr.
  DisplayObjectPtr childByName(std::string_view name) const;
  // Follows a dotted instance path ("_animMC._shTaikiMC"); nullptr when a step is missing.
  DisplayObjectPtr findPath(std::string_view path) const;
  template <class T>
  std::shared_ptr<T> find(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(findPath(path));
  }
  bool contains(const DisplayObject* descendant) const { return descendant && descendant->isInside(this); }

  // Whether children can be the target of touches.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool e) { mouseChildren_ = e; }

  Rect contentBounds() const override;

 protected:
  // Called after a child was attached or detached (clips use it to track placements).
  virtual void childrenChanged() {}

 private:
  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace rt
