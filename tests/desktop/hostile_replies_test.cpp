// What the portal answers is hostile: every reply the game reads goes through its real decoder
// in a whole start of the game, with the object store on disk. Whatever the bytes, nothing
// reaches the runtime's last guard, the game goes on, no temporary file is left, every trace
// and log line is UTF-8, and text that was not is left out or cleaned with one log line.
#include <gtest/gtest.h>

#include <random>

#include "desktop/file_object_store.h"
#include "desktop/video_ads.h"
#include "game/shell/shell_fixture.h"
#include "game/system/AD_NG.h"
#include "game/system/MyFireBase.h"
#include "game/system/MyHTTP.h"
#include "game/system/NvPushIOS.h"
#include "runtime/utf8.h"
#include "support/temp_dir.h"

using namespace shelltest;

namespace {

// "ゲーム" in Shift-JIS, as a Japanese server would send it.
const std::string kShiftJis = "\x83\x51\x81\x5b\x83\x80";
// "café" in Latin-1.
const std::string kLatin1 = "caf\xe9";

// The fixed seed makes a body the same on every run, since the standard fixes what std::mt19937
// yields for a given seed. One draw supplies one byte, its low eight bits, so NULs can occur and
// the length has to travel with the string.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = char(rng() & 0xff);
  return s;
}

// One hostile reply: what the game is, which request it answers, the body, and what must hold.
struct Row {
  const char* name;
  const char* request;  // a part of the address the reply answers
  std::string body;
  // Runs before the start (the platform), and after it (what sends the request).
  std::function<void(rt::Runtime&)> prepare;
  // Left empty when the start of the game sends the request by itself. The push and transfer rows
  // fill it, because their requests need an event or a call first.
  std::function<void(Game&)> ask;
  // Called after the reply has been given and 48 frames have run, so it sees the settled state and
  // the log up to then.
  std::function<void(Game&, const std::vector<std::string>& log)> check;
  // Compared exactly, so a row left at 0 also claims that no such line was written.
  int cleanedLines = 0;  // log lines that say text was not UTF-8
  bool ios = false;      // the device plays an iPhone
};

// Counts lines, not occurrences: a line that holds the part twice still adds one.
int countContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

std::vector<std::string> adList(Game& g) { return g.ads().adNG->get_ng_list(); }

