// The game's speed, measured with Google Benchmark: the tick and the composition of every
// screen the player rests on, the window's whole frame through the real present path, cold
// start against an empty start, the save store's flush against bare SQLite, headless replay.
// How to run and read it: docs/perf.md.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessDriver.h"
#include "app/headless/ScriptRunner.h"
#include "app/sdl/game_window.h"
#include "app/stage_fit.h"
#include "desktop/freetype_text_rasterizer.h"
#include "desktop/png_io.h"
#include "game/lib/Pro.h"
#include "game/main/GameSettings.h"
#include "game/main/Main.h"
#include "game/main/MainShori.h"
#include "game/main/StartGame.h"
#include "game/mc/SogankyoUpMC.h"
#include "game/scenes/GameScene.h"
#include "game/stage/STAGE_BASE.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/StickerScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/MySqlLite.h"
#include "game/system/SceneController.h"
#include "runtime/directory_file_system.h"
#include "runtime/log.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr double kBudgetMs = 1000.0 / 24;  // one frame at the game's 24 fps

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The share of the frame budget one iteration took, in per cent of CPU time.
void reportBudget(benchmark::State& state, double cpuMs) {
  if (state.iterations() == 0) return;
  state.counters["budget_pct"] = 100.0 * cpuMs / double(state.iterations()) / kBudgetMs;
}

fs::path freshDir(const std::string& tag) {
  std::random_device rd;
  fs::path d = fs::temp_directory_path() / ("zanpo_bench_" + tag + "_" + std::to_string(rd()));
  fs::create_directories(d);
  return d;
}

