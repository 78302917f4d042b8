/*
 * Holds the rules the own-app pages share: the address a load uses, the titles that count as a
 * usable page, and the navigations that leave for the system browser. loadUrl and linkOut must
 * agree on the "&xram=" suffix, which one adds and the other strips.
 */
#include "game/common/OwnAppPage.h"

#include <cctype>

#include "game/common/MyUtil.h"
#include "game/common/NativeWebViewPackage.h"
#include "game/main/Main.h"

namespace {
bool containsAfterFirst(const std::string& text, const std::string& part) {
  // find would report an empty part at index 1 of any non-empty text, so it has to count as
  // absent.
  if (part.empty()) return false;
  auto at = text.find(part, 1);
  return at != std::string::npos && at > 0;
}
}  // namespace

bool OwnAppPage::titlePasses(const std::string& title) {
  if (title.empty()) return false;
  for (const char* bad : {"404", "Not", "ページが"})
    if (containsAfterFirst(title, bad)) return false;
  return true;
}

std::string OwnAppPage::loadUrl(const std::string& adUrl) {
  return adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
}

void OwnAppPage::linkOut(rt::WebViewEvent& e, const std::string& location, const std::string& adUrl,
                         const std::string& adUrlRam, int compFlg) {
  const std::string& target = e.location;
  std::string base = location;
  if (auto at = base.find("&xram="); at != std::string::npos && at > 0) base = base.substr(0, at);
  Main* main = Main::getInstance();
  if (main && containsAfterFirst(target, main->idSyncFragment)) return;
  // Only a finished own page sends its links out; during a load, or once the view is elsewhere,
  // navigation goes on inside the view.
  if (base == adUrl && location != target && base != target && compFlg == 1 && location == adUrlRam) {
    e.preventDefault();
    NativeWebViewPackage::openOutside(target);
  }
}

int OwnAppPage::airVer(const std::string& ns) {
  if (ns.empty()) return 0;
  std::string last = ns.substr(ns.rfind('/') == std::string::npos ? 0 : ns.rfind('/') + 1);
  int v = 0;
  std::size_t i = 0;
  // Reads the leading digits only, so "app/50.2" gives 50. The bound is tested before each step,
  // which keeps v at 999999 or less.
  for (; i < last.size() && std::isdigit(static_cast<unsigned char>(last[i])) && v < 100000; ++i) v = v * 10 + (last[i] - '0');
  return i == 0 ? 0 : v;
}
