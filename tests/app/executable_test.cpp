// The game's executable started as a player or a script would start it, with unusable
// options and folders: each is a clear error naming what is wrong, or a run that says why it
// saves nothing, never a quiet success.
#include <gtest/gtest.h>

#ifdef ZANPO_HAVE_SDL
#include <filesystem>

#include "runtime/directory_file_system.h"
#include "support/process_run.h"

namespace fs = std::filesystem;

namespace {

class ExecutableTest : public TestWithFolder {
 protected:
  ExecutableTest() : TestWithFolder("zanpo-exe-") {}
  // The game headless on the shipped assets; the default save folder lies inside the test's.
  ProcessRun game(std::vector<std::string> args) {
    args.insert(args.begin(), {ZANPO_APP_PATH, "--headless"});
    return runProcess(args, {{"XDG_DATA_HOME", (dir / "xdg").string()}, {"SDL_AUDIODRIVER", "dummy"}}, dir, 120);
  }
};

TEST_F(ExecutableTest, AStorageFolderThatCannotBeOneIsAnErrorNamingIt) {
  const fs::path file = dir / "file";
  std::ofstream(file) << "not a folder";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--storage", file.string()}, "zanpo: the storage folder " + file.string() + " is not a folder\n"},
      {{"--storage", (file / "sub").string()}, "zanpo: cannot make the storage folder " + (file / "sub").string()},
      {{"--storage", ""}, "zanpo: --storage needs a value, not an empty text\n"},
      {{"--assets", ""}, "zanpo: --assets needs a value, not an empty text\n"},
      {{"--storage", "--frames", "3"}, "zanpo: --storage needs a value, not the option --frames\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "3"});
    ProcessRun r = game(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir / "xdg" / "zanpo")) << "the real save folder is left alone";
  }
}

TEST_F(ExecutableTest, ASecondCopyOnTheSameFolderSaysSoAndSavesNothing) {
  const fs::path storage = dir / "storage";
  fs::create_directories(storage);
  // The first copy of the game holds the folder.
  rt::DirectoryFileSystem first(ZANPO_GAME_ASSETS, storage.string());
  ASSERT_TRUE(first.holdLock(rt::FileRoot::Storage, "zanpo.lock"));
  const fs::path trace = dir / "trace.txt";
  ProcessRun r = game({"--storage", storage.string(), "--frames", "30", "--trace-file", trace.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("another copy of the game is using the storage folder"), std::string::npos) << r.err;
  EXPECT_NE(readAll(trace).find("store.panel kind=in_use"), std::string::npos) << readAll(trace);
  EXPECT_FALSE(fs::exists(storage / "zanpoDB.db"));
}

TEST_F(ExecutableTest, ATraceThatCannotBeWrittenFailsTheRun) {
  ProcessRun r = game({"--storage", (dir / "storage").string(), "--frames", "3", "--trace-file", "/dev/full"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("zanpo: writing the trace to /dev/full failed"), std::string::npos) << r.err;
}

// A headless run loads no window, sound or network library: the dynamic loader's own list of
// the files it maps (glibc's LD_DEBUG) names none of them. A run that talks to a server loads
// libcurl when it sends its first request (the loopback tests of the ads and videos).
TEST_F(ExecutableTest, AHeadlessRunLoadsNeitherSdlNorCurl) {
  ProcessRun r = runProcess({ZANPO_APP_PATH, "--headless", "--frames", "3", "--storage", (dir / "storage").string()},
                            {{"LD_DEBUG", "files"}, {"XDG_DATA_HOME", (dir / "xdg").string()}}, dir, 120);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_NE(r.err.find("file=libsqlite3"), std::string::npos) << "the loader listed nothing: " << r.err.substr(0, 2000);
  for (const char* lib : {"libSDL2", "libcurl", "libasound", "libpulse", "libX11", "libwayland", "libssl"})
    EXPECT_EQ(r.err.find(std::string("file=") + lib), std::string::npos) << lib << " was loaded";
}

// The window is a program of its own beside the game's; a game copied away from it still
// plays, headless, and says why.
TEST_F(ExecutableTest, WithoutTheWindowProgramBesideItAWindowRunPlaysHeadless) {
  const fs::path alone = dir / "alone" / "zanpo";
  fs::create_directories(alone.parent_path());
  fs::copy_file(ZANPO_APP_PATH, alone);
  fs::permissions(alone, fs::perms::owner_all);
  const fs::path trace = dir / "trace.txt";
  ProcessRun r = runProcess({alone.string(), "--window", "360x630", "--frames", "3", "--storage", (dir / "storage").string(),
                             "--trace-file", trace.string()},
                            {{"DISPLAY", ":0"}, {"XDG_DATA_HOME", (dir / "xdg").string()}}, dir, 120);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string why = "zanpo: no display available (cannot start the window program " +
                          (alone.parent_path() / "zanpo-window").string() + ": No such file or directory)";
  EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
  EXPECT_NE(readAll(trace).find("pro.first_run"), std::string::npos) << "the game did not start: " << readAll(trace);
}

TEST_F(ExecutableTest, AScriptThatIsAFolderFails) {
  ProcessRun r = game({"--storage", (dir / "storage").string(), "--script", dir.string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(dir.string() + ": cannot read the script: it is a folder"), std::string::npos) << r.err;
}

}  // namespace

#else
TEST(ExecutableTest, NeedsTheDesktopApp) { GTEST_SKIP() << "built without the SDL app (ZANPO_BUILD_APP=OFF)"; }
#endif
