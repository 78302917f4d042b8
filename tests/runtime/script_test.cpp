// Play scripts through the headless driver, over the fixture library.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/ScriptRunner.h"
#include "runtime/clip.h"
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

TEST_F(ScriptTest, DumpListsTheTree) {
  EXPECT_EQ(run("dump"), 0);
  EXPECT_NE(out.str().find("_endMC clip=RevealMC frame=1/10"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("_msgTxt text=こんにちは"), std::string::npos) << out.str();
}

}  // namespace
