/*
 * Runs an album of sticker cards whose pages slide sideways, with a viewer, a hint popup and a
 * share card above them. _start works out the page count from the sticker total and builds the
 * pages. Requests are latched in fields, and play_loop serves them in a fixed order: popups, the
 * viewer's requests, a running slide, a tapped card, the arrows and back, then page jumps.
 * startSlide sets up a turn and play_loop moves it until it arrives; while moveFlg is above 0 the
 * later requests wait.
 */
#include "game/scenes/StickerScene.h"

#include <algorithm>

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/FooterMC.h"
#include "game/mc/StickerListMC.h"
#include "game/pop/SharePop.h"
#include "game/pop/StickerHintPop.h"
#include "game/pop/StickerPop.h"
#include "game/scenes/SelectScene.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/SceneController.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StickerScene::SYMBOL,
    .paths = {"_backBtn", "_compMC", "_compMC._perTxt", "_footerMC", "_footerMC._leftBtn", "_footerMC._rightBtn",
              "_dummyStickerListMC", "_stickerPop", "_stickerHintPop", "_sharePop"},
    .labels = {},
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "StickerScene",
}};
}  // namespace

// Gives the share owned with at most one decimal, cut and not rounded: 1 of 3 is 333 tenths, so
// "33.3%", and 1 of 2 is 500, so "50%". Because of the cut, 1999 of 2000 reads "99.9%" and "100%"
// appears only when all are owned.
std::string StickerScene::percentText(int owned, int total) {
  if (total <= 0) return "0%";
  // Comes after the test of total, since std::clamp is undefined with an upper bound below the
  // lower one.
  owned = std::clamp(owned, 0, total);
  // Whole numbers: the tenths are cut exactly, where a real-valued product could land just
  // under a whole tenth.
  const long long tenths = (long long)owned * 1000 / total;
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    s += '.';
    s += std::to_string(tenths % 10);
  }
  return s + "%";
}

StickerScene::StickerScene() : main(Main::getInstance()), defaultPageX(StickerListMC::REST_X) {
  setName(CLASS_NAME);
  if (!main) return;
  buildArt();
}

StickerScene::~StickerScene() = default;

// Binds the classes before adopting the layout, because _start looks its children up by these
// types.
void StickerScene::buildArt() {
  rt::Library& lib = main->runtime().library();
  StickerListMC::registerClasses(lib);
  FooterMC::registerClasses(lib);
  StickerHintPop::registerClasses(lib);
  StickerPop::registerClasses(lib);
  lib.registerClass<SharePop>(SharePop::SYMBOL);
  adoptLayout(SYMBOL);
}

// Pages count from 1, with slot 0 left null. A page that could not be created also gives null, so
// callers test the result.
std::shared_ptr<StickerListMC> StickerScene::page(int p) const {
  if (p < 1 || std::size_t(p) >= PAGE_ARR.size()) return nullptr;
  return PAGE_ARR[std::size_t(p)];
}

// Called after the lookups in _start. _delete unbinds these same three buttons.
void StickerScene::listen() {
  if (!main || !main->buttonManager) return;
  auto to = [this](void (StickerScene::*fn)(const rt::PointerEvent&)) { return MyClick::handler(this, fn); };
  ButtonManager& bm = *main->buttonManager;
  if (_leftBtn) bm.addEventListenerDownUp(_leftBtn, to(&StickerScene::onLeft), 0.9);
  if (_rightBtn) bm.addEventListenerDownUp(_rightBtn, to(&StickerScene::onRight), 0.9);
  if (_backBtn) bm.addEventListenerDownUp(_backBtn, to(&StickerScene::onBack), 0.9);
}

// Stores the dot's key as the page wanted. play_loop uses the same field when the viewer moves to
// a sticker on another page.
void StickerScene::onPageDot(const rt::PointerEvent& e) {
  if (main && main->myClickManager) pageJumpFlg = main->myClickManager->getKey(e);
}

// ---------------------------------------------------------------- start

