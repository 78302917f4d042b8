// The mixer sound backend on SDL's dummy audio driver: the mixer runs its audio thread in
// real time without a sound card, so these tests wait (briefly, with a deadline) for ends.
#include <gtest/gtest.h>

#ifdef ZANPO_HAVE_SDL
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/sdl/mixer_sound_playback.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

// Joins a runtime and a mixer playback the way the game does: the playback's deliver() is an event
// source of the runtime, so ends of sounds reach the completion callback while advanceMs runs on
// the test's thread. Each callback records its channel and the thread it ran on.
class MixerSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto add = [&](const char* name, double hz, double ms, bool music) {
      rt::Library::SoundDef d;
      d.name = name;
      d.toneHz = hz;
      d.lengthMs = ms;
      d.music = music;
      runtime.library().addSound(d);
    };
    // The lengths are chosen for their roles: 60 ms ends within a test, 5000 ms outlasts it unless
    // stopped, and the music asks for 300 ms to show that its placeholder is made longer.
    add("SE_SHORT", 880, 60, false);
    add("SE_LONG", 440, 5000, false);
    add("BGM_TEST", 330, 300, true);
    sound = std::make_shared<app::MixerSoundPlayback>(runtime.library());
    runtime.setSound(sound);
    runtime.onSoundComplete([this](int ch) {
      completed.push_back(ch);
      completionThread = std::this_thread::get_id();
    });
    // A weak pointer keeps the event source from holding the playback alive; once the playback is
    // gone, the source does nothing.
    std::weak_ptr<app::MixerSoundPlayback> weak = sound;
    runtime.addEventSource([weak] {
      if (auto s = weak.lock()) s->deliver();
    });
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // missing device.
    ASSERT_TRUE(sound->hasDevice()) << "the dummy audio driver should open";
  }
  // Pumps events on this (the frame) thread until `done` or the deadline.
  template <class Pred>
  bool pumpUntil(Pred done, int ms = 3000) {
    // Runtime time and real time move on together, about 5 ms a round, because the audio thread
    // follows the real clock. The condition is asked once more at the end, so one met in the last
    // round still counts.
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < until) {
      runtime.advanceMs(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  rt::Runtime runtime;
  std::shared_ptr<app::MixerSoundPlayback> sound;
  std::vector<int> completed;
  std::thread::id completionThread;
};

TEST_F(MixerSound, EveryLibrarySoundGetsAToneOfItsOwnLength) {
  EXPECT_NEAR(sound->length("SE_SHORT"), 60, 1);
  EXPECT_NEAR(sound->length("SE_LONG"), 5000, 1);
  EXPECT_GE(sound->length("BGM_TEST"), 2000) << "music placeholders last a few seconds";
  // An unknown name has length 0 and plays on channel 0, so real channels are above 0, which the
  // other tests check first.
  EXPECT_EQ(sound->length("NO_SUCH"), 0);
  EXPECT_EQ(sound->play("NO_SUCH", 0, 1, 1), 0);
}

TEST_F(MixerSound, PlayReturnsAtOnceAndANaturalEndIsDeliveredOnTheFrameThread) {
  auto before = Clock::now();
  int ch = sound->play("SE_SHORT", 0, 1, 1);
  auto took = Clock::now() - before;
  ASSERT_GT(ch, 0);
  // The sound lasts 60 ms, so a play that waited for its end could not return in under 50.
  EXPECT_LT(took, std::chrono::milliseconds(50)) << "play must not wait for the audio";
  EXPECT_TRUE(sound->isPlaying(ch));
  EXPECT_TRUE(completed.empty()) << "nothing is reported outside the event delivery";
  ASSERT_TRUE(pumpUntil([&] { return !completed.empty(); }));
  EXPECT_EQ(completed, std::vector<int>{ch});
  // The audio runs on a thread of its own; equal ids show that the callback was called from
  // advanceMs here and not from there.
  EXPECT_EQ(completionThread, std::this_thread::get_id());
  EXPECT_FALSE(sound->isPlaying(ch));
}

TEST_F(MixerSound, StoppingNeverReportsACompletion) {
  int a = sound->play("SE_LONG", 0, 1, 1);
  int b = sound->play("SE_SHORT", 0, 1, 1);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  sound->stop(a);
  EXPECT_FALSE(sound->isPlaying(a));
  ASSERT_TRUE(pumpUntil([&] { return !completed.empty(); }));
  // The short sound's end serves as the clock. One more delivery round gives a wrong report for
  // the stopped channel a chance to show up before the list is compared.
  runtime.advanceMs(100);
  EXPECT_EQ(completed, std::vector<int>{b});
  sound->stop(a);  // twice, and an unknown channel: harmless
  sound->stop(12345);
}

TEST_F(MixerSound, LoopsPlayInAllAndPositionStaysWithinTheSound) {
  int ch = sound->play("SE_SHORT", 0, 1, 4);  // 4 x 60 ms
  ASSERT_GT(ch, 0);
  auto start = Clock::now();
  double pos = sound->position(ch);
  EXPECT_GE(pos, 0);
  EXPECT_LE(pos, 60.5);
  ASSERT_TRUE(pumpUntil([&] { return !completed.empty(); }));
  // Four plays take 240 ms. The limit of 200 leaves room for the start time being read after play
  // has returned.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200)) << "ended before its four plays";

  // The second argument is the start offset in milliseconds, so this begins 3 seconds into a 5
  // second sound.
  int late = sound->play("SE_LONG", 3000, 1, 1);
  ASSERT_GT(late, 0);
  EXPECT_GE(sound->position(late), 2999);
  sound->stop(late);
  int past = sound->play("SE_SHORT", 1000, 1, 1);  // past its end: ends at once
  // Two ends are expected, the looped sound's and this one's, because stopping the late sound adds
  // none.
  ASSERT_TRUE(pumpUntil([&] { return completed.size() == 2; }));
  EXPECT_EQ(completed.back(), past);
}

TEST_F(MixerSound, GainScalesSamplesAboveOneWithClipping) {
  struct Case {
    std::int16_t in;
    float gain;
    std::int16_t out;
  };
  // Results outside 16 bits stop at the limits instead of wrapping: 20000 x 2 = 40000 becomes
  // 32767, and -40000 becomes -32768.
  const Case cases[] = {{1000, 1.0f, 1000}, {1000, 0.5f, 500}, {1000, 2.5f, 2500},
                        {20000, 2.0f, 32767}, {-20000, 2.0f, -32768}, {1234, 0.0f, 0}};
  for (auto& c : cases) {
    std::int16_t s = c.in;
    app::MixerSoundPlayback::applyGain(&s, 1, c.gain);
    EXPECT_EQ(s, c.out) << c.in << " x " << c.gain;
  }
  int ch = sound->play("BGM_TEST", 0, 1.8, 999);  // a loud, long loop: set, changed, stopped
  ASSERT_GT(ch, 0);
  sound->setGain(ch, 0.2);
  runtime.advanceMs(50);
  EXPECT_TRUE(sound->isPlaying(ch));
  sound->stopAll();
  runtime.advanceMs(50);
  EXPECT_TRUE(completed.empty());
}

// With a driver name SDL does not know, no device opens, yet playing, stopping and reporting ends
// must work as before, since game code may wait for a completion.
TEST(MixerSoundSilent, WithoutADeviceSoundsStillRunTheirLengthAndEnd) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  rt::Runtime runtime;
  rt::Library::SoundDef d;
  d.name = "SE_SHORT";
  d.lengthMs = 40;
  runtime.library().addSound(d);
  auto sound = std::make_shared<app::MixerSoundPlayback>(runtime.library());
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(sound->hasDevice());
  runtime.setSound(sound);
  std::vector<int> ended;
  runtime.onSoundComplete([&](int ch) { ended.push_back(ch); });
  // A raw pointer will do here, as the local shared pointer keeps the playback alive through every
  // advanceMs below.
  runtime.addEventSource([s = sound.get()] { s->deliver(); });
  // Two plays of 40 ms, so its end is due after about 80 ms. The single play on b would end
  // sooner, but it is stopped and must not be reported.
  int a = sound->play("SE_SHORT", 0, 1, 2);
  int b = sound->play("SE_SHORT", 0, 1, 1);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_TRUE(sound->isPlaying(a));
  sound->stop(b);
  auto until = Clock::now() + std::chrono::seconds(3);
  while (ended.empty() && Clock::now() < until) {
    runtime.advanceMs(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  runtime.advanceMs(5);
  EXPECT_EQ(ended, std::vector<int>{a});
  EXPECT_FALSE(sound->isPlaying(a));
}

// A device search that fails (here ALSA asked for a card no machine has) says so in one
// line of the game's log; ALSA's own chatter on standard error is dropped.
TEST(MixerSoundSilent, NoSoundDeviceIsOneLogLineAndNothingOnStandardError) {
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("ALSA_CARD", "zanpo-no-such-card", 1);
  std::vector<std::string> logged;
  rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
  const std::string errFile = ::testing::TempDir() + "mixer_stderr.txt";
  // Flushed before the switch, so text already buffered goes to the real standard error and not
  // into the file.
  std::fflush(stderr);
  // The switch is made on descriptor 2 itself, because a C library such as ALSA writes there
  // directly and redirecting a C++ stream would not catch it.
  int saved = dup(2);
  int file = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, 2);
  close(file);
  bool device;
  {
    // The inner block destroys the playback while standard error still goes to the file, so output
    // from closing down is caught as well.
    rt::Runtime runtime;
    app::MixerSoundPlayback sound(runtime.library());
    device = sound.hasDevice();
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  // Replaces the sink that refers to the local vector and sends later log lines to standard error.
  rt::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  ::unsetenv("ALSA_CARD");
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(errFile);
  std::stringstream err;
  err << in.rdbuf();
  // The game's own line went to the vector through the sink, so the file stays empty even though
  // one line was logged.
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(device);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("sound: no sound device (", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find("); playing silently"), std::string::npos) << logged[0];
}

}  // namespace

#else
TEST(MixerSound, NeedsTheDesktopApp) { GTEST_SKIP() << "built without the SDL app (ZANPO_BUILD_APP=OFF)"; }
#endif
