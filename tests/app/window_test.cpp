// The game in a real window under Xvfb: screenshots through the window's own frame, clicks
// through SDL's event queue into the pointer, and the fallback when there is no display.
#include <gtest/gtest.h>

#ifdef ZANPO_HAVE_SDL
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>

#include "desktop/png_io.h"
#include "endpoints.h"
#include "portal_server.h"
#include "runtime/directory_file_system.h"
#include "support/process_run.h"

namespace fs = std::filesystem;

namespace {

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string d;
  while (std::getline(dirs, d, ':'))
    if (!d.empty() && ::access((fs::path(d) / name).c_str(), X_OK) == 0) return (fs::path(d) / name).string();
  return {};
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zanpo-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Runs a program with the environment changed by `env` ("" value = removed), its output in
  // files, killed after `limitS` seconds.
  ProcessRun run(std::vector<std::string> args, const std::map<std::string, std::string>& env, int limitS = 120) {
    return runProcess(std::move(args), env, dir, limitS);
  }

  // zanpo under xvfb-run (skips the test when Xvfb is not installed).
  ProcessRun runInWindow(std::vector<std::string> args) {
    std::string xvfb = findProgram("xvfb-run");
    if (xvfb.empty()) return {};
    // Tests run in parallel: each starts on a server number of its own, and moves on when
    // that one is taken.
    int server = 200 + int(::getpid() % 600);
    ProcessRun r;
    for (int attempt = 0; attempt < 4; ++attempt, server += 613) {
      std::vector<std::string> all = {xvfb, "-n", std::to_string(server % 1000 + 100), "-s",
                                      "-screen 0 1280x1400x24", ZANPO_APP_PATH};
      all.insert(all.end(), args.begin(), args.end());
      all.push_back("--storage");
      all.push_back((dir / "storage").string());
      r = run(all, {{"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", (dir / "xdg").string()}});
      if (r.err.find("Xvfb failed to start") == std::string::npos &&
          r.err.find("Server is already active") == std::string::npos)
        break;
    }
    return r;
  }

  fs::path dir;
};