std::vector<Row> rows() {
  const std::string earlier = "earlier.example";
  // The list is captured by value because the check runs long after rows() has returned and its
  // locals are gone.
  auto listIs = [](std::vector<std::string> want) {
    return [want](Game& g, const std::vector<std::string>&) { EXPECT_EQ(adList(g), want); };
  };
  // An empty pair of braces in the fourth or fifth place gives an empty std::function, which the
  // test skips. The trailing count and iPhone flag fall back to their defaults when a row leaves
  // them out.
  std::vector<Row> out = {
      {"exclusion list in Shift-JIS", "ad_ng_list", kShiftJis + ".example\r\nb.example\r\n", {}, {},
       listIs({"b.example"}), 1},
      {"exclusion list in Latin-1", "ad_ng_list", kLatin1 + ".example\r\n" + kLatin1 + "\r\nb.example", {}, {},
       listIs({"b.example"}), 1},
      {"exclusion list of random bytes", "ad_ng_list", randomBytes(4096, 25), {}, {},
       [](Game& g, const std::vector<std::string>&) {
         // Which entries survive 4096 random bytes is not predicted, only that each one is valid
         // UTF-8. However many lines are bad, one log line is expected for the whole reply.
         for (auto& e : adList(g)) EXPECT_TRUE(rt::isUtf8(e));
       },
       1},
      {"exclusion list too large to be one", "ad_ng_list", std::string(AD_NG::kMaxReplyBytes + 1, 'a'),
       [earlier](rt::Runtime& r) { r.objects().save("ng_ad_string", {{"ngArray", {earlier}}}); }, {},
       listIs({earlier})},
      {"video unit ids in Shift-JIS", "get_max", "max_re_and=" + kShiftJis + "&max_in_and=%83%51", {}, {},
       [](Game& g, const std::vector<std::string>&) {
         // The second id arrives percent-escaped, so as received it is plain ASCII. It becomes the
         // bytes 83 51 only when unescaped, and no UTF-8 text can start with 83, so the check has
         // to look at the unescaped value. Both ids are dropped with a single log line.
         EXPECT_FALSE(g.main->videoRewards->reward_key());
         EXPECT_FALSE(g.main->videoRewards->interstitial_key());
         EXPECT_TRUE(g.main->videoRewards->unitRequestDone()) << "no retry for ids the server gave";
       },
       1},
      {"video unit id longer than any", "get_max",
       "max_re_and=" + std::string(VideoRewardBase::kMaxUnitIdBytes + 1, 'r') + "&max_in_and=I1", {}, {},
       [](Game& g, const std::vector<std::string>&) {
         // One byte past the limit costs only that id: the interstitial id from the same reply is
         // still taken. The body is plain ASCII, yet the row expects one line, so the log line for
         // a dropped id carries the counted words here too.
         EXPECT_FALSE(g.main->videoRewards->reward_key());
         EXPECT_EQ(g.main->videoRewards->interstitial_key().value_or(""), "I1");
       },
       1},
      {"video unit ids of random bytes", "get_max", randomBytes(4096, 7), {}, {},
       [](Game& g, const std::vector<std::string>&) { EXPECT_FALSE(g.main->videoRewards->reward_key()); }},
      {"analytics switch of random bytes", "get_firebase_stat", "1" + randomBytes(64, 3), {}, {},
       [](Game& g, const std::vector<std::string>&) { EXPECT_FALSE(g.main->myFireBase->isSetup); }},
      {"analytics switch in Latin-1", "get_firebase_stat", kLatin1, {}, {},
       [](Game& g, const std::vector<std::string>&) { EXPECT_FALSE(g.main->myFireBase->isSetup); }},
      {"install ping answered with random bytes", "/install/", randomBytes(512, 11), {}, {},
       [](Game& g, const std::vector<std::string>&) { EXPECT_EQ(g.main->storeInt("install"), 1); }},
      {"push registration answered with random bytes", "/APN/", randomBytes(512, 13),
       providePush,
       [](Game& g) {
         // The token event is what sends the registration, so it has to come from the extension
         // context the game made during its start. A failed ASSERT leaves only this lambda; the
         // test then stops at its own check that a request was answered.
         auto* push = g.runtime->fakeExtensions()->latest(NvPushIOS::EXTENSION_ID);
         ASSERT_NE(push, nullptr);
         push->status("token", "tok");
       },
       [](Game&, const std::vector<std::string>& log) { EXPECT_EQ(countContaining(log, "push: registration answered 200"), 1); },
       0, true},
  };
  // The transfer's replies: the send fails as any refused send does.
  for (auto [name, body, cleaned] : {std::tuple{"transfer reply in Shift-JIS", "res_stat=" + kShiftJis + "&savekey=" + kShiftJis, 1},
                                     std::tuple{"transfer reply of random bytes", randomBytes(2048, 17), 1},
                                     std::tuple{"transfer reply that is a web page", std::string("<html>500</html>"), 0}}) {
    // Shared by the two lambdas below, which outlive this loop. It starts at -1 so that a callback
    // that never ran is told apart from one that reported failure with 0.
    auto result = std::make_shared<int>(-1);
    out.push_back({name, "get_savekey", body, {},
                   [result](Game& g) { MyHTTP::sendSaveData(*g.main->so, [result](int ok, const std::string&, const std::string&) { *result = ok; }); },
                   [result](Game& g, const std::vector<std::string>&) {
                     // The callback must have run and said 0, and no savekey may have been stored,
                     // even though the Shift-JIS body does name one.
                     EXPECT_EQ(*result, 0);
                     EXPECT_EQ(g.main->storeGet("savekey").toString(), "");
                   },
                   cleaned});
  }
  return out;
}

