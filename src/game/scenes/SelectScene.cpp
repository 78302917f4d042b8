/*
 * Drives a paged stage menu one frame at a time. Pointer handlers only latch a request in
 * pageMoveFlg, pageJumpFlg or btnFlg; play_loop and settled() act on it later. _start looks up the
 * layout's children, builds the pages and opens the one holding the last played stage. The step
 * machine then waits out that page's stamp and unlock animations, and finishIntro gives input
 * back. A finished page switch returns the machine to STEP_CLEAR_CHECK, so the new page passes
 * through the same steps. _remove quiets the scene, and _delete unregisters the buttons before it
 * lets go of the objects.
 */
#include "game/scenes/SelectScene.h"

#include <algorithm>

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/FooterMC.h"
#include "game/mc/PageMC.h"
#include "game/pop/KinoraPop.h"
#include "game/pop/KokutiPop.h"
#include "game/pop/ReviewPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StickerScene.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/SceneController.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"

namespace {

// These are the names that _start looks up, so a child renamed there has to be renamed here too.
const rt::AssetNeeds kNeeds{{
    .symbol = SelectScene::SYMBOL,
    .paths = {"_headerMC", "_headerMC._seriesBtn", "_headerMC._soundBtn", "_headerMC._stickerBtn",
              "_headerMC._backBtn", "_footerMC", "_footerMC._leftBtn", "_footerMC._rightBtn", "_pageMC1",
              "_shAnim1MC", "_shAnim2MC", "_shAnim3MC", "_shAnim4MC", "_shAnim5MC", "_shAnim6MC", "_shAnim7MC",
              "_shAnim8MC"},
    .labels = {},
    .bitmaps = {},
    .sounds = {"SE_BUTTON", "BGM_MAIN"},
    .owner = "SelectScene",
}};

// The layout holds this many hero clips, one per page.
constexpr int kHeroClips = 8;

// Tags are compared as whole strings, not by prefix, which is why YUENTI and YUENTI2 each have an
// entry.
const char* const kOwnMusicTags[] = {"YUENTI", "YUENTI2", "ONIGIRI", "SUISO", "CEMETERY",
                                     "HAZARD", "BAR",     "BRAVE",   "KARAOKE"};

}  // namespace

bool SelectScene::isOwnMusicTag(const std::string& tag) {
  return std::find(std::begin(kOwnMusicTags), std::end(kOwnMusicTags), tag) != std::end(kOwnMusicTags);
}

SelectScene::SelectScene() : main(Main::getInstance()) {
  setName(CLASS_NAME);
  if (!main) return;
  // Kept as an int, so a fraction is cut: a standard Y of -101 gives 50. _start moves the header
  // up and the footer down by this amount.
  if (main->pro) saHeight = -main->pro->getStdY() / 2;
  buildArt();
}

SelectScene::~SelectScene() = default;

// The classes are bound before the layout is adopted, because _start expects the layout's footer
// to be a FooterMC.
void SelectScene::buildArt() {
  rt::Library& lib = main->runtime().library();
  PageMC::registerClasses(lib);
  FooterMC::registerClasses(lib);
  adoptLayout(SYMBOL);
}

// Pages count from 1 and slot 0 of PAGE_ARR stays null. A number out of range gives null, as does
// any number before _start or after _delete, so callers test the result.
std::shared_ptr<PageMC> SelectScene::page(int p) const {
  if (p < 1 || std::size_t(p) >= PAGE_ARR.size()) return nullptr;
  return PAGE_ARR[std::size_t(p)];
}

// Reads the number last stored with setStageSelectNo. In _start that is still the stage chosen on
// an earlier visit; in _remove, once settled() has stored a new choice, it is the stage being
// entered.
std::string SelectScene::chosenTag() const {
  if (!main || !main->pro || !main->_tables) return "";
  const int n = main->pro->getStageSelectNo();
  return n > 0 ? main->_tables->getStageTag(n) : "";
}

