// The ad slots against the local portal server over loopback: real HTTP through libcurl,
// pages laid out by the desktop web view, the game on a manual clock. The served pages'
// titles decide vetting mode; the reload tick fetches again; a click on the served banner's
// link goes to the URL opener unless the exclusion list keeps it in the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/CurlHttpClient.h"
#include "desktop/html_web_view.h"
#include "desktop/png_io.h"
#include "endpoints.h"
#include "game/common/NativeWebViewPackage.h"
#include "game/shell/shell_fixture.h"
#include "game/system/AD_NG.h"
#include "game/system/Ad.h"
#include "portal_server.h"
#include "runtime/fakes.h"

namespace {

using devserver::AdPages;

class AdLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pages = devserver::addPortalPageEndpoints(server, "zanpo");
    ASSERT_GT(server.start(), 0);
    game.settings.domain = "127.0.0.1:" + std::to_string(server.port());
    game.settings.scheme = "http";
  }
  void TearDown() override {
    pages->setMode(AdPages::Mode::Normal);
    client.reset();
    game.stop();
    server.stop();
  }

  void start(rt::DeviceFacts device = {}) {
    game.start(device, [this](rt::Runtime& runtime) {
      client = desktop::CurlHttpClient::install(runtime);
      desktop::HtmlWebViewHost::install(runtime);
    });
    settle();
  }
  // Delivers replies without moving the game's clock until `done` holds.
  bool pumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      client->waitForReply(std::chrono::milliseconds(20));
      game.runtime->advanceMs(0);
    }
    return done();
  }
  // Lets the replies in flight arrive.
  void settle() {
    pumpUntil([this] { return client->outstanding() == 0; });
  }
  int requestsTo(const std::string& path) const {
    int n = 0;
    for (auto& r : server.requests())
      if (r.path == path) ++n;
    return n;
  }
  Ad& footer() { return *game.main->ad_fotter; }

  static constexpr const char* kFooter = "/ad/zanpo/zanpo_fotter.php";

  devserver::PortalServer server;
  std::shared_ptr<AdPages> pages;
  std::shared_ptr<desktop::CurlHttpClient> client;
  shelltest::Game game;
};

TEST_F(AdLoopbackTest, ServedTitlesDecideTheSlotAndVettingModeEndsOnceForTheRun) {
  struct Case {
    AdPages::Mode mode;
    int ngFlg;
  } cases[] = {{AdPages::Mode::Untitled, 1}, {AdPages::Mode::Error, 1}, {AdPages::Mode::Normal, 0}};
  // The title's own loads of both slots see untitled pages.
  pages->setMode(AdPages::Mode::Untitled);
  start();
  game.main->adManager->_stop_jishaZengamen();
  // The rectangle slot, not started: its loads come only when asked for.
  Ad& ad = *game.main->ad_rectan_600;
  for (const Case& c : cases) {
    EXPECT_FALSE(game.main->adManager->sinsaCheck());
    pages->setMode(c.mode);
    game.runtime->advanceMs(6000);  // past the time in which a second reload is dropped
    ad._reload();
    ASSERT_TRUE(pumpUntil([&] { return ad.load_chu_flg == 0; }));
    EXPECT_EQ(ad.ngFlg, c.ngFlg) << int(c.mode);
  }
  EXPECT_TRUE(game.main->adManager->sinsaCheck());
  EXPECT_EQ(ad.webView().title(), "ローカル広告");
  // Later failures leave vetting mode ended.
  pages->setMode(AdPages::Mode::Error);
  game.runtime->advanceMs(6000);
  ad._reload();
  ASSERT_TRUE(pumpUntil([&] { return ad.load_chu_flg == 0; }));
  EXPECT_EQ(ad.ngFlg, 1);
  EXPECT_TRUE(game.main->adManager->sinsaCheck());
}

TEST_F(AdLoopbackTest, TheShownBannerIsFetchedAgainEveryMinuteWithFreshKeys) {
  start();
  Ad& ad = footer();
  ad._start();
  ASSERT_TRUE(pumpUntil([&] { return ad.compFlg == 1; }));
  int before = requestsTo(kFooter);
  game.runtime->advanceMs(50000);
  settle();
  EXPECT_EQ(requestsTo(kFooter), before);
  game.runtime->advanceMs(10000);
  ASSERT_TRUE(pumpUntil([&] { return requestsTo(kFooter) == before + 1 && ad.load_chu_flg == 0; }));
  auto reqs = server.requests();
  std::vector<std::string> xram;
  for (auto& r : reqs)
    if (r.path == kFooter)
      for (auto& [k, v] : r.query)
        if (k == "xram") xram.push_back(v);
  ASSERT_GE(xram.size(), 2u);
  for (auto& r : reqs)
    if (r.path == kFooter) {
      ASSERT_EQ(r.query.size(), 12u);
      EXPECT_EQ(r.query[0].first, "app_id");
      EXPECT_EQ(r.query[9].first, "platform");
      EXPECT_EQ(r.query[10].first, "xram");
      EXPECT_EQ(r.query[11].first, "ad_id");
    }
}

