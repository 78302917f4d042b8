#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/container.h"
#include "runtime/timeline.h"

namespace rt {

class Library;

// A timeline clip: frames 1..N, one label per frame, frame actions, children placed on
// frame ranges. A clip made by the asset library picks up its symbol in this constructor,
// so a class bound to a symbol already sees its frame-1 children in its own constructor.
// The rules (tick order, jumps, when frame-1 actions run) are in docs/runtime.md.
class Clip : public Container {
 public:
  Clip();
  // A clip with its own timeline (used by code that builds clips without the library).
  explicit Clip(TimelinePtr timeline, const Library* library = nullptr);
  ~Clip() override;

  // --- playhead
  int currentFrame() const { return frame_; }
  int totalFrames() const;
  bool isPlaying() const { return playing_; }
  // Label of the current frame; empty on a frame without one.
  std::string currentLabel() const;
  bool hasLabel(const std::string& label) const;
  const Timeline& timeline() const { return *timeline_; }
  std::string symbolName() const { return timeline_->symbol; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // Jumps run the target frame's actions before they return. An unknown label or a frame
  // outside 1..N is logged and ignored.
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);

  void setVisible(bool v) override;

  // C++ hooks: run after the frame's data actions each time the playhead enters `frame`.
  void addFrameScript(int frame, std::function<void()> fn);
  // Named hook, run by a "hook NAME" frame action of the symbol.
  void setHook(const std::string& name, std::function<void()> fn);

  void ownRects(std::vector<Rect>& out) const override;
  Rect contentBounds() const override;
  // The drawings present on the current frame.
  std::vector<const Drawing*> currentDrawings() const;

  // --- used by the frame tick (runtime/frame_loop.cpp); nothing else calls these.
  // Moves a playing clip one frame on (wrapping after the last) and marks the entered
  // frame's actions as due. Returns true when the playhead moved.
  bool advanceFrame();
  // Runs the actions of the frame entered by advanceFrame or at construction, if due.
  void runDueActions();
  bool hasDueActions() const { return actionsDue_; }

 private:
  void enterFrame(int frame, bool runNow);
  void runActions(int frame);
  void syncPlacements();
  void applyTimelineVisibility(int frame);
  // Whether frames a and b show different drawings of this clip's own.
  bool drawingsDiffer(int a, int b) const;
  bool resolveJump(const std::string& label, int& frame) const;
  void setVisibleFromTimeline(bool v);

  TimelinePtr timeline_;
  const Library* library_ = nullptr;
  int frame_ = 1;
  bool playing_ = true;
  bool actionsDue_ = true;
  bool visibleSetByCode_ = false;
  int jumpDepth_ = 0;
  std::vector<DisplayObjectPtr> placed_;  // one per timeline placement, created on first use
  std::map<int, std::vector<std::function<void()>>> frameScripts_;
  std::map<std::string, std::function<void()>> hooks_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace rt
