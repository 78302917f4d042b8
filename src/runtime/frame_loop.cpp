#include "runtime/frame_loop.h"

#include "runtime/clip.h"
#include "runtime/container.h"

namespace rt {

namespace {
void collectClips(Container& c, std::vector<std::shared_ptr<Clip>>& out) {
  for (auto& child : c.children()) {
    if (auto clip = std::dynamic_pointer_cast<Clip>(child)) out.push_back(clip);
    if (auto* inner = child->asContainer()) collectClips(*inner, out);
  }
}
}  // namespace

FrameLoop::HandlerId FrameLoop::addHandler(std::function<void()> fn) {
  auto h = std::make_shared<Handler>(Handler{next_++, std::move(fn), true});
  handlers_.push_back(h);
  return h->id;
}

void FrameLoop::removeHandler(HandlerId id) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->active = false;
      handlers_.erase(it);
      return;
    }
  }
}

bool FrameLoop::hasHandler(HandlerId id) const {
  for (auto& h : handlers_)
    if (h->id == id) return true;
  return false;
}

std::size_t FrameLoop::handlerCount() const { return handlers_.size(); }

void FrameLoop::tick(Container& root) {
  ++frame_;
  // 1. Advance. The list is taken first, so clips created while advancing (children placed
  //    on the frames just entered) start on their frame 1 and move from the next tick.
  std::vector<std::shared_ptr<Clip>> clips;
  collectClips(root, clips);
  for (auto& c : clips) {
    // A clip made since the last tick has its frame-1 actions still due: it stays on
    // frame 1 this tick and runs them in step 3, as if it had just been placed.
    if (c->hasDueActions()) continue;
    c->advanceFrame();
  }

  // 2. Per-frame handlers, from a snapshot.
  auto snapshot = handlers_;
  for (auto& h : snapshot)
    if (h->active) h->fn();

  // 3. Actions of entered frames, over the tree as it stands now.
  clips.clear();
  collectClips(root, clips);
  for (auto& c : clips)
    if (c->isAttached() && c->hasDueActions()) c->runDueActions();
}

}  // namespace rt
