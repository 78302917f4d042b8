// Scene switching behind the curtain, tick by tick on the manual clock at 24 fps.
#include "shell_fixture.h"

#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/StickerScene.h"
#include "game/scenes/TitleScene.h"

using namespace shelltest;

namespace {
struct NotAScene {
  static constexpr const char* CLASS_NAME = "NotAScene";
};
}  // namespace

TEST(ShellStart, FirstSwitchStartsTheTitleOnTheEleventhFrame) {
  Game game;
  game.start();
  EXPECT_TRUE(game.sc().curtainOnScreen());
  EXPECT_FALSE(game.started());
  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 11);
  EXPECT_TRUE(game.running<TitleScene>());
  EXPECT_EQ(game.traceCount("scene.start"), 1);
  // The one-time gate is spent: the next switch uses 80 % of one second again.
  EXPECT_EQ(game.sc().onetime_fps_ok_per, 0);
  EXPECT_EQ(game.sc().onetime_fps_ok_sec, 0);
}

TEST_F(ShellTest, SwitchRemovesAtOnceSwapsOnTheEighthFrameStartsOnTheTwentyFirst) {
  auto title = game.sc().runningScene();
  ASSERT_TRUE(title->hasPlayLoop());
  game.sc().toScene<SelectScene>();
  // The old scene stops at once but stays shown behind the closing curtain.
  EXPECT_FALSE(title->hasPlayLoop());
  EXPECT_EQ(title->parent(), game.main.get());
  EXPECT_EQ(game.sc().loading->currentFrame(), 2);

  EXPECT_EQ(game.framesUntil([&] { return game.running<SelectScene>(); }), 8);
  EXPECT_EQ(title->parent(), nullptr);
  EXPECT_EQ(title->numChildren(), 0u);  // deep clean emptied it
  EXPECT_EQ(game.sc().loading->currentFrame(), 11);
  // The curtain lies above the new scene.
  EXPECT_GT(game.main->childIndex(game.sc().loading.get()), game.main->childIndex(game.sc().runningScene().get()));

  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 13);  // 21st frame after toScene
  EXPECT_TRUE(game.sc().runningScene()->hasPlayLoop());
  EXPECT_EQ(game.framesUntil([&] { return !game.sc().curtainOnScreen(); }), 7);
}

TEST_F(ShellTest, ASlowDeviceHoldsTheCurtainAtFrameElevenUntilItIsBackToSpeed) {
  game.sc().toScene<SelectScene>();
  // 16 frames a second: 20 frames never fit into one second.
  for (int i = 0; i < 80; ++i) game.slowFrame(62.5);
  EXPECT_TRUE(game.running<SelectScene>());
  EXPECT_FALSE(game.started());
  EXPECT_EQ(game.sc().loading->currentFrame(), 11);
  // Back to 24 frames a second: a fresh window passes within two windows' worth of frames.
  game.runtime->setFrameRate(24);
  int n = game.framesUntil([&] { return game.started(); });
  EXPECT_GT(n, 0);
  EXPECT_LE(n, 41);
}

TEST_F(ShellTest, ADeviceAboveTheShareOfFramesPassesTheGate) {
  game.sc().toScene<SelectScene>();
  // 21.6 frames a second (90 %): 20 frames take 926 ms.
  int n = 0;
  while (!game.started() && n < 60) {
    game.slowFrame(1000.0 / 21.6);
    ++n;
  }
  EXPECT_EQ(n, 21);
}

TEST_F(ShellTest, ToSceneWhileClosingRestartsTheCurtainAndNeverMakesTheEarlierTarget) {
  game.sc().registScence<SpyA>();
  game.sc().registScence<SpyB>();
  game.sc().registScence<SpyC>();
  game.sc().toScene<SpyA>();
  game.settle();
  ASSERT_EQ(SpyA::calls.start, 1);

  game.sc().toScene<SpyB>();
  game.frames(3);
  game.sc().toScene<SpyC>();
  EXPECT_EQ(game.sc().loading->currentFrame(), 2);
  EXPECT_EQ(SpyA::calls.remove, 1);
  EXPECT_EQ(game.framesUntil([&] { return game.running<SpyC>(); }), 8);
  EXPECT_EQ(SpyA::calls.del, 1);
  EXPECT_EQ(SpyB::calls.made, 0);
  game.settle();
  EXPECT_EQ(SpyC::calls.start, 1);
}

