#include "app/sdl/mixer_sound_playback.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "runtime/log.h"

namespace app {

MixerSoundPlayback* MixerSoundPlayback::instance_ = nullptr;

namespace {
// A music placeholder shorter than this is lengthened to it: a loop of a few seconds.
constexpr double kMusicMinMs = 2000;
constexpr double kMusicDefaultMs = 4000;

// ALSA prints every step of a failed device search to standard error (eight lines on a
// machine without a sound card) before SDL reports the failure, which the constructor says in
// one line of its own. Its error handler is set to one that drops them. The library is the one
// SDL opens for its ALSA driver (same name, so the same copy); it is kept open for the run.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (!setHandler) return false;
    setHandler(&dropAlsaMessage);
    return true;
  }();
  (void)done;
}
}  // namespace

void MixerSoundPlayback::applyGain(std::int16_t* s, std::size_t count, float gain) {
  if (gain == 1.0f) return;
  for (std::size_t i = 0; i < count; ++i) {
    float v = float(s[i]) * gain;
    s[i] = std::int16_t(std::clamp(v, -32768.0f, 32767.0f));
  }
}

MixerSoundPlayback::MixerSoundPlayback(const rt::Library& library) : library_(library) {
  assert(!instance_ && "one sound backend at a time: the mixer's callbacks are global");
  instance_ = this;
  for (auto& g : gains_) g.store(1.0f);
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    rt::logMessage(std::string("sound: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  // Keep signed 16-bit so the gain effect can scale samples; rate and channels may differ.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    rt::logMessage(std::string("sound: no sound device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int channels = 0;
  Mix_QuerySpec(&freq_, &format_, &channels);
  outChannels_ = std::max(1, channels);
  Mix_AllocateChannels(kChannels);
  Mix_ChannelFinished(&MixerSoundPlayback::channelDone);
  open_ = true;
}

MixerSoundPlayback::~MixerSoundPlayback() {
  if (open_) {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [name, s] : sounds_)
      if (s.loaded) Mix_FreeChunk(s.loaded);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  instance_ = nullptr;
}

// Audio thread (or inside Mix_HaltChannel on the frame thread).
void MixerSoundPlayback::channelDone(int mixer) {
  MixerSoundPlayback* self = instance_;
  if (!self || mixer < 0 || mixer >= kChannels) return;
  std::lock_guard<std::mutex> lock(self->mutex_);
  int id = self->slotOwner_[std::size_t(mixer)];
  if (id != 0) self->ended_.push_back(id);
  self->slotOwner_[std::size_t(mixer)] = 0;
}

// Audio thread: runs on every buffer of a playing channel.
void MixerSoundPlayback::gainEffect(int chan, void* stream, int len, void* udata) {
  auto* self = static_cast<MixerSoundPlayback*>(udata);
  if (chan < 0 || chan >= kChannels) return;
  applyGain(static_cast<std::int16_t*>(stream), std::size_t(len) / 2, self->gains_[std::size_t(chan)].load());
}

double MixerSoundPlayback::msOf(std::uint32_t bytes) const {
  double frameBytes = 2.0 * outChannels_;
  return double(bytes) / frameBytes * 1000.0 / freq_;
}

MixerSoundPlayback::Sound MixerSoundPlayback::generate(const rt::Library::SoundDef& def) const {
  Sound s;
  double ms = def.lengthMs;
  if (def.music && ms < kMusicMinMs) ms = kMusicDefaultMs;
  std::size_t frames = std::size_t(std::max(1.0, ms * freq_ / 1000.0));
  s.pcm.resize(frames * std::size_t(outChannels_) * 2);
  auto* out = reinterpret_cast<std::int16_t*>(s.pcm.data());
  double base = def.toneHz > 20 ? def.toneHz : 440;
  const double tau = 2 * std::numbers::pi;
  if (def.music) {
    // A soft arpeggio on the tone: root, third, fifth, octave; each note starts and ends at
    // silence so the loop has no click.
    const double steps[] = {1.0, 1.25, 1.5, 2.0, 1.5, 1.25};
    std::size_t noteFrames = std::size_t(freq_ / 4);  // four notes a second
    for (std::size_t i = 0; i < frames; ++i) {
      std::size_t note = i / noteFrames, inNote = i % noteFrames;
      double f = base * 2 * steps[note % 6];  // an octave up: low tones vanish on small speakers
      double t = double(inNote) / freq_;
      double env = std::min(1.0, double(inNote) / (0.01 * freq_)) *
                   std::min(1.0, double(noteFrames - inNote) / (0.05 * freq_));
      if (i + noteFrames > frames) env *= std::min(1.0, double(frames - i) / (0.05 * freq_));
      auto v = std::int16_t(4500 * env * std::sin(tau * f * t));
      for (int c = 0; c < outChannels_; ++c) out[i * std::size_t(outChannels_) + std::size_t(c)] = v;
    }
  } else {
    // A short blip: quick attack, decay to the end.
    for (std::size_t i = 0; i < frames; ++i) {
      double t = double(i) / freq_;
      double attack = std::min(1.0, t / 0.005);
      double decay = 1.0 - double(i) / double(frames);
      auto v = std::int16_t(9000 * attack * decay * decay * std::sin(tau * base * t));
      for (int c = 0; c < outChannels_; ++c) out[i * std::size_t(outChannels_) + std::size_t(c)] = v;
    }
  }
  s.data = s.pcm.data();
  s.bytes = std::uint32_t(s.pcm.size());
  s.ms = msOf(s.bytes);
  return s;
}

const MixerSoundPlayback::Sound* MixerSoundPlayback::sound(const std::string& name) const {
  if (auto it = sounds_.find(name); it != sounds_.end()) return &it->second;
  const rt::Library::SoundDef* def = library_.soundDef(name);
  if (!def) {
    if (missing_.insert(name).second) rt::logMessage("sound: no library sound " + name);
    return nullptr;
  }
  Sound s;
  if (!def->file.empty() && open_) {
    std::string path = (std::filesystem::path(library_.baseDir()) / def->file).string();
    s.loaded = Mix_LoadWAV(path.c_str());
    if (s.loaded) {
      s.data = s.loaded->abuf;
      s.bytes = s.loaded->alen;
      s.ms = msOf(s.bytes);
    } else {
      rt::logMessage("sound: cannot read " + path + " (" + Mix_GetError() + "); using its tone");
    }
  }
  if (!s.loaded) s = generate(*def);
  return &(sounds_[name] = std::move(s));
}

double MixerSoundPlayback::length(const std::string& name) const {
  const Sound* s = sound(name);
  return s ? s->ms : 0;
}

int MixerSoundPlayback::play(const std::string& name, double startMs, double gain, int loops) {
  const Sound* s = sound(name);
  if (!s || s->bytes == 0) return 0;
  loops = std::max(1, loops);
  if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
  if (!std::isfinite(gain) || gain < 0) gain = 0;
  std::uint32_t frameBytes = std::uint32_t(2 * outChannels_);
  std::uint32_t offset = std::uint32_t(std::min<double>(s->bytes, startMs / 1000.0 * freq_ * frameBytes));
  offset -= offset % frameBytes;
  int id = nextId_++;
  Record rec;
  rec.startMs = msOf(offset);
  rec.loops = loops;
  rec.started = std::chrono::steady_clock::now();
  if (offset >= s->bytes) {
    // Started at or past its end: nothing to play; it ends at once, as it would by itself.
    rec.segmentMs = 0;
    records_[id] = rec;
    std::lock_guard<std::mutex> lock(mutex_);
    ended_.push_back(id);
    return id;
  }
  rec.segmentMs = msOf(s->bytes - offset);
  if (!open_) {
    records_[id] = rec;  // silent: runs on the clock (see deliver)
    return id;
  }
  // Only this thread claims channels; the audio thread only frees them. Mixer calls stay
  // outside our lock (the mixer calls back into it while holding its own).
  std::array<int, kChannels> owners{};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    owners = slotOwner_;
  }
  int mixer = -1;
  for (int m = 0; m < kChannels && mixer < 0; ++m)
    if (owners[std::size_t(m)] == 0 && !Mix_Playing(m)) mixer = m;
  if (mixer >= 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    slotOwner_[std::size_t(mixer)] = id;
  }
  if (mixer < 0) {
    rt::logMessage("sound: all " + std::to_string(kChannels) + " channels busy; " + name + " not played");
    return 0;
  }
  Mix_Chunk& chunk = chunks_[std::size_t(mixer)];
  chunk.allocated = 0;
  chunk.abuf = const_cast<Uint8*>(s->data + offset);
  chunk.alen = s->bytes - offset;
  chunk.volume = MIX_MAX_VOLUME;
  gains_[std::size_t(mixer)].store(float(gain));
  rec.mixer = mixer;
  records_[id] = rec;
  // Effects are dropped by the mixer when a channel ends, so each play registers its own.
  Mix_RegisterEffect(mixer, &MixerSoundPlayback::gainEffect, nullptr, this);
  // Loops beyond what the mixer counts play on "for ever" (the game's long loops do).
  int extra = loops - 1;
  if (Mix_PlayChannel(mixer, &chunk, extra) < 0) {
    rt::logMessage(std::string("sound: cannot play ") + name + ": " + Mix_GetError());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (slotOwner_[std::size_t(mixer)] == id) slotOwner_[std::size_t(mixer)] = 0;
    }
    records_.erase(id);
    return 0;
  }
  return id;
}

