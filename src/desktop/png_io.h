#pragma once
#include <cstdint>
#include <string>

#include "runtime/bitmap_data.h"

namespace desktop {

// What a picture that came from outside may cost.
struct PngLimits {
  int maxSide = 2048;
  // Bytes of the decoded picture (4 a pixel), as its header promises them.
  std::uint64_t maxBytes = std::uint64_t(16) << 20;
};

// Reads a PNG file into straight RGBA; nullptr (logged) on failure, a truncated or corrupt
// file included.
rt::BitmapDataPtr loadPng(const std::string& path);
// The size a PNG's header claims, read from its first 24 bytes without decoding anything;
// false when the bytes do not begin as a PNG does.
bool pngHeaderSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height);
// Decodes PNG bytes that came from outside (a web page's picture): the header is checked
// against the limits before anything is decoded, inflation stops once the rows the header
// promises have come (what follows is never inflated), and text, profile and other
// ancillary chunks are skipped unread. nullptr otherwise, with the reason in `why`.
rt::BitmapDataPtr decodePng(const std::string& bytes, const PngLimits& limits, std::string* why = nullptr);
rt::BitmapDataPtr decodePng(const std::string& bytes, int maxSide = 2048);
// Writes the pixels as PNG; false (logged) on failure.
bool savePng(const rt::BitmapData& pixels, const std::string& path);

}  // namespace desktop
