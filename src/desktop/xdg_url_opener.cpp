#include "desktop/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "runtime/log.h"

extern char** environ;

namespace desktop {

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
