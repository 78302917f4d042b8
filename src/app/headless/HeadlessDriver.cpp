/*
 * Plays the game from outside: turns paths and root coordinates into pointer calls, steps the
 * runtime between them and reports on the object tree. A tap or drag looks its object up, takes
 * the middle of its bounds and checks it against the display before the first press, so a refused
 * one sends no input. Each pointer call is offered to the web views first and reaches the game
 * only when none takes it.
 */
#include "app/headless/HeadlessDriver.h"

#include <chrono>
#include <functional>
#include <sstream>

#include "app/stage_fit.h"
#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/text_field.h"

namespace app {

namespace {

// Depth-first: a child is tested before its own children, and its whole subtree before the next
// sibling. With `shownOnly` a hidden child is skipped with everything under it, so a match has no
// hidden ancestor below `c`.
rt::DisplayObjectPtr searchByName(const rt::Container& c, const std::string& name, bool shownOnly) {
  for (auto& child : c.children()) {
    if (shownOnly && !child->visible()) continue;
    if (child->name() == name) return child;
    if (auto* inner = child->asContainer())
      if (auto found = searchByName(*inner, name, shownOnly)) return found;
  }
  return nullptr;
}

// Default stream format, six significant digits: 320.0 gives "320", 1234567 gives "1.23457e+06".
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

HeadlessDriver::HeadlessDriver(rt::Runtime& runtime) : rt_(runtime) {}

int HeadlessDriver::frames(int n) { return rt_.advanceFrames(n); }
void HeadlessDriver::advanceMs(double ms) { rt_.advanceMs(ms); }

std::size_t HeadlessDriver::waitHttp(int limitMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
  rt_.runEvents();
  while (rt_.http().inFlight() > 0) {
    // Rounded up, so the last 0.4 ms still waits 1 ms instead of counting as no time left.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    if (!rt_.http().waitForReply(int(left))) break;  // time is up, or nothing can come
    rt_.runEvents();
  }
  return rt_.http().inFlight();
}

bool HeadlessDriver::toWebViews(rt::WebView::Pointer kind, double x, double y) {
  // The web views lie above the game in screen pixels, where the stage fits as in a window.
  const auto& dev = rt_.device();
  StageFit screen = fitStage(dev.screenWidth, dev.screenHeight, rt_.stage().stageWidth(), rt_.stage().stageHeight());
  rt::Point p = screen.stageToWindow().apply({x, y});
  return rt_.webViews().pointer(kind, p.x, p.y);
}

void HeadlessDriver::press(double x, double y) {
  // The views are asked before the trace line is written because the line names who took the
  // press. The game gets its press after the line, so what it traces in answer follows it.
  bool view = toWebViews(rt::WebView::Pointer::Press, x, y);
  rt_.trace().event("input.press", view ? std::vector<rt::Trace::Field>{{"x", fmt(x)}, {"y", fmt(y)}, {"target", "(web view)"}}
                                        : std::vector<rt::Trace::Field>{{"x", fmt(x)}, {"y", fmt(y)}});
  if (!view) rt_.pointer().press(x, y);
}

void HeadlessDriver::move(double x, double y) {
  if (!toWebViews(rt::WebView::Pointer::Move, x, y)) rt_.pointer().move(x, y);
}

void HeadlessDriver::release(double x, double y) {
  rt_.trace().event("input.release", {{"x", fmt(x)}, {"y", fmt(y)}});
  if (!toWebViews(rt::WebView::Pointer::Release, x, y)) rt_.pointer().release(x, y);
}

rt::DisplayObjectPtr HeadlessDriver::find(const std::string& path) const {
  if (path.empty()) return nullptr;
  // "/" alone is the stage itself; "/a.b" follows "a.b" from it without any search.
  if (path[0] == '/') return path.size() == 1 ? rt_.stagePtr() : rt_.stage().findPath(path.substr(1));
  auto dot = path.find('.');
  std::string first = path.substr(0, dot);
  // Two passes, so that a hidden object earlier in the tree does not win over a shown one of the
  // same name.
  auto start = searchByName(rt_.stage(), first, true);
  if (!start) start = searchByName(rt_.stage(), first, false);
  if (!start || dot == std::string::npos) return start;
  auto* c = start->asContainer();
  // For "_popMC._closeBtn" the dot is at 6: "_popMC" was searched for, "_closeBtn" is followed
  // from it. When that fails, no other object named "_popMC" is tried.
  return c ? c->findPath(path.substr(dot + 1)) : nullptr;
}

bool HeadlessDriver::shown(const rt::DisplayObjectPtr& object) {
  if (!object) return false;
  for (const rt::DisplayObject* o = object.get(); o; o = o->parent())
    if (!o->visible()) return false;
  return true;
}

bool HeadlessDriver::centre(const std::string& path, rt::Point& out, std::string& error) const {
  auto o = find(path);
  if (!o) {
    error = "no object at " + path;
    return false;
  }
  rt::Rect b = o->boundsIn(nullptr);
  if (b.empty()) {
    error = path + " has no drawn content to touch";
    return false;
  }
  out = {b.x + b.width / 2, b.y + b.height / 2};
  return true;
}

rt::Rect HeadlessDriver::displayArea() const {
  const auto& dev = rt_.device();
  return fitStage(dev.screenWidth, dev.screenHeight, rt_.stage().stageWidth(), rt_.stage().stageHeight()).visible;
}

bool HeadlessDriver::reachable(double x, double y, std::string& error) const {
  rt::Rect a = displayArea();
  a.x += 0.0;  // no "-0" in the message
  a.y += 0.0;
  // The edges count as inside: with x from 0 to 640, a touch at 640 is accepted.
  if (x >= a.x && x <= a.x + a.width && y >= a.y && y <= a.y + a.height) return true;
  std::ostringstream s;
  s << "(" << x << ", " << y << ") lies outside the display (x " << a.x << " to " << a.x + a.width << ", y " << a.y
    << " to " << a.y + a.height << ")";
  error = s.str();
  return false;
}

bool HeadlessDriver::tap(const std::string& path, int holdFrames, std::string& error) {
  rt::Point p;
  if (!centre(path, p, error)) return false;
  if (!reachable(p.x, p.y, error)) {
    error = "the middle of " + path + " " + error;
    return false;
  }
  // The point is worked out once, so the release lands where the press did even if the object
  // moves during the hold. With a hold of 0 both come without a frame between them.
  press(p.x, p.y);
  frames(std::max(0, holdFrames));
  release(p.x, p.y);
  return true;
}

bool HeadlessDriver::drag(const std::string& path, double x, double y, int steps, std::string& error) {
  rt::Point p;
  if (!centre(path, p, error)) return false;
  if (!reachable(p.x, p.y, error)) {
    error = "the middle of " + path + " " + error;
    return false;
  }
  // Every step lies on the line between two points of the display, so within it.
  if (!reachable(x, y, error)) {
    error = "the end of the drag " + error;
    return false;
  }
  press(p.x, p.y);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    frames(1);
    // From x 100 to 160 in 3 steps the moves go to 120, 140 and 160. A frame is run before each
    // move and one more before the release, 4 in all here.
    move(p.x + (x - p.x) * i / steps, p.y + (y - p.y) * i / steps);
  }
  frames(1);
  release(x, y);
  return true;
}

std::string HeadlessDriver::dump() const {
  std::ostringstream out;
  std::function<void(const rt::DisplayObject&, int)> walk = [&](const rt::DisplayObject& o, int depth) {
    out << std::string(std::size_t(depth) * 2, ' ') << (o.name().empty() ? "(unnamed)" : o.name());
    if (auto* c = dynamic_cast<const rt::Clip*>(&o)) {
      out << " clip=" << (c->symbolName().empty() ? "-" : c->symbolName()) << " frame=" << c->currentFrame() << "/"
          << c->totalFrames();
      if (!c->currentLabel().empty()) out << " label=" << c->currentLabel();
      out << (c->isPlaying() ? " playing" : " stopped");
    } else if (auto* t = dynamic_cast<const rt::TextField*>(&o)) {
      out << " text=" << rt::Trace::quote(t->text());
    } else if (dynamic_cast<const rt::Bitmap*>(&o)) {
      out << " bitmap";
    }
    out << " at=" << fmt(o.x()) << "," << fmt(o.y());
    if (!o.visible()) out << " hidden";
    if (o.alpha() != 1) out << " alpha=" << fmt(o.alpha());
    out << '\n';
    // The cast is only there to call asContainer(); the walk changes nothing. Hidden objects are
    // listed with their children too.
    if (auto* c = const_cast<rt::DisplayObject&>(o).asContainer())
      for (auto& child : c->children()) walk(*child, depth + 1);
  };
  walk(rt_.stage(), 0);
  return out.str();
}

}  // namespace app
