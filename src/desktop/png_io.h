#pragma once
#include <string>

#include "runtime/bitmap_data.h"

namespace desktop {

// Reads a PNG file into straight RGBA; nullptr (logged) on failure, a truncated or corrupt
// file included.
rt::BitmapDataPtr loadPng(const std::string& path);
// Decodes PNG bytes that came from outside (a web page's picture): PNG only, at most
// `maxSide` pixels a side, checked before anything is decoded; nullptr otherwise.
rt::BitmapDataPtr decodePng(const std::string& bytes, int maxSide = 2048);
// Writes the pixels as PNG; false (logged) on failure.
bool savePng(const rt::BitmapData& pixels, const std::string& path);

}  // namespace desktop
