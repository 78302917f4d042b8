/*
 * Shows the hints of the current stage and sells the first locked one for a reward video. _open
 * reads the stage's numbers and layout turns them into texts or one buy button. A press waits in
 * btnFlg until _loop opens the unlock dialog; that dialog's adFlg then makes _loop start the video
 * or open the no-video notice. adCallBack stores the unlock and runs layout again. selectHintNo
 * carries the chosen hint from the press to the callback.
 */
#include "game/pop/HintPop.h"

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/pop/KaihoPop.h"
#include "game/pop/NoAdPop.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/ButtonManager.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"
#include "runtime/text_field.h"

namespace {
// Names the parts the constructor and layout look up by path, so a renamed part has to change in
// both places.
const rt::AssetNeeds kNeeds{{
    .symbol = HintPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._closeBtn", "_dialogMC._hint1Btn", "_dialogMC._hint1Btn._noTxt",
              "_dialogMC._hint1Btn._hintTxt", "_dialogMC._hint2Btn", "_dialogMC._hint2Btn._noTxt",
              "_dialogMC._hint2Btn._hintTxt", "_dialogMC._hint3Btn", "_dialogMC._hint3Btn._noTxt",
              "_dialogMC._hint3Btn._hintTxt"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "HintPop",
}};

// Never returns null: without Main or the art it makes a bare T, which is why callers use the
// result unchecked.
template <class T>
std::shared_ptr<T> makeDialog(Main* main, const std::string& symbol) {
  std::shared_ptr<T> d;
  if (main) d = main->runtime().library().createAs<T>(symbol);
  if (!d) {
    rt::logMessage("HintPop: no dialog art " + symbol + "; an empty dialog stands in");
    d = std::make_shared<T>();
  }
  if (d->name().empty()) d->setName(symbol);
  return d;
}
}  // namespace

// Has to run before makeDialog asks the library for the nested dialogs as their own classes.
void HintPop::registerClasses(rt::Library& lib) {
  lib.registerClass<HintPop>(SYMBOL);
  lib.registerClass<KaihoPop>(KaihoPop::SYMBOL);
  lib.registerClass<NoAdPop>(NoAdPop::SYMBOL);
}

HintPop::HintPop() {
  setVisible(false);
  for (int i = 1; i <= HINT_MAX; ++i) {
    // The arrays have HINT_MAX + 1 slots so that the hint number is the index; slot 0 stays empty.
    hintBtns[std::size_t(i)] = find<rt::Clip>("_dialogMC._hint" + std::to_string(i) + "Btn");
    if (auto& b = hintBtns[std::size_t(i)]) {
      for (const char* t : {"_noTxt", "_hintTxt"})
        if (auto f = b->findPath(t)) Tutility::toEnabled(f, false);
    }
  }
  addCloseButton(findPath("_dialogMC._closeBtn"), latch(BTN_CLOSE), 0.9);
}

void HintPop::_open() {
  openCommon();
  stageNo = main && main->pro ? main->pro->getStageSelectNo() : 0;
  Tables* t = main ? main->_tables.get() : nullptr;
  // The clamp keeps the count within the three buttons: a table value of 5 becomes 3, and -1
  // becomes 0.
  hintNum = t ? std::clamp(t->getHintNum(stageNo), 0, HINT_MAX) : 0;
  // Unlock flags are kept under this number, while the hint texts are looked up by stageNo.
  saveKanriNo = t ? t->getSaveKanriNo(stageNo) : 0;
  layout();
}

// Unlocked hints show their text until the first locked one ends the loop. With three hints and
// only hint 1 unlocked, hint 1 shows text, hint 2 is the buy button and hint 3 stays hidden.
void HintPop::layout() {
  ButtonManager* bm = main ? main->buttonManager.get() : nullptr;
  for (int i = 1; i <= HINT_MAX; ++i)
    if (auto& b = hintBtns[std::size_t(i)]) {
      // Layout runs again after an unlock, so old handlers go first; otherwise the hint just
      // bought would still react as a buy button.
      if (bm) bm->removeEventListenerAll(b);
      b->setVisible(false);
    }
  Tables* t = main ? main->_tables.get() : nullptr;
  for (int i = 1; i <= HINT_MAX; ++i) {
    auto& b = hintBtns[std::size_t(i)];
    hintFlg[std::size_t(i)] = main && main->pro ? main->pro->getHintKaihoFlg(saveKanriNo, i) : 0;
    auto noTxt = b ? b->find<rt::TextField>("_noTxt") : nullptr;
    auto hintTxt = b ? b->find<rt::TextField>("_hintTxt") : nullptr;
    if (hintFlg[std::size_t(i)] == 1) {
      // A missing button still counts as an unlocked hint, so the loop goes on to the next one.
      if (!b) continue;
      b->setVisible(true);
      b->gotoAndStop(std::min(2, b->totalFrames()));
      if (noTxt) {
        noTxt->setText("ヒント " + std::to_string(i));
        noTxt->setVisible(true);
      }
      if (hintTxt) {
        hintTxt->setText(t ? t->getHintContent(stageNo, i) : "");
        hintTxt->setVisible(true);
      }
      continue;
    }
    if (i <= hintNum) {
      if (b) {
        b->setVisible(true);
        b->gotoAndStop(1);
        // The latched code is the hint number itself, 1 to 3, which is why BTN_CLOSE starts at 4.
        if (bm) bm->addEventListenerDownUp(b, latch(i), 0.9, i);
        if (noTxt) noTxt->setVisible(false);
        if (hintTxt) hintTxt->setVisible(false);
      }
      // Only the first locked hint can be bought; those after it stay hidden.
      break;
    }
  }
}

