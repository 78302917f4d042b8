#include "game/pop/CameraPop.h"

#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{CameraPop::SYMBOL, {"_dialogMC._closeBtn"}, {"POP_OPEN", "POP_CLOSE"},
                                          BasePop::FRAME_END, {}, {}, "CameraPop"}};
}

CameraPop::CameraPop() {
  if (auto dialog = find<rt::Container>("_dialogMC"))
    addCloseButton(dialog->findPath("_closeBtn"), [this](const rt::PointerEvent&) { btnFlg = 1; }, 0.9);
}

void CameraPop::_open(const rt::BitmapDataPtr& p, int tile) {
  openCommon();
  photo = p;
  tileNo = tile;
}

bool CameraPop::_loop() {
  if (stat == 0) return false;
  if (btnFlg == 1) closeCommon();
  btnFlg = 0;
  return true;
}

void CameraPop::frameEnd() {
  frameEndCommon();
  if (auto fn = tileCallBack) fn(tileNo);
}
