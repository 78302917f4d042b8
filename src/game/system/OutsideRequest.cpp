/*
 * Runs a GET in repeated attempts until a reply is accepted, the address comes back empty, or a
 * failure occurs with retries off. send() numbers each attempt, and the reply and time-out
 * callbacks compete to end it by zeroing attempt_. Failures meet in fail(), which ends the
 * request, parks it or subscribes it to the retry clock, whose tick calls send() again. Callbacks
 * reach the object through a weak pointer to a shared slot, so they do nothing once it is
 * destroyed.
 */
#include "game/system/OutsideRequest.h"

#include "game/main/Main.h"
#include "runtime/runtime.h"

OutsideRequest::OutsideRequest(Options options, Address address, OnReply onReply, OnFailure onFailure)
    : options_(std::move(options)),
      address_(std::move(address)),
      onReply_(std::move(onReply)),
      onFailure_(std::move(onFailure)),
      main_(Main::getInstance()),
      self_(std::make_shared<OutsideRequest*>(this)) {}

// Nulling the slot also covers destruction inside a running callback, whose locked pointer keeps
// the slot itself alive.
OutsideRequest::~OutsideRequest() {
  *self_ = nullptr;
  if (!main_) return;
  auto& rt = main_->runtime();
  if (attempt_ && requestId_) rt.http().cancel(requestId_);
  if (timeoutTimer_) rt.timers().cancel(timeoutTimer_);
  if (retryTimer_) rt.timers().cancel(retryTimer_);
}

void OutsideRequest::send() {
  retrySubscribed_ = false;  // the retry clock keeps running; only its tick is dropped
  if (!main_ || done_ || attempt_) return;
  std::string url = address_ ? address_() : std::string();
  if (url.empty()) {
    // No host set (an offline build): nothing to ask, this run.
    done_ = true;
    return;
  }
  auto& rt = main_->runtime();
  // Numbers start at 1 because 0 in attempt_ means that none is in flight.
  std::uint64_t attempt = ++attempts_;
  attempt_ = attempt;
  std::weak_ptr<OutsideRequest*> weak = self_;
  rt::HttpRequest req;
  req.method = "GET";
  req.url = url;
  req.timeoutMs = int(options_.timeoutMs);
  rt.trace().event("service.request", {{"name", options_.name}});
  requestId_ = rt.http().send(req, [weak, attempt](const rt::HttpResponse& r) {
    auto p = weak.lock();
    if (!p || !*p) return;
    OutsideRequest& self = **p;
    if (self.attempt_ != attempt) return;  // timed out: not heard
    self.attempt_ = 0;
    self.requestId_ = 0;
    // A 404 fails here by default, but with anyAnswerCounts its body goes on to onReply_.
    bool answered = r.error.empty() && r.status > 0 &&
                    (self.options_.anyAnswerCounts || (r.status >= 200 && r.status < 300));
    if (!answered) {
      self.fail();
      return;
    }
    Verdict v = self.onReply_ ? self.onReply_(r.body) : Verdict::Done;
    if (!*p) return;  // the owner went away in its handler
    if (v == Verdict::Failed) {
      self.fail();
      return;
    }
    self.done_ = true;
    self.main_->runtime().trace().event("service.done", {{"name", self.options_.name}});
  });
  // The time-out clock: started unless it still runs from an earlier attempt.
  if (!timeoutTimer_ || !rt.timers().isActive(timeoutTimer_)) {
    timeoutTimer_ = rt.timers().setTimeout(options_.timeoutMs, [weak] {
      auto p = weak.lock();
      if (!p || !*p) return;
      OutsideRequest& self = **p;
      self.timeoutTimer_ = 0;
      if (!self.attempt_) return;  // the attempt ended already: this tick does nothing
      if (self.requestId_) self.main_->runtime().http().cancel(self.requestId_);
      self.attempt_ = 0;
      self.requestId_ = 0;
      self.fail();
    });
  }
}

// Callers zero attempt_ first, or the next send() would return early. onFailure_ runs last, as no
// member is touched after it.
void OutsideRequest::fail() {
  auto& rt = main_->runtime();
  if (options_.retryMs <= 0) {
    done_ = true;
    rt.trace().event("service.failed", {{"name", options_.name}});
    if (onFailure_) onFailure_();
    return;
  }
  // send() cleared retrySubscribed_, so while parked even a running retry clock sends nothing.
  if (main_->chudanFlg != 0) {
    parked_ = true;
    rt.trace().event("service.parked", {{"name", options_.name}});
  } else {
    startRetryClock();
    rt.trace().event("service.retry", {{"name", options_.name}});
  }
  if (onFailure_) onFailure_();
}

void OutsideRequest::unpark() {
  if (!parked_) return;
  parked_ = false;
  startRetryClock();
}

void OutsideRequest::startRetryClock() {
  retrySubscribed_ = true;
  auto& timers = main_->runtime().timers();
  // A running clock keeps its phase: with 15000 ms, ticks at 16 s and 31 s, a failure at 17 s is
  // retried after 14 s.
  if (retryTimer_ && timers.isActive(retryTimer_)) return;
  std::weak_ptr<OutsideRequest*> weak = self_;
  retryTimer_ = timers.setInterval(options_.retryMs, [weak] {
    auto p = weak.lock();
    if (p && *p && (*p)->retrySubscribed_) (*p)->send();
  });
}
