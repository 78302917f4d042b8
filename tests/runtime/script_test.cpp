// Play scripts through the headless driver, over the fixture library.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/ScriptRunner.h"
#include "runtime/clip.h"
#include "runtime/fakes.h"
#include "support/fixture.h"

namespace {

struct ScriptTest : ::testing::Test {
  RuntimeFixture f;
  app::HeadlessDriver driver{f.rt()};
  app::ScriptRunner runner{driver};
  std::ostringstream out, err;
  rt::ClipPtr scene;
  int taps = 0;
  void SetUp() override {
    f.rt().trace().setRecording(true);
    scene = f.place("SceneMC");
    // Stage art takes no touches, so the tap area under the person gets them.
    auto art = scene->find<rt::Clip>("_artMC");
    art->setMouseEnabled(false);
    art->setMouseChildren(false);
    auto hit = scene->childByName("_personHitAreaMC");
    hit->addPointerListener(rt::PointerEventType::Release, [this](const rt::PointerEvent&) {
      ++taps;
      scene->find<rt::Clip>("_endMC")->gotoAndPlay(2);
      f.rt().trace().event("fixture.tapped");
    });
  }
  int run(const std::string& s) { return runner.run(s, "play.txt", out, err); }
};

TEST_F(ScriptTest, TapThroughTheRealPointerPathAndCheckClips) {
  int rc = run(R"(# tap the person; the end scene reveals and stops halfway
frames 1
expect hidden _endMC
frames 6
expect frame _endMC 5
tap _personHitAreaMC
expect trace fixture.tapped
expect shown _endMC
frames 3
expect frame _endMC 5
expect label _endMC HALF
expect stopped _endMC
expect exists _personMC._tearMC
)");
  EXPECT_EQ(rc, 0) << err.str();
  EXPECT_EQ(taps, 1);
}

TEST_F(ScriptTest, FailingExpectationNamesTheLine) {
  int rc = run("frames 1\n\nexpect frame _endMC 7\nframes 1\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(err.str(), "play.txt:3: expect frame _endMC: wanted 7, got 1\n");
}

TEST_F(ScriptTest, BadLinesAreErrorsNotCrashes) {
  for (const char* bad : {"fly 3", "frames x", "tap _nothingMC", "expect frame _msgTxt 1", "drag _personMC", "expect"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
    EXPECT_FALSE(err.str().empty()) << bad;
  }
}

TEST_F(ScriptTest, TraceCountsAndAbsences) {
  f.rt().trace().event("fixture.ping");
  f.rt().trace().event("fixture.ping");
  struct Case {
    const char* line;
    int rc;
    const char* message;
  };
  for (const Case& c : {
           Case{"expect count fixture.ping 2", 0, ""},
           Case{"expect count fixture.ping 1", 1, "play.txt:1: expect count: wanted 1 trace line(s) containing \"fixture.ping\", got 2\n"},
           Case{"expect count fixture.pong 0", 0, ""},
           Case{"expect no-trace fixture.pong", 0, ""},
           Case{"expect no-trace fixture.ping", 1, "play.txt:1: expect no-trace: 2 trace line(s) contain \"fixture.ping\"\n"},
           Case{"expect count fixture.ping", 1, "play.txt:1: expect count TEXT N\n"},
           Case{"expect count fixture.ping -1", 1, "play.txt:1: expect count TEXT N\n"},
       }) {
    err.str("");
    EXPECT_EQ(run(c.line), c.rc) << c.line;
    EXPECT_EQ(err.str(), c.message) << c.line;
  }
}

TEST_F(ScriptTest, WaitHttpDeliversAnsweredRepliesAndNeverMovesTheClock) {
  auto& http = *f.rt().fakeHttp();
  std::string got;
  http.send({}, [&](const rt::HttpResponse& r) { got = r.body; });
  http.send({}, [&](const rt::HttpResponse&) { FAIL() << "never answered"; });
  http.respond(rt::HttpResponse{200, "first", ""});
  auto before = f.rt().clock().nowMicros();
  // One reply waits; the other request is never answered by a fake, so the wait ends at once.
  EXPECT_EQ(run("wait http 60000"), 0) << err.str();
  EXPECT_EQ(got, "first");
  EXPECT_EQ(http.inFlight(), 1u);
  EXPECT_EQ(f.rt().clock().nowMicros(), before);
  for (const char* bad : {"wait", "wait net", "wait http -1", "wait http x", "wait http 600001", "wait http 1 2"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
    EXPECT_NE(err.str().find("wait http [MS]"), std::string::npos) << bad << ": " << err.str();
  }
}

TEST_F(ScriptTest, NumbersThatAreNotFiniteOrTooLargeAreRefused) {
  for (const char* bad : {"advance inf", "advance nan", "advance 1e300", "advance -1", "advance 3600001", "press nan nan",
                          "tapat inf 3", "move 1e300 1", "release 1 -1e6", "frames 99999999999", "frames 2000000000",
                          "frames 1e400", "frames 86401", "frames 2.5", "tap _personHitAreaMC 99999999999",
                          "drag _personMC 1 1 0", "drag _personMC 1 1 1e12", "drag _personMC _endMC 1e12",
                          "expect frame _endMC 1e300", "expect count fixture 99999999999", "expect count fixture nan",
                          "wait http 99999999999", "wait http nan", "wait http -5"}) {
    SCOPED_TRACE(bad);
    err.str("");
    EXPECT_EQ(run(bad), 1);
    EXPECT_EQ(err.str().rfind("play.txt:1: ", 0), 0u) << err.str();
  }
  // The largest numbers allowed still run; a point that large is read, and then refused as
  // beyond the display.
  EXPECT_EQ(run("frames 86400\nadvance 0.5\nrelease 0 0\n"), 0) << err.str();
  err.str("");
  EXPECT_EQ(run("press 100000 -100000"), 1);
  EXPECT_NE(err.str().find("lies outside the display"), std::string::npos) << err.str();
}

// No finger reaches beyond the display: a touch there is a script error naming the line and
// the point, and nothing is pressed. The display is the screen's: on a tall one the bands
// above and below the design stage count, up to the tallest display the game lays out for.
TEST_F(ScriptTest, ATouchOutsideTheDisplayIsAnErrorAndPressesNothing) {
  struct Case {
    int screenW, screenH;
    const char* script;
    const char* message;  // "" = runs
  } cases[] = {
      {640, 1120, "tapat 940 180", "play.txt:1: tapat: the point (940, 180) lies outside the display (x 0 to 640, y 0 to 1120)\n"},
      {640, 1120, "frames 1\npress -0.5 500", "play.txt:2: press: the point (-0.5, 500) lies outside the display (x 0 to 640, y 0 to 1120)\n"},
      {640, 1120, "move 320 1121", "play.txt:1: move: the point (320, 1121) lies outside the display (x 0 to 640, y 0 to 1120)\n"},
      {640, 1120, "release 320 -1", "play.txt:1: release: the point (320, -1) lies outside the display (x 0 to 640, y 0 to 1120)\n"},
      {640, 1120, "tapat 0 0\ntapat 640 1120", ""},
      // 1080 x 2340: the display is 640 x 1270, its bands 75 units above and below.
      {1080, 2340, "tapat 320 -75\ntapat 320 1195", ""},
      {1080, 2340, "tapat 320 -76", "play.txt:1: tapat: the point (320, -76) lies outside the display (x 0 to 640, y -75 to 1195)\n"},
      // A wide screen shows more at the sides.
      {2240, 1120, "tapat -320 10\ntapat 960 10", ""},
      {640, 1120, "drag _personHitAreaMC 700 500", "the end of the drag (700, 500) lies outside the display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    f.rt().device().screenWidth = c.screenW;
    f.rt().device().screenHeight = c.screenH;
    f.rt().trace().clearLines();
    err.str("");
    const int rc = run(c.script);
    if (!*c.message) {
      EXPECT_EQ(rc, 0) << err.str();
      continue;
    }
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(run("expect no-trace input.press"), 0) << "nothing was pressed";
  }
  EXPECT_EQ(taps, 0);
  // An object whose middle lies beyond the display (art on another tile) cannot be tapped.
  f.rt().device().screenWidth = 640;
  f.rt().device().screenHeight = 1120;
  scene->setX(700);
  err.str("");
  EXPECT_EQ(run("tap _personHitAreaMC"), 1);
  EXPECT_EQ(err.str().rfind("play.txt:1: the middle of _personHitAreaMC (", 0), 0u) << err.str();
  EXPECT_NE(err.str().find(") lies outside the display (x 0 to 640, y 0 to 1120)"), std::string::npos) << err.str();
  EXPECT_EQ(taps, 0);
}

// "frames N" runs N frames or fails saying why: a suspend that ends on the next turn (the
// desktop's share sheet) costs none of them; one that lasts is an error naming the line.
TEST_F(ScriptTest, FramesAcrossASuspendRunThemAllOrFail) {
  auto& r = f.rt();
  int ticks = 0;
  bool resumes = true;
  r.frames().addHandler([&] {
    if (++ticks != 3) return;
    r.setFrameRate(0);
    if (resumes) r.timers().setTimeout(0, [&] { r.setFrameRate(24); });
  });
  EXPECT_EQ(run("frames 10"), 0) << err.str();
  EXPECT_EQ(ticks, 10);
  ticks = 0;
  resumes = false;
  EXPECT_EQ(run("frames 1\nframes 10\nframes 1"), 1);
  EXPECT_EQ(err.str(), "play.txt:2: frames 10: only 2 ran: the game is suspended (its frame rate is 0) and nothing due resumes it\n");
  EXPECT_EQ(ticks, 3);
}

TEST_F(ScriptTest, IfShownOrHiddenRunsTheCommandOnlyThen) {
  struct Case {
    const char* script;
    int taps;
  } cases[] = {
      {"if shown _endMC tap _personHitAreaMC", 0},
      {"if hidden _endMC tap _personHitAreaMC", 1},
      {"if hidden _nothingMC tap _personHitAreaMC", 1},  // nothing there is not shown
      {"if shown _personMC if hidden _endMC tap _personHitAreaMC", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    taps = 0;
    scene->find<rt::Clip>("_endMC")->setVisible(false);
    EXPECT_EQ(run(c.script), 0) << err.str();
    EXPECT_EQ(taps, c.taps);
  }
  // A line of a hundred thousand conditions is a loop, not a deep recursion.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "if shown _personMC ";
  out.str("");
  EXPECT_EQ(run(deep + "print deep"), 0) << err.str();
  EXPECT_EQ(out.str(), "deep\n");
  for (const char* bad : {"if shown _endMC", "if visible _endMC tap _personHitAreaMC", "if shown _personMC fly 3"}) {
    SCOPED_TRACE(bad);
    err.str("");
    EXPECT_EQ(run(bad), 1);
    EXPECT_EQ(err.str().rfind("play.txt:1: ", 0), 0u) << err.str();
  }
}

TEST_F(ScriptTest, AScriptThatIsAFolderOrNeverEndsIsRefused) {
  err.str("");
  EXPECT_EQ(runner.runFile(ZANPO_TEST_DATA_DIR, out, err), 1);
  EXPECT_EQ(err.str(), std::string(ZANPO_TEST_DATA_DIR) + ": cannot read the script: it is a folder\n");
  err.str("");
  EXPECT_EQ(runner.runFile("/dev/zero", out, err), 1);
  EXPECT_EQ(err.str(), "/dev/zero: the script is longer than 4 MB\n");
  err.str("");
  EXPECT_EQ(runner.runFile("/nonexistent/play.txt", out, err), 1);
  EXPECT_EQ(err.str(), "/nonexistent/play.txt: cannot read the script\n");
}

TEST_F(ScriptTest, DumpListsTheTree) {
  EXPECT_EQ(run("dump"), 0);
  EXPECT_NE(out.str().find("_endMC clip=RevealMC frame=1/10"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("_msgTxt text=こんにちは"), std::string::npos) << out.str();
}

}  // namespace
