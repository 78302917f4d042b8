/*
 * Runs the save-data transfer dialog: it sends the save, shows the resulting key and id, and can
 * cancel a pending transfer. One shared instance is built on the first show and reused; close only
 * takes it off the stage. The stored value dataikou decides whether show opens the pending panel.
 * Both requests go through startRequest and answered, which admit one at a time and handle the
 * waiting and failure displays, while the answer callbacks switch panels and update the store.
 */
#include "game/pop/DataIkouPop.h"

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/MyClickManager.h"
#include "game/system/MyHTTP.h"
#include "game/system/MySqlLite.h"
#include "runtime/asset_needs.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

// 1 while the dialog is on the stage; close does nothing unless it is set.
int DataIkouPop::showFlg = 0;

namespace {

// Holds the single instance, created empty on first use and filled by show.
std::shared_ptr<DataIkouPop>& theInstance() {
  static std::shared_ptr<DataIkouPop> p;
  return p;
}

// The parts of the dialog's art the code finds by name.
const rt::AssetNeeds kNeeds{{
    .symbol = "DataIkouMC",
    .paths = {"umeume", "sousin2_in", "sousin2_in.send_ok_mc", "sousin2_in.send_ok_mc.savekey_txt",
              "sousin2_in.send_ok_mc.rand_id_txt", "sousin2_in.send_ok_mc.copyBtn", "sousin2_in.send_ok_mc.copyBtn2",
              "sousin2_in.send_ok_mc.copyMC", "sousin2_in.send_ok_mc.copyMC2", "sousin2_in.canBtn",
              "sousin2_in.contactButton", "sousin2_in.ng_mc", "sousin_in", "sousin_in.sendBtn", "sousin_in.closeBtn",
              "sousin_in.ng_mc", "tushinchu", "top_in", "jusin_in", "jusin2_in"},
    .labels = {},
    .minFrames = 1,
    .bitmaps = {},
    .sounds = {},
    .owner = "DataIkouPop",
}};
// Two frames are needed because the toast rests on frame 1 and onCopy plays it from frame 2.
const rt::AssetNeeds kToastNeeds{{
    .symbol = "CopyAnimMC",
    .paths = {},
    .labels = {},
    .minFrames = 2,
    .bitmaps = {},
    .sounds = {},
    .owner = "DataIkouPop",
}};

constexpr double kPanelX = 20;
constexpr double kPanelY = 50;

std::string storedText(const std::string& key) {
  Main* main = Main::getInstance();
  if (!main || !main->so) return "";
  const StoreValue& v = main->so->get(key);
  // An unset value reads as empty text, the same as when there is no Main or store.
  return v.isNothing() ? std::string() : v.toString();
}

int storedInt(const std::string& key) {
  Main* main = Main::getInstance();
  if (!main || !main->so) return 0;
  return main->so->get(key).toInt();
}

void placePanel(const rt::ClipPtr& panel) {
  if (!panel) return;
  panel->setPosition(kPanelX, kPanelY);
  panel->setVisible(true);
}

void setShown(const rt::ClipPtr& c, bool v) {
  if (c) c->setVisible(v);
}

}  // namespace

std::shared_ptr<DataIkouPop> DataIkouPop::instance() { return theInstance(); }

void DataIkouPop::reset() {
  auto& p = theInstance();
  // The clip is taken off its parent first, because the parent's child list would otherwise keep
  // it on the stage after the instance is gone.
  if (p && p->mc_ && p->mc_->parent()) p->mc_->parent()->removeChild(p->mc_.get());
  p.reset();
  showFlg = 0;
}

