#include "game/pop/ResultPop.h"

#include "game/main/Main.h"
#include "game/system/MyClickManager.h"

ResultPop::ResultPop() { setVisible(false); }

void ResultPop::_set(const std::string& tag) { endTag = tag; }

void ResultPop::_open() {
  resultStartFlg = 1;
  setVisible(true);
  setPosition(0, 0);
  if (Main* m = Main::getInstance()) m->runtime().trace().event("popup.open", {{"popup", SYMBOL}, {"tag", endTag}});
}

void ResultPop::_remove() {
  if (Main* m = Main::getInstance(); m && m->myClickManager) m->myClickManager->removeEventListenerAll(this);
  removeChildren();
}
