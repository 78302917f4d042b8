/*
 * Advances the program on one thread in a fixed pattern: queued events are delivered, due timers
 * run, then a frame ticks when its time has come. pump() does this once against the clock as it
 * stands and returns how long the caller may wait, while advanceMs() and advanceFrames() move a
 * manual clock from one due time to the next. They share the frame schedule, an origin time plus a
 * count of frames since, which setFrameRate() restarts.
 */
#include "runtime/runtime.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

#include "runtime/fakes.h"

namespace rt {

// What the game reaches as `sound()`: the service itself, but for plays while held.
class Runtime::SoundFront : public SoundPlayback {
 public:
  // Holds the runtime, not the service, so a reference got from sound() keeps working after
  // setSound() swaps the service behind it.
  explicit SoundFront(Runtime& r) : r_(r) {}
  int play(const std::string& sound, double startMs, double gain, int loops) override {
    return r_.soundHeld_ ? 0 : r_.sound_->play(sound, startMs, gain, loops);
  }
  void stop(int channel) override { r_.sound_->stop(channel); }
  void setGain(int channel, double gain) override { r_.sound_->setGain(channel, gain); }
  double position(int channel) const override { return r_.sound_->position(channel); }
  bool isPlaying(int channel) const override { return r_.sound_->isPlaying(channel); }
  double length(const std::string& sound) const override { return r_.sound_->length(sound); }
  void stopAll() override { r_.sound_->stopAll(); }

 private:
  Runtime& r_;
};

Runtime::Runtime(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)),
      manual_(dynamic_cast<ManualClock*>(clock_.get())),
      timers_(*clock_),
      stage_(std::make_shared<Stage>(*this)),
      pointer_(*stage_) {
  // Goes through setSound() so that the completion callback is hooked up from the start.
  soundFront_ = std::make_shared<SoundFront>(*this);
  setSound(std::make_shared<FakeSoundPlayback>(*clock_));
  http_ = std::make_shared<FakeHttpClient>();
  urls_ = std::make_shared<RecordingUrlOpener>();
  clipboard_ = std::make_shared<MemoryClipboard>();
  objects_ = std::make_shared<MemoryObjectStore>();
  extensions_ = std::make_shared<FakeNativeExtensions>();
  trace_.setFrameSource([this] { return frames_.frameNumber(); });
  frameOriginUs_ = clock_->nowMicros();
}

Runtime::~Runtime() {
  // Game objects may hold timers and handlers that refer to them; drop those first.
  timers_.cancelAll();
  stage_->removeChildren();
}

FileSystem& Runtime::files() {
  // Files are the one service without a default, so setFiles() must come before the first use.
  if (!files_) throw std::logic_error("Runtime: no file system was set");
  return *files_;
}

void Runtime::setSound(std::shared_ptr<SoundPlayback> s) {
  sound_ = std::move(s);
  // The handler is looked up when a channel ends, so onSoundComplete() may be called before or
  // after this. The service must not be null.
  sound_->onComplete = [this](int ch) {
    if (soundComplete_) soundComplete_(ch);
  };
}

void Runtime::holdSound(bool held) {
  // The flag goes up before the channels stop, so a play asked for during stopAll() is already
  // refused.
  soundHeld_ = held;
  if (held) sound_->stopAll();
}

FakeSoundPlayback* Runtime::fakeSound() { return dynamic_cast<FakeSoundPlayback*>(sound_.get()); }
FakeHttpClient* Runtime::fakeHttp() { return dynamic_cast<FakeHttpClient*>(http_.get()); }
FakeNativeExtensions* Runtime::fakeExtensions() { return dynamic_cast<FakeNativeExtensions*>(extensions_.get()); }
RecordingUrlOpener* Runtime::fakeUrls() { return dynamic_cast<RecordingUrlOpener*>(urls_.get()); }