// Needs the button pointers, so _start calls it after its lookups. The five buttons bound here are
// the ones _delete unbinds; the back button is left out and _start hides it.
void SelectScene::listen() {
  if (!main || !main->buttonManager) return;
  auto to = [this](void (SelectScene::*fn)(const rt::PointerEvent&)) { return MyClick::handler(this, fn); };
  ButtonManager& bm = *main->buttonManager;
  const std::pair<rt::Clip*, void (SelectScene::*)(const rt::PointerEvent&)> buttons[] = {
      {leftBtn.get(), &SelectScene::onLeft},       {rightBtn.get(), &SelectScene::onRight},
      {seriesBtn.get(), &SelectScene::onSeries},   {soundBtn.get(), &SelectScene::onSound},
      {stickerBtn.get(), &SelectScene::onSticker}};
  for (auto& [b, fn] : buttons) {
    if (!b) continue;
    bm.addEventListenerDownUp(b, to(fn), 0.9);
  }
}

// The dot's key is the page number to go to. It is only stored here; settled() checks its range.
void SelectScene::onPageDot(const rt::PointerEvent& e) {
  if (main && main->myClickManager) pageJumpFlg = main->myClickManager->getKey(e);
}

// ---------------------------------------------------------------- start

void SelectScene::_start() {
  addPlayLoop();
  if (!main) return;

  headerMC = find<rt::Clip>("_headerMC");
  if (headerMC) {
    seriesBtn = headerMC->find<rt::Clip>("_seriesBtn");
    soundBtn = headerMC->find<rt::Clip>("_soundBtn");
    stickerBtn = headerMC->find<rt::Clip>("_stickerBtn");
    backBtn = headerMC->find<rt::Clip>("_backBtn");
  }
  footerMC = find<FooterMC>("_footerMC");
  if (footerMC) {
    leftBtn = footerMC->find<rt::Clip>("_leftBtn");
    rightBtn = footerMC->find<rt::Clip>("_rightBtn");
  }
  listen();
  if (backBtn) backBtn->setVisible(false);

  STAGE_MAX = main->_tables ? main->_tables->getStageNum() : 0;
  // Division rounded up: 9 stages at 4 a page give (9 + 3) / 4 = 3 pages, 8 give 2, and none give
  // 0.
  PAGE_MAX = (STAGE_MAX + ONE_PAGE_MAX - 1) / ONE_PAGE_MAX;
  if (footerMC) footerMC->setPageDot(PAGE_MAX, MyClick::handler(this, &SelectScene::onPageDot));

  PAGE_ARR.assign(std::size_t(PAGE_MAX) + 1, nullptr);
  for (int p = 1; p <= PAGE_MAX; ++p) {
    auto pg = PageMC::create();
    if (!pg) continue;
    addChild(pg);
    pg->setWaku(p);
    if (p != 1) pg->setVisible(false);
    PAGE_ARR[std::size_t(p)] = pg;
  }

  // The page placed in the layout only supplies the resting height for the created pages, then
  // goes. Without it defaultPageY stays 0.
  if (auto placed = findPath("_pageMC1"); placed && placed->parent() == this) {
    defaultPageY = placed->y();
    removeChild(placed.get());
  }
  // Added again after the pages, so that header and footer lie in front of them.
  if (headerMC) addChild(headerMC);
  if (footerMC) addChild(footerMC);

  if (leftBtn) leftBtn->setVisible(false);
  if (headerMC) headerMC->setY(headerMC->y() - saHeight);
  if (footerMC) footerMC->setY(footerMC->y() + saHeight);

  if (soundBtn) soundBtn->gotoAndStop(main->getSoundNg() == 1 ? 2 : 1);

  // The stage played last: its page opens with its frame selected. A stored number that
  // names no stage reads as the nearest one that does.
  int n = main->pro ? main->pro->getLastStageNo() : 1;
  // The inner max keeps the upper bound at 1 or more even with no stages; std::clamp is undefined
  // when its bounds are reversed.
  n = std::clamp(n, 1, std::max(STAGE_MAX, 1));
  // Stage 6 gives page (6 - 1) / 4 + 1 = 2 and slot (6 - 1) % 4 + 1 = 2.
  const int lastPage = std::clamp((n - 1) / ONE_PAGE_MAX + 1, 1, std::max(PAGE_MAX, 1));
  const int lastSlot = (n - 1) % ONE_PAGE_MAX + 1;
  if (auto pg = page(lastPage)) pg->wakuSelectAnim(lastSlot);
  if (footerMC) footerMC->dotAnimEnd(1);
  // Page 1 was left visible by the loop above, so it is parked first. If it is also the page to
  // open, the block below shows it again and sets its x back to 320.
  if (auto p1 = page(1)) {
    p1->setVisible(false);
    p1->setX(2000);
  }
  pageNo = lastPage;
  if (footerMC) footerMC->dotAnimStart(pageNo);
  if (auto pg = page(pageNo)) {
    pg->setVisible(true);
    pg->setPosition(320, defaultPageY);
    pg->animEnd();
    pg->wakuAnimSet(PageMC::ANIM_OPEN);
  }
  if (leftBtn) leftBtn->setVisible(pageNo > 1);
  if (rightBtn) rightBtn->setVisible(pageNo < PAGE_MAX);

  // The tag is that of the stage chosen before this visit. If that stage has its own music,
  // _remove faded the select's music out on the way in, so here it is faded back.
  if (main->soundMaster) {
    if (isOwnMusicTag(chosenTag())) main->soundMaster->playFadeBGM("BGM_MAIN", 1000);
    else main->soundMaster->playBGM("BGM_MAIN");
  }

  // Sized by the larger of the two counts: with 3 pages all 8 hero clips are still held, so the
  // unused ones can be hidden, and a page past 8 finds a null entry.
  SH_ANIM_ARR.assign(std::size_t(std::max(PAGE_MAX, kHeroClips)) + 1, nullptr);
  for (std::size_t p = 1; p < SH_ANIM_ARR.size(); ++p)
    SH_ANIM_ARR[p] = find<rt::Clip>("_shAnim" + std::to_string(p) + "MC");
  stopPlayShAnim();

  if (main->ad_fotter) main->ad_fotter->_start();
  if (main->adManager && main->adManager->interAdMC) {
    // From the first visit of the select on, the idle and resume interstitials are on.
    main->adManager->interAdMC->setHouchiOn(true);
    main->adManager->interAdMC->setChudanFukkiOn(true);
  }
  // Must come after the arrows have been set for this page, because it saves their visibility
  // before hiding them.
  setIntroMode();
  trace("select.start", {{"page", std::to_string(pageNo)}, {"stage", std::to_string(n)}});
}

