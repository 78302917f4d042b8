/*
 * Starts a program as a child process, exchanges framed requests and replies with it over a socket
 * pair, and kills it when a request outlasts its allowance. send() queues bytes and a pending
 * entry under the mutex and wakes the one thread through an eventfd. run(), on that thread,
 * writes, reads, matches each reply to the oldest pending request and queues the events that
 * take() collects. The mutex is let go during socket traffic and the onEvent callback. Each way
 * out of run() goes through finish(), which reaps the child and queues the Ended event.
 */
#include "desktop/page_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace desktop {

namespace {

std::string describeEnd(int status) {
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "ended with exit code " + std::to_string(WEXITSTATUS(status));
  return "ended";
}

}  // namespace

PageProcess::PageProcess(Options options) : options_(std::move(options)) {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread([this] { run(); });
}

PageProcess::~PageProcess() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The thread may be in poll() without a timeout, so the flag alone would not reach it. The
  // eventfd is closed only after the join, as the thread polls it.
  wake();
  if (thread_.joinable()) thread_.join();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void PageProcess::wake() {
  if (wakeFd_ < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

bool PageProcess::send(const pages::Request& request, int allowanceMs) {
  std::string bytes = pages::frame(pages::encode(request));
  {
    std::lock_guard lock(mutex_);
    if (ended_ || stop_) return false;
    // A running total that is not reset: frames of 100 and 50 bytes end at 100 and 150, and run()
    // starts an allowance once written_ gets there.
    queued_ += bytes.size();
    out_ += bytes;
    pending_.push_back({request.seq, allowanceMs, queued_});
  }
  wake();
  return true;
}

std::vector<PageProcess::Event> PageProcess::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void PageProcess::waitIdle() {
  std::unique_lock lock(mutex_);
  // The end counts too, as requests still pending then get no answer.
  idle_.wait(lock, [this] { return ended_ || pending_.empty(); });
}

bool PageProcess::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

pid_t PageProcess::pid() const {
  std::lock_guard lock(mutex_);
  return pid_;
}

bool PageProcess::start(std::string& why) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    why = std::string("cannot make its socket: ") + std::strerror(errno);
    return false;
  }
  int child = fds[1];
  if (child == 3) {  // dup2 onto itself would leave close-on-exec set
    child = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    ::close(fds[1]);
  }
  std::vector<std::string> args{options_.program, "--fd", "3"};
  args.insert(args.end(), options_.args.begin(), options_.args.end());
  // The pointers go into the strings of `args`, which must not change from here on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Carried out in this order in the child, the closing last: descriptors 0 to 3 are all it keeps.
  posix_spawn_file_actions_adddup2(&actions, child, 3);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);  // its stdout is no channel: our log
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  // Blocked and ignored signals would otherwise pass through exec to the program.
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, options_.program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(child);
  // rc is the error number itself; errno is not what posix_spawn reports through. The parent's
  // copy of the child's end is closed by now, so the socket reads as ended once the program is
  // gone.
  if (rc != 0) {
    ::close(fds[0]);
    why = "cannot start " + options_.program + ": " + std::strerror(rc);
    return false;
  }
  sock_ = fds[0];
  ::fcntl(sock_, F_SETFL, ::fcntl(sock_, F_GETFL) | O_NONBLOCK);
  std::lock_guard lock(mutex_);
  pid_ = pid;
  return true;
}

// Entered and left with the lock held, but lets go of it while it waits for the child and calls
// onEvent.
void PageProcess::finish(std::unique_lock<std::mutex>& lock, const std::string& why, bool timedOut) {
  pid_t pid = pid_;
  lock.unlock();
  std::string end = why;
  if (pid > 0) {
    ::kill(pid, SIGKILL);  // our own child, by its id
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An empty reason means the program went by itself. The kill does not change the status of a
    // child that had already ended.
    if (end.empty()) end = describeEnd(status);
  }
  if (sock_ >= 0) ::close(sock_);
  sock_ = -1;
  lock.lock();
  pid_ = 0;
  ended_ = true;
  Event e;
  e.kind = Event::Kind::Ended;
  e.why = end.empty() ? "ended" : end;
  e.timedOut = timedOut;
  events_.push_back(std::move(e));
  idle_.notify_all();
  if (options_.onEvent) {
    // Without the lock, so that the callback may call take().
    lock.unlock();
    options_.onEvent();
    lock.lock();
  }
}

