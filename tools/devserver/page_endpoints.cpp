#include "endpoints.h"

namespace devserver {

namespace {

Reply html(const std::string& title, const std::string& body) {
  return Reply{200,
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                   "</title></head><body style=\"margin:0;font-family:sans-serif\">" + body + "</body></html>",
               "text/html; charset=utf-8"};
}

Reply adPage(const std::string& label, int width, int height) {
  return html("ローカル広告", "<div style=\"box-sizing:border-box;width:" + std::to_string(width) +
                                  "px;height:" + std::to_string(height) +
                                  "px;background:#ffe9a8;border:4px solid #c09030;display:flex;align-items:center;"
                                  "justify-content:center;font-size:28px\">" +
                                  label + "</div>");
}

}  // namespace

void addPortalPageEndpoints(PortalServer& server, const std::string& appPrefix) {
  // Address fragments whose navigations stay inside an ad view: the local server's own.
  server.route("/api_v1/ad_ng_list.php", [](const Request&) { return Reply{200, "127.0.0.1\r\nlocalhost\r\n"}; });
  // The install and daily-active ping: any answer counts as delivered.
  server.route("/install/" + appPrefix + "_install.php", [](const Request&) { return Reply{200, "ok"}; });
  server.route("/ad/" + appPrefix + "/" + appPrefix + "_fotter.php",
               [](const Request&) { return adPage("ローカル広告（バナー）", 640, 100); });
  server.route("/ad/" + appPrefix + "/" + appPrefix + "_600_500.php",
               [](const Request&) { return adPage("ローカル広告（レクタングル）", 600, 500); });
  server.route("/api_v1/toiawase.php", [](const Request&) {
    return html("お問い合わせ", "<h1>お問い合わせ</h1><p>ローカルサーバーのお問い合わせページです。</p>");
  });
  server.route("/api_v1/review.php", [](const Request&) {
    return html("レビュー", "<h1>レビュー</h1><p>ローカルサーバーのレビューページです。</p>");
  });
}

}  // namespace devserver