// Saves which arrows were showing, hides them and disables the footer; finishIntro restores all
// this while visibleFlg is 1. A second call before that would save the hidden state and lose the
// arrows, so play_loop calls it only when visibleFlg is 0.
void SelectScene::setIntroMode() {
  leftBtnVisible = leftBtn && leftBtn->visible();
  rightBtnVisible = rightBtn && rightBtn->visible();
  if (leftBtn) leftBtn->setVisible(false);
  if (rightBtn) rightBtn->setVisible(false);
  Tutility::toEnabled(footerMC, false);
  visibleFlg = 1;
}

// Hides and stops all hero clips, then restarts the current page's clip from frame 1. Even the
// shown clip stays disabled.
void SelectScene::stopPlayShAnim() {
  for (auto& sh : SH_ANIM_ARR) {
    if (!sh) continue;
    sh->setVisible(false);
    Tutility::toEnabled(sh, false);
    Tutility::_stopAllMovieClips(sh);
  }
  if (std::size_t(pageNo) < SH_ANIM_ARR.size())
    if (auto& sh = SH_ANIM_ARR[std::size_t(pageNo)]) {
      sh->setVisible(true);
      sh->gotoAndStop(1);
      Tutility::_playAllMovieClips(sh);
    }
}

// ---------------------------------------------------------------- frames

