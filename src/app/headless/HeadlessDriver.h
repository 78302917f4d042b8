#pragma once
#include <string>

#include "runtime/runtime.h"

namespace app {

// Drives a runtime without a window: frames on the manual clock, pointer input at root
// coordinates or at clips found by instance path, queries and a dump of the tree. All input
// goes through rt::PointerInput, the same path the window's mouse takes; like there, a touch
// on a shown web view goes to the view instead.
//
// Paths are instance names joined by dots ("_popMC._closeBtn"). A path starting with "/" is
// followed from the stage root exactly; otherwise its first name is searched for depth-first
// (shown objects first, then hidden ones) and the rest followed from there.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(rt::Runtime& runtime);

  rt::Runtime& runtime() { return rt_; }

  // Runs `n` frames; fewer only when the game is suspended and nothing due now resumes it
  // (rt::Runtime::advanceFrames). Returns the frames that ran.
  int frames(int n);
  void advanceMs(double ms);
  // Waits in real time, delivering replies as they come (which may send new requests), until no
  // HTTP request is in flight or `limitMs` has passed. The game's clock stands still meanwhile,
  // so a reply that comes in time is taken before any of the game's time-outs can fire.
  // Returns the number of requests still in flight.
  std::size_t waitHttp(int limitMs);

  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);

  // Press at the middle of the object's bounds, `holdFrames` frames, release there. The
  // middle must lie in the display (else false with `error`, and nothing is pressed).
  bool tap(const std::string& path, int holdFrames, std::string& error);
  // Press on the object, move to (x, y) in `steps` frames, release there; the object's middle
  // and (x, y) must lie in the display.
  bool drag(const std::string& path, double x, double y, int steps, std::string& error);

  // The part of the stage plane the screen shows, in root coordinates: the display the game
  // lays out for, its bands beyond the design stage included. No finger reaches beyond it.
  rt::Rect displayArea() const;
  // Whether a finger can touch (x, y); else false with `error` naming the point and the area
  // ("(940, 180) lies outside the display (x 0 to 640, y 0 to 1120)").
  bool reachable(double x, double y, std::string& error) const;

  rt::DisplayObjectPtr find(const std::string& path) const;
  // The object and all its ancestors are shown (false for none).
  static bool shown(const rt::DisplayObjectPtr& object);
  // Middle of the object's bounds in root coordinates.
  bool centre(const std::string& path, rt::Point& out, std::string& error) const;
  // The tree under the stage root, one object a line, indented by depth.
  std::string dump() const;

 private:
  // Hands the pointer to a web view lying at the point; true when one took it.
  bool toWebViews(rt::WebView::Pointer kind, double x, double y);

  rt::Runtime& rt_;
};

}  // namespace app
