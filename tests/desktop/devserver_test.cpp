// The local portal server's own rules: what it accepts, what it keeps, and where.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "endpoints.h"
#include "pending_save.h"
#include "runtime/directory_file_system.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Calls the server's parts directly in the test process. A transfer starts with issue, which hands
// out a savekey and a randId; upload and cancel take the pair back with the app's id, while find
// needs the savekey alone. The page tests pass a Request straight to handle, so they need no
// socket; one test alone binds a port. The last test builds a small SQLite save and reads it back
// after markPendingSave has changed it. Each test makes its own store, server or folder, so they
// can run in any order.
TEST(DevServerStore, KeepsTransfersInItsFolderAcrossRestarts) {
  TempDir dir("devserver");
  devserver::TransferStore::Codes codes;
  {
    // This store is gone before the next one opens the folder, so whatever the next one finds was
    // read from disk.
    devserver::TransferStore store(dir.path.string());
    codes = store.issue("167");
    EXPECT_EQ(codes.savekey.size(), 8u);
    EXPECT_EQ(codes.randId.size(), 4u);
    // The length is given because the data holds a zero byte: 6 + 1 + 5 = 12 bytes, where a plain
    // C string would end after the first 6.
    EXPECT_TRUE(store.upload(codes.savekey, codes.randId, "167", std::string("SQLite\0bytes", 12)));
  }
  devserver::TransferStore again(dir.path.string());
  auto r = again.find(codes.savekey);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->uploaded);
  EXPECT_EQ(r->bytes, std::string("SQLite\0bytes", 12));
  EXPECT_TRUE(fs::exists(dir.path / (codes.savekey + ".db")));
  EXPECT_TRUE(again.cancel(codes.savekey, codes.randId, "167"));
  EXPECT_FALSE(fs::exists(dir.path / (codes.savekey + ".db")));
  // A further store on the folder shows that the cancellation was written to disk too, not just
  // applied in memory.
  devserver::TransferStore third(dir.path.string());
  EXPECT_FALSE(third.find(codes.savekey));
}

TEST(DevServerStore, ABrokenIndexStartsEmpty) {
  TempDir dir("devserver");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store reads it.
  std::ofstream(dir.path / "transfers.json") << "{ not json";
  devserver::TransferStore store(dir.path.string());
  EXPECT_EQ(store.size(), 0u);
  store.issue("167");
  EXPECT_EQ(store.size(), 1u);
}

TEST(DevServerStore, OnlyTheIssuedPairForItsAppIsAccepted) {
  devserver::TransferStore store;
  auto c = store.issue("167");
  // The wrong randId is picked against the issued one: if that happens to be "0000", "1111" is
  // tried instead, so the test cannot hit the right code by chance.
  EXPECT_FALSE(store.upload(c.savekey, "0000" == c.randId ? "1111" : "0000", "167", "x"));
  EXPECT_FALSE(store.upload(c.savekey, c.randId, "168", "x"));
  // In a store with a folder the savekey becomes a file name, so a key shaped like a path must not
  // be accepted.
  EXPECT_FALSE(store.upload("../../etc", c.randId, "167", "x"));
  EXPECT_FALSE(store.cancel("NOSUCHKY", c.randId, "167"));
  // The right pair still works after the refusals: a failed try does not use it up.
  EXPECT_TRUE(store.upload(c.savekey, c.randId, "167", "x"));
}

TEST(DevServerServer, BindsLoopbackOnAFreePort) {
  devserver::PortalServer server;
  int port = server.start();
  ASSERT_GT(port, 0);
  EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/");
  server.stop();
  server.stop();  // twice is fine
}

TEST(DevServerServer, AnswersThePagesTheGameFetchesBesideTheTransfer) {
  devserver::PortalServer server;
  devserver::addPortalPageEndpoints(server, "zanpo");
  auto get = [&](const std::string& path) {
    devserver::Request r;
    r.method = "GET";
    r.path = path;
    return server.handle(r);
  };
  EXPECT_EQ(get("/api_v1/ad_ng_list.php").body, "127.0.0.1\r\nlocalhost\r\n");
  EXPECT_EQ(get("/install/zanpo_install.php").status, 200);
  auto ad = get("/ad/zanpo/zanpo_fotter.php");
  EXPECT_NE(ad.body.find("<title>ローカル広告</title>"), std::string::npos);
  EXPECT_EQ(ad.contentType, "text/html; charset=utf-8");
  EXPECT_EQ(get("/ad/zanpo/zanpo_600_500.php").status, 200);
  EXPECT_EQ(get("/nothing.php").status, 404);
}

