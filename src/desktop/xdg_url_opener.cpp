#include "desktop/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "runtime/log.h"

extern char** environ;

namespace desktop {

bool XdgUrlOpener::isWebAddress(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    std::size_t n = std::strlen(scheme);
    if (url.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  if (url.size() > 8192) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void XdgUrlOpener::open(const std::string& url) {
  if (!isWebAddress(url)) {
    ++refused_;
    // The address itself may be long or odd; its start is enough to tell what it was.
    rt::logMessage("open url: refused a non-web address (" + url.substr(0, 40) + ")");
    return;
  }
  std::string prog = program_;
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    rt::logMessage("open url: cannot start " + prog + ": " + std::strerror(rc));
    return;
  }
  opened_.push_back(url);
  // Reap the helper when it ends so it leaves no zombie; the game does not wait for it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace desktop