void StickerScene::_start() {
  addPlayLoop();
  if (!main) return;

  _footerMC = find<FooterMC>("_footerMC");
  if (_footerMC) {
    _leftBtn = _footerMC->find<rt::Clip>("_leftBtn");
    _rightBtn = _footerMC->find<rt::Clip>("_rightBtn");
  }
  _backBtn = find<rt::Clip>("_backBtn");
  _compMC = find<rt::Clip>("_compMC");
  if (_compMC) {
    _perTxt = _compMC->find<rt::TextField>("_perTxt");
    Tutility::toEnabled(_compMC, false);
  }

  _stickerPop = find<StickerPop>("_stickerPop");
  if (_stickerPop) _stickerPop->setStickerArr();
  _stickerHintPop = find<StickerHintPop>("_stickerHintPop");
  _sharePop = find<SharePop>("_sharePop");

  listen();

  stickerMax = main->pro ? main->pro->getStickerMAX() : 0;
  const int owned = main->pro ? main->pro->getStickerGetMAX() : 0;
  if (_perTxt) _perTxt->setText(percentText(owned, stickerMax));

  // The page placed in the layout is read for how many cards a page holds. The fallback also keeps
  // the divisions by oneListStickerMax from dividing by zero.
  auto placed = find<StickerListMC>("_dummyStickerListMC");
  if (placed) oneListStickerMax = placed->oneListStickerMax();
  if (oneListStickerMax < 1) oneListStickerMax = StickerListMC::ONE_LIST_STICKER_MAX;
  // No stickers still gives one (empty) page.
  listMax = stickerMax > 0 ? (stickerMax - 1) / oneListStickerMax + 1 : 1;

  PAGE_ARR.assign(std::size_t(listMax) + 1, nullptr);
  rt::Library& lib = main->runtime().library();
  for (int p = 1; p <= listMax; ++p) {
    auto pg = lib.hasSymbol(StickerListMC::SYMBOL) ? lib.createAs<StickerListMC>(StickerListMC::SYMBOL) : nullptr;
    // Without the symbol no page can be made, so the loop ends. listMax keeps its value and the
    // empty slots read as null through page().
    if (!pg) {
      rt::logMessage("StickerScene: the library has no album page " + StickerListMC::SYMBOL);
      break;
    }
    pg->setName("_stickerListMC" + std::to_string(p));
    addChild(pg);
    pg->setFirstStat(p);
    if (p == listMax) pg->listEnd();
    PAGE_ARR[std::size_t(p)] = pg;
  }

  if (_leftBtn) _leftBtn->setVisible(false);
  if (_rightBtn && listMax <= 1) _rightBtn->setVisible(false);

  if (_footerMC) _footerMC->setPageDot(listMax, MyClick::handler(this, &StickerScene::onPageDot));

  // Added again after the pages, back to front: footer, viewer, hint, share card. The share card
  // comes last because it is opened from the viewer and must cover it.
  for (rt::DisplayObjectPtr top : {rt::DisplayObjectPtr(_footerMC), rt::DisplayObjectPtr(_stickerPop),
                                   rt::DisplayObjectPtr(_stickerHintPop), rt::DisplayObjectPtr(_sharePop)})
    if (top) addChild(top);

  // Removed only now that its capacity has been read; the created pages take its place.
  if (placed && placed->parent() == this) removeChild(placed.get());

  if (main->ad_fotter) main->ad_fotter->_start();
  trace("album.start", {{"pages", std::to_string(listMax)},
                        {"owned", std::to_string(owned)},
                        {"total", std::to_string(stickerMax)}});
}

// ---------------------------------------------------------------- frames

void StickerScene::callStickerPop(int n) {
  const int state = main && main->pro ? main->pro->getStickerStat(n) : 0;
  trace("album.card", {{"sticker", std::to_string(n)}, {"state", std::to_string(state)}});
  if (state == 0 || state == Tables::STICKER_STEP_HINT_KAIHO) {
    if (_stickerHintPop) _stickerHintPop->_open(n);
  } else if (state == Tables::STICKER_STEP_KAIHO) {
    if (_stickerPop) _stickerPop->_open(n);
  }
}

