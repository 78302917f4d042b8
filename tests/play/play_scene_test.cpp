// The play scene on the test stage at 24 fps: the cut-in's frames and music, the one stage
// tick of the cut-in, retry and first launch, the request fields after each tick, taps
// outside the idle step, and a tag without a stage.
#include "support/play_fixture.h"

#include "game/lib/Pro.h"
#include "game/mc/ItemMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/MenuPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/system/AdManager.h"
#include "game/system/AdOverlay.h"
#include "game/system/SceneController.h"
#include "runtime/text_field.h"

using namespace playtest;

namespace {
// The frame numbers of the trace lines of one event.
std::vector<long> framesOf(const PlayGame& g, const std::string& event, std::uint64_t from) {
  std::vector<long> out;
  for (auto& l : g.traced(event)) {
    long f = std::stol(l.substr(0, l.find(' ')));
    if (f >= long(from)) out.push_back(f);
  }
  return out;
}
}  // namespace

TEST(PlayCutIn, FramesMusicAndTheOneTickOfItsHold) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  GameScene& s = *g.enter(1);
  long f0 = g.frameOf("play.stage_enter", from);
  ASSERT_GE(f0, 0);
  EXPECT_EQ(s.cutInFlg, 1);
  EXPECT_EQ(g.stage().getAllStopFlg(), 1) << "the stage waits paused under the cut-in";
  g.skipCutIn();
  g.frames(2);

  // 12 frames of wait, 42 of the hero clip, 12 of hold, then the fade.
  EXPECT_EQ(g.frameOf("play.cutin_start", from), f0 + 12);
  EXPECT_EQ(g.frameOf("play.music", from), f0 + 54);
  auto music = g.traced("play.music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NE(music[0].find("name=BGM_MAIN fade=0"), std::string::npos) << music[0];
  long end = g.frameOf("play.cutin_end", from);
  EXPECT_GE(end, f0 + 66 + 12);
  EXPECT_LE(end, f0 + 66 + 13);

  // No tick during the cut-in but the one at the end of its hold; then one per frame.
  auto ticks = framesOf(g, "test.tick", from);
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks[0], f0 + 66);
  EXPECT_EQ(ticks[1], end + 1);
  EXPECT_EQ(g.stage().getAllStopFlg(), 0) << "the stage's own tick resumed it";
}

TEST(PlayCutIn, ItsClipsShowNumberThenName) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  GameScene& s = *g.enter(1);
  auto name = s.findPath("_cutInMC._cutInStageNameMC");
  auto no = s.findPath("_cutInMC._cutInStageNoMC");
  ASSERT_TRUE(name && no);
  while (g.frameOf("play.cutin_start", from) < 0) g.frames(1);
  // Cut-in frame k is k - 1 frames after the start.
  g.frames(18);  // frame 19
  EXPECT_TRUE(no->visible());
  EXPECT_FALSE(name->visible());
  g.frames(1);  // frame 20
  EXPECT_FALSE(no->visible());
  g.frames(3);  // frame 23
  EXPECT_TRUE(name->visible());
  // The pictures sit centred in their holders.
  auto holder = std::dynamic_pointer_cast<rt::Container>(s.findPath("_cutInMC._cutInStageNameMC._animMC"));
  ASSERT_TRUE(holder && holder->numChildren() == 1);
  EXPECT_DOUBLE_EQ(holder->childAt(0)->x(), -200);
  EXPECT_DOUBLE_EQ(holder->childAt(0)->y(), -40);
}

TEST(PlayCutIn, RetryAndFirstLaunchHaveNone) {
  struct Case {
    const char* what;
    bool firstLaunch;
    int retry;
    bool music;
  } cases[] = {{"retry", false, 1, true}, {"first launch", true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame g;
    g.start(c.firstLaunch);
    std::uint64_t from = g.frameNo();
    GameScene& s = *g.enter(1, c.retry);
    long f0 = g.frameOf("play.stage_enter", from);
    EXPECT_EQ(s.cutInFlg, 0);
    EXPECT_EQ(g.stage().getAllStopFlg(), 0);
    EXPECT_FALSE(s.findPath("_cutInMC")->visible());
    EXPECT_EQ(g.main->pro->getRetryFlg(), 0) << "cleared at the end of the start";
    g.frames(3);
    auto ticks = framesOf(g, "test.tick", from);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0], f0 + 1);
    EXPECT_EQ(g.traced("play.music").size(), c.music ? 1u : 0u);
    if (c.music) {
      EXPECT_LE(g.frameOf("play.music", from), f0) << "the retry's music starts in the start";
    }
    EXPECT_EQ(s.header()->visible(), !c.firstLaunch);
    EXPECT_EQ(s.findPath("_cameraBtn")->visible(), !c.firstLaunch);
  }
}

TEST(PlayScene, HeaderTextsAndItsSlideIn) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(12, 1);
  auto wasu = std::dynamic_pointer_cast<rt::TextField>(s.findPath("_headerMC._wasuTxt"));
  ASSERT_TRUE(wasu);
  EXPECT_EQ(wasu->text(), "第\uFF11\uFF12話");
  EXPECT_DOUBLE_EQ(s.header()->y(), -200);
  g.frames(24);
  EXPECT_DOUBLE_EQ(s.header()->y(), 0) << "24 frames of slide";
  EXPECT_EQ(s.headerMoveFlg, 0);
}

