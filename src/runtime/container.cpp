/*
 * Keeps an ordered list of shared children, each with a raw pointer back to its parent, and
 * changes both sides together. Adding, raising and reordering all go through addChildAt, which
 * first takes the child out of its old place, so an object has one parent at a time. Changes to
 * the list mark the container for redrawing and then call childrenChanged.
 */
#include "runtime/container.h"

#include <algorithm>

namespace rt {

Container::~Container() {
  // Children may outlive the container through other owners, and their raw parent pointer would
  // dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Container::addChild(const DisplayObjectPtr& child) { addChildAt(child, children_.size()); }

void Container::addChildAt(const DisplayObjectPtr& child, std::size_t index) {
  if (!child || child.get() == this) return;
  // A container cannot be put inside its own subtree.
  if (isInside(child.get())) return;
  // The argument may refer to an element of children_, as it does from setChildIndex, so erasing
  // would change it under us.
  DisplayObjectPtr keep = child;
  if (keep->parent_ == this) {
    auto it = std::find(children_.begin(), children_.end(), keep);
    std::size_t old = std::size_t(it - children_.begin());
    children_.erase(it);
    // Erasing moved the later children down by one. Raising A in [A, B, C] asks for index 3, which
    // becomes 2 and gives [B, C, A].
    if (index > old) --index;
  } else if (keep->parent_) {
    keep->parent_->removeChild(keep.get());
  }
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + long(index), keep);
  keep->parent_ = this;
  markDrawChanged();
  childrenChanged();
}

bool Container::removeChild(const DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const DisplayObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return false;
  DisplayObjectPtr keep = *it;  // the child may be owned only by us
  children_.erase(it);
  keep->parent_ = nullptr;
  markDrawChanged();
  childrenChanged();
  return true;
}

void Container::removeChildren() {
  auto old = std::move(children_);
  children_.clear();
  for (auto& c : old) c->parent_ = nullptr;
  if (!old.empty()) markDrawChanged();
  childrenChanged();
}

void Container::setChildIndex(const DisplayObject* child, std::size_t index) {
  long i = childIndex(child);
  if (i < 0) return;
  addChildAt(children_[std::size_t(i)], index);
}

long Container::childIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return long(i);
  return -1;
}

DisplayObjectPtr Container::childByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

// Takes one name per round, so "a.b" finds a here and then b inside a. An empty path gives null.
// An object that is no container may end the path but not stand in its middle.
DisplayObjectPtr Container::findPath(std::string_view path) const {
  const Container* at = this;
  DisplayObjectPtr found;
  while (!path.empty()) {
    auto dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    if (!at) return nullptr;
    found = at->childByName(part);
    if (!found) return nullptr;
    at = found->asContainer();
  }
  return found;
}

Rect Container::contentBounds() const {
  Rect r = DisplayObject::contentBounds();
  for (auto& c : children_) r = r.united(c->localMatrix().mapRect(c->contentBounds()));
  return r;
}

}  // namespace rt
