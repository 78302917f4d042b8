/*
 * Runs the SQLite side of the save store: it opens the save file twice (for writing and for
 * reading) and the master data once, and turns lists into text cells and back. build() checks the
 * storage folder before _open() connects, and a broken, missing or foreign save is replaced from
 * the backup where that can be done. A flush goes through beginFlush, flushWrite for each row and
 * commitFlush on the write connection. Failures that the player must know of end in disp_err_pop,
 * which sets openErrFlg to 4; from then on the engine is frozen and its statements are refused.
 */
#include "game/system/OneSQL.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "game/main/Main.h"
#include "game/system/SaveErrorPanel.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

std::shared_ptr<OneSQL> g_engine;

const char* const kTwoSteps =
    "<br> 【手順その１】<br>アプリを再起動してください。<br>"
    "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>";

// Tells which array elements are written as empty text: absent ones, NaN and the text "undefined".
// Null is not among them; it is written as the text "null".
bool needsBlank(const StoreValue& v) {
  return v.isAbsent() || (v.isNumber() && std::isnan(v.numberValue())) ||
         (v.isText() && v.textValue() == "undefined");
}

// Each separator ends a piece, so "a\nb\n" gives "a" and "b", a lone "\n" gives one empty piece,
// and text without a separator gives none. This is how an empty list stays distinct from a list of
// one empty text.
std::vector<std::string> splitDroppingLast(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == sep) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The piece after the last separator is dropped (it is empty for well-formed text).
  return pieces;
}

// Plain arrays carry no element types in the table, so only the two boolean words get their type
// back. A number written as 5 returns as the text "5".
StoreValue decodeArrayCell(const std::string& piece) {
  if (piece == "true") return StoreValue(true);
  if (piece == "false") return StoreValue(false);
  return StoreValue(piece);
}

StoreValue decodeVectorCell(StoreValue::VectorOf of, const std::string& piece) {
  using V = StoreValue::VectorOf;
  switch (of) {
    case V::Int: return StoreValue(storeToInt32(storeTextToNumber(piece)));
    // The cast to unsigned works modulo 2^32: an int32 of -1 becomes 4294967295.
    case V::UInt: return StoreValue(static_cast<std::uint32_t>(storeToInt32(storeTextToNumber(piece))));
    case V::Number: return StoreValue(storeTextToNumber(piece));
    case V::Text:
      if (piece == "null" || piece == "undefined") return StoreValue(nullptr);
      return StoreValue(piece);
    case V::Boolean:
      // Any text outside these four counts as true, "0" included.
      return StoreValue(!(piece == "false" || piece == "null" || piece == "undefined" || piece.empty()));
  }
  return StoreValue(piece);
}

// Puts a vector element into its element type before it is written; NaN in a number
// vector and "undefined" in a text vector are blanked as in arrays.
void normaliseVectorElement(StoreValue::VectorOf of, StoreValue& e) {
  using V = StoreValue::VectorOf;
  // A number vector has no blank of its own, so absent and NaN elements become 0 here, where a
  // plain array would get empty text.
  if (of == V::Number && (e.isAbsent() || (e.isNumber() && std::isnan(e.numberValue())))) {
    e = StoreValue(0);
    return;
  }
  if (of == V::Text && e.isText() && e.textValue() == "undefined") {
    e = StoreValue("");
    return;
  }
  e = StoreValue::toElement(of, e);
}

