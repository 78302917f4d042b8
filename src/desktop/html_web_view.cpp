#include "desktop/html_web_view.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "desktop/freetype_text_rasterizer.h"
#include "desktop/page_process.h"
#include "desktop/png_io.h"
#include "desktop/xdg_url_opener.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "runtime/text_rasterizer.h"

namespace desktop {

namespace {
class HtmlWebView;
}

struct HtmlWebViewHost::Shared {
  // Frame thread only.
  std::uint64_t pictureBytes = 0;
  std::vector<std::weak_ptr<HtmlWebView>> views;
  void deliver();
  // Any thread. Called under the lock, so that once `setWakeup` has taken the wake away no
  // call of it is still on its way.
  void wakeUp() {
    std::lock_guard lock(wakeLock);
    if (wake) wake();
  }
  std::mutex wakeLock;
  std::function<void()> wake;
};

namespace {

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// What a bound's name means, for the log line of a page past it.
std::string describeBound(const std::string& name, const PageBounds& b) {
  struct Entry {
    const char* name;
    const char* what;
    long value;
  } entries[] = {
      {"tags", "start tags", b.maxTags},
      {"elements", "elements", b.maxElements},
      {"depth", "levels of nesting", b.maxDepth},
      {"words", "words and spaces", b.maxWords},
      {"table_nesting", "tables inside tables", b.maxTableNesting},
      {"table_cells", "table cells", b.maxTableCells},
      {"style", "bytes of style", long(b.maxStyleBytes)},
      {"style_steps", "steps of style matching", b.maxStyleSteps},
  };
  for (const Entry& e : entries)
    if (name == e.name) return std::to_string(e.value) + " " + e.what;
  return name;
}

class HtmlWebView : public rt::WebView, public std::enable_shared_from_this<HtmlWebView> {
 public:
  using Limits = HtmlWebViewHost::Limits;

  HtmlWebView(rt::Runtime& runtime, const Limits& limits, std::string program,
              std::shared_ptr<HtmlWebViewHost::Shared> shared)
      : runtime_(runtime),
        limits_(limits),
        program_(std::move(program)),
        shared_(std::move(shared)),
        sync_(runtime.manualClock() != nullptr) {}
  ~HtmlWebView() override {
    cancelAll();
    releasePictures();
  }

  void setViewPort(const rt::Rect& r) override {
    int w = int(std::lround(r.width)), h = int(std::lround(r.height));
    rt::WebView::setViewPort(r);
    if (w == pageW_ && h == pageH_) return;
    pageW_ = w;
    pageH_ = h;
    if (interactive_) {
      pages::Request q;
      q.kind = pages::RequestKind::Resize;
      q.width = loadW_ = w;
      q.height = loadH_ = h;
      ask(q);
    }
  }

  bool loadURL(const std::string& url) override {
    // No host (the portal's host is not set): nothing to ask, the load cannot start.
    if (!XdgUrlOpener::isWebAddress(url) || url.size() > limits_.maxUrlLength || !hasHost(url)) return false;
    cancelAll();
    ++gen_;
    location_ = url;
    std::weak_ptr<HtmlWebView> self = weak_from_this();
    page_ = runtime_.http().send(request(url), [self](const rt::HttpResponse& r) {
      if (auto v = self.lock()) v->onPage(r);
    });
    return true;
  }

  void stop() override {
    cancelAll();
    ++gen_;  // a page being laid out now is not this view's any more
  }
  std::string title() const override { return title_; }
  std::string location() const override { return location_; }
  const rt::BitmapData* image() const override { return picture_.get(); }

  void pointer(Pointer kind, double x, double y) override {
    if (!interactive_) return;
    pages::Request q;
    q.kind = pages::RequestKind::Pointer;
    q.pointer = std::uint8_t(kind == Pointer::Press ? 0 : kind == Pointer::Move ? 1 : 2);
    q.x = int(std::floor(x));
    q.y = int(std::floor(y));
    ask(q);
  }

  int programPid() const { return proc_ ? int(proc_->pid()) : 0; }

  // Frame thread, between frames (and where a view waits on the manual clock): acts on what
  // the page program answered.
  void deliver() {
    if (!proc_) return;
    PageProcess* from = proc_.get();
    for (auto& e : from->take()) {
      if (e.kind == PageProcess::Event::Kind::Reply) onReply(e.reply);
      else onEnded(e, from);
      if (proc_.get() != from) return;  // ended, or a new one started on the way
    }
  }

