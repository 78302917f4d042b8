// The zanpo-devserver program as a person starts it: it prints its address, answers the
// game's requests over loopback and ends on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop/CurlHttpClient.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"

using namespace std::chrono_literals;

namespace {

// Runs the built server binary as a child process and checks it from outside: what it prints on
// standard output, what it answers over loopback and the status it exits with. startServer forks
// and fills a Child, whose destructor kills and reaps a server still running when a test leaves
// early. A test that reaps the child itself sets pid to -1 afterwards, so that the destructor
// neither signals nor waits on an id the system may have given to another process.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out) fclose(out);
  }
};

bool startServer(Child& c, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::string exe = std::string(ZANPO_BINARY_DIR) + "/tools/devserver/zanpo-devserver";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process, and 127 differs from the statuses 0, 1 and 2 the tests look for.
    _exit(127);
  }
  // With the parent's copy of the write end left open, fgets would never see end of file from a
  // server that exits without printing.
  close(fds[1]);
  c.pid = pid;
  c.out = fdopen(fds[0], "r");
  return pid > 0 && c.out;
}

TEST(DevServerProcess, PrintsItsAddressAnswersAndStopsOnSigterm) {
  Child child;
  ASSERT_TRUE(startServer(child, {"--port", "0", "--quiet"}));
  char line[256] = {0};
  // Port 0 leaves the choice of port to the system, so this line is the only way to learn it.
  // Reading it also waits until the server is up.
  ASSERT_TRUE(fgets(line, sizeof line, child.out)) << "no address printed";
  std::string base(line);
  while (!base.empty() && (base.back() == '\n' || base.back() == '\r')) base.pop_back();
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;

  rt::Runtime runtime;
  auto client = desktop::CurlHttpClient::install(runtime);
  rt::HttpRequest req;
  req.method = "POST";
  req.url = base + "ikou_ver2/get_savekey.php??xram=1&xtime=2";
  req.headers["Content-Type"] = "application/x-www-form-urlencoded";
  req.body = "app_id=167&pm_user_id=abcdefghijABCDEF";
  std::optional<rt::HttpResponse> got;
  client->send(req, [&](const rt::HttpResponse& r) { got = r; });
  // At most 100 waits of 50 ms, so about five seconds before the test gives up on a reply.
  for (int i = 0; i < 100 && !got; ++i) {
    client->waitForReply(50ms);
    runtime.advanceMs(0);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body.rfind("res_stat=ok&savekey=", 0), 0u) << got->body;
  runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
  client.reset();

  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  child.pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two servers on one data folder would overwrite each other's index: the second refuses.
TEST(DevServerProcess, ASecondServerOnTheSameDataFolderRefuses) {
  const std::string data = ::testing::TempDir() + "devserver-data-" + std::to_string(getpid());
  Child first, second;
  ASSERT_TRUE(startServer(first, {"--port", "0", "--quiet", "--data", data}));
  char line[256] = {0};
  // Waiting for the first server's address before starting the second settles which of the two
  // gets the folder.
  ASSERT_TRUE(fgets(line, sizeof line, first.out)) << "the first server did not come up";
  ASSERT_TRUE(startServer(second, {"--port", "0", "--quiet", "--data", data}));
  int status = 0;
  ASSERT_EQ(waitpid(second.pid, &status, 0), second.pid);
  second.pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::filesystem::remove_all(data);
}

TEST(DevServerProcess, RefusesABadPort) {
  Child child;
  // 70000 is past 65535, the highest TCP port. The status for a bad argument is 2, apart from the
  // 1 for a folder in use.
  ASSERT_TRUE(startServer(child, {"--port", "70000"}));
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  child.pid = -1;
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
