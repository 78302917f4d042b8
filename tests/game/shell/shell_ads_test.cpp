// The ad manager as the shell drives it: the all-slot operations, the overlays that exclude
// each other, the static interstitial and the video bracket.
#include "shell_fixture.h"

#include "game/system/Ad.h"
#include "game/system/AdOverlay.h"
#include "game/scenes/TitleScene.h"

using namespace shelltest;

namespace {
// Stands in for an own-app overlay. Closes and detaches are counted apart, because the manager
// ends some overlays by closing them and drops others with a bare detach.
class FakeOverlay : public AdOverlay {
 public:
  explicit FakeOverlay(std::function<void()> onClose = {}) : onClose_(std::move(onClose)) {}
  void _start() override { started = true; }
  bool isStarted() const override { return started; }
  // The state is cleared and the close counted before the callback runs, so code reached through
  // the callback already finds this overlay closed. An empty callback is skipped.
  void closeShown() override {
    started = false;
    ++closes;
    if (onClose_) onClose_();
  }
  void detach() override { ++detaches; }
  bool started = false;
  int closes = 0, detaches = 0;

 private:
  std::function<void()> onClose_;
};
}  // namespace

TEST_F(ShellTest, AllSlotOperationsLeaveTheInterstitialsOwnSlotAlone) {
  AdManager& ads = game.ads();
  ASSERT_EQ(ads.adArr.size(), 2u);
  Ad& own = *ads.interAdMC->ad;
  EXPECT_EQ(own.shurui, 1);
  // The interstitial's own slot gets the same timerFlg as the slots in adArr, so it cannot escape
  // the suspension below merely because its timer is off.
  own.timerFlg = 1;
  own.chudanFlg = 0;
  for (auto& a : ads.adArr) a->timerFlg = 1;
  ads._adChudanAll();
  for (auto& a : ads.adArr) EXPECT_EQ(a->chudanFlg, 1);
  EXPECT_EQ(own.chudanFlg, 0);
  ads._adActiveAll();
  for (auto& a : ads.adArr) EXPECT_EQ(a->chudanFlg, 0);
  ads._adStopAll();
  for (auto& a : ads.adArr) EXPECT_EQ(a->startFlg, 0);
}

// The refusal has to come before the overlays are cleared away: a start that closed the wall first
// and then returned false would leave the player with neither.
TEST_F(ShellTest, InVettingModeTheStaticInterstitialRefusesAndChangesNothing) {
  AdManager& ads = game.ads();
  auto wall = std::make_shared<FakeOverlay>();
  wall->started = true;
  ads.jishaWall = wall;
  EXPECT_FALSE(ads.sinsaCheck());
  EXPECT_FALSE(ads._start_interAdMC());
  EXPECT_TRUE(wall->started);
  EXPECT_EQ(ads.jishaWall, wall);
  // With checkOKFlg at 1 the same call goes through, and now it closes the wall and drops the
  // manager's pointer to it.
  ads.checkOKFlg = 1;
  EXPECT_TRUE(ads._start_interAdMC());
  EXPECT_FALSE(wall->started);
  EXPECT_EQ(ads.jishaWall, nullptr);
  EXPECT_TRUE(ads._start_interAdMC());  // already shown: yes, nothing else
  ads._stop_interAdMC();
  EXPECT_FALSE(ads._is_disp_interAdMC());
}

