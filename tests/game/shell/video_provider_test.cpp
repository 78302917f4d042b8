// The two video providers on their mediation bridges: the start of the SDK, the event
// tables row by row, the result of every play, and the game's rules around a video on each
// platform (iOS suspends the game, the others mark the next resume).
#include "shell_fixture.h"

#include "desktop/desktop_extensions.h"
#include "game/common/NativeWebViewPackage.h"
#include "game/lib/Pro.h"
#include "game/scenes/SelectScene.h"
#include "game/system/Ad.h"
#include "game/system/Max.h"
#include "game/system/VideoRewardMax.h"
#include "game/system/VideoRewardMaxAdvert.h"

using namespace shelltest;

namespace {


// A started game whose portal answers the unit ids; the test plays the SDK's side.
class ProviderTest : public ::testing::Test {
 protected:
  // The extension is provided in the start callback, so the bridge is already on offer when the
  // game first looks for one. The device facts decide which of the two providers the game builds.
  void startOn(const rt::DeviceFacts& device, const std::string& extensionId) {
    game.settings.domain = "portal.example";
    game.start(device, [&](rt::Runtime& r) { r.fakeExtensions()->provide(extensionId); });
    extensionId_ = extensionId;
    game.settle();
  }
  rt::FakeNativeExtensions& ext() { return *game.runtime->fakeExtensions(); }
  // Gives the newest bridge made for the extension, or null while there is none. After a restart
  // that makes a new bridge it points to that one, so a test that still needs the old bridge must
  // keep its pointer beforehand.
  rt::FakeExtensionContext* ctx() { return ext().latest(extensionId_); }
  int contexts() { return int(ext().made[extensionId_].size()); }
  VideoRewardBase& video() { return *game.main->videoRewards; }
  // Replies to the first unit-id request still waiting and returns false if there is none, which
  // lets SetUp stop a test whose game never asked. The loop is left right after the reply, without
  // another look at the pending list. The clock moves on by 1 ms before the test continues.
  bool answerUnits(const std::string& body) {
    auto& http = *game.runtime->fakeHttp();
    for (auto& p : http.pending())
      if (p.request.url.find("get_max") != std::string::npos) {
        http.respond(p.id, rt::HttpResponse{200, body, ""});
        game.runtime->advanceMs(1);
        return true;
      }
    return false;
  }
  // Counts each unit-id request ever sent, answered or not, so one start and one retry give 2.
  int sentUnits() {
    int n = 0;
    for (auto& r : game.runtime->fakeHttp()->sent()) n += r.url.find("get_max") != std::string::npos;
    return n;
  }
  // Plays a video and keeps every result it gets.
  void play(bool interstitial, std::vector<std::string>& into) {
    // The callback keeps a reference to the caller's vector, so that vector must live until the
    // video has ended or been dropped.
    auto cb = [&into](const std::string& r) { into.push_back(r); };
    if (interstitial) video().playAd_Inter(cb);
    else video().playAd(cb);
  }
  Game game;
  std::string extensionId_;
};

// --- iOS

class IosProviderTest : public ProviderTest {
 protected:
  void SetUp() override {
    startOn(iosDevice(), Max::EXTENSION_ID);
    // The reply carries the names of both platforms with different values. A provider that read
    // the wrong pair would hand X and Y to the bridge instead of R1 and I1.
    ASSERT_TRUE(answerUnits("max_re_ios=R1&max_in_ios=I1&max_re_and=X&max_in_and=Y"));
  }
  // The bridge reports the SDK initialised, and both videos loaded.
  void initialised() {
    // The ready answers belong to one bridge, so this has to be called again after a restart has
    // replaced it. A failed assertion here leaves only the helper; the test itself goes on.
    ASSERT_NE(ctx(), nullptr);
    ctx()->status(MaxEvent::DID_INITIALIZE_SDK);
    ctx()->answers["isReadyRewardedAd"] = true;
    ctx()->answers["isReadyInterstitialAd"] = true;
  }
};

// The start has two steps on iOS: "initialize" goes out once the units are known, but the provider
// treats the SDK as usable only after the bridge's own event. That event then sets up and loads
// the interstitial first and the reward second.
TEST_F(IosProviderTest, TheBridgeStartsOnceIdAndUnitsAreThereAndCountsAsStartedOnItsEvent) {
  ASSERT_NE(ctx(), nullptr) << "the empty id of an unsupported consent service is an answer";
  EXPECT_EQ(ctx()->functions(), std::vector<std::string>{"initialize"});
  EXPECT_FALSE(video().isAdAvailable()) << "not started before the bridge reports it";
  EXPECT_EQ(ctx()->count("loadRewardedAd"), 0);
  ctx()->status(MaxEvent::DID_INITIALIZE_SDK);
  EXPECT_EQ(ctx()->functions(), (std::vector<std::string>{"initialize", "initInterstitialAd", "loadInterstitialAd",
                                                          "initRewardedAd", "loadRewardedAd"}));
  // Calls 1 and 3 are the two init calls in the list above, counted from 0 with "initialize". Each
  // must carry the unit of its own kind.
  EXPECT_EQ(ctx()->calls[1].args, nlohmann::json::array({"I1"}));
  EXPECT_EQ(ctx()->calls[3].args, nlohmann::json::array({"R1"}));
  EXPECT_FALSE(video().isAdAvailable()) << "nothing loaded yet: one more load";
  // The start made one load, and the availability check that found nothing ready asked for
  // another: 1 + 1 = 2. Asking whether a video is there is thus not a pure query.
  EXPECT_EQ(ctx()->count("loadRewardedAd"), 2);
  ctx()->answers["isReadyRewardedAd"] = true;
  EXPECT_TRUE(video().isAdAvailable());
}

TEST_F(IosProviderTest, ALaterIdAnswerReplacesTheBridgeAndWaitsForItsEvent) {
  initialised();
  EXPECT_TRUE(video().isAdAvailable());
  // The pointer stays usable after the bridge is disposed, because the fake keeps the contexts it
  // has made; the count of 2 below relies on the same list.
  auto* first = ctx();
  video().setIDFA("ABCD");
  EXPECT_TRUE(first->disposed);
  EXPECT_EQ(contexts(), 2);
  EXPECT_FALSE(video().isAdAvailable());
  first->status(MaxEvent::DID_INITIALIZE_SDK);  // the old connection is gone
  EXPECT_FALSE(video().isAdAvailable());
  initialised();
  EXPECT_TRUE(video().isAdAvailable());
}

TEST_F(IosProviderTest, ABridgeThatCannotBeMadeLeavesEveryPlayFailing) {
  // SetUp has already made a working bridge, so the refusal hits the one that the next id answer
  // asks for. The old bridge must not go on serving videos in its place.
  ext().refused.insert(Max::EXTENSION_ID);
  video().setIDFA("ABCD");
  EXPECT_FALSE(video().isAdAvailable());
  std::vector<std::string> results;
  play(false, results);
  EXPECT_EQ(results, std::vector<std::string>{"failed"});
  ext().refused.clear();
  video().setIDFA("ABCD");  // the next answer tries again
  initialised();
  EXPECT_TRUE(video().isAdAvailable());
}

// One row of the bridge's event table: events sent while a video of a kind is on screen,
// the results the caller gets, and the loads they ask for.
struct IosRow {
  // Goes to SCOPED_TRACE, so a failed expectation names its row.
  const char* what;
  bool interstitial;  // the kind played
  std::vector<std::pair<const char*, const char*>> events;  // type, unit
  std::vector<std::string> results;
  // Both load counts are differences from a baseline taken after the play call, so loads made by
  // the start or by earlier rows don't count.
  int rewardLoads;  // loads asked for after the show
  int interLoads;
};

TEST_F(IosProviderTest, EventTable) {
  // Two rules show in the rows. A failed load is repeated for the unit it names, whichever kind is
  // playing. At a hide, the unit picks the result but the kind played picks the reload: a reward
  // video hidden with I1 gives "finished", yet the reward is loaded again (1, 0). In the last row
  // the failure already ends the video, so the hide after it adds neither a result nor a load.
  const std::vector<IosRow> rows = {
      {"load: nothing", false, {{MaxEvent::DID_LOAD, "R1"}}, {}, 0, 0},
      {"failed load of the reward unit: loaded again", false, {{MaxEvent::DID_FAIL_TO_LOAD, "R1"}}, {}, 1, 0},
      {"failed load of the interstitial unit", false, {{MaxEvent::DID_FAIL_TO_LOAD, "I1"}}, {}, 0, 1},
      {"display: nothing", false, {{MaxEvent::DID_DISPLAY, "R1"}}, {}, 0, 0},
      {"hide of the reward without reward: canceled", false, {{MaxEvent::DID_HIDE, "R1"}}, {"canceled"}, 1, 0},
      {"reward then hide: finished", false,
       {{MaxEvent::DID_REWARD_USER, "R1"}, {MaxEvent::DID_HIDE, "R1"}}, {"finished"}, 1, 0},
      {"reward of any unit counts", false,
       {{MaxEvent::DID_REWARD_USER, "other"}, {MaxEvent::DID_HIDE, "R1"}}, {"finished"}, 1, 0},
      {"a tap on the reward's ad earns it", false,
       {{MaxEvent::DID_CLICK, "R1"}, {MaxEvent::DID_HIDE, "R1"}}, {"finished"}, 1, 0},
      {"a click on the interstitial unit clears the reward", false,
       {{MaxEvent::DID_REWARD_USER, "R1"}, {MaxEvent::DID_CLICK, "I1"}, {MaxEvent::DID_HIDE, "R1"}}, {"canceled"}, 1, 0},
      {"start and complete: nothing", false,
       {{MaxEvent::DID_START_REWARDED_VIDEO, "R1"}, {MaxEvent::DID_COMPLETE_REWARDED_VIDEO, "R1"}, {MaxEvent::DID_HIDE, "R1"}},
       {"canceled"}, 1, 0},
      {"failure to show: failed", false, {{MaxEvent::DID_FAIL_TO_DISPLAY, "R1"}}, {"failed"}, 1, 0},
      {"a foreign unit is ignored", false,
       {{MaxEvent::DID_HIDE, "other"}, {MaxEvent::DID_FAIL_TO_DISPLAY, "other"}, {MaxEvent::DID_CLICK, "other"},
        {MaxEvent::DID_FAIL_TO_LOAD, "other"}},
       {}, 0, 0},
      {"the hide's unit chooses the result", false, {{MaxEvent::DID_HIDE, "I1"}}, {"finished"}, 1, 0},
      {"interstitial hidden: finished", true, {{MaxEvent::DID_HIDE, "I1"}}, {"finished"}, 0, 1},
      {"interstitial clicked then hidden: finished", true,
       {{MaxEvent::DID_CLICK, "I1"}, {MaxEvent::DID_HIDE, "I1"}}, {"finished"}, 0, 1},
      {"interstitial failed to show: failed before any hide", true,
       {{MaxEvent::DID_FAIL_TO_DISPLAY, "I1"}, {MaxEvent::DID_HIDE, "I1"}}, {"failed"}, 0, 1},
  };
  // All rows run on one game and one bridge, so each row must leave no video playing for the next.
  initialised();
  for (const IosRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> results;
    play(row.interstitial, results);
    ASSERT_TRUE(video().isPlayingVideo());
    int r0 = ctx()->count("loadRewardedAd"), i0 = ctx()->count("loadInterstitialAd");
    // The event type travels as the status code and the unit as its level.
    for (auto& [type, unit] : row.events) ctx()->status(type, unit);
    EXPECT_EQ(results, row.results);
    EXPECT_EQ(ctx()->count("loadRewardedAd") - r0, row.rewardLoads);
    EXPECT_EQ(ctx()->count("loadInterstitialAd") - i0, row.interLoads);
    // Rows that don't end their video, such as a plain load or a foreign unit, are closed here,
    // after the row's results were compared. Without this the next play would be refused as a
    // second video, and the open video's callback would refer to a vector that is gone.
    if (video().isPlayingVideo()) ctx()->status(MaxEvent::DID_HIDE, row.interstitial ? "I1" : "R1");
    EXPECT_EQ(video().playing_video_type(), VideoRewardBase::VIDEO_TYPE_INIT);
  }
}

TEST_F(IosProviderTest, TheEventLevelMayCarryAllTheFields) {
  initialised();
  std::vector<std::string> results;
  play(false, results);
  // The level is JSON here instead of a bare unit id. "canceled" shows that adUnitID was read from
  // it: I1 would have given "finished", and an unknown unit no result.
  ctx()->status(MaxEvent::DID_HIDE, R"({"adUnitID":"R1","adNetworkName":"n","placement":"","errorCode":0})");
  EXPECT_EQ(results, std::vector<std::string>{"canceled"});
}

TEST_F(IosProviderTest, AVideoSuspendsTheGameAndItsEndResumesItWithoutAResumeInterstitial) {
  initialised();
  game.sc().toScene<SelectScene>();
  game.settle();
  game.ads().checkOKFlg = 1;  // out of vetting mode: a resume interstitial could show
  std::vector<std::string> results;
  bool resumedFirst = false;
  video().playAd([&](const std::string& r) {
    // Taken inside the callback because the order can't be seen afterwards: once the hide event
    // returns, the game runs again in either order.
    resumedFirst = game.main->chudanFlg == 0;
    results.push_back(r);
  });
  EXPECT_EQ(game.main->chudanFlg, 1);
  // A frame rate of 0 is the suspended game; the 24 expected after the hide is its running rate.
  EXPECT_EQ(game.runtime->frameRate(), 0);
  game.runtime->lifecycle().deactivate();
  game.runtime->lifecycle().activate();  // leaving the app and coming back resumes nothing
  EXPECT_EQ(game.main->chudanFlg, 1);
  ctx()->status(MaxEvent::DID_REWARD_USER, "R1");
  ctx()->status(MaxEvent::DID_HIDE, "R1");
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
  EXPECT_TRUE(resumedFirst) << "the game is resumed before the caller hears the result";
  EXPECT_EQ(game.runtime->frameRate(), 24);
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
}

// SetUp has already answered the units, so the test stops that game and starts a new one whose
// request it can let fail. The retry is pinned between two points after the failed reply: none at
// 1 + 4990 = 4991 ms, one by 5011 ms.
TEST_F(IosProviderTest, UnitIdsAreRetriedEveryFiveSeconds) {
  Game& g = game;
  g.stop();
  startOn(iosDevice(), Max::EXTENSION_ID);
  auto& http = *g.runtime->fakeHttp();
  for (auto& p : http.pending())
    if (p.request.url.find("get_max") != std::string::npos) http.respond(p.id, rt::HttpResponse{0, "", "connect"});
  g.runtime->advanceMs(1);
  g.runtime->advanceMs(4990);
  EXPECT_EQ(sentUnits(), 1);
  g.runtime->advanceMs(20);
  EXPECT_EQ(sentUnits(), 2);
}

TEST_F(IosProviderTest, ATimeOutClockStillRunningFromAnEarlierAttemptTimesOutTheNextAndALateReplyIsNotHeard) {
  Game& g = game;
  g.stop();
  startOn(iosDevice(), Max::EXTENSION_ID);
  auto& http = *g.runtime->fakeHttp();
  // Searches afresh at each call, and null means no unit request is waiting.
  auto pendingUnits = [&]() -> rt::FakeHttpClient::Pending* {
    for (auto& p : http.pending())
      if (p.request.url.find("get_max") != std::string::npos) return &p;
    return nullptr;
  };
  // The first attempt (sent at start-up) fails; its 10 s time-out clock runs on.
  http.respond(pendingUnits()->id, rt::HttpResponse{0, "", "connect"});
  // Times from the first failure: 100 ms here, 5100 after the next line, so the retry tick at 5000
  // has sent the second request. 9900 is reached below, when the first attempt's clock has run
  // out, and 10050 at the end, past the next tick at 10000, which sends the third.
  g.runtime->advanceMs(100);
  g.runtime->advanceMs(5000);  // the retry clock's first tick
  ASSERT_EQ(sentUnits(), 2);
  // The id is copied because the time-out removes the request from the pending list, and the late
  // reply below still needs it.
  auto second = pendingUnits()->id;
  // The second request is only about 4.9 s old at this point; it is dropped by the clock of the
  // attempt before it.
  g.runtime->advanceMs(4800);  // 10 s after the first attempt: the second one times out
  EXPECT_EQ(pendingUnits(), nullptr) << "the timed-out request was dropped";
  EXPECT_EQ(sentUnits(), 2);
  http.respond(second, rt::HttpResponse{200, "max_re_ios=R&max_in_ios=I", ""});  // too late
  g.runtime->advanceMs(150);  // and the retry goes out at the next tick
  EXPECT_EQ(sentUnits(), 3);
  // The late reply had valid units in it, so a key here would mean that it was still parsed.
  EXPECT_FALSE(video().reward_key().has_value()) << "a reply after its time-out is not heard";
}

// --- the shared rules, played on the iOS provider

TEST_F(IosProviderTest, ASecondPlayWhileAVideoPlaysFailsForItsCallerOnly) {
  initialised();
  std::vector<std::string> first, second;
  play(false, first);
  play(true, second);
  // The refusal reaches the second caller before its play call returns. It must not go through the
  // normal end of a video, which would resume the game and use up the first caller's callback.
  EXPECT_EQ(second, std::vector<std::string>{"failed"});
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(video().isPlayingVideo());
  // The refused call asked for an interstitial. The playing kind must stay the reward, since it
  // decides what is loaded again at the end.
  EXPECT_EQ(video().playing_video_type(), VideoRewardBase::VIDEO_TYPE_REWARD);
  EXPECT_EQ(game.main->chudanFlg, 1) << "the game stays suspended for the first video";
  ctx()->status(MaxEvent::DID_REWARD_USER, "R1");
  ctx()->status(MaxEvent::DID_HIDE, "R1");
  EXPECT_EQ(first, std::vector<std::string>{"finished"});
  EXPECT_EQ(second.size(), 1u);
}

TEST_F(IosProviderTest, AnIdAnswerDuringAVideoRestartsTheSdkOnlyAfterItsEnd) {
  initialised();
  std::vector<std::string> results;
  play(false, results);
  video().setIDFA("LATE");
  EXPECT_EQ(contexts(), 1) << "no new bridge under the video";
  EXPECT_FALSE(ctx()->disposed);
  // The latest bridge is still the first one here, because the restart was put off. By the time
  // this event returns, the caller has its result and the second bridge exists.
  ctx()->status(MaxEvent::DID_HIDE, "R1");
  EXPECT_EQ(results, std::vector<std::string>{"canceled"});
  EXPECT_EQ(contexts(), 2) << "restarted with the new id once the video ended";
  EXPECT_EQ(*video().idfa, "LATE");
}

// The bridge exists and has been told to initialize, but has not reported back. A play in this
// state must not reach it with a load.
TEST_F(IosProviderTest, PlayBeforeTheStartFailsAtOnceWithoutALoad) {
  std::vector<std::string> results;
  play(false, results);
  EXPECT_EQ(results, std::vector<std::string>{"failed"});
  EXPECT_EQ(ctx()->count("loadRewardedAd"), 0);
}

TEST_F(IosProviderTest, PlayWithNothingReadyFailsAtOnceAndLoadsTwice) {
  ctx()->status(MaxEvent::DID_INITIALIZE_SDK);
  // The baseline leaves out the load made by the start, so the 2 below come from the failed play
  // alone.
  int before = ctx()->count("loadRewardedAd");
  std::vector<std::string> results;
  play(false, results);
  EXPECT_EQ(results, std::vector<std::string>{"failed"});
  EXPECT_EQ(ctx()->count("loadRewardedAd") - before, 2);
  EXPECT_EQ(ctx()->count("showRewardedAd"), 0);
}

TEST(IosUnits, RepliesWithoutTheIosNamesOrWithNoUnitsLeaveTheSdkUnstarted) {
  // Each body arrives with status 200, which counts as an answer even though it holds no usable
  // units. Only a failed or timed-out request is asked again.
  for (const char* body : {"max_re_and=X&max_in_and=Y", "&chd=0\n", "", "&chd=1"}) {
    SCOPED_TRACE(body);
    Game game;
    game.settings.domain = "portal.example";
    game.start(iosDevice(), [](rt::Runtime& r) { r.fakeExtensions()->provide(Max::EXTENSION_ID); });
    auto& http = *game.runtime->fakeHttp();
    for (auto& p : http.pending())
      if (p.request.url.find("get_max") != std::string::npos) http.respond(p.id, rt::HttpResponse{200, body, ""});
    // A minute covers twelve of the 5-second retry ticks, so a retry clock left running would show
    // up in the count below.
    game.runtime->advanceMs(60000);
    EXPECT_EQ(game.runtime->fakeExtensions()->latest(Max::EXTENSION_ID), nullptr);
    int asked = 0;
    for (auto& r : http.sent()) asked += r.url.find("get_max") != std::string::npos;
    EXPECT_EQ(asked, 1) << "an answer ends the asking";
  }
}

// Here the desktop extension drives the events instead of the test. The video's close comes from
// the bridge itself, and the postponed restart then replaces that same bridge while its event is
// still being handled.
TEST(IosOnTheDesktopSdk, AnIdAnswerDuringAVideoRestartsTheBridgeFromInsideItsCloseSafely) {
  Game game;
  game.settings.domain = "portal.test";
  game.start(iosDevice(), [](rt::Runtime& r) { desktop::DesktopExtensions::install(r, {"https://portal.test", ""}); });
  auto& http = *game.runtime->fakeHttp();
  // Answers the first waiting request whose address contains the given part, so one helper serves
  // both the unit ids and the two video descriptions.
  auto answer = [&](const std::string& part, const std::string& body) {
    for (auto& p : http.pending())
      if (p.request.url.find(part) != std::string::npos) {
        http.respond(p.id, rt::HttpResponse{200, body, ""});
        game.runtime->advanceMs(1);
        return true;
      }
    return false;
  };
  ASSERT_TRUE(answer("get_max", "max_re_ios=R&max_in_ios=I"));
  game.runtime->advanceMs(1);  // the bridge reports its start; both units load
  const char* video = R"({"seconds":2,"frames":[{"color":"#204060"}]})";
  ASSERT_TRUE(answer("unit=I", video));
  ASSERT_TRUE(answer("unit=R", video));
  auto& v = *game.main->videoRewards;
  ASSERT_TRUE(v.isAdAvailable());
  std::vector<std::string> results;
  v.playAd([&](const std::string& r) { results.push_back(r); });
  EXPECT_EQ(game.main->chudanFlg, 1);
  v.setIDFA("NEW");
  // The video lasts 2 seconds, so 2100 ms takes it past its end with no event sent by the test.
  game.runtime->advanceMs(2100);
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
  EXPECT_EQ(game.main->chudanFlg, 0);
  game.runtime->advanceMs(1);  // the new bridge reports its start
  EXPECT_FALSE(v.isAdAvailable()) << "a fresh bridge: its videos load anew";
}

// --- every other platform

class AndroidProviderTest : public ProviderTest {
 protected:
  void SetUp() override {
    startOn(androidDevice(), MaxMediation::EXTENSION_ID);
    ASSERT_TRUE(answerUnits("max_re_and=RA&max_in_and=IA"));
    ASSERT_NE(ctx(), nullptr);
    // These function names differ from the iOS bridge's. They are set after the start, so the
    // first loads have already gone out by then.
    ctx()->answers["isRewardedAdReady"] = true;
    ctx()->answers["isInterstitialReady"] = true;
  }
};

// The calls have fixed places: "initSdk" at 0, fifteen listeners at 1 to 15, the reward load at 16
// and the interstitial load at 17, which makes the 18 required here. The size is asserted first
// because the lines below index into the list.
TEST_F(AndroidProviderTest, TheSdkCountsAsStartedAtOnceAndEveryLoadNamesItsUnit) {
  std::vector<std::string> fns = ctx()->functions();
  ASSERT_GE(fns.size(), 18u);
  EXPECT_EQ(fns.front(), "initSdk");
  EXPECT_EQ(std::count(fns.begin(), fns.end(), "setListener"), 15);
  EXPECT_EQ(ctx()->calls[1].args, nlohmann::json::array({MaxMediation::REWARD_LOADED}));
  EXPECT_EQ(fns[16], "loadRewardedAd");
  EXPECT_EQ(ctx()->calls[16].args, nlohmann::json::array({"RA"}));
  EXPECT_EQ(fns[17], "loadInterstitial");
  EXPECT_EQ(ctx()->calls[17].args, nlohmann::json::array({"IA"}));
  EXPECT_TRUE(video().isAdAvailable());
}

TEST_F(AndroidProviderTest, ASecondIdAnswerStartsAgainAndEachEventStillReachesOneHandler) {
  video().setIDFA("ID2");
  // Unlike iOS, a new id keeps the same bridge and initializes it again, and each of the two
  // starts asks for one reward load.
  EXPECT_EQ(contexts(), 1);
  EXPECT_EQ(ctx()->count("initSdk"), 2);
  EXPECT_EQ(ctx()->count("loadRewardedAd"), 2);
  std::vector<std::string> results;
  play(false, results);
  ctx()->status(MaxMediation::REWARD_HIDDEN);
  EXPECT_EQ(results, std::vector<std::string>{"canceled"});
}

// Unlike the iOS rows, events carry no unit: the event's name already says which kind it belongs
// to.
struct AndroidRow {
  const char* what;
  bool interstitial;
  std::vector<const char*> events;
  std::vector<std::string> results;
  int rewardLoads;
  int interLoads;
};

TEST_F(AndroidProviderTest, EventTable) {
  using M = MaxMediation;
  // The rows share one game, so the order tests something too. "started and completed" expects
  // "canceled" after earlier rows have earned a reward, which shows that an earned reward doesn't
  // carry over to a later video.
  const std::vector<AndroidRow> rows = {
      {"reward loaded: nothing", false, {M::REWARD_LOADED}, {}, 0, 0},
      {"reward failed to load: loaded again", false, {M::REWARD_LOAD_FAILED}, {}, 1, 0},
      {"reward displayed: nothing", false, {M::REWARD_DISPLAYED}, {}, 0, 0},
      {"reward hidden without reward: canceled", false, {M::REWARD_HIDDEN}, {"canceled"}, 1, 0},
      {"reward granted then hidden: finished", false, {M::REWARD_GRANTED, M::REWARD_HIDDEN}, {"finished"}, 1, 0},
      {"a tap on the reward's ad earns it", false, {M::REWARD_CLICKED, M::REWARD_HIDDEN}, {"finished"}, 1, 0},
      {"reward failed to show: failed", false, {M::REWARD_DISPLAY_FAILED}, {"failed"}, 1, 0},
      {"started and completed: nothing", false, {M::REWARD_STARTED, M::REWARD_COMPLETED, M::REWARD_HIDDEN},
       {"canceled"}, 1, 0},
      {"interstitial loaded: nothing", true, {M::INTER_LOADED}, {}, 0, 0},
      {"interstitial failed to load: loaded again", true, {M::INTER_LOAD_FAILED}, {}, 0, 1},
      {"interstitial displayed: nothing", true, {M::INTER_DISPLAYED}, {}, 0, 0},
      {"interstitial hidden: finished", true, {M::INTER_HIDDEN}, {"finished"}, 0, 1},
      {"interstitial clicked then hidden: finished", true, {M::INTER_CLICKED, M::INTER_HIDDEN}, {"finished"}, 0, 1},
      {"interstitial failed to show: failed", true, {M::INTER_DISPLAY_FAILED}, {"failed"}, 0, 1},
      {"an interstitial click does not earn a reward", false, {M::INTER_CLICKED, M::REWARD_HIDDEN}, {"canceled"}, 1, 0},
  };
  for (const AndroidRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> results;
    play(row.interstitial, results);
    ASSERT_TRUE(video().isPlayingVideo());
    int r0 = ctx()->count("loadRewardedAd"), i0 = ctx()->count("loadInterstitial");
    for (const char* e : row.events) ctx()->status(e);
    EXPECT_EQ(results, row.results);
    EXPECT_EQ(ctx()->count("loadRewardedAd") - r0, row.rewardLoads);
    EXPECT_EQ(ctx()->count("loadInterstitial") - i0, row.interLoads);
    // Ends a video that the row left open, with the hide event of its own kind; otherwise the next
    // row's play would fail.
    if (video().isPlayingVideo()) ctx()->status(row.interstitial ? M::INTER_HIDDEN : M::REWARD_HIDDEN);
  }
}

TEST_F(AndroidProviderTest, AVideoMarksTheNextResumeSoNoResumeInterstitialFollows) {
  game.sc().toScene<SelectScene>();
  game.settle();
  game.ads().checkOKFlg = 1;
  std::vector<std::string> results;
  play(false, results);
  EXPECT_EQ(game.main->chudanFlg, 0) << "the game runs under the video";
  // This is the mark that the next resume takes. It is set as soon as the video starts, because
  // the resume can come before the video's end event, as it does below.
  EXPECT_EQ(game.ads().fukki_no_ad, 1);
  // The video's own screen sends the app to the background and back.
  game.runtime->lifecycle().deactivate();
  game.runtime->lifecycle().activate();
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());
  ctx()->status(MaxMediation::REWARD_GRANTED);
  ctx()->status(MaxMediation::REWARD_HIDDEN);
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
  // The next plain resume shows one again.
  game.runtime->lifecycle().deactivate();
  game.runtime->lifecycle().activate();
  EXPECT_TRUE(game.ads()._is_disp_interAdMC());
}