void SelectScene::play_loop() {
  // Taken and cleared before any early return, so a header tap made during an animation or under a
  // popup is dropped and does not fire later. The arrow and dot latches are kept until settled()
  // reads them.
  const int flg = btnFlg;
  btnFlg = 0;
  // This popup is ticked without holding up the scene, unlike the next two, which stop the frame
  // here while their state is above 0.
  if (kinoraPop) kinoraPop->_loop();
  if (reviewPop) {
    reviewPop->_loop();
    if (reviewPop->getIsStat() > 0) return;
  }
  if (kokutiPop) {
    kokutiPop->_loop();
    if (kokutiPop->getIsStat() > 0) return;
  }
  if (!main) return;
  auto pg = page(pageNo);
  const int fps = main->fps;
  switch (stepStat) {
    case STEP_CLEAR_CHECK:
      // Counting from 0 at 30 frames a second, the 15th call gets through. The count is not
      // cleared by a page switch, so pages turned to later are checked without this wait.
      if (++stepDelay < int(fps * 0.5)) return;
      if (pg && pg->clearTaikiCheck()) {
        stepDelay = 0;
        stepStat = STEP_CLEAR_TAIKI;
      } else {
        stepStat = STEP_KAIHO_CHECK;
      }
      return;
    case STEP_CLEAR_TAIKI:
      if (pg) pg->_loop();
      // The delay counts only once the page reports its stamp finished, which leaves a pause
      // before the unlock check.
      if (!pg || pg->selectSceneClearTaikiFlg == 0) {
        if (++stepDelay >= int(fps * 0.5)) stepStat = STEP_KAIHO_CHECK;
      }
      return;
    case STEP_KAIHO_CHECK:
      if (pg && pg->kaihoTaikiCheck()) {
        stepStat = STEP_KAIHO_TAIKI;
        // visibleFlg is still 1 on the first page of a visit, whose arrows are already saved.
        // After a page switch it is 0, so the arrows are hidden only if there is an unlock to
        // play.
        if (visibleFlg == 0) setIntroMode();
      } else {
        finishIntro();
      }
      return;
    case STEP_KAIHO_TAIKI:
      if (pg) pg->_loop();
      if (!pg || pg->selectSceneKaihoTaikiFlg == 0) finishIntro();
      return;
    case STEP_ALL_CLEAR:
      settled(flg);
      return;
    default:
      return;
  }
}

// The single way into STEP_ALL_CLEAR. It enables the page that startPageSwitch disabled and
// restores the arrows if they were hidden. The review is tried first because tryKokuti gives way
// to an open one.
void SelectScene::finishIntro() {
  stepStat = STEP_ALL_CLEAR;
  if (auto pg = page(pageNo)) {
    Tutility::toEnabled(pg, true);
    pg->animEnd();
  }
  if (visibleFlg == 1) {
    if (leftBtn) leftBtn->setVisible(leftBtnVisible);
    if (rightBtn) rightBtn->setVisible(rightBtnVisible);
    Tutility::toEnabled(footerMC, true);
    visibleFlg = 0;
  }
  trace("select.settled", {{"page", std::to_string(pageNo)}});
  tryReview();
  tryKokuti();
}

// The popup is created the first time it is due and reused after that. Adding it again on opening
// brings it in front of whatever was added since.
void SelectScene::tryReview() {
  if (!main || !main->adManager || !main->adManager->sinsaCheck()) return;
  if (!main->pro || !main->pro->getReviewTiming()) return;
  if (!reviewPop) {
    reviewPop = ReviewPop::create();
    if (!reviewPop) return;
    reviewPop->setPosition(0, 0);
    addChild(reviewPop);
  }
  reviewPop->_open();
  addChild(reviewPop);
}

void SelectScene::tryKokuti() {
  if (!main || !main->pro) return;
  if (reviewPop && reviewPop->getIsStat() > 0) return;
  // Once this flag is above 0, the notice is offered only while page 6 or 7 is showing.
  if (main->pro->getFirstKokutiFlg() > 0 && pageNo != 6 && pageNo != 7) return;
  if (!main->pro->getKokutiTiming()) return;
  if (!kokutiPop) {
    kokutiPop = KokutiPop::create();
    if (!kokutiPop) return;
    kokutiPop->setPosition(0, 0);
    addChild(kokutiPop);
  }
  // Reached only when the popup exists, so a failed create leaves the flag as it was.
  main->pro->firstEndKokutiFlg();
  kokutiPop->_open();
  addChild(kokutiPop);
}

