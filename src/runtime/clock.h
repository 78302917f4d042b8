#pragma once
#include <chrono>
#include <cstdint>

namespace rt {

// Milliseconds since the app started (monotonic) and the wall clock, both injectable so that
// tests never sleep.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in microseconds since start.
  virtual std::int64_t nowMicros() const = 0;
  std::int64_t nowMs() const { return nowMicros() / 1000; }
  // Wall clock, seconds since 1970 (for dates the player or the server sees).
  virtual double wallSeconds() const = 0;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
 public:
  std::int64_t nowMicros() const override { return now_; }
  double wallSeconds() const override { return wallBase_ + double(now_) / 1e6; }
  void advanceMicros(std::int64_t us) { now_ += us; }
  void advanceMs(std::int64_t ms) { now_ += ms * 1000; }
  void setMicros(std::int64_t us) { now_ = us; }
  // Moves the wall clock alone (a phone left in the background, a day changing).
  void setWallBase(double seconds) { wallBase_ = seconds; }
  void jumpWallSeconds(double s) { wallBase_ += s; }

 private:
  std::int64_t now_ = 0;
  double wallBase_ = 1798675200.0;  // 2027-01-01T00:00:00Z
};

class SystemClock : public Clock {
 public:
  SystemClock() : start_(std::chrono::steady_clock::now()) {}
  std::int64_t nowMicros() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
  }
  double wallSeconds() const override {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace rt
