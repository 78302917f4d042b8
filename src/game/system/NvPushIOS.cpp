/*
 * Works out the push environment from the app descriptor, subscribes through the notification
 * extension and passes the token it reports to the push server. The constructor wires the status
 * callback, and _regist asks for the subscription later. A "token" status then leads to sendToken.
 * Without an environment or an extension context the object stays idle, because _regist returns
 * when service_ is null.
 */
#include "game/system/NvPushIOS.h"

#include <nlohmann/json.hpp>

#include "game/common/UrlVariables.h"
#include "game/main/Main.h"
#include "runtime/log.h"

std::string NvPushIOS::environmentFromDescriptor(const std::string& descriptor) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no object
  // and so falls through to the text search.
  nlohmann::json doc = nlohmann::json::parse(descriptor, nullptr, false);
  if (doc.is_object()) {
    auto it = doc.find("pushEnvironment");
    if (it != doc.end() && it->is_string() && (*it == "production" || *it == "development")) return it->get<std::string>();
    return "";
  }
  // As text: without line ends, tabs, blanks and ideographic spaces.
  std::string t;
  for (std::size_t i = 0; i < descriptor.size(); ++i) {
    char c = descriptor[i];
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
    // An ideographic space is three bytes in UTF-8: i += 2 and the loop's own step pass over all
    // of them.
    if (descriptor.compare(i, 3, "\xE3\x80\x80") == 0) {
      i += 2;
      continue;
    }
    t += c;
  }
  // The blanks are gone by now, so an entry written as "<!-- <string>production</string> -->"
  // matches as well.
  for (const char* commented : {"<!--<string>development</string>-->", "<!--<string>production</string>-->"}) {
    auto at = t.find(commented);
    if (at != std::string::npos) t.erase(at, std::string(commented).size());
  }
  if (t.find("<string>production</string>") != std::string::npos) return "production";
  if (t.find("<string>development</string>") != std::string::npos) return "development";
  return "";
}

NvPushIOS::NvPushIOS(std::string appId, std::string clientId, std::string host)
    : app_id(std::move(appId)), client_id(std::move(clientId)), domain(std::move(host)) {
  Main* main = Main::getInstance();
  if (!main) return;
  apn_div = environmentFromDescriptor(main->appDescriptor);
  if (apn_div.empty()) return;  // no environment: no subscription and no request
  try {
    service_ = main->runtime().extensions().createContext(EXTENSION_ID);
  } catch (const std::exception& e) {
    rt::logMessage(std::string("push: no notification service: ") + e.what());
  }
  if (!service_) return;
  // The callback holds only a weak reference to the flag, so it can tell that the object is gone
  // before it touches this.
  std::weak_ptr<bool> alive = alive_;
  service_->onStatus = [this, alive](const std::string& code, const std::string& level) {
    auto a = alive.lock();
    if (!a || !*a) return;
    if (code == "token") sendToken(level);
    else rt::logMessage("push: " + code);  // notifications and status: logged only
  };
}

NvPushIOS::~NvPushIOS() {
  *alive_ = false;
  if (service_) service_->onStatus = nullptr;
}

void NvPushIOS::_regist() {
  Main* main = Main::getInstance();
  if (!main || !service_) return;
  std::int64_t now = main->nowSec();
  if (now - regDate < 60) return;
  // Set before the calls, so an attempt that fails also uses up the 60 seconds.
  regDate = now;
  try {
    nlohmann::json styles = service_->call("supportedStyles");
    if (!styles.is_number() || styles.get<double>() <= 0) return;
    service_->call("subscribe");
  } catch (const std::exception& e) {
    rt::logMessage(std::string("push: subscription failed: ") + e.what());
  }
}

void NvPushIOS::sendToken(const std::string& token) {
  Main* main = Main::getInstance();
  if (!main || domain.empty()) return;
  rt::HttpRequest req;
  req.url = main->portalScheme + "://" + domain + "/APN/regist.php?registration_id=" + UrlVariables::encode(token) +
            "&app_id=" + UrlVariables::encode(app_id) + "&client_id=" + UrlVariables::encode(client_id) +
            "&apn_div=" + UrlVariables::encode(apn_div);
  main->runtime().trace().event("push.register", {{"apn_div", apn_div}});
  main->runtime().http().send(req, [](const rt::HttpResponse& r) {
    rt::logMessage("push: registration answered " + std::to_string(r.status) + (r.error.empty() ? "" : " " + r.error));
  });
}