TEST_F(ShellTest, ToSceneWhileHoldingRemovesTheUnstartedSceneAndDeletesItAtTheNextSwap) {
  game.sc().registScence<SpyA>();
  game.sc().registScence<SpyB>();
  game.sc().toScene<SpyB>();
  for (int i = 0; i < 40; ++i) game.slowFrame(62.5);
  ASSERT_EQ(SpyB::calls.made, 1);
  ASSERT_EQ(game.sc().loading->currentFrame(), 11);
  game.runtime->setFrameRate(24);

  game.sc().toScene<SpyA>();
  EXPECT_EQ(SpyB::calls.remove, 1);
  EXPECT_EQ(SpyB::calls.del, 0);
  EXPECT_EQ(game.framesUntil([&] { return game.running<SpyA>(); }), 8);
  EXPECT_EQ(SpyB::calls.del, 1);
  game.settle();
  EXPECT_EQ(SpyB::calls.start, 0);
  EXPECT_EQ(SpyA::calls.start, 1);
}

TEST_F(ShellTest, AnUnregisteredSceneChangesNothingAndTheRunningSceneRunsOn) {
  game.sc().registScence<SpyA>();
  game.sc().toScene<SpyA>();
  game.settle();
  auto running = game.sc().runningScene();
  int switches = game.traceCount("scene.switch");
  std::vector<std::string> logs;
  rt::setLogSink([&](const std::string& l) { logs.push_back(l); });
  game.sc().toScene(SceneClass::of<NotAScene>());
  rt::setLogSink(nullptr);

  EXPECT_FALSE(game.sc().curtainOnScreen());
  EXPECT_TRUE(game.started());
  EXPECT_EQ(game.sc().runningScene(), running);
  EXPECT_EQ(SpyA::calls.remove, 0);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0], "★ERROR:[class NotAScene]はシーンコントローラーに登録されていません！！");
  int before = SpyA::calls.loops;
  game.frames(30);
  EXPECT_EQ(SpyA::calls.loops, before + 30);
  EXPECT_EQ(game.traceCount("scene.switch"), switches);
}

TEST_F(ShellTest, ASuspendFreezesTheCurtainSoTheSwapIsNeverSkipped) {
  game.sc().registScence<SpyA>();
  game.sc().registScence<SpyB>();
  game.sc().toScene<SpyA>();
  game.settle();
  game.sc().toScene<SpyB>();
  game.frames(4);
  ASSERT_EQ(game.sc().loading->currentFrame(), 6);
  game.runtime->lifecycle().deactivate();
  // Frames the platform still delivers while the rate is 0.
  for (int i = 0; i < 20; ++i) game.runtime->tick();
  EXPECT_EQ(game.sc().loading->currentFrame(), 6);
  EXPECT_EQ(SpyB::calls.made, 0);
  EXPECT_EQ(SpyA::calls.chudan, 0);  // a switch in progress reaches no scene
  game.runtime->lifecycle().activate();
  EXPECT_EQ(SpyA::calls.active, 0);
  EXPECT_EQ(game.framesUntil([&] { return game.running<SpyB>(); }), 4);
  EXPECT_EQ(SpyA::calls.del, 1);
  game.settle();
  EXPECT_EQ(SpyB::calls.start, 1);
}

TEST_F(ShellTest, EverySwitchCopiesTheWrittenSaveToItsBackup) {
  (*game.main->so)["probe"] = 7;
  game.main->so->flush();
  ASSERT_TRUE(game.main->so->backupDue());
  game.sc().toScene<SelectScene>();
  game.frames(7);
  EXPECT_TRUE(game.main->so->backupDue());
  game.frames(1);  // curtain frame 10
  EXPECT_FALSE(game.main->so->backupDue());
}

TEST_F(ShellTest, TheTransferDialogFollowsThePendingFlagAfterEverySwitch) {
  game.sc().registScence<SpyA>();
  game.sc().registScence<SpyB>();
  // The dialog talks to the portal: a build with its host.
  game.main->domain = "127.0.0.1:9";
  game.main->storeSet("dataikou", 1);
  game.sc().toScene<SpyA>();
  game.settle();
  EXPECT_EQ(DataIkouPop::showFlg, 1);
  game.main->storeSet("dataikou", 0);
  game.sc().toScene<SpyB>();
  game.settle();
  EXPECT_EQ(DataIkouPop::showFlg, 0);
  // Without a host the pending flag shows nothing (the dialog could never succeed) and stays.
  game.main->domain = "";
  game.main->storeSet("dataikou", 1);
  game.sc().toScene<SpyA>();
  game.settle();
  EXPECT_EQ(DataIkouPop::showFlg, 0);
  EXPECT_EQ(game.main->storeInt("dataikou"), 1);
}

TEST_F(ShellTest, SwitchesGoToTheTrace) {
  game.sc().toScene<SelectScene>();
  game.settle();
  bool sawSwitch = false, sawStart = false;
  for (auto& l : game.runtime->trace().lines()) {
    if (l.find("scene.switch from=TitleScene to=SelectScene") != std::string::npos) sawSwitch = true;
    if (l.find("scene.start scene=SelectScene") != std::string::npos) sawStart = true;
  }
  EXPECT_TRUE(sawSwitch);
  EXPECT_TRUE(sawStart);
}
