#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/page_bounds.h"
#include "runtime/web_view.h"

namespace rt {
class Runtime;
}

namespace desktop {

// The desktop's web views: pages and their pictures fetched over the game's HTTP client,
// laid out by litehtml and drawn through the runtime's software renderer into a picture of
// the view's size, which the front end lays over the game. The layout engine runs in a
// program of its own, one per view (zanpo-pages, docs/ads.md): the game never parses a page
// itself, a page the engine cannot lay out in time ends that program and fails, and a
// crash takes only that view's page with it.
//
// On a running clock (the window) the program answers while frames go on and its answers
// come between frames, as the runtime delivers every outside event. On the manual clock
// (tests, headless scripts) the view waits for each answer where it asked, so a run gives
// the same events in the same order every time.
//
// Nothing in a page runs: litehtml has no script engine, and style sheets and images come
// only from the page itself and from http(s) addresses, within the limits below.
class HtmlWebViewHost : public rt::WebViewHost {
 public:
  struct Limits {
    std::size_t maxPageBytes = 512 * 1024;
    std::size_t maxImageBytes = 1024 * 1024;
    int maxImagesPerPage = 16;
    int maxImageSide = 2048;
    std::size_t maxUrlLength = 4096;
    std::size_t maxTitleBytes = 1024;
    int timeoutMs = 10000;
    // Redirects a page or picture load follows (http and https targets only).
    int maxRedirects = 5;
    // The page's tree, measured before the engine lays it out.
    PageBounds bounds;
    // Decoded bytes of pictures (as their headers promise them): of one page, and of all
    // views together. A picture past either is left out of its page.
    std::uint64_t maxPagePictureBytes = std::uint64_t(32) << 20;
    std::uint64_t maxPictureBytes = std::uint64_t(64) << 20;
    // What the page program may take: for a page, a picture or a touch; for its start; and
    // its memory (heap), in MiB.
    int layoutMs = 250;
    int startMs = 5000;
    int programMemoryMb = 192;
  };

  explicit HtmlWebViewHost(rt::Runtime& runtime);
  HtmlWebViewHost(rt::Runtime& runtime, Limits limits);
  ~HtmlWebViewHost() override;
  // Makes a host and puts it into the runtime.
  static std::shared_ptr<HtmlWebViewHost> install(rt::Runtime& runtime);

  const Limits& limits() const { return limits_; }
  // The page program: beside this program, else the one of the build tree.
  static std::string defaultPageProgram();
  void setPageProgram(std::string path) { program_ = std::move(path); }
  // Called on another thread whenever a page program has answered (the window wakes its loop
  // with it, as for HTTP replies); the answer is taken between frames.
  void setWakeup(std::function<void()> wake);
  // Decoded bytes of the pictures all views keep now.
  std::uint64_t pictureBytes() const;
  // Process ids of the page programs running now (tests end one to play a crash).
  std::vector<int> pagePrograms() const;

  // What the views of a host share (the picture budget, delivery between frames).
  struct Shared;

 protected:
  std::shared_ptr<rt::WebView> make() override;

 private:
  rt::Runtime& runtime_;
  Limits limits_;
  std::string program_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace desktop
