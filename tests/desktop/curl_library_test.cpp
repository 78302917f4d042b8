// libcurl is opened by the first request, not at start: a run that sends nothing loads none of
// it and starts no thread, and without the library every request fails cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/CurlHttpClient.h"
#include "desktop/curl_library.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

using namespace std::chrono_literals;

namespace {

// Checks when libcurl is opened and what a request gets when it cannot be. Threads are counted
// through Linux's /proc/self/task, which has one entry per thread, so a worker started too early
// shows as a difference between two counts. Each case makes its own CurlLibrary, keeps a pointer
// to it for loaded() and failure(), and passes it to install(); the fixture itself creates no
// client. Log lines are gathered through a sink that refers to the fixture and so must be removed
// in TearDown.
std::size_t threadsOfThisProcess() {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

class CurlLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setLogSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // Both links to the client go before the sink does, so a line logged while it shuts down still
    // has somewhere to go.
    runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
    client.reset();
    rt::setLogSink(nullptr);
  }
  void install(std::shared_ptr<desktop::CurlLibrary> library) {
    desktop::CurlHttpClient::Options o;
    o.library = std::move(library);
    client = desktop::CurlHttpClient::install(runtime, o);
  }
  rt::HttpRequest get(const std::string& url) {
    rt::HttpRequest r;
    r.method = "GET";
    r.url = url;
    r.timeoutMs = 5000;
    return r;
  }

  rt::Runtime runtime;
  std::shared_ptr<desktop::CurlHttpClient> client;
  std::vector<std::string> log;
};

TEST_F(CurlLibraryTest, NothingIsLoadedOrStartedUntilTheFirstRequest) {
  auto library = std::make_shared<desktop::CurlLibrary>();
  // Counted before install(), so the comparison below covers both the installation and the idle
  // frames.
  std::size_t threads = threadsOfThisProcess();
  install(library);
  runtime.advanceFrames(3);
  EXPECT_FALSE(library->loaded());
  EXPECT_EQ(threadsOfThisProcess(), threads);

  // Nothing listens on port 1: the request is made, and fails as a refused connection does.
  std::optional<rt::HttpResponse> got;
  client->send(get("http://127.0.0.1:1/"), [&](const rt::HttpResponse& r) { got = r; });
  // True before any frame has run: the library is opened inside send() itself.
  EXPECT_TRUE(library->loaded());
  EXPECT_EQ(threadsOfThisProcess(), threads + 1) << "one worker for the transfers";
  for (int i = 0; i < 100 && !got; ++i) {
    client->waitForReply(100ms);
    runtime.advanceFrames(1);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->error, "connect");
}

TEST_F(CurlLibraryTest, WithoutTheLibraryEveryRequestFailsOnTheNextTurnAndOneLineSaysWhy) {
  struct Case {
    const char* soname;
    const char* why;
  } cases[] = {
      {"libzanpo-no-such-library.so.0", "cannot load libzanpo-no-such-library.so.0"},
      // A library that is there but is not libcurl.
      {"libm.so.6", "libm.so.6 has no curl_global_init"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soname);
    // The log is shared by both rounds; cleared here, a size of 1 at the end means one line for
    // this round's two requests.
    log.clear();
    auto library = std::make_shared<desktop::CurlLibrary>(c.soname);
    std::size_t threads = threadsOfThisProcess();
    install(library);
    std::vector<rt::HttpResponse> replies;
    for (int i = 0; i < 2; ++i)
      client->send(get("http://127.0.0.1:1/"), [&](const rt::HttpResponse& r) { replies.push_back(r); });
    EXPECT_TRUE(replies.empty()) << "a reply never comes inside the call that sent it";
    // Returns true even with no time to wait, because the failed replies are already there and
    // need only a frame.
    EXPECT_TRUE(client->waitForReply(0ms)) << "a driver waiting for the network is not held up";
    runtime.advanceFrames(1);
    ASSERT_EQ(replies.size(), 2u);
    for (auto& r : replies) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.error, "no_http_library");
    }
    EXPECT_EQ(client->outstanding(), 0u);
    EXPECT_FALSE(library->loaded());
    // A result of 0 from rfind with start 0 means that the failure text begins with the expected
    // reason; more may follow it.
    EXPECT_EQ(library->failure().rfind(c.why, 0), 0u) << library->failure();
    EXPECT_EQ(threadsOfThisProcess(), threads);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.why), std::string::npos) << log[0];
  }
}

}  // namespace
