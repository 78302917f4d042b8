// Stage 30, the bar, played through the real play scene and the real pointer path: the view
// starts on the right tile, the tablet's pages and counts, each order to its ending (the bare
// BAD with the default bad picture, two stickers on CLEAR1), the pan left and back, taps lost
// while the close-up moves, the order button released when the scene is left, and the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/mc/StageResultBase.h"
#include "game/scenes/SelectScene.h"
#include "game/stage/STAGE_BAR.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "support/stage_art.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_BAR;

constexpr int kStage = 30;
const std::string kKakudai = "_tabletKakudaiMC";
const std::string kDialog = "_tabletKakudaiMC._dialogMC";

class BarPlay : public playfix::StageItemPlay<S, kStage, 4> {
 protected:
  // The tablet on the counter tapped and its close-up open (standing on its open frame).
  void openTablet() {
    tapObject("_tabletHitAreaMC");
    ASSERT_TRUE(clip(kKakudai).visible());
    ASSERT_GT(game.framesUntil([&] { return !clip(kKakudai).isPlaying(); }, 40), 0);
    ASSERT_EQ(clip(kKakudai).currentFrame(), 12);
  }
  int page() { return clip(kDialog).currentFrame(); }
  int countShown() { return clip(kDialog + "._orderNumMC").currentFrame(); }
  void tapOrder() { tapObject(kDialog + "._orderBtnMC"); }
  // Opens the tablet, picks the page and count, orders.
  void order(int pageNo, int count) {
    openTablet();
    tapObject(pageNo == S::PAGE_JUICE ? kDialog + "._juiceBtnHitAreaMC" : kDialog + "._osusumeBtnHitAreaMC");
    if (countShown() != count) tapObject(kDialog + "._orderNumHitAreaMC");
    ASSERT_EQ(page(), pageNo);
    ASSERT_EQ(countShown(), count);
    tapOrder();
    ASSERT_EQ(step(), S::STEP_TABLET_KAKUDAI_CLOSE);
    EXPECT_EQ(stage->getTabletOrderFlg(), 1);
  }
  // From the order to the served drink: the close-up closes, one second passes, the bartender
  // mixes. Returns the ticks from the close-up's last frame to the mixing.
  int waitMixing() {
    int closed = game.framesUntil([&] { return step() == S::STEP_SHAKE_DELAY; }, 40);
    EXPECT_GT(closed, 0);
    EXPECT_FALSE(clip(kKakudai).visible());
    return game.framesUntil([&] { return step() == S::STEP_SHAKE; }, 60);
  }
  void expectEnding(const std::string& tag, std::set<int> stickers, const std::string& animation) {
    // The music fades out at the ending.
    ASSERT_GT(game.framesUntil([&] { return callsSinceEntry("gain", "BGM_BAR") > 0; }, 12), 0);
    StageItemPlay::expectEnding(tag, stickers);
    EXPECT_EQ(game.traceCount("animation=" + animation), 1) << animation;
    EXPECT_EQ(scene->result()->stickers().size(), stickers.size());
  }
  void expectButtons(bool left, bool right) {
    EXPECT_EQ(shown("_leftBtn"), left);
    EXPECT_EQ(shown("_rightBtn"), right);
  }
};