// Pushes a file, or the entries of a directory, out to the disk. It is best effort: a path that
// cannot be opened is skipped and the caller is not told.
void fsyncPath(const std::string& path, bool directory) {
  int fd = ::open(path.c_str(), O_RDONLY | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// No text of the maker's says this; it is written in the tone of the panels beside it.
const char* const kFolderUnreadable =
    "セーブデータの保存先フォルダを読み込めませんでした。<br>"
    "フォルダの読み書きの権限を確かめてから、アプリを再起動してください。";

const char* const kInUse =
    "セーブデータをほかのアプリが使用中のため、読み込めませんでした。<br>"
    "ほかに起動しているゲームを終了してから、アプリを再起動してください。";

// The low byte of an extended SQLite code is its primary code. For example SQLITE_IOERR_WRITE is
// 778, and 778 & 0xff is 10, which is SQLITE_IOERR.
bool isStorageWriteFailure(int extendedCode) {
  int primary = extendedCode & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

}  // namespace

// --- lifetime -------------------------------------------------------------------------

std::shared_ptr<OneSQL> OneSQL::getInstance(const std::string& prefix) {
  // Only the first call uses the prefix; later calls return the existing engine whatever they
  // pass. g_engine is set before build() runs, so current() already finds the engine while it is
  // being built.
  if (!g_engine) {
    g_engine.reset(new OneSQL(prefix));
    g_engine->build();
  }
  return g_engine;
}

std::shared_ptr<OneSQL> OneSQL::current() { return g_engine; }

// Ends the run for the engine even when others still hold it. The connections are closed and the
// frame handler and panel removed while the runtime can still be reached; only then is runtime_
// cleared, after which rtm() gives nullptr and the destructor leaves the frames alone.
void OneSQL::shutdown() {
  if (!g_engine) return;
  auto engine = std::move(g_engine);
  g_engine.reset();
  engine->closeConnection(engine->connIns_);
  engine->closeConnection(engine->conn_);
  engine->closeConnection(engine->connMaster_);
  if (rt::Runtime* r = engine->rtm()) {
    if (engine->raiseHandler_) r->frames().removeHandler(engine->raiseHandler_);
    r->stage().removeChild(engine->panel_.get());
  }
  engine->raiseHandler_ = 0;
  engine->runtime_ = nullptr;
  // A store someone still holds writes nothing more in this run.
  engine->openErrFlg = 4;
}

OneSQL::OneSQL(const std::string& prefix)
    : prefix_(prefix),
      saveFile_(prefix + "DB.db"),
      backupFile_(prefix + "DB_BACKUP.db"),
      masterFile_(kMasterFolder + prefix + "DB_Master.db"),
      brokenFile_(prefix + "DB_BROKEN.db") {
  if (Main* main = Main::getInstance()) {
    builtFor_ = main;
    mainToken_ = main->weak_from_this();
    hadMainToken_ = !mainToken_.expired();
    runtime_ = &main->runtime();
    // runtime_ is a plain pointer and cannot show that its runtime has gone. The weak reference to
    // the stage stands in for that: once it expires, rtm() returns nullptr.
    stageToken_ = runtime_->stagePtr();
  }
}

rt::Runtime* OneSQL::rtm() const {
  // The runtime of the run that built the engine, while it lives.
  if (!runtime_ || stageToken_.expired()) return nullptr;
  return runtime_;
}

// Tells an engine of the present run from one left over by an earlier Main. An engine built
// without a Main belongs to a run as long as there is still none.
bool OneSQL::belongsToCurrentRun() const {
  Main* main = Main::getInstance();
  if (main != builtFor_) return false;
  if (!main) return true;
  if (rtm() == nullptr) return false;
  // A Main made by make_shared is known by its weak reference (a new one may reuse the
  // address); one made otherwise only by its address.
  if (!hadMainToken_) return true;
  auto token = mainToken_.lock();
  return token && token.get() == static_cast<rt::DisplayObject*>(main);
}

OneSQL::~OneSQL() {
  closeConnection(connIns_);
  closeConnection(conn_);
  closeConnection(connMaster_);
  // The runtime may have been destroyed before the last holder lets go of the engine, so it is
  // asked for through rtm() first.
  if (rtm() && raiseHandler_) rtm()->frames().removeHandler(raiseHandler_);
}

rt::FileSystem* OneSQL::files() const {
  rt::Runtime* r = rtm();
  if (!r || !r->hasFiles()) return nullptr;
  return &r->files();
}

bool OneSQL::isWindows() const {
  rt::Runtime* r = rtm();
  return r && r->device().os.find("Windows") != std::string::npos;
}

// The order matters: free space and the folder lock are checked before the save file is copied or
// opened, so a run that must not save leaves the save and backup as they are. A panel shown on the
// way freezes the engine, which makes the later steps do nothing.
void OneSQL::build() {
  panel_ = std::make_shared<SaveErrorPanel>();
  rt::FileSystem* fs = files();
  if (!fs) {
    rt::logMessage("save store: no file system, nothing will be saved in this run");
    openErrFlg = 4;
    return;
  }
  // Noted now, because _open() makes the first backup copy only if there was no backup when the
  // run began.
  if (!fs->exists(rt::FileRoot::Storage, backupFile_)) firstFLg = 1;

  std::int64_t freeBytes = fs->freeSpace(rt::FileRoot::Storage);
  if (freeBytes < 0) {
    // Not known to be short: the files themselves tell whether they can be used.
    rt::logMessage("save store: the free space of the storage folder is unknown; going on");
  } else if (freeBytes < kMinFreeBytes) {
    panelKind_ = "free_space";
    disp_err_pop(std::string("空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：") +
                 numberFormat(freeBytes) + " byte");
    return;
  }

  // One copy of the game at a time on a storage folder: a second one would roll the first
  // one's saves back with its backups, or take its locked save for a broken one.
  switch (fs->holdLock(rt::FileRoot::Storage, prefix_ + ".lock").state) {
    case rt::FileSystem::Lock::State::Held:
      break;
    case rt::FileSystem::Lock::State::InUse:
      rt::logMessage("save store: another copy of the game is using the storage folder; nothing is saved in this run");
      showInUse();
      return;
    case rt::FileSystem::Lock::State::Unavailable: {
      // Not another copy: the folder itself cannot be used (its rights, a file in the way).
      std::string folder = std::filesystem::path(fs->nativePath(rt::FileRoot::Storage, prefix_ + ".lock")).parent_path();
      rt::logMessage("save store: the storage folder " + folder + " cannot be read or written; nothing is saved in this run");
      panelKind_ = "folder_unreadable";
      disp_err_pop(kFolderUnreadable);
      return;
    }
  }

  // On Windows a missing master file is no failure here, since openConnection creates it there.
  if (!fs->exists(rt::FileRoot::Install, masterFile_) && !isWindows()) {
    panelKind_ = "master_missing";
    disp_err_pop("マスターデータが存在しません");
  }

  // A save file that is gone while its backup is there (removed by hand, or lost between
  // the two steps of a restore) comes back from the backup rather than starting afresh.
  if (!isFrozen() && !fs->exists(rt::FileRoot::Storage, saveFile_) &&
      fs->exists(rt::FileRoot::Storage, backupFile_)) {
    rt::logMessage("save store: save file missing, taking the backup");
    if (!journalBeside(backupFile_) && copyStorageFile(backupFile_, saveFile_))
      rtm()->trace().event("store.restore", {{"how", "missing"}});
  }

  _open();
  // The content can only be judged through an open connection, so this follows _open(). It is
  // skipped when opening ended in a panel.
  if (!isFrozen()) replaceSaveWithoutStore();
}

// Sorts a database into one that has this prefix's table (Store), one without tables (Nothing) and
// any other (Foreign). Two tables of other names give the counts 2 and 0, hence Foreign. A query
// that fails also gives Foreign.
OneSQL::Content OneSQL::contentOf(sqlite3* db) const {
  sqlite3_stmt* st = nullptr;
  // sum() over no rows is NULL, and coalesce turns that into 0 for a database without tables.
  const std::string sql = "SELECT count(*), coalesce(sum(name = 'etc_data_" + prefix_ +
                          "'), 0) FROM sqlite_master WHERE type = 'table'";
  Content out = Content::Foreign;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    if (sqlite3_column_int(st, 1) > 0) out = Content::Store;
    else if (sqlite3_column_int(st, 0) == 0) out = Content::Nothing;
  }
  sqlite3_finalize(st);
  return out;
}

// A save that opens but holds no store (a file cut to nothing, or some other database) is as
// broken as garbage: a new game started on it would be copied over the backup at the first
// scene change. The backup comes back instead, and the odd file is kept as the broken copy.
void OneSQL::replaceSaveWithoutStore() {
  rt::FileSystem* fs = files();
  if (!fs || !connIns_) return;
  Content save = contentOf(connIns_);
  if (save == Content::Store) return;

  // The backup is opened read-only and must pass both the page check and the content check before
  // the save is given up for it. A backup with a filled journal beside it is not even opened.
  bool backupHoldsStore = false;
  std::string backupPath = fs->nativePath(rt::FileRoot::Storage, backupFile_);
  if (fs->exists(rt::FileRoot::Storage, backupFile_) && !journalBeside(backupFile_) && !backupPath.empty()) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(backupPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, busyWaitMs);
      backupHoldsStore = probe(db) == SQLITE_OK && contentOf(db) == Content::Store;
    }
    // SQLite can hand out a handle even when opening fails, so it is closed on every path; closing
    // a null handle does nothing.
    sqlite3_close_v2(db);
  }
  const char* how = save == Content::Nothing ? "empty" : "foreign";
  if (backupHoldsStore) {
    rt::logMessage(std::string("save store: the save file holds no saved game (") + how + "); restoring the backup");
    closeSaveConnections();
    if (restoreSaveFromBackup()) rtm()->trace().event("store.restore", {{"how", how}});
    else rt::logMessage("save store: restoring the backup failed");
    // Restoring needed the save connections closed. They are opened again whether it worked or
    // not; the master connection was left open and is kept.
    _open();
    return;
  }
  // A save without any tables gets past this point unchanged and serves as the start of a new
  // game.
  if (save == Content::Foreign) {
    // Not this game's file, and nothing to restore: keep it aside and start afresh.
    rt::logMessage("save store: the save file is some other database; kept as the broken copy, starting a new save");
    closeSaveConnections();
    // A journal left from an earlier broken copy would otherwise lie beside the newly renamed file
    // and be taken for its own.
    fs->remove(rt::FileRoot::Storage, brokenFile_ + "-journal");
    if (fs->rename(rt::FileRoot::Storage, saveFile_, brokenFile_)) rtm()->trace().event("store.set_aside");
    _open();
  }
}

