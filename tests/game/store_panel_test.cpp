// Storage failures: the full-screen panel with its texts, the frozen store, the automatic
// restore and the restore button.
#include <sys/wait.h>
#include <unistd.h>

#include "store_fixture.h"

namespace storetest {
namespace {

using V = StoreValue;

// Shared by the master and the save failure texts. The tests compare whole messages, so a changed
// space or tag here fails them.
const std::string kTwoSteps =
    "<br> 【手順その１】<br>アプリを再起動してください。<br>"
    "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>";

// Builds the whole text expected when the save cannot be opened; it must match the panel byte for
// byte. The error code is followed by an ideographic space and a tab, where the master failure
// text has the ideographic space alone.
std::string saveFailureText(int code, const std::string& backupDate) {
  return "<br> エラーコード：" + std::to_string(code) + "\u3000\t" +
         "セーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kTwoSteps +
         "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>" +
         "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" + backupDate +
         "】 までのデータになります。以降のデータは消失します。<br>" +
         "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
}

const std::string kRestored = "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。";
const std::string kRestoreFailed = "バックアップデータから復旧できませんでした。";

// Files of the storage folder.
std::vector<std::string> storageFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

using StorePanelTest = StoreTest;

TEST_F(StorePanelTest, TooLittleFreeSpaceShowsItsTextAndCreatesNoFile) {
  // One byte under the limit of 50,000,000. The override is set in the hook because the space is
  // checked while the store opens, which start does right after the hook.
  MySqlLite& so = start([](GameRun& r) { r.files->setFreeSpaceOverride(49999999); });
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->message(), "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：49,999,999 byte");
  EXPECT_FALSE(panel->hasButton());
  EXPECT_TRUE(so.isFrozen());
  EXPECT_TRUE(so.data.empty());
  so["a"] = 1;
  so.flush();
  so.backupEXE();
  // The folder must be wholly empty: the refused start, the flush and the backup may leave no
  // database, journal or lock file.
  EXPECT_TRUE(storageFiles(storage).empty());

  // Exactly 50,000,000 bytes is enough, so the limit itself passes. This start ends the first run,
  // so its so and panel must not be used from here on.
  MySqlLite& fine = start([](GameRun& r) { r.files->setFreeSpaceOverride(50000000); });
  EXPECT_FALSE(fine.isFrozen());
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(fs::exists(savePath()));
}

TEST_F(StorePanelTest, MissingMasterFreezesOnAPhoneAndIsCreatedOnWindows) {
  // Removes the copy that SetUp made for this test; the asset it was copied from stays.
  fs::remove(install / "db" / "zanpoDB_Master.db");
  MySqlLite& so = start();
  ASSERT_NE(shownPanel(), nullptr);
  EXPECT_EQ(shownPanel()->message(), "マスターデータが存在しません");
  EXPECT_FALSE(shownPanel()->hasButton());
  EXPECT_TRUE(so.isFrozen());
  EXPECT_FALSE(fs::exists(savePath()));  // nothing opened

  // The master is still missing from the first run, so the file found below can only have been
  // made by this start. The system name has to be set before the store opens.
  MySqlLite& windows = start([](GameRun& r) { r.runtime->device().os = "Windows 10"; });
  EXPECT_FALSE(windows.isFrozen());
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(fs::exists(install / "db" / "zanpoDB_Master.db"));
}

TEST_F(StorePanelTest, BrokenMasterShowsTheMasterFailureText) {
  // 4096 bytes of text carry no SQLite header, so the file exists but cannot be read as a
  // database.
  writeBytes(install / "db" / "zanpoDB_Master.db", std::string(4096, 'x'));
  MySqlLite& so = start();
  ASSERT_NE(shownPanel(), nullptr);
  EXPECT_EQ(shownPanel()->message(), "<br> エラーコード：3\u3000マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kTwoSteps);
  EXPECT_FALSE(shownPanel()->hasButton());
  EXPECT_TRUE(so.isFrozen());
}

TEST_F(StorePanelTest, TheShippedMasterFileIsAnEmptyDatabase) {
  // Checks the asset itself and not the copy in the install folder. databaseIsHealthy opens it
  // read-only, so the test cannot alter it.
  fs::path shipped = fs::path(ZANPO_ASSET_DIR) / "db" / "zanpoDB_Master.db";
  EXPECT_TRUE(databaseIsHealthy(shipped.string()));
}

// One way to damage a save. breakIt gets the path of a good save after its run has ended, so no
// connection of the game is open on the file.
struct BrokenSave {
  const char* name;
  std::function<void(const std::string& path)> breakIt;
};

// Three depths of damage: no database header at all, a file that ends too early, and a good start
// with nothing behind it. The cut adds 100 bytes to the half so that it falls inside a page: a
// 28672-byte file becomes 14436 bytes, three 4096-byte pages and a part of a fourth.
std::vector<BrokenSave> brokenSaves() {
  return {
      {"garbage", [](const std::string& p) { writeBytes(p, std::string(8192, 'g')); }},
      {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); }},
      {"empty pages", [](const std::string& p) {
         std::string bytes = readBytes(p);
         // Starts after the first 4096 bytes, so with pages of that size the header and the schema
         // survive. The file still opens as a database, and the damage shows only when later pages
         // are read.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = 0;
         writeBytes(p, bytes);
       }},
  };
}