TEST_F(BarPlay, StartsOnTheRightTileWithTheTabletReady) {
  enter();
  EXPECT_EQ(stage->getTileNowNo(), 2);
  EXPECT_DOUBLE_EQ(stage->x(), -640);
  expectButtons(true, false);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_bartenderNormalMC").isPlaying());
  EXPECT_TRUE(clip("_tabletHitAreaMC").visible());
  for (auto* off : {"_tabletKakudaiMC", "_juiceHitAreaMC", "_shOsusumeMC", "_shClearMC", "_galClearMC",
                    "_bartenderSlideMC", "_juiceSlideMC", "_completeJuiceTwoAtoMC", "_completeOsusumeTwoAtoMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_EQ(page(), S::PAGE_OSUSUME);
  EXPECT_EQ(countShown(), 1);
  EXPECT_LT(scene->footerStat, 2) << "no item ever raises the bar";
  EXPECT_EQ(playsSinceEntry("BGM_BAR"), 1);
}

TEST_F(BarPlay, Bad1TheRecommendationOrderedAtOnce) {
  enter();
  int buttons = playsSinceEntry("SE_BUTTON");
  openTablet();
  expectButtons(false, false);
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), buttons + 1);
  tapOrder();
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), buttons + 2) << "the order button sounds itself";
  // Exactly one second after the close-up's last frame the bartender mixes.
  EXPECT_EQ(waitMixing(), 24);
  EXPECT_EQ(stage->getDrinkRootFlg(), S::ROOT_OSUSUME_ONE);
  EXPECT_TRUE(clip("_bartenderOsusumeOneMC").visible());
  EXPECT_FALSE(clip("_bartenderNormalMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_SHAKER"), 1);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_OSUSUME; }, 200), 0);
  EXPECT_GE(playsSinceEntry("SE_GLASS_OKU"), 1);
  EXPECT_TRUE(clip("_bartenderNormalMC").visible());
  EXPECT_FALSE(clip("_bartenderHandOsusumeOneMC").visible());
  EXPECT_TRUE(clip("_completeOsusumeOneMC").visible()) << "the drink on the counter";
  EXPECT_FALSE(clip("_shNormalMC").visible());
  ASSERT_GT(game.framesUntil([&] { return !clip("_completeOsusumeOneMC").visible(); }, 100), 0) << "he takes it";
  waitEnding("BAD1");
  EXPECT_EQ(playsSinceEntry("SE_KUSAI"), 1);
  EXPECT_FALSE(clip("_completeOsusumeTwoAtoMC").visible());
  expectEnding("BAD1", {1}, "BadMC_BAR_1");
}

TEST_F(BarPlay, Bad1TwoRecommendationsLeaveTheSecondGlass) {
  enter();
  order(S::PAGE_OSUSUME, 2);
  waitMixing();
  EXPECT_EQ(stage->getDrinkRootFlg(), S::ROOT_OSUSUME_TWO);
  EXPECT_TRUE(clip("_bartenderOsusumeTwoMC").visible());
  ASSERT_GT(game.framesUntil([&] { return clip("_completeOsusumeTwoAtoMC").visible(); }, 300), 0);
  EXPECT_FALSE(clip("_completeOsusumeTwoMC").visible());
  waitEnding("BAD1");
  EXPECT_TRUE(clip("_completeOsusumeTwoAtoMC").visible()) << "into the end of the route";
  EXPECT_EQ(playsSinceEntry("SE_GLASS_OKU"), 2);
  expectEnding("BAD1", {1}, "BadMC_BAR_1");
}

TEST_F(BarPlay, BareBadOneOrangeJuiceShowsTheDefaultPicture) {
  enter();
  order(S::PAGE_JUICE, 1);
  waitMixing();
  EXPECT_EQ(stage->getDrinkRootFlg(), S::ROOT_JUICE_ONE);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_JUICE_ONE; }, 200), 0);
  ASSERT_GT(game.framesUntil([&] { return !clip("_completeJuiceOneMC").visible(); }, 100), 0);
  EXPECT_EQ(playsSinceEntry("SE_GLASS_ICE"), 1);
  waitEnding("BAD");
  expectEnding("BAD", {2}, "BadMC_DEFAULT");
}

