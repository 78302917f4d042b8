// Stage 18 played through the real play scene and the real pointer path: the maraca's head
// from the light and its handle from the table, made into a maraca and given to the hero
// (CLEAR1) or to the outgoing kid (BAD4); the song sent from the tablet (BAD1), the food
// ordered from the menu (BAD2) and the escape by the door with its black pause (BAD3); the
// close-ups' lost taps, refused drops and the retry.
#include <gtest/gtest.h>

#include "game/stage/STAGE_KARAOKE.h"
#include "support/stage_items.h"

namespace {

using K = STAGE_KARAOKE;

constexpr int kStageNo = 18;
// Stage 18's stickers follow the 56 of the stages before it.
constexpr int kFirstSticker = 57;
constexpr int kFadeIn = 10000;
constexpr int kFadeOut = 10001;
constexpr int kFadeDelay = 10002;

class KaraokePlay : public playfix::StageItemPlay<STAGE_KARAOKE, kStageNo, 5> {
 protected:
  KaraokePlay() { tapFrames = 0; }
  // Entered once the cut-in is gone; the sounds counted from then.
  void enter(bool retry = false) {
    if (!game.main) startAfterTutorial();
    enterStage(retry);
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    ASSERT_EQ(step(), K::STEP_TAIKI) << "no opening: the stage starts idle";
    markNow();
  }
  int traced(const std::string& text) const { return game.traceCount(text); }

  // A tap on the close-up's close area, clear of its dialog.
  void tapCloseArea(const std::string& closeUp) {
    rt::Rect d = clip(closeUp + "._dialogMC").boundsIn(nullptr);
    tapAt(d.x + d.width / 2, d.y + d.height + 60);
  }
  void waitStep(int s, int max = 600) { StageItemPlay::waitStep(s, max); }
  // Both parts found (in either order); the maraca replaces them in the bar.
  void makeMaraca(bool legFirst = false) {
    takeFrom(legFirst ? "_marakasuLegHitAreaMC" : "_lightHitAreaMC");
    EXPECT_EQ(stage->getFusionMarakasuFlg(), 0);
    takeFrom(legFirst ? "_lightHitAreaMC" : "_marakasuLegHitAreaMC");
    // The second part's popup closed: the maraca comes with its own popup.
    EXPECT_EQ(stage->getFusionMarakasuFlg(), 1);
    closeItemPopupOnceOpen();
    ASSERT_EQ(slotOf(K::ITEM_NO_MARAKASU), 1);
    EXPECT_EQ(slotOf(K::ITEM_NO_MARAKASU_HEAD), 0);
    EXPECT_EQ(slotOf(K::ITEM_NO_MARAKASU_STICK), 0);
    EXPECT_EQ(traced("play.item_gosei result=3"), 1) << "made once";
  }
  // Opens a close-up and waits for its open pose.
  void open(const std::string& area, const std::string& closeUp) {
    tapObject(area);
    game.frames(1);
    EXPECT_EQ(stage->getPopUpFlg(), 1);
    EXPECT_TRUE(clip(closeUp).visible());
    ASSERT_GT(game.framesUntil([&] { return !clip(closeUp).isPlaying(); }, 60), 0);
    EXPECT_TRUE(clip(closeUp).visible());
  }
  void close(const std::string& closeUp) {
    tapCloseArea(closeUp);
    game.frames(1);
    EXPECT_EQ(stage->getPopUpFlg(), 0);
    ASSERT_GT(game.framesUntil([&] { return !clip(closeUp).visible() && !clip(closeUp).isPlaying(); }, 60), 0);
  }
  // A point on the hero that lies off the outgoing kid, and the other way round.
  rt::Point heroOnly() {
    rt::Rect h = clip("_shHitAreaMC").boundsIn(nullptr);
    return {h.x + h.width - 20, h.y + h.height / 2};
  }
  rt::Point kidOnly() {
    rt::Rect y = clip("_yokyaHitAreaMC").boundsIn(nullptr);
    return {y.x + 20, y.y + y.height / 2};
  }

  // Plays on to the ending; checks the tag, the sticker owned and the result screen.
  void expectEnding(const std::string& tag, int localSticker) {
    waitEnding(tag, 800);
    EXPECT_EQ(traced("sound.bgm.fade name=") - fadesBefore, 1 + extraFades) << "the music fades out at the ending";
    StageItemPlay::expectEnding(tag, {localSticker});
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{kFirstSticker + localSticker - 1});
    const std::string animation = tag == "CLEAR1" ? "ClearMC_KARAOKE_1" : "BadMC_KARAOKE_" + tag.substr(3);
    EXPECT_EQ(traced("animation=" + animation), 1) << "the ending's own animation";
  }
  void markFades(int extra = 0) {
    fadesBefore = traced("sound.bgm.fade name=");
    extraFades = extra;
  }

