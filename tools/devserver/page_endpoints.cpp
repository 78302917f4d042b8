#include "endpoints.h"

namespace devserver {

namespace {

Reply html(const std::string& title, const std::string& body) {
  return Reply{200,
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                   "</title></head><body style=\"margin:0;font-family:sans-serif\">" + body + "</body></html>",
               "text/html; charset=utf-8"};
}

}  // namespace

std::shared_ptr<AdPages> addPortalPageEndpoints(PortalServer& server, const std::string& appPrefix) {
  // Address fragments whose navigations stay inside an ad view: the local server's own.
  server.route("/api_v1/ad_ng_list.php", [](const Request&) { return Reply{200, "127.0.0.1\r\nlocalhost\r\n"}; });
  // The install and daily-active ping: any answer counts as delivered.
  server.route("/install/" + appPrefix + "_install.php", [](const Request&) { return Reply{200, "ok"}; });
  server.route("/api_v1/toiawase.php", [](const Request&) {
    return html("お問い合わせ", "<h1>お問い合わせ</h1><p>ローカルサーバーのお問い合わせページです。</p>");
  });
  server.route("/api_v1/review.php", [](const Request&) {
    return html("レビュー", "<h1>レビュー</h1><p>ローカルサーバーのレビューページです。</p>");
  });
  return AdPages::add(server, appPrefix);
}

}  // namespace devserver
