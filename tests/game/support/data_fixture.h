#pragma once
// A small game for the data-table and play-data tests: a runtime on a manual clock, real
// files under a temporary folder (the three data tables and a master database in the
// install folder, the save database in the storage folder) and a Main holding only the data
// managers. start()/stop() make one run of the app; restart() is a second start of the same
// save.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/TextManager.h"
#include "game/main/Main.h"
#include "game/system/MyFireBase.h"
#include "game/system/MySqlLite.h"
#include "runtime/directory_file_system.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"

namespace datafix {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string shippedText(const std::string& name) {
  return readFile(fs::path(ZANPO_ASSET_DIR) / "textfile" / name);
}

// One stored row: value text and type code.
struct Row {
  std::string value;
  std::string type;
  bool operator==(const Row&) const = default;
};
using Rows = std::map<std::string, Row>;

class Game {
 public:
  // `shipped` copies the three shipped tables into the install folder.
  explicit Game(bool shipped = true) {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zanpo_data_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(install() / "textfile");
    fs::create_directories(storage());
    // An empty but valid master database.
    fs::create_directories(install() / "db");
    sqlite3* db = nullptr;
    sqlite3_open((install() / "db" / "zanpoDB_Master.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS m (k TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (shipped)
      for (const char* f : {"stageData.txt", "hintData.txt", "stickerData.txt"}) setText(f, shippedText(f));
  }
  ~Game() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path install() const { return dir_ / "install"; }
  fs::path storage() const { return dir_ / "storage"; }
  fs::path saveFile() const { return storage() / "zanpoDB.db"; }

  void setText(const std::string& name, const std::string& text) { writeFile(install() / "textfile" / name, text); }
  void removeText(const std::string& name) { fs::remove(install() / "textfile" / name); }

  // One start of the app with the data managers: store, play data, tables, the three loads,
  // analytics, then the first-run set-up. Nothing parses the tables yet.
  void start(bool withStore = true) {
    runtime = std::make_unique<rt::Runtime>();
    runtime->trace().setRecording(true);
    files = std::make_shared<rt::DirectoryFileSystem>(install().string(), storage().string());
    files->setFreeSpaceOverride(std::int64_t(1) << 32);
    runtime->setFiles(files);
    main = std::make_shared<Main>(*runtime);
    if (withStore) main->so = MySqlLite::getLocal(Main::appPrefix);
    main->myFireBase = std::make_shared<MyFireBase>();
    main->pro = std::make_shared<Pro>(main.get());
    main->bitmapDataMaster = std::make_shared<BitmapDataMaster>(main.get());
    main->_tables = std::make_shared<Tables>();
    main->textManager = std::make_shared<TextManager>();
    for (const char* f : {"stageData.txt", "hintData.txt", "stickerData.txt"}) main->textManager->addFile(f);
    main->pro->createPlayData();
  }
  void stop() {
    main.reset();
    MySqlLite::shutdown();
    runtime.reset();
    files.reset();
  }
  void restart() {
    stop();
    start();
  }

  Pro& pro() { return *main->pro; }
  Tables& tables() { return *main->_tables; }
  MySqlLite& so() { return *main->so; }

  // Every row of the save table, read straight from the file.
  Rows rows() const {
    Rows out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(saveFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value, type FROM etc_data_zanpo", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) {
          const unsigned char* t = sqlite3_column_text(st, i);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out[text(0)] = Row{text(1), text(2)};
      }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }

  // Trace lines of the analytics wrapper ("send" or "drop"), as "<what> <event name>".
  std::vector<std::string> analytics() const {
    std::vector<std::string> out;
    for (const auto& line : runtime->trace().lines()) {
      for (const char* what : {"analytics.send", "analytics.drop"}) {
        auto at = line.find(std::string(" ") + what + " ");
        if (at == std::string::npos) continue;
        auto name = line.find("name=", at);
        if (name == std::string::npos) continue;
        std::string rest = line.substr(name + 5);
        out.push_back(std::string(what).substr(10) + " " + rest.substr(0, rest.find(' ')));
      }
    }
    return out;
  }

  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<rt::DirectoryFileSystem> files;
  std::shared_ptr<Main> main;

 private:
  fs::path dir_;
};

// Element i of a stored one-level list ("A"): the text between the i-th and (i+1)-th LF.
inline std::vector<std::string> listCells(const std::string& value) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : value) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  return out;
}

}  // namespace datafix
