// The ad slots over the runtime's web view, with the fake views standing in for the page's
// side: where a view lands in screen pixels, the title test, the end of vetting mode, the
// reload cadence and the link-out rule against the exclusion list.
#include "shell_fixture.h"

#include "game/common/NativeWebViewPackage.h"
#include "game/common/OwnAppPage.h"
#include "game/system/AD_NG.h"
#include "game/system/AdOverlay.h"
#include "game/system/Ad.h"
#include "runtime/fakes.h"

using namespace shelltest;

namespace {

struct PixelCase {
  const char* what;
  NativeWebViewPackage::Screen screen;
  rt::Rect stage, want;
};

void expectRect(const rt::Rect& got, const rt::Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
  EXPECT_NEAR(got.width, want.width, 1e-6) << what;
  EXPECT_NEAR(got.height, want.height, 1e-6) << what;
}

}  // namespace

TEST(WebViewPixels, StageRectanglesBecomeScreenPixelsForEachPhoneAndThisWindow) {
  const double f = 2048.0 / 1120;
  const PixelCase cases[] = {
      {"iPhone 1125x2436 at 458 dpi", {1125, 2436, 458, 640, 1270, 1125, 2436, false},
       {0, 1095, 640, 100}, {0, 2158.59375, 1125, 175.78125}},
      {"iPhone 828x1792 at 326 dpi: one more unit", {828, 1792, 326, 640, 1270, 828, 1792, false},
       {0, 1095, 640, 100}, {0, 1589.125, 828, 129.375}},
      {"Android 1080x2340 in a 1080x2201 window", {1080, 2340, 400, 640, 1270, 1080, 2201, true},
       {0, 1095, 640, 100}, {0, 2003.3125, 1080, 168.75}},
      {"iPad 1536x2048, wider than the stage", {1536, 2048, 264, 840, 1120, 1536, 2048, false},
       {-100, 1020, 840, 100}, {-100 * f + 183, 1020 * f, 1536, 100 * f}},
      {"this window at the design size", {640, 1120, 96, 640, 1120, 640, 1120, false},
       {0, 1020, 640, 100}, {0, 1020, 640, 100}},
      {"this window at 720x1280", {720, 1280, 96, 640, 1137, 720, 1280, false},
       {0, 1028, 640, 100}, {0, 1166.9375, 720, 112.5}},
  };
  for (const PixelCase& c : cases) expectRect(NativeWebViewPackage::toPixels(c.stage, c.screen), c.want, c.what);
}

TEST_F(ShellTest, WithoutAPortalHostNoPageLoadsAndNothingCoversTheGame) {
  AdManager& ads = game.ads();
  EXPECT_FALSE(ads._is_disp_jishaZengamen());  // the title's promotion failed at once
  Ad& ad = *game.main->ad_fotter;
  ad._start();
  EXPECT_EQ(ad.ngFlg, 1);
  EXPECT_FALSE(ads.sinsaCheck());
  EXPECT_FALSE(ads._start_interAdMC());
}

TEST_F(ShellTest, AViewParkedOrUnderAnOverlayStaysOffScreenAndOnlyAdViewsHide) {
  rt::FakeWebViewHost* host = game.runtime->fakeWebViews();
  ASSERT_NE(host, nullptr);
  NativeWebViewPackage ad, own;
  own.setType(NativeWebViewPackage::TYPE_ADHOUCHI);
  auto* adView = dynamic_cast<rt::FakeWebView*>(ad.view());
  auto* ownView = dynamic_cast<rt::FakeWebView*>(own.view());
  ASSERT_TRUE(adView && ownView);
  ad.viewPort({-1000, -1000, 600, 500});
  expectRect(adView->viewPort(), {-1000, -1000, 600, 500}, "parked: unconverted");
  game.ads().checkOKFlg = 1;
  ASSERT_TRUE(game.ads()._start_interAdMC());
  ad.viewPort({20, 300, 600, 500});
  own.viewPort({20, 300, 600, 500});
  EXPECT_LT(adView->viewPort().y, -1000);
  EXPECT_GT(ownView->viewPort().y, 0);
}

