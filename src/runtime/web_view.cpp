/*
 * Delivers web view events to their handlers, layers the views over the picture, and provides a
 * fake view and host driven by direct calls. The host holds weak references, so a view drops out
 * of drawing and pointer handling once its owners release it. Views are drawn oldest first and a
 * press is tested newest first, so the one seen on top gets it.
 */
#include "runtime/web_view.h"

#include <algorithm>

#include "runtime/renderer.h"

namespace rt {

bool WebView::hasHost(const std::string& url) {
  auto at = url.find("://");
  if (at == std::string::npos) return false;
  at += 3;
  return at < url.size() && url[at] != '/' && url[at] != '?' && url[at] != '#';
}

WebView::HandlerId WebView::subscribe(WebViewEvent::Kind kind, Handler h) {
  HandlerId id = next_++;
  handlers_[kind].emplace_back(id, std::move(h));
  return id;
}

void WebView::unsubscribe(WebViewEvent::Kind kind, HandlerId id) {
  auto it = handlers_.find(kind);
  if (it == handlers_.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [id](auto& p) { return p.first == id; }), list.end());
}

WebViewEvent& WebView::dispatch(WebViewEvent& e) {
  auto it = handlers_.find(e.kind);
  if (it == handlers_.end()) return e;
  // Works from a snapshot of ids and looks each one up again, because a handler may change the
  // list while it runs. Handlers added meanwhile wait for the next event.
  std::vector<HandlerId> ids;
  for (auto& p : it->second) ids.push_back(p.first);
  for (HandlerId id : ids) {
    auto& list = handlers_[e.kind];
    auto h = std::find_if(list.begin(), list.end(), [id](auto& p) { return p.first == id; });
    if (h == list.end()) continue;
    // A copy, so that a handler that unsubscribes itself does not destroy the function being run.
    Handler copy = h->second;
    copy(e);
  }
  return e;
}

std::shared_ptr<WebView> WebViewHost::create(const Rect& pixels) {
  auto v = make();
  if (!v) return nullptr;
  // Must come before setViewPort, whose changed() call then moves the host's revision for the new
  // view.
  v->revision_ = revision_;
  v->setViewPort(pixels);
  views_.erase(std::remove_if(views_.begin(), views_.end(), [](auto& w) { return w.expired(); }), views_.end());
  views_.push_back(v);
  return v;
}

std::vector<std::shared_ptr<WebView>> WebViewHost::views() const {
  std::vector<std::shared_ptr<WebView>> out;
  for (auto& w : views_)
    if (auto v = w.lock()) out.push_back(std::move(v));
  return out;
}

void WebViewHost::draw(const PixelTarget& target, const Matrix& screenToTarget) const {
  for (auto& v : views()) {
    if (!v->visible()) continue;
    const BitmapData* page = v->image();
    if (!page || page->width() <= 0 || page->height() <= 0) continue;
    Rect r = v->viewPort();
    if (r.empty()) continue;
    // The page is drawn at the view's pixel size; stretch it onto the view's rectangle.
    Matrix toTarget = screenToTarget * Matrix{r.width / page->width(), 0, 0, r.height / page->height(), r.x, r.y};
    Renderer::drawBitmap(target, *page, toTarget, {});
  }
}

bool WebViewHost::pointer(WebView::Pointer kind, double x, double y) {
  std::shared_ptr<WebView> target;
  // Moves and releases go to the view that took the press, even outside its rectangle. Without
  // such a view the result is false and the game gets them.
  if (kind != WebView::Pointer::Press) {
    target = pressed_.lock();
    if (kind == WebView::Pointer::Release) pressed_.reset();
    if (!target) return false;
  } else {
    auto all = views();
    // The newest view lies on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      auto& v = *it;
      if (v->visible() && v->image() && v->viewPort().contains(x, y)) {
        target = v;
        break;
      }
    }
    if (!target) return false;
    pressed_ = target;
  }
  Rect r = target->viewPort();
  const BitmapData* page = target->image();
  // Scales from screen to page pixels: a 400 pixel page in a 200 wide view gives 2, so a point 50
  // from the left edge arrives as 100.
  double sx = page && r.width > 0 ? page->width() / r.width : 1;
  double sy = page && r.height > 0 ? page->height() / r.height : 1;
  target->pointer(kind, (x - r.x) * sx, (y - r.y) * sy);
  return true;
}

bool FakeWebView::loadURL(const std::string& url) {
  // A refused load leaves the address, title and loading flag as they were.
  if (refuseLoads || !hasHost(url)) return false;
  loads.push_back(url);
  location_ = url;
  title_.clear();
  loading = true;
  return true;
}

void FakeWebView::finish(const std::string& title) {
  // State is set before the dispatch, so handlers read the new title and may start another load.
  loading = false;
  title_ = title;
  WebViewEvent e{WebViewEvent::Kind::Complete, location_};
  dispatch(e);
}

void FakeWebView::fail(const std::string& error) {
  loading = false;
  WebViewEvent e{WebViewEvent::Kind::Error, location_, error};
  dispatch(e);
}

bool FakeWebView::tap(const std::string& target) {
  WebViewEvent e{WebViewEvent::Kind::LocationChanging, target};
  // Handlers get this same object by reference, so a preventDefault call shows in e.cancelled
  // below.
  dispatch(e);
  if (e.cancelled) return true;
  loadURL(target);
  WebViewEvent changed{WebViewEvent::Kind::LocationChange, target};
  dispatch(changed);
  return false;
}

std::shared_ptr<WebView> FakeWebViewHost::make() {
  auto v = std::make_shared<FakeWebView>();
  // This strong reference keeps a fake view alive, and listed in views(), after its user drops it.
  made.push_back(v);
  return v;
}

}  // namespace rt
