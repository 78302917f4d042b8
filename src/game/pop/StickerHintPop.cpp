/*
 * Runs a popup for one sticker whose look follows the sticker's saved state and whose presses
 * arrive as codes in btnFlg. _open loads the number, hint and stage, refresh chooses between the
 * look for buying and the look for a bought hint, and _loop serves presses once a frame. A hint
 * press opens a child unlock dialog; its request starts a reward video, whose answer comes later
 * through adCallBack, which may change the saved state and then calls refresh again. The child
 * dialogs are made on first use and ticked from this popup's _loop.
 */
#include "game/pop/StickerHintPop.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/pop/KaihoPop.h"
#include "game/pop/NoAdPop.h"
#include "game/scenes/GameScene.h"
#include "game/system/ButtonManager.h"
#include "game/system/SceneController.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StickerHintPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._hintBtn", "_dialogMC._gotoStickerBtn", "_dialogMC._closeBtn",
              "_dialogMC._noTxt", "_dialogMC._hintTxt", "_dialogMC._stageTxt"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "StickerHintPop",
}};
const rt::AssetNeeds kGotoNeeds{{
    .symbol = "StickerHintGotoBtn",
    .paths = {},
    .labels = {},
    .minFrames = 2,
    .bitmaps = {},
    .sounds = {},
    .owner = "StickerHintPop",
}};

// Falls back to a bare T when there is no Main or the library has no such symbol, so callers get a
// non-null dialog and can open it without a check.
template <class T>
std::shared_ptr<T> makeDialog(Main* main, const std::string& symbol) {
  std::shared_ptr<T> d;
  if (main) d = main->runtime().library().createAs<T>(symbol);
  if (!d) {
    rt::logMessage("StickerHintPop: no dialog art " + symbol + "; an empty dialog stands in");
    d = std::make_shared<T>();
  }
  if (d->name().empty()) d->setName(symbol);
  return d;
}
}  // namespace

// The child dialogs are registered along with the popup, because makeDialog asks the library for
// them by these symbols.
void StickerHintPop::registerClasses(rt::Library& lib) {
  lib.registerClass<StickerHintPop>(SYMBOL);
  lib.registerClass<KaihoPop>(KaihoPop::SYMBOL);
  lib.registerClass<NoAdPop>(NoAdPop::SYMBOL);
}

StickerHintPop::StickerHintPop() {
  setVisible(false);
  _dialogMC = find<rt::Clip>("_dialogMC");
  _hintBtn = find<rt::Clip>("_dialogMC._hintBtn");
  _gotoStickerBtn = find<rt::Clip>("_dialogMC._gotoStickerBtn");
  _noTxt = find<rt::TextField>("_dialogMC._noTxt");
  _hintTxt = find<rt::TextField>("_dialogMC._hintTxt");
  _stageTxt = find<rt::TextField>("_dialogMC._stageTxt");
  for (auto& t : {_noTxt, _hintTxt, _stageTxt})
    if (t) t->setMouseEnabled(false);
  // Frame 2 goes with the disabled button and frame 1 with the enabled one; refresh keeps the two
  // in step.
  if (_gotoStickerBtn) _gotoStickerBtn->gotoAndStop(2);
  if (main && main->buttonManager) {
    if (_hintBtn) main->buttonManager->addEventListenerDownUp(_hintBtn, latch(BTN_HINT), 0.9);
    if (_gotoStickerBtn) main->buttonManager->addEventListenerDownUp(_gotoStickerBtn, latch(BTN_GOTO), 0.9);
  }
  addCloseButton(find<rt::Clip>("_dialogMC._closeBtn"), latch(BTN_CLOSE), 0.9);
}

StickerHintPop::~StickerHintPop() = default;

void StickerHintPop::trace(const std::string& event, const std::string& key, const std::string& value) {
  if (Main* m = Main::getInstance())
    m->runtime().trace().event(event, {{"sticker", std::to_string(stickerNo)}, {key, value}});
}

