// A stand-in video as the portal describes it (JSON): any body is read or refused with a
// reason, never thrown on, and what is read stays within the player's bounds.
#include "desktop/video_ads.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto video = desktop::StandInVideo::parse(fuzz::text(data, size), error);
  if (!video) {
    if (error.empty()) fuzz::broken();
    return 0;
  }
  if (video->seconds < 1 || video->seconds > 60 || video->frameMs < 100 || video->frameMs > 10000) fuzz::broken();
  if (video->frames.size() > 200) fuzz::broken();
  return 0;
}
