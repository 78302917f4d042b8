#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bitmap_data.h"
#include "runtime/geometry.h"
#include "runtime/renderer.h"

namespace rt {

// What a web view tells its users. A `LocationChanging` event is sent before the view leaves
// its page for `location` (a tap on a link); a handler that calls `preventDefault` keeps the
// view where it is.
struct WebViewEvent {
  enum class Kind { Complete, LocationChange, LocationChanging, Error };
  Kind kind = Kind::Complete;
  std::string location;  // the target of a change, the address of the page otherwise
  std::string error;     // the reason of an error
  bool cancelled = false;
  void preventDefault() { cancelled = true; }
};

// One web page view floating above the whole game, placed in screen pixels (the device's
// screen: the window on the desktop). It lives as long as its owner keeps it; users park it
// off screen rather than drop it.
class WebView {
 public:
  using Handler = std::function<void(WebViewEvent&)>;
  using HandlerId = std::uint64_t;
  virtual ~WebView() = default;

  virtual void setViewPort(const Rect& pixels) {
    viewPort_ = pixels;
    changed();
  }
  Rect viewPort() const { return viewPort_; }
  virtual void setVisible(bool shown) {
    visible_ = shown;
    changed();
  }
  bool visible() const { return visible_; }

  // Starts loading an address. False when no load can start (not an http or https address).
  virtual bool loadURL(const std::string& url) = 0;
  virtual void stop() = 0;
  // The page's title as the view reports it, and the address the view shows now.
  virtual std::string title() const = 0;
  virtual std::string location() const = 0;

  // The page as drawn at the view's size; null while there is nothing to show.
  virtual const BitmapData* image() const { return nullptr; }
  // The pointer over the view, in pixels of the view: a press and its release at one link
  // follow the link.
  enum class Pointer { Press, Move, Release };
  virtual void pointer(Pointer kind, double x, double y) {}

  // Whether an address names a host after its scheme ("https:///x" does not: no server is set).
  static bool hasHost(const std::string& url);

  HandlerId subscribe(WebViewEvent::Kind kind, Handler h);
  void unsubscribe(WebViewEvent::Kind kind, HandlerId id);

 protected:
  // The picture or the place changed: the host's revision moves on.
  void changed() {
    if (revision_) ++*revision_;
  }
  // Runs the handlers of the event's kind in order of subscription (a handler removed on the
  // way is skipped). Returns the event as the handlers left it.
  WebViewEvent& dispatch(WebViewEvent& e);

 private:
  friend class WebViewHost;
  Rect viewPort_;
  bool visible_ = true;
  std::shared_ptr<std::uint64_t> revision_;
  std::map<WebViewEvent::Kind, std::vector<std::pair<HandlerId, Handler>>> handlers_;
  HandlerId next_ = 1;
};

// Makes the web views of a run and lays them over the game's picture. The front end draws
// them after the stage and hands them the pointer before the game.
class WebViewHost {
 public:
  virtual ~WebViewHost() = default;

  // A new view at a rectangle in screen pixels.
  std::shared_ptr<WebView> create(const Rect& pixels);

  // Draws every shown view with a page over `target`; `screenToTarget` maps screen pixels to
  // target pixels.
  void draw(const PixelTarget& target, const Matrix& screenToTarget) const;
  // The pointer at a point in screen pixels. True when a shown view lies there: the view takes
  // it and the game does not see it. A press taken by a view keeps its move and release.
  bool pointer(WebView::Pointer kind, double x, double y);

  // The views still alive, oldest first.
  std::vector<std::shared_ptr<WebView>> views() const;
  // Moves on whenever a view's picture, place or visibility changes (a front end that skips
  // unchanged frames redraws when it moved).
  std::uint64_t revision() const { return *revision_; }

 protected:
  virtual std::shared_ptr<WebView> make() = 0;

 private:
  std::vector<std::weak_ptr<WebView>> views_;
  std::weak_ptr<WebView> pressed_;
  std::shared_ptr<std::uint64_t> revision_ = std::make_shared<std::uint64_t>(0);
};

// Loads nothing by itself: a test plays the page's side (`finish`, `fail`, `tap`). Like the
// real view it refuses an address without a host, so a game without a portal host set shows
// no page.
class FakeWebView : public WebView {
 public:
  bool loadURL(const std::string& url) override;
  void stop() override { ++stops; loading = false; }
  std::string title() const override { return title_; }
  std::string location() const override { return location_; }

  // The page that is loading has come in with this title (a "complete" event).
  void finish(const std::string& title);
  // The load failed (an "error" event).
  void fail(const std::string& error = "connect");
  // The page asks to go to `target`, as a tap on a link does: "locationChanging", and when
  // nobody cancels it the view loads the target ("locationChange"). True when cancelled.
  bool tap(const std::string& target);

  std::vector<std::string> loads;
  std::vector<Rect> placements;
  int stops = 0;
  bool loading = false;
  // When set, a load cannot start.
  bool refuseLoads = false;

  void setViewPort(const Rect& r) override {
    placements.push_back(r);
    WebView::setViewPort(r);
  }

 private:
  std::string title_, location_;
};

class FakeWebViewHost : public WebViewHost {
 public:
  std::vector<std::shared_ptr<FakeWebView>> made;
  FakeWebView* last() { return made.empty() ? nullptr : made.back().get(); }

 protected:
  std::shared_ptr<WebView> make() override;
};

}  // namespace rt