TEST(DevServerServer, AnswersTheOutsideServices) {
  devserver::PortalServer server;
  devserver::addServiceEndpoints(server);
  auto get = [&](const std::string& path, devserver::Fields query = {}) {
    devserver::Request r;
    r.method = "GET";
    r.path = path;
    r.query = std::move(query);
    return server.handle(r);
  };
  std::string units = get("/api_v1/get_max.php").body;
  for (const char* name : {"max_re_ios=", "max_in_ios=", "max_re_and=", "max_in_and="})
    EXPECT_NE(units.find(name), std::string::npos) << name;
  for (const char* unit : {devserver::kRewardUnit, devserver::kInterUnit, devserver::kRewardUnitIos, devserver::kInterUnitIos}) {
    auto v = get("/api_v1/max_video.php", {{"unit", unit}});
    EXPECT_EQ(v.status, 200) << unit;
    EXPECT_NE(v.body.find("\"seconds\""), std::string::npos);
  }
  // A unit outside the four known ones gets 404, not a default video.
  EXPECT_EQ(get("/api_v1/max_video.php", {{"unit", "0123abcd"}}).status, 404);
  EXPECT_EQ(get("/firebase/get_firebase_stat.php").body, "1");
  EXPECT_EQ(get("/tenjin/get_tenjin_stat.php").body, "1");
  EXPECT_EQ(get("/APN/regist.php").status, 200);
}

TEST(DevServerForm, DecodingIsForgivingAndBase64IsStrict) {
  // Five pieces give four fields, as the empty one between the two ampersands is dropped. A plus
  // becomes a space, %E3%81%BC the three UTF-8 bytes of one kana, %zz stays as written because it
  // is not hex, and "d" counts as a field without an equals sign.
  auto f = devserver::parseForm("a=1+2&b=%E3%81%BC&c=%zz&&d");
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].second, "1 2");
  EXPECT_EQ(f[1].second, "ぼ");
  EXPECT_EQ(f[2].second, "%zz");
  EXPECT_EQ(f[3].first, "d");
  EXPECT_EQ(devserver::base64Decode("Zm9v"), "foo");
  // Line breaks between groups are skipped, but the space further down is refused. So are three
  // characters without padding, and padding in the middle of a group.
  EXPECT_EQ(devserver::base64Decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(devserver::base64Decode("Zg=="), "f");
  EXPECT_FALSE(devserver::base64Decode("Zm9"));
  EXPECT_FALSE(devserver::base64Decode("Zm 9v"));
  EXPECT_FALSE(devserver::base64Decode("Z=9v"));
}

TEST(DevServerPendingSave, MarksTheGamesSaveAsWaiting) {
  TempDir dir("devserver");
  std::string error;
  EXPECT_FALSE(devserver::markPendingSave(dir.path.string(), "ABCDEFGH", "1234", error));
  EXPECT_NE(error.find("does not exist"), std::string::npos);

  const std::string db = (dir.path / "zanpoDB.db").string();
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  // The table starts without rand_id and savekey rows, so marking has to add rows as well as
  // change one. The tutorial row is there to show that others are left alone.
  sqlite3_exec(h,
               "CREATE TABLE etc_data_zanpo (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC));"
               "INSERT INTO etc_data_zanpo VALUES ('dataikou','0','P'),('tutorial','1','P');",
               nullptr, nullptr, nullptr);
  sqlite3_close(h);

  {
    // A game running on the folder holds its lock: the save is left alone.
    rt::DirectoryFileSystem game(dir.path.string(), dir.path.string());
    ASSERT_TRUE(game.holdLock(rt::FileRoot::Storage, "zanpo.lock"));
    EXPECT_FALSE(devserver::markPendingSave(dir.path.string(), "ABCDEFGH", "1234", error));
    EXPECT_NE(error.find("the game is running on"), std::string::npos) << error;
  }
  // The lock went with the game object at the end of the block above, so the same call now
  // succeeds.
  ASSERT_TRUE(devserver::markPendingSave(dir.path.string(), "ABCDEFGH", "1234", error)) << error;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // Sorting by key makes the comparison below independent of the order in which rows were
  // inserted.
  sqlite3_prepare_v2(h, "SELECT key, value, type FROM etc_data_zanpo ORDER BY key", -1, &st, nullptr);
  std::vector<std::string> rows;
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + "/" +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
  sqlite3_finalize(st);
  sqlite3_close(h);
  // dataikou went from 0 to 1, the two codes were added with type P, and tutorial kept its value.
  EXPECT_EQ(rows, (std::vector<std::string>{"dataikou=1/P", "rand_id=1234/P", "savekey=ABCDEFGH/P", "tutorial=1/P"}));
}

}  // namespace