// Shows both arrows before a turn; the caller then hides the one that has no page beyond it.
void StickerScene::showArrows() {
  if (_leftBtn) _leftBtn->setVisible(true);
  if (_rightBtn) _rightBtn->setVisible(true);
}

// Starts a turn with the incoming page at startX. pageNo changes here, before anything has moved,
// so callers can test it for the edge pages straight after.
void StickerScene::startSlide(int incoming, int outgoing, double startX) {
  auto in = page(incoming);
  auto out = page(outgoing);
  if (_footerMC) _footerMC->dotAnimEnd(outgoing);
  pageNo = incoming;
  if (_footerMC) _footerMC->dotAnimStart(incoming);
  if (in) {
    in->setVisible(true);
    in->setPosition(startX, StickerListMC::REST_Y);
  }
  const double outX = out ? out->x() : defaultPageX;
  // The gap is covered in half a second's worth of frames: 600 at 30 frames a second is 600 / 15 =
  // 40 a frame. The speed is subtracted from x, so it is negative when the page comes in from the
  // left.
  moveSpeedX = (startX - outX) / (double(main->fps) / 2.0);
  moveFlg = incoming;
  moveFlgOld = outgoing;
  // Both pages are disabled for the slide; the arrival branch in play_loop enables them again.
  Tutility::toEnabled(in, false);
  Tutility::toEnabled(out, false);
  trace("album.page", {{"from", std::to_string(outgoing)}, {"to", std::to_string(incoming)}});
}

