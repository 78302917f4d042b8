// Hostile pages through the real desktop web view: the local server serves each of them as
// every ad page, four views load it over loopback as the game's slots do, and the page
// programs lay them out. Each row ends in a failed load (naming the bound or what went
// wrong) or a shown page; the game's process lives on, the programs stay within their
// memory, the pictures within their budgets, and the views show a proper page afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CurlHttpClient.h"
#include "desktop/html_web_view.h"
#include "endpoints.h"
#include "portal_server.h"
#include "runtime/fakes.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

using devserver::AdPages;

// Peak resident memory of a process of ours, in KiB (0 when it has gone).
long peakKiB(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// What a page program may hold at its peak: its heap limit (192 MiB). Under the address
// sanitizer, whose shadow memory and quarantine are no measure of the program, twice that.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kProgramPeakKiB = 2 * 192 * 1024;
#else
constexpr long kProgramPeakKiB = 192 * 1024;
#endif

class HostilePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pages = devserver::addPortalPageEndpoints(server, "zanpo");
    ASSERT_GT(server.start(), 0);
    rt::setLogSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    rt::setLogSink(nullptr);
    views.clear();
    client.reset();
    runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
    pages->setMode(AdPages::Mode::Normal);
    server.stop();
  }

  void install(desktop::HtmlWebViewHost::Limits limits = {}) {
    client = desktop::CurlHttpClient::install(runtime);
    host = std::make_shared<desktop::HtmlWebViewHost>(runtime, limits);
    runtime.setWebViews(host);
    for (int i = 0; i < 4; ++i) {
      auto v = runtime.webViews().create({0, 0, 600, 500});
      v->subscribe(rt::WebViewEvent::Kind::Complete, [this, i](rt::WebViewEvent&) { events[i] = "complete"; });
      v->subscribe(rt::WebViewEvent::Kind::Error, [this, i](rt::WebViewEvent& e) { events[i] = "error " + e.error; });
      views.push_back(v);
    }
  }

  // Every view loads the banner page; returns what each said once all have and every
  // picture has come.
  std::vector<std::string> loadAll() {
    events.assign(views.size(), "");
    for (auto& v : views) EXPECT_TRUE(v->loadURL(server.baseUrl() + "ad/zanpo/zanpo_fotter.php?xram=1"));
    for (int i = 0; i < 1500; ++i) {
      bool done = client->outstanding() == 0 &&
                  std::none_of(events.begin(), events.end(), [](const std::string& e) { return e.empty(); });
      if (done) break;
      client->waitForReply(std::chrono::milliseconds(20));
      runtime.advanceMs(0);
    }
    return events;
  }

  bool logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  devserver::PortalServer server;
  std::shared_ptr<AdPages> pages;
  rt::Runtime runtime;
  std::shared_ptr<desktop::CurlHttpClient> client;
  std::shared_ptr<desktop::HtmlWebViewHost> host;
  std::vector<std::shared_ptr<rt::WebView>> views;
  std::vector<std::string> events;
  std::vector<std::string> log;
};

