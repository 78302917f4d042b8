// The scene-change interstitial: the decision at the start of a switch, and the video or
// static interstitial behind the closed curtain.
#include "shell_fixture.h"

#include "game/lib/Pro.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/StickerScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/InterAdMC.h"

using namespace shelltest;

namespace {

// The video provider as the switcher sees it.
class FakeProvider : public VideoRewardBase {
 public:
  bool isPlayingVideo() const override { return playing; }
  bool isAdAvailable_Inter() override { return ready; }
  // Works in two ways. With answerAtOnce set, the callback runs inside this call and playing stays
  // false; otherwise the callback is kept until the test calls end(). The ask and its frame are
  // recorded first, so both ways are counted.
  void playAd_Inter(Callback c) override {
    ++asks;
    askedAtFrame = Main::getInstance()->runtime().frameNumber();
    if (!answerAtOnce.empty()) {
      c(answerAtOnce);
      return;
    }
    playing = true;
    cb = std::move(c);
  }
  // The callback is moved out and the member emptied before it is called. A callback that asks for
  // another video can therefore store a new one, and a second end() does nothing.
  void end(const std::string& result) {
    playing = false;
    auto c = std::move(cb);
    cb = nullptr;
    if (c) c(result);
  }
  bool ready = true;
  bool playing = false;
  std::string answerAtOnce;
  int asks = 0;
  std::uint64_t askedAtFrame = 0;
  Callback cb;
};

// Records a clear for each stage from `from` to `to`, both included, and leaves `to` as the
// selected stage.
void clearStages(Pro& pro, int from, int to) {
  for (int n = from; n <= to; ++n) {
    pro.setStageSelectNo(n);
    pro.setEndFlg("CLEAR1");
  }
  // A CLEAR result also raises the inter mark. Lowering it here leaves the cleared stages as the
  // sole effect, so a test that wants the mark raises it itself.
  pro.resetInterClearFlg();
}

// One line of the decision table. clearMark says whether the mark is raised before the change,
// asks whether a request is expected, and markAfter whether the mark must still be above zero
// afterwards.
struct Row {
  const char* what;
  SceneClass from;
  SceneClass to;
  int secondsSinceLast;
  bool clearMark;
  bool asks;
  bool markAfter;
};

}  // namespace

class InterTest : public ShellTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates game.main, which the lines below use.
    ShellTest::SetUp();
    clearStages(*game.main->pro, 1, 3);
    // Without this precondition the rows that expect no request would pass for the wrong reason.
    ASSERT_TRUE(game.main->pro->checkInterConditions(3));
  }
  // Moves the stored time of the last interstitial instead of the clock: 120 sets it to two
  // minutes before now, and no frame has to run.
  void setLastInter(int secondsAgo) { game.ads().lastCMTime = game.main->nowSec() - secondsAgo; }
};

