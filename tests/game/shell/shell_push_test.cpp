// Push registration: only iOS registers, once per install, with the environment of the app
// descriptor; the token goes to the push server once. Other platforms record nothing, so
// their first resume is a plain one.
#include "shell_fixture.h"

#include "game/scenes/SelectScene.h"
#include "game/system/NvPushIOS.h"

using namespace shelltest;

namespace {


// Returns the matching addresses in the order they were sent, so a comparison with a one-element
// list also proves that there was no second request.
std::vector<std::string> sentTo(Game& g, const std::string& part) {
  std::vector<std::string> out;
  for (auto& r : g.runtime->fakeHttp()->sent())
    if (r.url.find(part) != std::string::npos) out.push_back(r.url);
  return out;
}

}  // namespace

TEST(ShellPush, TheEnvironmentComesFromTheDescriptor) {
  struct Case {
    const char* descriptor;
    const char* env;
  };
  // The rows cover the XML and the JSON form. Text inside an XML comment is ignored, a leading tab
  // is tolerated, the first of two values wins, and a value other than production or development
  // gives an empty result.
  const Case cases[] = {
      {"<key>aps-environment</key><string>production</string><string>development</string>", "production"},
      {"<!-- <string>production</string> -->\n<string>development</string>", "development"},
      {"<string>\tdevelopment</string>", "development"},
      {"<!--<string>production</string>-->", ""},
      {"{\"pushEnvironment\": \"development\"}", "development"},
      {"{\"pushEnvironment\": \"staging\"}", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NvPushIOS::environmentFromDescriptor(c.descriptor), c.env) << c.descriptor;
}

TEST(ShellPush, OnIosTheFirstStartRegistersOnceAndSendsTheTokenOnce) {
  Game game;
  game.settings.push_domain = "push.example";
  // providePush runs before startGame, so the extension is already there when the start looks for
  // it.
  game.start(iosDevice(), providePush);
  auto* ctx = game.runtime->fakeExtensions()->latest(NvPushIOS::EXTENSION_ID);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->count("subscribe"), 1);
  EXPECT_EQ(game.main->storeInt("pushFlg"), 1);
  EXPECT_EQ(game.main->myOptIn->pushCnt, 1);
  // The token is percent-encoded for the query: the space becomes %20 and the plus %2B, since a
  // bare plus could be read as a space.
  ctx->status("token", "ab cd+1");
  EXPECT_EQ(sentTo(game, "/APN/"), std::vector<std::string>{"https://push.example/APN/regist.php?registration_id=ab%20cd%2B1"
                                                             "&app_id=pm-zanpo&client_id=1&apn_div=production"});
  // Within 60 s the same object asks nothing again; the install asks nothing on later answers.
  game.main->myOptIn->pushRegistration->_regist();
  game.main->myOptIn->pushDisplay();
  EXPECT_EQ(ctx->count("subscribe"), 1);
  EXPECT_EQ(game.main->myOptIn->pushCnt, 1);
  game.stop();
  // The second start uses the same save folder and finds pushFlg stored. Its runtime is new, so a
  // null context means that this start created none.
  game.start(iosDevice(), providePush);
  EXPECT_EQ(game.runtime->fakeExtensions()->latest(NvPushIOS::EXTENSION_ID), nullptr) << "once per install";
}

TEST(ShellPush, ADescriptorWithoutEnvironmentSubscribesNothing) {
  Game game;
  game.settings.push_domain = "push.example";
  fs::path desc = fs::temp_directory_path() / "zanpo_push_descriptor.json";
  // The temporary stream is closed at the end of this statement, so the descriptor is complete on
  // disk before the game starts.
  std::ofstream(desc) << R"({"versionNumber": "1.0.0"})";
  game.settings.app_descriptor = desc.string();
  game.start(iosDevice(), providePush);
  EXPECT_EQ(game.runtime->fakeExtensions()->latest(NvPushIOS::EXTENSION_ID), nullptr);
  EXPECT_EQ(game.main->storeInt("pushFlg"), 1) << "the start is recorded all the same";
  // The descriptor lies outside the game's own folder, which is all that Game removes.
  fs::remove(desc);
}

TEST(ShellPush, OffIosNothingIsRecordedAndTheFirstResumeShowsItsInterstitial) {
  for (const char* maker : {"Desktop", "Android"}) {
    SCOPED_TRACE(maker);
    rt::DeviceFacts d;
    d.manufacturer = maker;
    Game game;
    game.start(d, providePush);
    game.settle();
    // isNothing checks that the key was not written at all; a stored 0 would be something else.
    EXPECT_TRUE(game.main->storeGet("pushFlg").isNothing());
    EXPECT_EQ(game.main->myOptIn->pushCnt, 0);
    EXPECT_EQ(game.runtime->fakeExtensions()->latest(NvPushIOS::EXTENSION_ID), nullptr);
    game.sc().toScene<SelectScene>();
    game.settle();
    // Out of vetting mode, so the static interstitial may open. The app is then suspended and
    // resumed with no frame between, and the overlay must be there at once.
    game.ads().checkOKFlg = 1;
    game.runtime->lifecycle().deactivate();
    game.runtime->lifecycle().activate();
    EXPECT_TRUE(game.ads()._is_disp_interAdMC());
  }
}
