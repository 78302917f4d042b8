// The libcurl client against the local portal server over loopback.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "desktop/CurlHttpClient.h"
#include "portal_server.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "support/raw_reply_server.h"

using namespace std::chrono_literals;

namespace {

// Drives the libcurl client through a runtime whose frames the test advances by hand, against a
// loopback server started in SetUp. A request goes out with send(), waitForReply() waits for the
// real network, and the callback runs when advanceFrames() gives the runtime its turn;
// sendAndWait() joins these steps. The server records what it was sent, so cases can check the
// requests as well as the replies, while overrides and a raw reply server supply the failures.
// Runtime and fixture share ownership of the client, so TearDown has to drop both links before the
// server stops.
class CurlClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Joins method, target and body with bars, so comparing one string shows that all three
    // arrived unchanged.
    server.route("/echo", [](const devserver::Request& r) {
      return devserver::Reply{200, r.method + "|" + r.target + "|" + r.body};
    });
    // The 100 bytes stand well above the limit of 10 that the oversized reply case sets.
    server.route("/big", [](const devserver::Request&) { return devserver::Reply{200, std::string(100, 'x')}; });
    ASSERT_GT(server.start(), 0);
    client = desktop::CurlHttpClient::install(runtime);
  }
  void TearDown() override {
    // Requests parked by a Hang override are let go first, so that none is still held when the
    // server is stopped.
    server.releaseHeld();
    dropClient();
    server.stop();
  }
  // The runtime holds the client as its HTTP service; both links must go for it to end.
  void dropClient() {
    // A fake takes the client's place, so the runtime still has an HTTP service for frames run
    // afterwards, as the last case does.
    runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
    client.reset();
  }

  // Runs frames until the reply came in (the network is real; the clock is not).
  std::optional<rt::HttpResponse> sendAndWait(rt::HttpRequest req) {
    std::optional<rt::HttpResponse> got;
    client->send(req, [&](const rt::HttpResponse& r) {
      got = r;
      callbackThread = std::this_thread::get_id();
    });
    // Up to 100 rounds of 100 ms give about ten seconds, longer than the 5000 ms request timeout,
    // so a timeout comes back as a reply and not as an empty optional. The frame has to follow the
    // wait, since the callback runs only there.
    for (int i = 0; i < 100 && !got; ++i) {
      client->waitForReply(100ms);
      runtime.advanceFrames(1);
    }
    return got;
  }

  rt::HttpRequest post(const std::string& path, const std::string& body) {
    rt::HttpRequest r;
    r.method = "POST";
    // The base address ends in a slash, so paths are given without one: "echo" reaches the server
    // as "/echo".
    r.url = server.baseUrl() + path;
    r.body = body;
    r.timeoutMs = 5000;
    return r;
  }

  // Declared first and so destroyed last: the runtime outlives the server and the fixture's link
  // to the client.
  rt::Runtime runtime;
  devserver::PortalServer server;
  std::shared_ptr<desktop::CurlHttpClient> client;
  std::thread::id callbackThread;
};

