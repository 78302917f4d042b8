// Suspend and resume: the 900 s rule, the share sheet, the iOS video and the resume
// interstitial.
#include "shell_fixture.h"

#include "game/scenes/SelectScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/Ad.h"

using namespace shelltest;

namespace {
// Stands in for the platform's share sheet. Opening it records the text and answers with
// opensFine, and the sheet then stays up until the test calls close, which sends the "closed"
// notice the game waits for. The test thus decides how long the game is held.
class FakeSheet : public ShareSheet {
 public:
  bool open(const std::string& text, const rt::BitmapDataPtr&, const std::string&) override {
    ++opens;
    lastText = text;
    return opensFine;
  }
  void close() {
    // Without a listener the close is silent.
    if (onNotice) onNotice("closed");
  }
  int opens = 0;
  bool opensFine = true;
  std::string lastText;
};
}  // namespace

// A game running the stage select (so a return to the title shows), with the push prompt's
// first resume already spent.
class SuspendTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    game.sc().toScene<SelectScene>();
    // toScene only begins the switch, so the curtain has to finish before the select counts as
    // running.
    game.settle();
    ASSERT_TRUE(game.running<SelectScene>());
    // While this is 1 the next resume shows no interstitial, which would hide what the later tests
    // look for.
    game.main->myOptIn->pushCnt = 0;
  }
  // Only the wall clock moves between the two notices and no frame runs, so the absence is exactly
  // the given number of seconds. A negative number sets the clock back.
  void away(double seconds) {
    game.runtime->lifecycle().deactivate();
    game.clock().jumpWallSeconds(seconds);
    game.runtime->lifecycle().activate();
  }
};

// A suspend sets the flag, stores the current second, drops the frame rate to 0 and stops the
// scene's play loop. The resume undoes the flag, the rate and the loop. The trace counts show that
// a repeated notice does not suspend twice.
TEST_F(SuspendTest, SuspendStoresTheTimeStopsTheFramesAndReachesTheScene) {
  auto scene = game.sc().runningScene();
  game.runtime->lifecycle().deactivate();
  EXPECT_EQ(game.main->chudanFlg, 1);
  EXPECT_EQ(game.runtime->frameRate(), 0);
  EXPECT_FALSE(scene->hasPlayLoop());
  EXPECT_EQ(game.main->storeInt("lastAppData"), game.main->nowSec());
  game.runtime->lifecycle().deactivate();  // a second notice is ignored
  EXPECT_EQ(game.traceCount("app.suspend"), 1);
  game.runtime->lifecycle().activate();
  EXPECT_EQ(game.main->chudanFlg, 0);
  EXPECT_EQ(game.runtime->frameRate(), 24);
  EXPECT_TRUE(scene->hasPlayLoop());
  EXPECT_EQ(game.traceCount("app.resume"), 1);
}

// Nothing sounds while the game is suspended, not even a sound played straight on the
// runtime, past the engine: the suspend stops it and one asked for meanwhile never starts.
TEST_F(SuspendTest, NothingSoundsWhileSuspendedNotEvenASoundPlayedStraightOnTheRuntime) {
  rt::FakeSoundPlayback& fake = *game.runtime->fakeSound();
  rt::SoundPlayback& sound = game.runtime->sound();
  game.frames(2);
  const auto* music = fake.latest("BGM_MAIN");
  ASSERT_TRUE(music && music->playing) << "the select plays its music";
  // This sound bypasses the game's sound engine, so the engine has no record from which to stop or
  // restart it.
  int straight = sound.play("SE_PON", 0, 1, 1);
  ASSERT_TRUE(fake.isPlaying(straight));

  game.runtime->lifecycle().deactivate();
  EXPECT_FALSE(fake.isPlaying(straight));
  EXPECT_TRUE(fake.playingChannels().empty());
  // Channel 0 means that nothing was started.
  EXPECT_EQ(sound.play("SE_PON", 0, 1, 1), 0) << "a play during the suspend starts nothing";
  game.runtime->advanceMs(3000);  // timers and events still run; frames do not
  EXPECT_TRUE(fake.playingChannels().empty());

  game.runtime->lifecycle().activate();
  const auto* resumed = fake.latest("BGM_MAIN");
  // The music returns as a new play and not as the old record set going again, so a pointer taken
  // before the suspend does not describe what sounds now.
  ASSERT_NE(resumed, music);
  EXPECT_TRUE(resumed->playing) << "the music comes back";
  EXPECT_FALSE(fake.isPlaying(straight)) << "a sound the engine does not know of is not resumed";
  EXPECT_TRUE(fake.isPlaying(sound.play("SE_PON", 0, 1, 1))) << "after the resume sounds play again";
}

