// The save store on real database files: what reaches the table, what comes back after a
// restart, and when a flush writes.
#include <limits>

#include "store_fixture.h"

namespace storetest {
namespace {

using V = StoreValue;
using Of = StoreValue::VectorOf;

// The copy made at first start does not count as a pending backup, so backupDue() turns true only
// after the flush further down has written a row. firstFLg is 1 in the run that found no backup
// and 0 in the run after it.
TEST_F(StoreTest, FirstStartCreatesSaveBackupAndTable) {
  MySqlLite& so = start();
  EXPECT_FALSE(so.isFrozen());
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_TRUE(so.data.empty());
  EXPECT_TRUE(fs::exists(savePath()));
  EXPECT_TRUE(fs::exists(backupPath()));  // copied at once from the new, empty save
  EXPECT_EQ(OneSQL::current()->firstFLg, 1);
  EXPECT_FALSE(so.backupDue());
  EXPECT_TRUE(rows().empty());  // the table exists (reading it does not fail)
  EXPECT_TRUE(databaseIsHealthy(backupPath()));
  // The table as the save files of every version have it.
  sqlite3* db = nullptr;
  // Read-only mode without the create flag makes a missing file an error instead of a new empty
  // database, and keeps this check from altering the save.
  ASSERT_EQ(sqlite3_open_v2(savePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'etc_data_zanpo'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // SQLite keeps the column list as it was written, so the double spaces after key, value and type
  // are part of the comparison. A respaced statement fails here even though its columns are the
  // same.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
            "CREATE TABLE etc_data_zanpo (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))");
  sqlite3_finalize(st);
  sqlite3_close(db);

  so["tutorial"] = 1;
  so.flush();
  EXPECT_EQ(rows().at("tutorial"), (Row{"1", "P"}));
  EXPECT_TRUE(so.backupDue());

  // The second start finds the backup: no first-start copy.
  restart();
  EXPECT_EQ(OneSQL::current()->firstFLg, 0);
}

// One value followed through a whole round trip: set in memory, stored as a row, loaded by the
// next run.
struct KindCase {
  const char* key;
  StoreValue written;
  // Value text and type code. The code tells the loader how to cut the text: "3\n" under A is a
  // list with one element, while "3" under P is a single value.
  Row row;
  // Differs from `written` where the text form loses the type: the number 3 under P comes back as
  // the text "3", and the text "true" as a boolean.
  StoreValue readBack;
};

TEST_F(StoreTest, EveryKindIsWrittenAndReadBackAfterARestart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In a one-level list each element ends in LF; in a two-level list inner elements end in a tab
  // and each inner list in LF. So {{1,2},{},5} becomes "1\t2\t\n\n5\n", and the 5, having no tab
  // after it, loads as an empty list. A third level is joined with commas and stays text: {2,3}
  // gives "2,3". Plain lists lose types too, with null read back as the text "null", whereas the V
  // codes restore the element type. A text holding LF splits into two elements, and NaN is stored
  // as 0.
  std::vector<KindCase> cases = {
      {"num", 3, {"3", "P"}, "3"},
      {"neg", -12, {"-12", "P"}, "-12"},
      {"big", 1234567890123.0, {"1234567890123", "P"}, "1234567890123"},
      {"text", "あいう", {"あいう", "P"}, "あいう"},
      {"emptyText", "", {"", "P"}, ""},
      {"yes", true, {"true", "P"}, true},
      {"no", false, {"false", "P"}, false},
      {"textTrue", "true", {"true", "P"}, true},
      {"arr", V::array({V(), 3, true, nullptr}), {"\n3\ntrue\nnull\n", "A"}, V::array({"", "3", true, "null"})},
      {"mixed", V::array({3, "x", true}), {"3\nx\ntrue\n", "A"}, V::array({"3", "x", true})},
      {"textTrueInArray", V::array({"true"}), {"true\n", "A"}, V::array({true})},
      {"emptyArr", V::array(), {"", "A"}, V::array()},
      {"aa", V::array({V::array({1, 2}), V::array(), 5}), {"1\t2\t\n\n5\n", "AA"},
       V::array({V::array({"1", "2"}), V::array(), V::array()})},
      {"deep", V::array({V::array({1, V::array({2, 3})})}), {"1\t2,3\t\n", "AA"}, V::array({V::array({"1", "2,3"})})},
      {"lf", V::array({"a\nb"}), {"a\nb\n", "A"}, V::array({"a", "b"})},
      {"vi", V::vector(Of::Int, {1, -2, 3}), {"1\n-2\n3\n", "VI"}, V::vector(Of::Int, {1, -2, 3})},
      {"vui", V::vector(Of::UInt, {4000000000.0}), {"4000000000\n", "VUI"}, V::vector(Of::UInt, {4000000000.0})},
      {"vn", V::vector(Of::Number, {1.5, nan}), {"1.5\n0\n", "VN"}, V::vector(Of::Number, {1.5, 0})},
      {"vs", V::vector(Of::Text, {"a", nullptr}), {"a\nnull\n", "VS"}, V::vector(Of::Text, {"a", nullptr})},
      {"vb", V::vector(Of::Boolean, {true, false}), {"true\nfalse\n", "VB"}, V::vector(Of::Boolean, {true, false})},
      {"vvi", V::vectorOfVectors(Of::Int, {V::vector(Of::Int, {1, 2}), V::vector(Of::Int)}), {"1\t2\t\n\n", "VVI"},
       V::vectorOfVectors(Of::Int, {V::vector(Of::Int, {1, 2}), V::vector(Of::Int)})},
      {"vvs", V::vectorOfVectors(Of::Text, {V::vector(Of::Text, {"x", nullptr})}), {"x\tnull\t\n", "VVS"},
       V::vectorOfVectors(Of::Text, {V::vector(Of::Text, {"x", nullptr})})},
      {"vvb", V::vectorOfVectors(Of::Boolean, {V::vector(Of::Boolean, {true})}), {"true\t\n", "VVB"},
       V::vectorOfVectors(Of::Boolean, {V::vector(Of::Boolean, {true})})},
      {"vvn", V::vectorOfVectors(Of::Number, {V::vector(Of::Number, {2.5})}), {"2.5\t\n", "VVN"},
       V::vectorOfVectors(Of::Number, {V::vector(Of::Number, {2.5})})},
      {"vvui", V::vectorOfVectors(Of::UInt, {V::vector(Of::UInt, {9})}), {"9\t\n", "VVUI"},
       V::vectorOfVectors(Of::UInt, {V::vector(Of::UInt, {9})})},
  };
  MySqlLite& so = start();
  for (auto& c : cases) so[c.key] = c.written;
  so.flush();

  auto table = rows();
  // Equal sizes, together with the lookups below, show that the flush added no row beyond the
  // cases.
  EXPECT_EQ(table.size(), cases.size());
  for (auto& c : cases) {
    // Checked before at(), which would throw on a missing key and end the test without naming the
    // case.
    ASSERT_TRUE(table.count(c.key)) << c.key;
    EXPECT_EQ(table.at(c.key), c.row) << c.key;
  }

  MySqlLite& again = restart();
  EXPECT_EQ(again.data.size(), cases.size());
  for (auto& c : cases)
    EXPECT_TRUE(again.get(c.key).sameAs(c.readBack)) << c.key << ": read back " << again.get(c.key).toString();
  // Nothing read back differs from the table: a flush right after the start writes nothing.
  again.flush();
  EXPECT_FALSE(again.backupDue());
}

TEST_F(StoreTest, AnAbsentFirstElementIsBlankInMemoryRightAfterTheFlush) {
  MySqlLite& so = start();
  // Indexing a key that has no value yet makes it an array, here of two elements with only the
  // second one set.
  so["a"][1] = 3;  // element 0 never set
  ASSERT_TRUE(so.get("a").at(0).isAbsent());
  so.flush();
  // The flush also changes the value in memory: the absent element becomes the empty text, which
  // is what a reload of "\n3\n" gives. The running game and a restarted one therefore see the same
  // first element.
  EXPECT_TRUE(so.get("a").at(0).sameAs(V("")));
  EXPECT_EQ(rows().at("a"), (Row{"\n3\n", "A"}));
  EXPECT_TRUE(restart().get("a").sameAs(V::array({"", "3"})));
}

// One change made over a value that an earlier run stored, and whether the next flush has to touch
// the table for it.
struct ChangeCase {
  const char* name;
  StoreValue stored;  // written and flushed in the first run
  StoreValue next;    // set in the second run
  // Expected backupDue() after the second run's flush, which is how the test tells a write from no
  // write.
  bool writes;
  // Where nothing is written this is still the first run's row: 0 set over the empty text leaves
  // the value empty in the table.
  Row row;  // the row after the second run's flush
};

TEST_F(StoreTest, AFlushWritesOnlyWhatChangedSinceTheTableWasRead) {
  // Single values compare loosely with what was loaded: 3 equals "3", 0 equals "" and 1 equals
  // true, so none of these is written. The text "true" does not equal the boolean true, so it is
  // written although the row ends up the same. Inside an array the type counts: {3} against the
  // loaded {"3"} is a change. So is a new type code with unchanged text, as in "5\n" going from A
  // to VI.
  std::vector<ChangeCase> cases = {
      {"number over equal text", 3, 3, false, {"3", "P"}},
      {"text over equal number text", 3, "3", false, {"3", "P"}},
      {"other number", 3, 4, true, {"4", "P"}},
      {"0 over the empty text", "", 0, false, {"", "P"}},
      {"1 over true", true, 1, false, {"true", "P"}},
      {"text true over true", true, "true", true, {"true", "P"}},
      {"same text", "abc", "abc", false, {"abc", "P"}},
      {"\"3\" to 3 inside an array", V::array({3}), V::array({3}), true, {"3\n", "A"}},
      {"array read back unchanged", V::array({"x", true}), V::array({"x", true}), false, {"x\ntrue\n", "A"}},
      {"array grows", V::array({1}), V::array({"1", "2"}), true, {"1\n2\n", "A"}},
      {"scalar to array", 5, V::array({5}), true, {"5\n", "A"}},
      {"array to scalar", V::array({5}), 5, true, {"5", "P"}},
      {"array to int vector", V::array({"5"}), V::vector(Of::Int, {5}), true, {"5\n", "VI"}},
      {"int vector read back unchanged", V::vector(Of::Int, {5}), V::vector(Of::Int, {5}), false, {"5\n", "VI"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty folder, or the row for "k" left by the case before would be loaded
    // as its starting point.
    fs::remove_all(storage);
    fs::create_directories(storage);
    MySqlLite& first = start();
    first["k"] = c.stored;
    first.flush();
    // Settles the first run's write, so that a backup due later can only come from the second
    // run's flush.
    first.backupEXE();
    ASSERT_FALSE(first.backupDue());

    MySqlLite& so = restart();
    so["k"] = c.next;
    so.flush();
    EXPECT_EQ(so.backupDue(), c.writes);
    EXPECT_EQ(rows().at("k"), c.row);
    // The run has to end before the next pass removes the folder that holds its database.
    end();
  }
}

// Three states of a key are kept apart: null deletes the row, an absent value is passed over, and
// a key erased from `data` is unknown to the flush, so its row stays and loads again at the next
// start.
TEST_F(StoreTest, NullDeletesTheRowAtEveryFlushAndErasingAKeyKeepsIt) {
  MySqlLite& so = start();
  so["gone"] = 1;
  so["kept"] = 2;
  so.flush();
  so.backupEXE();

  so["gone"] = nullptr;
  so.data.erase("kept");
  so.flush();
  EXPECT_EQ(rows().count("gone"), 0u);
  EXPECT_EQ(rows().at("kept"), (Row{"2", "P"}));
  EXPECT_TRUE(so.backupDue());

  // As long as the value stays null every flush deletes again.
  so.backupEXE();
  // The row is already gone, yet the repeated delete still counts as a write and makes the backup
  // due.
  so.flush();
  EXPECT_TRUE(so.backupDue());

  // Reading a key through operator[] leaves it absent: no statement, no backup due.
  so.data.erase("gone");
  // The null key had to leave `data` first, since its delete at the next flush would make the
  // backup due again and hide what the absent key does.
  so.backupEXE();
  (void)so["neverSet"].toInt();
  so.flush();
  EXPECT_FALSE(so.backupDue());

  MySqlLite& again = restart();
  EXPECT_TRUE(again.get("kept").sameAs(V("2")));
  EXPECT_EQ(again.data.count("gone"), 0u);

  // A key set again after its row was deleted is inserted.
  again["gone"] = 7;
  // The store must know that the row is gone. In SQL an UPDATE that matches no row succeeds
  // without changing anything, so the 7 would be lost without an error.
  again.flush();
  EXPECT_EQ(rows().at("gone"), (Row{"7", "P"}));
}

TEST_F(StoreTest, ChangesInsideAnArrayAreSeenByTheNextFlush) {
  MySqlLite& so = start();
  so["stages"] = V::array({0, 0, 0});
  so.flush();
  so.backupEXE();
  // The flush can notice this only against its own record of what was last written. If that record
  // shared the array with `data`, it would change along with it and the two would always be equal.
  so["stages"][1] = 5;  // changed in place
  so.flush();
  EXPECT_EQ(rows().at("stages"), (Row{"0\n5\n0\n", "A"}));
  EXPECT_TRUE(so.backupDue());
}

TEST_F(StoreTest, OneStorePerPrefixLoadedOnce) {
  MySqlLite& so = start();
  so["x"] = 1;
  so.flush();
  // Makes memory and table differ, so the next lookup shows which of them it came from: 2 means
  // the loaded store, 1 would mean a reload.
  so["x"] = 2;  // not flushed
  auto same = MySqlLite::getLocal("zanpo");
  EXPECT_EQ(same.get(), &so);
  EXPECT_TRUE(same->get("x").sameAs(V(2)));  // not reloaded
  EXPECT_EQ(MySqlLite::getInstance().get(), &so);

  // Another prefix shares the files and the engine, with a table of its own.
  auto other = MySqlLite::getLocal("other");
  EXPECT_EQ(&other->engine(), &so.engine());
  (*other)["y"] = "z";
  other->flush();
  EXPECT_EQ(readRows(savePath(), "etc_data_other").at("y"), (Row{"z", "P"}));
  EXPECT_EQ(rows().count("y"), 0u);
  // Opening a second prefix must not change which store getInstance() hands out.
  EXPECT_EQ(MySqlLite::getInstance().get(), &so);
}

TEST_F(StoreTest, ARunThatEndsWithoutShutdownLeavesNothingStaleBehind) {
  MySqlLite& so = start();
  so["a"] = 1;
  so.flush();
  // Tests of other parts of the game end a run by dropping Main and the runtime.
  game.so.reset();
  game.main.reset();
  game.runtime.reset();
  game.files.reset();
  // No shutdown() was called, so the store has to go with the run's own pointers. Otherwise the
  // next start could be handed a store bound to the dropped runtime.
  EXPECT_EQ(MySqlLite::getInstance(), nullptr);

  MySqlLite& again = start();
  EXPECT_FALSE(again.isFrozen());
  EXPECT_TRUE(again.get("a").sameAs(V("1")));
  again["a"] = 2;
  again.flush();
  EXPECT_EQ(rows().at("a"), (Row{"2", "P"}));
}

TEST_F(StoreTest, ARowWithAnUnknownTypeCodeLoadsAsTextAndIsUpdatedLater) {
  // A full run first, so that the file and its table exist before the row is inserted from
  // outside.
  start();
  end();
  ASSERT_TRUE(execOn(savePath(), "INSERT INTO etc_data_zanpo (key,value,type) VALUES ('odd','abc','ZZ')"));
  MySqlLite& so = start();
  EXPECT_TRUE(so.get("odd").sameAs(V("abc")));
  so.flush();
  EXPECT_FALSE(so.backupDue());  // unchanged: no write
  so["odd"] = 5;
  so.flush();
  EXPECT_FALSE(so.isFrozen());  // an insert would have hit the primary key
  // The update replaces the type code along with the value, so the unknown code is gone after the
  // first change.
  EXPECT_EQ(rows().at("odd"), (Row{"5", "P"}));
}

TEST_F(StoreTest, BackupCopyHappensOnlyWhenSomethingWasWritten) {
  MySqlLite& so = start();
  so["a"] = 1;
  so.flush();
  ASSERT_TRUE(so.backupDue());
  so.backupEXE();
  EXPECT_FALSE(so.backupDue());
  EXPECT_EQ(readRows(backupPath()).at("a"), (Row{"1", "P"}));
  EXPECT_EQ(readBytes(backupPath()), readBytes(savePath()));
  EXPECT_EQ(traceLines(), std::vector<std::string>{"store.backup"});

  auto before = fs::last_write_time(backupPath());
  // Set back by an hour so that a new copy would show even where file times are coarse.
  setModifiedTime(backupPath(), before - std::chrono::hours(1));
  so.flush();  // nothing changed
  so.backupEXE();
  EXPECT_EQ(fs::last_write_time(backupPath()), before - std::chrono::hours(1));

  // The upload reads the backup file.
  auto bytes = so.readBackupFile();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, readBytes(backupPath()));
}

TEST_F(StoreTest, AFailedBackupCopyLeavesTheOldBackupAndStaysDue) {
  MySqlLite& so = start();
  so["a"] = 1;
  so.flush();
  so.backupEXE();
  const std::string oldBackup = readBytes(backupPath());

  so["a"] = 2;
  so.flush();
  bool refuse = true;
  // The filter returns true to allow a write. rfind with position 0 tests for a prefix, so it
  // covers the backup and its ".tmp" file alike. `refuse` is captured by reference, so clearing it
  // later lets the retry through without a new filter.
  game.files->setWriteFilter([&](const std::string& path) { return !(refuse && path.rfind("zanpoDB_BACKUP", 0) == 0); });
  so.backupEXE();
  EXPECT_TRUE(so.backupDue());
  EXPECT_FALSE(so.isFrozen());  // nothing shown
  EXPECT_EQ(shownPanel(), nullptr);
  EXPECT_EQ(readBytes(backupPath()), oldBackup);
  EXPECT_FALSE(fs::exists(backupPath() + ".tmp"));

  refuse = false;
  // No flush comes in between: the backup that stayed due is enough for this call to copy, and the
  // copy holds the 2 written before the failure.
  so.backupEXE();
  EXPECT_FALSE(so.backupDue());
  EXPECT_EQ(readRows(backupPath()).at("a"), (Row{"2", "P"}));
  // The store goes on writing after the copy reopened its connection.
  so["a"] = 3;
  so.flush();
  EXPECT_EQ(rows().at("a"), (Row{"3", "P"}));
}

}  // namespace
}  // namespace storetest
