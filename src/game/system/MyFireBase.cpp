#include "game/system/MyFireBase.h"

#include "game/main/Main.h"
#include "runtime/runtime.h"

namespace {
void trace(const std::string& name, const std::vector<rt::Trace::Field>& fields) {
  if (Main* m = Main::getInstance()) m->runtime().trace().event(name, fields);
}
}  // namespace

MyFireBase::MyFireBase() : AnalyticsBase("firebase") {
  Main* m = Main::getInstance();
  isSupport = supportOverride.value_or(m && m->runtime().extensions().isSupported(EXTENSION_ID));
  if (!isSupport) return;
  // Without a switch host (an offline build) nothing is asked and every event is dropped.
  if (!m || m->analytics_domain.empty()) return;
  // The configured scheme, as every other request to the maker's servers.
  if (analyticsInit(m->analyticsUrl(SWITCH_PATH), "ja")) serverCheckStart();
}

void MyFireBase::setUp() {
  // An error of the extension leaves the service off (and the switch is asked again later).
  if (Main* m = Main::getInstance()) context_ = m->runtime().extensions().createContext(EXTENSION_ID);
  if (context_) context_->call("initializeApp");  // a false answer changes nothing
  isSetup = true;
  trace("analytics.setup", {{"service", serviceName()}});
}

void MyFireBase::send(const std::string& name, const std::map<std::string, std::string>& params) {
  std::vector<rt::Trace::Field> fields{{"name", name}};
  if (!isSupport || !isSetup) {
    trace("analytics.drop", fields);
    return;
  }
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : params) {
    fields.emplace_back(k, v);
    p[k] = v;
  }
  trace("analytics.send", fields);
  if (!context_) return;
  try {
    context_->call("logEvent", nlohmann::json::array({name, p}));
  } catch (const std::exception&) {
    // The log call's result is not used; a failing one loses only this event.
  }
}