void OneSQL::showInUse() {
  panelKind_ = "in_use";
  disp_err_pop(kInUse);
}

// --- connections ----------------------------------------------------------------------

int OneSQL::probe(sqlite3* db) const {
  // Opening is lazy: a garbage or cut-short file opens without complaint. Reading every
  // page tells a healthy database from a broken one.
  sqlite3_stmt* st = nullptr;
  int prc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (prc != SQLITE_OK) {
    sqlite3_finalize(st);
    return (prc & 0xff) == SQLITE_BUSY ? SQLITE_BUSY : SQLITE_CORRUPT;
  }
  int rows = 0;
  bool ok = true;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++rows;
    const unsigned char* t = sqlite3_column_text(st, 0);
    if (!t || std::string(reinterpret_cast<const char*>(t)) != "ok") ok = false;
  }
  sqlite3_finalize(st);
  if ((rc & 0xff) == SQLITE_BUSY) return SQLITE_BUSY;
  // A healthy database answers with exactly one row, "ok". Several rows, another text or a step
  // that ends in an error count as corrupt.
  return ok && rc == SQLITE_DONE && rows == 1 ? SQLITE_OK : SQLITE_CORRUPT;
}

// Opens and checks one connection and stores it in its slot only when it is healthy. The slot must
// be empty beforehand, since a handle still in it would be overwritten and lost.
OneSQL::Opened OneSQL::openConnection(Conn which) {
  rt::FileSystem* fs = files();
  if (!fs) return Opened::Broken;
  sqlite3** slot = which == Conn::Write ? &connIns_ : which == Conn::Read ? &conn_ : &connMaster_;
  std::string path = which == Conn::Master ? fs->nativePath(rt::FileRoot::Install, masterFile_)
                                           : fs->nativePath(rt::FileRoot::Storage, saveFile_);
  if (path.empty()) return Opened::Broken;
  int flags = SQLITE_OPEN_READONLY;
  if (which == Conn::Write || (which == Conn::Master && isWindows()))
    flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (which == Conn::Master && isWindows()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  }
  sqlite3* db = nullptr;
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's lock on the connection, so a connection must not be
  // used by two threads at the same time.
  int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // A save that another process is writing is waited for, a bounded time.
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, busyWaitMs);
  int health = rc == SQLITE_OK ? probe(db) : SQLITE_CORRUPT;
  if (health != SQLITE_OK) {
    sqlite3_close_v2(db);
    return health == SQLITE_BUSY ? Opened::Busy : Opened::Broken;
  }
  if (which == Conn::Write) {
    // Rollback journal, synced: a whole-file copy between transactions is a consistent
    // database, and a killed write rolls back at the next open.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  }
  *slot = db;
  return Opened::Ok;
}