TEST(WebViewTitles, TheSlotsAndTheOwnAppPagesJudgeTitles) {
  struct Case {
    const char* title;
    bool slot, ownApp;
  } cases[] = {
      {"", false, false},
      {"ローカル広告", true, true},
      {"404 Not Found", false, false},
      {"Not Found", false, true},        // the own-app test looks past the first character only
      {"Nothing here", false, true},
      {"a note", true, true},            // case counts
      {"ページが見つかりません", false, true},
      {"エラー: ページが見つかりません", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ad::titlePasses(c.title), c.slot) << c.title;
    EXPECT_EQ(OwnAppPage::titlePasses(c.title), c.ownApp) << c.title;
  }
}

namespace {

// The footer banner's fake view, started on the select as a scene would start it.
class SlotTest : public ShellTest {
 protected:
  void SetUp() override {
    // A portal host: the fake views take the loads (no network is reached).
    game.settings.domain = "portal.test";
    ShellTest::SetUp();
    // The title's promotion would cover the slots.
    game.ads()._stop_jishaZengamen();
  }
  Ad& footer() { return *game.main->ad_fotter; }
  rt::FakeWebView& view(Ad& slot) { return *dynamic_cast<rt::FakeWebView*>(slot.webView().view()); }
  int loads(Ad& slot) { return int(view(slot).loads.size()); }
  void storeList(const std::vector<std::string>& list) {
    game.runtime->objects().save("ng_ad_string", nlohmann::json{{"ngArray", list}});
  }
};

}  // namespace

TEST_F(SlotTest, AProperTitleEndsVettingModeOnceForTheRunAndShowsAStartedSlot) {
  Ad& ad = footer();
  std::vector<std::string> heard;
  ad.addEventListener(Ad::DISPLAY_OK, [&](const std::string& t) { heard.push_back(t); });
  ad.addEventListener(Ad::DISPLAY_NG, [&](const std::string& t) { heard.push_back(t); });
  ad._start();
  ASSERT_EQ(loads(ad), 1);
  EXPECT_NE(view(ad).loads[0].find(ad.adUrl + "&xram="), std::string::npos);
  EXPECT_NE(view(ad).loads[0].find("&ad_id="), std::string::npos);
  view(ad).finish("404 Not Found");
  EXPECT_EQ(ad.ngFlg, 1);
  EXPECT_FALSE(game.ads().sinsaCheck());
  // The failed slot retries at the next tick.
  game.runtime->advanceMs(10000);
  ASSERT_EQ(loads(ad), 2);
  view(ad).finish("ローカル広告");
  EXPECT_TRUE(game.ads().sinsaCheck());
  EXPECT_TRUE(ad.shown);
  EXPECT_EQ(heard.back(), Ad::DISPLAY_OK);
  EXPECT_GT(view(ad).viewPort().y, 0);
  // A later failure does not bring vetting mode back.
  ad._reload_sec_over();
  game.runtime->advanceMs(60000);
  view(ad).fail();
  EXPECT_EQ(ad.ngFlg, 1);
  EXPECT_TRUE(game.ads().sinsaCheck());
}

TEST_F(SlotTest, TheAdvertisingIdAndTheVersionGoPercentEncoded) {
  game.ads().ad_id = "a b&c=d";
  Ad& ad = footer();
  game.runtime->advanceMs(6000);  // past the title's own load
  ad._reload();
  ASSERT_GE(loads(ad), 1);
  const std::string url = view(ad).loads.back();
  EXPECT_EQ(url.substr(url.find("&ad_id=")), "&ad_id=a%20b%26c%3Dd");
  EXPECT_NE(url.find("&v_no=" + game.main->vNo + "&"), std::string::npos);
}

