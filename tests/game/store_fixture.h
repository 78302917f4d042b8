#pragma once
// Shared set-up of the save store tests: real database files in a fresh temporary folder,
// and "runs" of the game that can be ended and started again on the same files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "game/main/Main.h"
#include "game/system/MySqlLite.h"
#include "game/system/OneSQL.h"
#include "game/system/SaveErrorPanel.h"
#include "runtime/directory_file_system.h"
#include "runtime/runtime.h"

namespace storetest {

namespace fs = std::filesystem;

struct Row {
  std::string value;
  std::string type;
  bool operator==(const Row&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{value=\"" << r.value << "\", type=\"" << r.type << "\"}";
}

// Rows of a store table read with a connection of the test's own.
inline std::map<std::string, Row> readRows(const std::string& dbPath, const std::string& table = "etc_data_zanpo") {
  std::map<std::string, Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << dbPath;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  std::string sql = "SELECT key, value, type FROM " + table;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto text = [&](int c) {
        auto t = sqlite3_column_text(st, c);
        return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st, c))) : std::string("<NULL>");
      };
      rows[text(0)] = {text(1), text(2)};
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Runs one SQL text on a database file with a connection of the test's own.
inline bool execOn(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

inline bool databaseIsHealthy(const std::string& dbPath) {
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      auto t = sqlite3_column_text(st, 0);
      ok = t && std::string(reinterpret_cast<const char*>(t)) == "ok";
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return ok;
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void setModifiedTime(const fs::path& p, fs::file_time_type t) { fs::last_write_time(p, t); }

// One run of the game: a runtime on the two folders, a Main, and the store.
struct GameRun {
  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<rt::DirectoryFileSystem> files;
  std::shared_ptr<Main> main;
  std::shared_ptr<MySqlLite> so;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zanpo_store_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    install = root / "install";
    storage = root / "storage";
    fs::create_directories(install / "db");
    fs::create_directories(storage);
    // The shipped master database, as the game ships it.
    fs::copy_file(fs::path(ZANPO_ASSET_DIR) / "db" / "zanpoDB_Master.db", install / "db" / "zanpoDB_Master.db");
  }

  void TearDown() override {
    end();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Builds the runtime and Main; `beforeOpen` may inject faults before the store opens.
  MySqlLite& start(std::function<void(GameRun&)> beforeOpen = {}) {
    end();
    game.runtime = std::make_unique<rt::Runtime>();
    game.files = std::make_shared<rt::DirectoryFileSystem>(install.string(), storage.string());
    game.runtime->setFiles(game.files);
    game.runtime->trace().setRecording(true);
    game.main = std::make_shared<Main>(*game.runtime);
    if (beforeOpen) beforeOpen(game);
    game.so = MySqlLite::getLocal(Main::appPrefix);
    game.main->so = game.so;
    return *game.so;
  }

  // The end of a run: every connection closed.
  void end() {
    if (!game.runtime) return;
    game.so.reset();
    if (game.main) game.main->so.reset();
    MySqlLite::shutdown();
    game.main.reset();
    game.runtime.reset();
    game.files.reset();
  }

  MySqlLite& restart() {
    end();
    return start();
  }

  // A first run that stores `value` under "progress" and makes the backup copy.
  void saveWithBackup(const std::string& value) {
    MySqlLite& so = start();
    so["progress"] = value;
    so["padding"] = std::string(20000, 'p');  // several pages, so that a cut file is broken
    so.flush();
    so.backupEXE();
    end();
  }
  // Makes the save newer (or older) than the backup.
  void ageSave(bool newerThanBackup) {
    auto backupTime = fs::last_write_time(backupPath());
    setModifiedTime(savePath(), backupTime + (newerThanBackup ? std::chrono::hours(1) : -std::chrono::hours(1)));
  }

  std::string savePath() const { return (storage / "zanpoDB.db").string(); }
  std::string backupPath() const { return (storage / "zanpoDB_BACKUP.db").string(); }
  std::string brokenPath() const { return (storage / "zanpoDB_BROKEN.db").string(); }
  std::map<std::string, Row> rows() const { return readRows(savePath()); }

  // Trace lines of this run without their frame numbers.
  std::vector<std::string> traceLines() const {
    std::vector<std::string> out;
    for (auto& l : game.runtime->trace().lines()) out.push_back(l.substr(l.find(' ') + 1));
    return out;
  }

  // The panel when it is on the display, else nullptr.
  SaveErrorPanel* shownPanel() const {
    auto engine = OneSQL::current();
    if (!engine || !engine->panel()) return nullptr;
    return engine->panel()->parent() ? engine->panel() : nullptr;
  }

  fs::path root, install, storage;
  GameRun game;
};

}  // namespace storetest
