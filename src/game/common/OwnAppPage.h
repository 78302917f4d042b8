#pragma once
#include <string>

#include "runtime/web_view.h"

// What the web-view halves of the two own-app overlays (the full-screen promotion and the
// app wall) share: their title test, the per-load address and the link-out rule.
class OwnAppPage {
 public:
  OwnAppPage() = delete;

  // A page fails when its title is empty or holds "404", "Not" or "ページが" after its first
  // character (a title that begins with one of them passes on that account).
  static bool titlePasses(const std::string& title);
  // The address of one load: `adUrl` with a fresh cache-defeating "xram".
  static std::string loadUrl(const std::string& adUrl);
  // The view is about to go to `e.location` while it shows `location`: a tap on a link of the
  // freshly loaded page opens in the system browser instead (the navigation is cancelled);
  // the id-sync address and everything else stay inside the view.
  static void linkOut(rt::WebViewEvent& e, const std::string& location, const std::string& adUrl,
                      const std::string& adUrlRam, int compFlg);
  // The runtime version from the application descriptor's namespace: the whole part of its
  // last "/"-separated piece; 0 when there is none.
  static int airVer(const std::string& descriptorNamespace);
};
