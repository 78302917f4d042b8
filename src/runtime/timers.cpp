/*
 * Keeps each timer in two maps that must change together: timers_ finds it by id, and order_ sorts
 * the (due, id) pairs so that the earliest comes first. Both run methods work through runOne,
 * which finishes its bookkeeping before the callback starts, so a callback may add or cancel
 * timers, its own included.
 */
#include "runtime/timers.h"

#include <cmath>

#include "runtime/event_guard.h"

namespace rt {

TimerQueue::TimerId TimerQueue::add(double delayMs, std::function<void()> fn, bool repeat) {
  // Rounds to whole microseconds and lifts negative delays to 0: 16.6667 ms becomes 16667.
  std::int64_t us = std::max<std::int64_t>(0, std::int64_t(std::llround(delayMs * 1000.0)));
  if (repeat && us == 0) us = 1000;  // a repeating timer of 0 ms would never let a frame run
  TimerId id = next_++;
  Timer t{std::move(fn), repeat ? us : 0, clock_.nowMicros() + us};
  order_[{t.dueUs, id}] = id;
  timers_[id] = std::move(t);
  return id;
}

TimerQueue::TimerId TimerQueue::setTimeout(double delayMs, std::function<void()> fn) {
  return add(delayMs, std::move(fn), false);
}

TimerQueue::TimerId TimerQueue::setInterval(double intervalMs, std::function<void()> fn) {
  return add(intervalMs, std::move(fn), true);
}

void TimerQueue::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // The key is rebuilt from dueUs, so dueUs must not change while its entry is in order_.
  order_.erase({it->second.dueUs, id});
  timers_.erase(it);
}

bool TimerQueue::isActive(TimerId id) const { return timers_.count(id) > 0; }

void TimerQueue::cancelAll() {
  order_.clear();
  timers_.clear();
}

std::int64_t TimerQueue::nextDueMicros() const { return order_.empty() ? -1 : order_.begin()->first.first; }

bool TimerQueue::runOne(std::int64_t limitUs) {
  if (order_.empty()) return false;
  auto first = order_.begin();
  if (first->first.first > limitUs) return false;
  TimerId id = first->second;
  order_.erase(first);
  auto it = timers_.find(id);
  if (it == timers_.end()) return true;
  // Copied because the timer may be erased, below or by the callback itself, before the call ends.
  std::function<void()> fn = it->second.fn;
  if (it->second.intervalUs > 0) {
    // Counts from the old due time, so lateness does not add up: a 100 ms interval due at 100 but
    // run at 250 is next due at 200, and runDue runs it again in the same call.
    it->second.dueUs += it->second.intervalUs;
    order_[{it->second.dueUs, id}] = id;
  } else {
    timers_.erase(it);
  }
  if (fn) guardEvent("a timer", fn);
  return true;
}

void TimerQueue::runDue() {
  std::int64_t now = clock_.nowMicros();
  // Bounded so that a callback rescheduling itself at 0 ms cannot hang the frame thread.
  for (int guard = 0; guard < 100000 && runOne(now); ++guard) {
  }
}

void TimerQueue::runUntil(std::int64_t untilMicros, const std::function<void(std::int64_t)>& setClock) {
  for (int guard = 0; guard < 1000000; ++guard) {
    std::int64_t due = nextDueMicros();
    if (due < 0 || due > untilMicros) break;
    // The clock never moves back for an overdue timer.
    if (due > clock_.nowMicros()) setClock(due);
    runOne(clock_.nowMicros());
  }
  if (untilMicros > clock_.nowMicros()) setClock(untilMicros);
}

}  // namespace rt
