/*
 * Binds sixteen card slots to one page's sticker numbers and turns touches into a latched sticker
 * number. setFirstStat must come first: it places the page, registers the listeners and records
 * the column positions that listEnd uses to centre a short last row. A bound card carries two keys
 * in the click manager, its sticker number and its slot; the handlers find the card by slot and
 * report the number.
 */
#include "game/mc/StickerListMC.h"

#include <algorithm>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/StickerMC.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StickerListMC::SYMBOL,
    .paths = {"_stickerMC1", "_stickerMC2", "_stickerMC3", "_stickerMC4", "_stickerMC5", "_stickerMC6",
              "_stickerMC7", "_stickerMC8", "_stickerMC9", "_stickerMC10", "_stickerMC11", "_stickerMC12",
              "_stickerMC13", "_stickerMC14", "_stickerMC15", "_stickerMC16"},
    .labels = {},
    .bitmaps = {},
    .sounds = {},
    .owner = "StickerListMC",
}};
}  // namespace

void StickerListMC::registerClasses(rt::Library& lib) {
  lib.registerClass<StickerMC>(StickerMC::SYMBOL);
  lib.registerClass<StickerListMC>(SYMBOL);
}

StickerListMC::StickerListMC() : main(Main::getInstance()) {
  // Index 0 stays null so that slots 1 to 16 index the array directly.
  for (int i = 1; i <= ONE_LIST_STICKER_MAX; ++i)
    CARD_ARR[std::size_t(i)] = find<StickerMC>("_stickerMC" + std::to_string(i));
}

StickerListMC::~StickerListMC() = default;

std::shared_ptr<StickerMC> StickerListMC::card(int slot) const {
  if (slot < 1 || slot > ONE_LIST_STICKER_MAX) return nullptr;
  return CARD_ARR[std::size_t(slot)];
}

int StickerListMC::slotOf(const rt::PointerEvent& e) const {
  return main && main->myClickManager ? main->myClickManager->getKeySUB(e) : 0;
}

void StickerListMC::onDown(const rt::PointerEvent& e) {
  if (auto c = card(slotOf(e))) c->scaleChange(0.9);
}

void StickerListMC::onUp(const rt::PointerEvent& e) {
  const int slot = slotOf(e);
  if (auto c = card(slot)) {
    // slotOf gives 0 without a click manager and card(0) is null, so the manager is known to exist
    // here. The latch holds the sticker number, not the slot, and nothing in this class clears it.
    stickerPopCallFlg = main->myClickManager->getKey(e);
    c->scaleChange(1);
  }
}

void StickerListMC::onOut(const rt::PointerEvent& e) {
  if (auto c = card(slotOf(e))) c->scaleChange(1);
}

void StickerListMC::setFirstStat(int p) {
  listNo = p;
  // Must be read before listEnd moves any card: on a page with a single short row, these are among
  // the cards it moves.
  if (auto c = card(2)) pos2X = c->x();
  if (auto c = card(3)) pos3X = c->x();
  if (auto c = card(4)) pos4X = c->x();
  if (p == 1) {
    setPosition(REST_X, REST_Y);
    setVisible(true);
  } else {
    setPosition(PARK_X, REST_Y);
    setVisible(false);
  }
  const int total = main && main->_tables ? main->_tables->getStickerMax() : 0;
  auto to = [this](void (StickerListMC::*fn)(const rt::PointerEvent&)) { return MyClick::handler(this, fn); };
  for (int i = 1; i <= ONE_LIST_STICKER_MAX; ++i) {
    auto c = card(i);
    if (!c) continue;
    // Page 3, slot 5 is sticker (3 - 1) * 16 + 5 = 37. Slots past the total get neither a number
    // nor listeners.
    const int s = (p - 1) * ONE_LIST_STICKER_MAX + i;
    if (s > total) {
      Tutility::toEnabled(c, false);
      continue;
    }
    if (main && main->myClickManager) {
      MyClickManager& mc = *main->myClickManager;
      mc.addEventListenerDownUp(c, to(&StickerListMC::onDown), to(&StickerListMC::onUp));
      mc.addEventListenerOut(c, to(&StickerListMC::onOut));
      mc.setKey(c, s);
      mc.setKeySUB(c, i);
    }
    // The card itself is the touch target, never its frames or picture.
    c->setMouseEnabled(true);
    c->setMouseChildren(false);
    c->setNo(s);
  }
}

void StickerListMC::listEnd() {
  const int total = main && main->pro ? main->pro->getStickerMAX() : 0;
  // With listNo 3 and a total of 39, 48 - 39 = 9 cards are hidden, slots 16 down to 8. Seven
  // remain, so r is 3 and h is 4, and slots 5, 6 and 7 form the row to centre. A full page gives
  // hide 0 and r 0, and nothing moves.
  const int hide = std::clamp(listNo * ONE_LIST_STICKER_MAX - total, 0, ONE_LIST_STICKER_MAX);
  for (int k = 0; k < hide; ++k)
    if (auto c = card(ONE_LIST_STICKER_MAX - k)) {
      c->setVisible(false);
      Tutility::toEnabled(c, false);
    }
  const int shown = ONE_LIST_STICKER_MAX - hide;
  const int r = shown % ONE_LINE_MAX;
  const int h = ONE_LINE_MAX * (shown / ONE_LINE_MAX);
  auto place = [this](int slot, double x) {
    if (auto c = card(slot)) c->setX(x);
  };
  switch (r) {
    case 1:
      place(h + 1, 0);
      break;
    case 2:
      place(h + 1, pos2X);
      place(h + 2, pos3X);
      break;
    case 3: {
      const double step = double(int(pos4X - pos3X));
      place(h + 1, -step);
      place(h + 2, 0);
      place(h + 3, step);
      break;
    }
    default:
      break;
  }
}

void StickerListMC::_remove() {
  for (auto& c : CARD_ARR) {
    if (!c) continue;
    // The click manager is reached through main, so this has to happen before main is cleared
    // below.
    if (main && main->myClickManager) main->myClickManager->removeEventListener(c);
    c->_remove();
  }
  CARD_ARR.fill(nullptr);
  main = nullptr;
  removeChildren();
}
