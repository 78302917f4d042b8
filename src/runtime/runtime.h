#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/clock.h"
#include "runtime/frame_loop.h"
#include "runtime/library.h"
#include "runtime/native_extension.h"
#include "runtime/pointer_input.h"
#include "runtime/services.h"
#include "runtime/stage.h"
#include "runtime/timers.h"
#include "runtime/trace.h"
#include "runtime/web_view.h"

namespace rt {

class FakeSoundPlayback;
class FakeHttpClient;
class FakeNativeExtensions;
class RecordingUrlOpener;

// Everything the game gets from the platform, on one thread: the display root, the clock,
// timers, the frame tick at the frame rate, the pointer, the asset library, the trace and
// the services. A Runtime starts with recording fakes for every service; the desktop front
// end swaps in the real ones.
class Runtime {
 public:
  explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<ManualClock>());
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Clock& clock() { return *clock_; }
  // The manual clock when this runtime runs on one (tests, headless), else nullptr.
  ManualClock* manualClock() { return manual_; }
  TimerQueue& timers() { return timers_; }
  FrameLoop& frames() { return frames_; }
  Stage& stage() { return *stage_; }
  std::shared_ptr<Stage> stagePtr() { return stage_; }
  PointerInput& pointer() { return pointer_; }
  Library& library() { return library_; }
  Trace& trace() { return trace_; }
  Lifecycle& lifecycle() { return lifecycle_; }
  DeviceFacts& device() { return device_; }

  // The sound service, behind the hold below.
  SoundPlayback& sound() { return *soundFront_; }
  FileSystem& files();
  HttpClient& http() { return *http_; }
  UrlOpener& urls() { return *urls_; }
  Clipboard& clipboard() { return *clipboard_; }
  ObjectStore& objects() { return *objects_; }
  // The web views floating above the game (a fake host that loads nothing until replaced).
  WebViewHost& webViews() { return *webViews_; }
  void setWebViews(std::shared_ptr<WebViewHost> w) { webViews_ = std::move(w); }
  FakeWebViewHost* fakeWebViews() { return dynamic_cast<FakeWebViewHost*>(webViews_.get()); }
  NativeExtensions& extensions() { return *extensions_; }
  void setSound(std::shared_ptr<SoundPlayback> s);
  void setFiles(std::shared_ptr<FileSystem> f) { files_ = std::move(f); }
  void setHttp(std::shared_ptr<HttpClient> h) { http_ = std::move(h); }
  void setUrls(std::shared_ptr<UrlOpener> u) { urls_ = std::move(u); }
  void setClipboard(std::shared_ptr<Clipboard> c) { clipboard_ = std::move(c); }
  void setObjects(std::shared_ptr<ObjectStore> o) { objects_ = std::move(o); }
  void setExtensions(std::shared_ptr<NativeExtensions> e) { extensions_ = std::move(e); }
  bool hasFiles() const { return bool(files_); }
  // The fakes, when they are in use (nullptr after a real service was set).
  FakeSoundPlayback* fakeSound();
  FakeHttpClient* fakeHttp();
  RecordingUrlOpener* fakeUrls();
  FakeNativeExtensions* fakeExtensions();

  // While the sound is held (the game suspended), a play asked for starts nothing and answers
  // channel 0, whoever asks; holding also stops every channel that sounds.
  void holdSound(bool held);
  bool soundHeld() const { return soundHeld_; }

  // Sound completion is reported here by the playback service; the handler the game sets
  // with onSoundComplete runs on the frame thread.
  void onSoundComplete(std::function<void(int)> h) { soundComplete_ = std::move(h); }

  // Something that delivers queued events (HTTP replies, sound ends) between frames.
  void addEventSource(std::function<void()> deliver) { eventSources_.push_back(std::move(deliver)); }
  // Delivers the queued events now, without moving the clock or ticking.
  void runEvents() { deliverEvents(); }

  // --- frames. A frame rate of 0 stops ticks; timers and events still run.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);
  std::uint64_t frameNumber() const { return frames_.frameNumber(); }
  // Runs one tick now.
  void tick();

  // Something drawn by code changed while no frame ticks (an overlay over a suspended game):
  // the window draws once more. Taken (and cleared) by the front end.
  void requestRedraw() { redraw_ = true; }
  bool takeRedrawRequest() {
    bool r = redraw_;
    redraw_ = false;
    return r;
  }

  // Real time: runs due timers and events, and the frame when its time has come.
  // Returns the microseconds until the next thing is due (for the app to wait).
  std::int64_t pump();
  // Manual clock: moves time on by `ms`, running timers, events and frames in the order they
  // fall due.
  void advanceMs(double ms);
  // Manual clock: runs until `n` more frames have ticked (with fps 0 it only delivers events).
  void advanceFrames(int n);

 private:
  class SoundFront;
  void deliverEvents();
  std::int64_t nextFrameDue() const;

  std::shared_ptr<Clock> clock_;
  ManualClock* manual_ = nullptr;
  TimerQueue timers_;
  FrameLoop frames_;
  std::shared_ptr<Stage> stage_;
  PointerInput pointer_;
  Library library_;
  Trace trace_;
  Lifecycle lifecycle_;
  DeviceFacts device_;

  std::shared_ptr<SoundPlayback> sound_;
  std::shared_ptr<SoundPlayback> soundFront_;
  bool soundHeld_ = false;
  std::shared_ptr<FileSystem> files_;
  std::shared_ptr<HttpClient> http_;
  std::shared_ptr<UrlOpener> urls_;
  std::shared_ptr<Clipboard> clipboard_;
  std::shared_ptr<ObjectStore> objects_;
  std::shared_ptr<WebViewHost> webViews_ = std::make_shared<FakeWebViewHost>();
  std::shared_ptr<NativeExtensions> extensions_;
  std::function<void(int)> soundComplete_;
  std::vector<std::function<void()>> eventSources_;

  double frameRate_ = 24;
  bool redraw_ = false;
  std::int64_t frameOriginUs_ = 0;
  std::int64_t framesSinceOrigin_ = 0;
};

}  // namespace rt
