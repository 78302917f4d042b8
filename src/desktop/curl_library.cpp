#include "desktop/curl_library.h"

#include <dlfcn.h>

#include "runtime/log.h"

namespace desktop {

std::shared_ptr<CurlLibrary> CurlLibrary::system() {
  static const auto library = std::make_shared<CurlLibrary>();
  return library;
}

CurlLibrary::CurlLibrary(std::string soname) : soname_(std::move(soname)) {}

const CurlApi* CurlLibrary::api() {
  std::call_once(once_, [this] { load(); });
  return loaded_.load() ? &api_ : nullptr;
}

void CurlLibrary::load() {
  // RTLD_LOCAL: its symbols serve this table only, never another library's lookups.
  void* handle = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    failure_ = "cannot load " + soname_ + (why ? std::string(": ") + why : std::string());
  } else {
    CurlApi api;
    std::string missing;
#define ZANPO_CURL_RESOLVE(name)                                                         \
  api.name = reinterpret_cast<decltype(api.name)>(::dlsym(handle, "curl_" #name));     \
  if (!api.name && missing.empty()) missing = "curl_" #name;
    ZANPO_CURL_FUNCTIONS(ZANPO_CURL_RESOLVE)
#undef ZANPO_CURL_RESOLVE
    if (!missing.empty()) {
      failure_ = soname_ + " has no " + missing;
      ::dlclose(handle);
    } else if (CURLcode rc = api.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
      // Left open: a half set-up library is not safe to unload.
      failure_ = "cannot set up " + soname_ + ": " + api.easy_strerror(rc);
    } else {
      api_ = api;
      loaded_.store(true);
      return;
    }
  }
  rt::logMessage("http: no HTTP library, requests fail: " + failure_);
}

}  // namespace desktop