TEST(PlayScene, ATagWithoutAStageGoesBackToTheSelect) {
  PlayGame g;
  g.start();
  std::uint64_t from = g.frameNo();
  g.enter(3);
  EXPECT_GE(g.frameOf("play.no_stage", from), 0);
  auto runningName = [&] {
    auto r = g.main->sceneController->runningScene();
    return r ? r->className() : std::string();
  };
  for (int i = 0; i < 200 && (runningName() != SelectScene::CLASS_NAME || g.main->sceneController->curtainOnScreen()); ++i)
    g.frames(1);
  EXPECT_EQ(runningName(), SelectScene::CLASS_NAME);
}

TEST(PlayRequests, ReadInOrderAfterTheTickAndCleared) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(1, 1);
  g.frames(2);
  std::uint64_t from = g.frameNo() + 1;
  g.stage().once = [](PlayTestStage& st) {
    // Set in the reverse order of their reading.
    st.gotoResult("CLEAR1");
    st.endFooterDown();
    st.moveBtnVisible(true);
    st.getNoPopItem(4);
    st.getItem(2);
    st.GOSEI_ARR = std::vector<int>{3, 1};
    st.moveTileRight();
    st.tutorialStat = 1;
  };
  g.frames(1);
  auto seq = g.sequence({"test.tick", "play.request"}, from);
  std::vector<std::string> fields;
  for (auto& e : seq)
    if (e.rfind("play.request", 0) == 0) fields.push_back(e.substr(e.find("field=") + 6, e.find(' ', e.find("field=")) - e.find("field=") - 6));
  ASSERT_FALSE(seq.empty());
  EXPECT_EQ(seq[0].rfind("test.tick", 0), 0u) << "read after the tick";
  EXPECT_EQ(fields, (std::vector<std::string>{"tutorialStat", "moveTileCheckFlg", "GOSEI_ARR", "getItemNo",
                                              "getNoPopItemNoArr", "moveBtnCheckFlg", "footerCheckFlg", "endTag"}));
  PlayTestStage& st = g.stage();
  EXPECT_EQ(st.tutorialStat, 0);
  EXPECT_EQ(st.moveTileCheckFlg, 0);
  EXPECT_FALSE(st.GOSEI_ARR.has_value());
  EXPECT_EQ(st.getItemNo, 0);
  EXPECT_FALSE(st.getNoPopItemNoArr.has_value());
  EXPECT_EQ(st.moveBtnCheckFlg, 0);
  EXPECT_EQ(st.footerCheckFlg, 0);
  EXPECT_EQ(st.endTag, "");
  EXPECT_EQ(s.gameEndTag, "CLEAR1");
  EXPECT_TRUE(s.result());
  ASSERT_EQ(g.traced("play.ending").size(), 1u);
  EXPECT_NE(g.traced("play.ending")[0].find("tag=CLEAR1"), std::string::npos);
  EXPECT_EQ(g.traced("pro.ending stage=1 tag=CLEAR1").size(), 1u) << "the play data recorded the stage's tag";
  // After the ending no more ticks come.
  int ticks = st.ticks;
  g.frames(5);
  EXPECT_EQ(st.ticks, ticks);
}

TEST(PlayRequests, AStageSlideTakesThirteenFramesAndTheStageKnowsItsTarget) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(2, 1);  // three tiles, on tile 2
  g.frames(26);
  EXPECT_DOUBLE_EQ(g.stage().x(), -640);
  g.stage().once = [](PlayTestStage& st) { st.moveTileLeft(); };
  g.frames(1);
  EXPECT_EQ(s.tileNowNo, 1);
  EXPECT_EQ(g.stage().getTileNowNo(), 1) << "the stage knows the target from the slide's first frame";
  g.frames(13);
  EXPECT_DOUBLE_EQ(g.stage().x(), 0) << "a 640-unit slide takes 13 frames";
  EXPECT_EQ(g.stage().getTileMoveFlg(), 0);
}

