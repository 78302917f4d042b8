/*
 * Animates a mark that grows over STAT_MAX calls of _loop, fades during the second half and then
 * hides itself until the next _start.
 */
#include "game/mc/TapMC.h"

#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{TapMC::SYMBOL, {}, {}, 1, {}, {}, "TapMC"}};
}

TapMC::TapMC() {
  if (Main* m = Main::getInstance()) STAT_MAX = m->fps;
  // The step below and the fade in _loop divide by STAT_MAX, so it must not be 0.
  if (STAT_MAX < 1) STAT_MAX = 1;
  scaleStep = (SCALE_MAX - SCALE_MIN) / STAT_MAX;
  Tutility::toEnabled(this, false);
  setVisible(false);
}

void TapMC::_start() {
  stat = 1;
  cnt = 0;
  setVisible(true);
  setScale(SCALE_MIN);
  setAlpha(ALPHA_MAX);
}

void TapMC::_loop() {
  if (stat == 0) return;
  if (cnt < STAT_MAX) {
    ++cnt;
    setScaleX(scaleX() + scaleStep);
    setScaleY(scaleY() + scaleStep);
    if (cnt >= STAT_MAX * 0.5) setAlpha(alpha() + (ALPHA_MIN - ALPHA_MAX) / (STAT_MAX - STAT_MAX * 0.5));
    return;
  }
  // With STAT_MAX 30, call 31 gets here.
  cnt = 0;
  stat = 0;
  setVisible(false);
}
