#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/page_protocol.h"

namespace desktop {

// One running page program (zanpo-pages) and the socket to it. A thread of its own starts
// the program, writes the requests, reads the replies and watches the time: a request the
// program has not answered within its allowance ends the program (it is killed), as does a
// reply that is not one. So the frame thread never blocks on it and never runs the layout
// engine itself, and a page that crashes or hangs the engine takes nothing else with it.
class PageProcess {
 public:
  struct Options {
    std::string program;
    std::vector<std::string> args;  // after the program's name; "--fd 3" is added
    // Called on the process's thread whenever a reply or the end has come (the window wakes
    // its loop with it).
    std::function<void()> onEvent;
  };
  struct Event {
    enum class Kind { Reply, Ended };
    Kind kind = Kind::Reply;
    pages::Reply reply;
    // Ended: why, for the log ("took longer than 250 ms", "ended by signal 11", ...), and
    // whether it was the time.
    std::string why;
    bool timedOut = false;
  };

  explicit PageProcess(Options options);
  // Ends the program (killed when it still runs) and waits for it.
  ~PageProcess();
  PageProcess(const PageProcess&) = delete;
  PageProcess& operator=(const PageProcess&) = delete;

  // Queues a request, which the program must answer within `allowanceMs` of starting on it.
  // False once the program has ended: a new one is needed.
  bool send(const pages::Request& request, int allowanceMs);
  // The replies come so far, in order, and the end once it came.
  std::vector<Event> take();
  // Blocks until every request sent has its reply, or the program has ended.
  void waitIdle();
  bool ended() const;
  // The program's process id while it runs (0 before it started and after it ended).
  pid_t pid() const;

 private:
  struct Pending {
    std::uint32_t seq;
    int allowanceMs;
    std::uint64_t endsAt;  // offset in the stream of bytes queued where its frame ends
    bool started = false;
    std::chrono::steady_clock::time_point since;
  };

  void run();
  bool start(std::string& why);
  // I/O thread, under the lock: the program ends (killed if it runs), the waiting learn it.
  void finish(std::unique_lock<std::mutex>& lock, const std::string& why, bool timedOut);
  void wake();

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  // Under mutex_.
  std::string out_;
  std::uint64_t queued_ = 0, written_ = 0;
  std::deque<Pending> pending_;
  std::vector<Event> events_;
  bool ended_ = false, stop_ = false;
  pid_t pid_ = 0;

  int sock_ = -1;
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace desktop
