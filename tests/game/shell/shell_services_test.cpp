// The outside services the shell starts: install ping, video unit ids, the ad exclusion
// list, consent and attribution, over the fake HTTP client and fake platform pieces.
#include "shell_fixture.h"

#include "game/system/AD_NG.h"
#include "game/system/MyDB.h"
#include "game/system/MyTenjin.h"
#include "runtime/fakes.h"

using namespace shelltest;

namespace {
rt::FakeHttpClient& http(Game& g) { return *g.runtime->fakeHttp(); }

// Answers the oldest pending request whose address contains `part`; false when none.
bool answer(Game& g, const std::string& part, int status, const std::string& body, const std::string& error = "") {
  for (auto& p : http(g).pending())
    if (p.request.url.find(part) != std::string::npos) {
      // Responding can change the pending list, so the function returns straight after it and does
      // not go on with the loop.
      bool ok = http(g).respond(p.id, rt::HttpResponse{status, body, error});
      // A millisecond passes so that work set off by the response can run before the caller checks
      // its effects.
      g.runtime->advanceMs(1);
      return ok;
    }
  return false;
}
// Counts the requests of the current start, answered ones included; a new start brings a new
// runtime and begins again at zero.
int sentTo(Game& g, const std::string& part) {
  int n = 0;
  for (auto& r : http(g).sent())
    if (r.url.find(part) != std::string::npos) ++n;
  return n;
}
// The latest match wins, and the result is empty when nothing matched.
std::string lastUrl(Game& g, const std::string& part) {
  std::string u;
  for (auto& r : http(g).sent())
    if (r.url.find(part) != std::string::npos) u = r.url;
  return u;
}

// Only records what it is asked. A test sets the status and fires onStatusChange and onId itself,
// so it decides when each answer arrives.
class FakeIdfa : public IdfaExtension {
 public:
  Status status() const override { return st; }
  void requestAuthorization() override { ++prompts; }
  void fetchId() override { ++fetches; }
  Status st = Status::NotDetermined;
  int prompts = 0, fetches = 0;
};

}  // namespace

class OnlineTest : public ::testing::Test {
 protected:
  // Sets the addresses but does not start the game, because each test starts it with its own
  // device and preparation.
  void SetUp() override {
    game.settings.domain = "portal.example";
    game.settings.analytics_domain = "switch.example";
  }
  Game game;
};

TEST_F(OnlineTest, TheInstallPingIsStoredOnlyWhenDelivered) {
  game.start();
  std::string url = lastUrl(game, "/install/");
  // rfind with position 0 tests for a prefix; the value that follows ram= is left open.
  EXPECT_EQ(url.rfind("https://portal.example/install/zanpo_install.php?ram=", 0), 0u);
  EXPECT_NE(url.find("&os=2&mode=ini&app_id=167"), std::string::npos);
  // Status 0 with an error text plays a request that never reached the server, so the install must
  // stay unrecorded.
  ASSERT_TRUE(answer(game, "/install/", 0, "", "connect"));
  EXPECT_EQ(game.main->storeInt("install"), 0);

  // Stopping keeps the save folder, so every start in this test continues from what the one before
  // it stored.
  game.stop();
  game.start();  // offline last time: the install ping again
  EXPECT_NE(lastUrl(game, "/install/").find("mode=ini"), std::string::npos);
  ASSERT_TRUE(answer(game, "/install/", 200, "whatever"));
  EXPECT_EQ(game.main->storeInt("install"), 1);
  std::string day = game.main->storeGet("install_date_label").toString();
  EXPECT_EQ(day, MyDB::dateLabel(game.runtime->clock().wallSeconds()));
  EXPECT_EQ(game.main->storeGet("active_label").toString(), day);

  game.stop();
  game.start();  // same day: nothing
  EXPECT_EQ(sentTo(game, "/install/"), 0);

  game.stop();
  // The jump is made in the preparation, before startGame, so the game sees the next day from its
  // first look at the clock. 86400 s is one day.
  game.start({}, [](rt::Runtime& r) { r.manualClock()->jumpWallSeconds(86400); });
  std::string act = lastUrl(game, "/install/");
  EXPECT_NE(act.find("mode=act"), std::string::npos);
  // The daily ping repeats the day of the install, not the current one.
  EXPECT_NE(act.find("&install_date=" + day), std::string::npos);
}