// A video may play over the running game (the desktop's does): no resume spans it, so its end
// clears the mark a resume would have taken, and the player's next absence is judged as any.
// An app still sent away when the video ends leaves the mark to that resume.
TEST_F(AndroidProviderTest, AVideoNoResumeSpannedLeavesNoMarkForTheNextAbsence) {
  game.sc().toScene<SelectScene>();
  game.settle();
  game.ads().checkOKFlg = 1;
  // The clock jumps while the app is away, so the resume sees the given number of seconds as the
  // length of the absence.
  auto away = [&](double seconds) {
    game.runtime->lifecycle().deactivate();
    game.clock().jumpWallSeconds(seconds);
    game.runtime->lifecycle().activate();
  };
  std::vector<std::string> results;

  play(false, results);
  game.runtime->lifecycle().deactivate();
  // 1000 seconds is long enough to send the player back to the title, as the last part shows. With
  // the mark set, the resume skips both that return and the interstitial.
  game.clock().jumpWallSeconds(1000);
  ctx()->status(MaxMediation::REWARD_HIDDEN);
  EXPECT_EQ(game.ads().fukki_no_ad, 1) << "closed while sent away: the resume takes the mark";
  game.runtime->lifecycle().activate();
  EXPECT_FALSE(game.sc().curtainOnScreen());
  EXPECT_FALSE(game.ads()._is_disp_interAdMC());

  // The app stays in front for this whole video, so no resume takes the mark and the end of the
  // video has to clear it.
  play(false, results);
  ctx()->status(MaxMediation::REWARD_HIDDEN);
  EXPECT_EQ(game.ads().fukki_no_ad, 0);
  away(10);
  EXPECT_TRUE(game.ads()._is_disp_interAdMC()) << "a short absence shows the resume interstitial";
  // Closes the interstitial that the short absence brought up, so it isn't still open when the
  // next video starts.
  game.ads().interAdMC->onClose();

  play(false, results);
  ctx()->status(MaxMediation::REWARD_HIDDEN);
  away(1000);
  EXPECT_TRUE(game.sc().curtainOnScreen()) << "a long one returns to the title";
  EXPECT_EQ(results.size(), 3u);
}