void Runtime::setFrameRate(double fps) {
  // Negative, NaN and infinite rates all become 0, which stops ticks.
  if (fps < 0 || !std::isfinite(fps)) fps = 0;
  frameRate_ = fps;
  frameOriginUs_ = clock_->nowMicros();
  framesSinceOrigin_ = 0;
}

void Runtime::tick() { frames_.tick(*stage_); }

void Runtime::deliverEvents() {
  if (auto* h = fakeHttp()) h->deliver();
  // Iterates over a copy because a source may add another while it runs, which could reallocate
  // the vector; the new one is first called at the next delivery.
  auto sources = eventSources_;
  for (auto& s : sources) s();
}

std::int64_t Runtime::nextFrameDue() const {
  if (frameRate_ <= 0) return -1;
  // Counting from the origin keeps rounding from adding up: at 24 fps frames fall due 41667, 83333
  // and 125000 microseconds after it.
  return frameOriginUs_ + std::llround(double(framesSinceOrigin_ + 1) * 1e6 / frameRate_);
}

namespace {
constexpr std::int64_t kIdlePollMicros = 100000;
}  // namespace

std::int64_t Runtime::pump() {
  deliverEvents();
  timers_.runDue();
  std::int64_t now = clock_->nowMicros();
  std::int64_t due = nextFrameDue();
  if (due >= 0 && now >= due) {
    // Counted before the tick, so a setFrameRate() call made during the tick leaves its fresh
    // count at 0. At most one frame ticks per call; shorter delays are caught up over the next
    // calls.
    ++framesSinceOrigin_;
    // Far behind (a stall): start counting afresh instead of racing to catch up.
    if (now - due > 250000) {
      frameOriginUs_ = now;
      framesSinceOrigin_ = 0;
    }
    tick();
    due = nextFrameDue();
  }
  // With nothing due (no frames in the background, no timer) the loop still looks at its
  // event sources now and then: a source that cannot wake it is not left waiting long.
  std::int64_t wait = kIdlePollMicros;
  // The clock is read again since the tick took time; a due time already past gives a negative
  // wait, raised to 0 below.
  if (due >= 0) wait = std::min(wait, due - clock_->nowMicros());
  std::int64_t t = timers_.nextDueMicros();
  if (t >= 0) wait = std::min(wait, t - clock_->nowMicros());
  return std::max<std::int64_t>(0, wait);
}

void Runtime::advanceMs(double ms) {
  assert(manual_ && "advanceMs needs the manual clock");
  std::int64_t until = clock_->nowMicros() + std::llround(ms * 1000.0);
  auto setClock = [this](std::int64_t us) { manual_->setMicros(us); };
  for (;;) {
    deliverEvents();
    std::int64_t frame = nextFrameDue();
    // A frame due exactly at the end still ticks. At 24 fps from a fresh origin, 100 ms stops at
    // 41667 and 83333, then at 100000.
    std::int64_t stop = (frame >= 0 && frame <= until) ? frame : until;
    timers_.runUntil(stop, setClock);
    deliverEvents();
    if (frame >= 0 && frame <= until && clock_->nowMicros() >= frame) {
      ++framesSinceOrigin_;
      tick();
      continue;
    }
    if (clock_->nowMicros() >= until) break;
  }
  deliverEvents();
}

void Runtime::advanceFrames(int n) {
  assert(manual_ && "advanceFrames needs the manual clock");
  auto setClock = [this](std::int64_t us) { manual_->setMicros(us); };
  for (int i = 0; i < n; ++i) {
    std::int64_t frame = nextFrameDue();
    // Without a frame rate there is no due time to move to, so the clock stays put and the
    // remaining count is dropped.
    if (frame < 0) {
      deliverEvents();
      timers_.runDue();
      return;
    }
    deliverEvents();
    timers_.runUntil(frame, setClock);
    deliverEvents();
    ++framesSinceOrigin_;
    tick();
  }
}

}  // namespace rt