// One second below the limit: the same scene object goes on, with its loop running and no curtain.
TEST_F(SuspendTest, Away899SecondsResumesWhereItWas) {
  auto scene = game.sc().runningScene();
  away(899);
  EXPECT_EQ(game.main->chudanFlg, 0);
  EXPECT_FALSE(game.sc().curtainOnScreen());
  EXPECT_EQ(game.sc().runningScene(), scene);
  EXPECT_TRUE(scene->hasPlayLoop());
}

// The limit itself already counts as a long absence. The curtain is up right after the resume,
// while the title runs only once the switch has settled.
TEST_F(SuspendTest, Away900SecondsReturnsToTheTitle) {
  game.ads().zengamenCnt = 1;
  // Puts the last interstitial 500 seconds back, so the 0 read below proves a restart and not a
  // clock that had never run.
  game.ads().lastCMTime = game.main->nowSec() - 500;
  away(900);
  EXPECT_EQ(game.main->chudanFlg, 0);
  EXPECT_TRUE(game.sc().curtainOnScreen());
  EXPECT_EQ(game.ads().zengamenCnt, 0);
  EXPECT_EQ(game.ads().getLastInterSec(), 0);  // interstitial clocks restarted
  // There may be no running scene at this point, so the pointer is tested before its loop is asked
  // for.
  EXPECT_FALSE(game.sc().runningScene() && game.sc().runningScene()->hasPlayLoop());
  game.settle();
  EXPECT_TRUE(game.running<TitleScene>());
}

// The time away comes out as -5000 seconds, which is below 900 and must not be taken for a long
// absence.
TEST_F(SuspendTest, AClockSetBackResumesNormally) {
  away(-5000);
  EXPECT_TRUE(game.running<SelectScene>());
  EXPECT_FALSE(game.sc().curtainOnScreen());
}

TEST_F(SuspendTest, AnActivateWhileNotSuspendedDoesNothing) {
  int resumes = game.traceCount("app.resume");
  // 30 differs from the game's own 24, so a resume that ran by mistake would show by resetting the
  // rate.
  game.runtime->setFrameRate(30);
  game.runtime->lifecycle().activate();
  EXPECT_EQ(game.traceCount("app.resume"), resumes);
  EXPECT_EQ(game.runtime->frameRate(), 30);
}

// The rate at suspend is what the resume restores. One below 1 is not taken over, or the game
// would come back nearly frozen; the earlier 24 stays.
TEST_F(SuspendTest, AFrameRateBelowOneAtSuspendKeepsThePreviousFps) {
  game.runtime->setFrameRate(0.5);
  game.runtime->lifecycle().deactivate();
  EXPECT_EQ(game.main->fps, 24);
  game.runtime->lifecycle().activate();
  EXPECT_EQ(game.runtime->frameRate(), 24);
}

TEST_F(SuspendTest, TheResumeInterstitialShowsOnceTheSelectHasStarted) {
  game.ads().checkOKFlg = 1;
  away(10);
  EXPECT_TRUE(game.ads()._is_disp_interAdMC());
  EXPECT_FALSE(game.ads().interFlg);
  EXPECT_EQ(game.ads().interKubun, 2);
}

// The first resume spends the counter from 1 to 0 without an interstitial, and the second, under
// the same conditions, shows one.
TEST_F(SuspendTest, TheFirstResumeAfterThePushPromptShowsNoInterstitial) {
  game.ads().checkOKFlg = 1;
  game.main->myOptIn->pushCnt = 1;
  away(10);
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
  EXPECT_EQ(game.main->myOptIn->pushCnt, 0);
  away(10);
  EXPECT_TRUE(game.ads()._is_disp_interAdMC());
}

TEST_F(SuspendTest, AResumeWhileTheCurtainIsUpShowsNoInterstitialAndTheSwitchGoesOn) {
  game.ads().checkOKFlg = 1;
  game.sc().toScene<TitleScene>();
  // Three frames in, the curtain is still closing, since the swap comes on the eighth frame. The
  // resume falls in the middle of the switch.
  game.frames(3);
  away(10);
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
  game.settle();
  EXPECT_TRUE(game.running<TitleScene>());
}

// Built without the suspend fixture, which would have run the select already. The other conditions
// for an interstitial are met, so the select never having started is what holds it back.
TEST(ShellSuspend, BeforeTheSelectHasStartedNoResumeInterstitialShows) {
  Game game;
  game.start();
  game.settle();
  game.ads().checkOKFlg = 1;
  game.main->myOptIn->pushCnt = 0;
  game.runtime->lifecycle().deactivate();
  game.runtime->lifecycle().activate();
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
}

