// The four outside-service requests of a start (exclusion list, video unit ids, analytics
// switches, install ping) over loopback to the local server, on the game's manual clock:
// their time-outs, retries and the parking of a retry while the app is suspended.
#include <gtest/gtest.h>

#include <chrono>

#include "desktop/CurlHttpClient.h"
#include "endpoints.h"
#include "game/shell/shell_fixture.h"
#include "game/system/AD_NG.h"
#include "game/system/MyFireBase.h"
#include "portal_server.h"
#include "transfer_store.h"

using namespace shelltest;

namespace {

const char* const kPaths[] = {"/api_v1/ad_ng_list.php", "/api_v1/get_max.php", "/firebase/get_firebase_stat.php",
                              "/tenjin/get_tenjin_stat.php", "/install/zanpo_install.php"};

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devserver::addPortalPageEndpoints(server, "zanpo");
    devserver::addServiceEndpoints(server);
    ASSERT_GT(server.start(), 0);
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    game.settings.domain = host;
    game.settings.analytics_domain = host;
    game.settings.scheme = "http";
    MyFireBase::supportOverride = true;
  }
  void TearDown() override {
    server.releaseHeld();
    game.stop();
    client.reset();
    server.stop();
    MyFireBase::supportOverride.reset();
  }
  void start(const rt::DeviceFacts& device) {
    game.start(device, [this](rt::Runtime& r) { client = desktop::CurlHttpClient::install(r); });
  }
  // Takes every reply of the requests in flight, without moving the game's clock (the network
  // is real; the clock is the test's): until every request sent has reached the server and
  // only held ones are left in flight.
  void pump() {
    for (int i = 0; i < 250; ++i) {
      client->waitForReply(std::chrono::milliseconds(20));
      game.runtime->advanceMs(0);
      bool arrived = int(server.requests().size()) >= game.traceCount("service.request");
      if (arrived && int(client->outstanding()) <= held()) return;
    }
  }
  int held() const { return server.heldCount(); }
  int count(const std::string& path) const {
    int n = 0;
    for (auto& r : server.requests()) n += r.path == path;
    return n;
  }
  // Moves the clock on and takes the replies of what it sent.
  void advance(double ms) {
    game.runtime->advanceMs(ms);
    pump();
  }
  std::vector<int> counts() const {
    std::vector<int> out;
    for (const char* p : kPaths) out.push_back(count(p));
    return out;
  }
  void failAll() {
    for (const char* p : kPaths) server.setOverride(p, {devserver::Override::Kind::Fixed, 500, "down"});
  }

  devserver::PortalServer server;
  std::shared_ptr<desktop::CurlHttpClient> client;
  Game game;
};

rt::DeviceFacts android() {
  rt::DeviceFacts d;
  d.manufacturer = "Android";
  return d;
}

TEST_F(LoopbackTest, AllAnsweredAtOnceNothingIsAskedAgain) {
  start(android());
  pump();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_TRUE(game.main->myFireBase->isSetup);
  EXPECT_TRUE(game.main->myTenjin->isSetup);
  EXPECT_EQ(game.main->storeInt("install"), 1);
  advance(120000);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(LoopbackTest, TheServicesSeeARedirectItselfAndNeverFollowIt) {
  // Each path has moved; where it points would answer "1" (switches on) to anyone asking.
  for (const char* p : kPaths) {
    std::string target = std::string("/moved") + p;
    server.route(p, [target](const devserver::Request&) {
      devserver::Reply r{302, ""};
      r.location = target;
      return r;
    });
    server.route(target, [](const devserver::Request&) { return devserver::Reply{200, "1"}; });
  }
  start(android());
  pump();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
  for (const char* p : kPaths) EXPECT_EQ(count(std::string("/moved") + p), 0) << p;
  EXPECT_FALSE(game.main->myFireBase->isSetup);
  EXPECT_FALSE(game.main->myTenjin->isSetup);
}

TEST_F(LoopbackTest, FailuresRetryOnEachClockButTheInstallPingIsSentOnce) {
  failAll();
  start(android());
  pump();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
  advance(14990);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
  advance(20);
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2, 2, 1}));
  server.clearOverrides();
  advance(15000);
  EXPECT_EQ(counts(), (std::vector<int>{3, 3, 3, 3, 1}));
  EXPECT_TRUE(game.main->myTenjin->isSetup);
  advance(60000);
  EXPECT_EQ(counts(), (std::vector<int>{3, 3, 3, 3, 1})) << "answered: asked no more";
  // Any answer of the portal counts as delivered for the install ping, an error status too.
  EXPECT_EQ(game.main->storeInt("install"), 1);
}

TEST_F(LoopbackTest, AFailureWhileSuspendedParksTheRetryUntilTheResume) {
  failAll();
  start(android());
  game.runtime->lifecycle().deactivate();  // the replies arrive while the app is away
  pump();
  advance(60000);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(game.ads().adNG->chudanFlg(), 1);
  EXPECT_TRUE(game.main->videoRewards->chudanFlg());
  EXPECT_TRUE(game.main->myFireBase->serverCheckChudanFlg);
  game.runtime->lifecycle().activate();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1})) << "a retry goes out at its clock's next tick";
  advance(15010);
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2, 2, 1}));
}

TEST_F(LoopbackTest, AnUndeliveredInstallPingIsSentAgainOnlyAtTheNextStart) {
  server.setOverride("/install/zanpo_install.php", {devserver::Override::Kind::Hang, 0, ""});
  start(android());
  pump();
  advance(30010);  // its 30 s time-out
  advance(120000);
  EXPECT_EQ(count("/install/zanpo_install.php"), 1);
  EXPECT_EQ(game.main->storeInt("install"), 0);
  server.clearOverrides();
  server.releaseHeld();
  game.stop();
  start(android());
  pump();
  EXPECT_EQ(count("/install/zanpo_install.php"), 2);
  EXPECT_EQ(game.main->storeInt("install"), 1);
}

TEST_F(LoopbackTest, ASilentServerTimesOutAfterTenSecondsAndOnIosTheUnitIdsRetryEveryFive) {
  server.setOverride("/api_v1/get_max.php", {devserver::Override::Kind::Hang, 0, ""});
  rt::DeviceFacts ios;
  ios.manufacturer = "iOS";
  ios.os = "iPhone OS 17.2";
  start(ios);
  pump();
  EXPECT_EQ(count("/api_v1/get_max.php"), 1);
  advance(9990);
  EXPECT_EQ(count("/api_v1/get_max.php"), 1);
  advance(20);  // 10 s: timed out; the 5 s retry clock starts
  advance(4980);
  EXPECT_EQ(count("/api_v1/get_max.php"), 1);
  advance(20);
  EXPECT_EQ(count("/api_v1/get_max.php"), 2);
  advance(15000);  // time-out at 25 s, retry at the tick of 30 s
  EXPECT_EQ(count("/api_v1/get_max.php"), 3);
  server.clearOverrides();
  server.releaseHeld();  // the held attempt now fails at once; the next one is answered
  pump();
  advance(5000);  // the retry at the tick of 35 s, answered
  EXPECT_EQ(count("/api_v1/get_max.php"), 4);
  EXPECT_TRUE(game.main->videoRewards->unitRequestDone());
  advance(30000);
  EXPECT_EQ(count("/api_v1/get_max.php"), 4);
}

}  // namespace