TEST_F(StorePanelTest, ABrokenSaveOlderThanItsBackupIsRestoredSilently) {
  for (auto& broken : brokenSaves()) {
    SCOPED_TRACE(broken.name);
    // Each kind of damage gets a fresh folder; a broken copy left from the round before could
    // otherwise pass for this round's.
    fs::remove_all(storage);
    fs::create_directories(storage);
    saveWithBackup("backed-up");
    broken.breakIt(savePath());
    // Read before the start, because the restore puts the backup in this file's place.
    const std::string brokenBytes = readBytes(savePath());
    ageSave(false);

    MySqlLite& so = start();
    EXPECT_EQ(shownPanel(), nullptr);
    EXPECT_FALSE(so.isFrozen());
    EXPECT_EQ(OneSQL::current()->autoRekabari, 1);
    EXPECT_TRUE(so.get("progress").sameAs(V("backed-up")));
    // The broken file is kept beside the save, not destroyed.
    EXPECT_EQ(readBytes(brokenPath()), brokenBytes);
    EXPECT_EQ(traceLines(), std::vector<std::string>{"store.restore how=auto"});
    // A silent restore must leave the store usable in the same run, so a new value has to reach
    // the restored file.
    so["progress"] = "later";
    so.flush();
    EXPECT_EQ(rows().at("progress"), (Row{"later", "P"}));
    end();
  }
}