void MixerSoundPlayback::stop(int channel) {
  auto it = records_.find(channel);
  if (it == records_.end()) return;
  int mixer = it->second.mixer;
  records_.erase(it);  // a natural end queued just before is dropped in deliver
  if (mixer < 0) return;
  bool ours = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slotOwner_[std::size_t(mixer)] == channel) {
      slotOwner_[std::size_t(mixer)] = 0;
      ours = true;
    }
  }
  if (ours) Mix_HaltChannel(mixer);
}

void MixerSoundPlayback::stopAll() {
  std::vector<int> ids;
  for (auto& [id, r] : records_) ids.push_back(id);
  for (int id : ids) stop(id);
}

void MixerSoundPlayback::setGain(int channel, double gain) {
  auto it = records_.find(channel);
  if (it == records_.end() || it->second.mixer < 0) return;
  if (!std::isfinite(gain) || gain < 0) gain = 0;
  gains_[std::size_t(it->second.mixer)].store(float(gain));
}

double MixerSoundPlayback::position(int channel) const {
  auto it = records_.find(channel);
  if (it == records_.end()) return 0;
  const Record& r = it->second;
  if (r.segmentMs <= 0) return r.startMs;
  double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r.started).count();
  double total = r.segmentMs * r.loops;
  if (elapsed >= total) return r.startMs + r.segmentMs;
  return r.startMs + std::fmod(elapsed, r.segmentMs);
}

bool MixerSoundPlayback::isPlaying(int channel) const {
  auto it = records_.find(channel);
  if (it == records_.end()) return false;
  if (it->second.mixer < 0) {
    double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - it->second.started).count();
    return elapsed < it->second.segmentMs * it->second.loops;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return slotOwner_[std::size_t(it->second.mixer)] == channel;
}

int MixerSoundPlayback::deliver() {
  std::deque<int> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended.swap(ended_);
  }
  // Silent channels end on the clock.
  auto now = std::chrono::steady_clock::now();
  for (auto& [id, r] : records_)
    if (r.mixer < 0 && r.segmentMs > 0 &&
        std::chrono::duration<double, std::milli>(now - r.started).count() >= r.segmentMs * r.loops)
      ended.push_back(id);
  int n = 0;
  for (int id : ended) {
    if (!records_.erase(id)) continue;  // stopped meanwhile: a stop never completes
    ++n;
    if (onComplete) onComplete(id);
  }
  return n;
}

}  // namespace app