void OneSQL::closeConnection(sqlite3*& db) {
  if (!db) return;
  // The cached statements belong to the write connection. They are finalized first, because
  // sqlite3_close_v2 keeps a connection alive behind the scenes while statements on it remain, and
  // the save file would stay open during a rename or copy.
  if (db == connIns_) {
    for (auto& [sql, st] : writeStatements_) sqlite3_finalize(st);
    writeStatements_.clear();
  }
  sqlite3_close_v2(db);
  db = nullptr;
}

void OneSQL::closeSaveConnections() {
  closeConnection(connIns_);
  closeConnection(conn_);
}

// Opens whichever connections are missing and deals with failure. The loop runs a second time only
// after an automatic restore, and autoRekabari allows one of those per engine, so it ends after
// two passes at most.
void OneSQL::_open() {
  while (!isFrozen()) {
    busy_ = false;
    auto open = [&](Conn which) {
      Opened r = openConnection(which);
      if (r == Opened::Busy) busy_ = true;
      return r == Opened::Ok;
    };
    // The write connection comes first: it may create the save file, while the read connection is
    // read-only and needs the file to be there.
    if (!connIns_) {
      if (!open(Conn::Write)) {
        openErrFlg = 2;
      } else if (!writeOpenedOnce_) {
        writeOpenedOnce_ = true;
        // First opening in this run without a backup file: make one at once.
        if (firstFLg == 1 && !copyStorageFile(saveFile_, backupFile_))
          rt::logMessage("save store: the first backup copy failed");
      }
    }
    if (!conn_ && !open(Conn::Read)) openErrFlg = 1;
    // A later failure replaces the code of an earlier one: 2 for writing, 1 for reading, 3 for the
    // master data. With 3 the automatic restore below is not tried. A busy master does not set
    // busy_, which speaks of the save file only.
    if (!connMaster_ && openConnection(Conn::Master) != Opened::Ok) openErrFlg = 3;
    if (openErrFlg == 0) return;
    if (busy_) {
      // Locked is not broken: nothing is replaced, and the lock holder's writes stand.
      rt::logMessage("save store: the save file stays locked by another process; nothing is saved in this run");
      closeSaveConnections();
      showInUse();
      return;
    }

    rt::FileSystem* fs = files();
    if ((openErrFlg == 1 || openErrFlg == 2) && autoRekabari == 0) {
      autoRekabari = 1;
      auto saveTime = fs->modifiedTime(rt::FileRoot::Storage, saveFile_);
      auto backupTime = fs->modifiedTime(rt::FileRoot::Storage, backupFile_);
      // The backup is taken without asking only if it is at least as new as the save. With a save
      // from 12:05 and a backup from 12:00, five minutes of play could be lost, so the panel
      // leaves the choice to the player.
      if (saveTime && backupTime && *saveTime <= *backupTime) {
        rt::logMessage("save store: the save file did not open; restoring the backup");
        // The code is cleared before the next pass, since the loop takes any value other than 0
        // for a failure of that pass.
        openErrFlg = 0;
        closeSaveConnections();
        if (restoreSaveFromBackup()) rtm()->trace().event("store.restore", {{"how", "auto"}});
        else rt::logMessage("save store: the automatic restore failed");
        continue;  // open again
      }
    }
    showOpenFailure();
    return;
  }
}

