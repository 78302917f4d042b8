#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/page_document.h"
#include "runtime/bitmap_data.h"

namespace desktop::pages {

// What the game and its page program (zanpo-pages) say to each other over their socket:
// frames of a 4-byte length and a message. The game asks, the program answers every
// request with one reply of the same number, in order.

enum class RequestKind : std::uint8_t { Hello = 1, Load, Picture, Resize, Pointer };

struct Request {
  RequestKind kind = RequestKind::Hello;
  std::uint32_t seq = 0;
  PageLimits limits;  // Hello: the bounds of every page to come
  std::string url;    // Load: where the page was found; Picture: which picture
  std::string body;   // Load: the page; Picture: its PNG bytes
  std::int32_t width = 0, height = 0;  // Load, Resize: the view's size in pixels
  std::int32_t maxSide = 0;            // Picture: its limits
  std::uint64_t maxBytes = 0;
  std::uint8_t pointer = 0;  // Pointer: PageDocument::Pointer, at (x, y)
  std::int32_t x = 0, y = 0;
};

struct Reply {
  std::uint32_t seq = 0;
  std::string failed;  // Load: why the page is not shown; Picture: why it was left out
  std::string detail;  // for the log
  std::string title;   // Load
  std::vector<std::string> pictures;  // Load: the addresses to fetch
  std::string link;                   // Pointer: the address a tap followed
  std::uint64_t pictureBytes = 0;     // Picture: the decoded bytes the page now keeps of it
  bool pageLost = false;              // the engine gave up on the page: nothing more shows
  rt::BitmapDataPtr canvas;           // the page's new drawing, when it changed
};

// What the game accepts from the program (it may have been taken over by a page).
struct ReplyLimits {
  std::size_t maxText = 4096;  // failure, detail, title, link and each address
  std::size_t maxPictures = 64;
  int maxCanvasSide = 4096;
};

constexpr std::size_t kMaxRequestFrame = std::size_t(4) << 20;
// The largest reply: a canvas of 4096 x 4096 and its texts.
constexpr std::size_t kMaxReplyFrame = std::size_t(4096) * 4096 * 4 + (std::size_t(1) << 20);

std::string encode(const Request& r);
std::string encode(const Reply& r);
// False for anything not made by `encode` within the limits.
bool decode(const std::string& message, Request& out);
bool decode(const std::string& message, Reply& out, const ReplyLimits& limits = {});

// A frame around a message.
std::string frame(const std::string& message);
// Cuts frames out of a byte stream.
class FrameReader {
 public:
  explicit FrameReader(std::size_t maxFrame) : max_(maxFrame) {}
  void append(const char* data, std::size_t n) { buf_.append(data, n); }
  // The next whole message, if one is in; `bad` when the stream announces a frame too large.
  bool next(std::string& message, bool& bad);

 private:
  std::size_t max_;
  std::string buf_;
};

}  // namespace desktop::pages