// The whole game on a manual clock with the shipped assets, the desktop's pictures and font,
// a fresh storage folder; moved to one of the screens measured.
class Game {
 public:
  // `screenW` x `screenH`: the screen the game lays out for (a window's size).
  explicit Game(int screenW = 640, int screenH = 1120) : dir_(freshDir("game")) {
    static bool fontSet = [] {
      rt::setLogSink([](const std::string&) {});
      return desktop::useJapaneseText("");
    }();
    (void)fontSet;
    MainShori::exitHandler = [](int) {};
    runtime = std::make_unique<rt::Runtime>();
    runtime->trace().setRecording(true);  // the replay's "expect trace" lines read it
    runtime->library().setPngLoader(&desktop::loadPng);
    // As the program reads it: a stage's own art when the stage is entered.
    runtime->library().loadDirectoryDeferring((fs::path(ZANPO_ASSET_DIR) / "library").string(), "stage_");
    auto files = std::make_shared<rt::DirectoryFileSystem>(ZANPO_ASSET_DIR, dir_.string());
    files->setFreeSpaceOverride(std::int64_t(1) << 32);
    runtime->setFiles(files);
    runtime->device().screenWidth = screenW;
    runtime->device().screenHeight = screenH;
    GameSettings s;
    s.app_descriptor = (fs::path(ZANPO_ASSET_DIR) / "app.json").string();
    main = startGame(*runtime, s);
    driver = std::make_unique<app::HeadlessDriver>(*runtime);
  }
  ~Game() {
    driver.reset();
    main.reset();
    MySqlLite::shutdown();
    runtime.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  SceneController& sc() { return *main->sceneController; }
  template <class T>
  std::shared_ptr<T> settled() {
    if (!sc().is_start || sc().curtainOnScreen()) return nullptr;
    return std::dynamic_pointer_cast<T>(sc().runningScene());
  }
  bool until(const std::function<bool()>& cond, int max = 900) {
    for (int i = 0; i < max; ++i) {
      runtime->advanceFrames(1);
      if (cond()) return true;
    }
    return false;
  }
  template <class T>
  bool waitScene() {
    return until([&] { return bool(settled<T>()); });
  }
  // The title, then the tutorial counted as done so that the select and the stages open.
  bool toTitle() {
    if (!waitScene<TitleScene>()) return false;
    main->pro->setStageSelectNo(1);
    main->pro->tutorialEnd();
    main->pro->_loop();
    return true;
  }
  // Stage n idle after its cut-in; false when the stage is not playable.
  bool toStage(int n) {
    if (!toTitle()) return false;
    main->pro->setStageSelectNo(n);
    main->pro->setRetryFlg(0);
    sc().toScene<GameScene>();
    std::shared_ptr<GameScene> scene;
    if (!until([&] { return bool(scene = settled<GameScene>()); })) return false;
    if (!scene->stage()) return false;
    if (!until([&] { return scene->cutInFlg == 0 && scene->stage()->getAllStopFlg() == 0; }, 400)) return false;
    runtime->advanceFrames(24);
    return true;
  }

  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<Main> main;
  std::unique_ptr<app::HeadlessDriver> driver;

 private:
  fs::path dir_;
};

enum Screen { kTitle, kSelect, kAlbum, kCurtain, kBinocular };
constexpr int kStageBase = 100;  // screen kStageBase + n: stage n idle

std::string screenName(int screen) {
  switch (screen) {
    case kTitle: return "title";
    case kSelect: return "select";
    case kAlbum: return "album";
    case kCurtain: return "curtain";
    case kBinocular: return "binocular";
    default: return "stage" + std::to_string(screen - kStageBase);
  }
}

// Stage 9's binocular close-up, open and standing.
bool openBinocular(Game& g) {
  if (!g.toStage(9)) return false;
  auto stage = g.settled<GameScene>()->stage();
  auto hit = stage->findPath("_sougankyoHitAreaMC");
  auto up = std::dynamic_pointer_cast<SogankyoUpMC>(stage->findPath("_sogankyoUpMC"));
  if (!hit || !up) return false;
  rt::Rect b = hit->boundsIn(nullptr);
  double x = b.x + b.width / 2, y = b.y + b.height / 2;
  g.driver->press(x, y);
  g.runtime->advanceFrames(1);
  g.driver->release(x, y);
  g.runtime->advanceMs(2);
  if (!g.until([&] { return up->currentFrame() == SogankyoUpMC::FRAME_OPEN; }, 60)) return false;
  g.runtime->advanceFrames(6);
  return true;
}

// A game standing on the screen, or nullptr (an unplayable stage is skipped).
std::unique_ptr<Game> gameOn(int screen) {
  auto g = std::make_unique<Game>();
  bool ok = false;
  switch (screen) {
    case kTitle:
      ok = g->waitScene<TitleScene>();
      g->runtime->advanceFrames(48);
      break;
    case kSelect:
      ok = g->toTitle();
      g->sc().toScene<SelectScene>();
      ok = ok && g->waitScene<SelectScene>();
      g->runtime->advanceFrames(24);
      break;
    case kAlbum:
      ok = g->toTitle();
      g->sc().toScene<StickerScene>();
      ok = ok && g->waitScene<StickerScene>();
      g->runtime->advanceFrames(24);
      break;
    case kCurtain:
      // Half way through a switch: the curtain drawn over the title.
      ok = g->toTitle();
      g->sc().toScene<SelectScene>();
      ok = ok && g->until([&] { return g->sc().curtainOnScreen(); });
      g->runtime->advanceFrames(6);
      ok = ok && g->sc().curtainOnScreen();
      break;
    case kBinocular: ok = openBinocular(*g); break;
    default: ok = g->toStage(screen - kStageBase); break;
  }
  if (!ok) return nullptr;
  return g;
}

// The composition of one frame of the screen at the window size, as the window draws it.
void BM_Compose(benchmark::State& state) {
  int screen = int(state.range(0)), w = int(state.range(1)), h = int(state.range(2));
  auto g = gameOn(screen);
  if (!g) {
    state.SkipWithError("screen not reachable");
    return;
  }
  rt::Renderer renderer(&g->runtime->library());
  std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
  // As the window composes into its texture: X11's native layout, the visible rows only.
  rt::PixelTarget target{pixels.data(), w, h, w, rt::PixelLayout::Argb};
  app::StageFit fit = app::fitStage(w, h);
  rt::PixelBox view{0, fit.viewY, w, fit.viewY + fit.viewH};
  renderer.drawFrame(g->runtime->stage(), target, fit.stageToWindow(), view, 0x000000ff);  // texts laid out once
  double cpu0 = threadCpuMs();
  for (auto _ : state) {
    renderer.drawFrame(g->runtime->stage(), target, fit.stageToWindow(), view, 0x000000ff);
    benchmark::DoNotOptimize(pixels.data());
  }
  reportBudget(state, threadCpuMs() - cpu0);
  state.SetLabel(screenName(screen));
}

// The game's own work in one frame (clips, handlers, timers), nothing drawn.
void BM_Tick(benchmark::State& state) {
  int screen = int(state.range(0));
  auto g = gameOn(screen);
  if (!g) {
    state.SkipWithError("screen not reachable");
    return;
  }
  double cpu0 = threadCpuMs();
  for (auto _ : state) g->runtime->advanceFrames(1);
  reportBudget(state, threadCpuMs() - cpu0);
  state.SetLabel(screenName(screen));
}

void screens(benchmark::internal::Benchmark* b, bool withSizes, bool withStill) {
  std::vector<int> list = {kTitle, kSelect, kAlbum};
  for (int n = 1; n <= 30; ++n) list.push_back(kStageBase + n);
  if (withStill) {
    list.push_back(kCurtain);
    list.push_back(kBinocular);
  }
  for (int s : list) {
    if (withSizes) {
      b->Args({s, 640, 1120});
      b->Args({s, 1080, 1920});
    } else {
      b->Args({s});
    }
  }
}

BENCHMARK(BM_Compose)->Apply([](benchmark::internal::Benchmark* b) { screens(b, true, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick)->Apply([](benchmark::internal::Benchmark* b) { screens(b, false, false); })
    ->Unit(benchmark::kMillisecond);

// A real window of w x h pixels; nullptr with the reason.
std::unique_ptr<app::GameWindow> openWindow(int w, int h, std::string& error) {
  app::WindowOptions wo;
  wo.width = w;
  wo.height = h;
  return app::GameWindow::open(wo, error);
}

// The window cases need an X display; without one the case is skipped with the reason.
bool haveDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("no DISPLAY (run under Xvfb)");
  return false;
}

// The window's whole frame on the title: tick, and compose, upload and present when the frame
// changed. "idle" lets the title run as it does (most of its frames are like the one before);
// "full" marks every frame changed, the dearest case; "clean" is a frame in which nothing
// changed (no tick), what the window pays for it.
void BM_WindowFrame(benchmark::State& state) {
  int w = int(state.range(0)), h = int(state.range(1));
  bool full = state.range(2) == 1, clean = state.range(2) == 2;
  if (!haveDisplay(state)) return;
  // Video stays initialised across the cases: an Xvfb whose last client leaves resets, and a
  // window opened during the reset would find no display.
  static bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)videoHeld;
  std::string error;
  auto window = openWindow(w, h, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  auto g = gameOn(kTitle);
  if (!g) {
    state.SkipWithError("title not reachable");
    return;
  }
  window->drawFrame(*g->runtime);
  int drawn = 0;
  double cpu0 = threadCpuMs();
  for (auto _ : state) {
    if (!clean) g->runtime->advanceFrames(1);
    if (full) g->runtime->stage().markDrawChanged();
    if (window->drawFrame(*g->runtime)) ++drawn;
  }
  reportBudget(state, threadCpuMs() - cpu0);
  state.counters["drawn_pct"] = 100.0 * drawn / double(std::max<std::int64_t>(1, state.iterations()));
  state.SetLabel(std::string(full ? "full" : clean ? "clean" : "idle") + " " + window->rendererName());
}
BENCHMARK(BM_WindowFrame)
    ->Args({640, 1120, 2})
    ->Args({640, 1120, 0})
    ->Args({640, 1120, 1})
    ->Args({1080, 1920, 2})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// --- whole processes

struct ChildRun {
  double cpuMs = 0;     // user + system of the child
  double wallMs = 0;
  double maxRssMiB = 0;
  int status = -1;
};

ChildRun runChild(const std::vector<std::string>& args, bool keepDisplay) {
  ChildRun r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!keepDisplay) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
    }
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.cpuMs = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
            double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  r.maxRssMiB = double(ru.ru_maxrss) / 1024.0;
  r.status = status;
  return r;
}