TEST_F(AdLoopbackTest, AClickOnTheServedBannerOpensItsLinkUnlessTheListKeepsIt) {
  start();
  Ad& ad = footer();
  ASSERT_TRUE(pumpUntil([&] { return game.main->adManager->adNG->done(); }));
  ad._start();
  ASSERT_TRUE(pumpUntil([&] { return ad.compFlg == 1; }));
  rt::Rect r = ad.webView().view()->viewPort();
  ASSERT_GT(r.y, 0);
  auto& views = game.runtime->webViews();
  double x = r.x + r.width / 2, y = r.y + r.height / 2;
  EXPECT_FALSE(views.pointer(rt::WebView::Pointer::Press, x, r.y - 5));  // above the view: the game's
  ASSERT_TRUE(views.pointer(rt::WebView::Pointer::Press, x, y));
  ASSERT_TRUE(views.pointer(rt::WebView::Pointer::Release, x, y));
  auto* opener = game.runtime->fakeUrls();
  ASSERT_NE(opener, nullptr);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0], AdPages::kLinkTarget);
  EXPECT_EQ(ad.webView().location(), ad.adUrl_ram);  // the page stays
  // With the link's host on the list the tap stays inside the view.
  game.runtime->objects().save("ng_ad_string", nlohmann::json{{"ngArray", {"127.0.0.2"}}});
  views.pointer(rt::WebView::Pointer::Press, x, y);
  views.pointer(rt::WebView::Pointer::Release, x, y);
  EXPECT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(ad.webView().location(), AdPages::kLinkTarget);
}

TEST_F(AdLoopbackTest, APageThatNeverAnswersIsGivenUpAndTheGameGoesOn) {
  pages->setMode(AdPages::Mode::Silent);
  start();
  Ad& ad = footer();
  ad._start();
  auto waitRequests = [&](int n) {
    // Counted at the server, so a reply waiting to be delivered (the client's own time-out
    // of the held load) must not cut the wait short: real time bounds it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (requestsTo(kFooter) < n && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return requestsTo(kFooter) >= n;
  };
  ASSERT_TRUE(waitRequests(1));
  EXPECT_EQ(ad.load_chu_flg, 1);
  EXPECT_FALSE(game.main->adManager->sinsaCheck());
  // The minute's reload, past the grace time, gives the hanging load up for a new one.
  game.runtime->advanceMs(60000);
  ASSERT_TRUE(waitRequests(2));
  EXPECT_EQ(ad.ngFlg, 0);
  EXPECT_EQ(ad.load_chu_flg, 1);
  // The server comes back: the held load ends (a failed slot retries at its next tick) and
  // the page comes.
  pages->setMode(AdPages::Mode::Normal);
  ASSERT_TRUE(pumpUntil([&] { return ad.load_chu_flg == 0; }));
  if (ad.ngFlg == 1) {
    game.runtime->advanceMs(10000);
    ASSERT_TRUE(pumpUntil([&] { return ad.load_chu_flg == 0; }));
  }
  EXPECT_EQ(ad.compFlg, 1);
  EXPECT_TRUE(game.main->adManager->sinsaCheck());
}

TEST_F(AdLoopbackTest, AMovedBannerIsShownFromWhereItWasFoundWithItsPicture) {
  pages->setMode(AdPages::Mode::Redirect);
  start();
  Ad& ad = footer();
  ad._start();
  ASSERT_TRUE(pumpUntil([&] { return ad.compFlg == 1 && client->outstanding() == 0; }));
  EXPECT_EQ(ad.ngFlg, 0);
  EXPECT_EQ(ad.webView().title(), "ローカル広告");
  EXPECT_TRUE(game.main->adManager->sinsaCheck());
  EXPECT_EQ(ad.webView().location(), server.baseUrl() + "ad/moved/zanpo_fotter.php");
  // The page's relative picture came from the final address, not from the first one's folder
  // nor from the middle hop's.
  EXPECT_GE(requestsTo(AdPages::kMovedPicturePath), 1);
  EXPECT_EQ(requestsTo("/ad/zanpo/moved.png"), 0);
  EXPECT_EQ(requestsTo("/ad/moved/go/moved.png"), 0);
  const rt::BitmapData* picture = ad.webView().view()->image();
  ASSERT_NE(picture, nullptr);
  const auto& px = picture->pixels();
  EXPECT_NE(std::find(px.begin(), px.end(), 0x3060c0ffu), px.end()) << "the moved page's picture is drawn";
}

