#include "game/main/Main.h"

#include <algorithm>

namespace {
Main* g_instance = nullptr;
}

Main::Main(rt::Runtime& runtime) : runtime_(runtime) {
  if (!g_instance) g_instance = this;
}

Main::~Main() {
  if (g_instance == this) g_instance = nullptr;
}

Main* Main::getInstance() { return g_instance; }

void Main::setSoundNg(int v) {
  soundFlg = std::clamp(v, 0, 1);
  // Stored under "soundFlg" and flushed at once (done by the save store once it exists).
}