// Cold start headless to the first title frame, against the same program started bare (no
// game: only the empty root). Both run alternately so that the machine's load hits both alike.
void BM_ColdStart(benchmark::State& state) {
  fs::path dir = freshDir("cold");
  bool firstLaunch = state.range(0) != 0;
  std::vector<std::string> game = {ZANPO_APP_PATH, "--headless", "--frames", "1", "--storage", dir.string()};
  std::vector<std::string> bare = {ZANPO_APP_PATH, "--headless", "--bare", "--frames", "1", "--storage", dir.string()};
  if (!firstLaunch) runChild(game, false);  // the save exists from here on
  double gameMs = 0, bareMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (firstLaunch) {
      fs::remove_all(dir);
      fs::create_directories(dir);
    }
    ChildRun b = runChild(bare, false);
    state.ResumeTiming();
    ChildRun r = runChild(game, false);
    gameMs += r.cpuMs;
    bareMs += b.cpuMs;
  }
  double n = double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["game_cpu_ms"] = gameMs / n;
  state.counters["bare_cpu_ms"] = bareMs / n;
  state.counters["ratio"] = bareMs > 0 ? gameMs / bareMs : 0;
  state.SetLabel(firstLaunch ? "first launch" : "later launch");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ColdStart)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// The real window program for 240 frames at the size: CPU a frame (all its threads, user and
