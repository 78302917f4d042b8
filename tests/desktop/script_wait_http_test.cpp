// `wait http` in a play script: the headless game runs on a manual clock, so a real reply from
// the local server must be waited for in real time while the game's own time-outs stand still.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "app/headless/ScriptRunner.h"
#include "desktop/CurlHttpClient.h"
#include "portal_server.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"

using namespace std::chrono_literals;

namespace {

struct WaitHttpTest : ::testing::Test {
  void SetUp() override {
    // A slow answer: longer than the game's own 100 ms time-out below would allow on a
    // clock that moved with real time.
    server.route("/slow", [](const devserver::Request&) {
      std::this_thread::sleep_for(300ms);
      return devserver::Reply{200, "res_stat=ok"};
    });
    ASSERT_GT(server.start(), 0);
    client = desktop::CurlHttpClient::install(runtime);
  }
  void TearDown() override {
    server.releaseHeld();
    runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
    client.reset();
    server.stop();
  }
  // Sends as the game does: the reply, or "timeout" from the game's own timer, whichever first.
  void sendWithGameTimeout(const std::string& path) {
    rt::HttpRequest r;
    r.url = server.baseUrl() + path;
    r.timeoutMs = 10000;
    auto id = client->send(r, [this](const rt::HttpResponse& res) {
      if (!result) result = res.body;
    });
    runtime.timers().setTimeout(100, [this, id] {
      if (result) return;
      client->cancel(id);
      result = "timeout";
    });
  }
  int run(const std::string& s) { return runner.run(s, "play.txt", out, err); }

  rt::Runtime runtime;
  devserver::PortalServer server;
  std::shared_ptr<desktop::CurlHttpClient> client;
  app::HeadlessDriver driver{runtime};
  app::ScriptRunner runner{driver};
  std::ostringstream out, err;
  std::optional<std::string> result;
};

TEST_F(WaitHttpTest, ASlowReplyIsTakenBeforeTheGamesTimeOutCanFire) {
  sendWithGameTimeout("slow");
  auto before = runtime.clock().nowMicros();
  ASSERT_EQ(run("wait http 5000\n"), 0) << err.str();
  EXPECT_EQ(result, "res_stat=ok");
  EXPECT_EQ(runtime.clock().nowMicros(), before) << "the game's clock stands still while waiting";
  EXPECT_EQ(client->inFlight(), 0u);
}

TEST_F(WaitHttpTest, ASilentServerIsWaitedForOnlyAsLongAsAsked_ThenTheGameTimesOut) {
  server.setOverride("/slow", {devserver::Override::Kind::Hang});
  sendWithGameTimeout("slow");
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(run("wait http 200\n"), 0) << err.str();
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms) << "it waited rather than giving up at once";
  EXPECT_FALSE(result);
  EXPECT_EQ(client->inFlight(), 1u);
  ASSERT_EQ(run("advance 100\n"), 0) << err.str();
  EXPECT_EQ(result, "timeout");
}

TEST_F(WaitHttpTest, NothingInFlightReturnsAtOnce) {
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(run("wait http\n"), 0) << err.str();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
