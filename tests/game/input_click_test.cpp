/*
 * Checks how MyClickManager turns simulated pointer input into press, click, roll-out and drag
 * calls on display objects. Each test registers handlers on a small scene, moves the pointer, and
 * advances the clock, since press, click and roll-out handlers run a millisecond after the input.
 * Drag calls come once a frame instead, while the press is held. The handlers write to a shared
 * log with the time they ran, so order and delay are compared together. Later tests cover keys,
 * press brightness, and records whose object is removed or destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/main/Main.h"
#include "game/system/MyClickManager.h"
#include "runtime/bitmap.h"
#include "runtime/container.h"
#include "runtime/runtime.h"

namespace {

// A scene under the root: A (0,0 100x100) holds C (10,10 30x30); B (200,0 100x100) beside it.
class ClickFixture : public ::testing::Test {
 public:
  ClickFixture() {
    runtime.stage().addChild(main);
    main->myClickManager = std::make_shared<MyClickManager>(0);
    A = box(0, 0, 100, 100, "A");
    B = box(200, 0, 100, 100, "B");
    C = box(10, 10, 30, 30, "C");
    main->addChild(A);
    main->addChild(B);
    A->addChild(C);
  }

  // The drawing is a child bitmap, so a touch on a box has that bitmap as its target and not the
  // box. The key test depends on this.
  static std::shared_ptr<rt::Container> box(double x, double y, double w, double h, const std::string& name) {
    auto c = std::make_shared<rt::Container>();
    c->setName(name);
    c->setPosition(x, y);
    c->addChild(std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(int(w), int(h))));
    return c;
  }

  // A handler that logs "<what>@<ms>".
  MyClickManager::Handler rec(const std::string& what) {
    // The time is read when the handler runs, not when it is made, so the log shows the delay
    // after the input.
    return [this, what](const rt::PointerEvent&) { log.push_back(what + "@" + std::to_string(runtime.clock().nowMs())); };
  }

  MyClickManager& clicks() { return *main->myClickManager; }

  // Declared before main, which is built from it, and so destroyed after main.
  rt::Runtime runtime;
  std::shared_ptr<Main> main = std::make_shared<Main>(runtime);
  std::shared_ptr<rt::Container> A, B, C;
  std::vector<std::string> log;
};

// One move of a scripted pointer. Press, Move and Release use x and y; Wait uses ms alone. The
// clock moves only on Wait steps, so steps without one between them share the same millisecond.
struct Step {
  enum Kind { Press, Move, Release, Wait } kind;
  double x = 0, y = 0;
  double ms = 0;
};
Step press(double x, double y) { return {Step::Press, x, y, 0}; }
Step move(double x, double y) { return {Step::Move, x, y, 0}; }
Step release(double x, double y) { return {Step::Release, x, y, 0}; }
Step wait(double ms) { return {Step::Wait, 0, 0, ms}; }

struct PointerCase {
  const char* label;
  // Receives the running fixture, so each case registers its own handlers before the script
  // starts.
  std::function<void(ClickFixture&)> setup;
  std::vector<Step> script;
  std::vector<std::string> expected;
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.label; }

class PointerScript : public ClickFixture, public ::testing::WithParamInterface<PointerCase> {
 public:
  void run(const std::vector<Step>& steps) {
    for (auto& s : steps) {
      switch (s.kind) {
        case Step::Press: runtime.pointer().press(s.x, s.y); break;
        case Step::Move: runtime.pointer().move(s.x, s.y); break;
        case Step::Release: runtime.pointer().release(s.x, s.y); break;
        case Step::Wait: runtime.advanceMs(s.ms); break;
      }
    }
  }
};

TEST_P(PointerScript, CallsOrderAndTiming) {
  const auto& c = GetParam();
  c.setup(*this);
  run(c.script);
  // Lets the calls still waiting run, and would also show any late call that should not come.
  runtime.advanceMs(50);
  EXPECT_EQ(log, c.expected) << c.label;
}

// The expected times are the clock at the input plus one: a release at 10 ms gives "A.click@11".
// An empty list means that no handler may run at all.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PointerScript,
    ::testing::Values(
        PointerCase{"press and release: one click 1 ms after the release",
                    [](ClickFixture& f) { f.clicks().addEventListener(f.A, f.rec("A.click")); },
                    {press(50, 50), wait(10), release(50, 50)},
                    {"A.click@11"}},
        PointerCase{"press, leave, come back, release: roll-out once and no click",
                    [](ClickFixture& f) {
                      // Leaving at 10 ms ends the press for good, so coming back to A and
                      // releasing there gives no click.
                      f.clicks().addEventListenerDownUp(f.A, f.rec("A.press"), f.rec("A.click"));
                      f.clicks().addEventListenerOut(f.A, f.rec("A.out"));
                    },
                    {press(50, 50), wait(10), move(250, 50), wait(10), move(50, 50), wait(10), release(50, 50)},
                    {"A.press@1", "A.out@11"}},
        PointerCase{"press elsewhere, release on the object: nothing",
                    [](ClickFixture& f) { f.clicks().addEventListenerDownUp(f.A, f.rec("A.press"), f.rec("A.click")); },
                    {press(250, 50), wait(10), move(50, 50), release(50, 50)},
                    {}},
        PointerCase{"roll-out handler alone never runs",
                    [](ClickFixture& f) { f.clicks().addEventListenerOut(f.A, f.rec("A.out")); },
                    {press(50, 50), wait(5), move(250, 50), wait(5), release(250, 50)},
                    {}},
        PointerCase{"press on a child counts for the parent; nested records run inner first",
                    [](ClickFixture& f) {
                      // The point (20, 20) lies on C, which is inside A. A is registered first,
                      // yet C's handler runs first: the nesting decides, not the order of
                      // registration.
                      f.clicks().addEventListener(f.A, f.rec("A.click"));
                      f.clicks().addEventListener(f.C, f.rec("C.click"));
                    },
                    {press(20, 20), wait(3), release(20, 20)},
                    {"C.click@4", "A.click@4"}},
        PointerCase{"press-only registration: a later click registration is ignored",
                    [](ClickFixture& f) {
                      // The order of these two calls is the point of the case: once A has a press
                      // handler alone, the click registered after it never runs.
                      f.clicks().addEventListenerDown(f.A, f.rec("A.press"));
                      f.clicks().addEventListener(f.A, f.rec("A.click"));
                    },
                    {press(50, 50), wait(10), release(50, 50)},
                    {"A.press@1"}},
        PointerCase{"two presses in a row run the press steps twice, one click",
                    [](ClickFixture& f) { f.clicks().addEventListenerDownUp(f.A, f.rec("A.press"), f.rec("A.click")); },
                    {press(50, 50), wait(5), press(50, 50), wait(5), release(50, 50)},
                    {"A.press@1", "A.press@6", "A.click@11"}},
        PointerCase{"release outside after leaving: nothing more than the roll-out",
                    [](ClickFixture& f) {
                      // The script has no Move step, so the release at (250, 50) is what makes the
                      // pointer leave A: 2 ms plus 1 gives "A.out@3".
                      f.clicks().addEventListenerDownUp(f.A, f.rec("A.press"), f.rec("A.click"));
                      f.clicks().addEventListenerOut(f.A, f.rec("A.out"));
                    },
                    {press(50, 50), wait(2), release(250, 50)},
                    {"A.press@1", "A.out@3"}}));

TEST_F(ClickFixture, RegistrationRemovedBeforeTheDeferredCallStillRunsOnce) {
  clicks().addEventListener(A, rec("A.click"));
  runtime.pointer().press(50, 50);
  runtime.pointer().release(50, 50);
  // Still in the same millisecond as the release, so the click is already on its way when the
  // registration goes.
  clicks().removeEventListener(A);
  runtime.advanceMs(10);
  EXPECT_EQ(log, (std::vector<std::string>{"A.click@1"}));
  // And the removed registration takes no more touches.
  runtime.pointer().press(50, 50);
  runtime.pointer().release(50, 50);
  runtime.advanceMs(10);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ClickFixture, ObjectDestroyedBeforeTheDeferredCallIsNeverReached) {
  bool reached = false;
  {
    auto gone = box(400, 400, 50, 50, "gone");
    main->addChild(gone);
    // The handler holds a weak pointer, because a strong one would keep the object alive and the
    // test would prove nothing.
    std::weak_ptr<rt::Container> w = gone;
    clicks().addEventListener(gone, [&reached, w](const rt::PointerEvent&) {
      reached = true;
      ASSERT_FALSE(w.expired());
    });
    runtime.pointer().press(420, 420);
    runtime.pointer().release(420, 420);
    // Takes the object off the tree, which leaves the local pointer as the last owner named in
    // this scope.
    main->removeChild(gone.get());
  }  // the last owner lets it go inside the millisecond
  runtime.advanceMs(10);
  EXPECT_FALSE(reached);
  // Its record is purged at the next use of the registry.
  clicks().setKey(B, 1);
  for (auto& r : clicks().myClickArr) EXPECT_FALSE(r->dead());
  // The one record left is the one setKey made for B.
  EXPECT_EQ(clicks().myClickArr.size(), 1u);
}

TEST_F(ClickFixture, DragCallsFollowThePressPointNotTheLastFrame) {
  std::vector<std::pair<double, double>> drags;
  std::vector<std::uint64_t> frames;
  clicks().addEventListenerDownUp(A, rec("A.press"), rec("A.click"));
  clicks().addEventListenerMove(A, [&](const rt::PointerEvent& e) {
    drags.emplace_back(e.stageX, e.stageY);
    frames.push_back(runtime.frameNumber());
  });
  runtime.pointer().press(50, 50);
  // The frame number at the press is the base for the frames checked below.
  auto pressedAt = runtime.frameNumber();
  runtime.advanceFrames(3);
  EXPECT_TRUE(drags.empty()) << "the pointer rests exactly on the press point";

  runtime.pointer().move(51, 50);  // one unit away, then held still
  runtime.advanceFrames(3);
  ASSERT_EQ(drags.size(), 3u);
  EXPECT_EQ(drags[2], std::make_pair(51.0, 50.0));
  // Three frames passed with the pointer at rest, so the first drag call comes in the fourth. It
  // then repeats each frame although the pointer is held still, because the position is compared
  // with the press point and not with the last frame.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{pressedAt + 4, pressedAt + 5, pressedAt + 6}));

  runtime.pointer().move(50.4, 50);  // a fraction off the whole-unit press point still counts
  runtime.advanceFrames(1);
  EXPECT_EQ(drags.size(), 4u);

  // Ends the drag calls but not the press, so the release below still gives a click.
  clicks().moveTimerStopAll();
  runtime.pointer().move(60, 60);
  runtime.advanceFrames(3);
  EXPECT_EQ(drags.size(), 4u);
  runtime.pointer().release(60, 60);
  runtime.advanceMs(5);
  // rfind from position 0 tests for a prefix. The time is left out, as it depends on how long the
  // frames above lasted.
  EXPECT_EQ(log.back().rfind("A.click@", 0), 0u) << "the interrupted press still clicks";
}

TEST_F(ClickFixture, DragPositionIsLatchedBeforeTheScenesFrameHandlers) {
  double latched = -1, seenByScene = -1;
  clicks().addEventListenerMove(A, [&](const rt::PointerEvent& e) { latched = e.stageX; });
  // A scene starts after the registry was built and reads the latch in its own handler.
  auto id = runtime.frames().addHandler([&] { seenByScene = latched; });
  runtime.pointer().press(50, 50);
  runtime.pointer().move(70, 50);
  runtime.advanceFrames(1);
  // The press at 50 and the move to 70 fall in one frame. A value of -1 here would mean the
  // scene's handler ran before the drag call.
  EXPECT_EQ(seenByScene, 70) << "the scene sees this frame's drag position, not last frame's";
  runtime.frames().removeHandler(id);
}

TEST_F(ClickFixture, DragStopsAtReleaseAndOnlyRunsAttached) {
  int drags = 0;
  clicks().addEventListenerMove(A, [&](const rt::PointerEvent&) { ++drags; });
  runtime.pointer().press(50, 50);
  runtime.pointer().move(70, 70);
  runtime.advanceFrames(1);
  EXPECT_EQ(drags, 1);
  // Taking A off the tree pauses the drag without ending it. The pointer is still down, so the
  // calls resume once A is back.
  main->removeChild(A.get());
  runtime.advanceFrames(2);
  EXPECT_EQ(drags, 1) << "no drag call while the object is off the display tree";
  main->addChild(A);
  runtime.advanceFrames(1);
  EXPECT_EQ(drags, 2);
  runtime.pointer().release(70, 70);
  runtime.advanceFrames(3);
  EXPECT_EQ(drags, 2);
}

TEST_F(ClickFixture, KeysAreReadFromTheEventTarget) {
  int keyOnA = -1, keySubOnA = -1;
  clicks().setKey(A, 5);
  clicks().setKeySUB(A, 7);
  clicks().addEventListener(A, [&](const rt::PointerEvent& e) {
    keyOnA = clicks().getKey(e);
    keySubOnA = clicks().getKeySUB(e);
  });
  // (80, 80) lies on A but outside C, which ends at 40, so the touch lands on A's own bitmap.
  runtime.pointer().press(80, 80);
  runtime.pointer().release(80, 80);
  runtime.advanceMs(2);
  // A's drawing is a child bitmap, so the target is that bitmap, which has no record.
  EXPECT_EQ(keyOnA, 0);
  EXPECT_EQ(keySubOnA, 0);

  // With its children shut off A becomes the target itself, and the keys stored for A are found.
  A->setMouseChildren(false);  // as the album cards do
  runtime.pointer().press(80, 80);
  runtime.pointer().release(80, 80);
  runtime.advanceMs(2);
  EXPECT_EQ(keyOnA, 5);
  EXPECT_EQ(keySubOnA, 7);
}

// Setting a key makes a record but attaches no listeners, so the object does not start to take
// touches because of it.
TEST_F(ClickFixture, KeySetterAloneTakesNoEvents) {
  clicks().setKey(A, 3);
  auto r = clicks().recordOf(A);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->listenerIds.empty());
  EXPECT_FALSE(A->hasPointerListeners());
}

TEST_F(ClickFixture, PressBrightnessAndNeutralRest) {
  clicks().addEventListener(A, rec("A.click"));
  clicks().setDownMeido(A, -0.5);
  runtime.pointer().press(50, 50);
  // Read without advancing the clock: the look changes at the press itself, while the handler
  // waits its millisecond. For -0.5 the multiplier is 1 - 0.5 and the offset stays 0, which
  // darkens towards black.
  EXPECT_DOUBLE_EQ(A->colorTransform().redMult, 0.5);
  EXPECT_DOUBLE_EQ(A->colorTransform().redOffset, 0);
  runtime.pointer().release(50, 50);
  EXPECT_TRUE(A->colorTransform().isNeutral());

  clicks().setDownMeido(A, 0.25);
  runtime.pointer().press(50, 50);
  // A positive value scales by 1 - 0.25 = 0.75 and adds 255 * 0.25 = 63.75, which lightens towards
  // white.
  EXPECT_DOUBLE_EQ(A->colorTransform().greenMult, 0.75);
  EXPECT_DOUBLE_EQ(A->colorTransform().greenOffset, 255 * 0.25);
  runtime.pointer().release(50, 50);

  // The root keeps its look; so does an object with a drag handler.
  clicks().addEventListener(main, rec("root"));
  clicks().setDownMeido(main, -1);
  runtime.pointer().press(50, 50);
  EXPECT_TRUE(main->colorTransform().isNeutral());
  runtime.pointer().release(50, 50);
  // The drag handler is what exempts B. With -1 a press would otherwise turn it fully black, so
  // the neutral check cannot pass by rounding.
  clicks().addEventListenerMove(B, [](const rt::PointerEvent&) {});
  clicks().addEventListener(B, rec("B"));
  clicks().setDownMeido(B, -1);
  runtime.pointer().press(250, 50);
  EXPECT_TRUE(B->colorTransform().isNeutral());
  runtime.pointer().release(250, 50);
}

TEST_F(ClickFixture, RemoveAllTakesAttachedDescendantsAndQuietsTheContainer) {
  auto inner = box(0, 0, 10, 10, "inner");
  C->addChild(inner);  // depth 3 under A
  auto detached = box(0, 0, 10, 10, "detached");
  A->addChild(detached);
  clicks().addEventListener(detached, rec("detached"));
  // Taken off the tree before the removal below. That removal goes by what hangs under A at the
  // time, so this record has to stay.
  A->removeChild(detached.get());

  clicks().addEventListener(A, rec("A.click"));
  clicks().setKey(A, 9);
  clicks().addEventListener(C, rec("C.click"));
  clicks().addEventListener(inner, rec("inner.click"));
  clicks().addEventListener(B, rec("B.click"));

  clicks().removeEventListenerAll(A);
  EXPECT_FALSE(clicks().recordOf(C));
  EXPECT_FALSE(clicks().recordOf(inner));
  EXPECT_TRUE(clicks().recordOf(detached)) << "detached earlier: stays";
  EXPECT_TRUE(clicks().recordOf(B));
  // The container keeps its record and its key 9, but its func2 is cleared, so it stays known
  // without reacting to a click.
  auto own = clicks().recordOf(A);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->key, 9);
  EXPECT_FALSE(own->func2);

  // The point lies on both C and A, so an empty log shows that neither of them still answers.
  runtime.pointer().press(20, 20);
  runtime.pointer().release(20, 20);
  runtime.advanceMs(5);
  EXPECT_TRUE(log.empty());
  // The quieted container can be registered afresh.
  clicks().addEventListener(A, rec("A.again"));
  runtime.pointer().press(20, 20);
  runtime.pointer().release(20, 20);
  runtime.advanceMs(5);
  // One entry, so the fresh registration on A works and the removed one on C has not come back.
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
