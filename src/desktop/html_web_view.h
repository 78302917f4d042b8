#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/bitmap_data.h"
#include "runtime/web_view.h"

namespace rt {
class Runtime;
}

namespace desktop {

// The desktop's web views: pages fetched over the game's HTTP client, laid out by litehtml
// and drawn through the runtime's software renderer into a picture of the view's size, which
// the front end lays over the game. A press and release on a link make the navigation
// events. Nothing in a page runs: litehtml has no script engine, and style sheets and images
// come only from the page itself and from http(s) addresses, within size limits.
// The browser's own style sheet, parsed once for all views when the first page comes.
struct PageStyles;

class HtmlWebViewHost : public rt::WebViewHost {
 public:
  // Turns image bytes into pixels (nullptr when they are no image it reads).
  using ImageDecoder = std::function<rt::BitmapDataPtr(const std::string& bytes)>;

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
  };

  explicit HtmlWebViewHost(rt::Runtime& runtime);
  HtmlWebViewHost(rt::Runtime& runtime, Limits limits);
  // Makes a host and puts it into the runtime.
  static std::shared_ptr<HtmlWebViewHost> install(rt::Runtime& runtime);

  // Pictures of pages are shown once a decoder is set (the front end has the image library).
  void setImageDecoder(ImageDecoder decoder) { *decoder_ = std::move(decoder); }
  const Limits& limits() const { return limits_; }

 protected:
  std::shared_ptr<rt::WebView> make() override;

 private:
  rt::Runtime& runtime_;
  std::shared_ptr<ImageDecoder> decoder_ = std::make_shared<ImageDecoder>();
  Limits limits_;
  std::shared_ptr<PageStyles> styles_;
};

}  // namespace desktop