// system, beyond start-up), its share of the budget and the peak memory. MODE 0 `idle`: the
// window with nothing to draw (`--bare`, the empty root), what the loop itself costs; 1
// `title`: the title as it runs.
void BM_WindowProcess(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  int w = int(state.range(0)), h = int(state.range(1));
  bool idle = state.range(2) == 0;
  fs::path dir = freshDir("window");
  std::string size = std::to_string(w) + "x" + std::to_string(h);
  std::vector<std::string> args = {ZANPO_APP_PATH, "--window", size, "--frames", "240", "--storage", dir.string()};
  std::vector<std::string> startOnly = {ZANPO_APP_PATH, "--window", size, "--frames", "1", "--storage", dir.string()};
  if (idle) {
    args.push_back("--bare");
    startOnly.push_back("--bare");
  }
  runChild(startOnly, true);  // the save exists: a later launch
  double frameMs = 0, rss = 0;
  for (auto _ : state) {
    ChildRun s = runChild(startOnly, true);
    ChildRun r = runChild(args, true);
    frameMs += (r.cpuMs - s.cpuMs) / 239.0;
    rss = std::max(rss, r.maxRssMiB);
  }
  double n = double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["frame_cpu_ms"] = frameMs / n;
  state.counters["budget_pct"] = 100.0 * frameMs / n / kBudgetMs;
  state.counters["peak_rss_mib"] = rss;
  state.SetLabel(idle ? "idle" : "title");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_WindowProcess)
    ->Args({640, 1120, 0})
    ->Args({640, 1120, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// --- the save store

// The game's flush of `rows` changed keys, against a bare SQLite transaction that writes the
// same rows into a table of the same shape with the store's pragmas.
void BM_StoreFlush(benchmark::State& state) {
  int rows = int(state.range(0));
  Game g;
  auto so = MySqlLite::getInstance();
  if (!so) {
    state.SkipWithError("no store");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < rows; ++i) (*so)["bench" + std::to_string(i)] = round * 1000 + i;
    so->flush();
  }
  state.SetLabel("game store");
}
BENCHMARK(BM_StoreFlush)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_SqliteBare(benchmark::State& state) {
  int rows = int(state.range(0));
  fs::path dir = freshDir("sqlite");
  sqlite3* db = nullptr;
  sqlite3_open((dir / "bare.db").string().c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t (k, v) VALUES (?, ?)", -1, &st, nullptr);
  int round = 0;
  for (auto _ : state) {
    ++round;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows; ++i) {
      std::string k = "bench" + std::to_string(i), v = std::to_string(round * 1000 + i);
      sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, v.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetLabel("bare sqlite");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteBare)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

// --- headless replay

// A first launch's play script through the title, the tutorial stage and on, as fast as the
// frames compute: frames a second of CPU and how many times faster than the game's own pace.
void BM_HeadlessReplay(benchmark::State& state) {
  std::string script = std::string(ZANPO_TEST_DATA_DIR) + "/plays/break_first_launch.play";
  std::uint64_t frames = 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<Game>();
    std::uint64_t f0 = g->runtime->frameNumber();
    std::ostringstream out, err;
    state.ResumeTiming();
    double c0 = threadCpuMs();
    int rc = app::ScriptRunner(*g->driver).runFile(script, out, err);
    cpu += threadCpuMs() - c0;
    frames += g->runtime->frameNumber() - f0;
    state.PauseTiming();
    if (rc != 0) state.SkipWithError(("script failed: " + err.str()).c_str());
    g.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_cpu_s"] = cpu > 0 ? double(frames) / (cpu / 1e3) : 0;
  state.counters["times_real_time"] = cpu > 0 ? (double(frames) / 24.0) / (cpu / 1e3) : 0;
}
BENCHMARK(BM_HeadlessReplay)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- window memory over a session

// Resident memory of this process now, in MiB.
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The child of BM_WindowPlayMemory: a play through all thirty stages in a real window of
// `w` x `h`, every frame drawn as the window draws it: the title, the select, then each stage
// in play order from its cut-in to a CLEAR and its result screen, and back to the select. It
// writes its peak memory and its memory after each stage to `out`. Returns the exit code.
int thirtyStagePlay(int w, int h, const std::string& out) {
  std::string error;
  auto window = openWindow(w, h, error);
  if (!window) {
    std::cerr << "no window: " << error << "\n";
    return 2;
  }
  Game g(window->width(), window->height());
  std::ofstream result(out);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      SDL_PumpEvents();
      g.runtime->advanceFrames(1);
      window->drawFrame(*g.runtime);
    }
  };
  auto settle = [&](auto scene) {
    for (int i = 0; i < 900 && !scene(); ++i) frames(1);
    return bool(scene());
  };
  if (!settle([&] { return g.settled<TitleScene>(); })) return 3;
  g.main->pro->setStageSelectNo(1);
  g.main->pro->tutorialEnd();
  g.main->pro->_loop();
  frames(48);
  result << "title " << residentMiB() << "\n";
  int reached = 0;
  double last = 0;
  for (int n = 1; n <= 30; ++n) {
    g.sc().toScene<SelectScene>();
    if (!settle([&] { return g.settled<SelectScene>(); })) return 4;
    frames(24);
    g.main->pro->setStageSelectNo(n);
    g.main->pro->setRetryFlg(0);
    g.sc().toScene<GameScene>();
    std::shared_ptr<GameScene> scene;
    if (!settle([&] { return bool(scene = g.settled<GameScene>()); }) || !scene->stage()) continue;
    settle([&] { return scene->cutInFlg == 0 && scene->stage()->getAllStopFlg() == 0; });
    frames(48);
    // The stage reports its first CLEAR, as its ending does; the result screen follows.
    scene->stage()->endTag = "CLEAR1";
    frames(24 * 4);
    ++reached;
    last = std::max(last, residentMiB());
    result << "stage " << n << " " << residentMiB() << "\n";
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // The kernel's high-water mark is kept lazily: the last figure read may lie above it.
  result << "stages " << reached << "\npeak " << std::max(double(ru.ru_maxrss) / 1024.0, last) << "\n";
  return 0;
}

// The window's memory over a play through all thirty stages at W x H (thirtyStagePlay, run as
// a child so that nothing else measured here is counted): `peak_rss_mib`, the title's and the
// growth from the first stage to the last.
void BM_WindowPlayMemory(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  int w = int(state.range(0)), h = int(state.range(1));
  fs::path dir = freshDir("memory");
  std::string out = (dir / "memory.txt").string();
  double peak = 0, title = 0, first = 0, last = 0;
  int stages = 0;
  for (auto _ : state) {
    ChildRun r = runChild({"/proc/self/exe", "--thirty-stage-play", std::to_string(w), std::to_string(h), out}, true);
    std::ifstream in(out);
    std::string word;
    while (in >> word) {
      if (word == "title") in >> title;
      else if (word == "peak") in >> peak;
      else if (word == "stages") in >> stages;
      else if (word == "stage") {
        int n = 0;
        double mib = 0;
        in >> n >> mib;
        if (first == 0) first = mib;
        last = mib;
      }
    }
    if (r.status != 0 || stages == 0) state.SkipWithError("the play did not run through");
  }
  state.counters["peak_rss_mib"] = peak;
  state.counters["title_rss_mib"] = title;
  state.counters["stages"] = stages;
  state.counters["growth_per_stage_mib"] = stages > 1 ? (last - first) / (stages - 1) : 0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_WindowPlayMemory)->Args({640, 1120})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--thirty-stage-play") {
    rt::setLogSink([](const std::string&) {});
    return thirtyStagePlay(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
