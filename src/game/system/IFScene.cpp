/*
 * Links a scene to the services reached through Main: frames, library, touches, ads, music and
 * trace. The helpers look Main up when called and skip what needs it when there is none. The play
 * loop is tracked by the handler id and the loop that issued it, so removal works without asking
 * Main again.
 */
#include "game/system/IFScene.h"

#include <vector>

#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "game/system/MyClickManager.h"
#include "runtime/library.h"
#include "runtime/log.h"

void IFScene::addPlayLoop() {
  if (loopId_ != 0) return;
  Main* main = Main::getInstance();
  if (!main) return;
  loop_ = &main->runtime().frames();
  // The scene must already be owned by a shared_ptr. Called from a constructor, this would capture
  // an empty pointer: play_loop would never run, yet loopId_ would block a later add.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  loopId_ = loop_->addHandler([self] {
    if (auto s = self.lock()) static_cast<IFScene*>(s.get())->play_loop();
  });
}

void IFScene::removePlayLoop() {
  if (loopId_ == 0) return;
  if (loop_) loop_->removeHandler(loopId_);
  loopId_ = 0;
  loop_ = nullptr;
}

void IFScene::_taiki() {
  removePlayLoop();
  stopAds();
  if (Main* main = Main::getInstance(); main && main->soundMaster) main->soundMaster->stopBGM();
}

void IFScene::adoptLayout(const std::string& symbol) {
  Main* main = Main::getInstance();
  if (!main) return;
  rt::Library& lib = main->runtime().library();
  if (!lib.hasSymbol(symbol)) {
    rt::logMessage(className() + ": the library has no symbol " + symbol);
    return;
  }
  auto art = lib.create(symbol);
  if (!art) return;
  // Iterates over a copy of the child list, so moving parts to the scene cannot disturb the loop.
  std::vector<rt::DisplayObjectPtr> parts = art->children();
  for (auto& p : parts) addChild(p);
}

void IFScene::dropTouches() {
  if (Main* main = Main::getInstance(); main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void IFScene::stopAds() {
  if (Main* main = Main::getInstance(); main && main->adManager) main->adManager->_adStopAll();
}

void IFScene::trace(const std::string& event, std::initializer_list<std::pair<std::string, std::string>> fields) {
  if (Main* main = Main::getInstance()) main->runtime().trace().event(event, fields);
}
