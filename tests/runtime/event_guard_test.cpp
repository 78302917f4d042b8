// The last guard where the runtime delivers events: a handler that throws is logged and
// dropped; the events after it, and the frames, go on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/fakes.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

// One way the runtime hands an event to the game: `arm` subscribes the handler, `deliver`
// makes the event come.
struct Delivery {
  const char* name;
  std::function<void(rt::Runtime&, std::function<void()>)> arm;
  std::function<void(rt::Runtime&)> deliver;
};

const Delivery kDeliveries[] = {
    {"a one-shot timer", [](rt::Runtime& r, std::function<void()> h) { r.timers().setTimeout(10, std::move(h)); },
     [](rt::Runtime& r) { r.advanceMs(20); }},
    {"a repeating timer",
     [](rt::Runtime& r, std::function<void()> h) {
       // Once is enough for the case (the queue runs a copy of the handler at every tick).
       r.timers().setInterval(10, [h, fired = std::make_shared<bool>(false)] {
         if (*fired) return;
         *fired = true;
         h();
       });
     },
     [](rt::Runtime& r) { r.advanceMs(20); }},
    {"an HTTP reply",
     [](rt::Runtime& r, std::function<void()> h) {
       r.http().send(rt::HttpRequest{}, [h](const rt::HttpResponse&) { h(); });
       r.fakeHttp()->respond(rt::HttpResponse{200, "body"});
     },
     [](rt::Runtime& r) { r.advanceMs(1); }},
    {"an event source",
     [](rt::Runtime& r, std::function<void()> h) {
       r.addEventSource([h, done = std::make_shared<bool>(false)] {
         if (*done) return;
         *done = true;
         h();
       });
     },
     [](rt::Runtime& r) { r.advanceMs(1); }},
    {"a lifecycle notice", [](rt::Runtime& r, std::function<void()> h) { r.lifecycle().onActivate(std::move(h)); },
     [](rt::Runtime& r) { r.lifecycle().activate(); }},
};

TEST(EventGuard, AHandlerThatThrowsIsLoggedAndDroppedAndTheNextOneStillRuns) {
  for (const Delivery& d : kDeliveries) {
    rt::Runtime runtime;
    runtime.setFrameRate(24);
    std::vector<std::string> logged;
    rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
    bool after = false;
    d.arm(runtime, [] { throw std::runtime_error("type_error 316: invalid UTF-8 byte"); });
    d.arm(runtime, [&] { after = true; });
    d.deliver(runtime);
    std::uint64_t frames = runtime.frameNumber();
    runtime.advanceFrames(3);
    rt::setLogSink(nullptr);

    EXPECT_TRUE(after) << d.name << ": the event after the failing one was lost";
    ASSERT_EQ(logged.size(), 1u) << d.name;
    EXPECT_NE(logged[0].find("failed and was dropped: type_error 316"), std::string::npos) << logged[0];
    EXPECT_EQ(runtime.frameNumber(), frames + 3) << d.name << ": the frames go on";
  }
}

TEST(EventGuard, SomethingThrownThatIsNoExceptionIsDroppedToo) {
  rt::Runtime runtime;
  std::vector<std::string> logged;
  rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
  runtime.timers().setTimeout(1, [] { throw 42; });
  runtime.advanceMs(5);
  rt::setLogSink(nullptr);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("a timer failed and was dropped"), std::string::npos) << logged[0];
}

}  // namespace
