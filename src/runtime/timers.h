#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "runtime/clock.h"

namespace rt {

// One-shot and repeating timers on the frame thread. They run between frames, in order of
// their due time (ties in order of creation), when the runtime pumps them.
class TimerQueue {
 public:
  using TimerId = std::uint64_t;
  explicit TimerQueue(const Clock& clock) : clock_(clock) {}

  TimerId setTimeout(double delayMs, std::function<void()> fn);
  TimerId setInterval(double intervalMs, std::function<void()> fn);
  void cancel(TimerId id);
  bool isActive(TimerId id) const;
  void cancelAll();
  std::size_t size() const { return timers_.size(); }

  // Due time (microseconds) of the earliest timer, or -1 when none.
  std::int64_t nextDueMicros() const;
  // Runs every timer due at the clock's present time. Timers a callback adds run in the same
  // call only when they are already due.
  void runDue();
  // Runs the timers due up to `untilMicros`, moving `setClock` to each timer's due time first
  // (for the manual clock: timers see their own due time as "now").
  void runUntil(std::int64_t untilMicros, const std::function<void(std::int64_t)>& setClock);

 private:
  struct Timer {
    std::function<void()> fn;
    std::int64_t intervalUs = 0;  // 0 = one shot
    std::int64_t dueUs = 0;
  };
  // Ordered by (due, id).
  std::map<std::pair<std::int64_t, TimerId>, TimerId> order_;
  std::map<TimerId, Timer> timers_;
  const Clock& clock_;
  TimerId next_ = 1;

  TimerId add(double delayMs, std::function<void()> fn, bool repeat);
  bool runOne(std::int64_t limitUs);
};

}  // namespace rt
