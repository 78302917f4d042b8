#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace rt {

// One step a clip runs when its playhead enters a frame (the asset library writes them).
struct FrameAction {
  enum class Kind {
    Stop,          // the clip stops on this frame
    Hide,          // the clip hides itself (and goes on playing)
    Show,          // the clip shows itself
    StopHide,      // both
    PlayChild,     // the child at `path` plays from its current frame
    StopChild,     // the child at `path` stops
    ShowChild,     // the child at `path` is shown
    HideChild,     // the child at `path` is hidden
    GotoAndPlay,   // the playhead moves to `label` (or `frame`) and plays on
    GotoAndStop,   // the playhead moves to `label` (or `frame`) and stops
    Hook,          // runs the C++ hook named `path` that the clip's class attached
  };
  Kind kind = Kind::Stop;
  std::string path;   // child path, or hook name
  std::string label;  // jump target label (empty when a frame number is given)
  int frame = 0;      // jump target frame
};

// A look drawn by a clip on a range of its frames: a box with a fill and a caption.
struct Drawing {
  Rect rect;
  std::uint32_t fill = 0x808080ff;      // RGBA
  std::uint32_t border = 0x00000000;    // RGBA, 0 alpha = none
  std::string caption;
  std::uint32_t captionColor = 0x000000ff;
  double captionSize = 24;
  std::string bitmap;                   // library bitmap drawn in `rect` instead of the fill
  int fromFrame = 1;
  int toFrame = 0;                      // 0 = to the last frame
};

struct TextSpec {
  std::string text;
  std::uint32_t color = 0x000000ff;
  double size = 24;
  double width = 200;
  bool wrap = false;
  std::string align = "left";
};

// A child placed on a range of frames of its parent clip.
struct Placement {
  std::string name;        // instance name
  std::string symbol;      // library symbol (clip), or
  std::string bitmap;      // library bitmap, or
  std::optional<TextSpec> text;  // a text field
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  int fromFrame = 1;
  int toFrame = 0;         // 0 = to the last frame
};

// The shared, immutable description of a clip symbol.
struct Timeline {
  std::string symbol;
  int frames = 1;
  std::map<int, std::string> labels;                 // frame -> label
  std::map<int, std::vector<FrameAction>> actions;   // frame -> actions in order
  std::vector<Drawing> drawings;
  std::vector<Placement> placements;

  int frameOfLabel(const std::string& label) const {
    for (auto& [f, l] : labels)
      if (l == label) return f;
    return 0;
  }
  std::string labelAt(int frame) const {
    auto it = labels.find(frame);
    return it == labels.end() ? std::string() : it->second;
  }
};

using TimelinePtr = std::shared_ptr<const Timeline>;

}  // namespace rt