TEST(HostileReplies, EveryReplyIsDecodedWithoutHarm) {
  // This override is static and holds for all rows, so it is set before the first start and reset
  // after the last.
  MyFireBase::supportOverride = true;
  for (Row& row : rows()) {
    SCOPED_TRACE(row.name);
    Game game;
    game.settings.domain = "portal.example";
    game.settings.analytics_domain = "switch.example";
    game.settings.push_domain = "push.example";
    // A new folder for each row keeps one row's stored list from being read by the next.
    TempDir objects("objects");
    std::vector<std::string> log;
    // The sink refers to a local vector, so it must be taken out before this iteration ends. That
    // happens right after the frames, and what stopping the game logs is therefore not looked at.
    rt::setLogSink([&](const std::string& line) { log.push_back(line); });
    game.start(row.ios ? iosDevice() : rt::DeviceFacts{}, [&](rt::Runtime& r) {
      // The disk store goes in before the row's own preparation. In the other order, the earlier
      // list would be saved to the store that is being replaced.
      r.setObjects(std::make_shared<desktop::FileObjectStore>(objects.path.string()));
      if (row.prepare) row.prepare(r);
    });
    if (row.ask) row.ask(game);
    bool answered = false;
    // Only the first request whose address contains the row's part is answered. The test gives the
    // start's other requests no reply, so the row's outcome rests on this body alone.
    for (auto& p : game.runtime->fakeHttp()->pending())
      if (p.request.url.find(row.request) != std::string::npos) {
        answered = game.runtime->fakeHttp()->respond(p.id, rt::HttpResponse{200, row.body});
        break;
      }
    ASSERT_TRUE(answered) << "no request for " << row.request;
    std::uint64_t frames = game.runtime->frameNumber();
    game.frames(48);
    rt::setLogSink(nullptr);

    row.check(game, log);
    EXPECT_EQ(game.runtime->frameNumber(), frames + 48) << "the game goes on";
    // An exception caught by the runtime's guard would not fail the test by itself, so its trace
    // is looked for in the log.
    EXPECT_EQ(countContaining(log, "failed and was dropped"), 0) << "an exception reached the last guard";
    EXPECT_EQ(countContaining(log, "not UTF-8"), row.cleanedLines);
    for (auto& l : log) EXPECT_TRUE(rt::isUtf8(l)) << l;
    for (auto& l : game.runtime->trace().lines()) EXPECT_TRUE(rt::isUtf8(l)) << l;
    for (auto& e : fs::directory_iterator(objects.path)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    game.stop();
  }
  MyFireBase::supportOverride.reset();
}

TEST(HostileReplies, AStandInVideoDescriptionThatIsNoneFailsItsLoad) {
  // The first two bodies are not JSON at all. The third is built like a proper description, and
  // only the bytes of its caption are wrong, so it shows that bad text alone is enough to fail the
  // load.
  for (const std::string& body : {kLatin1, randomBytes(2048, 5), std::string("{\"seconds\":3,\"frames\":[{\"color\":\"#000000\",\"caption\":\"") + kShiftJis + "\"}]}"}) {
    rt::Runtime runtime;
    auto ads = std::make_shared<desktop::VideoAds>(runtime, "https://portal.example");
    std::vector<std::string> reports;
    ads->load(desktop::VideoAds::Kind::Reward, "unit", [&](desktop::VideoAds::Kind, const std::string&, const std::string& what) {
      reports.push_back(what);
    });
    ASSERT_TRUE(runtime.fakeHttp()->respond(rt::HttpResponse{200, body}));
    // Gives the runtime a turn before the reports are read. Comparing the whole list then rules
    // out a missing report as well as a second one.
    runtime.advanceMs(1);
    EXPECT_EQ(reports, std::vector<std::string>{"loadFailed"});
    EXPECT_FALSE(ads->isReady(desktop::VideoAds::Kind::Reward));
  }
}

}  // namespace