TEST_F(StorePanelTest, ABrokenSaveNewerThanItsBackupAsksAndTheButtonRestores) {
  saveWithBackup("backed-up");
  writeBytes(savePath(), std::string(8192, 'g'));
  // The backup's time half-way into a second, so that the date text cannot round either way.
  const auto backupTime = std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now()) -
                          std::chrono::hours(2) + std::chrono::milliseconds(500);
  setModifiedTime(backupPath(), backupTime);
  // ageSave works from the backup's time, so that time must be set first. The backup is two hours
  // old here, which makes the save one hour old and therefore the newer one.
  ageSave(true);
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it is passed on as seconds.
  const std::string date = OneSQL::dateText(
      std::chrono::duration<double>(std::chrono::file_clock::to_sys(backupTime).time_since_epoch()).count());

  MySqlLite& so = start();
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  // Both save connections fail; the read connection opens last, so its code stands.
  EXPECT_EQ(panel->message(), saveFailureText(1, date));
  EXPECT_TRUE(panel->hasButton());
  EXPECT_EQ(panel->buttonText(), "バックアップデータを使う");
  EXPECT_TRUE(so.isFrozen());
  EXPECT_TRUE(so.data.empty());
  // Frozen: nothing is written, the files stay as they are.
  so["progress"] = "lost";
  so.flush();
  EXPECT_EQ(readBytes(savePath()), std::string(8192, 'g'));

  // A tap on the button (pressed and released over it).
  auto button = panel->button();
  rt::Rect b = button->boundsIn(nullptr);
  // Goes through the pointer at the button's centre, so hit testing is covered too; the tests
  // below call tapButton directly.
  game.runtime->pointer().press(b.x + b.width / 2, b.y + b.height / 2);
  game.runtime->pointer().release(b.x + b.width / 2, b.y + b.height / 2);
  EXPECT_EQ(panel->message(), kRestored);
  EXPECT_FALSE(panel->hasButton());
  EXPECT_EQ(OneSQL::current()->backUpupdFlg, 0);
  EXPECT_EQ(readBytes(brokenPath()), std::string(8192, 'g'));

  // A second tap does nothing (the button is gone, and the action runs once a run).
  OneSQL::current()->_backup();
  EXPECT_EQ(panel->message(), kRestored);

  // A single button restore is traced although _backup was called again above, which shows that
  // the second call did no work.
  EXPECT_EQ(traceLines(), (std::vector<std::string>{"store.panel kind=save_open", "store.restore how=button",
                                                     "store.panel kind=restored"}));

  // The restored save is read by a new run, as the message tells the player to restart.
  MySqlLite& next = start();
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(next.get("progress").sameAs(V("backed-up")));
}

TEST_F(StorePanelTest, WhenTheBackupIsBrokenTooTheButtonReportsTheFailure) {
  saveWithBackup("backed-up");
  writeBytes(savePath(), std::string(8192, 'g'));
  writeBytes(backupPath(), std::string(8192, 'b'));
  ageSave(false);  // the automatic restore runs, copies the broken backup, and fails again

  start();
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->hasButton());
  EXPECT_EQ(OneSQL::current()->autoRekabari, 1);
  panel->tapButton();
  EXPECT_EQ(panel->message(), kRestoreFailed);
  EXPECT_FALSE(panel->hasButton());
  // The player's broken save is still on disk.
  EXPECT_EQ(readBytes(brokenPath()), std::string(8192, 'g'));
}

TEST_F(StorePanelTest, ABackupWithAJournalBesideItIsNotCopied) {
  saveWithBackup("backed-up");
  writeBytes(savePath(), std::string(8192, 'g'));
  // With an older save the restore would normally run silently, so the panel below shows that the
  // journal stopped it.
  ageSave(false);
  // A journal beside a database means that a transaction may be unfinished, so the backup file
  // alone may not be whole. These bytes are no valid journal; a non-empty file in that place is
  // enough.
  writeBytes(backupPath() + "-journal", std::string(600, 'j'));
  start();
  ASSERT_NE(shownPanel(), nullptr);
  EXPECT_EQ(readBytes(savePath()), std::string(8192, 'g'));  // nothing copied over it
  // The button must refuse for the same reason as the automatic restore, and must leave the save's
  // bytes alone as well.
  shownPanel()->tapButton();
  EXPECT_EQ(shownPanel()->message(), kRestoreFailed);
  EXPECT_EQ(readBytes(savePath()), std::string(8192, 'g'));
}

TEST_F(StorePanelTest, AMissingSaveComesBackFromItsBackup) {
  saveWithBackup("backed-up");
  // With no save there are no times to compare. The backup must still be used, or the player would
  // silently get a new game.
  fs::remove(savePath());
  MySqlLite& so = start();
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(so.get("progress").sameAs(V("backed-up")));
}

