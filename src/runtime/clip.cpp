/*
 * Plays a timeline: moves a playhead over frames, keeps the children and drawings of the current
 * frame in step with it, and runs that frame's actions. Ticks and jumps both end in enterFrame,
 * which moves the playhead, syncs the placed children and then either runs the actions at once (a
 * jump) or marks them as due (a tick). Due actions wait for runDueActions, so a tick calls
 * advanceFrame first and runDueActions later. Visibility has two sources, timeline and code, and a
 * flag remembers which of them set it last.
 */
#include "runtime/clip.h"

#include "runtime/library.h"
#include "runtime/log.h"

namespace rt {

namespace {
// Clips without a timeline share this one instance, so timeline_ is never null and the other
// methods use it unchecked.
TimelinePtr emptyTimeline() {
  static TimelinePtr t = std::make_shared<Timeline>();
  return t;
}
constexpr int kMaxJumpDepth = 32;
}  // namespace

Clip::Clip() {
  // A clip made by Library::create takes its symbol here, before a derived class's
  // constructor body runs, so that class sees its frame-1 children.
  auto pending = Library::takePending();
  timeline_ = pending.timeline ? pending.timeline : emptyTimeline();
  library_ = pending.library;
  setName("");
  // One slot per placement must exist before syncPlacements, which indexes placed_ by placement
  // number.
  placed_.resize(timeline_->placements.size());
  syncPlacements();
}

Clip::Clip(TimelinePtr timeline, const Library* library)
    : timeline_(timeline ? std::move(timeline) : emptyTimeline()), library_(library) {
  placed_.resize(timeline_->placements.size());
  syncPlacements();
}

Clip::~Clip() = default;

int Clip::totalFrames() const { return std::max(1, timeline_->frames); }

std::string Clip::currentLabel() const { return timeline_->labelAt(frame_); }

bool Clip::hasLabel(const std::string& label) const { return timeline_->frameOfLabel(label) > 0; }

void Clip::setVisible(bool v) {
  visibleSetByCode_ = true;
  DisplayObject::setVisible(v);
}

// Clears the flag that setVisible raises and goes straight to the base class. Calling setVisible
// here instead would count the change as made by code, and later jumps would stop applying the
// timeline's visibility.
void Clip::setVisibleFromTimeline(bool v) {
  visibleSetByCode_ = false;
  DisplayObject::setVisible(v);
}

bool Clip::resolveJump(const std::string& label, int& frame) const {
  frame = timeline_->frameOfLabel(label);
  if (frame > 0) return true;
  logMessage("clip " + timeline_->symbol + " (" + name() + "): no label \"" + label + "\"; jump ignored");
  return false;
}

void Clip::gotoAndStop(int frame) {
  if (frame < 1 || frame > totalFrames()) {
    logMessage("clip " + timeline_->symbol + " (" + name() + "): no frame " + std::to_string(frame) +
               "; jump ignored");
    return;
  }
  // Set before the frame is entered, because the target frame's own actions run inside enterFrame
  // and may start or stop the clip again; their choice has to win.
  playing_ = false;
  enterFrame(frame, true);
}

void Clip::gotoAndStop(const std::string& label) {
  int f;
  if (resolveJump(label, f)) gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
  if (frame < 1 || frame > totalFrames()) {
    logMessage("clip " + timeline_->symbol + " (" + name() + "): no frame " + std::to_string(frame) +
               "; jump ignored");
    return;
  }
  playing_ = true;
  enterFrame(frame, true);
}

void Clip::gotoAndPlay(const std::string& label) {
  int f;
  if (resolveJump(label, f)) gotoAndPlay(f);
}

void Clip::addFrameScript(int frame, std::function<void()> fn) { frameScripts_[frame].push_back(std::move(fn)); }

void Clip::setHook(const std::string& name, std::function<void()> fn) { hooks_[name] = std::move(fn); }

bool Clip::advanceFrame() {
  if (!playing_ || totalFrames() <= 1) return false;
  // With 3 frames the playhead goes 1, 2, 3, 1.
  int next = frame_ >= totalFrames() ? 1 : frame_ + 1;
  enterFrame(next, false);
  return true;
}

void Clip::runDueActions() {
  if (!actionsDue_) return;
  // Cleared before the actions run, so a call that reaches here again from inside one of them
  // finds nothing due.
  actionsDue_ = false;
  runActions(frame_);
}

void Clip::enterFrame(int frame, bool runNow) {
  // A jump by code lands with the shown flag the timeline gives that frame, unless code set
  // the flag itself since the timeline last did (see docs/runtime.md, "Jumps").
  if (runNow && !visibleSetByCode_) applyTimelineVisibility(frame);
  // Compared while frame_ still holds the old frame; after the assignment below the two would be
  // equal and the redraw would be missed.
  if (frame != frame_ && drawingsDiffer(frame_, frame)) markDrawChanged();
  frame_ = frame;
  // Children come first: the frame's actions look them up by path, and one that starts on this
  // frame has to be attached by then.
  syncPlacements();
  if (runNow) {
    // The frame's actions run now; anything still due from an earlier entry is superseded.
    actionsDue_ = false;
    runActions(frame);
  } else {
    actionsDue_ = true;
  }
}

// A toFrame of 0 or less means up to the last frame. In a 10-frame clip a drawing from 3 to 0
// covers 3 to 10, so going from 2 to 3 differs and from 3 to 4 does not.
bool Clip::drawingsDiffer(int a, int b) const {
  for (auto& d : timeline_->drawings) {
    int to = d.toFrame > 0 ? d.toFrame : totalFrames();
    if ((a >= d.fromFrame && a <= to) != (b >= d.fromFrame && b <= to)) return true;
  }
  return false;
}

// Replays the show and hide actions from frame 1 up to the target, and the last one wins. With a
// hide on 2 and a show on 5, a jump to 4 hides the clip and a jump to 6 shows it. A jump to 1
// finds neither and leaves the visibility as it is. Stopping at the first later frame relies on
// the actions being in ascending frame order.
void Clip::applyTimelineVisibility(int frame) {
  int last = 0;
  bool shown = visible();
  for (auto& [f, list] : timeline_->actions) {
    if (f > frame) break;
    for (auto& a : list) {
      if (a.kind == FrameAction::Kind::Show) { shown = true; last = f; }
      if (a.kind == FrameAction::Kind::Hide || a.kind == FrameAction::Kind::StopHide) { shown = false; last = f; }
    }
  }
  if (last > 0) setVisibleFromTimeline(shown);
}

void Clip::runActions(int frame) {
  // Jumps nest: an action's goto enters this method again before the outer call returns. 32 levels
  // may be open at once; the next one is logged and runs nothing.
  if (jumpDepth_ >= kMaxJumpDepth) {
    logMessage("clip " + timeline_->symbol + ": frame actions jump in a loop at frame " + std::to_string(frame));
    return;
  }
  ++jumpDepth_;
  // An action may take this clip off its parent; keep it alive meanwhile. A clip still in its
  // constructor (not yet owned) has nobody to lose it.
  auto keep = weak_from_this().lock();
  auto it = timeline_->actions.find(frame);
  if (it != timeline_->actions.end()) {
    for (const FrameAction& a : it->second) {
      using K = FrameAction::Kind;
      switch (a.kind) {
        case K::Stop: playing_ = false; break;
        case K::Hide: setVisibleFromTimeline(false); break;
        case K::Show: setVisibleFromTimeline(true); break;
        case K::StopHide: playing_ = false; setVisibleFromTimeline(false); break;
        case K::PlayChild:
        case K::StopChild:
        case K::ShowChild:
        case K::HideChild: {
          auto child = findPath(a.path);
          if (!child) {
            logMessage("clip " + timeline_->symbol + ": frame " + std::to_string(frame) + " names missing child " + a.path);
            break;
          }
          auto* c = dynamic_cast<Clip*>(child.get());
          if (a.kind == K::PlayChild && c) c->play();
          if (a.kind == K::StopChild && c) c->stop();
          // A child clip takes the change as coming from its parent's timeline, so its own jumps
          // may still alter it. Other objects have no such distinction.
          if (a.kind == K::ShowChild) c ? c->setVisibleFromTimeline(true) : child->setVisible(true);
          if (a.kind == K::HideChild) c ? c->setVisibleFromTimeline(false) : child->setVisible(false);
          break;
        }
        case K::GotoAndPlay:
        case K::GotoAndStop: {
          int target = a.frame;
          if (!a.label.empty() && !resolveJump(a.label, target)) break;
          // The jump runs its target's actions now; the rest of this frame's list is dropped
          // because the playhead has left the frame.
          if (a.kind == K::GotoAndPlay) gotoAndPlay(target); else gotoAndStop(target);
          // This exit skips the decrement at the end, so it needs its own. The frame scripts of
          // the frame just left are skipped as well.
          --jumpDepth_;
          return;
        }
        case K::Hook: {
          auto h = hooks_.find(a.path);
          if (h != hooks_.end() && h->second) h->second();
          break;
        }
      }
    }
  }
  auto fs = frameScripts_.find(frame);
  if (fs != frameScripts_.end()) {
    // Iterates over a copy, since a script may add another one to this same frame and reallocate
    // the list. The added one runs on the next entry.
    auto scripts = fs->second;
    for (auto& f : scripts) f();
  }
  --jumpDepth_;
}

// Attaches the placements whose range covers the current frame and detaches the others. A detached
// object stays in placed_, so when the playhead comes back the same instance returns with its
// state. Without a library no slot is filled.
void Clip::syncPlacements() {
  const auto& ps = timeline_->placements;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const Placement& p = ps[i];
    int to = p.toFrame > 0 ? p.toFrame : totalFrames();
    bool in = frame_ >= p.fromFrame && frame_ <= to;
    auto& obj = placed_[i];
    if (in) {
      if (!obj && library_) obj = library_->instantiate(p);
      if (obj && obj->parent() != this) {
        // Placed children keep their order below anything code added on top.
        std::size_t index = 0;
        // Goes just above the nearest earlier placement that is attached. If placements 0 and 2
        // sit at indexes 0 and 1, placement 1 gets index 1 and pushes 2 up.
        for (std::size_t j = 0; j < i; ++j)
          if (placed_[j] && placed_[j]->parent() == this) index = std::size_t(childIndex(placed_[j].get())) + 1;
        addChildAt(obj, index);
      }
    } else if (obj && obj->parent() == this) {
      removeChild(obj.get());
    }
  }
}

// The pointers refer into the timeline's own list and are valid only while that timeline lives and
// its drawings stay unchanged.
std::vector<const Drawing*> Clip::currentDrawings() const {
  std::vector<const Drawing*> out;
  for (auto& d : timeline_->drawings) {
    int to = d.toFrame > 0 ? d.toFrame : totalFrames();
    if (frame_ >= d.fromFrame && frame_ <= to) out.push_back(&d);
  }
  return out;
}

void Clip::ownRects(std::vector<Rect>& out) const {
  for (auto* d : currentDrawings()) out.push_back(d->rect);
}

Rect Clip::contentBounds() const { return Container::contentBounds(); }

}  // namespace rt