TEST(ShellSuspend, TheShareSheetHoldsTheGameAndItsCloseResumesWithoutTheLongAbsenceRule) {
  auto sheet = std::make_shared<FakeSheet>();
  Game game;
  // The sheet is the platform's; plugged in before the share wrapper is made.
  game.start({}, [&](rt::Runtime&) { MyShare::platformSheet = sheet; });
  game.settle();
  game.sc().toScene<SelectScene>();
  game.settle();
  // This and the next line clear the way for a resume interstitial, so its absence at the end is
  // due to the sheet.
  game.ads().checkOKFlg = 1;
  game.main->myOptIn->pushCnt = 0;
  auto scene = game.sc().runningScene();

  game.main->myShare->shareStrImage("text");
  EXPECT_EQ(sheet->opens, 1);
  EXPECT_EQ(game.main->chudanFlg, 1);
  EXPECT_FALSE(scene->hasPlayLoop());
  // Switching away from the app and back while the sheet is up resumes nothing.
  game.runtime->lifecycle().deactivate();
  game.runtime->lifecycle().activate();
  EXPECT_EQ(game.main->chudanFlg, 1);
  EXPECT_EQ(game.runtime->sound().play("SE_PON", 0, 1, 1), 0) << "still silent";

  // 1000 seconds is past the 900 second limit and would lead to the title after an ordinary
  // suspend.
  game.clock().jumpWallSeconds(1000);
  sheet->close();
  EXPECT_EQ(game.main->chudanFlg, 0);
  // The hold flag and the ad suppression must both be cleared after the close, or they would
  // affect later suspends and resumes.
  EXPECT_EQ(MainShori::chudanSystemFlg, 0);
  EXPECT_EQ(game.ads().fukki_no_ad, 0);
  EXPECT_FALSE(game.sc().curtainOnScreen());
  EXPECT_EQ(game.sc().runningScene(), scene);
  EXPECT_TRUE(scene->hasPlayLoop());
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
}

// A sheet that never opened sends no close notice, so nothing later would end a suspend. Both
// flags must be 0 as soon as the share call returns.
TEST(ShellSuspend, ASheetThatCannotOpenDoesNotLeaveTheGameSuspended) {
  auto sheet = std::make_shared<FakeSheet>();
  sheet->opensFine = false;
  Game game;
  game.start({}, [&](rt::Runtime&) { MyShare::platformSheet = sheet; });
  game.settle();
  game.main->myShare->shareStrImage("text");
  EXPECT_EQ(game.main->chudanFlg, 0);
  EXPECT_EQ(MainShori::chudanSystemFlg, 0);
}

TEST(ShellSuspend, WithoutAShareSheetSharingDoesNothing) {
  Game game;
  game.start();
  game.settle();
  game.main->myShare->shareStrImage("text");
  EXPECT_EQ(game.main->chudanFlg, 0);
}

// On iOS the video itself holds the game: an activate notice is refused and only the end of the
// video resumes it.
TEST(ShellSuspend, OnIosAVideoHoldsTheGameSuspendedAndItsEndResumesIt) {
  rt::DeviceFacts ios;
  ios.os = "iPhone OS 17.2";
  ios.manufacturer = "iOS";
  Game game;
  game.start(ios);
  game.settle();
  game.main->myOptIn->pushCnt = 0;
  game.ads()._videoStart();
  EXPECT_EQ(game.main->chudanFlg, 1);
  game.runtime->lifecycle().activate();  // refused while the video plays
  EXPECT_EQ(game.main->chudanFlg, 1);
  game.clock().jumpWallSeconds(2000);
  game.ads()._videoEnd();
  EXPECT_EQ(game.main->chudanFlg, 0);
  // The title was running before the video too, so the missing curtain is what shows that 2000
  // seconds did not trigger the return to the title.
  EXPECT_FALSE(game.sc().curtainOnScreen());
  EXPECT_TRUE(game.running<TitleScene>());
}

// On Android the start of a video does not suspend the game; it only excuses the next long
// absence. The first 1000 seconds away leave the select running, and the second absence of the
// same length brings the curtain, because the excuse is used up.
TEST(ShellSuspend, OnAndroidAStartedVideoSkipsTheNextLongAbsenceOnce) {
  rt::DeviceFacts android;
  android.manufacturer = "Android Google";
  Game game;
  game.start(android);
  game.settle();
  game.sc().toScene<SelectScene>();
  game.settle();
  game.ads()._videoStart();
  EXPECT_EQ(game.main->chudanFlg, 0);
  game.runtime->lifecycle().deactivate();
  game.clock().jumpWallSeconds(1000);
  game.runtime->lifecycle().activate();
  EXPECT_FALSE(game.sc().curtainOnScreen());
  EXPECT_TRUE(game.running<SelectScene>());
  game.runtime->lifecycle().deactivate();
  game.clock().jumpWallSeconds(1000);
  game.runtime->lifecycle().activate();
  EXPECT_TRUE(game.sc().curtainOnScreen());
}
