#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class Container;

// The frame tick, in one place. Per-frame handlers are the game's "enter frame" listeners.
class FrameLoop {
 public:
  using HandlerId = std::uint64_t;

  // A handler added while handlers run is first called on the next frame; one removed while
  // they run is not called again, not even later in the same frame.
  HandlerId addHandler(std::function<void()> fn);
  void removeHandler(HandlerId id);
  bool hasHandler(HandlerId id) const;
  std::size_t handlerCount() const;

  // One tick of the display tree under `root`:
  //  1. every playing clip attached under root moves one frame on (parents before children);
  //  2. the per-frame handlers run, so game code sees the frames just entered, with their
  //     labels and numbers, before anything acts on them;
  //  3. the actions of the frames just entered run (and the frame-1 actions of clips made
  //     since the last tick), parents before children.
  // A jump made by code runs its target frame's actions at once, so such a clip has nothing
  // due in step 3. Frame counter `frameNumber` counts ticks from 1.
  void tick(Container& root);
  std::uint64_t frameNumber() const { return frame_; }

 private:
  struct Handler {
    HandlerId id;
    std::function<void()> fn;
    bool active = true;
  };
  std::vector<std::shared_ptr<Handler>> handlers_;
  HandlerId next_ = 1;
  std::uint64_t frame_ = 0;
};

}  // namespace rt
