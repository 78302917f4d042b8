/*
 * Asks a server whether one analytics service may run and sets the service up on a yes.
 * analyticsInit prepares the address and the request, serverCheckStart sends it, and the reply
 * arrives in onAnswer, which calls the derived class's setUp. If no Main exists at construction
 * there is no runtime, so no request is made.
 */
#include "game/system/AnalyticsBase.h"

#include <cmath>
#include <exception>
#include <limits>
#include <sstream>
#include <vector>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/OutsideRequest.h"
#include "game/system/MySqlLite.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "runtime/utf8.h"

AnalyticsBase::AnalyticsBase(std::string serviceName) : name_(std::move(serviceName)) {
  if (Main* m = Main::getInstance()) runtime_ = &m->runtime();
}

AnalyticsBase::~AnalyticsBase() = default;

bool AnalyticsBase::analyticsInit(const std::string& address, const std::string& language) {
  std::string url = address + "?app_id=" + std::to_string(Main::appID);
  if (runtime_) {
    const std::string& maker = runtime_->device().manufacturer;
    if (maker.find("iOS") != std::string::npos) url += "&os=ios";
    else if (maker.find("Android") != std::string::npos) url += "&os=android";
  }
  checkUrl = url;
  // Built once. The request fetches checkUrl through a callback, so an address changed by a later
  // call still reaches it. It exists only when runtime_ does, which is why serverCheckStart tests
  // request_ alone.
  if (runtime_ && !request_) {
    request_ = std::make_unique<OutsideRequest>(
        OutsideRequest::Options{"switch_" + name_, TIMEOUT_MS, RETRY_MS, false}, [this] { return checkUrl; },
        [this](const std::string& body) { return onAnswer(body); },
        [this] { serverCheckChudanFlg = request_->parked(); });
  }
  if (!language.empty() && (!runtime_ || runtime_->device().language != language)) return false;
  return true;
}

void AnalyticsBase::serverCheckStart() {
  if (!request_) return;
  runtime_->trace().event("analytics.switch_request", {{"service", name_}});
  request_->send();
}

AnalyticsBase::Switch AnalyticsBase::decodeSwitch(const std::string& body) {
  std::string answer = MyUtil::trim(body);
  // The whole trimmed answer is compared, so "10" is off; only the text for the trace is cut.
  return Switch{answer == ADD_OK, rt::cleanUtf8(rt::cutUtf8(answer, 16))};
}

OutsideRequest::Verdict AnalyticsBase::onAnswer(const std::string& body) {
  Switch answer = decodeSwitch(body);
  runtime_->trace().event("analytics.switch_answer", {{"service", name_}, {"answer", answer.shown}});
  // Empty, "0" or anything else: off for this run.
  if (!answer.on) return OutsideRequest::Verdict::Done;
  // A set-up that throws is reported as Failed, so the switch is asked again instead of the
  // service staying off for this run.
  try {
    setUp();
  } catch (const std::exception& e) {
    rt::logMessage("analytics " + name_ + ": set-up failed: " + e.what());
    return OutsideRequest::Verdict::Failed;
  }
  return OutsideRequest::Verdict::Done;
}

void AnalyticsBase::onActivate() {
  // The flag is taken and cleared before the checks, so one parking leads to at most one unpark.
  bool parked = serverCheckChudanFlg;
  serverCheckChudanFlg = false;
  if (!isSupport || isSetup || !parked || !request_) return;
  request_->unpark();
}

double AnalyticsBase::getOSVersion() const {
  if (!runtime_) return -1;
  std::istringstream words(runtime_->device().os);
  std::vector<std::string> parts;
  for (std::string w; words >> w;) parts.push_back(w);
  // "Mac OS 14.2" yields its third word, 14.2, while a two-word text such as "Android 14" gives
  // NaN.
  if (parts.size() < 3) return std::numeric_limits<double>::quiet_NaN();
  return storeTextToNumber(parts[2]);
}

StoreValue AnalyticsBase::getFromDB(const std::string& key, const StoreValue& def) const {
  Main* m = Main::getInstance();
  if (!m || !m->so) return def;
  const StoreValue& v = m->so->get(key);
  // The default also stands in when Main or its store does not exist; setForDB drops the value in
  // that case.
  return v.isNothing() ? def : v;
}

void AnalyticsBase::setForDB(const std::string& key, const StoreValue& value) {
  Main* m = Main::getInstance();
  if (m && m->so) (*m->so)[key] = value;
}
