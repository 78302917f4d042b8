#pragma once
#include <sys/types.h>

#include <string>

namespace app {

// The local portal server (zanpo-devserver, docs/devserver.md) run beside the game for one
// run, so that a player without a server of their own meets the reward videos, the ads, the
// own-app promotion and the save-data transfer (./run asks for it with --local-portal).
//
// It listens on a free port of 127.0.0.1, keeps its files in a folder of the game's storage
// and ends with the game however the game ends: its standard input is a pipe whose other end
// only this process holds (the server stops when the pipe closes, as it does when this process
// exits, crashes or is killed), and the kernel sends it SIGTERM should this process die first.
class LocalPortal {
 public:
  LocalPortal() = default;
  ~LocalPortal() { stop(); }
  LocalPortal(const LocalPortal&) = delete;
  LocalPortal& operator=(const LocalPortal&) = delete;

  // Starts `program` with its files in `dataDir` and waits (a few seconds at most) for the
  // address it prints. False with a one-line `error` when it does not come up.
  bool start(const std::string& program, const std::string& dataDir, std::string& error);
  // Closes the pipe and waits briefly for the server to end (then kills it).
  void stop();
  // "127.0.0.1:PORT" once started.
  const std::string& host() const { return host_; }

  // zanpo-devserver beside this program, else in tools/devserver/ under its folder (the build
  // tree); empty when neither is there.
  static std::string programPath();

 private:
  pid_t pid_ = -1;
  int lifeline_ = -1;
  std::string host_;
};

}  // namespace app
