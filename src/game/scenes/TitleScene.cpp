/*
 * Puts a title clip and a small text field into the scene, then passes each tick on to the clip.
 * _start registers the tick, hides the text field, refreshes the ad slots and sets the clip's look
 * before it decides on the music. _remove ends the tick, touches and ads, and _delete releases the
 * children.
 */
#include "game/scenes/TitleScene.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/TitleMC.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "runtime/text_field.h"

TitleScene::TitleScene() {
  setName(CLASS_NAME);
  _titleMC = TitleMC::create();
  if (_titleMC) {
    _titleMC->setName("_titleMC");
    addChild(_titleMC);
  }
  _testTxt = std::make_shared<rt::TextField>();
  _testTxt->setName("_testTxt");
  _testTxt->setSize(20);
  _testTxt->setFieldWidth(300);
  _testTxt->setPosition(10, 10);
  addChild(_testTxt);
}

void TitleScene::_start() {
  Main* main = Main::getInstance();
  addPlayLoop();
  if (_testTxt) _testTxt->setVisible(false);
  if (main && main->adManager) {
    // Once a run, and again after a long stay in the background reset the count.
    if (main->adManager->zengamenCnt == 0) main->adManager->_start_jishaZengamen();
    if (main->ad_fotter) main->ad_fotter->_reload_sec_over();
    if (main->ad_rectan_600) main->ad_rectan_600->_reload_sec_over();
  }
  // play_loop and the getter read only titleMC, so ticks do nothing before this line, although
  // _titleMC has existed since the constructor.
  titleMC = _titleMC;
  if (titleMC) titleMC->titleTutorialSet();
  // The first launch is silent until the tutorial's end starts the music.
  const bool tutorial = main && main->pro && main->pro->getTutorialFlg();
  if (!tutorial && main && main->soundMaster) main->soundMaster->playBGM("BGM_MAIN");
}

void TitleScene::play_loop() {
  if (titleMC) titleMC->_loop();
}

void TitleScene::_remove() {
  removePlayLoop();
  dropTouches();
  stopAds();
  Tutility::_stopAllMovieClips(this);
}

void TitleScene::_delete() {
  Tutility::_stopAllMovieClips(this);
  dropTouches();
  if (_titleMC) {
    _titleMC->_remove();
    removeChild(_titleMC.get());
  }
  // Both pointers share ownership of one clip, so each has to be reset for the clip to be freed.
  _titleMC.reset();
  titleMC.reset();
  _testTxt.reset();
  removeChildren();
}