TEST_F(SlotTest, AnEmptyTitledCompletionCountsOnlyForAFreshLoad) {
  Ad& rect = *game.main->ad_rectan_600;
  rect._reload();
  view(rect).finish("");
  EXPECT_EQ(rect.ngFlg, 1);
  game.runtime->advanceMs(6000);
  rect._reload();
  view(rect).finish("広告");
  ASSERT_EQ(rect.compFlg, 1);
  view(rect).finish("");  // a frame inside the page
  EXPECT_EQ(rect.compFlg, 1);
  // A page that loaded while the slot was not started waits, hidden, for its start.
  EXPECT_FALSE(rect.shown);
  int before = loads(rect);
  rect._start();  // parked at (-1000, -1000): refused
  EXPECT_EQ(rect.startFlg, 0);
  rect._set_position_old(20, 300, 600, 500);
  rect._start();
  EXPECT_TRUE(rect.shown);
  EXPECT_EQ(loads(rect), before);
}

TEST_F(SlotTest, ReloadsComeEveryMinuteWhileShownAndEveryTickWhileFailed) {
  Ad& ad = footer();
  ad._start();
  view(ad).finish("ローカル広告");
  game.runtime->advanceMs(50000);
  EXPECT_EQ(loads(ad), 1);
  game.runtime->advanceMs(10000);
  EXPECT_EQ(loads(ad), 2);  // 60 s: a fresh page
  view(ad).fail();  // the fresh load fails
  EXPECT_EQ(ad.ngFlg, 1);
  game.runtime->advanceMs(10000);
  EXPECT_EQ(loads(ad), 3);
  // Two requests 3 s apart start one load; one 6 s after the load began replaces it.
  game.runtime->advanceMs(3000);
  ad._reload();
  EXPECT_EQ(loads(ad), 3);
  game.runtime->advanceMs(3000);
  ad._reload();
  EXPECT_EQ(loads(ad), 4);
  EXPECT_EQ(view(ad).stops, 1);
  // A stopped slot that failed keeps retrying on its tick.
  ad._stop();
  view(ad).fail();
  game.runtime->advanceMs(10000);
  EXPECT_EQ(loads(ad), 5);
}

TEST_F(SlotTest, ATickWhileSuspendedStopsTheClockUntilTheResume) {
  Ad& ad = footer();
  ad._start();
  view(ad).finish("ローカル広告");
  game.main->chudanFlg = 1;
  game.runtime->advanceMs(120000);
  EXPECT_EQ(loads(ad), 1);
  game.main->chudanFlg = 0;
  ad._onActive();
  game.runtime->advanceMs(60000);
  EXPECT_EQ(loads(ad), 2);
}