void OneSQL::showOpenFailure() {
  // Read before the panel is shown, because disp_err_pop overwrites openErrFlg with 4.
  int code = openErrFlg;
  if (code == 3) {
    panelKind_ = "master_open";
    disp_err_pop(std::string("<br> エラーコード：") + std::to_string(code) + "\u3000" +
                 "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kTwoSteps);
    return;
  }
  std::string text = std::string("<br> エラーコード：") + std::to_string(code) + "\u3000" + "\t" +
                     "セーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kTwoSteps +
                     "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>" +
                     "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" +
                     fileDateToString(backupFile_) + "】 までのデータになります。以降のデータは消失します。<br>" +
                     "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
  panelKind_ = "save_open";
  // The button runs _backup() on a frozen engine, so that method works on the files and does not
  // go through the statement methods.
  disp_err_pop(text, "バックアップデータを使う", [this] { _backup(); });
}

void OneSQL::_close() {
  if (isFrozen()) return;
  closeConnection(conn_);
  closeConnection(connIns_);
  closeConnection(connMaster_);
}

// --- statements -----------------------------------------------------------------------

void OneSQL::showSqlError(sqlite3* db, int rc, const std::string& sql, const std::string& errmsg) {
  // Callers that have run a ROLLBACK pass no connection, as the connection then reports on the
  // rollback. They hand over the code and message they saved before it.
  int code = db ? sqlite3_extended_errcode(db) : rc;
  if (code == SQLITE_OK) code = rc;
  std::string message = sqlite3_errstr(code);
  // The statement texts carry named parameters only, never stored values.
  std::string detail = (errmsg.empty() ? (db ? std::string(sqlite3_errmsg(db)) : message) : errmsg) + " (" + sql + ")";
  rt::logMessage("save store: statement failed, code " + std::to_string(code));
  // A full disk or an I/O error gets a panel with the remaining space; other codes show the SQLite
  // message and the statement.
  if (isStorageWriteFailure(code)) {
    std::int64_t freeBytes = files() ? files()->freeSpace(rt::FileRoot::Storage) : 0;
    panelKind_ = "write";
    disp_err_pop(std::string("データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：") +
                 numberFormat(freeBytes) + " byte");
    return;
  }
  panelKind_ = "sql";
  disp_err_pop(std::string("SQLエラー<br>-------------------<br>") + "<br>" + std::to_string(code) + "<br>" +
               message + "<br>" + detail);
}

// Runs one statement and reads its whole result into cursor_ before returning, so no open
// statement keeps the database locked while the caller fetches. All connections share this one
// cursor: a new call drops rows not yet fetched, and after a failure there are none.
bool OneSQL::execute_in(Conn which, const std::string& sql, const std::vector<std::string>& params) {
  if (isFrozen()) return false;
  sqlite3* db = which == Conn::Write ? connIns_ : which == Conn::Read ? conn_ : connMaster_;
  if (!db) return false;
  cursor_.clear();
  cursorPos_ = 0;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    showSqlError(db, rc, sql);
    return false;
  }
  // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it take its own copy of each text.
  for (std::size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(st, int(i) + 1, params[i].data(), int(params[i].size()), SQLITE_TRANSIENT);
  std::vector<Row> rows;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
      const char* name = sqlite3_column_name(st, c);
      if (sqlite3_column_type(st, c) == SQLITE_NULL) {
        row[name ? name : ""] = std::nullopt;
      } else {
        const unsigned char* t = sqlite3_column_text(st, c);
        int len = sqlite3_column_bytes(st, c);
        row[name ? name : ""] = std::string(reinterpret_cast<const char*>(t), std::size_t(len));
      }
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    // The code is read before the statement is finalized, while it still describes the failed
    // step.
    int code = sqlite3_extended_errcode(db);
    sqlite3_finalize(st);
    showSqlError(db, code, sql);
    return false;
  }
  sqlite3_finalize(st);
  cursor_ = std::move(rows);
  return true;
}

// Hands out the rows of the last execute_in one by one, in order, and nullopt once they are used
// up.
std::optional<OneSQL::Row> OneSQL::fetch() {
  if (isFrozen() || cursorPos_ >= cursor_.size()) return std::nullopt;
  return cursor_[cursorPos_++];
}

// Starts the transaction that makes a flush all or nothing. Only after it returns true may
// flushWrite and commitFlush follow.
bool OneSQL::beginFlush() {
  if (isFrozen() || !connIns_) return false;
  char* err = nullptr;
  int rc = sqlite3_exec(connIns_, "BEGIN", nullptr, nullptr, &err);
  // The message from sqlite3_exec is not needed, since showSqlError asks the connection itself,
  // but it must be freed.
  sqlite3_free(err);
  if (rc != SQLITE_OK) {
    showSqlError(connIns_, rc, "BEGIN");
    return false;
  }
  flushFlg = 1;
  return true;
}

// Writes one row inside the flush. A false result means the whole transaction is gone, the earlier
// rows of this flush included, so the caller has to stop and must not commit.
bool OneSQL::flushWrite(const std::string& sql, const std::string& key, const std::string* value,
                        const std::string* type) {
  if (isFrozen() || !connIns_) return false;
  // Statements are kept by their SQL text and prepared once, then used again for further rows. The
  // reference into the map stores the new statement at once; after a failed prepare it stays null.
  sqlite3_stmt*& st = writeStatements_[sql];
  int rc = SQLITE_OK;
  if (!st) rc = sqlite3_prepare_v2(connIns_, sql.c_str(), int(sql.size()), &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_reset(st);
    // Bindings survive a reset, so without this a null value or type would repeat that of the row
    // written before.
    sqlite3_clear_bindings(st);
    auto bind = [&](const char* name, const std::string* text) {
      // The index is 0 when the statement has no such parameter, as a delete by key needs neither
      // value nor type.
      int index = sqlite3_bind_parameter_index(st, name);
      if (index > 0 && text) sqlite3_bind_text(st, index, text->data(), int(text->size()), SQLITE_TRANSIENT);
    };
    bind(":key", &key);
    bind(":value", value);
    bind(":type", type);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
      sqlite3_reset(st);
      return true;
    }
  }
  // Keep the failure's facts, then undo the whole flush before freezing.
  int code = sqlite3_extended_errcode(connIns_);
  std::string detail = sqlite3_errmsg(connIns_);
  if (st) sqlite3_reset(st);
  // On some errors, such as a full disk, SQLite may already have rolled back by itself. Autocommit
  // is then on again, and a second ROLLBACK would fail.
  if (!sqlite3_get_autocommit(connIns_)) sqlite3_exec(connIns_, "ROLLBACK", nullptr, nullptr, nullptr);
  flushFlg = 0;
  rt::logMessage("save store: write failed (" + detail + "), the flush was rolled back");
  showSqlError(nullptr, code == SQLITE_OK ? rc : code, sql, detail);
  return false;
}

