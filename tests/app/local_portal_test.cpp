// The local portal that ./run starts with the game (--local-portal): the headless demo plays
// against it, its files live in the storage folder, and no server outlives the game, whether
// the game ends by itself or is killed. --offline and a server named in the settings start none.
#include <gtest/gtest.h>

#ifdef ZANPO_HAVE_SDL
#include <sys/prctl.h>

#include <filesystem>

#include "support/process_run.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The processes whose parent is `parent` and whose name is the server's.
std::vector<pid_t> serversOf(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = readAll(e.path() / "stat");
    // "pid (comm) state ppid ...": the name may hold spaces, so read from the last ')'.
    auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && stat.substr(open + 1, close - open - 1) == "zanpo-devserver") found.push_back(std::stoi(name));
  }
  return found;
}

// Waits for `pid`, a child of this process, for at most `limitS` seconds.
bool reaped(pid_t pid, int limitS) {
  auto until = Clock::now() + std::chrono::seconds(limitS);
  while (Clock::now() < until) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A server the game left behind would be handed to this process (a subreaper): none may be.
bool noOrphans() {
  auto until = Clock::now() + std::chrono::seconds(5);
  for (;;) {
    pid_t w = ::waitpid(-1, nullptr, WNOHANG);
    if (w < 0 && errno == ECHILD) return true;
    if (w > 0) return false;  // one was left running, even if it ended since
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class LocalPortalTest : public TestWithFolder {
 protected:
  LocalPortalTest() : TestWithFolder("zanpo-portal-") {}
  static void SetUpTestSuite() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  std::vector<std::string> game(std::vector<std::string> args) {
    args.insert(args.begin(), {ZANPO_APP_PATH, "--headless", "--storage", storage().string(), "--trace-file",
                               trace().string()});
    return args;
  }
  ProcessRun run(std::vector<std::string> args) {
    return runProcess(game(std::move(args)), {{"XDG_DATA_HOME", (dir / "xdg").string()}}, dir, 120);
  }
  fs::path storage() const { return dir / "storage"; }
  fs::path trace() const { return dir / "trace.txt"; }
};

TEST_F(LocalPortalTest, TheDemoPlaysAgainstThePortalItStartedAndLeavesNoServer) {
  ProcessRun r = run({"--local-portal"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("zanpo: local portal at http://127.0.0.1:"), std::string::npos) << r.err;
  const std::string t = readAll(trace());
  // The ads end vetting mode, the video units come, the promotion is shown and closed, and
  // the start button still leads into the tutorial stage.
  for (const char* line : {"ad.vetting_over", "video.units reward=1 interstitial=1", "ad.zengamen state=shown",
                           "ad.zengamen state=closed", "scene.start scene=GameScene"})
    EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
  EXPECT_TRUE(fs::is_directory(storage() / "portal")) << "the server's files live in the storage folder";
  EXPECT_TRUE(noOrphans());
}

TEST_F(LocalPortalTest, AKilledGameTakesItsServerWithIt) {
  // A script long enough to be killed in the middle.
  const fs::path script = dir / "long.txt";
  {
    std::ofstream s(script);
    for (int i = 0; i < 50; ++i) s << "frames 86400\n";
  }
  std::vector<std::string> args = game({"--local-portal", "--script", script.string()});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  std::vector<pid_t> servers;
  auto until = Clock::now() + std::chrono::seconds(30);
  while ((servers = serversOf(pid)).empty() && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_EQ(servers.size(), 1u) << "the game started one server";
  const bool ended = reaped(servers[0], 10);
  EXPECT_TRUE(ended) << "the server outlived the game";
  if (!ended) {
    ::kill(servers[0], SIGKILL);
    ::waitpid(servers[0], nullptr, 0);
  }
  EXPECT_TRUE(noOrphans());
}

TEST_F(LocalPortalTest, OfflineOrAServerOfTheSettingsStartsNone) {
  const fs::path settings = dir / "own-server.json";
  std::ofstream(settings) << R"({"domain": "127.0.0.1:9", "scheme": "http"})";
  struct Case {
    std::vector<std::string> args;
    const char* says;       // on standard error, "" for nothing about a portal
    bool asksTheSettings;   // the game's requests go to the settings' server
  } cases[] = {
      {{"--local-portal", "--offline"}, "", false},
      {{"--offline", "--local-portal"}, "", false},
      {{"--local-portal", "--settings", settings.string()}, "the settings name the game's servers", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "48"});
    ProcessRun r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("local portal at"), std::string::npos) << r.err;
    if (*c.says) {
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(readAll(trace()).find("service.request") != std::string::npos, c.asksTheSettings) << readAll(trace());
    EXPECT_FALSE(fs::exists(storage() / "portal"));
    EXPECT_TRUE(noOrphans());
  }
}

}  // namespace

#else
TEST(LocalPortalTest, NeedsTheDesktopApp) { GTEST_SKIP() << "built without the SDL app (ZANPO_BUILD_APP=OFF)"; }
#endif