TEST_F(SlotTest, LinksLeaveOnlyFromTheFreshPageAndNotForListedTargets) {
  Ad& ad = footer();
  int clicks = 0;
  ad.addEventListener(Ad::CLICK, [&](const std::string&) { ++clicks; });
  ad._start();
  view(ad).finish("ローカル広告");
  auto* opener = game.runtime->fakeUrls();
  ASSERT_NE(opener, nullptr);
  storeList({});
  EXPECT_FALSE(view(ad).tap("https://apps.example.jp/a"));  // no list yet: stays inside
  // Back on the ad page.
  game.runtime->advanceMs(60000);
  view(ad).finish("ローカル広告");
  storeList({"  \r\n", "tracker.example.net", "javascript"});
  EXPECT_FALSE(view(ad).tap("https://tracker.example.net/count?x=1"));
  EXPECT_TRUE(opener->opened.empty());
  game.runtime->advanceMs(60000);
  view(ad).finish("ローカル広告");
  EXPECT_TRUE(view(ad).tap("https://apps.example.jp/a"));
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0], "https://apps.example.jp/a");
  // Only web addresses are handed to the browser.
  EXPECT_TRUE(view(ad).tap("file:///etc/passwd"));
  EXPECT_TRUE(view(ad).tap("intent://x"));
  EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(SlotTest, ALinkToANonWebAddressIsNoClick) {
  Ad& ad = footer();
  int clicks = 0;
  ad.addEventListener(Ad::CLICK, [&](const std::string&) { ++clicks; });
  ad._start();
  storeList({"tracker.example.net"});
  for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:void(0)", "intent://x", "data:text/html,hi"}) {
    SCOPED_TRACE(target);
    game.runtime->advanceMs(60000);
    view(ad).finish("ローカル広告");
    std::vector<std::string> log;
    rt::setLogSink([&](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(view(ad).tap(target)) << "the view stays on its page";
    rt::setLogSink(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("a link to a non-web address"), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find("alert"), std::string::npos) << "only the scheme is named";
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game.traceCount("ad.click"), 0);
  EXPECT_TRUE(game.runtime->fakeUrls()->opened.empty());
}

TEST_F(SlotTest, StartingTheWallWhenNoneCanBeMadeLeavesTheSlotsAsTheyWere) {
  AdManager& ads = game.ads();
  ads.makeWall = [] { return std::shared_ptr<AdOverlay>(); };
  Ad& ad = footer();
  ad._start();
  view(ad).finish("ローカル広告");
  ads._start_jishaWall();
  EXPECT_TRUE(ad.shown);
  EXPECT_EQ(ad.chudanFlg, 0);
}

TEST_F(SlotTest, TheWallOpensOverTheSlotsAndItsCloseResumesThem) {
  AdManager& ads = game.ads();
  Ad& ad = footer();
  ad._start();
  view(ad).finish("ローカル広告");
  ads._start_jishaWall();
  ASSERT_TRUE(ads._is_disp_jishaWall());
  EXPECT_FALSE(ad.shown);
  auto* wallView = game.runtime->fakeWebViews()->last();
  ASSERT_NE(wallView, nullptr);
  ASSERT_EQ(wallView->loads.size(), 1u);
  EXPECT_NE(wallView->loads[0].find("/prof/index_ver3.php?app_id=167&v_no="), std::string::npos);
  EXPECT_NE(wallView->loads[0].find("&width=620&height="), std::string::npos);
  wallView->fail();  // the wall stays open without its page
  EXPECT_TRUE(ads._is_disp_jishaWall());
  ads.jishaWall->closeShown();
  EXPECT_FALSE(ads._is_disp_jishaWall());
  EXPECT_TRUE(ad.shown);
}

TEST(OwnAppPages, ThePromotionAndTheWallAskForTheirSizesOnATallPhone) {
  rt::DeviceFacts dev;
  dev.screenWidth = 1125;
  dev.screenHeight = 2436;
  Game game;
  game.settings.domain = "portal.test";
  game.start(dev);
  game.settle();
  AdManager& ads = game.ads();
  // The title started the promotion: its page is asked for at the screen's own height.
  auto* host = game.runtime->fakeWebViews();
  ASSERT_TRUE(ads._is_disp_jishaZengamen());
  bool promo = false;
  for (auto& v : host->made)
    for (auto& u : v->loads)
      if (u.find("/app_cm/300x250_disp_ver2.php?app_id=167&d_h=1385&d_w=640&v_no=") != std::string::npos) promo = true;
  EXPECT_TRUE(promo);
  // No page within 3 s: the promotion closes as its close button would.
  game.runtime->advanceMs(3000);
  EXPECT_FALSE(ads._is_disp_jishaZengamen());
  EXPECT_EQ(game.traceCount("ad.zengamen state=closed"), 1);
  ads._start_jishaWall();
  ASSERT_NE(host->last(), nullptr);
  ASSERT_EQ(host->last()->loads.size(), 1u);
  EXPECT_NE(host->last()->loads[0].find("&width=620&height=1160&airVer=33&platform=native&xram="), std::string::npos)
      << host->last()->loads[0];
}
