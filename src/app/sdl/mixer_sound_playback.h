#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "runtime/library.h"
#include "runtime/services.h"

namespace app {

// Library sounds through SDL2_mixer. Sounds with a file are read once (WAV, OGG, MP3);
// every sound without one gets a generated tone of its own (its `tone` and `ms`; music a few
// seconds of a soft arpeggio that loops cleanly), so the game is audible without art.
//
// A play started at `startMs` plays from there to the end, `loops` times in all (each loop
// from `startMs` again); position() is the place within the sound.
//
// Gains of any size apply by scaling the samples in the mixer's per-channel effect (clipped
// at full scale), so "louder than recorded" works. Completion is reported only for a natural
// end: the mixer's audio thread queues it and `deliver`, run by the runtime between frames,
// calls onComplete on the frame thread. Nothing here blocks the frame thread on the audio.
//
// Without an audio device (or SDL_AUDIODRIVER that fails) it plays silently on the clock:
// channels still run their length and complete, so the game behaves the same.
class MixerSoundPlayback : public rt::SoundPlayback {
 public:
  static constexpr int kChannels = 32;

  explicit MixerSoundPlayback(const rt::Library& library);
  ~MixerSoundPlayback() override;
  MixerSoundPlayback(const MixerSoundPlayback&) = delete;
  MixerSoundPlayback& operator=(const MixerSoundPlayback&) = delete;

  // Whether an audio device is open (else silent mode).
  bool hasDevice() const { return open_; }

  int play(const std::string& sound, double startMs, double gain, int loops) override;
  void stop(int channel) override;
  void setGain(int channel, double gain) override;
  double position(int channel) const override;
  bool isPlaying(int channel) const override;
  double length(const std::string& sound) const override;

  // Frame thread: reports the channels that ended by themselves. Returns how many.
  int deliver();
  // Stops everything (no completions).
  void stopAll() override;
  std::size_t activeChannels() const { return records_.size(); }

  // Scales signed 16-bit samples by `gain`, clipping at full scale.
  static void applyGain(std::int16_t* samples, std::size_t count, float gain);

 private:
  struct Sound {
    std::vector<std::uint8_t> pcm;  // generated, in the device's format
    Mix_Chunk* loaded = nullptr;    // read from a file
    const std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    double ms = 0;
  };
  struct Record {
    int mixer = -1;
    double startMs = 0;
    double segmentMs = 0;  // what one loop plays
    int loops = 1;
    std::chrono::steady_clock::time_point started;
  };

  const Sound* sound(const std::string& name) const;
  Sound generate(const rt::Library::SoundDef& def) const;
  double msOf(std::uint32_t bytes) const;
  static void channelDone(int mixer);
  static void gainEffect(int chan, void* stream, int len, void* udata);

  const rt::Library& library_;
  bool open_ = false;
  int freq_ = 44100;
  int outChannels_ = 2;
  std::uint16_t format_ = 0;
  mutable std::map<std::string, Sound> sounds_;
  mutable std::set<std::string> missing_;

  std::map<int, Record> records_;  // frame thread only
  int nextId_ = 1;
  std::array<Mix_Chunk, kChannels> chunks_{};
  std::array<std::atomic<float>, kChannels> gains_{};

  // Shared with the audio thread.
  mutable std::mutex mutex_;
  std::array<int, kChannels> slotOwner_{};  // our channel id playing on each mixer channel
  std::deque<int> ended_;

  static MixerSoundPlayback* instance_;
};

}  // namespace app
