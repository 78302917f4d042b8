// The game can be killed at any moment (the phone's system does it without warning): a
// process that flushes and backs up in a loop is killed at random moments, and every start
// after it must find one whole state, old or new, with no panel.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "store_fixture.h"

namespace storetest {
namespace {

using V = StoreValue;

// Large enough that copying the file takes a while, so kills land inside copies too.
std::size_t padSize(int n) { return std::size_t(200000 + (n % 9) * 40000); }

// Every key of one flush carries the same counter, so a mix of two flushes shows.
void writeGeneration(MySqlLite& so, int n) {
  so["n"] = n;
  so["copy"] = n;
  so["list"] = V::array({n, V::array({n, n}), n});
  // A value whose size changes moves rows between pages.
  so["pad"] = std::string(padSize(n), char('a' + n % 26));
}

// Checks that a table holds one generation; returns it (0 when nothing was flushed yet).
int checkGeneration(const std::map<std::string, Row>& rows, const char* which) {
  if (rows.empty()) return 0;
  EXPECT_EQ(rows.size(), 4u) << which;
  if (!rows.count("n")) {
    ADD_FAILURE() << which << ": no counter";
    return 0;
  }
  const std::string n = rows.at("n").value;
  int g = std::stoi(n);
  EXPECT_EQ(rows.at("n"), (Row{n, "P"})) << which;
  if (rows.count("copy")) {
    EXPECT_EQ(rows.at("copy"), (Row{n, "P"})) << which;
  }
  if (rows.count("list")) {
    EXPECT_EQ(rows.at("list"), (Row{n + "\n" + n + "\t" + n + "\t\n" + n + "\n", "AA"})) << which;
  }
  if (rows.count("pad")) {
    EXPECT_EQ(rows.at("pad").value, std::string(padSize(g), char('a' + g % 26))) << which;
  }
  return g;
}

TEST_F(StoreTest, AWriterKilledAtRandomMomentsAlwaysLeavesAWholeState) {
  std::mt19937 rng(20241231);
  // The kill lands anywhere from the writer's start to a few flushes in; on a slow build the
  // window widens until the writer gets somewhere.
  int maxDelayUs = 40000;
  int last = 0;
  int backupsChecked = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_FALSE(game.runtime);  // no connection of ours is open across the fork
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      MySqlLite& so = start();
      for (int i = 0;; ++i) {
        writeGeneration(so, so.get("n").toInt() + 1);
        so.flush();
        so.backupEXE();
      }
      _exit(0);
    }
    // Real time is the point here: the kill must land anywhere in the writer's work.
    usleep(useconds_t(std::uniform_int_distribution<int>(0, maxDelayUs)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The backup as the dead writer left it: missing, or one whole generation.
    if (fs::exists(backupPath()) && fs::file_size(backupPath()) > 0) {
      ASSERT_TRUE(databaseIsHealthy(backupPath()));
      checkGeneration(readRows(backupPath()), "backup");
      ++backupsChecked;
    }

    MySqlLite& so = start();
    ASSERT_FALSE(so.isFrozen());
    ASSERT_EQ(shownPanel(), nullptr);
    int n = so.get("n").toInt();
    EXPECT_GE(n, last);  // a committed flush is never lost
    if (n > 0) {
      EXPECT_TRUE(so.get("copy").sameAs(V(std::to_string(n))));
      // Scalar elements of an array of arrays come back as empty arrays.
      const std::string t = std::to_string(n);
      EXPECT_TRUE(so.get("list").sameAs(V::array({V::array(), V::array({t, t}), V::array()})));
    }
    EXPECT_EQ(checkGeneration(rows(), "save"), n);
    if (n == last) maxDelayUs = std::min(maxDelayUs * 2, 2000000);
    else if (n > last + 5) maxDelayUs = std::max(maxDelayUs / 2, 40000);
    last = n;
    end();
  }
  // The writer got far enough for the kills to land inside its flushes and copies.
  EXPECT_GT(last, 40);
  RecordProperty("generations", last);
  RecordProperty("backups", backupsChecked);
  EXPECT_GT(backupsChecked, 60);
}

}  // namespace
}  // namespace storetest