 private:
  struct Asked {
    pages::RequestKind kind;
    std::uint64_t gen;
    std::string url;
  };
  struct Picture {
    rt::HttpClient::RequestId request = 0;
    bool fetching = false;
    std::uint64_t bytes = 0;  // decoded bytes held for it
  };

  // A page's or picture's fetch: redirects followed as a browser does, within the limit.
  rt::HttpRequest request(const std::string& url) const {
    rt::HttpRequest req;
    req.url = url;
    req.timeoutMs = limits_.timeoutMs;
    req.maxRedirects = limits_.maxRedirects;
    return req;
  }

  void cancelAll() {
    if (page_) runtime_.http().cancel(page_);
    page_ = 0;
    for (auto& [url, p] : pictures_)
      if (p.fetching) {
        runtime_.http().cancel(p.request);
        p.fetching = false;
      }
  }

  // The page program's memory of the page went: so do the bytes its pictures held.
  void releasePictures() {
    for (auto& [url, p] : pictures_) {
      shared_->pictureBytes -= std::min(shared_->pictureBytes, p.bytes);
      p.bytes = 0;
    }
    pageBytes_ = 0;
  }

  void dropPictures() {
    cancelAll();
    releasePictures();
    pictures_.clear();
  }

  // A picture of the page is not shown; the log says so once a page (a page of many such
  // pictures would fill it).
  void leftOut(const std::string& why) {
    if (leftOutGen_ == gen_) return;
    leftOutGen_ = gen_;
    rt::logMessage("web view: picture left out: " + why + " (the first of its page)");
  }

  void fail(const std::string& why) {
    rt::WebViewEvent e{rt::WebViewEvent::Kind::Error, location_, why};
    dispatch(e);
  }

  std::vector<std::string> programArgs() const {
    std::vector<std::string> args{"--memory-mb", std::to_string(limits_.programMemoryMb)};
    // The same text as the game's, so a page measures alike in the window and headless.
    if (auto* ft = dynamic_cast<FreetypeTextRasterizer*>(&rt::textRasterizer()))
      args.insert(args.end(), {"--font", ft->fontPath()});
    return args;
  }

  // Sends a request to the page program, starting one when none runs. On the manual clock
  // waits for the answer and acts on it before returning.
  void ask(pages::Request q) {
    if (proc_ && proc_->ended()) deliver();  // its end is acted on first (which may start another)
    if (!proc_ || proc_->ended()) {
      std::weak_ptr<HtmlWebViewHost::Shared> shared = shared_;
      proc_ = std::make_unique<PageProcess>(PageProcess::Options{program_, programArgs(), [shared] {
        if (auto s = shared.lock()) s->wakeUp();
      }});
      pages::Request hello;
      hello.kind = pages::RequestKind::Hello;
      hello.seq = ++seq_;
      hello.limits.bounds = limits_.bounds;
      hello.limits.maxPictures = limits_.maxImagesPerPage;
      hello.limits.maxUrlLength = limits_.maxUrlLength;
      hello.limits.maxTitleBytes = limits_.maxTitleBytes;
      asked_[hello.seq] = {hello.kind, gen_, {}};
      proc_->send(hello, limits_.startMs);
    }
    q.seq = ++seq_;
    asked_[q.seq] = {q.kind, gen_, q.url};
    proc_->send(q, limits_.layoutMs);
    if (sync_) {
      proc_->waitIdle();
      deliver();
    }
  }

  void onPage(const rt::HttpResponse& r) {
    page_ = 0;
    if (r.status == 0) return fail(r.error.empty() ? "no answer" : r.error);
    if (r.body.size() > limits_.maxPageBytes) return fail("too_large");
    // After redirects the page is where it was finally found: its links and pictures resolve
    // against that address, and that is the view's location.
    if (!r.url.empty()) location_ = r.url;
    pages::Request q;
    q.kind = pages::RequestKind::Load;
    q.url = location_;
    q.body = r.body;
    q.width = loadW_ = pageW_;
    q.height = loadH_ = pageH_;
    ask(std::move(q));
  }