TEST_F(BarPlay, Clear1TheSpareGlassSlidesToTheGalAndBack) {
  enter();
  order(S::PAGE_JUICE, 2);
  waitMixing();
  EXPECT_EQ(stage->getDrinkRootFlg(), S::ROOT_JUICE_TWO);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_JUICE_TWO; }, 200), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 300), 0);
  game.frames(1);
  EXPECT_TRUE(clip("_completeJuiceTwoAtoMC").visible()) << "the spare glass waits";
  EXPECT_TRUE(clip("_juiceHitAreaMC").visible());
  EXPECT_FALSE(clip("_tabletHitAreaMC").visible()) << "one order a play";
  expectButtons(true, false);
  // No ending by itself: the spare glass waits while the player looks around.
  game.frames(60);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStage, 3), 0);

  tapObject("_juiceHitAreaMC");
  EXPECT_EQ(step(), S::STEP_JUICE_SLIDE);
  EXPECT_FALSE(clip("_completeJuiceTwoAtoMC").visible());
  EXPECT_TRUE(clip("_juiceSlideMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_GLASS_SLIDE"), 1);
  // The view pans left as the glass starts to slide...
  ASSERT_GT(game.framesUntil([&] { return stage->getTileNowNo() == 1; }, 60), 0);
  ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0; }, 30), 0);
  EXPECT_DOUBLE_EQ(stage->x(), 0);
  game.frames(1);
  expectButtons(false, false);
  EXPECT_TRUE(clip("_bartenderSlideMC").visible()) << "the bartender came";
  // ...and back once the bartender's clip ends; the end scene plays on the right tile.
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR_SLIDE; }, 120), 0);
  EXPECT_EQ(stage->getTileNowNo(), 2);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR; }, 30), 0);
  EXPECT_DOUBLE_EQ(stage->x(), -640);
  game.frames(1);
  expectButtons(false, false);
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_TRUE(clip("_galClearMC").visible());
  EXPECT_FALSE(clip("_galJuiceNoticeMC").visible());
  EXPECT_FALSE(clip("_shJuiceTwoMC").visible());
  waitEnding("CLEAR1");
  EXPECT_EQ(playsSinceEntry("SE_GLASS_AWASE"), 1);
  expectEnding("CLEAR1", {3, 4}, "ClearMC_BAR_1");
  EXPECT_EQ(game.traceCount("play.tile"), 2);
  // The last stage: the next-stage button is greyed out and takes no touches.
  auto next = std::dynamic_pointer_cast<rt::Clip>(scene->result()->panel()->findPath("_nextBtn"));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->currentFrame(), 2);
  EXPECT_FALSE(next->mouseEnabled());
}

// The player taps the sound button so that its press is served in the very frame in which
// the bartender's clip ends and the stage asks for the pan back. The pan still happens, so
// the end scene plays on the tile in view.
TEST_F(BarPlay, Clear1PansBackEvenWithAButtonPressedInItsFrame) {
  enter();
  order(S::PAGE_JUICE, 2);
  waitMixing();
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_JUICE_TWO; }, 200), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 300), 0);
  game.frames(1);
  tapObject("_juiceHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return stage->getTileNowNo() == 1 && stage->getTileMoveFlg() == 0; }, 90), 0);
  // Clips advance before the stage's tick: the clip ends in the tick after the one that
  // leaves it on its last frame but one.
  rt::Clip& bartender = clip("_bartenderSlideMC");
  const int last = bartender.totalFrames();
  ASSERT_GT(game.framesUntil([&] { return bartender.currentFrame() == last - 2; }, 200), 0);
  rt::Point sound;
  std::string err;
  ASSERT_TRUE(game.driver->centre("_headerMC._soundBtn", sound, err)) << err;
  const int soundBefore = game.main->getSoundNg();
  const int requests = tracedSinceEntry("field=moveTileCheckFlg");
  tapAt(sound, 0);  // pressed, held a frame, let go: served in the next frame
  ASSERT_EQ(bartender.currentFrame(), last - 1);
  ASSERT_EQ(game.main->getSoundNg(), soundBefore) << "not served yet";
  game.frames(1);
  ASSERT_EQ(tracedSinceEntry("field=moveTileCheckFlg"), requests + 1) << "the stage asked in this frame";
  EXPECT_NE(game.main->getSoundNg(), soundBefore) << "and the press was served in it";
  EXPECT_EQ(step(), S::STEP_CLEAR_SLIDE);
  EXPECT_EQ(stage->getTileNowNo(), 2) << "the stage plays the end on tile 2";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR; }, 30), 0);
  EXPECT_EQ(scene->tileNowNo, 2);
  EXPECT_DOUBLE_EQ(stage->x(), -640) << "and tile 2 is in view";
  waitEnding("CLEAR1");
  EXPECT_EQ(game.traceCount("play.tile"), 2);
}