TEST_F(CurlClientTest, PostArrivesWhole_AndTheReplyIsDeliveredOnTheFrameThread) {
  // The doubled question mark must reach the server as written, not tidied into a normal query.
  auto r = sendAndWait(post("echo??x=1&y=2", "a=1&b=%2B"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->error, "");
  EXPECT_EQ(r->body, "POST|/echo??x=1&y=2|a=1&b=%2B");
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  // The raw body keeps "%2B", while the server's parsed form holds the decoded "+" for the second
  // field, b.
  EXPECT_EQ(seen[0].form.at(1).second, "+");
}

TEST_F(CurlClientTest, NothingIsDeliveredOutsideTheRuntimesTurn) {
  bool called = false;
  client->send(post("echo", ""), [&](const rt::HttpResponse&) { called = true; });
  // The reply is in once this returns true, yet the callback still waits for the next frame.
  ASSERT_TRUE(client->waitForReply(5s));
  EXPECT_FALSE(called);
  runtime.advanceFrames(1);
  EXPECT_TRUE(called);
  EXPECT_EQ(client->outstanding(), 0u);
}

TEST_F(CurlClientTest, ServerErrorIsAnAnswerWithItsStatus) {
  server.setOverride("/echo", {devserver::Override::Kind::Fixed, 500, "broken"});
  auto r = sendAndWait(post("echo", ""));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  EXPECT_EQ(r->body, "broken");
  // The error text is for requests that got no usable answer, so a caller has to look at the
  // status too: a 500 comes with an empty error.
  EXPECT_EQ(r->error, "");
}

TEST_F(CurlClientTest, RedirectsAreFollowedOnlyWhenAskedAndOnlyToWebAddresses) {
  // Makes a route handler that answers with a status and a Location. Both are captured by value
  // because the handler is used long after this call has returned.
  auto moved = [](int status, std::string to) {
    return [status, to](const devserver::Request&) {
      devserver::Reply r{status, ""};
      r.location = to;
      return r;
    };
  };
  server.route("/hop/a", moved(302, "b"));  // relative to the address that answered
  server.route("/hop/b", moved(307, "/echo"));
  server.route("/loop", moved(302, "loop"));
  server.route("/to-file", moved(302, "file:///etc/hostname"));
  server.route("/to-ftp", moved(301, "ftp://127.0.0.1/x"));
  server.route("/to-data", moved(303, "data:text/html,hi"));
  // From hop/a the way is /hop/b, then /echo: two redirects and three requests, so a limit of 2 is
  // just enough. With a limit of 1 the client stops at the second answer, after two requests. The
  // loop with a limit of 5 costs the first request plus five followed ones, six in all. A refused
  // target costs only the request that named it.
  struct Case {
    const char* path;
    int maxRedirects;
    int status;
    const char* error;
    const char* answeredPath;  // where the answer came from; empty when none did
    int requests;              // what the server was sent for the one request
  } cases[] = {
      // The default: the server's own answer, the target untouched.
      {"hop/a", 0, 302, "", "hop/a", 1},
      {"hop/a", 5, 200, "", "echo", 3},
      {"hop/a", 2, 200, "", "echo", 3},
      {"hop/a", 1, 0, "too_many_redirects", "", 2},
      {"loop", 5, 0, "too_many_redirects", "", 6},
      {"to-file", 5, 0, "bad_redirect", "", 1},
      {"to-ftp", 5, 0, "bad_redirect", "", 1},
      {"to-data", 5, 0, "bad_redirect", "", 1},
  };
  for (const Case& c : cases) {
    // The server's record runs on from case to case; without this the count below would include
    // earlier requests.
    server.clearRequests();
    rt::HttpRequest req;
    req.url = server.baseUrl() + c.path;
    req.maxRedirects = c.maxRedirects;
    req.timeoutMs = 5000;
    auto r = sendAndWait(req);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path << " " << c.maxRedirects;
    EXPECT_EQ(r->error, c.error) << c.path << " " << c.maxRedirects;
    // An empty answeredPath means that no answer was accepted, and then the reply must carry no
    // address either.
    EXPECT_EQ(r->url, *c.answeredPath ? server.baseUrl() + c.answeredPath : "") << c.path << " " << c.maxRedirects;
    if (c.status == 200) {
      // No method was set on the request, so this also shows that GET is the default and is kept
      // through the 302 and the 307.
      EXPECT_EQ(r->body, "GET|/echo|");
    }
    EXPECT_EQ(server.requests().size(), std::size_t(c.requests)) << c.path << " " << c.maxRedirects;
  }
}

TEST_F(CurlClientTest, RefusedConnectionIsAConnectError) {
  // Starting and stopping a server yields a port that was free a moment ago and has no listener
  // now.
  devserver::PortalServer gone;
  int port = gone.start();
  ASSERT_GT(port, 0);
  gone.stop();
  rt::HttpRequest req = post("", "");
  req.url = "http://127.0.0.1:" + std::to_string(port) + "/echo";
  auto r = sendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->error, "connect");
}

TEST_F(CurlClientTest, ServerThatNeverAnswersTimesOut) {
  server.setOverride("/echo", {devserver::Override::Kind::Hang, 0, ""});
  auto req = post("echo", "");
  // The server holds the request without answering, so only this limit can end it, well within the
  // time sendAndWait() allows.
  req.timeoutMs = 300;
  auto r = sendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->error, "timeout");
}

TEST_F(CurlClientTest, CancelledRequestNeverCallsBack) {
  server.setOverride("/echo", {devserver::Override::Kind::Hang, 0, ""});
  bool called = false;
  auto id = client->send(post("echo", ""), [&](const rt::HttpResponse&) { called = true; });
  // Waits up to a second for the server to hold the request, so that cancel() meets one already in
  // flight and not one still on its way.
  for (int i = 0; i < 200 && server.heldCount() == 0; ++i) std::this_thread::sleep_for(5ms);
  client->cancel(id);
  server.releaseHeld();
  // A later request still works, and the cancelled one stays silent.
  server.clearOverrides();
  auto r = sendAndWait(post("echo", ""));
  ASSERT_TRUE(r);
  // Extra frames after the good reply, to give a stray callback from the cancelled request its
  // chance to show.
  runtime.advanceFrames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(client->outstanding(), 0u);
}

