#include "game/system/MyOptIn.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "game/main/Main.h"

std::shared_ptr<IdfaExtension> MyOptIn::platformExtension;

MyOptIn::MyOptIn() : ext_(platformExtension) { isSupportIDFA = bool(ext_); }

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
  if (main->isAndroid()) return;
  if (main->storeInt("pushFlg") == 1) return;
  // The iOS remote-notification registration; this desktop has no such service.
  if (pushRegistrar) pushRegistrar();
  main->storeSet("pushFlg", 1);
  main->storeFlush();
  ++pushCnt;
}
