/*
 * Checks the desktop front end piece by piece: options and settings are parsed from text, storage
 * folders are made on the real disk, a web address is handed to an outside program, the stage is
 * fitted to window sizes, and finally installDesktopServices puts real services into one Runtime.
 * Tests that need files work inside a TempDir, which removes itself at the end of the test. Tests
 * that read the log give rt::setLogSink a lambda that fills a local vector, so the sink has to be
 * taken out again before that vector goes out of scope. Environment variables are shared by the
 * whole process, so the test that changes XDG_DATA_HOME puts it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/stage_fit.h"
#include "desktop/app_settings.h"
#include "desktop/command_line.h"
#include "desktop/desktop_services.h"
#include "desktop/xdg_url_opener.h"
#include "runtime/directory_file_system.h"
#include "runtime/log.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps test programs running side by side apart, and the counter keeps folders of
// one process apart, so a test may hold two at once. Clearing the path first matters because a
// killed run can leave a folder behind and its process id can come round again.
struct TempDir {
  TempDir() {
    path = fs::temp_directory_path() / ("zanpo-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
  static inline int counter = 0;
};

// A file that is missing or cannot be opened reads as an empty string, not as an error, so callers
// check for existence first where the difference matters.
std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts the program name in front, as argv[0] would be. The list is taken by value, so the caller's
// own copy still starts with its option, which the refusal test prints on failure.
bool parse(std::vector<const char*> args, desktop::CommandLine& c, std::string& err) {
  args.insert(args.begin(), "zanpo");
  return desktop::parseCommandLine(int(args.size()), args.data(), c, err);
}

TEST(CommandLine, ReadsEveryOption) {
  desktop::CommandLine c;
  std::string err;
  ASSERT_TRUE(parse({"--headless", "--frames", "30", "--storage", "/tmp/s", "--settings", "s.json", "--trace",
                     "--screenshot", "a.png", "--screenshot-frame", "12", "--window", "480x840", "--click",
                     "240.5,420@10", "--focus-loss", "5,300", "--assets", "/a", "--trace-file", "t.txt", "--show", "X", "--bare"},
                    c, err))
      << err;
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.trace);
  EXPECT_TRUE(c.bare);
  EXPECT_EQ(c.frames, 30);
  EXPECT_EQ(c.storageDir, "/tmp/s");
  EXPECT_EQ(c.settingsFile, "s.json");
  EXPECT_EQ(c.screenshot, "a.png");
  EXPECT_EQ(c.screenshotFrame, 12);
  EXPECT_EQ(c.windowWidth, 480);
  EXPECT_EQ(c.windowHeight, 840);
  ASSERT_EQ(c.clicks.size(), 1u);
  // The text is x,y@frame: "240.5,420@10" is a click at x 240.5 and y 420 on frame 10. Fractions
  // are kept.
  EXPECT_DOUBLE_EQ(c.clicks[0].x, 240.5);
  EXPECT_EQ(c.clicks[0].frame, 10);
  // Here the frame comes first and the duration second: "5,300" loses focus at frame 5 for 300 ms.
  EXPECT_EQ(c.focusLossFrame, 5);
  EXPECT_EQ(c.focusLossMs, 300);
  EXPECT_EQ(c.assetsDir, "/a");
  EXPECT_EQ(c.traceFile, "t.txt");
  EXPECT_EQ(c.show, "X");

  desktop::CommandLine s;
  ASSERT_TRUE(parse({"--script", "play.txt"}, s, err));
  EXPECT_TRUE(s.headless) << "a script runs headless";
  EXPECT_TRUE(parse({"--help"}, s, err) && s.help);
  EXPECT_FALSE(s.localPortal);
  // ./run asks for the local portal first; --offline anywhere turns it off.
  EXPECT_TRUE(parse({"--local-portal", "--headless"}, s, err) && s.localPortal);
  // The same s is used again, and the parse before it left localPortal true, so this one has to
  // bring it back to false.
  EXPECT_TRUE(parse({"--local-portal", "--offline"}, s, err) && !s.localPortal);
  EXPECT_TRUE(parse({"--offline", "--local-portal"}, s, err) && !s.localPortal);
  EXPECT_NE(desktop::usageText().find("--screenshot-frame"), std::string::npos);
}

TEST(CommandLine, RefusesBadValuesWithAMessage) {
  // Besides plain nonsense, the list holds values that read as numbers but are out of range: 10x10
  // is well formed but too small for a window, 1e300 is finite but no usable coordinate,
  // 99999999999 does not fit a 32-bit int, and a run of 0 frames is refused. "1,2" lacks its
  // @frame part.
  const std::vector<std::vector<const char*>> bad = {
      {"--frames", "ten"}, {"--frames"},          {"--window", "480"},    {"--window", "10x10"},
      {"--click", "1,2"},  {"--click", "a,b@3"},  {"--screenshot-frame", "-1"}, {"--what"}, {"--focus-loss", "5"},
      {"--click", "nan,inf@5"}, {"--click", "1e300,2@5"}, {"--click", "1,-inf@5"}, {"--frames", "99999999999"},
      {"--frames", "0"},
  };
  for (auto& args : bad) {
    // Both are fresh for each case, so a message left by an earlier refusal cannot pass for this
    // one's.
    desktop::CommandLine c;
    std::string err;
    EXPECT_FALSE(parse(args, c, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

TEST(CommandLine, AValueThatIsAnOptionOrEmptyIsRefused) {
  // These options take free text, so without this rule "--storage --headless" would quietly use a
  // folder called --headless and drop the option.
  for (const char* opt : {"--storage", "--assets", "--settings", "--script", "--trace-file", "--screenshot", "--show"}) {
    SCOPED_TRACE(opt);
    desktop::CommandLine c;
    std::string err;
    EXPECT_FALSE(parse({opt, "--headless"}, c, err));
    EXPECT_EQ(err, std::string(opt) + " needs a value, not the option --headless");
    EXPECT_FALSE(parse({"--headless", opt, ""}, c, err));
    EXPECT_EQ(err, std::string(opt) + " needs a value, not an empty text");
  }
  // A folder whose name merely contains dashes is fine.
  desktop::CommandLine c;
  std::string err;
  ASSERT_TRUE(parse({"--storage", "./--odd-name", "--assets", "a--b"}, c, err)) << err;
  EXPECT_EQ(c.storageDir, "./--odd-name");
}

TEST(Settings, ReadsTheFrontEndKeysAndLeavesTheRest) {
  // "domain" is no front-end key here; its presence must not make the parse fail.
  desktop::AppSettings s;
  std::string err;
  ASSERT_TRUE(desktop::parseSettings(R"({
      "storageDir": "/data/z", "fontPath": "/f.ttf", "assetsDir": "/assets", "verifyTls": false,
      "window": {"width": 500, "height": 900, "orientation": "landscape", "pauseOnFocusLoss": false},
      "device": {"os": "Linux", "manufacturer": "Android test", "language": "en", "screenWidth": 1080, "screenHeight": 2340},
      "domain": "example.test"})",
                                     s, err))
      << err;
  EXPECT_EQ(s.storageDir, "/data/z");
  EXPECT_EQ(s.fontPath, "/f.ttf");
  EXPECT_EQ(s.assetsDir, "/assets");
  EXPECT_FALSE(s.verifyTls);
  EXPECT_EQ(s.windowWidth, 500);
  EXPECT_TRUE(s.landscape);
  EXPECT_FALSE(s.pauseOnFocusLoss);
  EXPECT_EQ(s.device.manufacturer, "Android test");
  EXPECT_EQ(s.device.language, "en");
  // Set because width and height are both given; a width alone is refused, as the next test shows.
  EXPECT_TRUE(s.screenSizeSet);
  EXPECT_EQ(s.device.screenHeight, 2340);
}

TEST(Settings, ABadValueIsNamedAndChangesNothing) {
  // The last document matters most: its storageDir is good and stands before the bad verifyTls. A
  // parser that stored values as it read them would leave "/ok" behind, so nothing may be applied
  // until the whole document has been checked.
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"storageDir": 5})",
      R"({"window": {"width": "wide"}})",
      R"({"window": {"orientation": "sideways"}})",
      R"({"device": {"screenWidth": 1080}})",
      R"({"device": {"screenWidth": -4, "screenHeight": 10}})",
      R"({"storageDir": "/ok", "verifyTls": "no"})",
  };
  for (const char* doc : bad) {
    desktop::AppSettings s;
    s.storageDir = "/before";
    std::string err;
    EXPECT_FALSE(desktop::parseSettings(doc, s, err)) << doc;
    EXPECT_NE(err.find("settings"), std::string::npos) << err;
    EXPECT_EQ(s.storageDir, "/before") << doc;
  }
  desktop::AppSettings s;
  std::string err;
  EXPECT_FALSE(desktop::loadSettingsFile("/nonexistent/settings.json", s, err));
  EXPECT_NE(err.find("/nonexistent/settings.json"), std::string::npos);
}

TEST(Settings, StorageFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after the setenv below.
  std::string keep = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(desktop::defaultStorageDir(), "/xdg/data/zanpo");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/p", 1);
  EXPECT_EQ(desktop::defaultStorageDir(), std::string(std::getenv("HOME")) + "/.local/share/zanpo");
  // If the variable was not set at the start, leaving it unset already restores the old state.
  if (oldXdg) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST(Settings, AStorageFolderIsMadeOrRefusedByName) {
  TempDir t;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // cases use it. A regular file in the path is what makes "file/sub" impossible to create,
  // whatever rights the test runs with.
  std::ofstream(t.path / "file") << "x";
  struct Case {
    std::string dir;
    bool ok;
    std::string message;
  };
  const Case cases[] = {
      {(t.path / "new" / "deeper").string(), true, ""},
      {t.path.string(), true, ""},
      {"", false, "the storage folder is not set (an empty text)"},
      {(t.path / "file").string(), false, "the storage folder " + (t.path / "file").string() + " is not a folder"},
      {(t.path / "file" / "sub").string(), false, "cannot make the storage folder " + (t.path / "file" / "sub").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    std::string err;
    EXPECT_EQ(desktop::prepareStorageFolder(c.dir, err), c.ok);
    // Compares only the start, so a message may go on after the expected text. For the good cases
    // the expected text is empty, which makes this check pass whatever err holds; there the folder
    // check below does the work.
    EXPECT_EQ(err.substr(0, c.message.size()), c.message);
    if (c.ok) {
      EXPECT_TRUE(fs::is_directory(c.dir));
    }
  }
  // Free space that cannot be told is said so, not taken for none.
  std::vector<std::string> logged;
  rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
  // The second folder is the storage root. It lies below a regular file and so cannot exist, which
  // makes the free space query fail.
  rt::DirectoryFileSystem files(t.path.string(), (t.path / "file" / "sub").string());
  EXPECT_EQ(files.freeSpace(rt::FileRoot::Storage), -1);
  rt::setLogSink(nullptr);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("cannot tell the free space of " + (t.path / "file" / "sub").string()), std::string::npos);
}

TEST(UrlOpener, OnlyWebAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme is matched without regard to case, and something must follow the "//". Spaces and
  // line breaks are refused anywhere, as is a leading dash, which a program could take for an
  // option.
  const Case cases[] = {
      {"https://example.com/app?id=1", true},
      {"HTTP://EXAMPLE.COM", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"line://ti/p/@x", false},
      {"-https://x", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"", false},
  };
  for (auto& c : cases) EXPECT_EQ(desktop::XdgUrlOpener::isWebAddress(c.url), c.web) << c.url;
}

TEST(UrlOpener, StartsTheOpenerWithTheAddressAsOneArgumentAndNoShell) {
  TempDir dir;
  fs::path out = dir.path / "args.txt", marker = dir.path / "marker";
  fs::path prog = dir.path / "fake-open";
  {
    std::ofstream p(prog);
    // The script writes its argument count and then each argument, every one followed by a bar, so
    // one argument gives "1|address|". It writes to a .tmp name and renames it, so the wait below
    // can never see a half-written file. The stream is closed by the end of the block, since Linux
    // refuses to run a file that is still open for writing.
    p << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp' && mv '" << out.string() << ".tmp' '"
      << out.string() << "'\n";
  }
  fs::permissions(prog, fs::perms::owner_all);
  std::vector<std::string> logs;
  rt::setLogSink([&](const std::string& l) { logs.push_back(l); });

  desktop::XdgUrlOpener opener(prog.string());
  // A shell would run the touch and create the marker. ${IFS} takes the place of a space, because
  // an address with a real space would be refused before any program was started.
  std::string url = "https://example.com/?q=$(touch${IFS}" + marker.string() + ");x=`id`&y=1";
  opener.open(url);
  opener.open("file:///etc/passwd");
  rt::setLogSink(nullptr);

  // The opener runs as a separate process, so its result is polled for, up to 200 times 10 ms,
  // about 2 seconds.
  for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out)) << "the opener program was not started";
  EXPECT_EQ(readAll(out), "1|" + url + "|");
  EXPECT_FALSE(fs::exists(marker)) << "the address went through a shell";
  EXPECT_EQ(opener.opened(), std::vector<std::string>{url});
  EXPECT_EQ(opener.refusedCount(), 1);
  // The single line belongs to the refused file: address; the accepted one logs nothing.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("refused"), std::string::npos);
}

TEST(StageFit, FitsTheDesignStageAndShowsUpToTheDisplayLimits) {
  struct Case {
    int w, h;
    // The visible area is in stage units with the origin at the stage's top left corner, so a
    // negative top or left means that space outside the 640 x 1120 stage is shown.
    double scale, visibleTop, visibleHeight, visibleLeft, visibleWidth;
  };
  // The scale is the smaller of w/640 and h/1120. For 640 x 1400 it is 1, which leaves 280 units
  // of spare height, 140 on each side; 75 of them show at each end, and 1120 + 150 gives 1270.
  const Case cases[] = {
      {640, 1120, 1.0, 0, 1120, 0, 640},          // the design aspect
      {320, 560, 0.5, 0, 1120, 0, 640},           // smaller, same aspect
      {640, 1240, 1.0, -60, 1240, 0, 640},        // taller: more shows above and below
      {640, 1400, 1.0, -75, 1270, 0, 640},        // taller than the limit: 1270 shows
      {1120, 1120, 1.0, 0, 1120, -240, 1120},     // wider: more shows at the sides, no limit
  };
  for (auto& c : cases) {
    app::StageFit f = app::fitStage(c.w, c.h);
    EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(f.visible.y, c.visibleTop, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(f.visible.height, c.visibleHeight, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(f.visible.x, c.visibleLeft, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(f.visible.width, c.visibleWidth, 1e-9) << c.w << "x" << c.h;
  }
  // The pointer maps back to the stage: the window's centre is the stage's centre.
  app::StageFit f = app::fitStage(480, 1000);
  // The scale is 480/640 = 0.75, so the stage is 840 px high with 80 px above it. The point
  // becomes 240/0.75 = 320 and (500 - 80)/0.75 = 560.
  rt::Point p = f.toStage(240, 500);
  EXPECT_NEAR(p.x, 320, 1e-9);
  EXPECT_NEAR(p.y, 560, 1e-9);
  // Exactly 80 - 56.25 = 23.75, rounded to a whole pixel.
  EXPECT_EQ(f.viewY, 24);  // 80 px spare above the stage; 75 units (56 px) of it shown
  app::StageFit tall = app::fitStage(640, 1400);
  EXPECT_EQ(tall.viewY, 65);  // 140 px of spare height above, 75 units of it shown
  EXPECT_EQ(tall.viewH, 1270);
}

TEST(DesktopServices, PutsRealFilesObjectsAndDeviceFactsIntoTheRuntime) {
  // Declared before the runtime, so the folders are removed after the runtime and its services are
  // gone.
  TempDir assets, storage;
  fs::create_directories(assets.path / "library");
  {
    std::ofstream(assets.path / "library" / "a.json") << R"({"frameRate": 30, "symbols": {"AMC": {"frames": 2}}})";
    std::ofstream(assets.path / "library" / "broken.json") << "{ not json";
    std::ofstream(assets.path / "shipped.txt") << "shipped";
  }
  desktop::AppSettings s;
  s.assetsDir = assets.path.string();
  // The "save" folder does not exist yet; the checks below show that it is made along the way.
  s.storageDir = (storage.path / "save").string();
  s.device.manufacturer = "Desktop test";
  rt::Runtime runtime;
  std::vector<std::string> logs;
  rt::setLogSink([&](const std::string& l) { logs.push_back(l); });
  auto services = desktop::installDesktopServices(runtime, s);
  rt::setLogSink(nullptr);

  // broken.json is counted and logged once, but it does not stop a.json beside it from supplying
  // its symbol and the frame rate of 30.
  EXPECT_EQ(services.libraryErrors, 1);
  EXPECT_EQ(logs.size(), 1u);
  EXPECT_TRUE(runtime.library().hasSymbol("AMC")) << "what loaded cleanly is kept";
  EXPECT_EQ(runtime.frameRate(), 30);
  EXPECT_EQ(runtime.files().read(rt::FileRoot::Install, "shipped.txt").value_or(""), "shipped");
  EXPECT_TRUE(runtime.files().write(rt::FileRoot::Storage, "x.db", "bytes"));
  EXPECT_TRUE(fs::exists(storage.path / "save" / "x.db"));
  EXPECT_TRUE(runtime.objects().save("AD_NG", nlohmann::json::array({"a"})));
  EXPECT_TRUE(fs::exists(storage.path / "save" / "objects"));
  EXPECT_EQ(runtime.objects().load("AD_NG"), nlohmann::json::array({"a"}));
  EXPECT_EQ(runtime.fakeUrls(), nullptr) << "the real URL opener is in";
  EXPECT_EQ(runtime.device().manufacturer, "Desktop test");
}

}  // namespace
