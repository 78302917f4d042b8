// Saves that look fine but are not: an empty or foreign file in the save's place, a save that
// another process holds locked, a second copy of the game on the same folder, and save and
// backup files with the same time.
#include <chrono>
#include <thread>

#include "runtime/log.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using V = StoreValue;

const std::string kInUse =
    "セーブデータをほかのアプリが使用中のため、読み込めませんでした。<br>"
    "ほかに起動しているゲームを終了してから、アプリを再起動してください。";

const std::string kFolderUnreadable =
    "セーブデータの保存先フォルダを読み込めませんでした。<br>"
    "フォルダの読み書きの権限を確かめてから、アプリを再起動してください。";

struct OddSave {
  const char* name;
  const char* how;  // the restore's trace
  std::function<void(const std::string& path)> make;
};

std::vector<OddSave> oddSaves() {
  return {
      {"zero bytes", "empty", [](const std::string& p) { writeBytes(p, ""); }},
      {"a database without tables", "empty",
       [](const std::string& p) {
         fs::remove(p);
         ASSERT_TRUE(execOn(p, "PRAGMA user_version = 7"));
       }},
      {"another program's database", "foreign",
       [](const std::string& p) {
         fs::remove(p);
         ASSERT_TRUE(execOn(p, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine')"));
       }},
  };
}

class StoreFaultTest : public StoreTest {
 protected:
  void TearDown() override {
    OneSQL::busyWaitMs = 3000;
    StoreTest::TearDown();
  }
};

TEST_F(StoreFaultTest, AnEmptyOrForeignSaveIsReplacedByItsBackupAndTheBackupKeepsTheProgress) {
  for (auto& odd : oddSaves()) {
    SCOPED_TRACE(odd.name);
    fs::remove_all(storage);
    fs::create_directories(storage);
    saveWithBackup("backed-up");
    odd.make(savePath());
    const std::string oddBytes = readBytes(savePath());
    ageSave(true);  // newer than the backup, as a new game's file would be: restored all the same

    MySqlLite& so = start();
    EXPECT_EQ(shownPanel(), nullptr);
    EXPECT_FALSE(so.isFrozen());
    EXPECT_TRUE(so.get("progress").sameAs(V("backed-up")));
    EXPECT_EQ(readBytes(brokenPath()), oddBytes) << "the odd file is kept as the broken copy";
    EXPECT_EQ(traceLines(), std::vector<std::string>{std::string("store.restore how=") + odd.how});

    // The first scene switch of this run copies the save over the backup: it holds the
    // progress, not a new game.
    so["later"] = 1;
    so.flush();
    so.backupEXE();
    EXPECT_EQ(readRows(backupPath()).at("progress"), (Row{"backed-up", "P"}));
    EXPECT_TRUE(restart().get("progress").sameAs(V("backed-up")));
    end();
  }
}

TEST_F(StoreFaultTest, AForeignSaveWithoutABackupIsSetAsideForANewGame) {
  ASSERT_TRUE(execOn(savePath(), "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine')"));
  const std::string foreign = readBytes(savePath());
  MySqlLite& so = start();
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(so.data.empty());
  EXPECT_EQ(readBytes(brokenPath()), foreign);
  so["progress"] = "new";
  so.flush();
  EXPECT_EQ(rows().at("progress"), (Row{"new", "P"}));
}

TEST_F(StoreFaultTest, AnEmptySaveWithAnEmptyBackupIsANewGame) {
  // A first start killed before its table was made leaves both files empty.
  writeBytes(savePath(), "");
  writeBytes(backupPath(), "");
  MySqlLite& so = start();
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(traceLines().empty());
  so["progress"] = "first";
  so.flush();
  EXPECT_EQ(rows().at("progress"), (Row{"first", "P"}));
}

// Another process in the middle of a write: its lock keeps every reader out.
struct LockHolder {
  explicit LockHolder(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ok = sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE etc_data_zanpo SET value = 'holder' WHERE key = 'progress'",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  bool commit() { return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }
  ~LockHolder() { sqlite3_close_v2(db); }
  sqlite3* db = nullptr;
  bool ok = false;
};

TEST_F(StoreFaultTest, ASaveLockedByAnotherProcessIsNotTakenForBroken) {
  saveWithBackup("backed-up");
  ageSave(false);  // the backup newer, as right after every scene switch
  const std::string saveBytes = readBytes(savePath());
  OneSQL::busyWaitMs = 200;
  LockHolder holder(savePath());
  ASSERT_TRUE(holder.ok);

  MySqlLite& so = start();
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->message(), kInUse);
  EXPECT_FALSE(panel->hasButton());
  EXPECT_TRUE(so.isFrozen());
  EXPECT_EQ(OneSQL::current()->autoRekabari, 0) << "no restore was tried";
  EXPECT_FALSE(fs::exists(brokenPath()));
  EXPECT_EQ(readBytes(savePath()), saveBytes);
  EXPECT_EQ(traceLines(), std::vector<std::string>{"store.panel kind=in_use"});
  so["progress"] = "lost";
  so.flush();

  // The lock holder's write stands.
  EXPECT_TRUE(holder.commit());
  EXPECT_TRUE(restart().get("progress").sameAs(V("holder")));
}

TEST_F(StoreFaultTest, ALockReleasedWithinTheWaitIsWaitedFor) {
  saveWithBackup("backed-up");
  OneSQL::busyWaitMs = 5000;
  auto holder = std::make_unique<LockHolder>(savePath());
  ASSERT_TRUE(holder->ok);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder->commit();
  });
  MySqlLite& so = start();
  release.join();
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(so.get("progress").sameAs(V("holder")));
}

