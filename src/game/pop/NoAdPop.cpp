#include "game/pop/NoAdPop.h"

#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = NoAdPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._closeBtn"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {},
    .owner = "NoAdPop",
}};
}  // namespace

NoAdPop::NoAdPop() {
  setVisible(false);
  addCloseButton(findPath("_dialogMC._closeBtn"), latch(BTN_CLOSE), 0.9);
}

bool NoAdPop::_loop() {
  // A close during the notice's own animation is lost (closeCommon ignores it).
  if (btnFlg == BTN_CLOSE) closeCommon();
  btnFlg = 0;
  return false;
}
