#include "game/system/MyFireBase.h"

#include "game/main/Main.h"
#include "runtime/runtime.h"

namespace {
void trace(const std::string& name, const std::vector<rt::Trace::Field>& fields) {
  if (Main* m = Main::getInstance()) m->runtime().trace().event(name, fields);
}
}  // namespace

MyFireBase::MyFireBase() : AnalyticsBase("firebase") {
  // The desktop has no analytics extension.
  isSupport = supportOverride.value_or(false);
  if (!isSupport) return;
  Main* m = Main::getInstance();
  // Without a switch host (an offline build) nothing is asked and every event is dropped.
  if (!m || m->analytics_domain.empty()) return;
  // The configured scheme, as every other request to the maker's servers.
  if (analyticsInit(m->analyticsUrl(SWITCH_PATH), "ja")) serverCheckStart();
}

void MyFireBase::setUp() {
  isSetup = true;
  trace("analytics.setup", {{"service", serviceName()}});
}

void MyFireBase::send(const std::string& name, const std::map<std::string, std::string>& params) {
  std::vector<rt::Trace::Field> fields{{"name", name}};
  if (!isSupport || !isSetup) {
    trace("analytics.drop", fields);
    return;
  }
  for (const auto& [k, v] : params) fields.emplace_back(k, v);
  trace("analytics.send", fields);
}