// Only a true result means that the rows are in the file. A COMMIT that fails can leave the
// transaction open, which is why it is rolled back here before the panel freezes the engine.
bool OneSQL::commitFlush() {
  if (!connIns_) return false;
  int rc = sqlite3_exec(connIns_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    int code = sqlite3_extended_errcode(connIns_);
    std::string detail = sqlite3_errmsg(connIns_);
    if (!sqlite3_get_autocommit(connIns_)) sqlite3_exec(connIns_, "ROLLBACK", nullptr, nullptr, nullptr);
    flushFlg = 0;
    showSqlError(nullptr, code, "COMMIT", detail);
    return false;
  }
  flushFlg = 0;
  return true;
}

// --- files ----------------------------------------------------------------------------

bool OneSQL::journalBeside(const std::string& storageFile) const {
  // An empty journal is never played back (SQLite leaves such files behind); one with
  // content would be, so the file beside it is not known to be whole.
  rt::FileSystem* fs = files();
  if (!fs) return false;
  auto size = fs->size(rt::FileRoot::Storage, storageFile + "-journal");
  return size && *size > 0;
}

// Replaces one storage file by a copy of another. The bytes go to a temporary file that is synced
// and then renamed, so a crash during the writing leaves the old target in place.
bool OneSQL::copyStorageFile(const std::string& from, const std::string& to) {
  rt::FileSystem* fs = files();
  if (!fs) return false;
  auto bytes = fs->read(rt::FileRoot::Storage, from);
  if (!bytes) return false;
  const std::string temp = to + ".tmp";
  if (!fs->write(rt::FileRoot::Storage, temp, *bytes)) {
    fs->remove(rt::FileRoot::Storage, temp);
    return false;
  }
  fsyncPath(fs->nativePath(rt::FileRoot::Storage, temp), false);
  // A journal left beside the target belongs to the file being replaced; beside the new
  // copy it would be played back into it.
  if (fs->exists(rt::FileRoot::Storage, to + "-journal")) fs->remove(rt::FileRoot::Storage, to + "-journal");
  if (!fs->rename(rt::FileRoot::Storage, temp, to)) {
    fs->remove(rt::FileRoot::Storage, temp);
    return false;
  }
  std::string native = fs->nativePath(rt::FileRoot::Storage, to);
  // The rename is an entry in the folder, so the folder is synced too; otherwise a power cut could
  // undo it.
  fsyncPath(std::filesystem::path(native).parent_path().string(), true);
  return true;
}

// Puts the backup in the place of the save. The save connections must be closed first. If the copy
// fails after the rename there is no save file, and build() tries the backup again at the next
// start.
bool OneSQL::restoreSaveFromBackup() {
  rt::FileSystem* fs = files();
  if (!fs || !fs->exists(rt::FileRoot::Storage, backupFile_)) return false;
  if (journalBeside(backupFile_)) {
    rt::logMessage("save store: the backup has a journal beside it; not copying it");
    return false;
  }
  // Keep the broken save (and its journal) beside the new one instead of destroying it.
  if (fs->exists(rt::FileRoot::Storage, saveFile_)) {
    fs->remove(rt::FileRoot::Storage, brokenFile_ + "-journal");
    if (!fs->rename(rt::FileRoot::Storage, saveFile_, brokenFile_)) return false;
    // The journal moves along with its file: it may be needed to read the broken copy, and
    // copyStorageFile would delete it if it stayed beside the save.
    if (fs->exists(rt::FileRoot::Storage, saveFile_ + "-journal"))
      fs->rename(rt::FileRoot::Storage, saveFile_ + "-journal", brokenFile_ + "-journal");
  }
  return copyStorageFile(backupFile_, saveFile_);
}

