#include "endpoints.h"

#include <cstdint>

namespace devserver {

namespace {

Reply html(const std::string& title, const std::string& body) {
  return Reply{200,
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                   "</title></head><body style=\"margin:0;font-family:sans-serif\">" + body + "</body></html>",
               "text/html; charset=utf-8"};
}

}  // namespace

bool hostileNgList(const std::string& encoding, std::string& body) {
  if (encoding == "shift-jis") {
    // "ゲーム.example" and "広告.example" in Shift-JIS.
    body = "\x83\x51\x81\x5b\x83\x80.example\r\n\x8d\x4c\x8d\x90.example\r\n127.0.0.1\r\nlocalhost\r\n";
  } else if (encoding == "latin-1") {
    body = "caf\xe9.example\r\nna\xefve.example\r\n127.0.0.1\r\nlocalhost\r\n";
  } else if (encoding == "random") {
    std::uint32_t x = 25;  // a fixed seed: the same bytes on every run
    body.resize(4096);
    for (char& c : body) {
      x = x * 1103515245u + 12345u;
      c = char(x >> 24);
    }
  } else {
    return false;
  }
  return true;
}

std::shared_ptr<AdPages> addPortalPageEndpoints(PortalServer& server, const std::string& appPrefix) {
  // Address fragments whose navigations stay inside an ad view: the local server's own.
  server.route(kNgListPath, [](const Request&) { return Reply{200, "127.0.0.1\r\nlocalhost\r\n"}; });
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
