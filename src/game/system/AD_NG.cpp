#include "game/system/AD_NG.h"

#include <random>

#include "game/common/MyUtil.h"
#include "game/main/Main.h"
#include "game/system/OutsideRequest.h"

namespace {
const char* kObject = "ng_ad_string";
}  // namespace

AD_NG::AD_NG(const std::string& host, Main* main) : main_(main) {
  (void)host;  // the portal host is the root's setting, read at each request
  url = main_->portalUrl("/api_v1/ad_ng_list.php");
  auto& objects = main_->runtime().objects();
  nlohmann::json stored = objects.load(kObject);
  if (!stored.is_object() || !stored.contains("ngArray") || !stored["ngArray"].is_array())
    objects.save(kObject, nlohmann::json{{"ngArray", nlohmann::json::array()}});
  request_ = std::make_unique<OutsideRequest>(
      OutsideRequest::Options{"ad_ng", 10000, 15000, false},
      [this]() -> std::string {
        if (main_->domain.empty()) return {};
        static std::mt19937 rng{std::random_device{}()};
        return url + "?xram=" + std::to_string(std::uniform_int_distribution<int>(1, 1000)(rng));
      },
      [this](const std::string& body) {
        store(body);
        return OutsideRequest::Verdict::Done;
      });
  check_start();
}

AD_NG::~AD_NG() = default;

int AD_NG::chudanFlg() const { return request_->parked() ? 1 : 0; }
bool AD_NG::done() const { return request_->done(); }

std::vector<std::string> AD_NG::get_ng_list() const {
  std::vector<std::string> out;
  nlohmann::json stored = main_->runtime().objects().load(kObject);
  if (stored.is_object() && stored.contains("ngArray") && stored["ngArray"].is_array())
    for (auto& e : stored["ngArray"])
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

void AD_NG::check_start() { request_->send(); }

void AD_NG::store(const std::string& reply) {
  // An empty answer leaves the list of an earlier run; any answer ends the asking.
  std::string body = MyUtil::trim(reply);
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

void AD_NG::_fukki() { request_->unpark(); }
