/*
 * Suspends the game, opens the platform's share sheet and resumes the game when the sheet reports
 * "closed" or refuses to open. Both ways out run through onClosed(), with sharing_ marking that a
 * share is under way. A place reported by the sheet is then shown in a notice that a timer takes
 * down.
 */
#include "game/system/MyShare.h"

#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/lib/Tutility.h"
#include "game/system/AdManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/text_field.h"
#include "runtime/log.h"

namespace {
// The notice that tells where a share was kept.
const rt::AssetNeeds kNeeds{{
    .symbol = MyShare::SAVED_NOTICE_SYMBOL,
    .paths = {"_savedTxt"},
    .owner = "MyShare",
}};
}  // namespace

std::shared_ptr<ShareSheet> MyShare::platformSheet;

MyShare::MyShare() : sheet_(platformSheet) {
  if (!sheet_) return;
  isSupport = true;
  // The sheet is shared and can outlive this object, so the destructor removes this handler with
  // its bare this.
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
  // Must be set before open(): the refusal path calls onClosed(), which does nothing while
  // sharing_ is false and would leave the game suspended.
  sharing_ = true;
  main->runtime().trace().event("share.open");
  if (!sheet_->open(text, image, link)) {
    // The sheet refused at once and will send no closed notice: resume as a close would,
    // so the game never stays suspended.
    rt::logMessage("share sheet could not open");
    onClosed();
    // A sheet that keeps shares as files could not write this one: the player learns it.
    if (std::string place = sheet_->failedPlace(); !place.empty())
      showNotice(std::string(FAILED_TEXT) + "\n" + place + FAILED_PLACE_TEXT, "share.failed_notice");
    return;
  }
  // Kept until the close, because the notice is shown only after the game has resumed.
  savedPlace_ = sheet_->savedPlace();
}

void MyShare::onClosed() {
  // Lets one share resume the game once; a repeated or stray "closed" is ignored.
  if (!sharing_) return;
  sharing_ = false;
  Main* main = Main::getInstance();
  if (!main) return;
  MainShori::chudanSystemFlg = 0;
  if (main->adManager) main->adManager->fukki_no_ad = 1;
  main->runtime().trace().event("share.close");
  MainShori::_active(*main);
  if (!savedPlace_.empty()) showNotice(std::string(SAVED_TEXT) + "\n" + savedPlace_, "share.saved_notice");
  savedPlace_.clear();
}

void MyShare::showNotice(const std::string& text, const char* traceEvent) {
  Main* main = Main::getInstance();
  if (!main) return;
  // A notice still on screen is taken down first, so two never overlap.
  if (savedNotice_ && savedNotice_->parent()) savedNotice_->parent()->removeChild(savedNotice_.get());
  savedNotice_ = main->runtime().library().createAs<rt::Clip>(SAVED_NOTICE_SYMBOL);
  if (!savedNotice_) return;
  if (auto t = savedNotice_->find<rt::TextField>("_savedTxt")) t->setText(text);
  Tutility::toEnabled(savedNotice_, false);
  main->addChild(savedNotice_);
  main->runtime().trace().event(traceEvent);
  // The timer holds only a weak reference to its own clip. If a newer notice has replaced it, the
  // old timer finds the clip gone or without a parent and leaves the newer one alone.
  std::weak_ptr<rt::Clip> shown = savedNotice_;
  main->runtime().timers().setTimeout(SAVED_NOTICE_MS, [shown] {
    if (auto n = shown.lock(); n && n->parent()) n->parent()->removeChild(n.get());
  });
}
