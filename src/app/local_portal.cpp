/*
 * Runs a helper server as a child process joined to this one by two pipes. start() forks and execs
 * it, reads one address line from its standard output and keeps the port as host_; stop() closes
 * the write end of its standard input, waits for it to exit and reaps it. pid_ and lifeline_ carry
 * the running child from one to the other, and a failed start goes through stop() as well.
 */
#include "app/local_portal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace app {

namespace {

constexpr int kStartLimitMs = 10000;
constexpr int kStopLimitMs = 3000;
constexpr std::string_view kAddressStart = "http://127.0.0.1:";

// The port of the address line "http://127.0.0.1:PORT/"; 0 when the line is anything else.
int portOf(std::string_view line) {
  if (line.substr(0, kAddressStart.size()) != kAddressStart) return 0;
  line.remove_prefix(kAddressStart.size());
  int port = 0;
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), port);
  if (ec != std::errc() || port < 1 || port > 65535 || std::string_view(end, line.data() + line.size() - end) != "/")
    return 0;
  return port;
}

// Reads up to the first newline from `fd`, waiting at most `limitMs` in all.
bool readLine(int fd, int limitMs, std::string& line) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  char c;
  while (line.size() < 256) {
    // Rounded up, so that a last fraction of a millisecond still polls for 1 ms instead of
    // counting as time run out.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, int(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file: a child that exits early, or whose exec fails, ends the wait here
    // rather than at the limit.
    if (n <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

}  // namespace

std::string LocalPortal::programPath() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  for (const fs::path& p : {self.parent_path() / "zanpo-devserver", self.parent_path() / "tools/devserver/zanpo-devserver"})
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  return {};
}

bool LocalPortal::start(const std::string& program, const std::string& dataDir, std::string& error) {
  stop();
  if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
    error = program.empty() ? "zanpo-devserver is not beside the game" : "cannot run " + program;
    return false;
  }
  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting in[1]; holding its own write end, it would never
  // see end of file on its input. The dup2 copies don't carry the flag, so they outlive the exec.
  if (::pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  std::vector<std::string> args = {program, "--port", "0", "--data", dataDir, "--quiet", "--stop-on-eof"};
  std::vector<char*> argv;
  // These pointers refer into args, which must not change until the exec.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to the exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);  // the game died before the line above
    // Its own process group: a Ctrl-C in the terminal reaches the game, which then ends it.
    ::setpgid(0, 0);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (pid < 0) {
    error = std::string("cannot start ") + program + ": " + std::strerror(errno);
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  // Recorded before the wait for the address, so that stop() can end the child if none comes.
  pid_ = pid;
  lifeline_ = in[1];
  std::string line;
  const bool got = readLine(out[0], kStartLimitMs, line);
  ::close(out[0]);  // the address is all it prints there
  const int port = got ? portOf(line) : 0;
  if (port == 0) {
    error = got ? "the server answered no address" : "the server did not come up";
    stop();
    return false;
  }
  host_ = "127.0.0.1:" + std::to_string(port);
  return true;
}

void LocalPortal::stop() {
  // Must come before the wait below, since this end of file is what asks the server to quit.
  if (lifeline_ >= 0) ::close(lifeline_);
  lifeline_ = -1;
  host_.clear();
  // waitpid with -1 would reap any child of this process.
  if (pid_ <= 0) return;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopLimitMs);
  for (;;) {
    pid_t w = ::waitpid(pid_, nullptr, WNOHANG);
    // Zero means still running; an error other than EINTR means there is no child left to wait
    // for.
    if (w == pid_ || (w < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

}  // namespace app
