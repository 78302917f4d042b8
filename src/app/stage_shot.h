#pragma once
#include <string>

#include "runtime/runtime.h"

namespace app {

// Draws the stage as a window of `width` x `height` pixels would show it (fitted, centred,
// up to the display limits) and writes it as PNG. For the headless mode's screenshots.
bool saveStageShot(rt::Runtime& runtime, int width, int height, const std::string& path);

}  // namespace app
