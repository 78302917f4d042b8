#include "desktop/desktop_services.h"

#include <filesystem>

#if __has_include("desktop/CurlHttpClient.h")
#include "desktop/CurlHttpClient.h"
#define ZANPO_HAVE_CURL_CLIENT 1
#endif
#include "desktop/file_object_store.h"
#include "desktop/html_web_view.h"
#include "desktop/xdg_url_opener.h"
#include "runtime/directory_file_system.h"
#include "runtime/log.h"

namespace desktop {

DesktopServices installDesktopServices(rt::Runtime& runtime, const AppSettings& settings) {
  DesktopServices out;
  std::string libraryDir = (std::filesystem::path(settings.assetsDir) / "library").string();
  // A stage's own art is read when the stage is first entered, not at start-up.
  auto errors = runtime.library().loadDirectoryDeferring(libraryDir, "stage_");
  out.libraryErrors = int(errors.size());
  // A broken asset file must not stop the game: say what is wrong and play with the rest.
  constexpr std::size_t kShown = 20;
  for (std::size_t i = 0; i < errors.size() && i < kShown; ++i) rt::logMessage("library: " + errors[i]);
  if (errors.size() > kShown)
    rt::logMessage("library: " + std::to_string(errors.size() - kShown) + " more problems not shown");
  runtime.setFrameRate(runtime.library().frameRate());

  out.files = std::make_shared<rt::DirectoryFileSystem>(settings.assetsDir, settings.storageDir);
  runtime.setFiles(out.files);
  runtime.setObjects(
      std::make_shared<FileObjectStore>((std::filesystem::path(settings.storageDir) / "objects").string()));
  out.urls = std::make_shared<XdgUrlOpener>();
  runtime.setUrls(out.urls);

#ifdef ZANPO_HAVE_CURL_CLIENT
  CurlHttpClient::Options http;
  http.verifyTls = settings.verifyTls;
  out.http = CurlHttpClient::install(runtime, http);
#endif

  out.webViews = HtmlWebViewHost::install(runtime);

  runtime.device() = settings.device;
  return out;
}

}  // namespace desktop