TEST_F(StoreFaultTest, ASecondCopyOnTheSameFolderSaysSoAndTouchesNothing) {
  saveWithBackup("backed-up");
  const std::string saveBytes = readBytes(savePath()), backupBytes = readBytes(backupPath());
  // The first copy of the game, holding the folder for its run.
  rt::DirectoryFileSystem first(install.string(), storage.string());
  ASSERT_TRUE(first.holdLock(rt::FileRoot::Storage, "zanpo.lock"));

  MySqlLite& so = start();
  ASSERT_NE(shownPanel(), nullptr);
  EXPECT_EQ(shownPanel()->message(), kInUse);
  EXPECT_TRUE(so.isFrozen());
  so["progress"] = "second copy";
  so.flush();
  so.backupEXE();
  EXPECT_EQ(readBytes(savePath()), saveBytes);
  EXPECT_EQ(readBytes(backupPath()), backupBytes);
}

TEST_F(StoreFaultTest, AFolderThatCannotBeOpenedIsNoSecondCopyAndTouchesNothing) {
  // The tests run as any user, root included, so the folder is made unusable by what stands
  // in the way rather than by its rights.
  struct Case {
    const char* name;
    std::function<void(const fs::path& storage)> spoil;
  } cases[] = {
      {"the lock file is a folder",
       [](const fs::path& dir) {
         fs::remove(dir / "zanpo.lock");
         fs::create_directories(dir / "zanpo.lock");
       }},
      {"the storage folder is a file",
       [](const fs::path& dir) {
         fs::remove_all(dir);
         writeBytes(dir.string(), "not a folder");
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(storage);
    fs::create_directories(storage);
    saveWithBackup("backed-up");
    const std::string saveBytes = readBytes(savePath());
    c.spoil(storage);
    std::vector<std::string> logged;
    rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
    MySqlLite& so = start();
    rt::setLogSink(nullptr);
    ASSERT_NE(shownPanel(), nullptr);
    EXPECT_EQ(shownPanel()->message(), kFolderUnreadable);
    EXPECT_FALSE(shownPanel()->hasButton());
    EXPECT_TRUE(so.isFrozen());
    EXPECT_EQ(traceLines(), std::vector<std::string>{"store.panel kind=folder_unreadable"});
    bool named = false;
    for (auto& l : logged) named |= l.find("storage folder " + storage.string() + " cannot be read") != std::string::npos;
    EXPECT_TRUE(named) << "the log names the folder";
    so["progress"] = "lost";
    so.flush();
    if (fs::is_directory(storage)) {
      EXPECT_EQ(readBytes(savePath()), saveBytes);
    }
    end();
  }
}

TEST_F(StoreFaultTest, TheFolderLockIsHeldForTheRunAndFreedAtItsEnd) {
  start();
  rt::DirectoryFileSystem other(install.string(), storage.string());
  EXPECT_FALSE(other.holdLock(rt::FileRoot::Storage, "zanpo.lock"));
  end();
  EXPECT_TRUE(other.holdLock(rt::FileRoot::Storage, "zanpo.lock"));
}

TEST_F(StoreFaultTest, ABrokenSaveWithTheSameTimeAsItsBackupIsAlwaysRestoredSilently) {
  // Coarse file systems give a save and its backup written in one second the same time.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(storage);
    fs::create_directories(storage);
    saveWithBackup("backed-up");
    writeBytes(savePath(), std::string(8192, 'g'));
    const auto t = fs::last_write_time(backupPath()) - std::chrono::minutes(5) + std::chrono::nanoseconds(123456789);
    setModifiedTime(savePath(), t);
    setModifiedTime(backupPath(), t);
    rt::DirectoryFileSystem files(install.string(), storage.string());
    ASSERT_EQ(files.modifiedTime(rt::FileRoot::Storage, "zanpoDB.db"), files.modifiedTime(rt::FileRoot::Storage, "zanpoDB_BACKUP.db"));

    MySqlLite& so = start();
    EXPECT_EQ(shownPanel(), nullptr);
    EXPECT_TRUE(so.get("progress").sameAs(V("backed-up")));
    end();
  }
}

}  // namespace
}  // namespace storetest
