#include "game/scenes/StickerScene.h"

#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/system/MyClickManager.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "runtime/text_field.h"

StickerScene::StickerScene() {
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

void StickerScene::_start() {
  Main* main = Main::getInstance();
  addPlayLoop();
  if (main && main->ad_fotter) main->ad_fotter->_start();
}

void StickerScene::play_loop() { ++loopCount; }

void StickerScene::_remove() {
  removePlayLoop();
  Main* main = Main::getInstance();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
  if (main && main->adManager) main->adManager->_adStopAll();
  Tutility::_stopAllMovieClips(this);
}

void StickerScene::_delete() { removeChildren(); }

void StickerScene::_taiki() {
  removePlayLoop();
  if (Main* main = Main::getInstance(); main && main->adManager) main->adManager->_adStopAll();
}

void StickerScene::_fukki() { addPlayLoop(); }

void StickerScene::_chudan() { removePlayLoop(); }

void StickerScene::_active() { addPlayLoop(); }