  void onReply(pages::Reply& r) {
    auto it = asked_.find(r.seq);
    if (it == asked_.end()) return;
    Asked a = it->second;
    asked_.erase(it);
    if (a.kind == pages::RequestKind::Hello) return;
    if (a.kind == pages::RequestKind::Load) return onLoaded(r, a.gen);
    if (a.gen != gen_) return;
    if (a.kind == pages::RequestKind::Picture) {
      auto p = pictures_.find(a.url);
      if (!r.failed.empty() && p != pictures_.end()) {
        leftOut("cannot decode it (" + r.detail + ")");
        shared_->pictureBytes -= std::min(shared_->pictureBytes, p->second.bytes);
        pageBytes_ -= std::min(pageBytes_, p->second.bytes);
        p->second.bytes = 0;
      }
    }
    if (r.pageLost) {
      rt::logMessage("web view: the layout engine gave up on a shown page (" + r.detail + ")");
      interactive_ = false;
      return;
    }
    if (r.canvas) show(std::move(r.canvas));
    if (!r.link.empty()) navigate(r.link);
  }

  void onLoaded(pages::Reply& r, std::uint64_t gen) {
    // The program holds this page now, not the one shown before: their pictures are gone.
    dropPictures();
    if (gen != gen_) {
      interactive_ = false;  // a load given up: what the program holds is not shown
      return;
    }
    if (!r.failed.empty()) {
      interactive_ = false;
      // Nothing of a failed page shows, nor of the one before it, which the program dropped.
      if (picture_) {
        picture_.reset();
        changed();
      }
      if (r.failed.rfind("bound_", 0) == 0)
        rt::logMessage("web view: page not shown: past the bound of " +
                       describeBound(r.failed.substr(6), limits_.bounds));
      else
        rt::logMessage("web view: page not shown: the layout engine gave up on it (" + r.detail + ")");
      return fail(r.failed);
    }
    title_ = r.title.substr(0, limits_.maxTitleBytes);
    interactive_ = true;
    show(std::move(r.canvas));
    if (pageW_ != loadW_ || pageH_ != loadH_) {  // placed anew while the page was laid out
      pages::Request q;
      q.kind = pages::RequestKind::Resize;
      q.width = loadW_ = pageW_;
      q.height = loadH_ = pageH_;
      ask(q);
    }
    std::vector<std::string> urls;
    for (auto& url : r.pictures)
      if (int(urls.size()) < limits_.maxImagesPerPage && XdgUrlOpener::isWebAddress(url) &&
          url.size() <= limits_.maxUrlLength && !pictures_.count(url))
        urls.push_back(url);
    for (auto& url : urls) {
      Picture& p = pictures_[url];
      p.fetching = true;
      std::weak_ptr<HtmlWebView> self = weak_from_this();
      std::uint64_t g = gen_;
      p.request = runtime_.http().send(request(url), [self, url, g](const rt::HttpResponse& resp) {
        if (auto v = self.lock()) v->onPicture(url, g, resp);
      });
    }
    rt::WebViewEvent e{rt::WebViewEvent::Kind::Complete, location_};
    dispatch(e);
  }

  void onPicture(const std::string& url, std::uint64_t gen, const rt::HttpResponse& r) {
    auto it = pictures_.find(url);
    if (it == pictures_.end() || gen != gen_) return;
    it->second.fetching = false;
    if (!interactive_ || r.status < 200 || r.status >= 300 || r.body.size() > limits_.maxImageBytes) return;
    std::uint32_t w = 0, h = 0;
    if (!pngHeaderSize(r.body, w, h) || w == 0 || h == 0) return;  // pictures are PNG only
    if (w > std::uint32_t(limits_.maxImageSide) || h > std::uint32_t(limits_.maxImageSide)) {
      leftOut(std::to_string(w) + "x" + std::to_string(h) + " passes " + std::to_string(limits_.maxImageSide) +
              " pixels a side");
      return;
    }
    // The budgets count what the header promises; the program decodes no more than that.
    std::uint64_t bytes = std::uint64_t(w) * h * 4;
    if (pageBytes_ + bytes > limits_.maxPagePictureBytes) {
      leftOut("its page's pictures would pass " + mib(limits_.maxPagePictureBytes));
      return;
    }
    if (shared_->pictureBytes + bytes > limits_.maxPictureBytes) {
      leftOut("the pictures of all views would pass " + mib(limits_.maxPictureBytes));
      return;
    }
    it->second.bytes = bytes;
    pageBytes_ += bytes;
    shared_->pictureBytes += bytes;
    pages::Request q;
    q.kind = pages::RequestKind::Picture;
    q.url = url;
    q.body = r.body;
    q.maxSide = limits_.maxImageSide;
    q.maxBytes = bytes;
    ask(std::move(q));
  }