TEST_F(BarPlay, EachPageKeepsItsOwnCount) {
  enter();
  openTablet();
  const std::string num = kDialog + "._orderNumHitAreaMC";
  tapObject(num);
  EXPECT_EQ(countShown(), 2);
  tapObject(kDialog + "._juiceBtnHitAreaMC");
  EXPECT_EQ(page(), S::PAGE_JUICE);
  EXPECT_EQ(countShown(), 1) << "the juice page's own count";
  EXPECT_FALSE(clip(kDialog + "._juiceBtnHitAreaMC").visible());
  EXPECT_TRUE(clip(kDialog + "._osusumeBtnHitAreaMC").visible());
  tapObject(num);
  tapObject(num);
  EXPECT_EQ(countShown(), 1) << "1, 2, 1";
  tapObject(kDialog + "._osusumeBtnHitAreaMC");
  EXPECT_EQ(page(), S::PAGE_OSUSUME);
  EXPECT_EQ(countShown(), 2);
  EXPECT_EQ(stage->getTabletOsusumeOrderNum(), 2);
  EXPECT_EQ(stage->getTabletJuiceOrderNum(), 1);
  // Only the count of the page on show is ordered.
  tapOrder();
  waitMixing();
  EXPECT_EQ(stage->getDrinkRootFlg(), S::ROOT_OSUSUME_TWO);
}

TEST_F(BarPlay, TheShownPagesTabRefreshesItAndSounds) {
  enter();
  openTablet();
  tapObject(kDialog + "._orderNumHitAreaMC");
  int buttons = playsSinceEntry("SE_BUTTON");
  // At the start both tabs answer: the recommended one, already shown, keeps its page.
  ASSERT_TRUE(clip(kDialog + "._osusumeBtnHitAreaMC").visible());
  tapObject(kDialog + "._osusumeBtnHitAreaMC");
  EXPECT_EQ(page(), S::PAGE_OSUSUME);
  EXPECT_EQ(countShown(), 2);
  EXPECT_FALSE(clip(kDialog + "._osusumeBtnHitAreaMC").visible());
  EXPECT_TRUE(clip(kDialog + "._juiceBtnHitAreaMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), buttons + 1);
}

TEST_F(BarPlay, CloseAndOrderWaitForTheOpenCloseUpWhileTabsAnswer) {
  enter();
  tapObject("_tabletHitAreaMC");
  ASSERT_TRUE(clip(kKakudai).isPlaying());
  int buttons = playsSinceEntry("SE_BUTTON");
  // Still opening: the close and the order are ignored and not kept; the button still sounds.
  tapObject(kKakudai + "._closeHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  tapOrder();
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTabletOrderFlg(), 0);
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), buttons + 1);
  // The tabs and the count answer.
  tapObject(kDialog + "._juiceBtnHitAreaMC");
  EXPECT_EQ(page(), S::PAGE_JUICE);
  tapObject(kDialog + "._orderNumHitAreaMC");
  EXPECT_EQ(countShown(), 2);
  ASSERT_GT(game.framesUntil([&] { return !clip(kKakudai).isPlaying(); }, 40), 0);
  game.frames(3);
  EXPECT_EQ(step(), S::STEP_TAIKI) << "nothing was remembered";
  EXPECT_TRUE(clip(kKakudai).visible());

  // Closed without an order: idle again, the tablet tappable, the page and counts kept.
  tapObject(kKakudai + "._closeHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TABLET_KAKUDAI_CLOSE);
  // A tap while it closes is lost.
  tapObject(kDialog + "._orderNumHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 40), 0);
  game.frames(1);
  EXPECT_FALSE(clip(kKakudai).visible());
  EXPECT_TRUE(clip("_tabletHitAreaMC").visible());
  expectButtons(true, false);
  EXPECT_EQ(stage->getTabletJuiceOrderNum(), 2);
  openTablet();
  EXPECT_EQ(page(), S::PAGE_JUICE);
  EXPECT_EQ(countShown(), 2);
}

TEST_F(BarPlay, TheCloseUpCoversTheSceneAndStaysOffAfterAnOrder) {
  enter();
  openTablet();
  // The backdrop takes the touch: the counter's tablet area beneath gets none.
  auto kakudai = stage->findPath(kKakudai);
  auto backdrop = stage->findPath(kKakudai + "._haikeiMC");
  rt::Point p = centreOf("_tabletMC");
  auto hit = game.runtime->pointer().pick(p.x, p.y);
  ASSERT_TRUE(hit);
  bool inCloseUp = false;
  for (auto* o = hit.get(); o; o = o->parent())
    if (o == kakudai.get()) inCloseUp = true;
  EXPECT_TRUE(inCloseUp) << "the close-up lies over the scene";
  EXPECT_TRUE(backdrop->mouseEnabled());
  tapOrder();
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SHAKE_DELAY; }, 40), 0);
  EXPECT_FALSE(clip("_tabletHitAreaMC").visible()) << "one order a play";
  expectButtons(false, false);
}

