/*
 * Creates one dot per page and spreads the dots between the two arrows. PAGE_DOT_ARR is indexed by
 * page number, so slot 0 stays empty and a dot that could not be made leaves a null. setPageDot
 * starts through _remove, so it can be called again with another count, and the animation calls go
 * through dot(), which turns a bad page number into a null.
 */
#include "game/mc/FooterMC.h"

#include "game/main/Main.h"
#include "game/mc/PageDotMC.h"
#include "game/system/ButtonManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = FooterMC::SYMBOL,
    .paths = {"_leftBtn", "_rightBtn"},
    .labels = {},
    .bitmaps = {},
    .sounds = {},
    .owner = "FooterMC",
}};
}  // namespace

void FooterMC::registerClasses(rt::Library& lib) {
  lib.registerClass<FooterMC>(SYMBOL);
  lib.registerClass<PageDotMC>(PageDotMC::SYMBOL);
}

FooterMC::FooterMC() : main(Main::getInstance()) {
  _leftBtn = find<rt::Clip>("_leftBtn");
  _rightBtn = find<rt::Clip>("_rightBtn");
}

void FooterMC::setPageDot(int max, Handler handler) {
  _remove();
  listMax = max > 0 ? max : 0;
  // _remove has just let go of the arrows, so they are looked up again.
  _leftBtn = find<rt::Clip>("_leftBtn");
  _rightBtn = find<rt::Clip>("_rightBtn");
  PAGE_DOT_ARR.assign(std::size_t(listMax) + 1, nullptr);
  if (!main) return;
  rt::Library& lib = main->runtime().library();
  if (!lib.hasSymbol(PageDotMC::SYMBOL)) {
    rt::logMessage("FooterMC: the library has no symbol " + PageDotMC::SYMBOL);
    return;
  }
  registerClasses(lib);
  for (int p = 1; p <= listMax; ++p) {
    auto d = lib.createAs<PageDotMC>(PageDotMC::SYMBOL);
    if (!d) continue;
    d->setNumber(p);
    // Set before the layout below, which measures the width of the dot in this frame.
    d->gotoAndStop("ANIM_END");
    d->setY(DOT_Y);
    addChild(d);
    if (main->buttonManager) main->buttonManager->addEventListenerDownUp(d, handler, 0.9, p);
    d->showNumber(p == 1);
    PAGE_DOT_ARR[std::size_t(p)] = d;
  }
  if (listMax == 0 || !PAGE_DOT_ARR[1]) return;

  // Equal gaps before the first dot, between the dots and after the last one.
  const double left = _leftBtn ? _leftBtn->x() + _leftBtn->width() / 2 : 0;
  const double right = _rightBtn ? _rightBtn->x() - _rightBtn->width() / 2 : 640;
  const double dotW = PAGE_DOT_ARR[1]->width();
  // With the arrows' inner edges at 70 and 570 and 4 dots of width 25, the gap is (500 - 100) / 5
  // = 80. The centres fall at 162.5, 267.5, 372.5 and 477.5, and the last dot ends at 490, again
  // 80 short of the arrow.
  const double gap = ((right - left) - listMax * dotW) / (listMax + 1);
  double x = left + gap + dotW / 2;
  double prevW = dotW;
  for (int p = 1; p <= listMax; ++p) {
    auto& d = PAGE_DOT_ARR[std::size_t(p)];
    if (!d) continue;
    if (p > 1) x += prevW + gap;
    d->setX(x);
    prevW = d->width();
  }
}

std::shared_ptr<PageDotMC> FooterMC::dot(int p) const {
  if (p < 1 || p > listMax || std::size_t(p) >= PAGE_DOT_ARR.size()) return nullptr;
  return PAGE_DOT_ARR[std::size_t(p)];
}

void FooterMC::dotAnimStart(int p) {
  if (auto d = dot(p)) d->animStart();
}

void FooterMC::dotAnimEnd(int p) {
  if (auto d = dot(p)) d->animEnd();
}

// Listeners go first, while the dot is still at hand to name them by. The arrows stay in the art;
// only the references are dropped.
void FooterMC::_remove() {
  for (auto& d : PAGE_DOT_ARR) {
    if (!d) continue;
    if (main && main->buttonManager) main->buttonManager->removeEventListenerAll(d);
    removeChild(d.get());
  }
  PAGE_DOT_ARR.clear();
  listMax = 0;
  _leftBtn.reset();
  _rightBtn.reset();
}