bool DataIkouPop::build() {
  Main* main = Main::getInstance();
  if (!main) return false;
  mc_ = main->runtime().library().create("DataIkouMC");
  if (!mc_) {
    rt::logMessage("DataIkouPop: the library has no DataIkouMC; the transfer dialog cannot be shown");
    return false;
  }
  // Kept weak so that the dialog does not prolong Main's life; show compares it with the current
  // Main to spot a dialog built for another one.
  owner_ = main->weak_from_this();
  if (auto filler = mc_->childByName("umeume")) filler->setVisible(false);

  // A missing parent gives null instead of a crash, so one absent panel leaves its parts null too,
  // and the code that uses them checks for that.
  auto part = [](const rt::ClipPtr& in, const char* path) { return in ? in->find<rt::Clip>(path) : nullptr; };
  sousin2_in_ = part(mc_, "sousin2_in");
  send_ok_mc_ = part(sousin2_in_, "send_ok_mc");
  copyBtn_ = part(send_ok_mc_, "copyBtn");
  copyBtn2_ = part(send_ok_mc_, "copyBtn2");
  copyMC_ = part(send_ok_mc_, "copyMC");
  copyMC2_ = part(send_ok_mc_, "copyMC2");
  if (send_ok_mc_) {
    savekey_txt_ = send_ok_mc_->find<rt::TextField>("savekey_txt");
    rand_id_txt_ = send_ok_mc_->find<rt::TextField>("rand_id_txt");
  }
  // The toasts rest hidden on frame 1 from the start, not only after their first frame.
  for (const auto& toast : {copyMC_, copyMC2_})
    if (toast) toast->gotoAndStop(1);
  canBtn_ = part(sousin2_in_, "canBtn");
  contactButton_ = part(sousin2_in_, "contactButton");
  ngPending_ = part(sousin2_in_, "ng_mc");
  sousin_in_ = part(mc_, "sousin_in");
  sendBtn_ = part(sousin_in_, "sendBtn");
  closeBtn_ = part(sousin_in_, "closeBtn");
  ngSend_ = part(sousin_in_, "ng_mc");
  tushinchu_ = part(mc_, "tushinchu");
  top_in_ = part(mc_, "top_in");
  jusin_in_ = part(mc_, "jusin_in");
  jusin2_in_ = part(mc_, "jusin2_in");
  return true;
}

void DataIkouPop::registerHandlers() {
  Main* main = Main::getInstance();
  if (!main || !main->myClickManager) return;
  auto& clicks = *main->myClickManager;
  // Handlers lock this weak pointer on each press, so a press after the instance was dropped does
  // nothing and the click manager does not keep it alive.
  std::weak_ptr<DataIkouPop> weak = weak_from_this();
  auto on = [&clicks, weak](const rt::ClipPtr& btn, void (DataIkouPop::*fn)()) {
    if (!btn) return;
    clicks.addEventListener(btn, [weak, fn](const rt::PointerEvent&) {
      if (auto self = weak.lock()) (self.get()->*fn)();
    });
  };
  if (copyBtn_)
    clicks.addEventListener(copyBtn_, [weak](const rt::PointerEvent&) {
      if (auto self = weak.lock()) self->onCopy(false);
    });
  if (copyBtn2_)
    clicks.addEventListener(copyBtn2_, [weak](const rt::PointerEvent&) {
      if (auto self = weak.lock()) self->onCopy(true);
    });
  on(contactButton_, &DataIkouPop::onContact);
  on(canBtn_, &DataIkouPop::onCancel);
  on(sendBtn_, &DataIkouPop::onSend);
  if (closeBtn_) clicks.addEventListener(closeBtn_, [](const rt::PointerEvent&) { DataIkouPop::close(); });
  // The choice and receive panels are never shown; their buttons are registered with the
  // others so that the dialog's touch set is the same as the clip's, and do nothing.
  for (const auto& panel : {top_in_, jusin_in_, jusin2_in_}) {
    if (!panel) continue;
    for (const auto& child : panel->children()) {
      const std::string& n = child->name();
      // Matches names that end in Btn with something before it: sendBtn has 7 characters, so the
      // three from index 4 are compared. A child named just Btn is passed over.
      if (n.size() > 3 && n.compare(n.size() - 3, 3, "Btn") == 0) clicks.addEventListener(child, [](const rt::PointerEvent&) {});
    }
  }
}

void DataIkouPop::hideAll() {
  for (const auto& c : {top_in_, sousin_in_, sousin2_in_, jusin_in_, jusin2_in_, tushinchu_}) setShown(c, false);
}

void DataIkouPop::showPending(const std::string& savekey, const std::string& randId) {
  // Uses the same place as the send panel, so callers run hideAll first.
  placePanel(sousin2_in_);
  if (savekey_txt_) savekey_txt_->setText(savekey);
  if (rand_id_txt_) rand_id_txt_->setText(randId);
  setShown(canBtn_, true);
  setShown(ngPending_, false);
}

void DataIkouPop::showSendPanel() {
  placePanel(sousin_in_);
  setShown(ngSend_, false);
}

void DataIkouPop::show() {
  Main* main = Main::getInstance();
  if (!main) return;
  auto& self = theInstance();
  // A dialog made for an earlier Main (tests make one per case) is dropped.
  if (self && self->owner_.lock().get() != main) reset();
  if (!self) {
    auto made = std::make_shared<DataIkouPop>();
    // The instance is stored only after a successful build, so a failed one is discarded and the
    // next show starts over.
    if (!made->build()) return;
    self = made;
  }
  auto& mc = self->mc_;
  if (mc->parent() == main) {
    main->addChild(mc);  // back on top, handlers kept
  } else {
    main->addChild(mc);
    // close removed the handlers along with the clip, so they are registered again whenever it
    // returns to the stage. Doing this while it is still attached would register them twice.
    self->registerHandlers();
  }
  showFlg = 1;
  self->hideAll();
  if (storedInt("dataikou") == 1) self->showPending(storedText("savekey"), storedText("rand_id"));
  main->runtime().trace().event("transfer.dialog.show", {{"pending", storedInt("dataikou") == 1 ? "1" : "0"}});
}