TEST_F(ShellTest, StartingThePromotionWhileTheWallShowsLeavesEverySlotSuspended) {
  AdManager& ads = game.ads();
  // The wall's close calls back into Main in the middle of the promotion's start. Whatever that
  // callback does to the slots, they must be suspended once the start returns.
  auto wall = std::make_shared<FakeOverlay>([&] { game.main->call_appJisha_stop(0); });
  wall->started = true;
  ads.jishaWall = wall;
  auto promo = std::make_shared<FakeOverlay>();
  ads._stop_jishaZengamen();  // the title's own promotion goes; the next start makes this one
  ads.makeZengamen = [promo] { return promo; };
  // The slots begin active, so the 1 expected at the end can come from nowhere but the start under
  // test.
  for (auto& a : ads.adArr) {
    a->timerFlg = 1;
    a->chudanFlg = 0;
  }
  int before = ads.zengamenCnt;
  ads._start_jishaZengamen();
  EXPECT_EQ(ads.zengamenCnt, before + 1);
  EXPECT_TRUE(ads._is_disp_jishaZengamen());
  EXPECT_EQ(wall->closes, 1);
  EXPECT_EQ(ads.jishaWall, nullptr);
  for (auto& a : ads.adArr) EXPECT_EQ(a->chudanFlg, 1);
}

TEST_F(ShellTest, AfterAVideoStartsNeitherOwnAppOverlayExists) {
  AdManager& ads = game.ads();
  auto promo = std::make_shared<FakeOverlay>();
  promo->started = true;
  auto wall = std::make_shared<FakeOverlay>();
  ads.jishaZengamen = promo;
  ads.jishaWall = wall;
  ads._videoStart();
  // The mark is raised by _videoStart and must last until _videoEnd takes it back.
  EXPECT_EQ(ads.fukki_no_ad, 1);
  // The promotion is closed and the wall is detached; both pointers must be null afterwards.
  EXPECT_EQ(promo->closes, 1);
  EXPECT_EQ(wall->detaches, 1);
  EXPECT_EQ(ads.jishaZengamen, nullptr);
  EXPECT_EQ(ads.jishaWall, nullptr);
  // Not iOS: the game is not suspended; with no resume around the video its end takes the
  // mark back, as that resume would have.
  EXPECT_EQ(game.main->chudanFlg, 0);
  ads._videoEnd();
  EXPECT_EQ(game.main->chudanFlg, 0);
  EXPECT_EQ(ads.fukki_no_ad, 0);
}

TEST_F(ShellTest, EverySwitchClosesTheOwnAppOverlaysAndCountsItself) {
  AdManager& ads = game.ads();
  auto promo = std::make_shared<FakeOverlay>();
  promo->started = true;
  ads.jishaZengamen = promo;
  int count = ads.kirikaeCntNow;
  // The tag has the same CLASS_NAME text as TitleScene but is another type, so a matching name is
  // not enough to be accepted.
  game.sc().toScene<TitleSceneTag>();  // unregistered tag: refused, nothing changes
  EXPECT_TRUE(promo->started);
  game.sc().toScene<TitleScene>();
  EXPECT_FALSE(promo->started);
  EXPECT_EQ(ads.jishaZengamen, nullptr);
  // The count was read before both calls, so a rise of exactly one also shows that the refused
  // switch was not counted.
  EXPECT_EQ(ads.kirikaeCntNow, count + 1);
}

TEST(ShellAds, TheFooterSpansTheDisplayedWidthAtItsBottomEdge) {
  struct Case {
    int w, h, x, y;
  } cases[] = {{1125, 2436, 0, 1095}, {1536, 2048, -100, 1020}};
  // Each case needs a Game of its own, since the screen size is handed over at start. With a
  // height of 100 the strip's bottom edge lies at 1095 + 100 = 1195 on the first screen and at
  // 1020 + 100 = 1120 on the second, where it also begins 100 left of the origin.
  for (const Case& c : cases) {
    rt::DeviceFacts dev;
    dev.screenWidth = c.w;
    dev.screenHeight = c.h;
    Game game;
    game.start(dev);
    EXPECT_EQ(game.main->ad_fotter->adX, c.x);
    EXPECT_EQ(game.main->ad_fotter->adY, c.y);
    EXPECT_EQ(game.main->ad_fotter->adW, game.main->displayWidth);
    EXPECT_EQ(game.main->ad_fotter->adH, 100);
    EXPECT_EQ(game.main->ad_rectan_600->url_height, 500);
  }
}
