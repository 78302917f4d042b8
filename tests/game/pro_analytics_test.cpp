// The analytics switch of the event wrapper: the request, its answers, time-out, retries and
// the parking of a retry while the app is suspended.
#include <gtest/gtest.h>

#include "support/data_fixture.h"

namespace {

// Tests set device, domain and scheme before the wrapper is built, because its constructor already
// sends the request.
struct Switch : ::testing::Test {
  void SetUp() override { g.start(false); }
  // The override is static and would outlive the test; UnsupportedPlatformAsksNothing needs it
  // unset.
  void TearDown() override { MyFireBase::supportOverride.reset(); }
  // Builds the wrapper as a phone with the service would.
  MyFireBase& make(const std::string& manufacturer = "Desktop", const std::string& language = "ja") {
    g.runtime->device().manufacturer = manufacturer;
    g.runtime->device().language = language;
    g.main->analytics_domain = "analytics.test";
    MyFireBase::supportOverride = true;
    g.main->myFireBase = std::make_shared<MyFireBase>();
    return *g.main->myFireBase;
  }
  rt::FakeHttpClient& http() { return *g.runtime->fakeHttp(); }
  // respond() returns false when no request is pending. A failed ASSERT leaves only this helper,
  // so the calling test runs on.
  void answer(const std::string& body, int status = 200) {
    ASSERT_TRUE(http().respond(rt::HttpResponse{status, body, ""}));
    g.runtime->advanceMs(1);
  }
  datafix::Game g;
};

TEST_F(Switch, AsksTheSwitchOnceWithTheAppNumber) {
  make();
  ASSERT_EQ(http().sent().size(), 1u);
  EXPECT_EQ(http().sent()[0].method, "GET");
  EXPECT_EQ(http().sent()[0].url, "https://analytics.test/firebase/get_firebase_stat.php?app_id=167");
}

TEST_F(Switch, TheSwitchUsesTheConfiguredSchemeAsEveryServerRequest) {
  g.main->portalScheme = "http";
  make();
  EXPECT_EQ(http().sent().back().url, "http://analytics.test/firebase/get_firebase_stat.php?app_id=167");
}

TEST_F(Switch, PhonesNameTheirSystem) {
  make("Apple iOS");
  EXPECT_EQ(http().sent().back().url, "https://analytics.test/firebase/get_firebase_stat.php?app_id=167&os=ios");
  make("Android Linux");
  EXPECT_EQ(http().sent().back().url, "https://analytics.test/firebase/get_firebase_stat.php?app_id=167&os=android");
}

TEST_F(Switch, AnswersDecideTheSetUp) {
  struct Case {
    const char* body;
    bool setUp;
  };
  // A blank before the 1 and a line break after it are accepted, but a tab after it is not.
  for (Case c : {Case{" 1\n", true}, Case{"1\t", false}, Case{"0", false}, Case{"", false}, Case{"yes", false}}) {
    MyFireBase& fb = make();
    answer(c.body);
    EXPECT_EQ(fb.isSetup, c.setUp) << "[" << c.body << "]";
    // An answer is final: nothing is asked again.
    std::size_t asked = http().sent().size();
    // 60 s covers four retry periods of 15 s, so a request that was still being repeated would
    // show up here.
    g.runtime->advanceMs(60000);
    EXPECT_EQ(http().sent().size(), asked);
  }
}

TEST_F(Switch, EventsAreSentOnlyOnceSetUp) {
  MyFireBase& fb = make();
  fb.send("early");
  answer("1");
  // The early event is dropped for good, not queued: the successful answer does not bring it back
  // into the log.
  fb.send("stage_clear_4");
  EXPECT_EQ(g.analytics(), (std::vector<std::string>{"drop early", "send stage_clear_4"}));
}

TEST_F(Switch, FailuresRetryOnTheFifteenSecondClock) {
  MyFireBase& fb = make();
  ASSERT_TRUE(http().respond(rt::HttpResponse{0, "", "connect"}));
  g.runtime->advanceMs(1);
  EXPECT_EQ(http().sent().size(), 1u);
  g.runtime->advanceMs(14990);
  EXPECT_EQ(http().sent().size(), 1u);
  g.runtime->advanceMs(20);
  EXPECT_EQ(http().sent().size(), 2u);
  // No answer at all: the 10 s time-out counts as a failure, retried at the next tick.
  g.runtime->advanceMs(10000);
  EXPECT_TRUE(http().pending().empty()) << "the timed-out request was dropped";
  // The clock ticks steadily and is not restarted by a failure. The second request leaves at about
  // 15.0 s and times out at about 25.0 s; the third is there by 30.0 s, only 5 s after the
  // time-out.
  g.runtime->advanceMs(5000);
  EXPECT_EQ(http().sent().size(), 3u);
  answer("1");
  EXPECT_TRUE(fb.isSetup);
}

TEST_F(Switch, AFailureWhileSuspendedWaitsForTheResume) {
  MyFireBase& fb = make();
  g.main->chudanFlg = 1;
  ASSERT_TRUE(http().respond(rt::HttpResponse{500, "", ""}));
  g.runtime->advanceMs(1);
  // The failure arrives while chudanFlg is 1, so the retry is held in this flag until onActivate()
  // clears it.
  EXPECT_TRUE(fb.serverCheckChudanFlg);
  g.runtime->advanceMs(60000);
  EXPECT_EQ(http().sent().size(), 1u) << "parked";
  g.main->chudanFlg = 0;
  fb.onActivate();
  EXPECT_FALSE(fb.serverCheckChudanFlg);
  g.runtime->advanceMs(15001);
  EXPECT_EQ(http().sent().size(), 2u);
}

TEST_F(Switch, OtherLanguagesNeverAsk) {
  MyFireBase& fb = make("Apple iOS", "en");
  // The phone itself would qualify, so the language alone stops the request. Without an answer the
  // wrapper is never set up and drops its events.
  EXPECT_TRUE(http().sent().empty());
  fb.send("stage_clear_1");
  EXPECT_EQ(g.analytics(), (std::vector<std::string>{"drop stage_clear_1"}));
}

TEST_F(Switch, UnsupportedPlatformAsksNothing) {
  // make() is avoided here because it forces the support override on.
  g.main->analytics_domain = "analytics.test";
  g.main->myFireBase = std::make_shared<MyFireBase>();
  EXPECT_FALSE(g.main->myFireBase->isSupport);
  EXPECT_TRUE(http().sent().empty());
  g.main->myFireBase->onActivate();
  EXPECT_TRUE(http().sent().empty());
}

TEST_F(Switch, ReplyAfterTheWrapperIsGoneIsIgnored) {
  make();
  g.main->myFireBase.reset();
  // The request was cancelled with its wrapper: nothing is left to answer.
  EXPECT_FALSE(http().respond(rt::HttpResponse{200, "1", ""}));
  // Two retry periods pass after the wrapper is destroyed; a timer still pointing at it would fire
  // here.
  g.runtime->advanceMs(30000);
}

}  // namespace
