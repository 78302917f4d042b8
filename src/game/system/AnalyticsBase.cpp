#include "game/system/AnalyticsBase.h"

#include <cmath>
#include <exception>
#include <limits>
#include <sstream>
#include <vector>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/MySqlLite.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

AnalyticsBase::AnalyticsBase(std::string serviceName)
    : name_(std::move(serviceName)), self_(std::make_shared<AnalyticsBase*>(this)) {
  if (Main* m = Main::getInstance()) runtime_ = &m->runtime();
}

AnalyticsBase::~AnalyticsBase() {
  *self_ = nullptr;
  if (!runtime_) return;
  if (timeoutTimer_) runtime_->timers().cancel(timeoutTimer_);
  if (sendTimer_) runtime_->timers().cancel(sendTimer_);
  if (attempt_ && requestId_) runtime_->http().cancel(requestId_);
}

bool AnalyticsBase::analyticsInit(const std::string& address, const std::string& language) {
  std::string url = address + "?app_id=" + std::to_string(Main::appID);
  if (runtime_) {
    const std::string& maker = runtime_->device().manufacturer;
    if (maker.find("iOS") != std::string::npos) url += "&os=ios";
    else if (maker.find("Android") != std::string::npos) url += "&os=android";
  }
  checkUrl = url;
  if (!language.empty() && (!runtime_ || runtime_->device().language != language)) return false;
  return true;
}

void AnalyticsBase::serverCheckStart() {
  if (!runtime_) return;
  if (attempt_ && requestId_) runtime_->http().cancel(requestId_);
  if (timeoutTimer_) runtime_->timers().cancel(timeoutTimer_);
  retrySubscribed_ = false;  // the clock keeps running; only its tick is dropped
  std::uint64_t attempt = ++attempts_;
  std::weak_ptr<AnalyticsBase*> weak = self_;
  rt::HttpRequest req;
  req.method = "GET";
  req.url = checkUrl;
  req.timeoutMs = int(TIMEOUT_MS);
  timeoutTimer_ = runtime_->timers().setTimeout(TIMEOUT_MS, [weak, attempt] {
    auto p = weak.lock();
    if (!p || !*p || (*p)->attempt_ != attempt) return;
    AnalyticsBase* self = *p;
    self->timeoutTimer_ = 0;
    if (self->requestId_) self->runtime_->http().cancel(self->requestId_);
    self->attempt_ = 0;
    self->requestId_ = 0;
    self->onFailure();
  });
  attempt_ = attempt;
  requestId_ = runtime_->http().send(req, [weak, attempt](const rt::HttpResponse& r) {
    auto p = weak.lock();
    if (p && *p) (*p)->onReply(attempt, r.status, r.body, r.error);
  });
  runtime_->trace().event("analytics.switch_request", {{"service", name_}});
}

void AnalyticsBase::onReply(std::uint64_t attempt, int status, const std::string& body, const std::string& error) {
  if (attempt != attempt_) return;  // timed out or replaced: not heard
  attempt_ = 0;
  requestId_ = 0;
  if (timeoutTimer_) runtime_->timers().cancel(timeoutTimer_);
  timeoutTimer_ = 0;
  if (!error.empty() || status < 200 || status >= 300) {
    onFailure();
    return;
  }
  std::string answer = MyUtil::trim(body);
  runtime_->trace().event("analytics.switch_answer", {{"service", name_}, {"answer", answer.substr(0, 16)}});
  if (answer != ADD_OK) return;  // empty, "0" or anything else: off for this run
  try {
    setUp();
  } catch (const std::exception& e) {
    rt::logMessage("analytics " + name_ + ": set-up failed: " + e.what());
    onFailure();
  }
}

void AnalyticsBase::onFailure() {
  Main* m = Main::getInstance();
  if (m && m->chudanFlg != 0) {
    serverCheckChudanFlg = true;
    return;
  }
  startRetryClock();
}

void AnalyticsBase::startRetryClock() {
  retrySubscribed_ = true;
  if (!runtime_) return;
  if (sendTimer_ && runtime_->timers().isActive(sendTimer_)) return;
  std::weak_ptr<AnalyticsBase*> weak = self_;
  sendTimer_ = runtime_->timers().setInterval(RETRY_MS, [weak] {
    auto p = weak.lock();
    if (!p || !*p) return;
    if ((*p)->retrySubscribed_) (*p)->serverCheckStart();
  });
}

void AnalyticsBase::onActivate() {
  if (!isSupport || isSetup) {
    serverCheckChudanFlg = false;
    return;
  }
  if (serverCheckChudanFlg) {
    serverCheckChudanFlg = false;
    startRetryClock();
  }
}

double AnalyticsBase::getOSVersion() const {
  if (!runtime_) return -1;
  std::istringstream words(runtime_->device().os);
  std::vector<std::string> parts;
  for (std::string w; words >> w;) parts.push_back(w);
  if (parts.size() < 3) return std::numeric_limits<double>::quiet_NaN();
  return storeTextToNumber(parts[2]);
}

StoreValue AnalyticsBase::getFromDB(const std::string& key, const StoreValue& def) const {
  Main* m = Main::getInstance();
  if (!m || !m->so) return def;
  const StoreValue& v = m->so->get(key);
  return v.isNothing() ? def : v;
}

void AnalyticsBase::setForDB(const std::string& key, const StoreValue& value) {
  Main* m = Main::getInstance();
  if (m && m->so) (*m->so)[key] = value;
}
