#include <nlohmann/json.hpp>

#include "endpoints.h"

namespace devserver {

namespace {

// The stand-in videos of the desktop's mediation SDK, by unit id.
Reply video(const std::string& title, int seconds, const std::vector<std::pair<std::string, std::string>>& frames) {
  nlohmann::json j{{"title", title}, {"seconds", seconds}, {"frameMs", 500}, {"frames", nlohmann::json::array()}};
  for (auto& [colour, caption] : frames) j["frames"].push_back({{"color", colour}, {"caption", caption}});
  return Reply{200, j.dump(), "application/json; charset=utf-8"};
}

}  // namespace

void addServiceEndpoints(PortalServer& server) {
  // The video unit ids: one reward and one interstitial unit per platform.
  server.route("/api_v1/get_max.php", [](const Request&) {
    return Reply{200, "max_re_ios=" + std::string(kRewardUnitIos) + "&max_in_ios=" + kInterUnitIos +
                          "&max_re_and=" + kRewardUnit + "&max_in_and=" + kInterUnit + "\n"};
  });
  server.route("/api_v1/max_video.php", [](const Request& req) {
    std::string unit;
    for (auto& [k, v] : req.query)
      if (k == "unit") unit = v;
    if (unit == kRewardUnit || unit == kRewardUnitIos)
      return video("ローカル動画（リワード）", 5,
                   {{"#2f6fb0", "ザンポトベル"}, {"#3f8f4f", "ヒントを見よう"}, {"#b0702f", "ローカル動画"}});
    if (unit == kInterUnit || unit == kInterUnitIos)
      return video("ローカル動画（インタースティシャル）", 3, {{"#6f3fb0", "ローカル広告"}, {"#b03f6f", "ザンポトベル"}});
    return Reply{404, "no such unit"};
  });
  // The analytics switches: both services on.
  server.route("/firebase/get_firebase_stat.php", [](const Request&) { return Reply{200, "1"}; });
  server.route("/tenjin/get_tenjin_stat.php", [](const Request&) { return Reply{200, "1"}; });
  // The push registration: any token is taken.
  server.route("/APN/regist.php", [](const Request&) { return Reply{200, "ok"}; });
}

}  // namespace devserver
