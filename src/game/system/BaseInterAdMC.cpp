/*
 * Shows and closes the interstitial and counts the idle frames after which it opens by itself.
 * _ini has to run once after construction to make the slot and register loop, which calls
 * startHouchiDisp when the count reaches its limit. startDisp is the direct way in, and both share
 * openCommon. The count and its settings live in AdManager. onClose stops the overlay and resumes
 * the other slots, while _stop alone leaves them suspended.
 */
#include "game/system/BaseInterAdMC.h"

#include <cmath>

#include "game/main/Main.h"
#include "game/lib/SoundMaster.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/MyClickManager.h"

BaseInterAdMC::BaseInterAdMC(std::string u) : url(std::move(u)) {
  main_ = Main::getInstance();
  adManager_ = main_ ? main_->adManager.get() : nullptr;
  setVisible(false);
  stop();
}

BaseInterAdMC::~BaseInterAdMC() {
  if (loopId_ && frames_) frames_->removeHandler(loopId_);
}

// Kept apart from the constructor because shared_from_this works only once a shared pointer owns
// the object. adDummyMC must be set beforehand if the page is to take its size and place.
void BaseInterAdMC::_ini() {
  int w = adDummyMC ? int(adDummyMC->width()) : 600;
  int h = adDummyMC ? int(adDummyMC->height()) : 500;
  ad = std::make_shared<Ad>(main_, adManager_, url, 60, w, h, "ad_houchi");
  ad->_reload();
  ad->shurui = 1;
  if (adDummyMC) ad->_set_position(*adDummyMC);
  if (!main_) return;
  main_->addChild(shared_from_this());
  // The weak pointer keeps the frame handler from holding the overlay alive, so the destructor can
  // run and remove the handler.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  frames_ = &main_->runtime().frames();
  loopId_ = frames_->addHandler([self] {
    if (auto s = self.lock()) static_cast<BaseInterAdMC*>(s.get())->loop();
  });
}

void BaseInterAdMC::loop() {
  if (!main_ || !adManager_) return;
  if (main_->chudanFlg == 1) return;
  if (changeFlg == 1) {
    changeFlg = 0;
    adManager_->houchiFPSCntNow = 0;
    if (main_->myClickManager) {
      // Every press anywhere in the game, and every drag of a held finger, clears the count.
      AdManager* am = adManager_;
      // Removing first leaves one set of listeners however often idle opening is switched on.
      main_->myClickManager->removeEventListener(main_);
      main_->myClickManager->addEventListenerMove(main_, [am](const rt::PointerEvent&) { am->houchiFPSCntNow = 0; });
      main_->myClickManager->addEventListenerDown(main_, [am](const rt::PointerEvent&) { am->houchiFPSCntNow = 0; });
    }
  } else if (changeFlg == 2) {
    changeFlg = 0;
    adManager_->houchiFPSCntNow = 0;
    if (main_->myClickManager) main_->myClickManager->removeEventListener(main_);
  }
  if (dispFlg == 1) return;
  // Frames under a video count as little as those of a suspended app.
  if (adManager_->houchiFPSCntMax == 0 || !adManager_->houchiOn || !adManager_->sinsaCheck() ||
      adManager_->_is_disp_jishaZengamen() || adManager_->_is_disp_video())
    return;
  // The returns above hold the count where it is instead of clearing it, so idle time goes on from
  // there afterwards.
  ++adManager_->houchiFPSCntNow;
  if (adManager_->houchiFPSCntNow >= adManager_->houchiFPSCntMax) {
    if (startHouchiDisp()) {
      adManager_->houchiFPSCntNow = 0;
      adManager_->warapCallInterFunctionStart(false, 1);
    }
  }
}

void BaseInterAdMC::openCommon() {
  if (ad) ad->_reload_sec_over();
  // Closing a shown overlay resumes the slots, so they are suspended only after both closings.
  adManager_->_stop_jishaWall();
  adManager_->_stop_jishaZengamen();
  adManager_->_adChudanAll();
  dispFlg = 1;
  setVisible(true);
  if (ad) ad->_start(adDummyMC.get());
  if (main_) main_->addChild(shared_from_this());
  if (closeBtn && main_->myClickManager) {
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    main_->myClickManager->removeEventListener(closeBtn);
    main_->myClickManager->addEventListener(closeBtn, [self](const rt::PointerEvent&) {
      if (auto s = self.lock()) static_cast<BaseInterAdMC*>(s.get())->onClose();
    });
  }
}

bool BaseInterAdMC::startDisp() {
  if (!adManager_ || !adManager_->sinsaCheck()) return false;
  houtiDisp = 0;
  if (dispFlg == 1) return true;
  openCommon();
  return true;
}

bool BaseInterAdMC::startHouchiDisp() {
  if (!adManager_ || !adManager_->sinsaCheck()) return false;
  adManager_->houchiFPSCntNow = 0;
  if (dispFlg == 1) {
    houtiDisp = 1;
    return true;
  }
  openCommon();
  houtiDisp = 1;
  if (main_ && main_->soundMaster) main_->soundMaster->chudanBGM();
  return true;
}

void BaseInterAdMC::onClose() {
  // Must come before _stop, which clears houtiDisp; otherwise the music paused by an idle opening
  // would not start again.
  if (houtiDisp == 1 && main_ && main_->soundMaster) main_->soundMaster->rePlayBGM();
  _stop();
  if (adManager_) adManager_->_adActiveAll();
}

void BaseInterAdMC::_stop() {
  // This guard lets the end hook run once per showing. dispFlg is cleared before the hook is
  // called, so a hook that asks finds the interstitial closed.
  if (dispFlg != 1) return;
  setVisible(false);
  if (ad) {
    ad->_stop();
    ad->_chudan();
  }
  dispFlg = 0;
  houtiDisp = 0;
  if (adManager_) {
    adManager_->houchiFPSCntNow = 0;
    adManager_->wrapCallInterFunctionEnd();
  }
}

// The listeners are not touched here: changeFlg makes loop add or remove them on its next frame
// outside a suspend.
void BaseInterAdMC::setHouchiOn(bool on) {
  if (!adManager_) return;
  adManager_->houchiOn = on;
  if (!on) {
    adManager_->houchiFPSCntNow = 0;
    changeFlg = 2;
  } else {
    changeFlg = 1;
  }
}

bool BaseInterAdMC::getHouchiOn() const { return adManager_ && adManager_->houchiOn; }

void BaseInterAdMC::setHouchiDispSec(int seconds) {
  // The limit is in frames: 30 seconds at 60 frames per second give 1800. A limit of 0 turns idle
  // opening off.
  if (adManager_ && main_) adManager_->houchiFPSCntMax = seconds * main_->fps;
}

void BaseInterAdMC::setChudanFukkiOn(bool on) {
  if (adManager_) adManager_->chudanFukkiOn = on;
}

bool BaseInterAdMC::getChudanFukkiOn() const { return adManager_ && adManager_->chudanFukkiOn; }

void BaseInterAdMC::timeReset() {
  if (!adManager_) return;
  // The three measures restart together, so getLastInterChangeCnt and getLastInterSec both start
  // from 0 again along with the idle count.
  adManager_->kirikaeCntNow = 0;
  adManager_->lastCMTime = main_ ? main_->nowSec() : 0;
  adManager_->houchiFPSCntNow = 0;
}
