#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/system/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;
class SaveErrorPanel;

class Main;
namespace rt {
class Runtime;
class FileSystem;
class Stage;
class DisplayObject;
}  // namespace rt

// The engine under the save store: it names and places the three database files (save and
// backup in the storage folder, the shipped master in the install folder), opens the
// connections, refuses to start without enough free storage or without the master file,
// repairs a save that does not open by one automatic restore from the backup, keeps the
// backup current, runs statements under a guard and, on any failure, shows a full-screen
// panel that freezes the store for the rest of the run. One engine per run.
//
// The files stay in SQLite's rollback-journal mode, so that a whole-file copy made while no
// transaction is open is a consistent database.
class OneSQL {
 public:
  enum class Conn { Write, Read, Master };
  // A fetched row: column name -> text (nullopt for SQL NULL).
  using Row = std::map<std::string, std::optional<std::string>>;

  // Free storage needed to start.
  static constexpr std::int64_t kMinFreeBytes = 50000000;
  // Where the shipped master file lies inside the install folder.
  inline static const std::string kMasterFolder = "db/";
  // How long a connection waits for a save that another process holds locked before it
  // gives up (a busy save is not a broken one). Tests shorten it.
  inline static int busyWaitMs = 3000;

  // The engine of this run; the first call builds it with `prefix`.
  static std::shared_ptr<OneSQL> getInstance(const std::string& prefix);
  // The engine if built, else nullptr.
  static std::shared_ptr<OneSQL> current();
  // Closes the connections and forgets the engine (end of a run).
  static void shutdown();
  // False when the engine was built for a Main or runtime that is gone (tests start a new
  // run with a new Main; the store then starts afresh).
  bool belongsToCurrentRun() const;

  ~OneSQL();
  OneSQL(const OneSQL&) = delete;
  OneSQL& operator=(const OneSQL&) = delete;

  // --- flags
  // 0 normal; 1 read connection failed; 2 write connection failed; 3 master failed;
  // 4 a panel is shown. Anything but 0 freezes the engine.
  int openErrFlg = 0;
  int backUpupdFlg = 0;  // the backup is due
  int firstFLg = 0;      // the backup file did not exist at build
  int autoRekabari = 0;  // the automatic restore was tried in this run
  int backFlg = 0;       // the restore button has run
  int flushFlg = 0;      // a flush holds its transaction open

  bool isFrozen() const { return openErrFlg != 0; }
  bool isWriteOpen() const { return connIns_ != nullptr; }

  // --- connections
  void _open();
  void _close();

  // The guarded statement: binds `params` by position, runs `sql` on `conn`, and keeps its
  // rows as the result cursor. On failure shows the panel (and returns false).
  bool execute_in(Conn conn, const std::string& sql, const std::vector<std::string>& params = {});
  // The next row of the result cursor, or nothing.
  std::optional<Row> fetch();

  // --- the store's flush (one transaction of named-parameter writes)
  bool beginFlush();
  // Runs one prepared write statement with :key, :value, :type bound (value/type only when
  // the statement names them). On failure rolls the transaction back, shows the panel and
  // returns false; the flush must then stop.
  bool flushWrite(const std::string& sql, const std::string& key, const std::string* value,
                  const std::string* type);
  bool commitFlush();

  // --- backup and restore
  void backupEXE();
  // The restore button's action: only the first call in a run does anything.
  void _backup();
  std::optional<std::string> readBackupFile() const;

  // --- the panel
  void disp_err_pop(const std::string& message, const std::string& buttonText = "",
                    std::function<void()> action = {});
  SaveErrorPanel* panel() const { return panel_.get(); }
  std::shared_ptr<SaveErrorPanel> panelPtr() const { return panel_; }

  // --- file names (relative to their roots)
  const std::string& saveFile() const { return saveFile_; }
  const std::string& backupFile() const { return backupFile_; }
  const std::string& masterFile() const { return masterFile_; }
  // The save file a restore replaced is kept under this name.
  const std::string& brokenFile() const { return brokenFile_; }

  // --- texts
  // "2024年3月5日 9時7分3秒" (local time, no leading zeros); empty when the file is missing.
  std::string fileDateToString(const std::string& storageFile) const;
  static std::string dateText(double unixSeconds);
  // 1234567 -> "1,234,567".
  static std::string numberFormat(std::int64_t n);

  // --- value encoding
  static bool isArray(const StoreValue& v);
  // Text form of a list and its type code ("A", "AA" or a vector code). Replaces absent,
  // NaN and "undefined" elements in place (by the empty text; by 0 in a number vector).
  static std::string arrayTOcsv(StoreValue& list, std::string& typeOut);
  // The cells of one inner list, each followed by a TAB.
  static std::string arrayTOcsv2(StoreValue& inner);
  static StoreValue csvToArray(const std::string& text, const std::string& type);
  static StoreValue csvToVector(const std::string& text, const std::string& type);
  // "VI", "VVS", ... for a vector; empty for anything else.
  static std::string getVectorPrefix(const StoreValue& v);
  // The vector kind of a code: false when the code is no vector code.
  static bool getVectorClass(const std::string& code, StoreValue::VectorOf& of, bool& nested);
  // The text of one scalar element inside a list.
  static std::string elementText(const StoreValue& v);

 private:
  explicit OneSQL(const std::string& prefix);
  void build();
  rt::FileSystem* files() const;
  rt::Runtime* rtm() const;
  bool isWindows() const;

  enum class Opened { Ok, Broken, Busy };
  Opened openConnection(Conn which);
  // What a database holds: nothing at all, some other program's tables, or this store.
  enum class Content { Nothing, Foreign, Store };
  Content contentOf(sqlite3* db) const;
  // A save that opens but holds no store is replaced by the backup when that holds one.
  void replaceSaveWithoutStore();
  void showInUse();
  void closeConnection(sqlite3*& db);
  void closeSaveConnections();
  // SQLITE_OK for a healthy database, SQLITE_BUSY when another process holds it locked past
  // the wait, SQLITE_CORRUPT for anything else.
  int probe(sqlite3* db) const;
  void showSqlError(sqlite3* db, int rc, const std::string& sql, const std::string& errmsg = "");
  void showOpenFailure();

  // Atomic whole-file copy inside the storage folder: temp file, sync, rename.
  bool copyStorageFile(const std::string& from, const std::string& to);
  // Replaces the save file by a copy of the backup, keeping the replaced save beside it.
  bool restoreSaveFromBackup();
  bool journalBeside(const std::string& storageFile) const;

  std::string prefix_;
  std::string saveFile_, backupFile_, masterFile_, brokenFile_;
  sqlite3* connIns_ = nullptr;
  sqlite3* conn_ = nullptr;
  sqlite3* connMaster_ = nullptr;
  bool writeOpenedOnce_ = false;
  bool busy_ = false;  // a save connection found the file locked by another process
  std::vector<Row> cursor_;
  std::size_t cursorPos_ = 0;
  std::map<std::string, sqlite3_stmt*> writeStatements_;
  std::shared_ptr<SaveErrorPanel> panel_;
  rt::Runtime* runtime_ = nullptr;
  std::weak_ptr<rt::Stage> stageToken_;
  const Main* builtFor_ = nullptr;
  std::weak_ptr<rt::DisplayObject> mainToken_;
  bool hadMainToken_ = false;
  std::uint64_t raiseHandler_ = 0;
  // What the next panel is about, for the trace.
  std::string panelKind_;
};
