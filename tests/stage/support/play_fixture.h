#pragma once
// The whole game started headless on a manual clock with the shipped assets and a fresh
// storage folder, driven through the headless driver (the real pointer path). Helpers wait
// for conditions frame by frame and read the fake sound's calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/headless/HeadlessDriver.h"
#include "game/lib/Pro.h"
#include "game/main/GameSettings.h"
#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/main/StartGame.h"
#include "game/pop/DataIkouPop.h"
#include "game/system/MyOptIn.h"
#include "game/system/MyShare.h"
#include "game/system/MySqlLite.h"
#include "game/system/SceneController.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/directory_file_system.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"
#include "runtime/support/frames.h"

namespace playfix {

namespace fs = std::filesystem;

// The screens at the two ends of what the game lays out for: a tall phone (9 : 19.5, whose
// display is capped in height) and a tablet (3 : 4, whose display is widened).
struct Screen {
  const char* name;
  int width, height;
};
inline constexpr Screen kExtremeScreens[] = {{"tall phone", 1080, 2340}, {"tablet", 1536, 2048}};

class Game {
 public:
  Game() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zanpo_play_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  ~Game() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One start of the app over this game's storage folder (empty on the first start).
  void start() {
    resetStatics();
    runtime = std::make_unique<rt::Runtime>();
    runtime->trace().setRecording(true);
    loadErrors = runtime->library().loadDirectory((fs::path(ZANPO_ASSET_DIR) / "library").string());
    files = std::make_shared<rt::DirectoryFileSystem>(ZANPO_ASSET_DIR, dir_.string());
    files->setFreeSpaceOverride(std::int64_t(1) << 32);
    runtime->setFiles(files);
    if (screenWidth > 0 && screenHeight > 0) {
      runtime->device().screenWidth = screenWidth;
      runtime->device().screenHeight = screenHeight;
    }
    GameSettings s;
    s.app_descriptor = (fs::path(ZANPO_ASSET_DIR) / "app.json").string();
    s.privacy_url = "https://example.invalid/app_p/privacy.html";
    main = startGame(*runtime, s);
    driver = std::make_unique<app::HeadlessDriver>(*runtime);
  }
  void stop() {
    if (!runtime) return;
    driver.reset();
    main.reset();
    MySqlLite::shutdown();
    runtime.reset();
    files.reset();
    resetStatics();
  }
  void restart() {
    stop();
    start();
  }
  static void resetStatics() {
    MainShori::chudanSystemFlg = 0;
    MainShori::exitHandler = [](int) {};
    MyShare::platformSheet.reset();
    MyOptIn::platformExtension.reset();
    DataIkouPop::showFlg = 0;
  }

  // The device's screen in pixels, which the game sizes its display for (0: the default).
  int screenWidth = 0, screenHeight = 0;

  // The part of the design-stage plane the display shows: centred across, from the letterbox
  // offset down.
  rt::Rect shownArea() const {
    const double w = main->displayWidth, h = main->displayHeight;
    return {-(w - Main::stageWidth) / 2, double(main->pro->getStdY()), w, h};
  }

  // All `n` frames, or a test failure (a suspended game runs none).
  void frames(int n, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    testframes::run(*runtime, n, file, line);
  }
  // Frames until `cond` holds; -1 when not within `max`.
  int framesUntil(const std::function<bool()>& cond, int max = 600) {
    for (int i = 1; i <= max; ++i) {
      runtime->advanceFrames(1);
      if (cond()) return i;
    }
    return -1;
  }
  SceneController& sc() { return *main->sceneController; }
  // The running scene once its switch is over (curtain gone), else nullptr.
  template <class T>
  std::shared_ptr<T> settled() {
    if (!sc().is_start || sc().curtainOnScreen()) return nullptr;
    return std::dynamic_pointer_cast<T>(sc().runningScene());
  }
  template <class T>
  std::shared_ptr<T> waitScene(int max = 600) {
    std::shared_ptr<T> s;
    framesUntil([&] { return bool(s = settled<T>()); }, max);
    return s;
  }

  void tap(const std::string& path, int hold = 1) {
    std::string error;
    ASSERT_TRUE(driver->tap(path, hold, error)) << error;
    // Tap handlers run 1 ms after the release, between frames.
    runtime->advanceMs(2);
  }
  void drag(const std::string& path, double x, double y, int steps = 6) {
    std::string error;
    ASSERT_TRUE(driver->drag(path, x, y, steps, error)) << error;
    runtime->advanceMs(2);
  }
  rt::Point centre(const std::string& path) {
    rt::Point p;
    std::string error;
    EXPECT_TRUE(driver->centre(path, p, error)) << error;
    return p;
  }

  rt::FakeSoundPlayback& sound() { return *runtime->fakeSound(); }
  int plays(const std::string& sound) {
    int n = 0;
    for (auto& c : runtime->fakeSound()->calls())
      if (c.what == "play" && c.sound == sound) ++n;
    return n;
  }
  int traceCount(const std::string& text) const {
    int n = 0;
    for (auto& l : runtime->trace().lines())
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

  fs::path storage() const { return dir_; }

  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<rt::DirectoryFileSystem> files;
  std::shared_ptr<Main> main;
  std::unique_ptr<app::HeadlessDriver> driver;
  std::vector<std::string> loadErrors;

 private:
  fs::path dir_;
};

}  // namespace playfix