TEST_F(AdLoopbackTest, ARedirectLoopOrAFileTargetFailsTheSlot) {
  struct Case {
    AdPages::Mode mode;
    const char* error;
    bool loops;
  } cases[] = {{AdPages::Mode::RedirectLoop, "too_many_redirects", true}, {AdPages::Mode::RedirectFile, "bad_redirect", false}};
  pages->setMode(AdPages::Mode::RedirectLoop);
  start();
  game.main->adManager->_stop_jishaZengamen();
  Ad& ad = *game.main->ad_rectan_600;
  for (const Case& c : cases) {
    pages->setMode(c.mode);
    settle();
    server.clearRequests();
    game.runtime->trace().clearLines();
    game.runtime->advanceMs(6000);  // past the time in which a second reload is dropped
    ad._reload();
    ASSERT_TRUE(pumpUntil([&] { return ad.load_chu_flg == 0; }));
    EXPECT_EQ(ad.ngFlg, 1) << c.error;
    EXPECT_EQ(ad.webView().title(), "") << c.error;
    bool traced = false;
    for (auto& line : game.runtime->trace().lines())
      traced |= line.find("ad.page_error") != std::string::npos && line.find(c.error) != std::string::npos;
    EXPECT_TRUE(traced) << c.error;
    EXPECT_GE(requestsTo("/ad/zanpo/zanpo_600_500.php"), 1) << c.error;
    EXPECT_EQ(requestsTo(AdPages::kLoopPath) > 0, c.loops) << c.error;
  }
  EXPECT_FALSE(game.main->adManager->sinsaCheck());
}

TEST_F(AdLoopbackTest, ThePromotionAndTheWallShowTheirServedPages) {
  start();
  AdManager& ads = *game.main->adManager;
  game.main->ad_fotter->_start();
  ads._start_jishaZengamen();
  ASSERT_TRUE(ads._is_disp_jishaZengamen());
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("/app_cm/300x250_disp_ver2.php") == 1 && client->outstanding() == 0; }));
  EXPECT_TRUE(ads._is_disp_jishaZengamen());
  ads._stop_jishaZengamen();
  ads._start_jishaWall();
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("/prof/index_ver3.php") == 1 && client->outstanding() == 0; }));
  EXPECT_TRUE(ads._is_disp_jishaWall());
  bool shown = false;
  for (auto& v : game.runtime->webViews().views())
    if (v->image() && v->viewPort().y >= 0 && v->viewPort().height > 900) shown = true;
  EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// The desktop web view alone over loopback: what it refuses to load, and a page too large.
TEST(HtmlWebView, RefusesNonWebAddressesAndOversizedPagesAndReportsTheTitle) {
  devserver::PortalServer server;
  server.route("/big", [](const devserver::Request&) {
    return devserver::Reply{200, "<html><head><title>big</title></head><body>" + std::string(600 * 1024, 'x') +
                                     "</body></html>",
                            "text/html"};
  });
  server.route("/page", [](const devserver::Request&) {
    return devserver::Reply{200,
                            "<html><head><title>ページ</title><script>document.title='x'</script></head>"
                            "<body><a href=\"/next\">next</a></body></html>",
                            "text/html"};
  });
  ASSERT_GT(server.start(), 0);
  rt::Runtime runtime;
  auto client = desktop::CurlHttpClient::install(runtime);
  desktop::HtmlWebViewHost::install(runtime);
  auto view = runtime.webViews().create({0, 0, 320, 100});
  std::vector<std::string> events;
  view->subscribe(rt::WebViewEvent::Kind::Complete, [&](rt::WebViewEvent&) { events.push_back("complete"); });
  view->subscribe(rt::WebViewEvent::Kind::Error, [&](rt::WebViewEvent& e) { events.push_back("error " + e.error); });
  EXPECT_FALSE(view->loadURL("file:///etc/passwd"));
  EXPECT_FALSE(view->loadURL("javascript:alert(1)"));
  EXPECT_FALSE(view->loadURL("https:///ad/zanpo/zanpo_fotter.php"));
  auto pump = [&] {
    for (int i = 0; i < 250 && events.empty(); ++i) {
      client->waitForReply(std::chrono::milliseconds(20));
      runtime.advanceMs(0);
    }
  };
  ASSERT_TRUE(view->loadURL(server.baseUrl() + "big"));
  pump();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "error too_large");
  events.clear();
  std::uint64_t revision = runtime.webViews().revision();
  ASSERT_TRUE(view->loadURL(server.baseUrl() + "page"));
  pump();
  EXPECT_GT(runtime.webViews().revision(), revision) << "a new picture moves the revision on";
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "complete");
  EXPECT_EQ(view->title(), "ページ");  // the page's script did not run
  ASSERT_NE(view->image(), nullptr);
  EXPECT_EQ(view->image()->width(), 320);
  client.reset();
  runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
  server.stop();
}

