#include "game/pop/HintPop.h"

#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{HintPop::SYMBOL, {"_dialogMC._closeBtn"}, {"POP_OPEN", "POP_CLOSE"},
                                          BasePop::FRAME_END, {}, {}, "HintPop"}};
}

HintPop::HintPop() {
  if (auto dialog = find<rt::Container>("_dialogMC"))
    addCloseButton(dialog->findPath("_closeBtn"), [this](const rt::PointerEvent&) { btnFlg = 1; }, 0.9);
}

bool HintPop::_loop() {
  if (stat == 0) return false;
  if (btnFlg == 1) closeCommon();
  btnFlg = 0;
  return true;
}
