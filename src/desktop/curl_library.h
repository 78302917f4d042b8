#pragma once
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace desktop {

// The functions of libcurl the HTTP client calls, each listed once: the list makes the table
// (CurlApi) and its loader.
#define ZANPO_CURL_FUNCTIONS(X)                                                                 \
  X(global_init)                                                                                \
  X(easy_init)                                                                                  \
  X(easy_cleanup)                                                                               \
  X(easy_setopt)                                                                                \
  X(easy_getinfo)                                                                               \
  X(easy_strerror)                                                                              \
  X(slist_append)                                                                               \
  X(slist_free_all)                                                                             \
  X(strequal)                                                                                   \
  X(multi_init)                                                                                 \
  X(multi_cleanup)                                                                              \
  X(multi_add_handle)                                                                           \
  X(multi_remove_handle)                                                                        \
  X(multi_perform)                                                                              \
  X(multi_info_read)                                                                            \
  X(multi_poll)                                                                                 \
  X(multi_wakeup)

// libcurl, opened when the first request needs it rather than linked: a run that sends no
// request loads none of it (nor the TLS, LDAP and SSH libraries it pulls in). The library is
// found by its soname on the system's library path, never by a path from settings. Once
// opened it stays for the rest of the process.
struct CurlApi {
#define ZANPO_CURL_ENTRY(name) decltype(&::curl_##name) name = nullptr;
  ZANPO_CURL_FUNCTIONS(ZANPO_CURL_ENTRY)
#undef ZANPO_CURL_ENTRY
};

class CurlLibrary {
 public:
  static constexpr const char* kSoname = "libcurl.so.4";

  // The system's libcurl, shared by every client.
  static std::shared_ptr<CurlLibrary> system();

  explicit CurlLibrary(std::string soname = kSoname);
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // Opens the library and runs its global set-up on the first call, from any thread, once;
  // null when the library or one of the functions is missing (one log line says which).
  const CurlApi* api();
  // True once `api` has opened the library with all its functions.
  bool loaded() const { return loaded_.load(); }
  // Why `api` returned null (read after it returned); empty otherwise.
  const std::string& failure() const { return failure_; }

  const std::string& soname() const { return soname_; }

 private:
  void load();

  std::string soname_;
  std::once_flag once_;
  std::atomic<bool> loaded_{false};
  CurlApi api_;
  std::string failure_;  // written once, inside `once_`
};

}  // namespace desktop