#define SKIP_WITHOUT_XVFB() \
  if (findProgram("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed"

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0xRRGGBBAA
  std::uint32_t at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

bool loadPicture(const fs::path& p, Picture& out) {
  auto bmp = desktop::loadPng(p.string());
  if (!bmp) return false;
  out.w = bmp->width();
  out.h = bmp->height();
  out.px = bmp->pixels();
  return true;
}

// Not blank: many colours, and no one colour covering nearly everything.
void expectNotBlank(const Picture& pic) {
  std::map<std::uint32_t, std::size_t> counts;
  for (auto p : pic.px) ++counts[p];
  std::size_t top = 0;
  for (auto& [c, n] : counts) top = std::max(top, n);
  EXPECT_GE(counts.size(), 8u) << "the frame has hardly any colours";
  EXPECT_LT(double(top) / double(pic.px.size()), 0.97) << "one colour covers the frame";
}

int red(std::uint32_t p) { return int(p >> 24); }
int green(std::uint32_t p) { return int((p >> 16) & 0xff); }
int blue(std::uint32_t p) { return int((p >> 8) & 0xff); }

TEST_F(WindowTest, ScreenshotShowsArtAndJapaneseTextAndAClickReachesTheClip) {
  SKIP_WITHOUT_XVFB();
  fs::path shot = dir / "shot.png", trace = dir / "trace.txt";
  // 480 x 840 is the design stage at 0.75; the button (220..420, 700..820) has its middle at
  // stage (320, 760), window (240, 570).
  ProcessRun r = runInWindow({"--bare", "--assets", ZANPO_APP_TEST_DATA, "--show", "WindowCheckMC", "--window", "480x840",
                       "--frames", "30", "--screenshot", shot.string(), "--screenshot-frame", "20", "--click",
                       "240,570@10", "--trace-file", trace.string()});
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture pic;
  ASSERT_TRUE(loadPicture(shot, pic)) << "no PNG written; stderr: " << r.err;
  EXPECT_EQ(pic.w, 480);
  EXPECT_EQ(pic.h, 840);
  expectNotBlank(pic);
  std::uint32_t button = pic.at(180, 545), back = pic.at(50, 300);
  EXPECT_GT(red(button), 200);
  EXPECT_LT(green(button), 100);
  EXPECT_GT(blue(back), 230);
  EXPECT_GT(red(back), 160);
  // The text line (stage y 120..170: window 90..128) has dark glyph pixels.
  int dark = 0;
  for (int y = 90; y < 128; ++y)
    for (int x = 0; x < 480; ++x)
      if (red(pic.at(x, y)) + green(pic.at(x, y)) + blue(pic.at(x, y)) < 240) ++dark;
  EXPECT_GT(dark, 300) << "no text drawn";

  std::string lines = readAll(trace);
  EXPECT_NE(lines.find("10 input.press x=320 y=760 target=_startBtn"), std::string::npos) << lines;
  EXPECT_NE(lines.find("show.press symbol=WindowCheckMC"), std::string::npos) << lines;
  EXPECT_NE(lines.find("input.release x=320 y=760"), std::string::npos) << lines;
}

TEST_F(WindowTest, TheGameStartsInAWindowAndItsFirstScreenIsDrawn) {
  SKIP_WITHOUT_XVFB();
  fs::path shot = dir / "title.png";
  ProcessRun r = runInWindow({"--window", "360x700", "--frames", "72", "--screenshot", shot.string()});
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture pic;
  ASSERT_TRUE(loadPicture(shot, pic)) << r.err;
  EXPECT_EQ(pic.w, 360);
  EXPECT_EQ(pic.h, 700);
  expectNotBlank(pic);
}

TEST_F(WindowTest, ASecondCopyOnTheSameFolderSaysSoInItsWindow) {
  SKIP_WITHOUT_XVFB();
  fs::create_directories(dir / "storage");
  rt::DirectoryFileSystem first(ZANPO_GAME_ASSETS, (dir / "storage").string());
  ASSERT_TRUE(first.holdLock(rt::FileRoot::Storage, "zanpo.lock"));
  fs::path trace = dir / "trace.txt", shot = dir / "in_use.png";
  ProcessRun r = runInWindow({"--window", "360x700", "--frames", "30", "--trace-file", trace.string(), "--screenshot",
                              shot.string()});
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(readAll(trace).find("store.panel kind=in_use"), std::string::npos) << readAll(trace);
  EXPECT_FALSE(fs::exists(dir / "storage" / "zanpoDB.db"));
  // The panel covers the window.
  Picture pic;
  ASSERT_TRUE(loadPicture(shot, pic)) << r.err;
  EXPECT_EQ(pic.at(5, 350) >> 8, 0xFAFAD2u);
}

TEST_F(WindowTest, LosingFocusSendsTheGameToTheBackgroundWhereNoFramesTick) {
  SKIP_WITHOUT_XVFB();
  fs::path trace = dir / "trace.txt";
  ProcessRun r = runInWindow({"--window", "360x630", "--frames", "40", "--focus-loss", "20,600", "--trace-file",
                              trace.string()});
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string lines = readAll(trace);
  // Suspended and resumed within frame 20: for 600 ms (some 14 frames' time) nothing ticked.
  EXPECT_NE(lines.find("20 app.suspend"), std::string::npos) << lines;
  EXPECT_NE(lines.find("20 app.resume"), std::string::npos) << lines;
  EXPECT_LT(lines.find("20 app.suspend"), lines.find("20 app.resume")) << lines;
}

TEST_F(WindowTest, ClosingTheWindowIsTheGamesExitAndEndsCleanly) {
  SKIP_WITHOUT_XVFB();
  // SDL turns a termination request into the same quit request as the window's close button.
  fs::path trace = dir / "trace.txt";
  std::string cmd = std::string("'") + ZANPO_APP_PATH + "' --window 360x630 --trace-file '" + trace.string() +
                    "' --storage '" + (dir / "storage").string() +
                    "' & pid=$!; sleep 2; kill -TERM $pid; wait $pid; echo exit=$?";
  ProcessRun r = run({findProgram("xvfb-run"), "-a", "-s", "-screen 0 1280x1400x24", "/bin/sh", "-c", cmd},
                     {{"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", (dir / "xdg").string()}});
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_NE(r.out.find("exit=0"), std::string::npos) << r.out << r.err;
  EXPECT_NE(readAll(trace).find("app.exit"), std::string::npos) << readAll(trace);
}

TEST_F(WindowTest, WithoutADisplayItSaysSoAndPlaysHeadless) {
  ProcessRun r = run({ZANPO_APP_PATH, "--bare", "--assets", ZANPO_APP_TEST_DATA, "--show", "WindowCheckMC", "--frames", "5",
               "--storage", (dir / "storage").string()},
              {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
}

TEST_F(WindowTest, ADisplayThatCannotBeOpenedCountsAsNoDisplay) {
  // SDL falls back to its off-screen driver when the display named is not there; a window
  // nobody sees would run for ever.
  ProcessRun r = run({ZANPO_APP_PATH, "--bare", "--assets", ZANPO_APP_TEST_DATA, "--show", "WindowCheckMC", "--frames", "5",
                      "--storage", (dir / "storage").string()},
                     {{"DISPLAY", ":9731"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
  // Asked for by name, the off-screen driver is used: a window, no such message.
  fs::path shot = dir / "offscreen.png";
  r = run({ZANPO_APP_PATH, "--bare", "--assets", ZANPO_APP_TEST_DATA, "--show", "WindowCheckMC", "--frames", "5",
           "--window", "320x560", "--screenshot", shot.string(), "--storage", (dir / "storage").string()},
          {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("no display available"), std::string::npos) << r.err;
  Picture pic;
  ASSERT_TRUE(loadPicture(shot, pic)) << r.err;
  EXPECT_EQ(pic.w, 320);
}

// An X server of the test's own, without a window manager, so that the test can look at the
// game's real X window while it runs.
class BareXServer {
 public:
  ~BareXServer() {
    if (display_) XCloseDisplay(display_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Starts Xvfb on a free display number (it writes the number it took to a pipe).
  bool start(const std::string& screen) {
    std::string xvfb = findProgram("Xvfb");
    int fds[2];
    if (xvfb.empty() || ::pipe(fds) != 0) return false;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (rc == 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (rc != 0 || number.empty()) return false;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    return display_ != nullptr;
  }
  const std::string& name() const { return name_; }

  struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Geometry&) const = default;
  };
  // Where the shown top-level window called `title` lies; false when there is none.
  bool windowNamed(const std::string& title, Geometry& out) {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a{};
      char* wmName = nullptr;
      if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
      if (XFetchName(display_, children[i], &wmName) && wmName) {
        found = title == wmName;
        XFree(wmName);
      }
      if (found) out = {a.x, a.y, a.width, a.height};
    }
    if (children) XFree(children);
    return found;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// F11 where no window manager runs: the X window itself takes the whole screen (not only the
// frame laid out for it), and a second F11 puts it back where and as large as it was.
TEST_F(WindowTest, FullScreenMovesTheXWindowOverTheScreenAndBackWithoutAWindowManager) {
  if (findProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  BareXServer x;
  ASSERT_TRUE(x.start("1280x1400x24"));
  fs::path full = dir / "full.png";
  ProcessRun r;
  std::atomic<bool> done{false};
  std::thread game([&] {
    r = run({ZANPO_APP_PATH, "--bare", "--assets", ZANPO_APP_TEST_DATA, "--show", "WindowCheckMC", "--window",
             "360x630", "--frames", "120", "--key", "F11@24", "--key", "F11@72", "--screenshot", full.string(),
             "--screenshot-frame", "60", "--storage", (dir / "storage").string()},
            {{"DISPLAY", x.name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"},
             {"XDG_DATA_HOME", (dir / "xdg").string()}});
    done = true;
  });
  std::vector<BareXServer::Geometry> seen;
  while (!done) {
    BareXServer::Geometry g;
    if (x.windowNamed("zanpo", g) && (seen.empty() || !(seen.back() == g))) seen.push_back(g);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  game.join();
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_GE(seen.size(), 3u) << "the window did not change";
  EXPECT_EQ(seen.front().w, 360);
  EXPECT_EQ(seen.front().h, 630);
  EXPECT_NE(std::find(seen.begin(), seen.end(), BareXServer::Geometry{0, 0, 1280, 1400}), seen.end())
      << "the X window never covered the screen";
  EXPECT_EQ(seen.back(), seen.front()) << "back from full screen at the old place and size";
  // The frame drawn in full screen is the X window's size.
  Picture pic;
  ASSERT_TRUE(loadPicture(full, pic)) << r.err;
  EXPECT_EQ(pic.w, 1280);
  EXPECT_EQ(pic.h, 1400);
}

TEST_F(WindowTest, HeadlessScreenshotsAreDrawnLikeTheWindow) {
  fs::path shot = dir / "headless.png";
  ProcessRun r = run({ZANPO_APP_PATH, "--headless", "--bare", "--assets", ZANPO_APP_TEST_DATA, "--show", "WindowCheckMC",
                      "--frames", "3", "--window", "480x840", "--screenshot", shot.string(), "--storage",
                      (dir / "storage").string()},
                     {});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture pic;
  ASSERT_TRUE(loadPicture(shot, pic)) << r.err;
  EXPECT_EQ(pic.w, 480);
  EXPECT_EQ(pic.h, 840);
  expectNotBlank(pic);
  EXPECT_GT(red(pic.at(180, 545)), 200);
  EXPECT_LT(green(pic.at(180, 545)), 100);
}

// With the local server as the portal: the served banner is drawn in the banner slot of the
// window, and a click on it goes to its link through the URL opener (no browser here: the
// opener says it cannot start one).
TEST_F(WindowTest, AServedBannerIsDrawnInItsSlotAndAClickOpensItsLink) {
  SKIP_WITHOUT_XVFB();
  devserver::PortalServer server;
  devserver::addPortalPageEndpoints(server, "zanpo");
  ASSERT_GT(server.start(), 0);
  fs::path settings = dir / "local.json", shot = dir / "shot.png", trace = dir / "trace.txt";
  {
    std::ofstream s(settings);
    s << "{\"domain\": \"127.0.0.1:" << server.port() << "\", \"scheme\": \"http\"}\n";
  }
  // A save past the tutorial, so the title's start leads to the stage select and its banner.
  ProcessRun first = run({ZANPO_APP_PATH, "--headless", "--storage", (dir / "storage").string(), "--script",
                          std::string(ZANPO_TEST_DATA_DIR) + "/plays/break_first_launch.play"},
                         {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Frame 40 closes the title's promotion (its close button at 560,403), 70 starts, the
  // screenshot comes at 290 and the click on the banner's middle at 300.
  ProcessRun r = runInWindow({"--settings", settings.string(), "--window", "640x1120", "--frames", "330",
                              "--screenshot", shot.string(), "--screenshot-frame", "290", "--click", "560,403@40",
                              "--click", "320,720@70", "--click", "320,1070@300", "--trace-file", trace.string()});
  server.stop();
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture pic;
  ASSERT_TRUE(loadPicture(shot, pic)) << r.err;
  // The page's own background (#ffe9a8) right of its text, in the slot at the bottom 100 units.
  std::uint32_t page = pic.at(600, 1090);
  EXPECT_EQ(red(page), 0xff);
  EXPECT_EQ(green(page), 0xe9);
  EXPECT_EQ(blue(page), 0xa8);
  std::string lines = readAll(trace);
  EXPECT_NE(lines.find("ad.vetting_over"), std::string::npos) << lines;
  EXPECT_NE(lines.find("300 input.press x=320 y=1070 target=\"(web view)\""), std::string::npos) << lines;
  EXPECT_NE(lines.find("ad.click view=ad target=http://127.0.0.2/zanpo/store"), std::string::npos) << lines;
}

TEST_F(WindowTest, HelpListsTheOptions) {
  ProcessRun r = run({ZANPO_APP_PATH, "--help"}, {});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* opt : {"--headless", "--script", "--frames", "--storage", "--settings", "--trace", "--screenshot",
                          "--screenshot-frame", "--window"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
  ProcessRun bad = run({ZANPO_APP_PATH, "--frames", "many"}, {});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--frames"), std::string::npos);
}

}  // namespace

#else
TEST(WindowTest, NeedsTheDesktopApp) { GTEST_SKIP() << "built without the SDL app (ZANPO_BUILD_APP=OFF)"; }
#endif