TEST_F(StorePanelTest, AWriteThatStorageRefusesIsRolledBackAndFreezes) {
  // Well above the starting limit, so the store opens; the odd number lets the panel text prove
  // which value it shows and how digits are grouped.
  MySqlLite& so = start([](GameRun& r) { r.files->setFreeSpaceOverride(1234567890); });
  so["kept"] = "old";
  so.flush();
  const auto before = rows();
  // The file may not grow: any new page fails as a full disk does.
  ASSERT_TRUE(so.engine().execute_in(OneSQL::Conn::Write, "PRAGMA max_page_count = 3"));
  // This small change would fit by itself. It shares a flush with the huge value, so finding "new"
  // in the file would mean that the flush was written in part.
  so["kept"] = "new";
  so["huge"] = std::string(100000, 'h');
  so.flush();

  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->message(),
            "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：1,234,567,890 byte");
  EXPECT_FALSE(panel->hasButton());
  EXPECT_TRUE(so.isFrozen());
  EXPECT_EQ(OneSQL::current()->flushFlg, 0);
  // None of that flush's writes reached the file, and nothing waits to be played back.
  EXPECT_EQ(rows(), before);
  EXPECT_FALSE(fs::exists(savePath() + "-journal") && fs::file_size(savePath() + "-journal") > 0);
  so["kept"] = "later";
  so.flush();
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(databaseIsHealthy(savePath()));
}

TEST_F(StorePanelTest, AnyOtherStatementFailureShowsTheSqlErrorText) {
  MySqlLite& so = start();
  // Dropped through a second connection while the store is open, so the flush is the first to meet
  // the missing table.
  ASSERT_TRUE(execOn(savePath(), "DROP TABLE etc_data_zanpo"));
  so["a"] = 1;
  so.flush();
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  // 1 is SQLite's general error code and the next line is its standard text. Only this head is
  // compared exactly; the remainder is searched for the table name.
  const std::string head = "SQLエラー<br>-------------------<br><br>1<br>SQL logic error<br>";
  EXPECT_EQ(panel->message().substr(0, head.size()), head);
  EXPECT_NE(panel->message().find("no such table: etc_data_zanpo"), std::string::npos);
  EXPECT_TRUE(so.isFrozen());
}

TEST_F(StorePanelTest, ThePanelCoversTheVisibleAreaAndStaysOnTop) {
  MySqlLite& so = start([](GameRun& r) {
    // Set before the store opens, since the panel is laid out during that start.
    r.main->displayHeight = 1270;
    r.files->setFreeSpaceOverride(10);
  });
  ASSERT_TRUE(so.isFrozen());
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->x(), 0);
  // The visible area is 150 taller than the 1120 high stage, and half of that lies above it: (1120
  // - 1270) / 2 = -75.
  EXPECT_EQ(panel->y(), -75);
  ASSERT_EQ(panel->backdrop()->filledRects().size(), 1u);
  auto backdrop = panel->backdrop()->filledRects()[0];
  EXPECT_EQ(backdrop.rect.width, 640);
  EXPECT_EQ(backdrop.rect.height, 1270);
  EXPECT_EQ(backdrop.rgba, 0xFAFAD2FFu);
  auto field = panel->messageField();
  EXPECT_EQ(field->x(), 50);
  EXPECT_EQ(field->y(), 50);
  // The panel's width of 640 less a margin of 50 on both sides.
  EXPECT_EQ(field->fieldWidth(), 540);
  EXPECT_EQ(field->size(), 24);
  EXPECT_TRUE(field->wordWrap());
  // The field shows line breaks where message() keeps its br tags.
  EXPECT_EQ(field->text(), "空き容量が不足しています。\n50MB 以上の空き容量が必要です\n残容量：10 byte");

  // Touches anywhere on it stop at the panel.
  auto& stage = game.runtime->stage();
  auto beneath = std::make_shared<rt::Shape>();
  beneath->fillRect({0, 0, 640, 1120}, 0xff0000ff);
  // Placed at the bottom and covering the tested point, so a touch that passed through the panel
  // would pick this shape.
  stage.addChildAt(beneath, 0);
  auto picked = game.runtime->pointer().pick(320, 1000);
  ASSERT_TRUE(picked);
  EXPECT_TRUE(picked->isInside(panel));

  // Raised above whatever is added later, except while the app is suspended.
  auto later = std::make_shared<rt::Shape>();
  stage.addChild(later);
  game.main->chudanFlg = 1;
  // Raising happens as frames advance, so one frame is run after each change of the flag.
  game.runtime->advanceFrames(1);
  EXPECT_EQ(stage.childAt(stage.numChildren() - 1).get(), later.get());
  game.main->chudanFlg = 0;
  game.runtime->advanceFrames(1);
  EXPECT_EQ(stage.childAt(stage.numChildren() - 1).get(), panel);
}