void StickerScene::play_loop() {
  if (!main) return;
  // The popups are ticked ahead of the early returns below, so they keep running during a slide.
  if (_stickerPop) _stickerPop->_loop();
  if (_stickerHintPop) _stickerHintPop->_loop();
  if (_sharePop) _sharePop->_loop();

  // The viewer asked for the share card of its sticker.
  if (_stickerPop && _stickerPop->openShareFlg > 0) {
    if (_sharePop) {
      _sharePop->_open();
      _sharePop->setSticker(_stickerPop->openShareFlg);
    }
    _stickerPop->openShareFlg = 0;
  }

  // The viewer slid to a sticker of another page: the album follows under it.
  if (_stickerPop && _stickerPop->moveNo > 0) {
    // With 6 cards a page, sticker 14 is on page 13 / 6 + 1 = 3.
    const int p = std::clamp((_stickerPop->moveNo - 1) / oneListStickerMax + 1, 1, listMax);
    if (p != pageNo) {
      pageJumpFlg = p;
      // The viewer is disabled until the album has caught up; the arrival branch below enables it.
      Tutility::toEnabled(_stickerPop, false);
    }
    _stickerPop->moveNo = 0;
  }

  // A slide runs: nothing else until it has arrived.
  if (moveFlg > 0) {
    auto in = page(moveFlg);
    auto out = page(moveFlgOld);
    if (in) in->setX(in->x() - moveSpeedX);
    if (out) out->setX(out->x() - moveSpeedX);
    const bool towardLower = moveFlg < moveFlgOld;
    const double x = in ? in->x() : defaultPageX;
    // The page must pass its resting place, not just touch it. At 40 a frame over a gap of 600 it
    // stands exactly there after 15 frames, goes past on the 16th and is set back to defaultPageX.
    // A missing page counts as arrived, so the slide cannot hang.
    const bool arrived = !in || (towardLower ? x > defaultPageX : x < defaultPageX);
    if (arrived) {
      if (in) {
        in->setX(defaultPageX);
        Tutility::toEnabled(in, true);
      }
      if (out) {
        // The old page is parked and hidden, and enabled again for its next turn.
        out->setX(StickerListMC::PARK_X);
        out->setVisible(false);
        Tutility::toEnabled(out, true);
      }
      moveFlg = 0;
      moveFlgOld = 0;
      Tutility::toEnabled(_stickerPop, true);
    }
    return;
  }

  // A card tapped: its popup, alone in this frame.
  if (auto cur = page(pageNo); cur && cur->stickerPopCallFlg > 0) {
    const int n = cur->stickerPopCallFlg;
    cur->stickerPopCallFlg = 0;
    callStickerPop(n);
    return;
  }

  // Arrows and back; a turn started here drops a dot of the same frame.
  bool slid = false;
  switch (pageMoveFlg) {
    case MOVE_LEFT:
      if (pageNo != 1) {
        showArrows();
        const int old = pageNo;
        startSlide(old - 1, old, defaultPageX - ARROW_OFFSET);
        // startSlide has already changed pageNo, so this tests the page being turned to.
        if (pageNo == 1 && _leftBtn) _leftBtn->setVisible(false);
        slid = true;
      }
      break;
    case MOVE_RIGHT:
      if (pageNo != listMax) {
        showArrows();
        const int old = pageNo;
        startSlide(old + 1, old, defaultPageX + ARROW_OFFSET);
        if (pageNo == listMax && _rightBtn) _rightBtn->setVisible(false);
        slid = true;
      }
      break;
    case MOVE_BACK:
      // Cleared here because the return skips the shared reset below the switch.
      pageMoveFlg = 0;
      trace("album.back", {});
      if (main->sceneController) main->sceneController->toScene<SelectScene>();
      return;
    default:
      break;
  }
  pageMoveFlg = 0;
  // Otherwise the jump below would start a second slide and overwrite the one just set up.
  if (slid) pageJumpFlg = 0;

  // Dots and the viewer's follow. A key that names no page is dropped.
  if (pageJumpFlg > 0 && pageJumpFlg <= listMax && pageJumpFlg != pageNo) {
    // A jump slides straight to its target without showing the pages between. Lower pages start
    // from their own offset, but startSlide fits the speed to the gap, so the turn takes about as
    // long.
    showArrows();
    const int target = pageJumpFlg;
    if (target > pageNo) {
      startSlide(target, pageNo, defaultPageX + ARROW_OFFSET);
      if (target == listMax && _rightBtn) _rightBtn->setVisible(false);
    } else {
      startSlide(target, pageNo, defaultPageX - JUMP_BACK_OFFSET);
      if (target == 1 && _leftBtn) _leftBtn->setVisible(false);
    }
  }
  // Cleared whether or not it was used, so a number out of range or equal to the current page does
  // not linger.
  pageJumpFlg = 0;
}

// ---------------------------------------------------------------- leaving

void StickerScene::_remove() {
  removePlayLoop();
  dropTouches();
  stopAds();
  Tutility::_stopAllMovieClips(this);
}

void StickerScene::_delete() {
  Tutility::_stopAllMovieClips(this);
  dropTouches();
  // The listeners are removed while the button pointers are still set, and the popups get their
  // _remove before the resets below.
  if (main && main->buttonManager)
    for (auto* b : {_leftBtn.get(), _rightBtn.get(), _backBtn.get()})
      if (b) main->buttonManager->removeEventListenerAll(b);
  for (auto& pg : PAGE_ARR) {
    if (!pg) continue;
    pg->_remove();
    removeChild(pg.get());
  }
  PAGE_ARR.clear();
  if (_footerMC) _footerMC->_remove();
  if (_stickerPop) _stickerPop->_remove();
  if (_stickerHintPop) _stickerHintPop->_remove();
  if (_sharePop) _sharePop->_remove();
  _footerMC.reset();
  _leftBtn.reset();
  _rightBtn.reset();
  _backBtn.reset();
  _compMC.reset();
  _perTxt.reset();
  _stickerPop.reset();
  _stickerHintPop.reset();
  _sharePop.reset();
  removeChildren();
}

void StickerScene::_fukki() {
  // Held by id: removing first keeps a single handler.
  restartPlayLoop();
}