TEST_F(InterTest, DecisionTable) {
  auto T = SceneClass::of<TitleScene>();
  auto S = SceneClass::of<SelectScene>();
  auto G = SceneClass::of<GameScene>();
  auto A = SceneClass::of<StickerScene>();
  // The pairs around a limit fix it: a retry asks at 120 s and not at 119 s, so the limit itself
  // is included. After a CLEAR the change to the select asks at 60 s but not at 50 s, and there
  // the mark is spent although nothing was asked.
  const Row rows[] = {
      {"first switch", SceneClass{}, T, 500, false, false, false},
      {"from the title", T, S, 500, false, false, false},
      {"to the title", S, T, 500, false, false, false},
      {"to the album", S, A, 500, false, false, false},
      {"from the album", A, S, 500, false, false, false},
      {"select to game", S, G, 500, false, false, false},
      {"select to game keeps the mark", S, G, 500, true, false, true},
      {"retry after 120 s", G, G, 120, false, true, false},
      {"retry after 119 s", G, G, 119, false, false, false},
      {"to select 70 s after a CLEAR", G, S, 70, true, true, false},
      {"to select 60 s after a CLEAR", G, S, 60, true, true, false},
      {"to select 50 s after a CLEAR spends the mark", G, S, 50, true, false, false},
      {"to select 70 s without a CLEAR", G, S, 70, false, false, false},
      {"game to album never, even long after", G, A, 1000, true, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // All rows share one game, and some leave the mark raised, such as the select to game row.
    // Without this reset the next row would inherit it.
    game.main->pro->resetInterClearFlg();
    if (r.clearMark) {
      game.main->pro->setStageSelectNo(1);
      game.main->pro->setEndFlg("CLEAR1");
    }
    setLastInter(r.secondsSinceLast);
    // The trace keeps growing over the rows, so the difference is compared and not the total.
    int before = game.traceCount("inter.request");
    game.main->callSceneChange(r.from, r.to);
    EXPECT_EQ(game.traceCount("inter.request") - before, r.asks ? 1 : 0);
    EXPECT_EQ(game.main->pro->getInterClearFlg() > 0, r.markAfter);
  }
}

TEST_F(ShellTest, WithTwoStagesClearedTheMarkWaitsForTheFirstSwitchThatPassesTheRules) {
  Pro& pro = *game.main->pro;
  clearStages(pro, 1, 2);
  // Stage 2 is cleared a second time: that raises the mark but adds no third cleared stage.
  pro.setStageSelectNo(2);
  pro.setEndFlg("CLEAR1");
  // 500 s is beyond the limits seen in the decision table, so the missing request cannot be blamed
  // on the time. The mark stays raised, unlike in the row where a too early change spends it.
  game.ads().lastCMTime = game.main->nowSec() - 500;
  game.main->callSceneChange(SceneClass::of<GameScene>(), SceneClass::of<SelectScene>());
  EXPECT_EQ(game.traceCount("inter.request"), 0);
  EXPECT_GT(pro.getInterClearFlg(), 0);
}

TEST_F(ShellTest, NoInterstitialForTwoMinutesAfterStartUp) {
  clearStages(*game.main->pro, 1, 3);
  game.main->callSceneChange(SceneClass::of<GameScene>(), SceneClass::of<GameScene>());
  EXPECT_EQ(game.traceCount("inter.request"), 0);
  // lastCMTime is left as the start set it. The same change that was refused a moment ago asks
  // after a jump of 120 s, which matches the retry limit.
  game.clock().jumpWallSeconds(120);
  game.main->callSceneChange(SceneClass::of<GameScene>(), SceneClass::of<GameScene>());
  EXPECT_EQ(game.traceCount("inter.request"), 1);
}

// A switch between two scenes that pass the rules (neither title, album nor select to
// game), with an interstitial due.
class InterFlowTest : public InterTest {
 protected:
  void SetUp() override {
    InterTest::SetUp();
    provider = std::make_shared<FakeProvider>();
    game.main->videoRewards = provider;
    // The spy scenes must be registered before the first toScene, because an unregistered class is
    // refused.
    game.sc().registScence<SpyA>();
    game.sc().registScence<SpyB>();
    game.sc().toScene<SpyA>();
    game.settle();
    // Set last, after the switch to SpyA has settled. 200 s is past the retry limit of 120 s, so
    // the next switch is due for an interstitial.
    setLastInter(200);
  }
  std::shared_ptr<FakeProvider> provider;
};

TEST_F(InterFlowTest, AVideoIsAskedTwelveFramesAfterTheGateAndHoldsTheCurtainUntilItEnds) {
  std::uint64_t at = game.runtime->frameNumber();
  game.sc().toScene<SpyB>();
  ASSERT_TRUE(game.sc().showInterFlg);
  // The inner clip's frame tells the curtain variants apart: 2 when an interstitial is planned, 1
  // when none is.
  EXPECT_EQ(game.sc().loading->inClip()->currentFrame(), 2);
  // The ask comes at frame 32, so 40 frames leave 8 in which the unfinished video has to keep the
  // switch from completing.
  game.frames(40);
  EXPECT_EQ(provider->asks, 1);
  EXPECT_EQ(provider->askedAtFrame - at, 32u);  // gate on the 20th frame, + 12
  EXPECT_TRUE(game.ads().interFlg);
  EXPECT_EQ(game.ads().interKubun, 3);
  // The time since the last interstitial restarts when the video starts, not when it ends.
  EXPECT_EQ(game.ads().getLastInterSec(), 0);
  EXPECT_FALSE(game.started());
  EXPECT_EQ(game.sc().loading->currentFrame(), 11);
  // The result arrives between two frames, and the switch acts on it in the next tick, hence the 1
  // below.
  provider->end(VideoRewardBase::VIDEO_FINISHED);
  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 1);
}

TEST_F(InterFlowTest, AFailedVideoBringsTheStaticInterstitialAndTheCurtainWaitsForItsClose) {
  game.ads().checkOKFlg = 1;  // out of vetting mode
  provider->answerAtOnce = VideoRewardBase::VIDEO_FAILED;
  game.sc().toScene<SpyB>();
  // The failure is answered inside the ask in frame 32, so the static interstitial must be up by
  // the end of that same frame.
  game.frames(32);
  ASSERT_EQ(provider->asks, 1);
  EXPECT_TRUE(game.ads()._is_disp_interAdMC());
  // interFlg tells the two kinds apart: true for the video, false for the static one. The reason
  // in interKubun stays 3 for both.
  EXPECT_FALSE(game.ads().interFlg);
  EXPECT_EQ(game.ads().interKubun, 3);
  game.frames(50);
  EXPECT_FALSE(game.started());
  EXPECT_EQ(game.sc().loading->currentFrame(), 11);
  // The overlay lies above the curtain while it shows.
  EXPECT_GT(game.main->childIndex(game.ads().interAdMC.get()), game.main->childIndex(game.sc().loading.get()));
  game.ads().interAdMC->onClose();
  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 1);
}

