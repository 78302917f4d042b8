/*
 * Builds the own-app wall and parks it off screen at (-3000, -3000), with an AdAppJisha made for
 * its page address. _start brings the wall into view, _complete and _error record the outcome in
 * stat (2 or 9), and call_stop parks it again and tells Main. The art parts are optional, so each
 * is checked before use.
 */
#include "game/mc/Appjisha.h"

#include "game/common/AdAppJisha.h"
#include "game/common/OwnAppPage.h"
#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/system/MyClickManager.h"
#include "game/system/MyHTTP.h"
#include "runtime/asset_needs.h"
#include "runtime/bitmap.h"
#include "runtime/library.h"

namespace {
void note(Main* main, const char* state) {
  if (main) main->runtime().trace().event("ad.wall", {{"state", state}});
}

rt::AssetNeeds needs{{"Appjisha", {"haikei", "close_btn", "moji", "_in", "loading"}, {}, 0, {}, {}, "own-app wall"}};

void putPicture(const std::shared_ptr<rt::DisplayObject>& holder, const rt::BitmapDataPtr& pic) {
  auto* c = holder ? holder->asContainer() : nullptr;
  if (c && pic) c->addChild(std::make_shared<rt::Bitmap>(pic));
}
}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the full
// AdAppJisha type, which the header only declares.
Appjisha::Appjisha() = default;
Appjisha::~Appjisha() = default;

std::shared_ptr<Appjisha> Appjisha::create(Main* main, const std::string& host, int appID, const std::string& vNo,
                                           rt::BitmapDataPtr haikei, rt::BitmapDataPtr closeBtn,
                                           rt::BitmapDataPtr title) {
  std::shared_ptr<Appjisha> made;
  // The class is registered before the symbol is created, so that the library makes an Appjisha
  // out of the art. Without the symbol a bare one is made. setUp runs only afterwards, since
  // shared_from_this needs an object that a shared_ptr already owns.
  if (main && main->runtime().library().hasSymbol("Appjisha")) {
    auto& lib = main->runtime().library();
    lib.registerClass("Appjisha", [] { return std::make_shared<Appjisha>(); });
    made = lib.createAs<Appjisha>("Appjisha");
  }
  if (!made) made = std::make_shared<Appjisha>();
  made->setUp(main, host, appID, vNo, std::move(haikei), std::move(closeBtn), std::move(title));
  return made;
}

void Appjisha::setUp(Main* main, const std::string& host, int appID, const std::string& vNo, rt::BitmapDataPtr haikei,
                     rt::BitmapDataPtr closeBtn, rt::BitmapDataPtr title) {
  (void)host;
  main_ = main;
  if (main_) {
    // The wall's own cap is 1280 units, not the shell's.
    const auto& dev = main_->runtime().device();
    auto d = MainShori::displaySizeFor(dev.screenWidth, dev.screenHeight, main_->isWindows(), 1280);
    displayWidth = d.width;
    displayHeight = d.height;
  }
  haikei_ = findPath("haikei");
  closeBtn_ = findPath("close_btn");
  moji_ = findPath("moji");
  in_ = findPath("_in");
  loading_ = findPath("loading");
  putPicture(haikei_, haikei);
  putPicture(closeBtn_, closeBtn);
  putPicture(moji_, title);
  // Half of the extra size lies on each side of the design area. On a 1080 x 2340 screen the
  // height is capped at 1280, so dH is 160 and the parts move up by 80, while dW is 0 and x stays.
  double dW = displayWidth - 640, dH = displayHeight - 1120;
  // The close button keeps its place against the display's top right corner, the title and
  // the page area theirs against the top left.
  if (closeBtn_) closeBtn_->setPosition(closeBtn_->x() + dW / 2, closeBtn_->y() - dH / 2);
  if (moji_) moji_->setPosition(moji_->x() - dW / 2, moji_->y() - dH / 2);
  if (in_) {
    in_->setPosition(in_->x() - dW / 2, in_->y() - dH / 2);
    in_->setWidth(displayWidth - 20);
    in_->setHeight(displayHeight - 120);
  }
  int airVer = main_ ? OwnAppPage::airVer(main_->appNamespace) : 0;
  // The version is free text and must be encoded to fit a query. The height sent is the one given
  // to the page area, such as 1280 - 120 = 1160.
  adUrl = (main_ ? main_->portalUrl("/prof/index_ver3.php") : std::string()) + "?app_id=" + std::to_string(appID) +
          "&v_no=" + MyHTTP::urlEncode(vNo) + "&width=620&height=" + std::to_string(displayHeight - 120) +
          "&airVer=" + std::to_string(airVer) + "&platform=native";
  adZengamen = std::make_unique<AdAppJisha>(this, main_, adUrl);
  if (closeBtn_ && main_ && main_->myClickManager) {
    // A weak pointer, so that the registered handler does not keep the wall alive; a press after
    // its end does nothing.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    main_->myClickManager->addEventListenerDown(closeBtn_, [self](const rt::PointerEvent&) {
      if (auto s = self.lock()) static_cast<Appjisha*>(s.get())->call_stop(0);
    });
  }
  setPosition(-3000, -3000);
  if (main_) main_->addChild(shared_from_this());
  adZengamen->_set();
}

// Asks the page object, not stat, so a failed page (stat 9) does not by itself make the wall count
// as closed.
bool Appjisha::isStarted() const { return adZengamen && adZengamen->startFlg == 1; }

void Appjisha::detach() {
  if (parent()) parent()->removeChild(this);
}

void Appjisha::_start() {
  // Added again because detach may have taken the wall off its parent.
  if (main_) main_->addChild(shared_from_this());
  setPosition(0, 0);
  // A page that has already completed keeps stat 2 through a close, so reopening does not cover it
  // with the loading sign.
  if (stat != 2 && loading_) loading_->setVisible(true);
  note(main_, "start");
  adZengamen->_start();
}

void Appjisha::_complete() {
  if (loading_) loading_->setVisible(false);
  stat = 2;
  setPosition(0, 0);
  note(main_, "shown");
}

// Leaves the position and the loading sign alone: the wall stays up until call_stop.
void Appjisha::_error() {
  stat = 9;
  note(main_, "failed");
}

void Appjisha::call_stop(int flg) {
  setPosition(-3000, -3000);
  adZengamen->_stop();
  note(main_, "closed");
  // Main is told last, when the wall is already out of view and its page stopped.
  if (main_) main_->call_appJisha_stop(flg);
}
