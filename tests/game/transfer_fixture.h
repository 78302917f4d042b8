#pragma once
// Shared set-up of the save-transfer tests: a real save store in a temporary folder, the
// libcurl client, and the local portal server on a free loopback port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "desktop/CurlHttpClient.h"
#include "endpoints.h"
#include "game/pop/DataIkouPop.h"
#include "game/system/MyHTTP.h"
#include "portal_server.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "store_fixture.h"

namespace transfertest {

class TransferTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    devserver::addTransferEndpoints(server, transfers);
    ASSERT_GT(server.start(), 0);
    rt::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    startGame();
  }

  void TearDown() override {
    server.releaseHeld();
    MyHTTP::resetTransports();
    DataIkouPop::reset();
    client.reset();  // the runtime's end closes its connections, so the server stops at once
    StoreTest::TearDown();
    server.stop();
    if (deadSocket_ >= 0) ::close(deadSocket_);
    deadSocket_ = -1;
    rt::setLogSink(nullptr);
  }

  // The portal goes down: the game is pointed at a loopback port held by a socket that is
  // bound but never listens, so every connection is refused. (Stopping the server instead
  // would free its port for another test running in parallel to take.)
  void takeServerDown() {
    if (deadSocket_ < 0) {
      deadSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
      ASSERT_GE(deadSocket_, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = 0;
      ASSERT_EQ(::bind(deadSocket_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      socklen_t len = sizeof a;
      ASSERT_EQ(::getsockname(deadSocket_, reinterpret_cast<sockaddr*>(&a), &len), 0);
      deadPort_ = ntohs(a.sin_port);
    }
    game.main->domain = "127.0.0.1:" + std::to_string(deadPort_);
  }
  // Back up: the game is pointed at the local server again.
  void bringServerBack() { game.main->domain = "127.0.0.1:" + std::to_string(server.port()); }

  // A run of the game whose portal is the local server.
  // `keepDialog` leaves the dialog of the run before in place, as a real restart of Main would.
  MySqlLite& startGame(std::function<void(storetest::GameRun&)> beforeOpen = {}, bool keepDialog = false) {
    MyHTTP::resetTransports();
    if (!keepDialog) DataIkouPop::reset();
    MySqlLite& so = start(std::move(beforeOpen));
    game.main->domain = "127.0.0.1:" + std::to_string(server.port());
    game.main->portalScheme = "http";
    client = desktop::CurlHttpClient::install(*game.runtime);
    return so;
  }

  // Delivers replies without moving the game's clock, until `done` holds (the network is
  // real; the clock is the test's).
  bool pumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      client->waitForReply(std::chrono::milliseconds(20));
      game.runtime->advanceMs(0);
    }
    return done();
  }

  // Waits (in real time) until the server holds `n` requests of a hanging path.
  bool waitHeld(int n) {
    for (int i = 0; i < 300 && server.heldCount() < n; ++i) client->waitForReply(std::chrono::milliseconds(10));
    return server.heldCount() >= n;
  }

  std::vector<devserver::Request> requestsTo(const std::string& path) const {
    std::vector<devserver::Request> out;
    for (auto& r : server.requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  std::string stored(const std::string& key) {
    const StoreValue& v = game.so->get(key);
    return v.isNothing() ? std::string() : v.toString();
  }

  // Everything the game said to the developer and to the trace.
  std::string allOutput() const {
    std::string s;
    for (auto& l : logLines) s += l + "\n";
    for (auto& l : game.runtime->trace().lines()) s += l + "\n";
    return s;
  }

  void hang(const std::string& path) { server.setOverride(path, {devserver::Override::Kind::Hang, 0, ""}); }
  void answer(const std::string& path, int status, const std::string& body) {
    server.setOverride(path, {devserver::Override::Kind::Fixed, status, body});
  }

  devserver::TransferStore transfers;
  devserver::PortalServer server;
  std::shared_ptr<desktop::CurlHttpClient> client;
  std::vector<std::string> logLines;
  int deadSocket_ = -1;
  int deadPort_ = 0;
};

inline const std::string kGetKey = "/ikou_ver2/get_savekey.php";
inline const std::string kUpload = "/ikou_ver2/save_json.php";
inline const std::string kCancel = "/ikou_ver2/save_can.php";

}  // namespace transfertest
