#pragma once
#include <memory>
#include <string>

#include "desktop/app_settings.h"
#include "runtime/runtime.h"

namespace rt {
class DirectoryFileSystem;
}

namespace desktop {

class CurlHttpClient;
class XdgUrlOpener;
class HtmlWebViewHost;

// The real services put into a runtime, kept so the front end can reach them.
struct DesktopServices {
  std::shared_ptr<rt::DirectoryFileSystem> files;
  std::shared_ptr<CurlHttpClient> http;
  std::shared_ptr<XdgUrlOpener> urls;
  std::shared_ptr<HtmlWebViewHost> webViews;
  int libraryErrors = 0;
};

// Prepares a runtime for the desktop game, window or headless alike: loads the asset library
// from <assetsDir>/library (errors are logged, what loaded cleanly is kept), takes its frame
// rate, and puts in the desktop services: files (install root = assetsDir, storage root =
// storageDir), the object store (<storageDir>/objects), the URL opener, HTTP over libcurl and
// the device facts, and the web views (pages laid out by litehtml). Sound and the clipboard belong to the window and are set by it.
DesktopServices installDesktopServices(rt::Runtime& runtime, const AppSettings& settings);

}  // namespace desktop
