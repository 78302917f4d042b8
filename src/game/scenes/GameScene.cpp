#include "game/scenes/GameScene.h"

#include "game/main/Main.h"
#include "game/main/ShellDeps.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "runtime/text_field.h"

GameScene::GameScene() {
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

void GameScene::_start() {
  Main* main = Main::getInstance();
  addPlayLoop();
  if (main && main->ad_fotter) main->ad_fotter->_start();
}

void GameScene::play_loop() { ++loopCount; }

void GameScene::_remove() {
  removePlayLoop();
  Main* main = Main::getInstance();
#if HAVE_MY_CLICK_MANAGER
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
#endif
  if (main && main->adManager) main->adManager->_adStopAll();
  stop();
}

void GameScene::_delete() { removeChildren(); }

void GameScene::_taiki() {
  removePlayLoop();
  if (Main* main = Main::getInstance(); main && main->adManager) main->adManager->_adStopAll();
}

void GameScene::_fukki() { addPlayLoop(); }

void GameScene::_chudan() { removePlayLoop(); }

void GameScene::_active() { addPlayLoop(); }