TEST_F(InterFlowTest, AFailedVideoInVettingModeReleasesTheNextFrame) {
  provider->answerAtOnce = VideoRewardBase::VIDEO_FAILED;
  game.sc().toScene<SpyB>();
  game.frames(32);
  ASSERT_EQ(provider->asks, 1);
  // checkOKFlg is not set here, so the static interstitial refuses as well and nothing is left to
  // wait for.
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
  EXPECT_FALSE(game.started());
  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 1);
}

// Whatever the video does, the switch reports an end for its last start before the curtain
// lifts (the static interstitial in place of a failed video reports a start of its own).
TEST_F(InterFlowTest, TheSwitchReportsTheEndOfItsLastStart) {
  struct Case {
    const char* what;
    const char* result;
    bool vetted;
    std::vector<std::string> reports;
  };
  // In the last case two starts share one end: the static interstitial replaces the failed video,
  // so the end carries video=0 and the video gets none of its own.
  const Case cases[] = {
      {"a failed video in vetting mode, no static one in its place", VideoRewardBase::VIDEO_FAILED, false,
       {"ad.inter_start video=1 reason=3", "ad.inter_end video=1 reason=3"}},
      {"a finished video", VideoRewardBase::VIDEO_FINISHED, false,
       {"ad.inter_start video=1 reason=3", "ad.inter_end video=1 reason=3"}},
      {"a failed video, the static one closed", VideoRewardBase::VIDEO_FAILED, true,
       {"ad.inter_start video=1 reason=3", "ad.inter_start video=0 reason=3", "ad.inter_end video=0 reason=3"}},
  };
  // The cases run in one game that begins in SpyA, so the target alternates to make every case a
  // real change of scene.
  bool toB = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ads().checkOKFlg = c.vetted ? 1 : 0;
    provider->answerAtOnce = c.result;
    // Marks where this case's trace begins; the reports of earlier cases lie before it.
    const std::size_t from = game.runtime->trace().lines().size();
    // The previous case restarted the time since the last interstitial, so it has to be made due
    // again.
    setLastInter(200);
    if (toB) game.sc().toScene<SpyB>();
    else game.sc().toScene<SpyA>();
    toB = !toB;
    game.frames(32);
    // Only the vetted case opens the static interstitial. Left open it would hold the curtain, and
    // settle would give up after its 400 frames.
    if (game.ads()._is_disp_interAdMC()) game.ads().interAdMC->onClose();
    game.settle();
    std::vector<std::string> reports;
    const auto& lines = game.runtime->trace().lines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (auto at = lines[i].find("ad.inter_"); at != std::string::npos) reports.push_back(lines[i].substr(at));
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(InterFlowTest, InVettingModeWithoutAReadyVideoNothingIsAsked) {
  provider->ready = false;
  game.sc().toScene<SpyB>();
  EXPECT_FALSE(game.sc().showInterFlg);
  EXPECT_EQ(game.sc().loading->inClip()->currentFrame(), 1);
  // Without an interstitial the switch needs 21 frames, against the 32 that pass before a video is
  // even asked.
  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 21);
  EXPECT_EQ(provider->asks, 0);
}

TEST_F(InterFlowTest, NoAdsFlagShowsTheCurtainVariantButPlaysNothing) {
  // The flag stops the play and not the decision, which is why showInterFlg is still set below.
  game.main->storeSet("noad", 1);
  game.sc().toScene<SpyB>();
  ASSERT_TRUE(game.sc().showInterFlg);
  int n = game.framesUntil([&] { return game.started(); });
  EXPECT_EQ(provider->asks, 0);
  EXPECT_EQ(n, 32);  // released in the frame the video would have been asked
}

TEST_F(ShellTest, TheIdleInterstitialOpensAfterSixtySecondsWithoutATouchOnceTheSelectHasRun) {
  game.ads().checkOKFlg = 1;
  // 2000 frames are more than the 1445 that suffice further down, so a timer already running would
  // have opened it here.
  game.frames(2000);
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());  // off until the select starts
  game.sc().toScene<SelectScene>();
  game.settle();
  // The opening is bracketed rather than pinned: not yet after 1400 frames, there after 45 more.
  game.frames(1400);
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
  game.frames(45);
  EXPECT_TRUE(game.ads()._is_disp_interAdMC());
  EXPECT_EQ(game.ads().interKubun, 1);
  // A scene switch closes it and reports its end, without touching the clocks.
  std::int64_t last = game.ads().lastCMTime;
  // A change to the title asks for no interstitial of its own, so lastCMTime could move only
  // through the close.
  game.sc().toScene<TitleScene>();
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
  EXPECT_EQ(game.ads().lastCMTime, last);
}
