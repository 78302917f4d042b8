/*
 * Shows an item's picture by its tag and notes touches on it. _start and _close switch stat
 * between 1 and 0, and the touch handler sets touchFlg only while stat is not 0. The sample
 * picture set by the constructor leaves stat at 0, so touches on it do not count until _start.
 */
#include "game/mc/ItemMC.h"

#include "game/lib/BitmapDataMaster.h"
#include "game/main/Main.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{ItemMC::SYMBOL, {}, {}, 1, {BitmapDataMaster::itemSampleTag}, {}, "ItemMC"}};
}

ItemMC::ItemMC() : main(Main::getInstance()) {
  // The editor's stand-in art makes way for the picture.
  removeChildren();
  itemBmp = std::make_shared<rt::Bitmap>();
  addChild(itemBmp);
  setPicture(BitmapDataMaster::itemSampleTag);
}

ItemMC::~ItemMC() = default;

std::shared_ptr<ItemMC> ItemMC::create() {
  auto item = std::make_shared<ItemMC>();
  item->listenForTouch();
  return item;
}

void ItemMC::registerSymbol(rt::Library& library) {
  library.registerClass(SYMBOL, [] { return std::static_pointer_cast<rt::Clip>(create()); });
}

void ItemMC::listenForTouch() {
  // Leaves listening_ false when there is no click manager yet, so a later call can still
  // register; once registered, a second call adds no second handler.
  if (listening_ || !main || !main->myClickManager) return;
  main->myClickManager->addEventListenerDown(this, [this](const rt::PointerEvent&) {
    // Only an icon that shows an item reports a touch.
    if (stat != 0) touchFlg = 1;
  });
  listening_ = true;
}

void ItemMC::setPicture(const std::string& name) {
  rt::BitmapDataPtr data;
  if (main && main->bitmapDataMaster) data = main->bitmapDataMaster->getItemBmp(name);
  if (!data) {
    // No picture under that name: show nothing rather than fail.
    rt::logMessage("ItemMC: no picture \"" + name + "\"; the icon stays empty");
    data = std::make_shared<rt::BitmapData>(0, 0);
  }
  itemBmp->setBitmapData(data);
  // Puts the picture's middle on the clip's origin: 75 x 40 goes to (-37.5, -20).
  itemBmp->setPosition(-data->width() / 2.0, -data->height() / 2.0);
}

void ItemMC::_start(const std::string& tag, int listNo) {
  setVisible(true);
  stat = 1;
  itemTag = tag;
  itemListNo = listNo;
  if (itemBmp) setPicture(tag);
}

void ItemMC::_close() {
  setVisible(false);
  stat = 0;
  itemTag.clear();
  itemListNo = 0;
}

// Only the last character counts, so "ITEM_BMP_3_2" gives 2 and item numbers must be single
// digits.
int ItemMC::itemNo() const {
  if (itemTag.empty()) return 0;
  char c = itemTag.back();
  return (c >= '0' && c <= '9') ? c - '0' : 0;
}

void ItemMC::_remove() {
  // Must come before main is cleared, as the handler holds a bare pointer to this icon. With main
  // null, listenForTouch does nothing from then on.
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
  listening_ = false;
  main = nullptr;
  if (itemBmp) itemBmp->setBitmapData(nullptr);
  itemBmp.reset();
  removeChildren();
}