// Does nothing unless something was written since the last copy. It must not be called between
// beginFlush and commitFlush, because closing the connection rolls an open transaction back.
void OneSQL::backupEXE() {
  if (isFrozen() || backUpupdFlg == 0) return;
  bool wasOpen = connIns_ != nullptr;
  if (wasOpen) closeConnection(connIns_);
  // Opening again runs the page check, so a save that has gone bad is noticed before it can
  // replace a good backup.
  bool ok = openConnection(Conn::Write) == Opened::Ok;
  if (!ok) {
    // The save went bad under us; saying nothing would drop every later flush silently.
    std::int64_t freeBytes = files() ? files()->freeSpace(rt::FileRoot::Storage) : 0;
    panelKind_ = "write";
    disp_err_pop(std::string("データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：") +
                 numberFormat(freeBytes) + " byte");
    return;
  }
  if (journalBeside(saveFile_)) {
    // The open above rolls a crashed transaction back and removes its journal; one that is
    // still there means the file is not known to be whole.
    rt::logMessage("save store: journal beside the save file; backup postponed");
    ok = false;
  } else {
    // Hold a read lock while the file is copied; without it the copy could catch another
    // writer half-way.
    ok = sqlite3_exec(connIns_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK &&
         copyStorageFile(saveFile_, backupFile_);
    // Reached after a failed copy as well. A transaction left open would make the BEGIN of the
    // next flush fail.
    if (!sqlite3_get_autocommit(connIns_)) sqlite3_exec(connIns_, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (!wasOpen) closeConnection(connIns_);
  if (ok) {
    // Cleared only after a complete copy; otherwise the flag stays set and the next call tries
    // again.
    backUpupdFlg = 0;
    if (rtm()) rtm()->trace().event("store.backup");
  } else {
    rt::logMessage("save store: backup copy failed; trying again at the next scene change");
  }
}

void OneSQL::_backup() {
  // One attempt per engine, so a second press of the button has no effect.
  if (backFlg) return;
  backFlg = 1;
  rt::FileSystem* fs = files();
  bool ok = false;
  if (fs && !journalBeside(backupFile_)) {
    std::string path = fs->nativePath(rt::FileRoot::Storage, backupFile_);
    sqlite3* db = nullptr;
    // The backup is checked before the save is moved aside, so a damaged backup does not take the
    // place of the save.
    if (!path.empty() && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        probe(db) == SQLITE_OK) {
      ok = true;
    }
    sqlite3_close_v2(db);
  }
  if (ok) {
    closeSaveConnections();
    ok = restoreSaveFromBackup();
  }
  if (ok) {
    backUpupdFlg = 0;
    rt::logMessage("save store: restored from the backup by the player");
    if (rtm()) rtm()->trace().event("store.restore", {{"how", "button"}});
    panelKind_ = "restored";
    // The engine stays frozen after a success too, because this panel sets openErrFlg to 4. The
    // restored save is read after the restart.
    disp_err_pop("バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
  } else {
    rt::logMessage("save store: restore from the backup failed");
    panelKind_ = "restore_failed";
    disp_err_pop("バックアップデータから復旧できませんでした。");
  }
}

std::optional<std::string> OneSQL::readBackupFile() const {
  rt::FileSystem* fs = files();
  if (!fs) return std::nullopt;
  return fs->read(rt::FileRoot::Storage, backupFile_);
}

// --- panel ----------------------------------------------------------------------------

void OneSQL::disp_err_pop(const std::string& message, const std::string& buttonText,
                          std::function<void()> action) {
  if (panel_) panel_->detachAction();
  // Frozen before the panel is built, so nothing is written from here on even if there is no stage
  // to show it on.
  openErrFlg = 4;
  if (!panel_) panel_ = std::make_shared<SaveErrorPanel>();
  Main* main = Main::getInstance();
  double w = main ? main->displayWidth : Main::stageWidth;
  double h = main ? main->displayHeight : Main::stageHeight;
  panel_->show(message, buttonText, std::move(action), w, h);
  // Centres a panel of display size on the stage: on a display 100 units wider than the stage, x
  // becomes -50.
  panel_->setPosition((Main::stageWidth - w) / 2, (Main::stageHeight - h) / 2);
  rt::Runtime* r = rtm();
  if (!r) {
    rt::logMessage("save store: failure panel with nowhere to show it");
    return;
  }
  r->stage().addChild(panel_);
  // Callers set panelKind_ just before the call. It is cleared after use, so a panel without a
  // kind is traced as "other" and not under the last one's name.
  r->trace().event("store.panel", {{"kind", panelKind_.empty() ? "other" : panelKind_}});
  panelKind_.clear();
  // One handler per engine checks on each frame that the panel is the last child of the stage and
  // adds it again if something else took that place. It pauses while chudanFlg is 1, and its weak
  // reference does not keep the panel alive.
  if (!raiseHandler_) {
    std::weak_ptr<SaveErrorPanel> weak = panel_;
    raiseHandler_ = r->frames().addHandler([weak, r] {
      auto panel = weak.lock();
      if (!panel) return;
      Main* m = Main::getInstance();
      if (m && m->chudanFlg == 1) return;
      auto& stage = r->stage();
      if (stage.numChildren() == 0 || stage.childAt(stage.numChildren() - 1) != panel) stage.addChild(panel);
    });
  }
}

// --- texts ----------------------------------------------------------------------------

std::string OneSQL::dateText(double unixSeconds) {
  // floor takes a time before 1970 down to its second: -0.5 becomes -1, where a plain cast would
  // give 0.
  std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0. The parts are not padded, so five past nine reads
  // "9時5分0秒", in local time.
  return std::to_string(tm.tm_year + 1900) + "年" + std::to_string(tm.tm_mon + 1) + "月" +
         std::to_string(tm.tm_mday) + "日 " + std::to_string(tm.tm_hour) + "時" + std::to_string(tm.tm_min) +
         "分" + std::to_string(tm.tm_sec) + "秒";
}

std::string OneSQL::fileDateToString(const std::string& storageFile) const {
  rt::FileSystem* fs = files();
  if (!fs) return {};
  auto t = fs->modifiedTime(rt::FileRoot::Storage, storageFile);
  // A missing file gives empty text, which leaves the brackets in the panel empty.
  return t ? dateText(*t) : std::string();
}

std::string OneSQL::numberFormat(std::int64_t n) {
  // The sign is removed in unsigned arithmetic, since the smallest int64 has no positive
  // counterpart and negating it directly would overflow.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the number of digits left is a multiple of 3. For 1234567 that is at i =
    // 1 (6 left) and i = 4 (3 left), giving 1,234,567.
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

// --- value encoding -------------------------------------------------------------------

bool OneSQL::isArray(const StoreValue& v) { return v.isList(); }

// Builds the type code stored beside the text: an int vector gives "VI", a vector of text vectors
// "VVS". Anything that is not a vector gives an empty code.
std::string OneSQL::getVectorPrefix(const StoreValue& v) {
  if (!v.isVector()) return {};
  std::string code = v.isNestedVector() ? "VV" : "V";
  switch (v.vectorOf()) {
    case StoreValue::VectorOf::Int: return code + "I";
    case StoreValue::VectorOf::UInt: return code + "UI";
    case StoreValue::VectorOf::Number: return code + "N";
    case StoreValue::VectorOf::Text: return code + "S";
    case StoreValue::VectorOf::Boolean: return code + "B";
  }
  return {};
}

bool OneSQL::getVectorClass(const std::string& code, StoreValue::VectorOf& of, bool& nested) {
  std::string rest;
  // "VV" is tested first, because a nested code such as "VVI" also begins with a single "V".
  if (code.rfind("VV", 0) == 0) {
    nested = true;
    rest = code.substr(2);
  } else if (code.rfind("V", 0) == 0) {
    nested = false;
    rest = code.substr(1);
  } else {
    return false;
  }
  using V = StoreValue::VectorOf;
  if (rest == "I") of = V::Int;
  else if (rest == "UI") of = V::UInt;
  else if (rest == "N") of = V::Number;
  else if (rest == "S") of = V::Text;
  else if (rest == "B") of = V::Boolean;
  else return false;
  return true;
}

// Gives the text of one element without its separator. Absent, NaN and "undefined" come out empty,
// in line with needsBlank.
std::string OneSQL::elementText(const StoreValue& v) {
  switch (v.kind()) {
    case StoreValue::Kind::Absent: return {};
    case StoreValue::Kind::Number:
      if (std::isnan(v.numberValue())) return {};
      return storeNumberToText(v.numberValue());
    case StoreValue::Kind::Text:
      if (v.textValue() == "undefined") return {};
      return v.textValue();
    default: return v.toString();  // Boolean, "null", or a deeper list joined with commas
  }
}

// Writes an inner list as cells that each end in a tab, so [1, 2] becomes "1\t2\t". The blanking
// is done on the list itself, so the caller's value changes along with the text.
std::string OneSQL::arrayTOcsv2(StoreValue& inner) {
  std::string out;
  if (!inner.isList()) return out;
  bool vector = inner.isVector() && !inner.isNestedVector();
  for (auto& e : inner.items()) {
    if (vector) normaliseVectorElement(inner.vectorOf(), e);
    else if (inner.isPlainArray() && needsBlank(e)) e = StoreValue("");
    out += elementText(e);
    out += '\t';
  }
  return out;
}

// Writes a list with a line feed after each element and reports its type code. [[1, 2], [3]]
// becomes "1\t2\t\n3\t\n" with "AA", and an int vector of 4 and 5 becomes "4\n5\n" with "VI".
// Elements are normalised in place, so the caller's list may change.
std::string OneSQL::arrayTOcsv(StoreValue& list, std::string& typeOut) {
  typeOut = "A";
  std::string out;
  if (!list.isList()) return out;
  if (list.isVector()) {
    for (auto& e : list.items()) {
      if (list.isNestedVector()) {
        // An element that is not a vector of the right type is first converted by way of a
        // one-element vector of vectors, so that the cells fit the code written for the whole.
        if (!(e.isVector() && !e.isNestedVector() && e.vectorOf() == list.vectorOf()))
          e = StoreValue::vectorOfVectors(list.vectorOf(), {e}).items().front();
        out += arrayTOcsv2(e);
      } else {
        normaliseVectorElement(list.vectorOf(), e);
        out += elementText(e);
      }
      out += '\n';
    }
    typeOut = getVectorPrefix(list);
    return out;
  }
  for (auto& e : list.items()) {
    if (needsBlank(e)) e = StoreValue("");
    if (isArray(e)) {
      // One inner list is enough to make the whole array "AA"; the type belongs to the array and
      // not to its elements.
      typeOut = "AA";
      out += arrayTOcsv2(e);
    } else {
      out += elementText(e);
    }
    out += '\n';
  }
  return out;
}

// Reads back what arrayTOcsv wrote for "A" and "AA". Empty text is an empty array, while a lone
// "\n" is an array with one empty text. Any type other than "AA" is read as a flat array.
StoreValue OneSQL::csvToArray(const std::string& text, const std::string& type) {
  StoreValue out = StoreValue::array();
  if (text.empty()) return out;
  for (auto& piece : splitDroppingLast(text, '\n')) {
    if (type == "AA") {
      StoreValue inner = StoreValue::array();
      for (auto& cell : splitDroppingLast(piece, '\t')) inner.push(decodeArrayCell(cell));
      out.push(std::move(inner));
    } else {
      out.push(decodeArrayCell(piece));
    }
  }
  return out;
}

// Reads back the vector codes. The code also sets the element type of an empty vector, so empty
// text under "VN" is still a number vector.
StoreValue OneSQL::csvToVector(const std::string& text, const std::string& type) {
  StoreValue::VectorOf of = StoreValue::VectorOf::Text;
  bool nested = false;
  // Text under a code that names no vector is returned unchanged, as a plain text value.
  if (!getVectorClass(type, of, nested)) return StoreValue(text);
  if (!nested) {
    StoreValue out = StoreValue::vector(of);
    if (text.empty()) return out;
    for (auto& piece : splitDroppingLast(text, '\n')) out.items().push_back(decodeVectorCell(of, piece));
    return out;
  }
  StoreValue out = StoreValue::vectorOfVectors(of);
  if (text.empty()) return out;
  for (auto& piece : splitDroppingLast(text, '\n')) {
    StoreValue inner = StoreValue::vector(of);
    for (auto& cell : splitDroppingLast(piece, '\t')) inner.items().push_back(decodeVectorCell(of, cell));
    out.items().push_back(std::move(inner));
  }
  return out;
}