// Redirects of a page and of its pictures: followed to web addresses, five hops at most, the
// page based where it was found.
TEST(HtmlWebView, FollowsRedirectsToWebAddressesOnlyAndBasesThePageAtTheFinalAddress) {
  devserver::PortalServer server;
  auto moved = [](int status, std::string to) {
    return [status, to](const devserver::Request&) {
      devserver::Reply r{status, ""};
      r.location = to;
      return r;
    };
  };
  server.route("/old/page", moved(301, "../new/go"));
  server.route("/new/go", moved(303, "page"));
  server.route("/new/page", [](const devserver::Request&) {
    return devserver::Reply{200,
                            "<html><head><title>moved</title></head><body style=\"margin:0\">"
                            "<img src=\"pic\" width=\"8\" height=\"8\"><a href=\"next\">next</a></body></html>",
                            "text/html"};
  });
  server.route("/new/pic", moved(302, "/pictures/blue.png"));  // a picture follows as well
  static const std::string blue = devserver::makePng(8, 8, 0x0000ff, 0x0000ff);
  server.route("/pictures/blue.png", [](const devserver::Request&) { return devserver::Reply{200, blue, "image/png"}; });
  server.route("/loop", moved(302, "loop"));
  server.route("/to-file", moved(302, "file:///etc/hostname"));
  server.route("/to-script", moved(302, "javascript:alert(1)"));
  ASSERT_GT(server.start(), 0);
  rt::Runtime runtime;
  auto client = desktop::CurlHttpClient::install(runtime);
  desktop::HtmlWebViewHost::install(runtime);
  auto view = runtime.webViews().create({0, 0, 200, 40});
  std::vector<std::string> events;
  view->subscribe(rt::WebViewEvent::Kind::Complete, [&](rt::WebViewEvent& e) { events.push_back("complete " + e.location); });
  view->subscribe(rt::WebViewEvent::Kind::Error, [&](rt::WebViewEvent& e) { events.push_back("error " + e.error); });
  std::string link;
  view->subscribe(rt::WebViewEvent::Kind::LocationChanging, [&](rt::WebViewEvent& e) {
    link = e.location;
    e.preventDefault();
  });
  auto count = [&](const std::string& path) {
    int n = 0;
    for (auto& r : server.requests()) n += r.path == path;
    return n;
  };
  auto load = [&](const std::string& path) {
    events.clear();
    server.clearRequests();
    EXPECT_TRUE(view->loadURL(server.baseUrl() + path));
    for (int i = 0; i < 250 && (events.empty() || client->outstanding() > 0); ++i) {
      client->waitForReply(std::chrono::milliseconds(20));
      runtime.advanceMs(0);
    }
    return events.size() == 1 ? events[0] : "events: " + std::to_string(events.size());
  };

  EXPECT_EQ(load("old/page"), "complete " + server.baseUrl() + "new/page");
  EXPECT_EQ(view->location(), server.baseUrl() + "new/page");
  EXPECT_EQ(view->title(), "moved");
  EXPECT_EQ(count("/pictures/blue.png"), 1);
  EXPECT_EQ(count("/old/pic"), 0);
  ASSERT_NE(view->image(), nullptr);
  const auto& px = view->image()->pixels();
  EXPECT_NE(std::find(px.begin(), px.end(), 0x0000ffffu), px.end()) << "the redirected picture is drawn";
  // A link resolves against the final address too.
  const rt::BitmapData& shown = *view->image();
  int linkX = -1;
  for (int x = 10; x < 200 && linkX < 0; ++x)
    for (int y = 0; y < 40; ++y)
      if (shown.pixel(x, y) != 0xffffffffu && shown.pixel(x, y) != 0x0000ffffu) {
        linkX = x;
        break;
      }
  ASSERT_GE(linkX, 0);
  for (int y = 0; y < 40 && link.empty(); ++y) {
    view->pointer(rt::WebView::Pointer::Press, linkX + 2, y);
    view->pointer(rt::WebView::Pointer::Release, linkX + 2, y);
  }
  EXPECT_EQ(link, server.baseUrl() + "new/next");

  struct Case {
    const char* path;
    const char* event;
    int requests;  // what the server was sent for the load
  } cases[] = {
      {"loop", "error too_many_redirects", 6},
      {"to-file", "error bad_redirect", 1},
      {"to-script", "error bad_redirect", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load(c.path), c.event) << c.path;
    EXPECT_EQ(server.requests().size(), std::size_t(c.requests)) << c.path;
    EXPECT_EQ(view->location(), server.baseUrl() + c.path) << "a failed load stays at the address asked for";
  }
  client.reset();
  runtime.setHttp(std::make_shared<rt::FakeHttpClient>());
  server.stop();
}

}  // namespace
