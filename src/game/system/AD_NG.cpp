#include "game/system/AD_NG.h"

#include <random>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "runtime/log.h"

namespace {
const char* kObject = "ng_ad_string";

}  // namespace

AD_NG::AD_NG(const std::string& host, Main* main) : main_(main) {
  url = main_ ? main_->portalUrl("/api_v1/ad_ng_list.php") : std::string();
  auto& objects = main_->runtime().objects();
  nlohmann::json stored = objects.load(kObject);
  if (!stored.is_object() || !stored.contains("ngArray") || !stored["ngArray"].is_array()) {
    objects.save(kObject, nlohmann::json{{"ngArray", nlohmann::json::array()}});
  }
  (void)host;
  check_start();
}

AD_NG::~AD_NG() {
  if (!main_) return;
  auto& rt = main_->runtime();
  if (inFlight_) rt.http().cancel(request_);
  if (timeoutTimer_) rt.timers().cancel(timeoutTimer_);
  if (sendTimer_) rt.timers().cancel(sendTimer_);
}

std::vector<std::string> AD_NG::get_ng_list() const {
  std::vector<std::string> out;
  nlohmann::json stored = main_->runtime().objects().load(kObject);
  if (stored.is_object() && stored.contains("ngArray") && stored["ngArray"].is_array())
    for (auto& e : stored["ngArray"])
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

void AD_NG::check_start() {
  retrySubscribed_ = false;
  if (done_ || inFlight_) return;
  if (main_->domain.empty()) {
    // Offline build: no portal to ask; the stored list stands.
    done_ = true;
    return;
  }
  static std::mt19937 rng{std::random_device{}()};
  rt::HttpRequest req;
  req.url = url + "?xram=" + std::to_string(std::uniform_int_distribution<int>(1, 1000)(rng));
  req.timeoutMs = 10000;
  unsigned attempt = ++attempt_;
  inFlight_ = true;
  request_ = main_->runtime().http().send(req, [this, attempt](const rt::HttpResponse& r) {
    if (attempt != attempt_ || !inFlight_) return;
    inFlight_ = false;
    if (r.status >= 200 && r.status < 400 && r.error.empty()) onReply(r);
    else onFailure();
  });
  auto& timers = main_->runtime().timers();
  if (timeoutTimer_) timers.cancel(timeoutTimer_);
  timeoutTimer_ = timers.setTimeout(10000, [this, attempt] {
    timeoutTimer_ = 0;
    if (attempt != attempt_ || !inFlight_) return;
    inFlight_ = false;
    main_->runtime().http().cancel(request_);
    onFailure();
  });
}

void AD_NG::onReply(const rt::HttpResponse& r) {
  done_ = true;
  std::string body = MyUtil::trim(r.body);
  if (body.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  std::size_t pos = 0;
  for (;;) {
    std::size_t next = body.find("\r\n", pos);
    if (next == std::string::npos) {
      list.push_back(body.substr(pos));
      break;
    }
    list.push_back(body.substr(pos, next - pos));
    pos = next + 2;
  }
  main_->runtime().objects().save(kObject, nlohmann::json{{"ngArray", list}});
}

void AD_NG::onFailure() {
  if (main_->chudanFlg == 0) {
    retrySubscribed_ = true;
    if (!sendTimer_)
      sendTimer_ = main_->runtime().timers().setInterval(15000, [this] {
        if (retrySubscribed_) check_start();
      });
  } else {
    chudanFlg = 1;
  }
}

void AD_NG::_fukki() {
  if (chudanFlg != 1) return;
  chudanFlg = 0;
  retrySubscribed_ = true;
  if (!sendTimer_)
    sendTimer_ = main_->runtime().timers().setInterval(15000, [this] {
      if (retrySubscribed_) check_start();
    });
}
