// Start-up: the root's construction, the display size, the version, the mute flag, the
// settings file and the exit.
#include "shell_fixture.h"

#include <sqlite3.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/lib/SoundMaster.h"
#include "game/scenes/TitleScene.h"
#include "game/system/Ad.h"
#include "game/system/MyDB.h"
#include "game/system/MyTenjin.h"
#include "runtime/fakes.h"

using namespace shelltest;

namespace {
std::string storedText(const fs::path& db, const std::string& key) {
  sqlite3* h = nullptr;
  std::string out = "<none>";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM etc_data_zanpo WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      // SQLITE_TRANSIENT makes SQLite copy the key, so the binding does not depend on the lifetime
      // of the string.
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    // The statement must go before the connection, because sqlite3_close refuses to close while a
    // statement is open. After a failed prepare st is still null, and finalizing null does
    // nothing.
    sqlite3_finalize(st);
  }
  // A failed open can still hand back a handle, so the close stands outside the success branch.
  sqlite3_close(h);
  return out;
}

// Truncation lets a test rewrite the same path with shorter text and leave no old tail. The stream
// closes when the function returns, so the caller can read the complete file at once.
void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}
}  // namespace

// The design is 640 by 1120, a ratio of 1.75. A taller screen keeps the width and grows the
// height: 640 * 1920 / 1080 = 1137.8, cut to 1137. The height stops at 1270, where 1125x2436 would
// give 1385. A wider screen keeps the height and grows the width: 1120 * 1536 / 2048 = 840. With
// the Windows flag set the screen size plays no part.
TEST(ShellDisplay, SizeFollowsTheScreensAspect) {
  struct Case {
    const char* what;
    double w, h;
    bool windows;
    int dw, dh;
  } cases[] = {
      {"9:16", 1080, 1920, false, 640, 1137},
      {"3:4, wider than the design", 1536, 2048, false, 840, 1120},
      {"9:19.5, clamped", 1125, 2436, false, 640, 1270},
      {"exactly 1.75", 1280, 2240, false, 640, 1120},
      {"landscape window", 1280, 720, false, 1991, 1120},
      {"Windows keeps the design size", 1080, 1920, true, 640, 1120},
      {"Windows, wide screen", 1920, 1080, true, 640, 1120},
  };
  for (const Case& c : cases) {
    // The trace adds the row's name to a failure, since the expectations below are shared by the
    // whole table.
    SCOPED_TRACE(c.what);
    auto d = MainShori::displaySizeFor(c.w, c.h, c.windows);
    EXPECT_EQ(d.width, c.dw);
    EXPECT_EQ(d.height, c.dh);
  }
}

TEST(ShellStart, BuildsEveryManagerAndReadsTheDeviceAndVersion) {
  // A 9:16 screen makes the display 17 units taller than the design, so the height and the footer
  // position below differ from their design values.
  rt::DeviceFacts dev;
  dev.screenWidth = 1080;
  dev.screenHeight = 1920;
  Game game;
  game.start(dev);
  Main& m = *game.main;
  EXPECT_EQ(Main::getInstance(), &m);
  EXPECT_EQ(m.parent(), &game.runtime->stage());
  EXPECT_EQ(m.displayWidth, 640);
  EXPECT_EQ(m.displayHeight, 1137);
  EXPECT_EQ(m.displaynHeight, 1137);
  EXPECT_EQ(MainShori::STAGE_WIDTH, 1080);
  EXPECT_EQ(m.fps, 24);
  EXPECT_EQ(m.vNo, "1.0.0");
  EXPECT_TRUE(m.so && m.adManager && m.ad_fotter && m.ad_rectan_600 && m.videoRewards && m.myOptIn);
  EXPECT_TRUE(m.sceneController && m.myClickManager && m.pro && m.soundMaster && m.bitmapDataMaster);
  EXPECT_TRUE(m.textManager && m._tables && m.myShare && m.buttonManager && m.myFireBase && m.myTenjin && m.myDB);
  EXPECT_EQ(m.push_app_id, "pm-zanpo");
  // The idle and resume interstitials are off until the select scene starts.
  EXPECT_FALSE(m.adManager->interAdMC->getHouchiOn());
  EXPECT_FALSE(m.adManager->interAdMC->getChudanFukkiOn());
  // The idle limit is counted in frames, not seconds: 60 seconds at 24 fps is 1440 frames.
  EXPECT_EQ(m.adManager->houchiFPSCntMax, 60 * 24);
  // The footer banner touches the bottom edge of the displayed area.
  EXPECT_EQ(m.ad_fotter->adY, 1120 + (1137 - 1120) / 2 - 100);
  // A first run starts with sound on and marks the movie interstitial.
  EXPECT_EQ(m.getSoundNg(), 0);
  EXPECT_EQ(m.storeInt("useMovieInter"), 1);
  // The desktop has no consent service: the id is the empty text, at once.
  ASSERT_TRUE(m.myOptIn->idfa().has_value());
  EXPECT_EQ(*m.myOptIn->idfa(), "");
}

