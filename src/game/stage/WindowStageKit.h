#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// The classroom's sliding two-pane window, shared by the stages that have it (the lunch
// classroom and the second lunch break). The window clip carries four labels:
// "HIDARI_OPEN" and "MIGI_OPEN" stand shut, "HIDARI_CLOSE" open on the left, "MIGI_CLOSE"
// open on the right. A slide always plays forward from one label to another, wrapping past
// the last frame where it must, and ends on the first tick the clip stands on the target.
// The state lives in the base's window fields; what the open window reveals is each
// stage's own business, done between planWindowSlide and playWindowSlide.
class WindowStageKit : public StageKit {
 public:
  enum class WindowPane { Left, Right };
  enum class WindowState { Shut, OpenLeft, OpenRight };
  struct WindowSlide {
    WindowState from = WindowState::Shut;
    WindowState to = WindowState::Shut;
  };

  WindowState windowState() const;
  // Read-outs for tests and the trace.
  int windowStartFrame() const { return moveWindowStartFrame; }
  int windowEndFrame() const { return moveWindowEndFrame; }
  int windowLabelFrame(const std::string& label) const;

 protected:
  WindowStageKit() = default;

  // Walks the window from frame 1 to one before its last and stores each label's frame in
  // the window field named "WINDOW_" + label; the window then stands on frame 1. A missing
  // label leaves its field 0 (its slides then never end: the art check proves all four).
  void readWindowLabels(const std::shared_ptr<rt::Clip>& window);
  // A tap on a pane: the new state and the slide's frames, flags changed at once. The
  // window clip does not move yet.
  WindowSlide planWindowSlide(WindowPane pane);
  // Moves the window to the slide's start frame and plays it with its nested clips.
  void playWindowSlide(const std::shared_ptr<rt::Clip>& window);
  // One tick of the slide: true (the window and its nested clips stopped) on the first tick
  // it stands on the slide's end frame.
  bool windowSlideEnded(const std::shared_ptr<rt::Clip>& window);
};
