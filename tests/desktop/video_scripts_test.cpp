// Hints bought by watching a video, played as a player would through the game's executable
// (headless, a play script) against the local server: from the menu, the result screen and
// the album; a video closed early buys nothing; a bought hint stays after a restart; without
// a server, or with one that fails, the no-video notice shows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "endpoints.h"
#include "portal_server.h"
#include "transfer_store.h"

namespace fs = std::filesystem;

namespace {

#ifdef ZANPO_APP_PATH
std::string plays(const std::string& name) { return std::string(ZANPO_TEST_DATA_DIR) + "/plays/" + name; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VideoScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zanpo_video_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    devserver::addTransferEndpoints(server, transfers);
    devserver::addPortalPageEndpoints(server, "zanpo");
    devserver::addServiceEndpoints(server);
    ASSERT_GT(server.start(), 0);
    // The links the game opens go to a stand-in of the browser, which notes them.
    fs::create_directories(dir_ / "bin");
    std::ofstream(dir_ / "bin" / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir_ / "opened.txt").string() << "'\n";
    fs::permissions(dir_ / "bin" / "xdg-open", fs::perms::owner_all);
  }
  void TearDown() override {
    server.releaseHeld();
    server.stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Settings of a run against the local server (or none).
  std::string settings(bool withServer, const std::string& device = "") {
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    std::string doc = "{\"scheme\":\"http\",\"analyticsLog\":\"analytics.jsonl\"";
    if (withServer)
      doc += ",\"domain\":\"" + host + "\",\"analytics_domain\":\"" + host + "\",\"push_domain\":\"" + host + "\"";
    if (!device.empty()) doc += ",\"device\":" + device;
    doc += "}";
    fs::path p = dir_ / ("settings" + std::to_string(++files_) + ".json");
    std::ofstream(p) << doc;
    return p.string();
  }
  // The scripts one after the other, as one play.
  std::string script(std::initializer_list<const char*> names) {
    std::string all;
    for (const char* n : names) all += readFile(plays(n)) + "\n";
    fs::path p = dir_ / ("play" + std::to_string(++files_) + ".play");
    std::ofstream(p) << all;
    return p.string();
  }
  // Runs the game on a script; the exit code, with what it printed in `output`.
  int run(const std::string& play, const std::string& settingsFile, const std::string& storage = "save") {
    fs::path out = dir_ / "out.txt";
    std::string cmd = "PATH='" + (dir_ / "bin").string() + "':\"$PATH\" '" + ZANPO_APP_PATH + "' --headless --trace --script '" + play + "' --settings '" +
                      settingsFile + "' --storage '" + (dir_ / storage).string() + "' --assets '" + ZANPO_ASSET_DIR +
                      "' > '" + out.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    output = readFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The links opened in the browser, one a line (the stand-in writes them after the game
  // has started it, so give it a moment).
  std::string opened(std::size_t atLeast) {
    for (int i = 0; i < 100; ++i) {
      std::string all = readFile(dir_ / "opened.txt");
      if (std::size_t(std::count(all.begin(), all.end(), '\n')) >= atLeast) return all;
      usleep(20000);
    }
    return readFile(dir_ / "opened.txt");
  }
  int count(const std::string& path) const {
    int n = 0;
    for (auto& r : server.requests()) n += r.path == path;
    return n;
  }

  devserver::TransferStore transfers{""};
  devserver::PortalServer server;
  std::string output;
  fs::path dir_;
  int files_ = 0;
};

TEST_F(VideoScripts, FromTheMenuAClosedVideoBuysNothingAWatchedOneBuysTheHintWhichStaysAfterARestart) {
  std::string s = settings(true);
  ASSERT_EQ(run(script({"break_first_launch.play", "video_menu_hint.play"}), s), 0) << output;
  EXPECT_GE(count("/api_v1/max_video.php"), 2);
  ASSERT_EQ(run(script({"video_hint_kept.play"}), s), 0) << output;
  // The analytics switch answered "1": the game's events went to the analytics file.
  EXPECT_NE(readFile(dir_ / "save" / "analytics.jsonl").find("stage_clear_1"), std::string::npos);
}

// The footer banner is a web view above the game: under the video nothing of it shows or
// takes a tap; after the video it does again.
TEST_F(VideoScripts, UnderTheVideoATapWhereTheBannerLiesOpensNothing) {
  ASSERT_EQ(run(script({"break_first_launch.play", "video_banner_covered.play"}), settings(true)), 0) << output;
  EXPECT_EQ(opened(1), std::string(devserver::AdPages::kLinkTarget) + "\n") << "only the tap after the video";
}

TEST_F(VideoScripts, OnAnIphoneTheVideoHoldsTheGameSuspended) {
  std::string s = settings(true, R"({"manufacturer": "iOS", "os": "iPhone OS 17.2"})");
  ASSERT_EQ(run(script({"break_first_launch.play", "video_menu_hint_ios.play"}), s), 0) << output;
  EXPECT_EQ(count("/APN/regist.php"), 1) << "an iPhone registers for push once";
}

TEST_F(VideoScripts, FromTheResultScreen) {
  ASSERT_EQ(run(script({"break_first_launch.play", "video_result_hint.play"}), settings(true)), 0) << output;
}

TEST_F(VideoScripts, FromTheAlbum) {
  ASSERT_EQ(run(script({"break_first_launch.play", "video_album_hint.play"}), settings(true)), 0) << output;
}

TEST_F(VideoScripts, WithoutAServerOrWithOneThatFailsTheNoVideoNoticeShows) {
  struct Case {
    const char* what;
    bool server;
    const char* path;
    devserver::Override o;
  };
  const Case cases[] = {
      {"no server", false, "", {}},
      {"no units", true, "/api_v1/get_max.php", {devserver::Override::Kind::Fixed, 200, "&chd=0"}},
      {"garbage units", true, "/api_v1/get_max.php", {devserver::Override::Kind::Fixed, 200, "%%=&=<html>"}},
      {"silent units", true, "/api_v1/get_max.php", {devserver::Override::Kind::Hang, 0, ""}},
      {"the video fails", true, "/api_v1/max_video.php", {devserver::Override::Kind::Fixed, 500, ""}},
      {"the video is garbage", true, "/api_v1/max_video.php", {devserver::Override::Kind::Fixed, 200, "{\"seconds\":0}"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearOverrides();
    if (*c.path) server.setOverride(c.path, c.o);
    std::string storage = "save" + std::to_string(++n);
    ASSERT_EQ(run(script({"break_first_launch.play", "video_no_server.play"}), settings(c.server), storage), 0) << output;
    server.releaseHeld();
  }
}

#else
TEST(VideoScripts, NeedTheGameExecutable) { GTEST_SKIP() << "built without the app"; }
#endif

}  // namespace
