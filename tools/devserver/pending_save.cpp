#include "pending_save.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace devserver {

namespace {

// The lock a running game holds on its storage folder for its whole run (zanpo.lock, an
// exclusive flock). Held here while the save is written, so the game and this tool never
// write the save at the same time.
class StorageLock {
 public:
  explicit StorageLock(const std::string& storageDir) {
    path_ = (std::filesystem::path(storageDir) / "zanpo.lock").string();
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      why_ = "cannot open " + path_ + ": " + std::strerror(errno);
    } else if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      why_ = errno == EWOULDBLOCK ? "the game is running on " + storageDir + " (it holds " + path_ + "); close it first"
                                  : "cannot lock " + path_ + ": " + std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~StorageLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StorageLock(const StorageLock&) = delete;
  StorageLock& operator=(const StorageLock&) = delete;
  bool held() const { return fd_ >= 0; }
  const std::string& why() const { return why_; }

 private:
  std::string path_, why_;
  int fd_ = -1;
};

}  // namespace

bool markPendingSave(const std::string& storageDir, const std::string& savekey, const std::string& randId,
                     std::string& error) {
  const std::string path = (std::filesystem::path(storageDir) / "zanpoDB.db").string();
  if (!std::filesystem::exists(path)) {
    error = path + " does not exist; start the game once with this storage folder first";
    return false;
  }
  StorageLock lock(storageDir);
  if (!lock.held()) {
    error = lock.why();
    return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = std::string("cannot open ") + path + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  const char* create =
      "CREATE TABLE IF NOT EXISTS etc_data_zanpo (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))";
  bool ok = sqlite3_exec(db, create, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  if (ok) ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO etc_data_zanpo (key,value,type) VALUES (?,?,'P')", -1, &st,
                                  nullptr) == SQLITE_OK;
  const std::pair<const char*, std::string> rows[] = {{"dataikou", "1"}, {"savekey", savekey}, {"rand_id", randId}};
  for (auto& [key, value] : rows) {
    if (!ok) break;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(st);
  if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    error = std::string("cannot write ") + path + ": " + sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace devserver
