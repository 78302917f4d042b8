// Timers, the frame schedule on the manual clock, and a huge time step.
#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace {

struct TimingTest : ::testing::Test {
  rt::Runtime r;
  std::vector<std::string> events;
  void SetUp() override {
    r.setFrameRate(24);
    r.frames().addHandler([this] { events.push_back("frame@" + std::to_string(r.clock().nowMs())); });
  }
};

TEST_F(TimingTest, FramesFallOnTheFrameRateWithoutDrift) {
  r.advanceFrames(24);
  EXPECT_EQ(r.clock().nowMicros(), 1000000);
  EXPECT_EQ(events[0], "frame@41");
  EXPECT_EQ(events[2], "frame@125");
}

TEST_F(TimingTest, OneMillisecondTimerStartedBetweenFramesRunsBeforeTheNextFrame) {
  r.advanceFrames(1);
  r.timers().setTimeout(1, [this] { events.push_back("deferred@" + std::to_string(r.clock().nowMs())); });
  r.advanceFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"frame@41", "deferred@42", "frame@83"}));
}

TEST_F(TimingTest, TimersRunInDueOrderThenCreationOrder) {
  r.timers().setTimeout(10, [this] { events.push_back("b"); });
  r.timers().setTimeout(5, [this] { events.push_back("a"); });
  r.timers().setTimeout(10, [this] { events.push_back("c"); });
  r.advanceMs(20);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TimingTest, OneHugeStepGivesTheSameEventsAsManySmallOnes) {
  auto play = [](rt::Runtime& rr, std::vector<std::string>& out, bool huge) {
    rr.setFrameRate(24);
    auto note = [&](const char* kind) {
      const std::string ms = std::to_string(rr.clock().nowMs());
      out.push_back(kind + ms);
    };
    rr.frames().addHandler([&] { note("f"); });
    rr.timers().setInterval(100, [&] { note("i"); });
    rr.timers().setTimeout(250, [&] { note("t"); });
    if (huge) rr.advanceMs(1000);
    else for (int i = 0; i < 100; ++i) rr.advanceMs(10);
  };
  rt::Runtime a, b;
  std::vector<std::string> ea, eb;
  play(a, ea, true);
  play(b, eb, false);
  EXPECT_EQ(ea, eb);
  EXPECT_EQ(std::count_if(ea.begin(), ea.end(), [](auto& s) { return s[0] == 'f'; }), 24);
  EXPECT_EQ(std::count_if(ea.begin(), ea.end(), [](auto& s) { return s[0] == 'i'; }), 10);
}

TEST_F(TimingTest, FrameRateZeroStopsTicksButNotTimers) {
  r.setFrameRate(0);
  bool fired = false;
  r.timers().setTimeout(500, [&] { fired = true; });
  r.advanceMs(1000);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(fired);
  r.setFrameRate(24);
  r.advanceFrames(1);
  EXPECT_EQ(events.size(), 1u);
}

// advanceFrames(n) across a suspend (frame rate 0): what is due at once and brings the rate
// back (a share sheet that closes on the next turn) lets the count go on to n; otherwise it
// stops and says how many ticked. A frame is never ticked while the rate is 0.
TEST_F(TimingTest, AdvanceFramesRunsOnAcrossASuspendThatEndsAtOnceAndElseSaysHowFewRan) {
  struct Case {
    const char* what;
    int suspendAt;     // frame whose handler sets the rate to 0 (0: none)
    int resumeAfterMs; // -1: nothing resumes
    int ran;
  } cases[] = {
      {"no suspend", 0, -1, 10},
      {"resumed on the next turn", 3, 0, 10},
      {"never resumed", 3, -1, 3},
      {"resumed later than now", 3, 500, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Runtime rr;
    rr.setFrameRate(24);
    int ticks = 0;
    bool tickedWhileSuspended = false;
    rr.frames().addHandler([&] {
      if (rr.frameRate() == 0) tickedWhileSuspended = true;
      if (++ticks != c.suspendAt) return;
      rr.setFrameRate(0);
      if (c.resumeAfterMs >= 0) rr.timers().setTimeout(c.resumeAfterMs, [&] { rr.setFrameRate(24); });
    });
    EXPECT_EQ(rr.advanceFrames(10), c.ran);
    EXPECT_EQ(ticks, c.ran);
    EXPECT_FALSE(tickedWhileSuspended);
  }
  // A timer between two frames that suspends: the frame after it does not come.
  r.timers().setTimeout(60, [this] { r.setFrameRate(0); });
  EXPECT_EQ(r.advanceFrames(3), 1);
  EXPECT_EQ(events, std::vector<std::string>{"frame@41"});
  EXPECT_EQ(r.advanceFrames(3), 0) << "still suspended";
}

TEST_F(TimingTest, CancelledTimerAndTimerCancelledByAnother) {
  rt::TimerQueue::TimerId second = 0;
  r.timers().setTimeout(5, [&] { r.timers().cancel(second); events.push_back("first"); });
  second = r.timers().setTimeout(5, [&] { events.push_back("second"); });
  auto rep = r.timers().setInterval(3, [&] { events.push_back("rep"); });
  r.advanceMs(7);
  r.timers().cancel(rep);
  r.advanceMs(20);
  EXPECT_EQ(events, (std::vector<std::string>{"rep", "first", "rep"}));
}

}  // namespace