void PageProcess::run() {
  std::string why;
  bool started = start(why);
  std::unique_lock lock(mutex_);
  if (!started) {
    finish(lock, why, false);
    return;
  }
  pages::FrameReader reader(pages::kMaxReplyFrame);
  std::string sending;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    if (stop_) {
      finish(lock, "stopped", false);
      return;
    }
    sending += out_;
    out_.clear();
    auto now = std::chrono::steady_clock::now();
    int timeout = -1;
    // Only the oldest request is timed; the next one's allowance starts once it is at the front.
    if (!pending_.empty()) {
      Pending& head = pending_.front();
      // The program works on a request once it has all of it: its allowance starts then.
      if (!head.started && written_ >= head.endsAt) {
        head.started = true;
        head.since = now;
      }
      if (head.started) {
        auto due = head.since + std::chrono::milliseconds(head.allowanceMs);
        if (now >= due) {
          finish(lock, "took longer than " + std::to_string(head.allowanceMs) + " ms", true);
          return;
        }
        // Rounded up: 0.4 ms cut to 0 would make poll() spin until the deadline.
        timeout = int(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
      }
    }
    lock.unlock();

    // Asking for POLLOUT with nothing to send would end each poll() at once.
    pollfd p[2] = {{sock_, short(POLLIN | (sending.empty() ? 0 : POLLOUT)), 0}, {wakeFd_, POLLIN, 0}};
    ::poll(p, 2, timeout);
    if (p[1].revents & POLLIN) {
      std::uint64_t v;
      [[maybe_unused]] ssize_t n = ::read(wakeFd_, &v, sizeof v);
    }
    std::string failure;
    std::size_t wrote = 0;
    if ((p[0].revents & POLLOUT) && !sending.empty()) {
      // MSG_NOSIGNAL turns a closed socket into an error instead of SIGPIPE. A short write leaves
      // the rest for the next turn.
      ssize_t n = ::send(sock_, sending.data(), sending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sending.erase(0, std::size_t(n));
        wrote = std::size_t(n);
      } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        failure = " ";  // the program is gone: its end says how
      }
    }
    std::vector<pages::Reply> replies;
    bool eof = false;
    if (failure.empty() && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      // Reads until nothing is left. The end of the stream is only noted, so replies read before
      // it are still handed over.
      for (;;) {
        ssize_t n = ::recv(sock_, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n > 0) {
          reader.append(buf.data(), std::size_t(n));
          continue;
        }
        if (n == 0) eof = true;
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) eof = true;
        break;
      }
      std::string message;
      bool bad = false;
      while (failure.empty() && reader.next(message, bad)) {
        pages::Reply r;
        if (!pages::decode(message, r)) failure = "sent a reply that is none";
        else replies.push_back(std::move(r));
      }
      if (bad) failure = "sent a reply too large";
    }

    lock.lock();
    written_ += wrote;
    for (auto& r : replies) {
      // Replies have to come in the order of the requests; those before a wrong one are still
      // delivered.
      if (pending_.empty() || pending_.front().seq != r.seq) {
        failure = "answered out of turn";
        break;
      }
      pending_.pop_front();
      Event e;
      e.reply = std::move(r);
      events_.push_back(std::move(e));
    }
    if (!replies.empty()) {
      idle_.notify_all();
      if (options_.onEvent) {
        lock.unlock();
        options_.onEvent();
        lock.lock();
      }
    }
    if (!failure.empty() || eof) {
      // The lone space becomes empty here, so that finish() describes the exit status instead.
      finish(lock, failure == " " ? std::string() : failure, false);
      return;
    }
  }
}

}  // namespace desktop