TEST_F(HostilePagesTest, EveryHostilePageFailsOrShowsWithinTheBoundsAndTheViewsGoOn) {
  // The bounds decide here, not the time: a slow build (the sanitizers) may take its time over
  // the pages the bounds let through. The time bound has a test of its own below.
  desktop::HtmlWebViewHost::Limits generous;
  generous.layoutMs = 5000;
  install(generous);
  const auto limits = host->limits();
  struct Case {
    AdPages::Mode mode;
    const char* outcome;  // of every view
    const char* logLine;  // a line the log must hold ("" for none)
  } cases[] = {
      {AdPages::Mode::DeepTags, "error bound_tags", "past the bound of 4000 start tags"},
      {AdPages::Mode::DeepDivs, "error bound_tags", "past the bound of 4000 start tags"},
      {AdPages::Mode::NestedTables, "error bound_table_nesting", "past the bound of 4 tables inside tables"},
      {AdPages::Mode::DeepTables, "error bound_table_nesting", "tables inside tables"},
      {AdPages::Mode::HugeSpan, "complete", ""},
      {AdPages::Mode::StyleTable, "error bound_table_cells", "past the bound of 20000 table cells"},
      {AdPages::Mode::OpenComment, "complete", ""},
      {AdPages::Mode::BrokenMedia, "error layout_error", "the layout engine gave up on it"},
      {AdPages::Mode::SlowStyle, "error bound_style_steps", "steps of style matching"},
      {AdPages::Mode::BigPictures, "complete", "picture left out"},
      {AdPages::Mode::PngBomb, "complete", ""},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(int(c.mode));
    pages->setMode(c.mode);
    log.clear();
    auto outcome = loadAll();
    for (std::size_t i = 0; i < outcome.size(); ++i) EXPECT_EQ(outcome[i], c.outcome) << "mode " << name << " view " << i;
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine)) << "mode " << name;
    }
    // Decoded pictures within the budgets; every program within its memory.
    EXPECT_LE(host->pictureBytes(), limits.maxPictureBytes) << name;
    for (int pid : host->pagePrograms()) EXPECT_LT(peakKiB(pid), kProgramPeakKiB) << name;
    for (auto& v : views) {
      if (std::string(c.outcome) == "complete") {
        EXPECT_NE(v->image(), nullptr) << name;
      }
    }
  }
  // 16 pictures of 16 MiB in each view: two a view at most, and no more than fit in 64 MiB
  // beside the four banners' own small ones.
  pages->setMode(AdPages::Mode::BigPictures);
  loadAll();
  EXPECT_GT(host->pictureBytes(), std::uint64_t(48) << 20);
  EXPECT_LE(host->pictureBytes(), limits.maxPictureBytes);
  EXPECT_TRUE(logged("its page's pictures would pass 32 MiB") || logged("the pictures of all views would pass 64 MiB"));
  // And a proper page shows in every view again.
  pages->setMode(AdPages::Mode::Normal);
  auto outcome = loadAll();
  for (auto& o : outcome) EXPECT_EQ(o, "complete");
  for (auto& v : views) EXPECT_EQ(v->title(), "ローカル広告");
  EXPECT_EQ(host->pictureBytes(), 4u * 120 * 60 * 4) << "the banner's own picture in each view";
}

TEST_F(HostilePagesTest, APageTheEngineTakesTooLongOverOrDiesOnFailsAndTheNextLoadStartsAfresh) {
  // Bounds opened wide, so that a page reaches the engine that takes seconds over its styles.
  desktop::HtmlWebViewHost::Limits limits;
  limits.bounds.maxStyleSteps = 1L << 40;
  install(limits);
  pages->setMode(AdPages::Mode::SlowStyle);
  auto outcome = loadAll();
  for (auto& o : outcome) EXPECT_EQ(o, "error layout_timeout");
  EXPECT_TRUE(logged("its layout took longer than 250 ms"));
  EXPECT_TRUE(host->pagePrograms().empty()) << "each program that took too long was ended";
  pages->setMode(AdPages::Mode::Normal);
  for (auto& o : loadAll()) EXPECT_EQ(o, "complete");
  auto running = host->pagePrograms();
  ASSERT_EQ(running.size(), 4u);

  // A program that dies while it lays a page out: the page fails, the others go on.
  views.resize(1);
  limits.layoutMs = 60000;
  host = std::make_shared<desktop::HtmlWebViewHost>(runtime, limits);
  runtime.setWebViews(host);
  auto v = runtime.webViews().create({0, 0, 600, 500});
  views[0] = v;
  v->subscribe(rt::WebViewEvent::Kind::Complete, [this](rt::WebViewEvent&) { events[0] = "complete"; });
  v->subscribe(rt::WebViewEvent::Kind::Error, [this](rt::WebViewEvent& e) { events[0] = "error " + e.error; });
  ASSERT_EQ(loadAll()[0], "complete");
  ASSERT_EQ(host->pagePrograms().size(), 1u);
  const int pid = host->pagePrograms()[0];
  pages->setMode(AdPages::Mode::SlowStyle);
  server.clearRequests();
  std::thread killer([this, pid] {
    // The program is ours; it is ended by its id once the slow page has had time to reach it.
    for (int i = 0; i < 500 && server.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGKILL);
  });
  EXPECT_EQ(loadAll()[0], "error layout_ended");
  killer.join();
  EXPECT_TRUE(logged("the page program ended by signal 9"));
  pages->setMode(AdPages::Mode::Normal);
  EXPECT_EQ(loadAll()[0], "complete");
}

}  // namespace
