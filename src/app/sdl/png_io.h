#pragma once
#include <string>

#include "runtime/bitmap_data.h"

namespace app {

// Reads a PNG (or any image SDL_image knows) into straight RGBA; nullptr (logged) on failure.
rt::BitmapDataPtr loadPng(const std::string& path);
// Writes the pixels as PNG; false (logged) on failure.
bool savePng(const rt::BitmapData& pixels, const std::string& path);

}  // namespace app
