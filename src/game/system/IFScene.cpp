#include "game/system/IFScene.h"

#include "game/main/Main.h"

void IFScene::addPlayLoop() {
  if (loopId_ != 0) return;
  Main* main = Main::getInstance();
  if (!main) return;
  loop_ = &main->runtime().frames();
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
