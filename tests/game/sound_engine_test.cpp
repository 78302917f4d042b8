/*
 * Runs the sound master and its manager against a fake playback and checks fades, music switching,
 * the effect cache, pause and resume, mute, suspend and registration. A test acts mostly through
 * the master, moves the runtime's clock by hand, then compares three views: the fields of the
 * sound objects, the fake's channels and call list, and the trace lines. Since the clock is moved
 * by hand, sounds started with no advance between them share one play time. Channel numbers change
 * with each new start, so tests save a number before the action that replaces it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/lib/SoundMaster.h"
#include "game/main/Main.h"
#include "game/system/MySoundManager.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"

namespace {

// GoogleTest builds a new fixture for each test, so a cached, muted or paused sound cannot leak
// from one test into the next.
class SoundFixture : public ::testing::Test {
 public:
  SoundFixture() {
    // Recording goes on before the first sound call, because traced() can only find lines that
    // were recorded.
    runtime.trace().setRecording(true);
    main->soundMaster = std::make_shared<SoundMaster>(main.get());
    fake = runtime.fakeSound();
    // Long enough that no playback wraps or ends by itself during a test.
    for (auto& s : sm().bgmList()) fake->setLength(s->SoundClass, 600000);
    // Lengths are set by SoundClass, not by name, so names that share a library sound, such as
    // SE_HAMARU1 to SE_HAMARU3, set the same entry again.
    for (auto& s : sm().seList()) fake->setLength(s->SoundClass, 5000);
  }
  SoundMaster& master() { return *main->soundMaster; }
  MySoundManager& sm() { return *main->soundMaster->sm; }
  // The result is dereferenced without a check, so the name must be registered; for an unknown
  // name the manager returns null.
  MySound& se(const std::string& n) { return *sm().findSE(n); }
  MySound& bgm(const std::string& n) { return *sm().findBGM(n); }
  // Looks up the channel the sound holds at the time of the call. After a restart or a resume it
  // has to be asked again, because the sound then has another channel number.
  const rt::FakeSoundPlayback::Channel* channelOf(const MySound& s) { return fake->channel(s.soundChannel); }
  // Counts the starts in the fake's call list. Tests compare the count before and after an action,
  // which shows a restart even when the sound's fields look the same.
  int plays() {
    return int(std::count_if(fake->calls().begin(), fake->calls().end(), [](auto& c) { return c.what == "play"; }));
  }
  // Matches any part of a line, so a short text covers more than one case: "sound.se.evict" finds
  // an eviction of whatever name, and "ms=50" would also match a line that says "ms=500".
  bool traced(const std::string& line) {
    for (auto& l : runtime.trace().lines())
      if (l.find(line) != std::string::npos) return true;
    return false;
  }
  // Keeps the cache's own order, in which a newly cached effect comes last. The front is therefore
  // the effect cached first, which is not always the one played longest ago.
  std::vector<std::string> cacheNames() {
    std::vector<std::string> out;
    for (auto& [n, s] : sm().cacheSEArray) out.push_back(n);
    return out;
  }

  // Declared before main, which is built from it. Members are destroyed in reverse order, so the
  // runtime also outlives the fixture's hold on main.
  rt::Runtime runtime;
  std::shared_ptr<Main> main = std::make_shared<Main>(runtime);
  // Borrowed from the runtime and never deleted here. It is filled in the constructor body, after
  // the members above exist.
  rt::FakeSoundPlayback* fake = nullptr;
};

// The size check keeps the loop from reading past the end of got. A failed ASSERT leaves only this
// helper, so the calling test goes on to its next check. The tolerance is needed because gains
// such as 0.08 * 3 have no exact binary value.
void expectGains(const std::vector<double>& got, const std::vector<double>& want, const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << label << " step " << i;
}

// --- fades

struct FadeInCase {
  const char* bgm;
  int msec;
  // The starting gain, then one entry for each step. For 1000 ms and a volume of 0.8 that is 0 and
  // ten steps of 0.08, so eleven entries.
  std::vector<double> gains;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter in its output, in place of a byte dump.
void PrintTo(const FadeInCase& c, std::ostream* os) { *os << c.bgm << " " << c.msec << " ms"; }

class FadeIn : public SoundFixture, public ::testing::WithParamInterface<FadeInCase> {};

TEST_P(FadeIn, GainTableFollowsThePlaybackPosition) {
  const auto& c = GetParam();
  master().playFadeBGM(c.bgm, c.msec);
  MySound& s = bgm(c.bgm);
  ASSERT_TRUE(channelOf(s));
  int channel = s.soundChannel;
  // Runs 500 ms past the end of the fade, so the last step has landed and a surplus step would
  // show up as one gain too many.
  runtime.advanceMs(c.msec + 500);
  EXPECT_EQ(s.soundChannel, channel) << "a fade never restarts the playback";
  expectGains(fake->channel(channel)->gainHistory, c.gains, c.bgm);
  EXPECT_EQ(s.fadeFlg, 0);
}

// These cases fit one step for each full 100 ms, with at least one step. 250 ms gives two steps of
// 0.5 up to 1, and 50 ms gives a single step straight to 0.8.
INSTANTIATE_TEST_SUITE_P(
    Tables, FadeIn,
    ::testing::Values(FadeInCase{"BGM_YUENTI", 1000, {0, .08, .16, .24, .32, .40, .48, .56, .64, .72, .8}},
                      FadeInCase{"BGM_MAIN", 200, {0, .25, .5}},
                      FadeInCase{"BGM_YUENTI", 50, {0, .8}},
                      FadeInCase{"BGM_BAR", 250, {0, .5, 1}}));

// The last step of a fade-out is the stop itself, not a gain of 0. 500 ms makes five steps: the
// gains 0.64, 0.48, 0.32 and 0.16, and then the end of the playback.
struct FadeOutCase {
  int msec;
  std::vector<double> gains;  // after the 0.8 the music started with
};
void PrintTo(const FadeOutCase& c, std::ostream* os) { *os << c.msec << " ms"; }

class FadeOut : public SoundFixture, public ::testing::WithParamInterface<FadeOutCase> {};

TEST_P(FadeOut, StepsDownThenStopsAndLeavesNoCurrentMusic) {
  const auto& c = GetParam();
  master().playBGM("BGM_YUENTI");
  int channel = bgm("BGM_YUENTI").soundChannel;
  // The fade begins 330 ms into the music and not at its start, and the table must still hold
  // every step.
  runtime.advanceMs(330);
  master().stopFadeBGM(c.msec);
  // Fading music remains the current music until its last step. This is why a request for the same
  // name during the fade is taken as already met.
  EXPECT_EQ(sm().nowBGM, "BGM_YUENTI");
  runtime.advanceMs(c.msec + 500);
  std::vector<double> want{0.8};
  want.insert(want.end(), c.gains.begin(), c.gains.end());
  expectGains(fake->channel(channel)->gainHistory, want, std::to_string(c.msec));
  EXPECT_FALSE(fake->isPlaying(channel));
  EXPECT_EQ(sm().nowBGM, "");
  EXPECT_TRUE(traced("sound.bgm.fade name=BGM_YUENTI dir=out ms=" + std::to_string(c.msec)));
}

// With 50 ms the only step is the stop, so no gain follows the 0.8.
INSTANTIATE_TEST_SUITE_P(Tables, FadeOut,
                         ::testing::Values(FadeOutCase{500, {.64, .48, .32, .16}}, FadeOutCase{1000, {.72, .64, .56, .48, .40, .32, .24, .16, .08}},
                                           FadeOutCase{50, {}}));

// fadeLen counts steps, not milliseconds: the default 1000 ms gives 10. Both directions use the
// same field.
TEST_F(SoundFixture, DefaultFadeIsOneSecond) {
  master().playFadeBGM("BGM_MAIN");
  EXPECT_EQ(bgm("BGM_MAIN").fadeLen, 10);
  master().stopFadeBGM();
  EXPECT_EQ(bgm("BGM_MAIN").fadeLen, 10);
}

// The history opens with the starting gain of 0. One millisecond moves the clock without
// completing a frame, so the size stays at 1; the step to 0.08 is made by the frame's work and not
// by the passing of time alone.
TEST_F(SoundFixture, FirstFadeStepComesOnceThePositionIsPastZero) {
  master().playFadeBGM("BGM_YUENTI", 1000);
  auto* ch = channelOf(bgm("BGM_YUENTI"));
  runtime.advanceMs(1);  // no frame yet
  EXPECT_EQ(ch->gainHistory.size(), 1u);
  runtime.advanceFrames(1);
  ASSERT_EQ(ch->gainHistory.size(), 2u);
  EXPECT_NEAR(ch->gainHistory[1], 0.08, 1e-9);
}

TEST_F(SoundFixture, PauseDuringAFadeContinuesAtTheStepAndPosition) {
  master().playFadeBGM("BGM_YUENTI", 1000);
  runtime.advanceMs(450);
  MySound& s = bgm("BGM_YUENTI");
  // Read from the sound rather than written as a number, because the frames decide how many steps
  // fit into 450 ms. More than two are required so that the pause falls well inside the fade.
  int steps = s.fadeCnt;
  ASSERT_GT(steps, 2);
  master().chudanBGM();
  EXPECT_EQ(s.chudanFlg, 1);
  EXPECT_EQ(s.soundChannel, 0);
  EXPECT_FALSE(s.sound) << "a pause releases the sound";
  int pausedAt = s.chudan_position;
  EXPECT_NEAR(pausedAt, 450, 1);
  runtime.advanceMs(3000);  // time away does not move the fade
  master().rePlayBGM();
  auto* ch = channelOf(s);
  ASSERT_TRUE(ch);
  EXPECT_EQ(ch->startMs, pausedAt);
  // The resumed playback starts at the gain of the step reached, neither at 0 nor at full volume.
  // With five steps done that is 0.08 * 5 = 0.4.
  EXPECT_NEAR(ch->gain, 0.08 * steps, 1e-9);
  runtime.advanceMs(1000);
  EXPECT_NEAR(ch->gainHistory.back(), 0.8, 1e-9);
  // The resumed channel has a history of its own: one entry for its starting gain and one for each
  // step still to come. With five of ten steps done that makes 1 + 5 = 6.
  EXPECT_EQ(int(ch->gainHistory.size()), 1 + (10 - steps));
  EXPECT_TRUE(traced("sound.paused name=BGM_YUENTI"));
  EXPECT_TRUE(traced("sound.resumed name=BGM_YUENTI"));
}

// --- music switching

TEST_F(SoundFixture, CurrentMusicRequestsAndSwitches) {
  master().playBGM("BGM_KARAOKE");
  int first = bgm("BGM_KARAOKE").soundChannel;
  int before = plays();
  master().playBGM("BGM_KARAOKE");
  master().playFadeBGM("BGM_KARAOKE");
  EXPECT_EQ(plays(), before) << "the current music is not restarted";

  runtime.advanceMs(500);
  master().playBGM("BGM_KARAOKE_SMALL");
  EXPECT_FALSE(fake->isPlaying(first));
  auto* small = channelOf(bgm("BGM_KARAOKE_SMALL"));
  // Both names play the library sound BGM_KARAOKE, so the switch has to be decided by name.
  // Decided by library sound, the request would look already met, and the music would go on at the
  // old volume instead of starting from 0 at 0.5.
  EXPECT_EQ(small->sound, "BGM_KARAOKE");
  EXPECT_EQ(small->startMs, 0);
  EXPECT_DOUBLE_EQ(small->gain, 0.5);

  // During a fade-out the same name does nothing; the fade ends the music.
  master().stopFadeBGM(500);
  master().playBGM("BGM_KARAOKE_SMALL");
  runtime.advanceMs(1000);
  EXPECT_EQ(sm().nowBGM, "");
  EXPECT_TRUE(fake->playingChannels().empty());

  // Another name during a fade-out cuts the fading music at once.
  master().playBGM("BGM_MAIN");
  runtime.advanceMs(200);
  master().stopFadeBGM(1000);
  runtime.advanceMs(250);
  // Saved before the switch, so that the check below still refers to the channel that was cut.
  int fading = bgm("BGM_MAIN").soundChannel;
  master().playBGM("BGM_GYM");
  EXPECT_FALSE(fake->isPlaying(fading));
  EXPECT_DOUBLE_EQ(channelOf(bgm("BGM_GYM"))->gain, 0.8);
  EXPECT_EQ(bgm("BGM_MAIN").fadeFlg, 0);
}

// The first three calls run with no current music and must do nothing. The single play counted
// afterwards is the explicit playBGM, so neither resume has started anything.
TEST_F(SoundFixture, StopsAndResumeWithNothingToDo) {
  master().stopFadeBGM(500);
  master().stopBGM();
  master().rePlayBGM();
  master().playBGM("BGM_MAIN");
  master().rePlayBGM();  // playing, not paused
  EXPECT_EQ(plays(), 1);
  master().stopBGM();
  EXPECT_EQ(sm().nowBGM, "");
  EXPECT_TRUE(fake->playingChannels().empty());
  EXPECT_TRUE(traced("sound.stop name=BGM_MAIN"));
}

// --- the effect cache

TEST_F(SoundFixture, EleventhEffectEvictsTheOldestButNeverASoundingLoop) {
  // Exactly as many names as the cache holds. The looping fire comes first and is thus the oldest
  // when the eleventh effect arrives.
  const std::vector<std::string> names{"SE_TAKIBI", "SE_CAMERA",   "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_CHAR_TAP",
                                       "SE_PON",    "SE_BUTTON",   "SE_START_BTN", "SE_STAGE_IN",   "SE_EIKO"};
  // The 10 ms between plays gives each effect its own play time, so there is only one oldest.
  for (auto& n : names) {
    master().playSE(n);
    runtime.advanceMs(10);
  }
  ASSERT_EQ(cacheNames(), names);
  int fire = se("SE_TAKIBI").soundChannel;
  ASSERT_TRUE(fake->isPlaying(fire));

  master().playSE("SE_CAMERA");  // already cached: only its time is renewed
  EXPECT_EQ(cacheNames().size(), 10u);
  EXPECT_TRUE(fake->isPlaying(fire));
  // Counted from the first play, the times are now 0 for the fire, 20 for SE_ITEM_GET, 30 for
  // SE_STAGE_KAIHO and 90 for SE_CAMERA, which was cached at 10 and moved up by its replay. With
  // the fire passed over, SE_ITEM_GET is next.
  runtime.advanceMs(10);

  // The crackling fire is the oldest, but it sounds on: the oldest other effect goes.
  master().playSE("SE_ZAWAZAWA");
  EXPECT_TRUE(fake->isPlaying(fire)) << "the looping fire sounds on";
  EXPECT_TRUE(se("SE_TAKIBI").sound);
  EXPECT_EQ(se("SE_ITEM_GET").soundChannel, 0);
  auto now = cacheNames();
  EXPECT_EQ(now.size(), 10u);
  EXPECT_EQ(std::count(now.begin(), now.end(), "SE_TAKIBI"), 1);
  EXPECT_EQ(std::count(now.begin(), now.end(), "SE_ITEM_GET"), 0);
  EXPECT_EQ(now.back(), "SE_ZAWAZAWA");
  EXPECT_TRUE(traced("sound.se.evict name=SE_ITEM_GET"));
  EXPECT_FALSE(traced("sound.se.evict name=SE_TAKIBI"));

  // Next oldest is SE_STAGE_KAIHO (SE_CAMERA was renewed); the fire still stays.
  master().playSE("SE_TOMERU");
  now = cacheNames();
  EXPECT_EQ(std::count(now.begin(), now.end(), "SE_STAGE_KAIHO"), 0);
  EXPECT_EQ(std::count(now.begin(), now.end(), "SE_CAMERA"), 1);
  EXPECT_TRUE(fake->isPlaying(fire));
}

TEST_F(SoundFixture, AStoppedLoopIsEvictedLikeAnyOtherEffect) {
  master().playSE("SE_TAKIBI");
  runtime.advanceMs(10);
  master().stopSE("SE_TAKIBI");
  EXPECT_TRUE(cacheNames().empty()) << "a stop releases it";
  // Played again, then finished: loaded but silent, so it is the oldest to go.
  master().playSE("SE_TAKIBI");
  // Finishing a looping effect makes the engine start it again, so loops drops to 1 for this one
  // call to let the playback really end. The registered 30000 is then put back, so the eviction
  // below meets an effect that is marked as looping but silent.
  se("SE_TAKIBI").loops = 1;
  fake->finish(se("SE_TAKIBI").soundChannel);
  se("SE_TAKIBI").loops = 30000;
  ASSERT_EQ(se("SE_TAKIBI").soundChannel, 0);
  runtime.advanceMs(10);
  // Nine names, which together with the fire fill the ten places.
  const char* others[] = {"SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_CHAR_TAP", "SE_PON",
                          "SE_BUTTON", "SE_START_BTN", "SE_STAGE_IN",   "SE_EIKO"};
  for (auto* n : others) {
    master().playSE(n);
    runtime.advanceMs(10);
  }
  ASSERT_EQ(cacheNames().size(), 10u);
  master().playSE("SE_ZAWAZAWA");
  EXPECT_TRUE(traced("sound.se.evict name=SE_TAKIBI"));
  EXPECT_FALSE(se("SE_TAKIBI").sound);
}

// Setting loops on each registered effect leaves no cached entry that may be evicted. The limit of
// ten then gives way and the cache grows to eleven, instead of cutting a loop or refusing the new
// effect.
TEST_F(SoundFixture, OnlySoundingLoopsHeldTheCacheTakesOneMore) {
  // Ten loops at once is more than any scene plays; none of them is cut for an eleventh.
  for (auto& s : sm().seList()) s->loops = 30000;
  const char* names[] = {"SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_CHAR_TAP", "SE_PON",
                         "SE_BUTTON", "SE_START_BTN", "SE_STAGE_IN",   "SE_EIKO",     "SE_HATI"};
  for (auto* n : names) master().playSE(n);
  master().playSE("SE_EAT");
  EXPECT_EQ(cacheNames().size(), 11u);
  EXPECT_EQ(fake->playingChannels().size(), 11u);
  EXPECT_FALSE(traced("sound.se.evict"));
}

// No time passes between the plays, so all ten effects tie for oldest. The tie goes to the one
// cached first: SE_CAMERA is dropped and SE_ITEM_GET moves to the front.
TEST_F(SoundFixture, EqualPlayTimesEvictTheFirstCached) {
  const char* names[] = {"SE_CAMERA", "SE_ITEM_GET", "SE_STAGE_KAIHO", "SE_CHAR_TAP", "SE_PON",
                         "SE_BUTTON", "SE_START_BTN", "SE_STAGE_IN",   "SE_EIKO",     "SE_HATI"};
  for (auto* n : names) master().playSE(n);
  master().playSE("SE_EAT");
  EXPECT_EQ(cacheNames().front(), "SE_ITEM_GET");
  EXPECT_EQ(se("SE_CAMERA").soundChannel, 0);
}

TEST_F(SoundFixture, FinishedEffectStaysCachedAndLoopingOneRepeats) {
  master().playSE("SE_CAMERA");
  // Ends the channel as if it had played out. A one-shot effect loses its playFlg but keeps its
  // loaded sound and its place in the cache, because only a stop, a pause or an eviction releases
  // it.
  fake->finish(se("SE_CAMERA").soundChannel);
  EXPECT_EQ(se("SE_CAMERA").playFlg, 0);
  EXPECT_TRUE(se("SE_CAMERA").sound);
  EXPECT_EQ(cacheNames(), std::vector<std::string>{"SE_CAMERA"});
  EXPECT_EQ(plays(), 1);

  master().playSE("SE_TAKIBI");
  int first = se("SE_TAKIBI").soundChannel;
  runtime.advanceMs(700);
  fake->finish(first);
  // The engine does the repeating: the next round is a new channel from position 0 at the effect's
  // own volume, and loop_cnt counts the round that ended.
  auto* next = channelOf(se("SE_TAKIBI"));
  ASSERT_TRUE(next);
  EXPECT_NE(next->id, first);
  EXPECT_EQ(next->startMs, 0);
  EXPECT_DOUBLE_EQ(next->gain, 0.7);
  EXPECT_EQ(se("SE_TAKIBI").loop_cnt, 1);
  EXPECT_EQ(se("SE_TAKIBI").playFlg, 1);
}

// The names share one library sound, yet each has its own sound object and channel. Playing one of
// them again cuts only its own earlier playback.
TEST_F(SoundFixture, SharedLibrarySoundNamesSoundApart) {
  master().playSE("SE_HAMARU1");
  master().playSE("SE_HAMARU2");
  master().playSE("SE_HAMARU3");
  int one = se("SE_HAMARU1").soundChannel, two = se("SE_HAMARU2").soundChannel, three = se("SE_HAMARU3").soundChannel;
  EXPECT_EQ(fake->playingChannels().size(), 3u);
  master().playSE("SE_HAMARU1");
  EXPECT_FALSE(fake->isPlaying(one));
  EXPECT_TRUE(fake->isPlaying(two));
  EXPECT_TRUE(fake->isPlaying(three));
  EXPECT_EQ(channelOf(se("SE_HAMARU1"))->sound, "SE_HAMARU");
}

// --- pause and resume of effects

TEST_F(SoundFixture, EffectsPauseAndResumeAtTheirPosition) {
  master().playSE("SE_CAMERA");
  master().playSE("SE_BUTTON");
  fake->finish(se("SE_BUTTON").soundChannel);  // finished, still loaded
  runtime.advanceMs(120);
  master().chudanSEAll();
  EXPECT_EQ(se("SE_CAMERA").chudanFlg, 1);
  EXPECT_EQ(se("SE_CAMERA").chudan_position, 120);
  EXPECT_EQ(se("SE_BUTTON").chudanFlg, 0);
  EXPECT_FALSE(se("SE_BUTTON").sound) << "a sound that was not playing is released";
  EXPECT_TRUE(cacheNames().empty()) << "a pause is a stop: paused effects leave the cache";

  master().chudanSEAll();  // paused ones stay as they are
  EXPECT_EQ(se("SE_CAMERA").chudan_position, 120);

  // Resume goes by chudanFlg. SE_CAMERA starts on a new channel at 120 ms, while SE_BUTTON had
  // finished before the pause, carries no mark and stays silent.
  master().rePlaySEAll();
  auto* resumed = channelOf(se("SE_CAMERA"));
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->startMs, 120);
  EXPECT_EQ(se("SE_BUTTON").soundChannel, 0);
  EXPECT_TRUE(traced("sound.resumed name=SE_CAMERA pos=120"));
}

// Playing by name must drop the pause mark. If it stayed, the later resume would start the effect
// once more from 120 ms although it is already sounding.
TEST_F(SoundFixture, PlayByNameClearsAStalePauseMark) {
  master().playSE("SE_CAMERA");
  runtime.advanceMs(120);
  master().chudanSEAll();
  master().playSE("SE_CAMERA");  // the stage plays it afresh before any resume
  int fresh = se("SE_CAMERA").soundChannel;
  EXPECT_EQ(fake->channel(fresh)->startMs, 0);
  EXPECT_EQ(se("SE_CAMERA").chudanFlg, 0);
  runtime.advanceMs(50);
  int before = plays();
  master().rePlaySEAll();
  EXPECT_EQ(plays(), before) << "no replay of the old half sound";
  EXPECT_TRUE(fake->isPlaying(fresh));
  // A later pause takes the new position.
  master().chudanSEAll();
  EXPECT_EQ(se("SE_CAMERA").chudan_position, 50);
}

TEST_F(SoundFixture, SceneChangeReleasesWhatIsNotPlaying) {
  master().playBGM("BGM_MAIN");
  master().playSE("SE_CAMERA");
  runtime.advanceMs(100);
  master().chudanSEAll();
  master().playSE("SE_PON");
  fake->finish(se("SE_PON").soundChannel);
  // Three states meet here: a paused effect, a finished effect that is still loaded, and playing
  // music. Only the music is kept, and the paused effect loses its mark too, so a later resume
  // finds nothing to start.
  sm().no_play_del_all();
  EXPECT_EQ(se("SE_CAMERA").chudanFlg, 0);
  EXPECT_FALSE(se("SE_PON").sound);
  EXPECT_TRUE(cacheNames().empty());
  EXPECT_EQ(bgm("BGM_MAIN").playFlg, 1) << "playing music stays";
  int before = plays();
  master().rePlaySEAll();
  EXPECT_EQ(plays(), before) << "the released pause does not come back";
}

// --- mute

TEST_F(SoundFixture, MuteHoldsSoundsSilentAndUnmuteRestoresAtOnce) {
  master().playSE("SE_ITEM_GET");
  // Mute sets the gain to 0 and leaves the channel running. A sound started while muted also gets
  // a channel, so unmute only has to put its own volume back, 1.5 for SE_PON.
  master().volOffSE();
  EXPECT_DOUBLE_EQ(channelOf(se("SE_ITEM_GET"))->gain, 0);
  master().playSE("SE_PON");
  EXPECT_DOUBLE_EQ(channelOf(se("SE_PON"))->gain, 0);
  master().volOnSE();
  EXPECT_DOUBLE_EQ(channelOf(se("SE_PON"))->gain, 1.5);

  master().volOffBGM();
  master().playFadeBGM("BGM_YUENTI", 1000);
  MySound& m = bgm("BGM_YUENTI");
  EXPECT_EQ(m.fadeFlg, 0) << "muted music starts silent, with no fade";
  runtime.advanceMs(600);
  // A single entry of 0 shows that no fade step touched the gain in 600 ms. Unmute then goes
  // straight to 0.8 without making up the fade.
  EXPECT_EQ(channelOf(m)->gainHistory, std::vector<double>{0});
  master().volOnBGM();
  EXPECT_DOUBLE_EQ(channelOf(m)->gain, 0.8);
  EXPECT_TRUE(traced("sound.mute kind=bgm off=1"));
}

// The fade-out is 500 ms long, but after 2000 ms of mute fadeCnt is still 0 and the music is still
// current. The steps begin with the unmute, and the last 1000 ms are enough to complete them.
TEST_F(SoundFixture, FadeOutWaitsWhileMuted) {
  master().playBGM("BGM_YUENTI");
  runtime.advanceMs(200);
  master().volOffBGM();
  master().stopFadeBGM(500);
  runtime.advanceMs(2000);
  MySound& m = bgm("BGM_YUENTI");
  EXPECT_EQ(sm().nowBGM, "BGM_YUENTI");
  EXPECT_EQ(m.playFlg, 1);
  EXPECT_EQ(m.fadeCnt, 0);
  EXPECT_DOUBLE_EQ(channelOf(m)->gain, 0);
  master().volOnBGM();
  runtime.advanceMs(1000);
  EXPECT_EQ(sm().nowBGM, "");
}

// --- suspend

TEST_F(SoundFixture, WhileSuspendedOnlyThePauseCallsAct) {
  master().playFadeBGM("BGM_YUENTI", 1000);
  master().playSE("SE_TAKIBI");
  runtime.advanceMs(300);
  MySound& m = bgm("BGM_YUENTI");
  int steps = m.fadeCnt;
  // This flag on the root suspends the whole engine. It is separate from the chudanFlg of each
  // sound, which marks that sound as paused.
  main->chudanFlg = 1;
  runtime.advanceMs(500);
  EXPECT_EQ(m.fadeCnt, steps) << "no fade steps while suspended";

  // Emptied here so that whatever gets through the suspend stands alone in the list.
  fake->clearCalls();
  master().playSE("SE_CAMERA");
  master().playBGM("BGM_MAIN");
  master().playFadeBGM("BGM_GYM");
  master().stopBGM();
  master().stopFadeBGM();
  master().stopSE("SE_TAKIBI");
  master().stopSEAll();
  master().volOffBGM();
  master().volOffSE();
  sm().no_play_del_all();
  // The empty list shows that nothing reached the playback; nowBGM and offFlg show that the
  // refused calls left no state behind that would take effect later.
  EXPECT_TRUE(fake->calls().empty());
  EXPECT_EQ(sm().nowBGM, "BGM_YUENTI");
  EXPECT_EQ(m.offFlg, 0);

  // The pause calls have to work during a suspend, or the music and the looping fire would sound
  // on through it.
  master().chudanBGM();
  master().chudanSEAll();
  EXPECT_EQ(m.chudanFlg, 1);
  EXPECT_EQ(se("SE_TAKIBI").chudanFlg, 1);
  EXPECT_TRUE(fake->playingChannels().empty());

  master().rePlayBGM();
  master().rePlaySEAll();
  EXPECT_TRUE(fake->playingChannels().empty()) << "resume is refused while suspended";

  // The refused resume must leave the pause marks in place, because this second attempt relies on
  // them to bring back both sounds.
  main->chudanFlg = 0;
  master().rePlayBGM();
  master().rePlaySEAll();
  EXPECT_EQ(fake->playingChannels().size(), 2u);
  EXPECT_EQ(channelOf(m)->startMs, m.chudan_position);
}

// --- registration rules

TEST(SoundRegistration, ClampsAndIgnores) {
  rt::Runtime runtime;
  auto main = std::make_shared<Main>(runtime);
  // Built on its own, without a sound master, so it holds only what the next four calls register.
  MySoundManager sm(runtime);
  // Both values are out of range: 0 loops is raised to 1, and the volume 2.6 is cut to 2.5.
  sm.addSE("SE_LOUD", "SE_LOUD", 0, 0, 2.6);
  // The first registration of a name wins. This one has another class and 5 loops and is dropped
  // whole, so none of its values mix into the first.
  sm.addSE("SE_LOUD", "SE_OTHER", 0, 5, 1.0);
  sm.addSE("", "SE_X", 0, 1, 1.0);
  sm.addBGM("SE_LOUD", "BGM_X", 0, 3, 0.5);  // the two registries are apart
  ASSERT_EQ(sm.seCount(), 1u);
  EXPECT_EQ(sm.bgmCount(), 1u);
  EXPECT_DOUBLE_EQ(sm.findSE("SE_LOUD")->defVol, 2.5);
  EXPECT_EQ(sm.findSE("SE_LOUD")->loops, 1);
  EXPECT_EQ(sm.findSE("SE_LOUD")->SoundClass, "SE_LOUD");
  sm.playSE("SE_LOUD");
  auto* ch = runtime.fakeSound()->latest("SE_LOUD");
  ASSERT_TRUE(ch);
  EXPECT_DOUBLE_EQ(ch->gain, 2.5);
  EXPECT_EQ(ch->loops, 1) << "the engine repeats, the platform plays once";
  // Each kind searches only its own registry, so a music name given to playSE is ignored like an
  // unknown one. The one call in the list is the earlier play of SE_LOUD.
  sm.playSE("BGM_X");
  sm.playBGM("SE_NOT_THERE");
  EXPECT_EQ(runtime.fakeSound()->calls().size(), 1u);
}

}  // namespace