// The sound, texts and numbers are set first and refresh runs last, because it reads both
// stickerNo and stageNo. stageNo falls back to 0 beforehand, so without tables the stage of the
// sticker shown before does not linger.
void StickerHintPop::_open(int n) {
  openCommon();
  if (main && main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
  stickerNo = n;
  if (_noTxt) _noTxt->setText(Pro::hoseiStickerNo(n));
  stageNo = 0;
  if (main && main->_tables) {
    if (_hintTxt) _hintTxt->setText(main->_tables->getStickerHint(n));
    stageNo = main->_tables->getStickerStageNo(n);
  }
  // Stage 12 reads "< 第12話 >".
  if (_stageTxt) _stageTxt->setText("< 第" + std::to_string(stageNo) + "話 >");
  refresh();
}

// Puts back the look of an unbought hint first and then applies the state, so it can run any
// number of times, from _open as well as after a reward.
void StickerHintPop::refresh() {
  if (_hintTxt) _hintTxt->setVisible(false);
  if (_stageTxt) _stageTxt->setVisible(false);
  if (_hintBtn) _hintBtn->setVisible(true);
  if (_gotoStickerBtn) {
    Tutility::toEnabled(_gotoStickerBtn, false);
    _gotoStickerBtn->gotoAndStop(2);
  }
  // Without save data the sticker counts as state 0, the one in which the hint can be bought.
  const int state = main && main->pro ? main->pro->getStickerStat(stickerNo) : 0;
  if (state == 0) {
    Tutility::toEnabled(_hintBtn, true);
  } else if (state == Tables::STICKER_STEP_HINT_KAIHO) {
    if (_hintBtn) {
      Tutility::toEnabled(_hintBtn, false);
      _hintBtn->setVisible(false);
    }
    if (_hintTxt) _hintTxt->setVisible(true);
    if (_stageTxt) _stageTxt->setVisible(true);
    // The hint may belong to a stage the player has not reached; the button then stays disabled on
    // frame 2.
    if (main && main->pro && main->pro->checkStageStat(stageNo) >= Tables::STEP_NEW && _gotoStickerBtn) {
      Tutility::toEnabled(_gotoStickerBtn, true);
      _gotoStickerBtn->gotoAndStop(1);
    }
  }
}

// Builds the dialog at the first press and reuses it afterwards.
void StickerHintPop::openKaiho() {
  if (!kaihoPop) {
    kaihoPop = makeDialog<KaihoPop>(main, KaihoPop::SYMBOL);
    addChild(kaihoPop);
    // The notice stays above the dialog.
    if (noAdPop) addChild(noAdPop);
  }
  kaihoPop->_open();
}

void StickerHintPop::openNoAd() {
  if (!noAdPop) {
    noAdPop = makeDialog<NoAdPop>(main, NoAdPop::SYMBOL);
    addChild(noAdPop);
  }
  noAdPop->_open();
}

// Returns false only while the popup is closed; otherwise it holds its owner's frame. The child
// dialogs are ticked before the popup's own press is served.
bool StickerHintPop::_loop() {
  if (stat == 0) return false;
  // A press made while the popup animates waits for the animation's end.
  if (isPlaying()) return true;
  if (kaihoPop) {
    kaihoPop->_loop();
    if (kaihoPop->adFlg > 0) {
      // Cleared before it is served, so one press asks for one video.
      kaihoPop->adFlg = 0;
      VideoRewardBase* video = main ? main->videoRewards.get() : nullptr;
      if (video && video->isAdAvailable()) {
        // Stays disabled while the video runs, so no second one can be started; adCallBack enables
        // it again.
        kaihoPop->changeAdBtnEnabled(false);
        trace("album.video", "state", "play");
        std::weak_ptr<rt::DisplayObject> weakSelf = weak_from_this();
        // A provider calling back after the album was torn down finds nothing to touch.
        video->playAd([this, weakSelf](const std::string& r) {
          if (weakSelf.lock()) adCallBack(r);
        });
      } else {
        trace("album.video", "state", "none");
        kaihoPop->closeCommon();
        openNoAd();
      }
    }
  }
  if (noAdPop) noAdPop->_loop();
  // The code is copied and cleared together, so a press is served once.
  const int code = btnFlg;
  btnFlg = 0;
  switch (code) {
    case BTN_HINT:
      openKaiho();
      break;
    case BTN_CLOSE:
      closeCommon();
      break;
    case BTN_GOTO:
      // The stage number must be stored before the scene changes, because GameScene reads it from
      // there when it starts.
      if (main && main->pro) main->pro->setStageSelectNo(stageNo);
      trace("album.stage", "stage", std::to_string(stageNo));
      if (main && main->sceneController) main->sceneController->toScene<GameScene>();
      break;
    default:
      break;
  }
  return true;
}

// Takes the provider's answer, possibly many frames after the press. A result that is neither
// finished nor failed only gives the button back, so the player can try again.
void StickerHintPop::adCallBack(const std::string& result) {
  trace("album.video_result", "result", result);
  if (kaihoPop) kaihoPop->changeAdBtnEnabled(true);
  // The dialog may have been closed by hand while the video ran: it is not closed twice.
  const bool dialogOpen = kaihoPop && kaihoPop->getIsStat() == 1;
  if (result == VideoRewardBase::VIDEO_FINISHED) {
    // The reward buys the hint of a sticker not owned; a late or repeated reward never takes an
    // owned sticker back to its hint.
    if (main && main->pro && main->pro->getStickerStat(stickerNo) < Tables::STICKER_STEP_HINT_KAIHO)
      main->pro->setStickerHintKaiho(stickerNo);
    if (dialogOpen) kaihoPop->dogaCloseCommon();
    // Runs even when the dialog is already closed, so the bought hint shows at once.
    refresh();
  } else if (result == VideoRewardBase::VIDEO_FAILED) {
    if (dialogOpen) kaihoPop->closeCommon();
    openNoAd();
  }
}

// The children go first, and the listeners come off while the button pointers are still held; the
// base class cleans up last.
void StickerHintPop::_remove() {
  for (auto* d : {static_cast<BasePop*>(kaihoPop.get()), static_cast<BasePop*>(noAdPop.get())}) {
    if (!d) continue;
    d->_remove();
    removeChild(d);
  }
  kaihoPop.reset();
  noAdPop.reset();
  if (main && main->buttonManager)
    for (auto& b : {_hintBtn, _gotoStickerBtn})
      if (b) main->buttonManager->removeEventListenerAll(b);
  _hintBtn.reset();
  _gotoStickerBtn.reset();
  _dialogMC.reset();
  _noTxt.reset();
  _hintTxt.reset();
  _stageTxt.reset();
  BasePop::_remove();
}