  void onEnded(const PageProcess::Event& e, PageProcess* from) {
    bool loading = false, current = false;
    for (auto& [seq, a] : asked_) {
      if (a.gen != gen_ || a.kind == pages::RequestKind::Hello) continue;
      current = true;
      loading |= a.kind == pages::RequestKind::Load;
    }
    asked_.clear();
    if (proc_.get() == from) proc_.reset();
    if (!current) return;  // nothing of this page was asked for: the next request starts anew
    std::string what = e.timedOut ? "its layout " + e.why : "the page program " + e.why;
    dropPictures();
    interactive_ = false;
    if (loading) {
      rt::logMessage("web view: page not shown: " + what);
      fail(e.timedOut ? "layout_timeout" : "layout_ended");
    } else {
      rt::logMessage("web view: a shown page cannot be touched any more: " + what);
    }
  }

  void show(rt::BitmapDataPtr canvas) {
    if (!canvas) return;
    picture_ = std::move(canvas);
    changed();
  }

  void navigate(const std::string& target) {
    rt::WebViewEvent changing{rt::WebViewEvent::Kind::LocationChanging, target};
    dispatch(changing);
    if (changing.cancelled) return;
    if (!loadURL(target)) return;
    rt::WebViewEvent changed{rt::WebViewEvent::Kind::LocationChange, target};
    dispatch(changed);
  }

  rt::Runtime& runtime_;
  HtmlWebViewHost::Limits limits_;
  std::string program_;
  std::shared_ptr<HtmlWebViewHost::Shared> shared_;
  const bool sync_;
  std::unique_ptr<PageProcess> proc_;
  std::map<std::uint32_t, Asked> asked_;
  std::uint32_t seq_ = 0;
  std::uint64_t gen_ = 0;
  std::map<std::string, Picture> pictures_;
  std::uint64_t pageBytes_ = 0;
  std::uint64_t leftOutGen_ = ~std::uint64_t(0);
  rt::BitmapDataPtr picture_;
  bool interactive_ = false;  // the program holds the page shown
  rt::HttpClient::RequestId page_ = 0;
  std::string location_, title_;
  int pageW_ = 0, pageH_ = 0;
  int loadW_ = 0, loadH_ = 0;  // the size the page in the program was laid out for
};

}  // namespace

void HtmlWebViewHost::Shared::deliver() {
  auto list = views;
  for (auto& w : list)
    if (auto v = w.lock()) v->deliver();
  views.erase(std::remove_if(views.begin(), views.end(), [](auto& w) { return w.expired(); }), views.end());
}

HtmlWebViewHost::HtmlWebViewHost(rt::Runtime& runtime) : HtmlWebViewHost(runtime, Limits{}) {}
HtmlWebViewHost::HtmlWebViewHost(rt::Runtime& runtime, Limits limits)
    : runtime_(runtime), limits_(limits), program_(defaultPageProgram()), shared_(std::make_shared<Shared>()) {
  std::weak_ptr<Shared> shared = shared_;
  runtime_.addEventSource([shared] {
    if (auto s = shared.lock()) s->deliver();
  });
}
HtmlWebViewHost::~HtmlWebViewHost() = default;

std::shared_ptr<HtmlWebViewHost> HtmlWebViewHost::install(rt::Runtime& runtime) {
  auto host = std::make_shared<HtmlWebViewHost>(runtime);
  runtime.setWebViews(host);
  return host;
}

std::string HtmlWebViewHost::defaultPageProgram() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) {
    auto beside = self.parent_path() / "zanpo-pages";
    if (std::filesystem::exists(beside, ec)) return beside.string();
  }
#ifdef ZANPO_BUILD_PAGE_PROGRAM
  return ZANPO_BUILD_PAGE_PROGRAM;
#else
  return "zanpo-pages";
#endif
}

void HtmlWebViewHost::setWakeup(std::function<void()> wake) {
  std::lock_guard lock(shared_->wakeLock);
  shared_->wake = std::move(wake);
}

std::uint64_t HtmlWebViewHost::pictureBytes() const { return shared_->pictureBytes; }

std::vector<int> HtmlWebViewHost::pagePrograms() const {
  std::vector<int> out;
  for (auto& w : shared_->views)
    if (auto v = w.lock())
      if (int pid = v->programPid()) out.push_back(pid);
  return out;
}

std::shared_ptr<rt::WebView> HtmlWebViewHost::make() {
  auto v = std::make_shared<HtmlWebView>(runtime_, limits_, program_, shared_);
  shared_->views.push_back(v);
  return v;
}

}  // namespace desktop