// The version must be a JSON string. A missing file, a number in its place and text that does not
// parse each give the empty version instead of an exception; the last write shows that the same
// path works once the value is valid.
TEST(ShellStart, AMissingDescriptorLeavesTheVersionEmpty) {
  EXPECT_EQ(MainShori::readVersion("/nonexistent/app.json"), "");
  fs::path p = fs::temp_directory_path() / "zanpo_shell_descriptor.json";
  writeFile(p, "{\"versionNumber\": 3}");
  EXPECT_EQ(MainShori::readVersion(p.string()), "");
  writeFile(p, "not json");
  EXPECT_EQ(MainShori::readVersion(p.string()), "");
  writeFile(p, "{\"versionNumber\": \"2.4.1\"}");
  EXPECT_EQ(MainShori::readVersion(p.string()), "2.4.1");
  fs::remove(p);
}

TEST(ShellStart, WithoutANamedDescriptorTheShippedOneIsRead) {
  Game game;
  // The empty hook changes nothing on the runtime before the root is built.
  game.start({}, [](rt::Runtime&) {});
  EXPECT_EQ(game.main->vNo, "1.0.0");
  std::vector<std::string> errors;
  GameSettings s = GameSettings::loadForApp(ZANPO_ASSET_DIR, "", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(MainShori::readVersion(s.app_descriptor), "1.0.0");
}

// By the rule for other systems 1080x2400 would give 640 * 2400 / 1080 = 1422, clamped to 1270, so
// a height of 1120 can only come from the Windows branch.
TEST(ShellStart, OnWindowsTheDisplayIsTheDesignSize) {
  rt::DeviceFacts dev;
  dev.os = "Windows 10";
  dev.screenWidth = 1080;
  dev.screenHeight = 2400;
  Game game;
  game.start(dev);
  EXPECT_EQ(game.main->displayWidth, 640);
  EXPECT_EQ(game.main->displayHeight, 1120);
}

// The first root stays the instance. A second one on the same runtime may be built without
// failing, but it gets neither a scene controller nor an ad manager, so code holding it must not
// use them.
TEST(ShellStart, ASecondMainLeavesTheFirstUntouched) {
  Game game;
  game.start();
  auto second = std::make_shared<Main>(*game.runtime);
  second->build(GameSettings{});
  EXPECT_EQ(Main::getInstance(), game.main.get());
  EXPECT_FALSE(second->sceneController);
  EXPECT_FALSE(second->adManager);
}

// The flag has two states: 5 becomes 1 and -3 becomes 0. The file is read right after each call,
// with no frame or flush between, so the setter has to write before it returns.
TEST(ShellStart, SoundNgClampsAndIsOnDiskAtOnce) {
  Game game;
  game.start();
  game.main->setSoundNg(5);
  EXPECT_EQ(game.main->getSoundNg(), 1);
  EXPECT_EQ(storedText(game.saveFile(), "soundFlg"), "1");
  game.main->setSoundNg(-3);
  EXPECT_EQ(game.main->getSoundNg(), 0);
  EXPECT_EQ(storedText(game.saveFile(), "soundFlg"), "0");
}

// The same Game is stopped and started again, so the second root has to take the flag from the
// save and not from memory.
TEST(ShellStart, TheStoredMuteFlagIsAppliedAtTheNextStart) {
  Game game;
  game.start();
  game.main->setSoundNg(1);
  game.stop();
  game.start();
  EXPECT_EQ(game.main->getSoundNg(), 1);
}

TEST(ShellStart, TheExitNoticeEndsTheAppWithCodeZero) {
  Game game;
  game.start();
  // Starting at -1 tells a handler that was never called from one called with 0.
  int code = -1;
  MainShori::exitHandler = [&](int c) { code = c; };
  game.runtime->lifecycle().exit();
  EXPECT_EQ(code, 0);
}

// Later files win key by key, also inside "device": the width comes from the first file and the
// manufacturer from the second. A value of the wrong type is reported and leaves the default, and
// an unreadable file does not stop the load.
TEST(ShellSettings, FilesLayerOverTheDefaultsAndBadValuesAreNamed) {
  fs::path dir = fs::temp_directory_path() / "zanpo_shell_settings";
  fs::create_directories(dir);
  writeFile(dir / "shipped.json", R"({"domain": "", "scheme": "https", "app_descriptor": "app.json",
                                       "device": {"screenWidth": 720, "screenHeight": 1280}})");
  writeFile(dir / "mine.json", R"({"domain": "127.0.0.1:8080", "scheme": "http", "privacy_url": 5,
                                    "device": {"manufacturer": "iOS"}})");
  writeFile(dir / "broken.json", "{ nope");
  std::vector<std::string> errors;
  GameSettings s = GameSettings::load(
      {(dir / "shipped.json").string(), (dir / "mine.json").string(), (dir / "broken.json").string(),
       (dir / "missing.json").string()},
      errors);
  EXPECT_EQ(s.domain, "127.0.0.1:8080");
  EXPECT_EQ(s.scheme, "http");
  EXPECT_EQ(s.privacy_url, "");
  // A relative descriptor path is resolved against the folder of the settings file that names it,
  // not the working directory.
  EXPECT_EQ(s.app_descriptor, (dir / "app.json").string());
  ASSERT_TRUE(s.device.has_value());
  EXPECT_EQ(s.device->screenWidth, 720);
  EXPECT_EQ(s.device->manufacturer, "iOS");
  // Errors come in file order, one for each problem. The count is asserted first because the lines
  // below index into the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("privacy_url"), std::string::npos);
  EXPECT_NE(errors[1].find("not valid JSON"), std::string::npos);
  EXPECT_NE(errors[2].find("cannot read"), std::string::npos);
  fs::remove_all(dir);
}

TEST(ShellSettings, TheShippedSettingsRunOffline) {
  std::vector<std::string> errors;
  GameSettings s = GameSettings::load({(fs::path(ZANPO_ASSET_DIR) / "settings.json").string()}, errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.domain, "");
  EXPECT_EQ(s.push_domain, "");
  EXPECT_EQ(s.analytics_domain, "");
  EXPECT_EQ(s.scheme, "https");
  // The device facts are the front end's: the shipped file carries none that would be ignored.
  EXPECT_FALSE(s.device);
  EXPECT_EQ(MainShori::readVersion(s.app_descriptor), "1.0.0");
  Game game;
  game.start();
  game.settle();
  // Start-up has run until it settled by now, so this also covers requests made after the first
  // frame.
  EXPECT_TRUE(game.runtime->fakeHttp()->sent().empty());
}