TEST_F(OnlineTest, UnitIdsStartTheVideoSdkAndAVideoEndsOnce) {
  std::unique_ptr<FakeMediation> sdk;
  // The fake is built in the preparation because it needs the runtime's extensions, which do not
  // exist before start, and it must provide the SDK before the game looks for it.
  game.start({}, [&](rt::Runtime& r) { sdk = std::make_unique<FakeMediation>(r); });
  auto& v = *game.main->videoRewards;
  EXPECT_FALSE(v.isAdAvailable_Inter());
  EXPECT_EQ(lastUrl(game, "get_max").rfind("https://portal.example/api_v1/get_max.php?app_id=167&xram=", 0), 0u);
  ASSERT_TRUE(answer(game, "get_max", 200, "max_re_and=R1&max_in_and=I1\n"));
  // Possible only after the unit ids have arrived: the SDK context is created by them, and ready()
  // writes into that context.
  sdk->readyAll();
  EXPECT_TRUE(v.isAdAvailable_Inter());
  std::vector<std::string> results;
  v.playAd_Inter([&](const std::string& r) { results.push_back(r); });
  EXPECT_TRUE(v.isPlayingVideo());
  EXPECT_EQ(game.ads().fukki_no_ad, 1);
  sdk->closeVideo(true);
  EXPECT_FALSE(v.isPlayingVideo());
  // One close gives exactly one result; a second callback would make the list longer.
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
}

TEST_F(OnlineTest, NoUnitIdsMeansEveryPlayFailsAtOnce) {
  std::unique_ptr<FakeMediation> sdk;
  game.start({}, [&](rt::Runtime& r) { sdk = std::make_unique<FakeMediation>(r); });
  // A delivered answer without unit ids is final, unlike a failed request, which is tried again.
  ASSERT_TRUE(answer(game, "get_max", 200, "&chd=0\n"));
  EXPECT_EQ(sdk->ctx(), nullptr) << "no SDK start without units";
  std::vector<std::string> results;
  game.main->videoRewards->playAd([&](const std::string& r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<std::string>{"failed"});
  game.runtime->advanceMs(60000);
  EXPECT_EQ(sentTo(game, "get_max"), 1);  // ended for good, no retry
}

TEST_F(OnlineTest, AFailedUnitIdRequestRetriesOnItsClockAndParksWhileSuspended) {
  game.start();
  ASSERT_TRUE(answer(game, "get_max", 500, ""));
  // A failed request is repeated after 15 s, which makes the second one.
  game.runtime->advanceMs(15000);
  EXPECT_EQ(sentTo(game, "get_max"), 2);
  game.runtime->lifecycle().deactivate();
  // The second request fails while the app is suspended. A whole minute, four times the retry
  // delay, then brings no third one until the app is active again and another 15 s have passed.
  ASSERT_TRUE(answer(game, "get_max", 0, "", "timeout"));
  game.runtime->advanceMs(60000);
  EXPECT_EQ(sentTo(game, "get_max"), 2);
  game.runtime->lifecycle().activate();
  game.runtime->advanceMs(15000);
  EXPECT_EQ(sentTo(game, "get_max"), 3);
}

TEST_F(OnlineTest, TheExclusionListIsSplitAtLineEndsAndKept) {
  game.start();
  // The body has a leading blank, CR LF line ends and a final line end. The blank is trimmed, and
  // the last line end adds no empty entry.
  ASSERT_TRUE(answer(game, "ad_ng_list", 200, " a.example\r\nb.example\r\n"));
  EXPECT_EQ(game.ads().adNG->get_ng_list(), (std::vector<std::string>{"a.example", "b.example"}));
}

TEST(ShellServices, OnIos145TheConsentPromptComesBeforeTheId) {
  auto ext = std::make_shared<FakeIdfa>();
  rt::DeviceFacts ios;
  ios.os = "iPhone OS 14.5";
  ios.manufacturer = "iOS";
  Game game;
  // platformExtension is static and start clears it before it runs the preparation, so an
  // extension planted before the call would be lost.
  game.start(ios, [&](rt::Runtime&) { MyOptIn::platformExtension = ext; });
  EXPECT_EQ(ext->prompts, 1);
  EXPECT_EQ(ext->fetches, 0);
  EXPECT_FALSE(game.main->myOptIn->idfa().has_value());
  // The status is set before the change is announced, so status() and the callback agree.
  ext->st = IdfaExtension::Status::Denied;
  ext->onStatusChange(ext->st);
  // A denial leads to the fetch as well; what matters is that the prompt has been answered.
  EXPECT_EQ(ext->fetches, 1);
  ext->onId("ABCD-1234");
  // The one id has to reach both the ad manager and the video provider.
  EXPECT_EQ(game.ads().ad_id, "ABCD-1234");
  EXPECT_EQ(*game.main->videoRewards->idfa, "ABCD-1234");
}

TEST(ShellServices, AnOsVersionWithTwoDotsIsNoNumber) {
  // NaN is not equal to itself, so isnan is needed here. Any ordered comparison with it is false,
  // which callers that test for a minimum version must bear in mind.
  EXPECT_TRUE(std::isnan(MyOptIn::getOSVersion("iPhone OS 14.5.1")));
  EXPECT_EQ(MyOptIn::getOSVersion("iPhone OS 14.4"), 14.4);
  EXPECT_TRUE(std::isnan(MyOptIn::getOSVersion("Linux")));
}

TEST_F(OnlineTest, OnAndroidTheAttributionSwitchOnInitialisesTheService) {
  rt::DeviceFacts android;
  android.manufacturer = "Android";
  game.settings.tenjin_token = "TOKEN0123456789ABCDEFGHIJKLMNOPQ";
  game.start(android, [&](rt::Runtime& r) { r.fakeExtensions()->provide(Tenjin::EXTENSION_ID); });
  EXPECT_EQ(lastUrl(game, "tenjin"), "https://switch.example/tenjin/get_tenjin_stat.php?app_id=167&os=android");
  // The blank and the line end around the 1 must not keep the switch from counting as on.
  ASSERT_TRUE(answer(game, "tenjin", 200, " 1\n"));
  auto* ctx = game.runtime->fakeExtensions()->latest(Tenjin::EXTENSION_ID);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->functions(), std::vector<std::string>{"tenjin_init"});
  EXPECT_EQ(ctx->calls[0].args, nlohmann::json::array({"TOKEN0123456789ABCDEFGHIJKLMNOPQ"}));
  EXPECT_TRUE(game.main->myTenjin->isSetup);
  // Every activation of the app is told to the native side.
  game.runtime->lifecycle().deactivate();
  game.runtime->lifecycle().activate();
  EXPECT_EQ(ctx->count("tenjin_appActivated"), 1);
  // The token is passed to the extension but must not appear in any line of the trace.
  for (auto& l : game.runtime->trace().lines()) EXPECT_EQ(l.find("TOKEN0123"), std::string::npos) << l;
}