// While a video is on screen no ad view shows, whatever asks for one (a resume of the slots, a
// page that completes, the static interstitial's own slot), and the idle count stands still;
// the video's end brings the banner back.
TEST_F(AndroidProviderTest, UnderAVideoNoAdViewShowsAndTheIdleCountStandsStill) {
  game.sc().toScene<SelectScene>();
  game.settle();
  auto view = [](Ad& slot) -> rt::FakeWebView& { return *dynamic_cast<rt::FakeWebView*>(slot.webView().view()); };
  // Being visible is not enough: a view placed above the top edge, with a negative y, counts as
  // off screen.
  auto onScreen = [&](Ad& slot) { return view(slot).visible() && view(slot).viewPort().y >= 0; };
  Ad& footer = *game.main->ad_fotter;
  Ad& own = *game.ads().interAdMC->ad;
  view(footer).finish("ローカル広告");
  view(own).finish("ローカル広告");
  ASSERT_TRUE(onScreen(footer));
  game.frames(2);
  // Without this check the later one could pass for the wrong reason, since a count that never ran
  // also stands still.
  ASSERT_GT(game.ads().houchiFPSCntNow, 0) << "the idle count runs on the select";

  std::vector<std::string> results;
  play(false, results);
  EXPECT_FALSE(onScreen(footer));
  // From here to the reload, each way of bringing a view back is tried while the video plays. The
  // page is then completed again, as a finished load could also show the footer.
  game.ads()._adActiveAll();
  own._onActive();
  footer._reload();
  view(footer).finish("ローカル広告");
  EXPECT_FALSE(onScreen(footer));
  EXPECT_FALSE(onScreen(own));
  const int idle = game.ads().houchiFPSCntNow;
  // 48 frames are two seconds at 24 frames a second, enough for a running count to move.
  game.frames(48);
  EXPECT_EQ(game.ads().houchiFPSCntNow, idle);

  ctx()->status(MaxMediation::REWARD_HIDDEN);
  EXPECT_TRUE(onScreen(footer));
  EXPECT_FALSE(onScreen(own)) << "the interstitial's own view waits for its overlay";
  game.frames(2);
  EXPECT_GT(game.ads().houchiFPSCntNow, idle);
}

