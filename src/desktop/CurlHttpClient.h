#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/services.h"

namespace rt {
class Runtime;
}

namespace desktop {

class CurlLibrary;
struct CurlApi;

// The desktop HTTP client over libcurl. Transfers run on one worker thread (curl's multi
// interface); finished replies wait in a queue until the frame thread takes them in
// `deliver`, which the runtime calls between frames once `attach` has registered it. So the
// game's callbacks always run on the frame thread, never on the worker.
//
// libcurl is opened and the worker started by the first `send`: a run that sends nothing
// loads neither. Without the library every request ends in the error "no_http_library".
//
// Only http and https are spoken (no file:, no other schemes, redirects only where a request asks: `rt::HttpRequest::maxRedirects`);
// https peers are verified against the system's certificates unless switched off.
class CurlHttpClient : public rt::HttpClient, public std::enable_shared_from_this<CurlHttpClient> {
 public:
  struct Options {
    bool verifyTls = true;
    // Replies larger than this end as an error ("too_large") rather than filling memory.
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
    // Connect phase limit; the request's own timeoutMs bounds the whole transfer.
    long connectTimeoutMs = 10000;
    std::string userAgent = "zanpo-desktop";
    // Extra CA bundle (PEM file); empty = the system's.
    std::string caFile;
    // The libcurl to open; null = the system's (CurlLibrary::system()).
    std::shared_ptr<CurlLibrary> library;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  // Stops the worker; callbacks of requests still running are never called.
  ~CurlHttpClient() override;

  // Makes a client, puts it into the runtime as its HTTP service and registers its delivery.
  static std::shared_ptr<CurlHttpClient> install(rt::Runtime& runtime);
  static std::shared_ptr<CurlHttpClient> install(rt::Runtime& runtime, Options options);
  // Registers `deliver` as an event source of the runtime (the runtime keeps a weak link).
  void attach(rt::Runtime& runtime);

  RequestId send(const rt::HttpRequest& request, std::function<void(const rt::HttpResponse&)> done) override;
  void cancel(RequestId id) override;

  // Frame thread: runs the callbacks of every reply that has come in. Returns how many ran.
  std::size_t deliver();
  // Requests sent whose callbacks have not run yet (and were not cancelled).
  std::size_t outstanding() const { return callbacks_.size(); }
  std::size_t inFlight() const override { return outstanding(); }
  // Blocks until at least one reply waits for `deliver`, or the time is up. For the headless
  // driver and tests, which run on a manual clock and must wait for the real network.
  bool waitForReply(std::chrono::milliseconds limit);
  bool waitForReply(int limitMs) override { return waitForReply(std::chrono::milliseconds(limitMs)); }
  // Called on the worker thread when a reply is queued (the window front end wakes its loop).
  void setWakeup(std::function<void()> wake);

  const Options& options() const { return options_; }

 private:
  struct Job {
    RequestId id;
    rt::HttpRequest request;
  };
  struct Done {
    RequestId id;
    rt::HttpResponse response;
  };
  struct Transfer;

  // Frame thread, first `send`: opens libcurl and starts the worker; false without libcurl.
  bool start();
  void queueReply(RequestId id, rt::HttpResponse response);
  void run();
  void startJob(Job job);
  void finishTransfer(void* easy, int code);
  void dropTransfer(RequestId id);

  Options options_;
  // Set once by `start`, before the worker exists; then read by both threads.
  const CurlApi* curl_ = nullptr;
  bool started_ = false;
  // Frame thread only.
  std::map<RequestId, std::function<void(const rt::HttpResponse&)>> callbacks_;
  RequestId next_ = 1;

  // Shared with the worker, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable readyCv_;
  std::deque<Job> incoming_;
  std::set<RequestId> cancelled_;
  std::deque<Done> ready_;
  std::function<void()> wake_;
  bool stop_ = false;

  // Worker only.
  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;
  std::thread worker_;
};

}  // namespace desktop