TEST_F(CurlClientTest, ABrokenReplyIsNamedForWhatItIs) {
  // The short body promises 100 bytes and sends 5; the cut chunk announces 5 and sends 2. Either
  // way the connection's end must not pass for the end of the body.
  struct Case {
    const char* name;
    const char* reply;
    int maxRedirects;
    const char* error;
  } cases[] = {
      {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", 0, "short_body"},
      {"short body, redirects on", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", 5, "short_body"},
      {"cut chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", 5, "short_body"},
      {"garbage status line", "garbage line\r\n\r\nbody", 0, "bad_reply"},
      {"garbage status line, redirects on", "garbage line\r\n\r\nbody", 5, "bad_reply"},
      {"no status code", "HTTP/1.1 abc\r\n\r\n", 5, "bad_reply"},
      {"binary", "\x01\xff\xfe\r\n", 5, "bad_reply"},
      {"a redirect to a file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n", 5,
       "bad_redirect"},
  };
  for (const Case& c : cases) {
    // The bytes are sent as they stand, so a reply can break HTTP itself. Each case has its own
    // server.
    RawReplyServer raw(c.reply);
    ASSERT_GT(raw.port(), 0);
    rt::HttpRequest req;
    req.url = raw.url();
    req.maxRedirects = c.maxRedirects;
    req.timeoutMs = 5000;
    auto r = sendAndWait(req);
    ASSERT_TRUE(r) << c.name;
    // Zero even where the status line said 200 or 302: a broken reply is not passed on as an
    // answer.
    EXPECT_EQ(r->status, 0) << c.name;
    EXPECT_EQ(r->error, c.error) << c.name;
  }
}

TEST_F(CurlClientTest, AReplyHandlerThatThrowsLosesNoOtherReply) {
  std::vector<std::string> logged;
  rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
  client->send(post("echo", "1"), [](const rt::HttpResponse&) { throw std::runtime_error("bad reply handler"); });
  auto r = sendAndWait(post("echo", "2"));
  // The two replies may come in either order, so frames run on until the throwing handler has been
  // logged as well.
  for (int i = 0; i < 100 && logged.empty(); ++i) {
    client->waitForReply(10ms);
    runtime.advanceFrames(1);
  }
  // The sink refers to the local vector, so it has to be removed before the case ends.
  rt::setLogSink(nullptr);
  EXPECT_TRUE(r) << "the reply after the failing one was delivered";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("an HTTP reply failed and was dropped: bad reply handler"), std::string::npos) << logged[0];
  EXPECT_EQ(client->outstanding(), 0u);
}

TEST_F(CurlClientTest, OnlyHttpSchemesAreSpoken) {
  rt::HttpRequest req;
  req.url = "file:///etc/hostname";
  auto r = sendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->body, "");
  // An address the caller gives is refused as bad_url; the same address reached through a redirect
  // is bad_redirect.
  EXPECT_EQ(r->error, "bad_url");
}

TEST_F(CurlClientTest, OversizedReplyEndsAsAnError) {
  desktop::CurlHttpClient::Options o;
  o.maxBodyBytes = 10;
  // Replaces the fixture's client in both places, the runtime and the member, so sendAndWait()
  // uses the limited one.
  client = desktop::CurlHttpClient::install(runtime, o);
  rt::HttpRequest req;
  req.url = server.baseUrl() + "big";
  auto r = sendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, "too_large");
  // The ten bytes allowed are not handed over as a partial body.
  EXPECT_EQ(r->body, "");
}

TEST_F(CurlClientTest, HttpsIsVerifiedByDefault_AndAPlainPeerFailsAsSecurity) {
  EXPECT_TRUE(client->options().verifyTls);
  rt::HttpRequest req;
  // The server speaks plain HTTP on this port: the connection opens, but the TLS handshake fails,
  // which is told apart from "connect".
  req.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/echo";
  auto r = sendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->error, "security");
}

TEST_F(CurlClientTest, DroppingTheClientWithARequestInFlightIsQuiet) {
  server.setOverride("/echo", {devserver::Override::Kind::Hang, 0, ""});
  bool called = false;
  client->send(post("echo", ""), [&](const rt::HttpResponse&) { called = true; });
  for (int i = 0; i < 200 && server.heldCount() == 0; ++i) std::this_thread::sleep_for(5ms);
  // The client ends here while the server still holds its request; the frames after it then run on
  // the fake.
  dropClient();
  runtime.advanceFrames(2);
  EXPECT_FALSE(called);
}

}  // namespace
