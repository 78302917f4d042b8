// The phone SDKs as the desktop provides them: the stand-in videos (their description, load,
// readiness, overlay, countdown and close), the iOS bridge's events arriving only between
// frames, the advertising id and push token kept per install, and the analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "desktop/desktop_extensions.h"
#include "desktop/video_ads.h"
#include "runtime/fakes.h"
#include "runtime/runtime.h"
#include "runtime/text_field.h"

namespace fs = std::filesystem;
using desktop::DesktopExtensions;
using desktop::StandInVideo;
using desktop::VideoAds;
using Kind = VideoAds::Kind;

namespace {

const char* kVideo = R"({"title":"t","seconds":3,"frameMs":500,"frames":[{"color":"#112233","caption":"a"}]})";

struct DesktopSdkTest : ::testing::Test {
  void SetUp() override {
    std::random_device rd;
    // The random number keeps test runs side by side from writing to the same file.
    log = fs::temp_directory_path() / ("zanpo_analytics_" + std::to_string(rd()) + ".jsonl");
    // The first option is the start of the video address; the second is the analytics file, and
    // leaving it empty takes the analytics SDKs away.
    ext = DesktopExtensions::install(runtime, {"http://portal.test", log.string()});
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove(log, ec);
  }
  rt::FakeHttpClient& http() { return *runtime.fakeHttp(); }
  // The zero advance gives the reply its turn, so its effects can be checked straight after. A
  // failed ASSERT leaves only this helper, and the calling case runs on.
  void answer(int status, const std::string& body) {
    ASSERT_TRUE(http().respond(rt::HttpResponse{status, body, ""}));
    runtime.advanceMs(0);
  }
  // Drops the kind and keeps unit and event. The callback refers to the fixture, so it must not be
  // called after the fixture has ended.
  VideoAds::Report recorder() {
    return [this](Kind, const std::string& unit, const std::string& what) { reports.push_back(unit + ":" + what); };
  }
  rt::DisplayObjectPtr find(const std::string& name) { return runtime.stage().findPath(name); }
  std::string analytics() {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  rt::Runtime runtime;
  std::shared_ptr<DesktopExtensions> ext;
  fs::path log;
  std::vector<std::string> reports;
};

TEST(StandInVideoParse, OnlyAFairDescriptionIsAVideo) {
  std::string error;
  auto v = StandInVideo::parse(kVideo, error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(v->seconds, 3);
  // The six digits are red, green and blue; full opacity is added as the last byte, so #112233
  // becomes 0x112233ff.
  EXPECT_EQ(v->frames.at(0).rgba, 0x112233ffu);
  // The first three are not a JSON object at all. The others each break one rule: length of 0 or
  // 61 seconds, no frames, a colour by name, a frame time of 5 ms, a number given as a string.
  for (const char* bad : {"", "<html>", "[]", R"({"seconds":0,"frames":[{"color":"#000000"}]})",
                          R"({"seconds":61,"frames":[{"color":"#000000"}]})", R"({"seconds":3,"frames":[]})",
                          R"({"seconds":3,"frames":[{"color":"red"}]})", R"({"seconds":3,"frameMs":5,"frames":[{"color":"#000000"}]})",
                          R"({"seconds":"3","frames":[{"color":"#000000"}]})"}) {
    // Cleared each time, so that a message left by the previous text cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(StandInVideo::parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST_F(DesktopSdkTest, AUnitIsReadyOnlyOnceItsVideoLoaded) {
  auto& ads = ext->videos();
  ads.load(Kind::Reward, "u 1", recorder());
  ASSERT_EQ(http().sent().size(), 1u);
  // The unit name is escaped for the query: the space in "u 1" becomes %20.
  EXPECT_EQ(http().sent()[0].url, "http://portal.test/api_v1/max_video.php?unit=u%201");
  EXPECT_FALSE(ads.isReady(Kind::Reward));
  ads.load(Kind::Reward, "u 1", recorder());
  EXPECT_EQ(http().sent().size(), 1u) << "one load at a time";
  answer(200, kVideo);
  EXPECT_EQ(reports, std::vector<std::string>{"u 1:loaded"});
  EXPECT_TRUE(ads.isReady(Kind::Reward));
  // Readiness is kept for each kind; a loaded reward video does not make an interstitial ready.
  EXPECT_FALSE(ads.isReady(Kind::Interstitial));
}

TEST_F(DesktopSdkTest, AFailedLoadIsTriedAgainLaterAndLaterNotInATightLoop) {
  auto& ads = ext->videos();
  ads.load(Kind::Interstitial, "u", recorder());
  answer(404, "");
  EXPECT_EQ(reports, std::vector<std::string>{"u:loadFailed"});
  ads.load(Kind::Interstitial, "u", recorder());  // as the provider asks at once
  EXPECT_EQ(http().sent().size(), 1u);
  // Brackets the first wait at about two seconds: nothing is sent by 1990 ms, and the request is
  // out by 2010 ms.
  runtime.advanceMs(1990);
  EXPECT_EQ(http().sent().size(), 1u);
  runtime.advanceMs(20);
  EXPECT_EQ(http().sent().size(), 2u);
  // A 200 whose body cannot be parsed counts as a failure too and lengthens the wait.
  answer(200, "garbage");
  ads.load(Kind::Interstitial, "u", recorder());
  // The second wait is twice the first: still quiet at 3990 ms, sent by 4010 ms.
  runtime.advanceMs(3990);
  EXPECT_EQ(http().sent().size(), 2u);
  runtime.advanceMs(20);
  EXPECT_EQ(http().sent().size(), 3u);
  answer(200, kVideo);
  EXPECT_TRUE(ads.isReady(Kind::Interstitial));
}

TEST_F(DesktopSdkTest, TheOverlayCountsDownAndItsEndEarnsTheReward) {
  auto& ads = ext->videos();
  ads.load(Kind::Reward, "r", recorder());
  answer(200, kVideo);
  // Removes the "r:loaded" report, so the lists below hold only what show() causes.
  reports.clear();
  ads.show(Kind::Reward, recorder());
  ASSERT_NE(find(VideoAds::OVERLAY_NAME), nullptr);
  EXPECT_TRUE(reports.empty()) << "nothing is reported inside the show call";
  EXPECT_FALSE(ads.isReady(Kind::Reward)) << "a video plays once";
  runtime.advanceMs(0);
  EXPECT_EQ(reports, (std::vector<std::string>{"r:displayed", "r:started"}));
  auto count = std::dynamic_pointer_cast<rt::TextField>(runtime.stage().findPath(std::string(VideoAds::OVERLAY_NAME) + "." + VideoAds::COUNT_NAME));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->text(), "あと 3 秒で報酬");
  runtime.advanceMs(1000);
  EXPECT_EQ(count->text(), "あと 2 秒で報酬");
  EXPECT_TRUE(runtime.takeRedrawRequest()) << "drawn again even while no frame ticks";
  // With the second already played this makes 3000 ms, the video's full length, so it ends by
  // itself. The reward is reported after completion and before the overlay is reported hidden.
  runtime.advanceMs(2000);
  EXPECT_EQ(find(VideoAds::OVERLAY_NAME), nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"r:displayed", "r:started", "r:completed", "r:reward", "r:hidden"}));
}

TEST_F(DesktopSdkTest, TheCloseButtonEndsItEarlyWithoutTheReward) {
  auto& ads = ext->videos();
  ads.load(Kind::Reward, "r", recorder());
  answer(200, kVideo);
  ads.show(Kind::Reward, recorder());
  // Half a second into three, so the end of the video cannot be what closes the overlay.
  runtime.advanceMs(500);
  reports.clear();
  auto close = runtime.stage().findPath(std::string(VideoAds::OVERLAY_NAME) + "." + VideoAds::CLOSE_NAME);
  ASSERT_TRUE(close);
  rt::Rect b = close->boundsIn(nullptr);
  // Press and release at one point, ten units inside the button's corner, make a click on it.
  runtime.pointer().press(b.x + 10, b.y + 10);
  runtime.pointer().release(b.x + 10, b.y + 10);
  EXPECT_TRUE(reports.empty()) << "closed between frames, not inside the touch";
  runtime.advanceMs(0);
  // Neither "completed" nor "reward" may appear: closing early reports only that the overlay is
  // gone.
  EXPECT_EQ(reports, std::vector<std::string>{"r:hidden"});
  EXPECT_EQ(find(VideoAds::OVERLAY_NAME), nullptr);
}

TEST_F(DesktopSdkTest, ShowingWithNothingReadyFailsToDisplay) {
  ext->videos().show(Kind::Interstitial, recorder());
  EXPECT_EQ(find(VideoAds::OVERLAY_NAME), nullptr);
  runtime.advanceMs(0);
  // No unit was ever loaded for this kind, so the unit part before the colon is empty.
  EXPECT_EQ(reports, std::vector<std::string>{":displayFailed"});
}

TEST_F(DesktopSdkTest, TheIosBridgeReportsItsStartLaterAndADisposedOneNothing) {
  auto ctx = ext->createContext("jp.pondmark.Max");
  ASSERT_TRUE(ctx);
  std::vector<std::string> events;
  ctx->onStatus = [&](const std::string& code, const std::string& level) { events.push_back(code + " " + level); };
  ctx->call("initialize");
  EXPECT_TRUE(events.empty());
  runtime.advanceMs(0);
  // The trailing space comes from the handler above, which joins the code to a level that is empty
  // here.
  EXPECT_EQ(events, std::vector<std::string>{"DID_INITIALIZE_SDK "});
  ctx->call("initRewardedAd", nlohmann::json::array({"R"}));
  // Takes no unit: the one given to initRewardedAd is used, and DID_LOAD names it in its JSON
  // level.
  ctx->call("loadRewardedAd");
  answer(200, kVideo);
  EXPECT_EQ(events.back(), R"(DID_LOAD {"adUnitID":"R"})");
  EXPECT_EQ(ctx->call("isReadyRewardedAd"), true);
  ctx->dispose();
  // After dispose() a call throws instead of being silently ignored.
  EXPECT_THROW(ctx->call("showRewardedAd"), rt::ExtensionError);
}

TEST_F(DesktopSdkTest, TheAdIdAndPushTokenAreKeptForTheInstall) {
  // Asks through a new context each time, so an equal answer shows that the id is kept outside the
  // context. The handler must be set before the call, since the id arrives as an event on the next
  // turn.
  auto id = [&] {
    auto c = ext->createContext("ad.identifier");
    std::string got;
    c->onStatus = [&](const std::string& code, const std::string& level) {
      if (code == "id") got = level;
    };
    EXPECT_EQ(c->call("status"), "authorized");
    c->call("fetchId");
    runtime.advanceMs(0);
    return got;
  };
  std::string first = id();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(id(), first);
  auto push = ext->createContext("push.notifications");
  EXPECT_EQ(push->call("supportedStyles"), 1);
}

TEST_F(DesktopSdkTest, AnalyticsAndAttributionWriteJsonLinesWithoutTheToken) {
  auto a = ext->createContext("firebase.analytics");
  a->call("logEvent", nlohmann::json::array({"stage_clear_3", nlohmann::json::object()}));
  auto t = ext->createContext("jp.pondmark.Tenjin");
  t->call("tenjin_init", nlohmann::json::array({"SECRET-TOKEN"}));
  // Read while the extensions are still alive, so each call must have written its line out
  // already.
  std::string text = analytics();
  EXPECT_NE(text.find("\"event\":\"stage_clear_3\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"call\":\"tenjin_init\""), std::string::npos) << text;
  // Looks for the first part only, so that a shortened token in the file would be found as well.
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
  // Without the file neither SDK is there.
  DesktopExtensions none(runtime, {"", ""});
  EXPECT_FALSE(none.isSupported("firebase.analytics"));
  EXPECT_FALSE(none.isSupported("jp.pondmark.Tenjin"));
  // An SDK that is not supported gives a null context rather than an exception, so callers have to
  // test for it.
  EXPECT_EQ(none.createContext("firebase.analytics"), nullptr);
}

}  // namespace