  int fadesBefore = 0;
  int extraFades = 0;
};

// --- the maraca

TEST_F(KaraokePlay, TheMaracaGivenToTheHeroEndsClear1) {
  enter();
  EXPECT_EQ(traced("play.music name=BGM_KARAOKE"), 1) << "the booth's music";
  takeFrom("_lightHitAreaMC");
  EXPECT_FALSE(clip("_lightHitAreaMC").visible());
  EXPECT_EQ(clip("_lightMC").currentFrame(), 2);
  // A part alone is taken by no one.
  dropOnceBarUp(K::ITEM_NO_MARAKASU_HEAD, heroOnly());
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_EQ(traced("play.item_returned tag=ITEM_BMP_KARAOKE_1"), 1);
  takeFrom("_marakasuLegHitAreaMC");
  EXPECT_FALSE(clip("_tableMC._marakasuLegMC").visible());
  EXPECT_EQ(stage->getFusionMarakasuFlg(), 1);
  closeItemPopupOnceOpen();
  ASSERT_EQ(slotOf(K::ITEM_NO_MARAKASU), 1);
  EXPECT_EQ(slotOf(K::ITEM_NO_MARAKASU_HEAD), 0);
  EXPECT_EQ(traced("play.item_gosei result=3"), 1);

  // Where the hero's and the kid's areas overlap, the hero gets it.
  rt::Rect h = clip("_shHitAreaMC").boundsIn(nullptr);
  rt::Rect y = clip("_yokyaHitAreaMC").boundsIn(nullptr);
  const double x0 = std::max(h.x, y.x), x1 = std::min(h.x + h.width, y.x + y.width);
  ASSERT_LT(x0, x1) << "the art lets the two areas overlap";
  markNow();
  markFades();
  dropOnceBarUp(K::ITEM_NO_MARAKASU, {(x0 + x1) / 2, h.y + h.height / 2});
  ASSERT_EQ(step(), K::STEP_CLEAR);
  EXPECT_EQ(traced("play.item_used tag=ITEM_BMP_KARAOKE_3"), 1);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shClearMC").isPlaying());
  EXPECT_FALSE(clip("_yokyaNormalMC").visible());
  EXPECT_FALSE(clip("_yokyaNormalMC").isPlaying());
  EXPECT_TRUE(clip("_yokyaClearMC").isPlaying());
  EXPECT_TRUE(clip("_kidoriClearMC").isPlaying());
  EXPECT_FALSE(clip("_yokyaMoriagariMC").visible());
  // Taps on the route are lost.
  tapObject("_doorHitAreaMC");
  game.frames(2);
  EXPECT_EQ(step(), K::STEP_CLEAR);
  EXPECT_TRUE(clip("_doorNormalMC").visible());
  expectEnding("CLEAR1", 5);
  EXPECT_GE(playsSinceEntry("SE_MARAKASU"), 3);
  EXPECT_EQ(stage->getBgmChangeFlg(), 0);
}

TEST_F(KaraokePlay, TheMaracaGivenToTheOutgoingKidEndsBad4AndIsRefusedWhileACloseUpIsOpen) {
  enter();
  makeMaraca(/*legFirst=*/true);
  open("_tabletHitAreaMC", "_tabletKakudaiMC");
  dropOnceBarUp(K::ITEM_NO_MARAKASU, heroOnly());
  dropOnceBarUp(K::ITEM_NO_MARAKASU, kidOnly());
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_EQ(traced("play.item_returned tag=ITEM_BMP_KARAOKE_3"), 2) << "both back to the bar";
  close("_tabletKakudaiMC");

  markNow();
  markFades();
  dropOnceBarUp(K::ITEM_NO_MARAKASU, kidOnly());
  ASSERT_EQ(step(), K::STEP_YOKYA_MORIAGARI);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shYokyaMoriagariMC").isPlaying());
  EXPECT_TRUE(clip("_yokyaMoriagariMC").isPlaying());
  EXPECT_FALSE(clip("_yokyaNormalMC").visible());
  EXPECT_TRUE(clip("_kidoriNormalMC").visible()) << "the show-off keeps singing";
  expectEnding("BAD4", 4);
  EXPECT_GE(playsSinceEntry("SE_MARAKASU"), 3);
}