TEST_F(AndroidProviderTest, ASceneChangeInterstitialPlaysBehindTheClosedCurtainUntilItsClose) {
  Pro& pro = *game.main->pro;
  for (int n = 1; n <= 3; ++n) {
    pro.setStageSelectNo(n);
    pro.setEndFlg("CLEAR1");
  }
  pro.resetInterClearFlg();
  game.sc().registScence<SpyA>();
  game.sc().registScence<SpyB>();
  game.sc().toScene<SpyA>();
  game.settle();
  // Puts the last ad 200 seconds into the past, so a recent one doesn't hold this interstitial
  // back.
  game.ads().lastCMTime = game.main->nowSec() - 200;
  game.sc().toScene<SpyB>();
  // Checks that the scene change has asked for an interstitial before the test waits for it. The
  // video itself starts some frames later, not inside toScene.
  ASSERT_TRUE(game.sc().showInterFlg);
  ASSERT_GT(game.framesUntil([&] { return video().isPlayingVideo(); }), 0);
  EXPECT_EQ(ctx()->count("showInterstitial"), 1);
  EXPECT_EQ(game.ads().interKubun, 3);
  game.frames(30);
  EXPECT_FALSE(game.started()) << "the curtain holds while the video plays";
  ctx()->status(MaxMediation::INTER_HIDDEN);
  // The new scene must start on the very next frame after the hide, so the curtain waits for the
  // video's end and not for a timer.
  EXPECT_EQ(game.framesUntil([&] { return game.started(); }), 1);
  EXPECT_TRUE(game.running<SpyB>());
}

TEST_F(AndroidProviderTest, ResetFlgDropsAVideoThatNeverEndedAndPlaysAgain) {
  std::vector<std::string> first, second;
  play(false, first);
  video().resetFlg();
  EXPECT_FALSE(video().isPlayingVideo());
  play(false, second);
  EXPECT_TRUE(video().isPlayingVideo());
  // A single hide event arrives for two plays, and it must go to the second caller only.
  ctx()->status(MaxMediation::REWARD_HIDDEN);
  EXPECT_TRUE(first.empty()) << "the dropped callback is never called";
  EXPECT_EQ(second, std::vector<std::string>{"canceled"});
}

TEST_F(AndroidProviderTest, AStartThatRaisesLeavesTheSdkUnstarted) {
  // SetUp's start went through, so the provider was usable until now. The failed second start must
  // take that back, although the bridge still answers that both videos are ready.
  ctx()->failing.insert("initSdk");
  video().setIDFA("X");
  auto& v = static_cast<VideoRewardMaxAdvert&>(video());
  EXPECT_FALSE(v.isAvailable);
  std::vector<std::string> results;
  play(false, results);
  EXPECT_EQ(results, std::vector<std::string>{"failed"});
}

}  // namespace
