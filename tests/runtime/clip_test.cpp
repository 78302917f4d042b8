// The clip model and the tick order.
#include <gtest/gtest.h>

#include "runtime/clip.h"
#include "runtime/log.h"
#include "support/fixture.h"

namespace {

// gtest builds a new fixture object for each test, so each starts with its own runtime. The ASSERT
// in SetUp keeps a test body from running on a library that failed to load.
struct ClipTest : ::testing::Test {
  RuntimeFixture f;
  void SetUp() override { ASSERT_TRUE(f.loadErrors.empty()) << f.loadErrors.front(); }
};

// The RevealMC symbol used throughout has ten frames: 1 hides it, 2 shows it, 5 is labelled HALF
// and stops it, 10 is labelled END. The first tick after placing runs frame 1 without advancing.
TEST_F(ClipTest, RevealClipPlayedFromFrameOneStaysHiddenUntilItsShowFrame) {
  auto reveal = f.place("RevealMC");
  f.rt().tick();  // frame 1 actions run at the end of the first tick: hide
  EXPECT_EQ(reveal->currentFrame(), 1);
  EXPECT_FALSE(reveal->visible());
  f.rt().tick();
  EXPECT_EQ(reveal->currentFrame(), 2);
  EXPECT_TRUE(reveal->visible());
  // Six more ticks from frame 2 would reach frame 8; the stop on 5 holds it there.
  for (int i = 0; i < 6; ++i) f.rt().tick();
  EXPECT_EQ(reveal->currentFrame(), 5) << "halfway stop";
  EXPECT_FALSE(reveal->isPlaying());
}

TEST_F(ClipTest, RevealClipMovedToItsLastFrameStandsShownInItsEndPose) {
  // Jumped before its first tick: the frame-1 hide never runs.
  auto fresh = f.place("RevealMC");
  fresh->gotoAndStop(fresh->totalFrames());
  // Jumped after it had hidden itself on frame 1: the show frame lies before the target.
  auto played = f.place("RevealMC");
  f.rt().tick();
  ASSERT_FALSE(played->visible());
  played->gotoAndStop(played->totalFrames());
  // Extra ticks prove that the pose lasts and that no late frame action hides the clip again.
  for (int i = 0; i < 5; ++i) f.rt().tick();
  for (auto& c : {fresh, played}) {
    EXPECT_TRUE(c->visible());
    EXPECT_EQ(c->currentFrame(), 10);
    EXPECT_EQ(c->currentLabel(), "END");
    EXPECT_FALSE(c->isPlaying());
  }
}

TEST_F(ClipTest, ClipHiddenByCodeStaysHiddenAcrossJumps) {
  auto c = f.place("RevealMC");
  c->setVisible(false);
  // This jump passes the show frame just as in the test above, but there a frame action had hidden
  // the clip. Hiding by code outlasts a jump over frame 2; only landing on it shows the clip.
  c->gotoAndStop(10);
  EXPECT_FALSE(c->visible());
  c->gotoAndPlay(2);  // frame 2 shows it: a frame action always acts
  EXPECT_TRUE(c->visible());
}

TEST_F(ClipTest, StoppedLabelledFrameReportsItsLabelOnEveryTick) {
  auto c = f.place("RevealMC");
  c->gotoAndStop("HALF");
  for (int i = 0; i < 4; ++i) {
    f.rt().tick();
    EXPECT_EQ(c->currentLabel(), "HALF");
  }
  c->play();
  f.rt().tick();
  EXPECT_EQ(c->currentFrame(), 6);
  EXPECT_EQ(c->currentLabel(), "") << "only the frame that carries a label reports it";
}

TEST_F(ClipTest, LoopingClipReportsItsLastFrameOncePerPass) {
  auto c = f.place("RevealMC");
  // A plain four-frame clip without actions loops 1..4.
  rt::Timeline t;
  t.symbol = "Plain";
  t.frames = 4;
  auto plain = std::make_shared<rt::Clip>(std::make_shared<rt::Timeline>(t));
  f.rt().stage().addChild(plain);
  int seen = 0;
  // The first tick stays on frame 1, so twelve ticks read 1 2 3 4 three times and the last frame
  // is seen on ticks 4, 8 and 12.
  for (int i = 0; i < 12; ++i) {
    f.rt().tick();
    if (plain->currentFrame() == plain->totalFrames()) ++seen;
  }
  EXPECT_EQ(seen, 3);
}

TEST_F(ClipTest, LoopClipJumpsBackToItsLabelAndPlaysOn) {
  auto loop = f.place("LoopMC");
  std::vector<int> inHandler, afterTick;
  f.rt().frames().addHandler([&] { inHandler.push_back(loop->currentFrame()); });
  for (int i = 0; i < 8; ++i) {
    f.rt().tick();
    afterTick.push_back(loop->currentFrame());
  }
  // Handlers see frame 4; its action then jumps to "loop" (frame 2) within the same tick.
  EXPECT_EQ(inHandler, (std::vector<int>{1, 2, 3, 4, 3, 4, 3, 4}));
  // Frame 4 is never left standing after a tick, so code that looks between ticks misses the last
  // frame of such a loop; a frame handler sees it.
  EXPECT_EQ(afterTick, (std::vector<int>{1, 2, 3, 2, 3, 2, 3, 2}));
}

TEST_F(ClipTest, PlayOnAStopFrameMovesOnPastIt) {
  auto c = f.place("RevealMC");
  c->gotoAndStop(5);
  // The stop action of frame 5 does not run again on play(), or the clip could never leave the
  // frame.
  c->play();
  f.rt().tick();
  EXPECT_EQ(c->currentFrame(), 6);
  c->gotoAndStop(10);
  c->play();
  f.rt().tick();
  EXPECT_EQ(c->currentFrame(), 1) << "from the last frame it wraps";
}

TEST_F(ClipTest, HandlersSeeTheNewFrameBeforeItsActionsRun) {
  auto c = f.place("RevealMC");
  c->gotoAndStop(1);
  c->setVisible(true);
  c->play();
  int seenFrame = 0;
  // stoppedInHandler starts as true so that its check fails if the handler never meets frame 5.
  bool visibleInHandler = true, stoppedInHandler = true;
  f.rt().frames().addHandler([&] {
    if (c->currentFrame() == 5 && seenFrame == 0) {
      seenFrame = 5;
      stoppedInHandler = !c->isPlaying();
      visibleInHandler = c->visible();
    }
  });
  // The jump has already run frame 1, so here the first tick advances: four ticks give 2, 3, 4, 5.
  for (int i = 0; i < 4; ++i) f.rt().tick();
  EXPECT_EQ(seenFrame, 5);
  EXPECT_FALSE(stoppedInHandler) << "frame 5's stop runs after the handlers";
  EXPECT_TRUE(visibleInHandler);
  EXPECT_FALSE(c->isPlaying());
}

TEST_F(ClipTest, JumpByCodeRunsTheTargetActionsAtOnce) {
  auto c = f.place("RevealMC");
  // Unlike a normal advance, where actions wait until the handlers have run, a jump by code runs
  // them inside the call.
  c->gotoAndPlay(5);
  EXPECT_FALSE(c->isPlaying()) << "frame 5 stops it before gotoAndPlay returns";
}

TEST_F(ClipTest, UnknownLabelIsALoggedNoOp) {
  std::vector<std::string> log;
  rt::setLogSink([&](const std::string& l) { log.push_back(l); });
  auto c = f.place("RevealMC");
  c->gotoAndStop(3);
  c->gotoAndPlay("NO_SUCH_LABEL");
  // Frame 99 is beyond the ten frames. Each bad jump logs one line and changes neither the frame
  // nor the stopped state, even through gotoAndPlay.
  c->gotoAndStop(99);
  // The sink refers to the local `log`, so it has to be removed before the test returns.
  rt::setLogSink(nullptr);
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_FALSE(c->isPlaying());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("NO_SUCH_LABEL"), std::string::npos);
}

