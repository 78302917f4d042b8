/*
 * Shows the picture of an item just received and reports its number once the popup has closed.
 * _open plays the sound, keeps the number and starts the picture; the close button calls
 * closeCommon directly, so _loop has no press to handle and only tells whether the popup is open.
 * frameEnd passes the number to the callback.
 */
#include "game/pop/ItemGetPop.h"

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{ItemGetPop::SYMBOL,
                                          {"_dialogMC", "_dialogMC._itemMC", "_dialogMC._closeBtn"},
                                          {"POP_OPEN", "POP_CLOSE"},
                                          BasePop::FRAME_END,
                                          {},
                                          {"SE_ITEM_GET", "SE_BUTTON"},
                                          "ItemGetPop"}};
}

ItemGetPop::ItemGetPop() {
  dialogMC = find<rt::Container>("_dialogMC");
  if (!dialogMC) return;
  itemMC = dialogMC->find<ItemMC>("_itemMC");
  if (itemMC) Tutility::toEnabled(itemMC, false);
  addCloseButton(dialogMC->findPath("_closeBtn"), [this](const rt::PointerEvent&) { closeCommon(); }, 0.9);
}

void ItemGetPop::_open(const std::string& tag, int no) {
  if (main && main->soundMaster) main->soundMaster->playSE("SE_ITEM_GET");
  openCommon();
  itemNo = no;
  // The picture name ends in tag, underscore and number: tag "a" with item 3 gives the item prefix
  // followed by "a_3".
  if (itemMC) itemMC->_start(BitmapDataMaster::itemTag + tag + "_" + std::to_string(no));
}

void ItemGetPop::frameEnd() {
  frameEndCommon();
  int shown = itemNo;
  // Calls a copy, so the callback may replace or clear itemCallBack while it runs. itemNo is
  // cleared only afterwards and can still be read from inside it.
  if (auto fn = itemCallBack) fn(shown);
  itemNo = 0;
}

void ItemGetPop::_remove() {
  dialogMC.reset();
  if (itemMC) itemMC->_remove();
  itemMC.reset();
  itemCallBack = nullptr;
  BasePop::_remove();
}