// --- the close-ups

TEST_F(KaraokePlay, ASongSentFromTheTabletEndsBad1WithTheMusicSwitched) {
  enter();
  markNow();
  tapObject("_tabletHitAreaMC");
  game.frames(1);
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), 1);
  ASSERT_TRUE(clip("_tabletKakudaiMC").isPlaying()) << "opening";
  // Send and close while it opens are lost.
  tapObject("_tabletKakudaiMC._dialogMC._sendBtn");
  game.frames(1);
  EXPECT_EQ(step(), K::STEP_TAIKI);
  EXPECT_EQ(playsSinceEntry("SE_REMOCON"), 0);
  tapCloseArea("_tabletKakudaiMC");
  game.frames(1);
  EXPECT_EQ(stage->getPopUpFlg(), 1) << "a close while it opens is lost too";
  ASSERT_GT(game.framesUntil([&] { return !clip("_tabletKakudaiMC").isPlaying(); }, 60), 0);
  EXPECT_TRUE(clip("_tabletKakudaiMC").visible()) << "it ends open";
  EXPECT_EQ(stage->getPopUpFlg(), 1);
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, 2), 0);

  markFades(1);
  const int stopsBefore = traced("sound.bgm.play name=BGM_MUSIC_SEND");
  tapObject("_tabletKakudaiMC._dialogMC._sendBtn");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_MUSIC_POP_CLOSE);
  EXPECT_EQ(playsSinceEntry("SE_REMOCON"), 1);
  EXPECT_EQ(traced("play.request field=footerCheckFlg value=2"), 1);
  waitStep(K::STEP_MUSIC_SEND, 60);
  EXPECT_FALSE(clip("_tabletKakudaiMC").visible());
  EXPECT_TRUE(clip("_shMusicSendMC").isPlaying());
  EXPECT_TRUE(clip("_monitorMusicSendMC").visible());
  EXPECT_FALSE(clip("_monitorNormalMC").visible());
  EXPECT_TRUE(clip("_doorMusicSendMC").visible());
  EXPECT_FALSE(clip("_doorNormalMC").visible());
  EXPECT_FALSE(clip("_clerkJuiceMC").visible()) << "the clerk comes in on his own frame";

  // The music stops at MUSIC_STOP and the sent song fades in at MUSIC_START.
  const std::size_t beforeStop = game.sound().calls().size();
  ASSERT_GT(game.framesUntil([&] { return clip("_musicMachineNoWaveMC").visible(); }, 200), 0);
  EXPECT_EQ(clip("_shMusicSendMC").currentLabel(), "MUSIC_STOP");
  bool stopped = false;
  for (std::size_t i = beforeStop; i < game.sound().calls().size(); ++i)
    stopped = stopped || (game.sound().calls()[i].what == "stop" && game.sound().calls()[i].sound == "BGM_KARAOKE");
  EXPECT_TRUE(stopped) << "the booth's music stops at once";
  EXPECT_FALSE(clip("_musicMachineWithWaveMC").visible());
  EXPECT_EQ(stage->getBgmChangeFlg(), 0);
  ASSERT_GT(game.framesUntil([&] { return stage->getBgmChangeFlg() == 1; }, 200), 0);
  EXPECT_EQ(clip("_shMusicSendMC").currentLabel(), "MUSIC_START");
  EXPECT_EQ(traced("sound.bgm.play name=BGM_MUSIC_SEND fade=1000") - stopsBefore, 1);
  EXPECT_TRUE(clip("_musicMachineWithWaveMC").visible());
  EXPECT_FALSE(clip("_musicMachineNoWaveMC").visible());
  ASSERT_GT(game.framesUntil([&] { return clip("_clerkJuiceMC").visible(); }, 300), 0);
  expectEnding("BAD1", 2);
  EXPECT_GE(playsSinceEntry("SE_DOOR_OPEN"), 1);
  EXPECT_GE(playsSinceEntry("SE_GLASS_OKU"), 1);
}

