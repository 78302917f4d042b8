#include "game/system/MyShare.h"

#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/system/AdManager.h"
#include "runtime/log.h"

std::shared_ptr<ShareSheet> MyShare::platformSheet;

MyShare::MyShare() : sheet_(platformSheet) {
  if (!sheet_) return;
  isSupport = true;
  sheet_->onNotice = [this](const std::string& notice) {
    if (notice == "closed") onClosed();
  };
}

MyShare::~MyShare() {
  if (sheet_) sheet_->onNotice = nullptr;
}

void MyShare::shareStrImage(const std::string& text, rt::BitmapDataPtr image, const std::string& link) {
  if (!isSupport) return;
  Main* main = Main::getInstance();
  if (!main) return;
  MainShori::chudanSystemFlg = 1;
  MainShori::_chudan(*main);
  sharing_ = true;
  main->runtime().trace().event("share.open");
  if (!sheet_->open(text, image, link)) {
    // The sheet refused at once and will send no closed notice: resume as a close would,
    // so the game never stays suspended.
    rt::logMessage("share sheet could not open");
    onClosed();
  }
}

void MyShare::onClosed() {
  if (!sharing_) return;
  sharing_ = false;
  Main* main = Main::getInstance();
  if (!main) return;
  MainShori::chudanSystemFlg = 0;
  if (main->adManager) main->adManager->fukki_no_ad = 1;
  main->runtime().trace().event("share.close");
  MainShori::_active(*main);
}
