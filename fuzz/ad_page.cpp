// An ad page through everything the page program does with it: the bounds, the parse, the
// layout and the drawing, its pictures coming in, a resize and taps. Any bytes fail with a
// reason or show; a page past a bound is never shown cut; what shows is drawn at the view's
// size and asks only for web addresses. (The page program is what the web view runs it in; a
// hang here is one the program's time bound would end, and is to be bounded or mended.)
#include <algorithm>

#include "desktop/page_document.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  struct Size {
    int w, h;
  };
  static const Size kSizes[] = {{600, 500}, {640, 100}, {1, 1}, {0, 0}, {320, 2000}};
  std::size_t pick;
  std::string page;
  if (!fuzz::choose(data, size, std::size(kSizes), pick, page)) return 0;
  const Size view = kSizes[pick];
  desktop::PageLimits limits;
  desktop::PageDocument doc(limits);
  auto loaded = doc.load(page, "http://127.0.0.1/ad/page.php?xram=1", view.w, view.h);
  if (!loaded.failed.empty()) {
    if (doc.hasPage() || doc.canvas() || !loaded.pictures.empty()) fuzz::broken();
    return 0;
  }
  const bool drawn = view.w > 0 && view.h > 0;
  if (!doc.hasPage() || bool(doc.canvas()) != drawn) fuzz::broken();
  if (drawn && (doc.canvas()->width() != view.w || doc.canvas()->height() != view.h)) fuzz::broken();
  if (int(loaded.pictures.size()) > limits.maxPictures || loaded.title.size() > limits.maxTitleBytes) fuzz::broken();
  for (auto& url : loaded.pictures)
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) fuzz::broken();
  // Every picture it asked for comes (a small one), then a new size and a tap at a few places.
  auto picture = std::make_shared<rt::BitmapData>(3, 2);
  picture->fill(0x336699ffu);
  for (auto& url : loaded.pictures) doc.setPicture(url, picture);
  doc.resize(std::max(1, view.w / 2), std::max(1, view.h));
  bool redrawn = false;
  for (int at : {1, 10, 50}) {
    doc.pointer(desktop::PageDocument::Pointer::Press, at, at, redrawn);
    doc.pointer(desktop::PageDocument::Pointer::Release, at, at, redrawn);
  }
  return 0;
}