TEST_F(BarPlay, NoDropIsEverTaken) {
  enter();
  auto item = itemOn("ITEM_BMP_BAR_1", "_tabletHitAreaMC");
  EXPECT_FALSE(stage->hitCheck(item));
  EXPECT_EQ(step(), S::STEP_TAIKI);
}

// Leaving the scene releases the stage's areas and its press-feedback order button.
TEST_F(BarPlay, LeavingReleasesTheOrderButtonAndTheAreas) {
  enter();
  auto orderBtn = stage->findPath(kDialog + "._orderBtnMC");
  auto tablet = stage->findPath("_tabletHitAreaMC");
  ASSERT_TRUE(orderBtn && tablet);
  auto& buttons = *game.main->buttonManager;
  auto recordsFor = [&] {
    int n = 0;
    for (auto& r : buttons.hitRecords())
      if (r.buttonMCs.lock() == orderBtn) ++n;
    return n;
  };
  ASSERT_EQ(recordsFor(), 1);
  ASSERT_TRUE(game.main->myClickManager->recordOf(tablet));
  std::weak_ptr<S> weakStage = stage;
  stage.reset();
  scene.reset();
  game.sc().toScene<SelectScene>();
  ASSERT_TRUE(game.waitScene<SelectScene>());
  EXPECT_EQ(recordsFor(), 0);
  EXPECT_EQ(buttons.clipRecord(orderBtn.get()), nullptr);
  EXPECT_FALSE(game.main->myClickManager->recordOf(tablet));
  EXPECT_TRUE(weakStage.expired()) << "nothing holds the stage any more";
}

TEST_F(BarPlay, ARetryStartsTheSameWay) {
  enter();
  order(S::PAGE_JUICE, 1);
  enter(true);
  EXPECT_EQ(stage->getTileNowNo(), 2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTabletOrderFlg(), 0);
  EXPECT_TRUE(clip("_tabletHitAreaMC").visible());
  EXPECT_EQ(page(), S::PAGE_OSUSUME);
  tapObject("_tabletHitAreaMC");
  EXPECT_TRUE(clip(kKakudai).visible()) << "the first tap is taken";
}

// The bar's own music: a retry from the menu keeps "BGM_BAR" running (no restart, no fade);
// going from the menu to the select fades it out.
TEST_F(BarPlay, TheBarMusicRunsOnIntoARetryFromTheMenuAndFadesToTheSelect) {
  enter();
  ASSERT_EQ(playsSinceEntry("BGM_BAR"), 1);
  auto viaMenu = [&](const std::string& button) {
    // The header takes touches once it has slid in.
    game.frames(30);
    game.tap("_headerMC._menuBtn");
    game.frames(14);
    game.tap("MenuPop._dialogMC." + button);
  };
  std::weak_ptr<GameScene> first = scene;
  viaMenu("_retryBtn");
  ASSERT_GT(game.framesUntil([&] {
    auto now = game.settled<GameScene>();
    return now && now != first.lock();
  }, 200), 0);
  scene = game.settled<GameScene>();
  game.frames(10);
  EXPECT_EQ(playsSinceEntry("BGM_BAR"), 1) << "not started again";
  EXPECT_EQ(callsSinceEntry("gain", "BGM_BAR"), 0) << "not faded";
  EXPECT_EQ(callsSinceEntry("stop", "BGM_BAR"), 0);
  scene.reset();
  stage.reset();
  viaMenu("_stageBtn");
  ASSERT_TRUE(game.waitScene<SelectScene>());
  EXPECT_GT(callsSinceEntry("gain", "BGM_BAR"), 0) << "faded out on the way to the select";
}

