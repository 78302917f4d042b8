#include "game/scenes/TitleScene.h"

#include "game/main/Main.h"
#include "game/main/ShellDeps.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "runtime/text_field.h"

TitleScene::TitleScene() {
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

void TitleScene::_start() {
  Main* main = Main::getInstance();
  addPlayLoop();
  if (auto* am = main ? main->adManager.get() : nullptr) {
    if (am->zengamenCnt == 0) am->_start_jishaZengamen();
    if (main->ad_fotter) main->ad_fotter->_reload_sec_over();
    if (main->ad_rectan_600) main->ad_rectan_600->_reload_sec_over();
  }
}

void TitleScene::play_loop() { ++loopCount; }

void TitleScene::_remove() {
  removePlayLoop();
  Main* main = Main::getInstance();
#if HAVE_MY_CLICK_MANAGER
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
#endif
  if (main && main->adManager) main->adManager->_adStopAll();
  stop();
}

void TitleScene::_delete() { removeChildren(); }

void TitleScene::_taiki() {
  removePlayLoop();
  if (Main* main = Main::getInstance(); main && main->adManager) main->adManager->_adStopAll();
}

void TitleScene::_fukki() { addPlayLoop(); }

void TitleScene::_chudan() { removePlayLoop(); }

void TitleScene::_active() { addPlayLoop(); }