TEST_F(ClipTest, CueClipStartsAndShowsItsChildOnItsCueFrame) {
  auto cue = f.place("CueMC");
  auto tear = cue->find<rt::Clip>("_tearMC");
  ASSERT_TRUE(tear);
  f.rt().tick();  // frame 1: stop the tear
  EXPECT_FALSE(tear->isPlaying());
  EXPECT_FALSE(tear->visible());
  f.rt().tick();
  f.rt().tick();  // frame 3: cue
  EXPECT_TRUE(tear->isPlaying());
  EXPECT_TRUE(tear->visible());
  // Compared with its own earlier frame, so the check does not depend on where the cue starts the
  // child.
  int before = tear->currentFrame();
  f.rt().tick();
  EXPECT_EQ(tear->currentFrame(), before + 1);
}

TEST_F(ClipTest, ChildrenOnFrameRangesComeAndGoAsTheSameInstance) {
  auto c = f.place("RangeMC");
  EXPECT_FALSE(c->childByName("_lateMC"));
  EXPECT_TRUE(c->childByName("_picBmp"));
  c->gotoAndStop(4);
  // This reference keeps the instance alive while it is off the timeline, so the comparison at the
  // end cannot be fooled by a new object at a reused address.
  auto late = c->childByName("_lateMC");
  ASSERT_TRUE(late);
  EXPECT_EQ(c->childIndex(late.get()), 0) << "placed in the order of the symbol, below later placements";
  c->gotoAndStop(7);
  EXPECT_FALSE(c->childByName("_lateMC"));
  c->gotoAndStop(5);
  EXPECT_EQ(c->childByName("_lateMC"), late);
}