// The art against what the steps wait for.
TEST(BarArt, StandsWhereTheStepsWait) {
  rt::Library lib;
  lib.loadDirectory((std::filesystem::path(ZANPO_ASSET_DIR) / "library").string());
  bool leads = false;
  for (auto& n : rt::AssetNeeds::all())
    if (n.owner == S::SYMBOL) leads = leads || !n.leads.empty();
  EXPECT_TRUE(leads) << "the pan's timing is declared";
  auto at = [&](const std::string& p) { return stageart::symbolAt(lib, S::SYMBOL, p); };
  // The close-up opens from its label to its stop at frame 12 and closes to frame 24.
  auto kakudai = lib.timeline(at("_tabletKakudaiMC"));
  ASSERT_TRUE(kakudai);
  EXPECT_EQ(kakudai->frames, 24);
  EXPECT_TRUE(stageart::hasAction(lib, at("_tabletKakudaiMC"), 12, rt::FrameAction::Kind::Stop));
  EXPECT_LT(stageart::labelFrame(lib, at("_tabletKakudaiMC"), "OPEN_START"), 12);
  EXPECT_GT(stageart::labelFrame(lib, at("_tabletKakudaiMC"), "CLOSE_START"), 12);
  // The pan left is over before the pan back is asked for.
  EXPECT_GE(lib.timeline(at("_bartenderSlideMC"))->frames - stageart::labelFrame(lib, at("_juiceSlideMC"), "SLIDE_START"),
            STAGE_BASE::tileSlideFrames());
  std::set<std::string> sounds;
  for (auto& [label, _] : S::SOUND_TABLE) sounds.insert(label);
  for (auto& e : stageart::soundLabelsOnStandingFrames(lib, S::SYMBOL, sounds)) ADD_FAILURE() << e;
  for (auto* end : {"ClearMC_BAR_1", "BadMC_BAR_1", "BadMC_DEFAULT"})
    EXPECT_TRUE(lib.hasSymbol(end)) << end;
  // Every area the player taps is finger-sized and clear of the raised item bar, where the play
  // scene's art puts it.
  auto playScene = lib.create("GameScene");
  ASSERT_TRUE(playScene);
  auto bar = playScene->findPath("_footerMC");
  ASSERT_TRUE(bar);
  const double barTop = bar->y();
  auto stageClip = [&] {
    rt::Library& l = lib;
    return l.create(S::SYMBOL);
  }();
  ASSERT_TRUE(stageClip);
  for (auto* area : {"_tabletHitAreaMC", "_juiceHitAreaMC", "_tabletKakudaiMC._closeHitAreaMC",
                     "_tabletKakudaiMC._dialogMC._juiceBtnHitAreaMC", "_tabletKakudaiMC._dialogMC._osusumeBtnHitAreaMC",
                     "_tabletKakudaiMC._dialogMC._orderNumHitAreaMC", "_tabletKakudaiMC._dialogMC._orderBtnMC"}) {
    auto o = stageClip->findPath(area);
    ASSERT_TRUE(o) << area;
    rt::Rect b = o->boundsIn(stageClip.get());
    EXPECT_GE(b.width, 88) << area;
    EXPECT_GE(b.height, 88) << area;
    EXPECT_LE(b.y + b.height, barTop) << area;
  }
}

}  // namespace
