#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/services.h"

class Main;

// One request to an outside service, as the exclusion list, the video unit ids, the
// analytics switches and the install ping all make it: a GET with a one-shot time-out clock
// and, after a failure, a repeating retry clock that is never stopped. A retry that falls
// due while the app is suspended is parked until `unpark` (the resume).
//
// The two clocks run as the platform's timers do: starting a clock that runs changes
// nothing, so a time-out still running from an earlier attempt that ended early is the
// time-out of the next one; the retry goes out at the retry clock's first tick after the
// failure. A reply that comes after its time-out is not heard.
class OutsideRequest {
 public:
  enum class Verdict { Done, Failed };
  struct Options {
    std::string name;          // names the request in the trace ("ad_ng", "get_max", ...)
    double timeoutMs = 10000;
    double retryMs = 15000;    // 0: no retry; a failure ends the request for this run
    bool anyAnswerCounts = false;  // an HTTP error status is an answer too (not a failure)
  };
  // The address of the next attempt; empty when there is no host (nothing is asked).
  using Address = std::function<std::string()>;
  // The reply's body; Failed counts as a failure (a body that cannot be read).
  using OnReply = std::function<Verdict(const std::string& body)>;
  using OnFailure = std::function<void()>;

  OutsideRequest(Options options, Address address, OnReply onReply, OnFailure onFailure = {});
  ~OutsideRequest();
  OutsideRequest(const OutsideRequest&) = delete;
  OutsideRequest& operator=(const OutsideRequest&) = delete;

  // Sends one attempt (nothing once done or while one is in flight).
  void send();
  // Releases a parked retry: the retry goes out at the retry clock's next tick.
  void unpark();

  bool done() const { return done_; }
  bool inFlight() const { return attempt_ != 0; }
  bool parked() const { return parked_; }
  const Options& options() const { return options_; }

 private:
  void fail();
  void startRetryClock();

  Options options_;
  Address address_;
  OnReply onReply_;
  OnFailure onFailure_;
  Main* main_ = nullptr;
  std::shared_ptr<OutsideRequest*> self_;
  std::uint64_t attempts_ = 0;
  std::uint64_t attempt_ = 0;  // the attempt listened for (0 none)
  std::uint64_t requestId_ = 0;
  std::uint64_t timeoutTimer_ = 0;
  std::uint64_t retryTimer_ = 0;
  bool retrySubscribed_ = false;
  bool parked_ = false;
  bool done_ = false;
};
