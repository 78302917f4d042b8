#pragma once
// A whole start of the game on a manual clock: the shipped asset library and data files, a
// save database in a fresh temporary folder, and startGame. Helpers count frames until
// something happens, play a slow device and stand in for the platform's video SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/main/GameSettings.h"
#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/main/StartGame.h"
#include "game/pop/DataIkouPop.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/Loading.h"
#include "game/system/MyOptIn.h"
#include "game/system/MyShare.h"
#include "game/system/MyTenjin.h"
#include "game/system/NvPushIOS.h"
#include "game/system/Tenjin.h"
#include "game/system/MySqlLite.h"
#include "game/system/SceneController.h"
#include "game/system/MaxMediation.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/fakes.h"
#include "runtime/directory_file_system.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "runtime/support/frames.h"

namespace shelltest {

namespace fs = std::filesystem;

// A scene that counts what the switcher does to it.
struct Calls {
  int made = 0, start = 0, remove = 0, del = 0, chudan = 0, active = 0, loops = 0;
};

template <int N>
class SpyScene : public IFScene {
 public:
  static constexpr const char* CLASS_NAME = N == 1 ? "SpyA" : N == 2 ? "SpyB" : "SpyC";
  static Calls calls;
  SpyScene() { ++calls.made; }
  std::string className() const override { return CLASS_NAME; }
  void _start() override {
    ++calls.start;
    addPlayLoop();
  }
  void play_loop() override { ++calls.loops; }
  void _remove() override {
    ++calls.remove;
    removePlayLoop();
  }
  void _delete() override { ++calls.del; }
  void _taiki() override {}
  void _fukki() override {}
  void _chudan() override {
    ++calls.chudan;
    removePlayLoop();
  }
  void _active() override {
    ++calls.active;
    addPlayLoop();
  }
};
template <int N>
Calls SpyScene<N>::calls;
using SpyA = SpyScene<1>;
using SpyB = SpyScene<2>;
using SpyC = SpyScene<3>;

// The mediation extension (every platform but iOS) as a test drives it: videos ready by
// default, shows and loads counted, closes sent as the extension's events.
class FakeMediation {
 public:
  explicit FakeMediation(rt::Runtime& r) : ext_(*r.fakeExtensions()) { ext_.provide(MaxMediation::EXTENSION_ID); }
  rt::FakeExtensionContext* ctx() const { return ext_.latest(MaxMediation::EXTENSION_ID); }
  // Sets what the ready questions answer (once the SDK has started).
  void ready(bool interstitial, bool yes) {
    ctx()->answers[interstitial ? "isInterstitialReady" : "isRewardedAdReady"] = yes;
  }
  void readyAll() {
    ready(true, true);
    ready(false, true);
  }
  void closeVideo(bool interstitial) {
    ctx()->status(interstitial ? MaxMediation::INTER_HIDDEN : MaxMediation::REWARD_HIDDEN);
  }
  int loads() const { return ctx()->count("loadInterstitial") + ctx()->count("loadRewardedAd"); }
  int shows() const { return ctx()->count("showInterstitial") + ctx()->count("showRewardedAd"); }

 private:
  rt::FakeNativeExtensions& ext_;
};

class Game {
 public:
  Game() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zanpo_shell_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  ~Game() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One start of the app. `device` plays the platform; `prepare` runs on the runtime before
  // startGame (fakes to plug in, a stored value to plant).
  void start(rt::DeviceFacts device = {}, std::function<void(rt::Runtime&)> prepare = {}) {
    resetStatics();
    runtime = std::make_unique<rt::Runtime>();
    runtime->trace().setRecording(true);
    auto errors = runtime->library().loadDirectory((fs::path(ZANPO_ASSET_DIR) / "library").string());
    files = std::make_shared<rt::DirectoryFileSystem>(ZANPO_ASSET_DIR, dir_.string());
    files->setFreeSpaceOverride(std::int64_t(1) << 32);
    runtime->setFiles(files);
    if (prepare) prepare(*runtime);
    GameSettings s = settings;
    s.device = device;
    main = startGame(*runtime, s);
  }
  void stop() {
    if (!runtime) return;
    main.reset();
    MySqlLite::shutdown();
    runtime.reset();
    files.reset();
    resetStatics();
  }
  static void resetStatics() {
    MainShori::chudanSystemFlg = 0;
    MainShori::exitHandler = [](int) {};
    MyShare::platformSheet.reset();
    MyOptIn::platformExtension.reset();
    Tenjin::reset();
    DataIkouPop::showFlg = 0;
    SpyA::calls = {};
    SpyB::calls = {};
    SpyC::calls = {};
  }

  SceneController& sc() { return *main->sceneController; }
  AdManager& ads() { return *main->adManager; }
  rt::ManualClock& clock() { return *runtime->manualClock(); }
  // All `n` frames, or a test failure (a suspended game runs none).
  void frames(int n, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    testframes::run(*runtime, n, file, line);
  }

  // Frames ticked (at the runtime's rate) until `cond` holds; -1 when not within `max`.
  int framesUntil(const std::function<bool()>& cond, int max = 400) {
    for (int i = 1; i <= max; ++i) {
      runtime->advanceFrames(1);
      if (cond()) return i;
    }
    return -1;
  }
  // One frame that took `ms` of real time (a slow device).
  void slowFrame(double ms) {
    clock().advanceMicros(std::int64_t(ms * 1000));
    runtime->tick();
  }
  // Runs until the switch in progress has finished (the curtain is gone).
  void settle() {
    framesUntil([this] { return sc().is_start && !sc().curtainOnScreen(); });
  }
  bool started() const { return main->sceneController->is_start; }
  template <class T>
  bool running() const {
    auto s = main->sceneController->runningScene();
    return s && s->className() == T::CLASS_NAME;
  }
  int traceCount(const std::string& event) const {
    int n = 0;
    for (auto& l : runtime->trace().lines())
      if (l.find(" " + event) != std::string::npos &&
          (l.size() == l.find(" " + event) + 1 + event.size() || l[l.find(" " + event) + 1 + event.size()] == ' '))
        ++n;
    return n;
  }

  // Settings of the next start (the descriptor and device are filled in by start).
  GameSettings settings;

  fs::path saveFile() const { return dir_ / "zanpoDB.db"; }

  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<rt::DirectoryFileSystem> files;
  std::shared_ptr<Main> main;

 private:
  fs::path dir_;
};

// The platform's remote notifications, as a test plays them: every style supported, each
// context made kept in `made`.
inline void providePush(rt::Runtime& r) {
  auto& ext = *r.fakeExtensions();
  ext.makers[NvPushIOS::EXTENSION_ID] = [&ext] {
    auto c = std::make_shared<rt::FakeExtensionContext>();
    c->answers["supportedStyles"] = 1;
    ext.made[NvPushIOS::EXTENSION_ID].push_back(c);
    return c;
  };
}

// Device facts of an iOS phone and of an Android one.
inline rt::DeviceFacts iosDevice() {
  rt::DeviceFacts d;
  d.os = "iPhone OS 17.2";
  d.manufacturer = "iOS";
  return d;
}
inline rt::DeviceFacts androidDevice() {
  rt::DeviceFacts d;
  d.manufacturer = "Android Google";
  return d;
}

// A game whose title has started and whose curtain is gone.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.start();
    game.settle();
    ASSERT_TRUE(game.running<TitleSceneTag>()) << "title did not start";
  }
  struct TitleSceneTag {
    static constexpr const char* CLASS_NAME = "TitleScene";
  };
  Game game;
};

}  // namespace shelltest