void HintPop::openNoAd() {
  if (!noAdPopMC) {
    noAdPopMC = makeDialog<NoAdPop>(main, NoAdPop::SYMBOL);
    addChild(noAdPopMC);
  }
  noAdPopMC->_open();
}

// While the popup animates neither the nested dialogs nor btnFlg are looked at, so a press is kept
// until the animation ends.
bool HintPop::_loop() {
  if (stat == 0) return false;
  if (isPlaying()) return true;
  if (kaihoPopMC) {
    kaihoPopMC->_loop();
    if (kaihoPopMC->adFlg == 1) {
      VideoRewardBase* video = main ? main->videoRewards.get() : nullptr;
      if (video && video->isAdAvailable()) {
        // Must come before playAd: the callback enables the button again, and one arriving at once
        // would otherwise be undone.
        kaihoPopMC->changeAdBtnEnabled(false);
        if (main) main->runtime().trace().event("hint.video", {{"hint", std::to_string(selectHintNo)}});
        std::weak_ptr<rt::DisplayObject> weakSelf = weak_from_this();
        // The weak guard: a provider calling back after the play scene was torn down finds
        // nothing to touch.
        video->playAd([this, weakSelf](const std::string& r) {
          if (weakSelf.lock()) adCallBack(r);
        });
      } else {
        kaihoPopMC->closeCommon();
        openNoAd();
      }
      // Without this the next tick would take the same press for a new one and start another
      // video.
      if (kaihoPopMC) kaihoPopMC->adFlg = 0;
    }
  }
  if (noAdPopMC) noAdPopMC->_loop();
  int code = btnFlg;
  btnFlg = 0;
  if (code >= 1 && code <= HINT_MAX) {
    if (!kaihoPopMC) {
      kaihoPopMC = makeDialog<KaihoPop>(main, KaihoPop::SYMBOL);
      addChild(kaihoPopMC);
    }
    kaihoPopMC->_open();
    selectHintNo = code;
  } else if (code == BTN_CLOSE) {
    closeCommon();
  }
  return true;
}

// The ad button comes back for every result; one that is neither finished nor failed leaves the
// unlock dialog open for another try.
void HintPop::adCallBack(const std::string& result) {
  if (main) main->runtime().trace().event("hint.video_result", {{"result", result}, {"hint", std::to_string(selectHintNo)}});
  if (kaihoPopMC) kaihoPopMC->changeAdBtnEnabled(true);
  if (result == VideoRewardBase::VIDEO_FINISHED) {
    // A reward with no hint under way (a late or repeated callback) unlocks nothing.
    if (selectHintNo >= 1 && selectHintNo <= HINT_MAX && main && main->pro)
      main->pro->setHintKaihoFlg(saveKanriNo, selectHintNo);
    // Needs the flag stored just above: the bought hint turns to text and the next locked one
    // becomes the button.
    layout();
    // Zero fails the range check above, so a second finished callback unlocks nothing.
    selectHintNo = 0;
    if (kaihoPopMC) kaihoPopMC->dogaCloseCommon();
    if (main && main->adManager && main->adManager->interAdMC) main->adManager->interAdMC->timeReset();
  } else if (result == VideoRewardBase::VIDEO_FAILED) {
    if (kaihoPopMC) kaihoPopMC->closeCommon();
    openNoAd();
  }
}

void HintPop::_remove() {
  // These plain pointers stay valid because the owning members are reset only further down.
  for (auto* d : {static_cast<BasePop*>(kaihoPopMC.get()), static_cast<BasePop*>(noAdPopMC.get())})
    if (d) {
      d->_remove();
      removeChild(d);
    }
  if (main && main->buttonManager)
    for (int i = 1; i <= HINT_MAX; ++i)
      if (auto& b = hintBtns[std::size_t(i)]) main->buttonManager->removeEventListenerAll(b);
  for (auto& b : hintBtns) b.reset();
  kaihoPopMC.reset();
  noAdPopMC.reset();
  BasePop::_remove();
}
