#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/system/StoreValue.h"

class OneSQL;

// The save store: every persistent value of the game (progress, settings, counters) as
// named values in one table of the save database. Everyone holds it as `so` of Main, reads
// and writes `data` by key and calls flush() right after setting keys.
//
//   auto& so = *Main::getInstance()->so;
//   so["tutorial"] = 1;          // or so.data["tutorial"] = 1
//   so.flush();
//   int t = so.get("tutorial").toInt();   // after a restart this reads the text "1"
//
// Storage failures never reach the caller: the engine shows its full-screen panel and the
// store then writes nothing more in this run.
class MySqlLite {
 public:
  // The store of a prefix (the app uses Main::appPrefix, "zanpo"). The first call builds and
  // loads it (opening the database files on the way); later calls return the same store.
  static std::shared_ptr<MySqlLite> getLocal(const std::string& prefix);
  // The first store opened in this run, or nullptr.
  static std::shared_ptr<MySqlLite> getInstance();
  // Closes every connection and forgets the stores and the engine, as the end of a run
  // does; the next getLocal starts a new run. The game itself never calls it.
  static void shutdown();

  ~MySqlLite();
  MySqlLite(const MySqlLite&) = delete;
  MySqlLite& operator=(const MySqlLite&) = delete;

  // Named values. Nothing reaches the table before flush(). Assign null to have the row
  // deleted; a key whose value is absent (for instance one only read through operator[])
  // counts as not set and is left alone; a key erased from the map keeps its row.
  std::map<std::string, StoreValue> data;

  StoreValue& operator[](const std::string& key) { return data[key]; }
  // Reads a key without adding it: absent when never set.
  const StoreValue& get(const std::string& key) const;

  // Writes every change made since the last flush, in one transaction.
  void flush();

  // Copies the save file over the backup file when anything was written since the last
  // copy. The scene switch calls it (curtain frame 10) and so does the transfer before it
  // uploads.
  void backupEXE();
  // True when a row was written since the last backup copy.
  bool backupDue() const;
  // True once a storage failure froze the store for this run (nothing is written).
  bool isFrozen() const;
  // The backup file's bytes, for the save-data transfer's upload; nullopt when unreadable.
  std::optional<std::string> readBackupFile() const;

  const std::string& appPrefix() const { return appPrefix_; }
  OneSQL& engine() const { return *engine_; }

 private:
  MySqlLite(std::string prefix, std::shared_ptr<OneSQL> engine);
  void load();

  std::string appPrefix_;
  std::shared_ptr<OneSQL> engine_;
  // By key, what the table holds, as last loaded or written (lists as deep copies).
  std::map<std::string, StoreValue> dataLast_;
  std::string tableName_;
  std::string insertSql_, updateSql_, deleteSql_;
};
