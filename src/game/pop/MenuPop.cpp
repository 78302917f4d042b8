/*
 * Runs the in-game menu: hint, retry, stage select, share and close. The buttons only latch a
 * code, and _loop acts on it at the next tick. Retry and stage select change the scene from here,
 * while hint and share just set openFlg to 1 or 2 for other code to act on.
 */
#include "game/pop/MenuPop.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/SceneController.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{rt::AssetNeed{
    MenuPop::SYMBOL,
    {"_dialogMC", "_dialogMC._hintBtn", "_dialogMC._retryBtn", "_dialogMC._stageBtn", "_dialogMC._shareBtn",
     "_dialogMC._closeBtn"},
    {"POP_OPEN", "POP_CLOSE"},
    BasePop::FRAME_END,
    {},
    {"SE_BUTTON"},
    "MenuPop"}};
}

MenuPop::MenuPop() {
  dialogMC = find<rt::Container>("_dialogMC");
  // Without the dialog art or Main no button is looked up or registered.
  if (!dialogMC || !main) return;
  hintBtn = dialogMC->findPath("_hintBtn");
  retryBtn = dialogMC->findPath("_retryBtn");
  stageBtn = dialogMC->findPath("_stageBtn");
  shareBtn = dialogMC->findPath("_shareBtn");
  addCloseButton(dialogMC->findPath("_closeBtn"), latch(BTN_CLOSE), 0.9);
  if (auto* bm = main->buttonManager.get()) {
    if (hintBtn) bm->addEventListenerDownUp(hintBtn, latch(BTN_HINT), 0.9);
    // Retry and stage select sound from the menu itself, after the sound effects stop.
    if (retryBtn) {
      bm->addEventListenerDownUp(retryBtn, latch(BTN_RETRY), 0.9);
      bm->changeSoundEfect(retryBtn, "");
    }
    if (stageBtn) {
      bm->addEventListenerDownUp(stageBtn, latch(BTN_STAGE), 0.9);
      bm->changeSoundEfect(stageBtn, "");
    }
  }
  // Share is a plain tap: no press effect and no sound of its own.
  if (shareBtn && main->myClickManager)
    main->myClickManager->addEventListener(shareBtn, latch(BTN_SHARE));
}

void MenuPop::_open() { openCommon(); }

bool MenuPop::_loop() {
  if (stat == 0) return false;
  Main* m = main;
  // btnFlg is cleared only after the switch, because the shared retry and stage case reads it
  // again to tell the two apart.
  switch (btnFlg) {
    case BTN_CLOSE:
      closeCommon();
      break;
    case BTN_HINT:
      openFlg = 1;
      break;
    case BTN_RETRY:
    case BTN_STAGE:
      if (m && m->pro) {
        // The flags are set before toScene is called, so they are already in place when the change
        // begins. Only a retry sets the retry flag.
        m->pro->setSceneChangeTimingFlg("menu");
        if (btnFlg == BTN_RETRY) m->pro->setRetryFlg(1);
      }
      if (m && m->sceneController) {
        if (btnFlg == BTN_RETRY)
          m->sceneController->toScene<GameScene>();
        else
          m->sceneController->toScene<SelectScene>();
      }
      if (m && m->soundMaster) {
        // Stopping comes first; the other way round it would cut off the button sound started
        // here.
        m->soundMaster->stopSEAll();
        m->soundMaster->playSE("SE_BUTTON");
      }
      // No second press may land while the scene changes.
      if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(this);
      break;
    case BTN_SHARE:
      // Differs from the hint's 1, so the reader of openFlg can tell which was asked for; the menu
      // itself stays open.
      openFlg = 2;
      break;
    default:
      break;
  }
  btnFlg = 0;
  return true;
}

void MenuPop::_remove() {
  // The button manager needs the pointers to remove the handlers, so they are reset only
  // afterwards.
  if (main && main->buttonManager) {
    if (hintBtn) main->buttonManager->removeEventListenerAll(hintBtn);
    if (retryBtn) main->buttonManager->removeEventListenerAll(retryBtn);
    if (stageBtn) main->buttonManager->removeEventListenerAll(stageBtn);
  }
  hintBtn.reset();
  retryBtn.reset();
  stageBtn.reset();
  shareBtn.reset();
  dialogMC.reset();
  BasePop::_remove();
}