TEST_F(KaraokePlay, FoodOrderedFromTheMenuEndsBad2AfterTheMenuWasClosedAndOpenedAgain) {
  enter();
  open("_menuHitAreaMC", "_menuKakudaiMC");
  close("_menuKakudaiMC");
  EXPECT_TRUE(clip("_menuHitAreaMC").visible()) << "the menu opens again";
  open("_menuHitAreaMC", "_menuKakudaiMC");
  markNow();
  markFades();
  tapObject("_menuKakudaiMC._dialogMC._orderBtn");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_MENU_POP_CLOSE);
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), 1);
  waitStep(K::STEP_MENU_ORDER, 60);
  EXPECT_TRUE(clip("_shFoodOrderMC").isPlaying());
  EXPECT_TRUE(clip("_doorFoodOrderMC").visible());
  ASSERT_GT(game.framesUntil([&] { return clip("_foodOrderMC").visible(); }, 200), 0);
  expectEnding("BAD2", 3);
  EXPECT_EQ(playsSinceEntry("SE_DOOR_OPEN"), 1);
  EXPECT_EQ(playsSinceEntry("SE_DOOR_CLOSE"), 1);
  EXPECT_EQ(stage->getBgmChangeFlg(), 0);
}

// --- the door

TEST_F(KaraokePlay, LeavingByTheDoorEndsBad3AtTheDrinkBarAfterABlackPause) {
  enter();
  markNow();
  tapObject("_doorHitAreaMC");
  game.frames(1);
  ASSERT_EQ(step(), K::STEP_DOOR_ESCAPE);
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_doorNormalMC").visible());
  EXPECT_TRUE(clip("_doorEscapeMC").isPlaying());
  // A tap on the route is lost.
  tapObject("_lightHitAreaMC");
  game.frames(1);
  EXPECT_EQ(clip("_lightMC").currentFrame(), 1);

  markFades(2);
  waitStep(kFadeIn, 100);
  EXPECT_EQ(clip("_doorEscapeMC").currentLabel(), "FADE_START");
  EXPECT_EQ(traced("sound.bgm.fade name=BGM_KARAOKE dir=out ms=1000"), 1);
  const int fps = game.main->fps;
  ASSERT_GT(game.framesUntil([&] { return clip("_fadeMC").alpha() >= 1.0; }, 40), 0);
  // Black is held a second in all (the tick that reached it counts) before the swap.
  EXPECT_EQ(game.framesUntil([&] { return step() == kFadeDelay; }, 200), fps - 1);
  EXPECT_TRUE(clip("_drinkBarEndMC").visible());
  EXPECT_FALSE(clip("_drinkBarEndMC").isPlaying());
  EXPECT_FALSE(clip("_yokyaNormalMC").isPlaying()) << "every clip stopped at the swap";
  EXPECT_DOUBLE_EQ(clip("_fadeMC").alpha(), 1.0);
  const int pause = game.framesUntil([&] { return step() == kFadeOut; }, 200);
  EXPECT_EQ(pause, fps) << "a second of black";
  EXPECT_EQ(traced("sound.bgm.play name=BGM_KARAOKE_SMALL fade=1000"), 1);
  waitStep(K::STEP_DRINK_BAR, 100);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_TRUE(clip("_drinkBarEndMC._shMC").isPlaying());
  expectEnding("BAD3", 1);
  EXPECT_EQ(playsSinceEntry("SE_DOOR_OPEN"), 1);
  EXPECT_EQ(playsSinceEntry("SE_DOOR_CLOSE"), 1);
  EXPECT_EQ(stage->getBgmChangeFlg(), 0) << "the quieter booth music is no change";
}

TEST_F(KaraokePlay, ARetryStartsIdleWithEverythingInPlace) {
  enter(/*retry=*/true);
  EXPECT_EQ(stage->getPopUpFlg(), 0);
  EXPECT_EQ(stage->getFusionMarakasuFlg(), 0);
  for (auto* p : {"_lightHitAreaMC", "_marakasuLegHitAreaMC", "_tabletHitAreaMC", "_menuHitAreaMC", "_doorHitAreaMC",
                  "_shNormalMC", "_doorNormalMC", "_musicMachineWithWaveMC"})
    EXPECT_TRUE(clip(p).visible()) << p;
  for (auto* p : {"_tabletKakudaiMC", "_menuKakudaiMC", "_drinkBarEndMC", "_fadeMC", "_shHitAreaMC",
                  "_yokyaHitAreaMC", "_clerkJuiceMC", "_shClearMC"})
    EXPECT_FALSE(clip(p).visible()) << p;
  EXPECT_TRUE(clip("_yokyaNormalMC").isPlaying());
  EXPECT_EQ(clip("_tabletKakudaiMC").currentLabel(), "OPEN_START");
  EXPECT_FALSE(clip("_tabletKakudaiMC").isPlaying());
}

}  // namespace
