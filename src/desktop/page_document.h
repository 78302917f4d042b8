#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/page_bounds.h"
#include "runtime/bitmap_data.h"

namespace desktop {

// What a page may hold besides its tree.
struct PageLimits {
  PageBounds bounds;
  int maxPictures = 16;
  std::size_t maxUrlLength = 4096;
  std::size_t maxTitleBytes = 1024;
  // The picture of the page: at most this many pixels a side (a view is no larger than a
  // screen; a parked view's size is cut to it).
  int maxCanvasSide = 4096;
};

// One web page laid out by litehtml and drawn through the runtime's software renderer into
// a picture of the view's size. No I/O: the page's pictures are fetched by whoever holds it
// and handed in decoded. Runs where a crash or a hang can do no harm (the page program,
// docs/ads.md): the engine is not safe on every input.
class PageDocument {
 public:
  explicit PageDocument(PageLimits limits = {});
  ~PageDocument();
  PageDocument(const PageDocument&) = delete;
  PageDocument& operator=(const PageDocument&) = delete;

  struct Loaded {
    // Why the page is not shown: "bound_<name>" for a bound it passes, "layout_error" when
    // the engine gave up on it. Empty when it is shown.
    std::string failed;
    std::string detail;  // for the log: the bound's value, or the engine's words
    std::string title;
    std::vector<std::string> pictures;  // addresses of the page's pictures, in the order asked for
  };
  // Lays out `html`, found at `url`, for a view of `width` x `height` pixels (nothing is
  // drawn while a side is 0) and draws it. The page before it goes.
  Loaded load(const std::string& html, const std::string& url, int width, int height);
  // A picture of the page has come (decoded); the page is laid out and drawn again.
  void setPicture(const std::string& url, rt::BitmapDataPtr pixels);
  void resize(int width, int height);
  enum class Pointer { Press, Move, Release };
  // The pointer over the page in its pixels. Returns the address of a link a press and
  // release on it followed (empty otherwise); `redrawn` tells whether the picture changed.
  std::string pointer(Pointer kind, int x, int y, bool& redrawn);

  bool hasPage() const;
  // The page as last drawn; null while there is nothing to show.
  const rt::BitmapDataPtr& canvas() const;
  // Set when the engine gave up during a later layout (the page then shows nothing more).
  const std::string& error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