TEST_F(StorePanelTest, TheRestoreButtonSitsUnderTheMessage) {
  saveWithBackup("x");
  writeBytes(savePath(), std::string(8192, 'g'));
  ageSave(true);
  start();
  SaveErrorPanel* panel = shownPanel();
  ASSERT_NE(panel, nullptr);
  auto button = panel->button();
  EXPECT_EQ(button->x(), 100);
  // The button starts 20 below the measured end of the message, which itself starts at 50, so a
  // longer text pushes it down.
  EXPECT_DOUBLE_EQ(button->y(), 50 + panel->messageField()->textHeight() + 20);
  auto field = panel->buttonField();
  EXPECT_EQ(field->text(), "バックアップデータを使う");
  EXPECT_EQ(field->size(), 24);
  rt::Rect b = button->contentBounds();
  EXPECT_DOUBLE_EQ(b.width, field->textWidth() + 20);
  EXPECT_DOUBLE_EQ(b.height, field->textHeight() + 20);
}

// A writer killed in the middle of a transaction leaves a hot journal; a raw copy of the
// file would carry the half-written pages into the backup.
TEST_F(StorePanelTest, TheBackupCopyNeverTakesAHalfWrittenTransaction) {
  MySqlLite& so = start();
  auto key = [](int i) {
    const std::string no = std::to_string(i);
    return "k" + no;
  };
  // 50 rows of 2000 bytes fill many pages, so the interrupted update below cannot fit in its tiny
  // cache.
  for (int i = 0; i < 50; ++i) so[key(i)] = std::string(2000, 'a');
  so.flush();
  so.backupEXE();

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(savePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A tiny cache forces changed pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE etc_data_zanpo SET value = printf('%.2000c', 'b');",
                 nullptr, nullptr, nullptr);
    // _exit runs no destructors, so no connection is closed in the child. Closing would roll the
    // update back and remove the journal that the test needs.
    _exit(0);  // no commit, no rollback
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(fs::exists(savePath() + "-journal"));
  ASSERT_GT(fs::file_size(savePath() + "-journal"), 0u);
  // The hazard is real: the file alone holds pages of the dead transaction.
  const std::string raw = (root / "raw.db").string();
  // Copied under another name and without the journal, so SQLite has nothing to roll back when it
  // opens the copy.
  writeBytes(raw, readBytes(savePath()));
  auto rawRows = readRows(raw);
  // Which pages had reached the file is not fixed, so there are three accepted signs: a failed
  // check, no readable rows, or a first row that no longer holds its 'a' text.
  EXPECT_TRUE(!databaseIsHealthy(raw) || rawRows.empty() || rawRows.begin()->second.value != std::string(2000, 'a'));

  so["k0"] = "c";  // the flush rolls the dead writer's transaction back first
  so.flush();
  so.backupEXE();
  EXPECT_FALSE(so.isFrozen());
  // No backup is due any more, so backupEXE did make its copy and the checks below do not read the
  // earlier one.
  EXPECT_FALSE(so.backupDue());
  ASSERT_TRUE(databaseIsHealthy(backupPath()));
  auto backup = readRows(backupPath());
  EXPECT_EQ(backup.at("k0").value, "c");
  // The other rows must be back at 'a'; a 'b' here would come from the transaction that was not
  // committed.
  for (int i = 1; i < 50; ++i) EXPECT_EQ(backup.at(key(i)).value, std::string(2000, 'a'));
}

}  // namespace
}  // namespace storetest