// pageNo changes at once, while moveFlg and moveFlgOld keep the pair for settled() to animate. A
// missing target changes nothing. Both arrows are shown first and the one at the end is then
// hidden: going from page 2 to 3 of 3 leaves only the left.
void SelectScene::startPageSwitch(int newPage) {
  auto oldPg = page(pageNo);
  auto newPg = page(newPage);
  if (!newPg) return;
  if (leftBtn) leftBtn->setVisible(true);
  if (rightBtn) rightBtn->setVisible(true);
  if (footerMC) footerMC->dotAnimEnd(pageNo);
  Tutility::toEnabled(oldPg, false);
  const int old = pageNo;
  pageNo = newPage;
  if (footerMC) footerMC->dotAnimStart(pageNo);
  Tutility::toEnabled(newPg, false);
  moveFlg = newPage;
  moveFlgOld = old;
  // Stays hidden until the old page has closed, and disabled until finishIntro.
  newPg->setVisible(false);
  newPg->setPosition(320, defaultPageY);
  newPg->animEnd();
  if (oldPg) oldPg->wakuAnimSet(PageMC::ANIM_CLOSE);
  if (newPage == 1 && leftBtn) leftBtn->setVisible(false);
  if (newPage == PAGE_MAX && rightBtn) rightBtn->setVisible(false);
  trace("select.page", {{"from", std::to_string(old)}, {"to", std::to_string(newPage)}});
}

void SelectScene::settled(int flg) {
  // 1. A page switch runs: the old page closes, then the new one opens.
  if (moveFlg > 0) {
    auto closing = page(moveFlgOld);
    auto opening = page(moveFlg);
    if (closing) closing->_loop();
    if (opening) opening->_loop();
    if (closing && closing->getAnimStat() == PageMC::ANIM_DONE) {
      closing->setVisible(false);
      closing->setX(2000);
      // This relies on animEnd() clearing ANIM_DONE; otherwise the block would run again next
      // frame and restart the opening animation.
      closing->animEnd();
      if (opening) {
        opening->setVisible(true);
        opening->wakuAnimSet(PageMC::ANIM_OPEN);
      }
    }
    if (!opening || opening->getAnimStat() == PageMC::ANIM_DONE) {
      if (opening) opening->animEnd();
      moveFlg = 0;
      moveFlgOld = 0;
      // The new page now goes through the stamp and unlock checks before settled() runs again.
      stepStat = STEP_CLEAR_CHECK;
      stopPlayShAnim();
    }
    return;
  }

  // 2. At most one frame is selected in the whole scene.
  for (std::size_t p = 1; p < PAGE_ARR.size(); ++p) {
    // The first page that reports a touch wins and clears the selection on the others. The scan
    // stops there, so another page's flag waits for a later frame.
    auto& pg = PAGE_ARR[p];
    if (!pg || pg->touchUpFlg == 0) continue;
    pg->touchUpFlg = 0;
    for (std::size_t q = 1; q < PAGE_ARR.size(); ++q)
      if (q != p && PAGE_ARR[q]) PAGE_ARR[q]->wakuAllStop();
    break;
  }

  // 3. Arrows; an arrow beats a dot of the same frame.
  bool switched = false;
  if (pageMoveFlg == 1 && pageNo != 1) {
    startPageSwitch(pageNo - 1);
    switched = true;
  } else if (pageMoveFlg == 2 && pageNo != PAGE_MAX) {
    startPageSwitch(pageNo + 1);
    switched = true;
  }
  pageMoveFlg = 0;
  // Without this the dot would start a second switch in the same frame and overwrite the pair of
  // pages just set.
  if (switched) pageJumpFlg = 0;

  // 4. Dots.
  if (pageJumpFlg > 0 && pageJumpFlg != pageNo && pageJumpFlg <= PAGE_MAX) startPageSwitch(pageJumpFlg);
  pageJumpFlg = 0;

  // 5. Selection and entry on the current page.
  bool leaving = false;
  // If a switch began above, this is already the incoming page.
  if (auto pg = page(pageNo)) {
    pg->_loop();
    if (pg->touchNo > 0) {
      const int n = pg->touchNo;
      // Stored before the scene change, because _remove reads the tag of this number. gameMoveFlg
      // tells _remove that a stage, and not the album, is being entered.
      if (main->pro) main->pro->setStageSelectNo(n);
      gameMoveFlg = 1;
      trace("select.enter", {{"stage", std::to_string(n)}});
      leaving = true;
      if (main->sceneController) main->sceneController->toScene<GameScene>();
    }
    pg->touchNo = 0;
  }

  // 6. Header buttons (none once the scene is being left).
  if (!leaving) {
    switch (flg) {
      case BTN_SERIES:
        if (!kinoraPop) {
          kinoraPop = KinoraPop::create();
          if (kinoraPop) {
            kinoraPop->setPosition(0, 0);
            addChild(kinoraPop);
          }
        }
        if (kinoraPop) {
          kinoraPop->_open();
          addChild(kinoraPop);
        }
        break;
      case BTN_SOUND:
        toggleSound();
        break;
      case BTN_STICKER:
        if (main->sceneController) main->sceneController->toScene<StickerScene>();
        break;
      default:
        break;
    }
  }

  // 7. The deferred save: the stamps' and unlocks' states are written here.
  if (main->pro) main->pro->_loop();
}

