#pragma once
#include <memory>

#include "game/main/GameSettings.h"
#include "runtime/runtime.h"

class Main;

// The one start-up entry of the app: makes the root, puts it on the runtime's stage and runs
// its start-up (which ends by switching to the title). The front ends call it once.
std::shared_ptr<Main> startGame(rt::Runtime& runtime, const GameSettings& settings);