// A button released by the finger just before the frame in which the stage asks for its
// slide: the slide still happens, since the stage plays on on its new tile; a move button
// gives way to it, any other button is served as well.
TEST(PlayRequests, AStageSlideHappensWhenAButtonIsPressedInItsFrame) {
  struct Case {
    const char* button;
    bool right;  // the stage's request
    int tile;
    double x;
  } cases[] = {
      {"_headerMC._soundBtn", false, 1, 0},
      {"_headerMC._menuBtn", true, 3, -1280},
      {"_rightBtn", false, 1, 0},
      {"_leftBtn", true, 3, -1280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PlayGame g;
    g.start();
    GameScene& s = *g.enter(2, 1);  // three tiles, on tile 2, both move buttons shown
    g.frames(26);                   // the header has arrived and takes touches
    const int soundBefore = g.main->getSoundNg();
    std::string err;
    ASSERT_TRUE(g.driver().tap(c.button, 1, err)) << err;
    // The release is handled before the next frame's tick, in which the stage asks.
    g.stage().once = [&c](PlayTestStage& st) { c.right ? st.moveTileRight() : st.moveTileLeft(); };
    g.frames(1);
    EXPECT_EQ(s.tileNowNo, c.tile);
    for (int i = 0; i < 20 && s.tileMoveFlg; ++i) g.frames(1);
    EXPECT_EQ(s.tileNowNo, c.tile);
    EXPECT_EQ(g.stage().getTileNowNo(), c.tile) << "the view and the stage agree";
    EXPECT_DOUBLE_EQ(g.stage().x(), c.x);
    EXPECT_EQ(g.traced("play.tile").size(), 1u) << "one slide";
    const std::string b = c.button;
    EXPECT_EQ(g.main->getSoundNg() != soundBefore, b == "_headerMC._soundBtn") << "the sound toggles";
    EXPECT_EQ(s.menu() && s.menu()->getIsStat() == 1, b == "_headerMC._menuBtn") << "the menu opens";
  }
}

TEST(PlayTaps, ATapOutsideTheIdleStepIsLost) {
  PlayGame g;
  g.start();
  g.enter(1, 1);
  g.frames(2);
  std::string err;
  g.stage().changeAnimStat(PlayTestStage::STEP_SIDE);
  ASSERT_TRUE(g.driver().tap("_tapHitAreaMC", 1, err)) << err;
  g.frames(3);
  EXPECT_EQ(g.stage().taps, 0);
  g.stage().changeAnimStat(PlayTestStage::STEP_TAIKI);
  g.frames(3);
  EXPECT_EQ(g.stage().taps, 0) << "the lost tap does not act later";
  ASSERT_TRUE(g.driver().tap("_tapHitAreaMC", 1, err)) << err;
  g.frames(2);
  EXPECT_EQ(g.stage().taps, 1);
  EXPECT_EQ(g.scene()->tapCount(), 2) << "each tap on the stage drew a ripple";
}

TEST(PlayMenu, APressInTheEndingsFrameIsDropped) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(1, 1);
  g.frames(26);  // the header has arrived and takes touches
  rt::Point p;
  std::string err;
  ASSERT_TRUE(g.driver().centre("_headerMC._menuBtn", p, err)) << err;
  g.driver().press(p.x, p.y);
  g.frames(1);
  g.driver().release(p.x, p.y);
  g.stage().once = [](PlayTestStage& st) { st.gotoResult("BAD1"); };
  g.frames(1);
  EXPECT_EQ(s.gameEndTag, "BAD1");
  EXPECT_FALSE(s.menu()) << "no menu under the result screen";
  EXPECT_EQ(g.traced("play.menu_dropped").size(), 1u);
  g.frames(24);
  EXPECT_EQ(s.result()->resultStartFlg, 1) << "the result opens fps frames after the ending";
}

namespace {
// The own-app wall as the ad manager sees it.
struct StandInWall : AdOverlay {
  bool started = false;
  void _start() override { started = true; }
  bool isStarted() const override { return started; }
  void closeShown() override { started = false; }
  void detach() override {}
};
}  // namespace

TEST(PlayScene, AnAdOverlayPausesTheStageOnceAndTheStageResumesItself) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(1, 1);
  g.frames(3);
  auto wall = std::make_shared<StandInWall>();
  g.main->adManager->jishaWall = wall;
  wall->_start();
  ASSERT_TRUE(g.main->adManager->_is_disp_jishaWall());
  int ticks = g.stage().ticks;
  s.btnFlg = GameScene::BTN_SOUND;  // a latch made under the overlay waits for it to go
  int sound = g.main->getSoundNg();
  g.frames(4);
  EXPECT_EQ(g.stage().ticks, ticks);
  EXPECT_EQ(g.stage().getAllStopFlg(), 1);
  EXPECT_EQ(s.systemStopFlg, 1);
  EXPECT_EQ(g.main->getSoundNg(), sound);
  wall->closeShown();
  g.frames(1);
  EXPECT_EQ(g.stage().ticks, ticks + 1);
  EXPECT_EQ(g.stage().getAllStopFlg(), 0) << "its own tick resumed it";
  EXPECT_EQ(s.systemStopFlg, 0);
  EXPECT_NE(g.main->getSoundNg(), sound) << "the latch was served after the overlay";
}

TEST(PlayCutIn, At25FramesASecondTheHoldIsThirteenFrames) {
  PlayGame g;
  g.start();
  g.main->fps = 25;
  g.runtime->setFrameRate(25);
  std::uint64_t from = g.frameNo();
  g.enter(1);
  long f0 = g.frameOf("play.stage_enter", from);
  g.skipCutIn();
  EXPECT_EQ(g.frameOf("play.cutin_start", from), f0 + 12) << "the whole part of 12.5";
  EXPECT_EQ(g.frameOf("play.music", from), f0 + 54);
  auto ticks = framesOf(g, "test.tick", from);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks[0], f0 + 54 + 13);
}