TEST_F(ClipTest, HiddenClipsAnswerThePointTestAndStillPlay) {
  auto c = f.place("RevealMC");
  c->setPosition(200, 300);
  c->setVisible(false);
  EXPECT_TRUE(c->hitTestPoint(250, 320));
  EXPECT_FALSE(c->hitTestPoint(199, 320));
  // The show frame is passed, not landed on, so the clip is still hidden by code while the tick
  // takes it from 6 to 7.
  c->gotoAndPlay(6);
  f.rt().tick();
  EXPECT_EQ(c->currentFrame(), 7);
}

TEST_F(ClipTest, DetachedClipsDoNotAdvance) {
  // Created but never added to the stage, so the tick does not reach it.
  auto c = f.rt().library().create("LoopMC");
  f.rt().tick();
  f.rt().tick();
  EXPECT_EQ(c->currentFrame(), 1);
}

TEST_F(ClipTest, FrameHandlersAddedOrRemovedDuringDispatch) {
  std::vector<std::string> calls;
  rt::FrameLoop::HandlerId b = 0, late = 0;
  auto& loop = f.rt().frames();
  loop.addHandler([&] {
    calls.push_back("a");
    // Zero stands for "not added yet", which keeps the second tick from adding another one. That
    // tick also removes `b` a second time, which must do no harm.
    if (!late) late = loop.addHandler([&] { calls.push_back("late"); });
    loop.removeHandler(b);
  });
  // The first handler captures `b` by reference, so it sees the id assigned here although it was
  // added earlier.
  b = loop.addHandler([&] { calls.push_back("b"); });
  f.rt().tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"})) << "removed b is skipped; the new one waits";
  f.rt().tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(ClipTest, ClassBoundToASymbolSeesItsChildrenInItsConstructor) {
  struct Person : rt::Clip {
    bool sawTear = false;
    // Remembered at construction time, because finding the child later would not prove that it was
    // there this early.
    Person() { sawTear = bool(find<rt::Clip>("_tearMC")); }
  };
  // Bound before the scene is placed, since placing it already builds the person inside.
  f.rt().library().registerClass<Person>("CueMC");
  auto scene = f.place("SceneMC");
  auto person = scene->find<Person>("_personMC");
  ASSERT_TRUE(person) << "a bound class is used for placed instances too";
  EXPECT_TRUE(person->sawTear);
}

}  // namespace

namespace {

TEST(ClipConstruction, AClassMayJumpItsTimelineInItsOwnConstructor) {
  RuntimeFixture f;
  struct StartsOpen : rt::Clip {
    // Creation must keep this jump: the clip has to come out on frame 5 and not be put back to
    // frame 1.
    StartsOpen() { gotoAndStop("HALF"); }
  };
  f.rt().library().registerClass<StartsOpen>("RevealMC");
  auto c = f.rt().library().create("RevealMC");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->currentFrame(), 5);
  EXPECT_TRUE(c->visible()) << "its show frame lies before";
}

}  // namespace