void DataIkouPop::close() {
  auto& self = theInstance();
  if (!self || !self->mc_ || showFlg != 1) return;
  auto& mc = self->mc_;
  if (mc->parent()) mc->parent()->removeChild(mc.get());
  showFlg = 0;
  Main* main = Main::getInstance();
  // Handlers are removed only from the Main the dialog was built for, not from a later one.
  if (main && main->myClickManager && self->owner_.lock().get() == main) main->myClickManager->removeEventListenerAll(mc);
  if (main) main->runtime().trace().event("transfer.dialog.close");
}

void DataIkouPop::onCopy(bool id) {
  Main* main = Main::getInstance();
  if (!main) return;
  // The copied text comes from the store, not from the text field on the panel.
  main->runtime().clipboard().setText(storedText(id ? "rand_id" : "savekey"));
  const auto& toast = id ? copyMC2_ : copyMC_;
  if (toast) toast->gotoAndPlay(2);
}

void DataIkouPop::onContact() {
  Main* main = Main::getInstance();
  if (!main) return;
  if (main->domain.empty()) {
    rt::logMessage("DataIkouPop: no portal host is set; the contact page cannot be opened");
    return;
  }
  // The values are URL-encoded so that a space or an ampersand in them cannot break up the query.
  MyUtil::webOpen(main->runtime().urls(), main->portalUrl("/api_v1/toiawase.php") + "?app_name=" + MyHTTP::urlEncode(main->appName) +
                  "&pm_user_id=" + MyHTTP::urlEncode(storedText("pm_user_id")));
}

bool DataIkouPop::startRequest() {
  if (busy_) return false;  // one request at a time; the answer of the first one decides
  Main* main = Main::getInstance();
  if (!main || !main->so) return false;
  // After a true result the caller must send a request whose answer reaches answered; nothing else
  // clears busy_, and further requests would be refused.
  busy_ = true;
  setShown(tushinchu_, true);
  return true;
}

bool DataIkouPop::answered(const char* event, int ok, const rt::ClipPtr& ngPanel) {
  busy_ = false;
  if (Main* m = Main::getInstance()) m->runtime().trace().event(event, {{"ok", std::to_string(ok)}});
  // Only 1 counts as success. The waiting display is then left on for the caller's hideAll to
  // remove, while a failure takes it down here and shows the given error panel.
  if (ok == 1) return true;
  setShown(tushinchu_, false);
  setShown(ngPanel, true);
  return false;
}

void DataIkouPop::onCancel() {
  if (!startRequest()) return;
  Main* main = Main::getInstance();
  std::weak_ptr<DataIkouPop> weak = weak_from_this();
  MyHTTP::sendSaveCan(*main->so, storedText("savekey"), storedText("rand_id"), [weak](int ok) {
    auto self = weak.lock();
    // If the dialog is gone or the cancel failed, the store is left alone, so the transfer still
    // counts as pending at the next show.
    if (!self || !self->answered("transfer.cancel", ok, self->ngPending_)) return;
    // Fetched anew because the answer can come after the Main that sent the request has gone.
    Main* m = Main::getInstance();
    if (m && m->so) {
      (*m->so)["dataikou"] = 0;
      (*m->so)["savekey"] = "";
      m->so->flush();
    }
    self->hideAll();
    self->showSendPanel();
  });
}

void DataIkouPop::onSend() {
  if (!startRequest()) return;
  Main* main = Main::getInstance();
  setShown(ngSend_, false);
  auto& so = *main->so;
  // The old transfer values are cleared and flushed before sending, so a send that fails or is cut
  // off leaves no pending transfer in the store.
  so["dataikou"] = 0;
  so["savekey"] = "";
  so["rand_id"] = "";
  so.flush();
  std::weak_ptr<DataIkouPop> weak = weak_from_this();
  MyHTTP::sendSaveData(so, [weak](int ok, const std::string& savekey, const std::string& randId) {
    auto self = weak.lock();
    if (!self || !self->answered("transfer.send", ok, self->ngSend_)) return;
    Main* m = Main::getInstance();
    // Also hides the waiting display, which answered leaves visible on success.
    self->hideAll();
    self->showPending(savekey, randId);
    // Marks the transfer as pending, so later calls of show open the panel with the key and id.
    if (m && m->so) {
      (*m->so)["dataikou"] = 1;
      m->so->flush();
    }
  });
}
