// The ads played through the game's executable, headless, against the local server started
// here on a free loopback port: the play script tests/data/plays/ads_five_clears.play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "endpoints.h"
#include "portal_server.h"

namespace fs = std::filesystem;

namespace {

#ifdef ZANPO_APP_PATH
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped assets, with a stage table whose second to fifth rows play the first stage.
void makeAssets(const fs::path& dir) {
  const fs::path shipped = ZANPO_ASSET_DIR;
  fs::create_directories(dir / "textfile");
  for (const char* f : {"library", "db", "app.json", "settings.json"}) fs::create_symlink(shipped / f, dir / f);
  for (const char* f : {"hintData.txt", "stickerData.txt"}) fs::copy_file(shipped / "textfile" / f, dir / "textfile" / f);
  std::istringstream table(readAll(shipped / "textfile" / "stageData.txt"));
  std::ofstream out(dir / "textfile" / "stageData.txt", std::ios::binary);
  std::string line;
  for (int row = 0; std::getline(table, line); ++row) {
    if (row >= 2 && row <= 5) {
      // no, tag, title, then the first stage's tiles and buttons; the rest as it was.
      std::vector<std::string> cells;
      std::stringstream cs(line);
      for (std::string c; std::getline(cs, c, '\t');) cells.push_back(c);
      if (cells.size() >= 8) {
        cells[1] = "BREAK";
        cells[3] = "1";
        cells[4] = "1";
        cells[5] = cells[6] = cells[7] = "0";
      }
      line.clear();
      for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    }
    out << line << '\n';
  }
}
#endif

TEST(AdsPlay, FiveClearsTheResultAdFrameAndTheIdleInterstitialWithTheLocalServer) {
#ifndef ZANPO_APP_PATH
  GTEST_SKIP() << "built without the game executable";
#else
  devserver::PortalServer server;
  devserver::addPortalPageEndpoints(server, "zanpo");
  ASSERT_GT(server.start(), 0);
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("zanpo_ads_play_" + std::to_string(rd()));
  fs::create_directories(dir);
  makeAssets(dir / "assets");
  {
    std::ofstream s(dir / "local.json");
    s << "{\"domain\": \"127.0.0.1:" << server.port() << "\", \"scheme\": \"http\"}\n";
  }
  const std::string script = std::string(ZANPO_TEST_DATA_DIR) + "/plays/ads_five_clears.play";
  // A tall screen, as phones have: the banner lies below the stage's own art.
  std::string cmd = std::string("'") + ZANPO_APP_PATH + "' --headless --window 720x1440 --assets '" +
                    (dir / "assets").string() + "' --settings '" + (dir / "local.json").string() + "' --storage '" +
                    (dir / "storage").string() + "' --script '" + script + "' > '" + (dir / "out.txt").string() +
                    "' 2>&1";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << readAll(dir / "out.txt");
  int pages = 0;
  for (auto& r : server.requests())
    if (r.path == "/ad/zanpo/zanpo_fotter.php") ++pages;
  EXPECT_GE(pages, 2);
  server.stop();
  std::error_code ec;
  fs::remove_all(dir, ec);
#endif
}

}  // namespace
