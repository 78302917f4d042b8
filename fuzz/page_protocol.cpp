// What the game and its page program say to each other: the game reads the program's replies
// as hostile (a page may have taken the program over), the program reads the game's
// requests. Any bytes are read or refused; what is read is within the limits and encodes back
// to the very same bytes.
#include "desktop/page_protocol.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t pick;
  std::string message;
  if (!fuzz::choose(data, size, 3, pick, message)) return 0;
  namespace pages = desktop::pages;
  if (pick == 0) {
    pages::Reply reply;
    pages::ReplyLimits limits;
    if (!pages::decode(message, reply, limits)) return 0;
    if (reply.pictures.size() > limits.maxPictures || reply.title.size() > limits.maxText) fuzz::broken();
    if (reply.canvas && (reply.canvas->width() > limits.maxCanvasSide || reply.canvas->height() > limits.maxCanvasSide))
      fuzz::broken();
    if (pages::encode(reply) != message) fuzz::broken();
  } else if (pick == 1) {
    pages::Request request;
    if (!pages::decode(message, request)) return 0;
    if (pages::encode(request) != message) fuzz::broken();
  } else {
    // A stream cut into frames: no frame past the limit is ever taken.
    pages::FrameReader reader(1024);
    for (std::size_t at = 0; at < message.size(); at += 7) reader.append(message.data() + at, std::min<std::size_t>(7, message.size() - at));
    std::string frame;
    bool bad = false;
    while (reader.next(frame, bad))
      if (frame.size() > 1024) fuzz::broken();
  }
  return 0;
}
