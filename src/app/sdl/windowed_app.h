#pragma once
#include <functional>
#include <string>

#include "desktop/app_settings.h"
#include "desktop/command_line.h"
#include "runtime/runtime.h"

namespace app {

// Called with the prepared runtime (services in, library loaded) to start the game on it.
using GameStarter = std::function<void(rt::Runtime&)>;

// Plays the game in a window until it closes. When no display can be opened, nothing is
// started: `noDisplay` is set, `why` says what failed, and the caller plays headless instead.
int runWindowed(const desktop::CommandLine& options, const desktop::AppSettings& settings,
                const GameStarter& start, bool& noDisplay, std::string& why);

}  // namespace app