// 1 means muted, and frame 2 of the button shows it, the same mapping as in _start.
void SelectScene::toggleSound() {
  const int ng = main->getSoundNg() == 1 ? 0 : 1;
  main->setSoundNg(ng);
  if (main->soundMaster) main->soundMaster->setMuted(ng == 1);
  if (soundBtn) soundBtn->gotoAndStop(ng == 1 ? 2 : 1);
}

// ---------------------------------------------------------------- leaving

void SelectScene::_remove() {
  removePlayLoop();
  dropTouches();
  stopAds();
  // Going to the album leaves gameMoveFlg at 0, so the music is not faded there.
  if (gameMoveFlg == 1 && isOwnMusicTag(chosenTag()) && main && main->soundMaster) main->soundMaster->stopFadeBGM(500);
  Tutility::_stopAllMovieClips(this);
}

void SelectScene::_delete() {
  Tutility::_stopAllMovieClips(this);
  dropTouches();
  // Must run while the button pointers are still set; the resets below clear them.
  if (main && main->buttonManager)
    for (auto* b : {leftBtn.get(), rightBtn.get(), seriesBtn.get(), soundBtn.get(), stickerBtn.get()})
      if (b) main->buttonManager->removeEventListenerAll(b);
  for (auto& pg : PAGE_ARR) {
    if (!pg) continue;
    pg->_remove();
    removeChild(pg.get());
  }
  PAGE_ARR.clear();
  if (footerMC) footerMC->_remove();
  for (auto& sh : SH_ANIM_ARR) {
    if (!sh) continue;
    sh->setVisible(false);
    Tutility::toEnabled(sh, false);
    Tutility::_stopAllMovieClips(sh);
  }
  SH_ANIM_ARR.clear();
  if (reviewPop) {
    reviewPop->_remove();
    removeChild(reviewPop.get());
  }
  if (kokutiPop) {
    kokutiPop->_remove();
    removeChild(kokutiPop.get());
  }
  if (kinoraPop) {
    kinoraPop->_remove();
    removeChild(kinoraPop.get());
  }
  reviewPop.reset();
  kokutiPop.reset();
  kinoraPop.reset();
  headerMC.reset();
  seriesBtn.reset();
  soundBtn.reset();
  stickerBtn.reset();
  backBtn.reset();
  footerMC.reset();
  leftBtn.reset();
  rightBtn.reset();
  removeChildren();
}
