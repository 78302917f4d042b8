/*
 * Shows a full-screen promotion page and reports to Main whether it appeared, failed or was
 * closed. _start attaches the clip, shows the loading mark and has AdZengamen fetch the page; from
 * there _complete, _error or the 3-second timeout takes over. stat carries the outcome between
 * them: 0 without an answer, 2 once shown, 9 after a failure. While not in use the clip is parked
 * at -3000, outside the stage.
 */
#include "game/mc/Zengamen.h"

#include "game/common/AdZengamen.h"
#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"

namespace {
void note(Main* main, const char* state) {
  if (main) main->runtime().trace().event("ad.zengamen", {{"state", state}});
}

rt::AssetNeeds needs{{"Zengamen", {"haikei", "ad_waku", "ad_waku.close_btn", "loading"}, {}, 0, {}, {}, "own-app promotion"}};

void playAll(rt::DisplayObject* o, bool play) {
  // A null pointer or an object that is not a clip fails the cast and is ignored; children are not
  // visited.
  if (auto* c = dynamic_cast<rt::Clip*>(o)) {
    if (play) c->play();
    else c->stop();
  }
}
}  // namespace

Zengamen::Zengamen() = default;

Zengamen::~Zengamen() {
  if (timer_ && runtime_) runtime_->timers().cancel(timer_);
}

std::shared_ptr<Zengamen> Zengamen::create(Main* main, const std::string& host, int appID, const std::string& vNo,
                                           int variant) {
  std::shared_ptr<Zengamen> made;
  if (main && main->runtime().library().hasSymbol("Zengamen")) {
    auto& lib = main->runtime().library();
    lib.registerClass("Zengamen", [] { return std::make_shared<Zengamen>(); });
    made = lib.createAs<Zengamen>("Zengamen");
  }
  if (!made) made = std::make_shared<Zengamen>();
  // setUp needs weak_from_this, which is empty until a shared_ptr owns the object, so this work
  // cannot move into the constructor.
  made->setUp(main, host, appID, vNo, variant);
  return made;
}

void Zengamen::setUp(Main* main, const std::string& host, int appID, const std::string& vNo, int variant) {
  main_ = main;
  runtime_ = main ? &main->runtime() : nullptr;
  if (main_) {
    // The promotion lays itself out for the screen's own aspect, without the shell's cap.
    const auto& dev = main_->runtime().device();
    auto d = MainShori::displaySizeFor(dev.screenWidth, dev.screenHeight, main_->isWindows(), 1 << 30);
    displayWidth = d.width;
    displayHeight = d.height;
  }
  haikei_ = findPath("haikei");
  adWaku_ = findPath("ad_waku");
  closeBtn_ = findPath("ad_waku.close_btn");
  loading_ = findPath("loading");
  if (auto* waku = dynamic_cast<rt::Clip*>(adWaku_.get())) waku->gotoAndStop(variant == 0 || variant == 1 ? 1 : 2);
  if (closeBtn_ && main_ && main_->myClickManager) {
    // Held weakly, so the registered handler does not keep the promotion alive.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    main_->myClickManager->addEventListenerDown(closeBtn_, [self](const rt::PointerEvent&) {
      if (auto s = self.lock()) static_cast<Zengamen*>(s.get())->call_zengamen_stop(0);
    });
  }
  // The close button is inside this frame, so it stays hidden with it until _complete.
  if (adWaku_) adWaku_->setVisible(false);
  setPosition(-3000, -3000);
  adZengamen = std::make_unique<AdZengamen>(this, main_, host, appID, vNo, displayHeight, displayWidth);
  playAll(loading_.get(), false);
}

void Zengamen::set_alpha(double alpha) {
  if (haikei_) haikei_->setAlpha(alpha);
}

bool Zengamen::isStarted() const { return adZengamen && adZengamen->startFlg == 1; }

void Zengamen::detach() {
  if (parent()) parent()->removeChild(this);
}

void Zengamen::stopTimer() {
  if (timer_ && main_) main_->runtime().timers().cancel(timer_);
  timer_ = 0;
  timerFlg = 0;
}

void Zengamen::_start() {
  adZengamen->_set(80, 431);
  setVisible(true);
  if (adWaku_) adWaku_->setVisible(false);
  if (loading_) loading_->setVisible(true);
  playAll(loading_.get(), true);
  if (main_) main_->addChild(shared_from_this());  // attached, and above every other child
  // After a failure the clip is still attached but stays parked, and no page is requested. Nothing
  // in this class sets stat back to 0.
  if (stat == 9) return;
  setPosition(0, 0);
  note(main_, "start");
  adZengamen->_start();
  // stat is read after the page's _start, so an answer given during that call arms no timeout. A
  // promotion shown before has stat 2 and gets none either.
  if (stat == 0 && main_) {
    stopTimer();
    timerFlg = 1;
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    timer_ = main_->runtime().timers().setTimeout(3000, [self] {
      if (auto s = self.lock()) static_cast<Zengamen*>(s.get())->onTimeout();
    });
  }
}

void Zengamen::_complete() {
  if (adWaku_) adWaku_->setVisible(true);
  stopTimer();
  if (loading_) loading_->setVisible(false);
  playAll(loading_.get(), false);
  stat = 2;
  setPosition(0, 0);
  note(main_, "shown");
  if (main_) main_->call_zengamen_ok();
}

void Zengamen::_error() {
  stat = 9;
  stopTimer();
  setPosition(-3000, -3000);
  adZengamen->_stop();
  note(main_, "failed");
  if (main_) main_->call_zengamen_ng();
}

void Zengamen::onTimeout() {
  // The timer has fired, so its id is forgotten before stopTimer could try to cancel it.
  timer_ = 0;
  if (stat == 2 || stat == 9) return;
  timerFlg = 0;
  // Closed by other means already: nothing to do.
  if (!main_ || parent() != main_) return;
  call_zengamen_stop(0);
}

void Zengamen::call_zengamen_stop(int flg) {
  // The close button and timeout callbacks hold a shared_ptr during this call, so detaching cannot
  // destroy the object while the lines below still use it.
  detach();
  setVisible(false);
  setPosition(-3000, -3000);
  playAll(loading_.get(), false);
  stopTimer();
  adZengamen->_stop();
  adZengamen->compFlg = 0;
  note(main_, "closed");
  if (main_) main_->call_zengamen_stop(flg);
}
