#include "game/pop/SharePop.h"

#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{SharePop::SYMBOL, {"_dialogMC._closeBtn"}, {"POP_OPEN", "POP_CLOSE"},
                                          BasePop::FRAME_END, {}, {}, "SharePop"}};
}

SharePop::SharePop() {
  if (auto dialog = find<rt::Container>("_dialogMC"))
    addCloseButton(dialog->findPath("_closeBtn"), [this](const rt::PointerEvent&) { btnFlg = 1; }, 0.9);
}

bool SharePop::_loop() {
  if (stat != 0 && btnFlg == 1) closeCommon();
  btnFlg = 0;
  return false;
}