TEST_F(OnlineTest, OnIosTheFirstSetUpRegistersAndLaterOnesWithinADayRaiseTheConversionValue) {
  rt::DeviceFacts ios;
  ios.manufacturer = "iOS";
  ios.os = "iPhone OS 17.2";
  // Restarts the game in the same save folder and returns the calls made to the newest extension
  // context. Each start makes a new runtime and clock, so laterSeconds is not added to the jumps
  // of earlier calls.
  auto setUp = [&](double laterSeconds) {
    game.stop();
    game.start(ios, [&](rt::Runtime& r) {
      r.fakeExtensions()->provide(Tenjin::EXTENSION_ID);
      r.manualClock()->jumpWallSeconds(laterSeconds);
    });
    EXPECT_TRUE(answer(game, "tenjin", 200, "1"));
    // Writes the stored values out before the next call stops the game, since that next set-up
    // depends on them.
    game.main->storeFlush();
    return game.runtime->fakeExtensions()->latest(Tenjin::EXTENSION_ID)->functions();
  };
  EXPECT_EQ(setUp(0), (std::vector<std::string>{"tenjin_initialize", "tenjin_registerAppForAdNetworkAttribution",
                                                 "tenjin_connect"}));
  // 3600 s lies within a day of the registration, so the conversion value goes from 0 to 1. Two
  // days after it, the last call neither registers nor raises anything.
  EXPECT_EQ(setUp(3600), (std::vector<std::string>{"tenjin_initialize", "tenjin_updateConversionValue", "tenjin_connect"}));
  EXPECT_EQ(game.main->storeInt("conversionValue"), 1);
  EXPECT_EQ(setUp(2 * 86400), (std::vector<std::string>{"tenjin_initialize", "tenjin_connect"}));
}

TEST_F(OnlineTest, AFailedAttributionSetUpIsNotAskedAgainInTheRun) {
  rt::DeviceFacts android;
  android.manufacturer = "Android";
  game.start(android, [&](rt::Runtime& r) {
    // A maker is used in place of provide() because the context has to be set to fail tenjin_init
    // before the game gets hold of it.
    r.fakeExtensions()->makers[Tenjin::EXTENSION_ID] = [] {
      auto c = std::make_shared<rt::FakeExtensionContext>();
      c->failing.insert("tenjin_init");
      return c;
    };
  });
  ASSERT_TRUE(answer(game, "tenjin", 200, "1"));
  EXPECT_FALSE(game.main->myTenjin->isSetup);
  // Two minutes are far longer than the 15 s retry of the unit ids, so a similar retry here would
  // show up as a second request.
  game.runtime->advanceMs(120000);
  EXPECT_EQ(sentTo(game, "tenjin"), 1);
}

TEST(ShellServices, OnTheDesktopTheAttributionServiceAsksNothing) {
  Game game;
  // The address is set on purpose: the silence must come from the platform and not from a missing
  // domain.
  game.settings.analytics_domain = "switch.example";
  game.start();
  EXPECT_FALSE(game.main->myTenjin->isSupport);
  EXPECT_EQ(sentTo(game, "tenjin"), 0);
}
