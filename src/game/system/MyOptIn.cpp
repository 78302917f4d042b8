/*
 * Turns the native extension's events into id, error and status callbacks and passes the outcome
 * to one stored callback. A request stores that callback, then fetches the id directly or, on iOS
 * 14.5 and later with consent undecided, asks first and fetches once the status changes. Ids and
 * errors both end in answer(), where an empty text stands for an error or missing support. Push
 * registration is a separate path, guarded by a flag in Main's store.
 */
#include "game/system/MyOptIn.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "game/main/Main.h"
#include "game/system/NvPushIOS.h"
#include "runtime/native_extension.h"

std::shared_ptr<IdfaExtension> MyOptIn::platformExtension;

namespace {

// The service over the runtime's native extension: the status as a text, the answers as
// status events ("id" with the id, "error", "status" with the new status).
class NativeIdfa : public IdfaExtension {
 public:
  static constexpr const char* EXTENSION_ID = "ad.identifier";
  explicit NativeIdfa(std::shared_ptr<rt::ExtensionContext> c) : context_(std::move(c)) {
    // The handler captures a bare this, and the context is shared and may outlive this object, so
    // the destructor has to clear it.
    context_->onStatus = [this](const std::string& code, const std::string& level) {
      if (code == "id" && onId) onId(level);
      else if (code == "error" && onError) onError();
      else if (code == "status" && onStatusChange) onStatusChange(parse(level));
    };
  }
  ~NativeIdfa() override { context_->onStatus = nullptr; }
  Status status() const override {
    try {
      nlohmann::json v = context_->call("status");
      return parse(v.is_string() ? v.get<std::string>() : "");
    } catch (const std::exception&) {
      // A failed status call reads as Denied rather than NotDetermined, so getIDFA skips the
      // consent request and goes straight to fetchId.
      return Status::Denied;
    }
  }
  void requestAuthorization() override { guarded("requestAuthorization"); }
  void fetchId() override { guarded("fetchId"); }

 private:
  static Status parse(const std::string& s) {
    if (s == "authorized") return Status::Authorized;
    if (s == "denied") return Status::Denied;
    if (s == "restricted") return Status::Restricted;
    return Status::NotDetermined;
  }
  // An extension error is an error answer, so the callers never wait for ever.
  void guarded(const char* fn) {
    try {
      context_->call(fn);
    } catch (const std::exception&) {
      if (onError) onError();
    }
  }
  std::shared_ptr<rt::ExtensionContext> context_;
};

std::shared_ptr<IdfaExtension> nativeIdfa() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  try {
    if (auto c = m->runtime().extensions().createContext(NativeIdfa::EXTENSION_ID)) return std::make_shared<NativeIdfa>(c);
  } catch (const std::exception&) {
  }
  return nullptr;
}

}  // namespace

// The plugged-in extension is read only here, so it must be set before construction. isSupportIDFA
// mirrors whether ext_ is set and guards its later uses.
MyOptIn::MyOptIn() : ext_(platformExtension ? platformExtension : nativeIdfa()) { isSupportIDFA = bool(ext_); }

MyOptIn::~MyOptIn() {
  if (ext_) {
    ext_->onId = nullptr;
    ext_->onError = nullptr;
    ext_->onStatusChange = nullptr;
  }
}

double MyOptIn::getOSVersion(const std::string& osText) {
  std::istringstream in(osText);
  std::string w1, w2, w3;
  // The version is the third word: "iPhone OS 14.5" gives 14.5. NaN compares false with >= 14.5,
  // so an unreadable version takes the path without a consent request.
  if (!(in >> w1 >> w2 >> w3)) return std::numeric_limits<double>::quiet_NaN();
  // A plain decimal number only ("14.5"; "14.5.1" is none).
  std::size_t dots = 0;
  for (char c : w3) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return std::numeric_limits<double>::quiet_NaN();
  }
  if (dots > 1 || w3 == ".") return std::numeric_limits<double>::quiet_NaN();
  return std::stod(w3);
}

void MyOptIn::getIDFA(Callback cb) {
  // There is one callback slot: a second request replaces the first callback, and an answer still
  // under way goes to the new one.
  IDFACompletionCallback = std::move(cb);
  if (!isSupportIDFA) {
    answer("");
    return;
  }
  if (!listening_) {
    listening_ = true;
    ext_->onId = [this](const std::string& id) { answer(id); };
    ext_->onError = [this] { answer(""); };
  }
  Main* main = Main::getInstance();
  if (main && main->isIOS() && getOSVersion(main->runtime().device().os) >= 14.5) {
    // Set before the request so that its answer finds a handler. Any new status, a refusal
    // included, leads to fetchId.
    ext_->onStatusChange = [this](IdfaExtension::Status) { ext_->fetchId(); };
    if (ext_->status() == IdfaExtension::Status::NotDetermined) {
      ext_->requestAuthorization();
      return;
    }
  }
  ext_->fetchId();
}

void MyOptIn::answer(const std::string& id) {
  _idfa = id;
  if (IDFACompletionCallback) IDFACompletionCallback(id);
}

bool MyOptIn::validId() const {
  return _idfa && !_idfa->empty() && *_idfa != "00000000-0000-0000-0000-000000000000";
}

void MyOptIn::onActivate() {
  if (isSupportIDFA && !validId() && ext_->status() == IdfaExtension::Status::Authorized) ext_->fetchId();
}

void MyOptIn::pushDisplay() {
  Main* main = Main::getInstance();
  if (!main) return;
  // Only iOS registers for push: Android has none, and neither has a platform that is
  // neither (this desktop), where no registration is recorded that never happened.
  if (main->isAndroid() || !main->isIOS()) return;
  // The flag is stored and flushed below, so later calls stop here, also in a later run that reads
  // the same store.
  if (main->storeInt("pushFlg") == 1) return;
  pushRegistration = std::make_shared<NvPushIOS>(main->push_app_id, main->push_client_id, main->push_domain);
  pushRegistration->_regist();
  main->storeSet("pushFlg", 1);
  main->storeFlush();
  ++pushCnt;
}
