#include "game/scenes/SelectScene.h"

#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/system/MyClickManager.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "runtime/text_field.h"

SelectScene::SelectScene() {
  setName(CLASS_NAME);
  auto label = std::make_shared<rt::TextField>();
  label->setName("_nameTxt");
  label->setText(CLASS_NAME);
  label->setSize(40);
  label->setFieldWidth(640);
  label->setAlign("center");
  label->setPosition(0, 520);
  addChild(label);
}

void SelectScene::_start() {
  Main* main = Main::getInstance();
  addPlayLoop();
  if (main && main->adManager && main->adManager->interAdMC) {
    // From the first visit of the select on, the idle and resume interstitials are on.
    main->adManager->interAdMC->setHouchiOn(true);
    main->adManager->interAdMC->setChudanFukkiOn(true);
  }
  if (main && main->ad_fotter) main->ad_fotter->_start();
}

void SelectScene::play_loop() { ++loopCount; }

void SelectScene::_remove() {
  removePlayLoop();
  Main* main = Main::getInstance();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
  if (main && main->adManager) main->adManager->_adStopAll();
  Tutility::_stopAllMovieClips(this);
}

void SelectScene::_delete() { removeChildren(); }

void SelectScene::_taiki() {
  removePlayLoop();
  if (Main* main = Main::getInstance(); main && main->adManager) main->adManager->_adStopAll();
}

void SelectScene::_fukki() { addPlayLoop(); }

void SelectScene::_chudan() { removePlayLoop(); }

void SelectScene::_active() { addPlayLoop(); }
