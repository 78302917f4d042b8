// A web page's picture: any bytes decode within the limits they come with or are refused
// with a reason, and what decodes has the size its header claims.
#include <cstdint>

#include "desktop/png_io.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const desktop::PngLimits kLimits[] = {
      {2048, std::uint64_t(16) << 20}, {16, 1024}, {1, 4}, {4096, std::uint64_t(1) << 20}};
  std::size_t pick;
  std::string bytes;
  if (!fuzz::choose(data, size, std::size(kLimits), pick, bytes)) return 0;
  const desktop::PngLimits& limits = kLimits[pick];
  std::string why;
  auto picture = desktop::decodePng(bytes, limits, &why);
  if (!picture) {
    if (why.empty()) fuzz::broken();
    return 0;
  }
  std::uint32_t w = 0, h = 0;
  if (!desktop::pngHeaderSize(bytes, w, h) || int(w) != picture->width() || int(h) != picture->height()) fuzz::broken();
  if (picture->width() > limits.maxSide || picture->height() > limits.maxSide) fuzz::broken();
  if (std::uint64_t(w) * h * 4 > limits.maxBytes) fuzz::broken();
  return 0;
}
