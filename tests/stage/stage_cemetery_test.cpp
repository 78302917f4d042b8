// Stage 11, the graveyard at night, played through the real play scene and the real pointer
// path: the opening and the retry without it, the paving stone that cracks into the doll, the
// doll handed to the hero and taken back, each of the four endings with its sticker, the two
// fades and the CLEAR's change of music, the photo the girl never shows on, taps and drops the
// stage refuses.
#include <gtest/gtest.h>

#include "game/pop/CameraPop.h"
#include "game/stage/STAGE_CEMETERY.h"
#include "support/stage_items.h"

namespace {

using C = STAGE_CEMETERY;
constexpr int kStageNo = 11;
constexpr int FADE_IN = 10000, FADE_OUT = 10001, FADE_DELAY = 10002;

class CemeteryPlay : public playfix::StageItemPlay<C, kStageNo, 5> {
 protected:
  // The game after the tutorial, stage 11 entered as from the select (or by retry).
  void enter(bool retry = false) {
    if (!game.main) {
      startAfterTutorial(true);
      // The walk lasts longer than the opening, so its stop is heard.
      game.sound().setLength("SE_AZE_WALK", 60000);
    }
    enterStage(retry);
  }
  // Played through the cut-in and the opening, up to the first idle tick.
  void enterIdle() {
    enter();
    ASSERT_GT(game.framesUntil([&] { return step() == C::STEP_TAIKI && stage->getAllStopFlg() == 0; }, 600), 0);
  }
  void takeCandle() {
    tapObject("_rousokuHitAreaMC");
    closeItemPopup();
  }
  // Three cracks, then the doll.
  void takeDoll() {
    for (int i = 0; i < 3; ++i) tapObject("_yukaHitAreaMC");
    ASSERT_TRUE(clip("_yukamoyoMC").currentLabel() == "ITEM_GET");
    tapObject("_yukaHitAreaMC");
    closeItemPopup();
  }
  void dollToHero() { dragItemTo(C::ITEM_NO_DOLL, fingerFor("_shHitAreaMC")); }

  // The header's camera; the photo popup opened and closed again.
  void takePhoto() {
    game.tap("_cameraBtn");
    ASSERT_GT(game.framesUntil([&] { return scene->camera() && scene->camera()->getIsStat() == 1; }, 10), 0);
    game.frames(12);
    game.tap("CameraPop._dialogMC._closeBtn");
    ASSERT_GT(game.framesUntil([&] { return scene->camera()->getIsStat() == 0; }, 60), 0);
  }
  // Bright points of the photo over the girl's place (a grid over her upper body, clear of the
  // mist): the pale girl is bright, the night sky behind her dark.
  int photoBrightAtGirl() {
    rt::Rect b = clip("_syozyoHitAreaMC").boundsIn(nullptr);
    int bright = 0;
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        int x = int(b.x + b.width * i / 6), y = int(b.y + b.height * 0.8 * j / 6);
        if (((scene->camera()->photo->pixel(x, y) >> 24) & 0xff) >= 0x80) ++bright;
      }
    return bright;
  }

};

struct Ending {
  const char* tag;
  int sticker;
  int routeStep;
};
const Ending kEndings[] = {
    {"CLEAR1", 4, C::STEP_CLEAR_END},
    {"BAD1", 2, C::STEP_NORMAL_END},
    {"BAD2", 1, C::STEP_ROUSOKU_END},
    {"BAD3", 3, C::STEP_DOLL_END},
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.tag; }

class CemeteryEnding : public CemeteryPlay, public ::testing::WithParamInterface<Ending> {};

TEST_P(CemeteryEnding, FromTheIdleStepToTheResult) {
  const Ending& e = GetParam();
  const std::string tag = e.tag;
  enterIdle();
  if (tag == "BAD2") takeCandle();
  if (tag == "BAD3" || tag == "CLEAR1") takeDoll();
  if (tag == "CLEAR1") dollToHero();
  ASSERT_EQ(step(), C::STEP_TAIKI);
  ASSERT_TRUE(queued().empty());

  if (tag == "BAD2") dragItemTo(C::ITEM_NO_ROUSOKU, fingerFor("_shHitAreaMC"));
  else if (tag == "BAD3") dragItemTo(C::ITEM_NO_DOLL, fingerFor("_syozyoHitAreaMC"));
  else tapObject("_syozyoHitAreaMC");
  ASSERT_EQ(step(), e.routeStep);
  EXPECT_EQ(queued().size(), 1u) << "the ending's sticker is queued by its deciding action";
  EXPECT_GE(game.framesUntil([&] { return scene->footerStat >= 3; }, 5), 0) << "the bar goes down";

  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=" + tag) > 0; }, 900), 0);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(tracedSinceEntry("play.ending"), 1) << "one ending per play";
  EXPECT_EQ(tracedSinceEntry("pro.ending stage=11 tag=" + tag), 1);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(stickerLocal(k), k == e.sticker ? 100 : 0) << "local sticker " << k;
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, tag);
  if (tag == "CLEAR1") EXPECT_GE(game.main->pro->checkStageStat(kStageNo), 4);
  else EXPECT_EQ(game.main->pro->checkStageStat(kStageNo), 3);
  // Only the CLEAR changes the music; after a BAD the result keeps the stage's own.
  EXPECT_EQ(stage->bgmChangeFlg, tag == "CLEAR1" ? 1 : 0);
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("result.open") > 0; }, game.main->fps + 5), 0);
  game.frames(30);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.play name=BGM_MAIN"), tag == "CLEAR1" ? 1 : 0);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.fade name=BGM_CEMETERY dir=out"), tag == "CLEAR1" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, CemeteryEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& i) { return std::string(i.param.tag); });

TEST_F(CemeteryPlay, TheOpeningWalksInWithTheFriendsAndLosesTaps) {
  enter();
  EXPECT_EQ(step(), C::STEP_OP);
  EXPECT_EQ(playsSinceEntry("SE_AZE_WALK"), 1) << "the walk is heard from the start";
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_CEMETERY fade=200"), 0) << "the music waits for the cut-in";
  EXPECT_TRUE(clip("_hinotamaMC").visible()) << "the wisp starts on its shown frame";
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.cutin_end") > 0; }, 600), 0);
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_CEMETERY fade=200"), 1) << "the stage's own music";
  ASSERT_EQ(step(), C::STEP_OP);
  // A tap on the candle while the friends are still there is lost, then and later.
  tapObject("_rousokuHitAreaMC");
  ASSERT_EQ(step(), C::STEP_OP) << "the opening is still running";
  ASSERT_GT(game.framesUntil([&] { return step() == C::STEP_TAIKI; }, 200), 0);
  auto& hero = clip("_shOpMC");
  EXPECT_EQ(hero.currentFrame(), hero.totalFrames()) << "he waits in the opening's last pose";
  EXPECT_EQ(playsSinceEntry("SE_AZE_RUN"), 1) << "the friends run off";
  EXPECT_EQ(callsSinceEntry("stop", "SE_AZE_RUN"), 1);
  auto* walk = game.sound().latest("SE_AZE_WALK");
  ASSERT_TRUE(walk);
  EXPECT_FALSE(walk->playing) << "the walk stops with the hero";
  EXPECT_EQ(playsSinceEntry("SE_OBAKE"), 1) << "the wisp's cry";
  game.frames(3);
  EXPECT_TRUE(clip("_rousokuHitAreaMC").visible());
  EXPECT_TRUE(clip("_rousokuMC").visible());
  EXPECT_EQ(slotOf(C::ITEM_NO_ROUSOKU), 0);
  EXPECT_TRUE(!scene->itemGetPopup() || scene->itemGetPopup()->getIsStat() == 0);
  // The scene as the player finds it.
  EXPECT_TRUE(clip("_syozyoTaikiMC").isPlaying());
  EXPECT_TRUE(clip("_kiri1MC").isPlaying());
  EXPECT_EQ(clip("_yukamoyoMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_yukamoyoMC").isPlaying());
  EXPECT_FALSE(clip("_dollHitAreaMC").visible());
  EXPECT_FALSE(clip("_shHitAreaMC").visible());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_FALSE(clip("_clearMC").visible());
}

TEST_F(CemeteryPlay, RetryStartsIdleWithTheOpeningOverAndNoWalk) {
  enterIdle();
  tapObject("_syozyoHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 600), 0);
  enter(true);
  EXPECT_EQ(tracedSinceEntry("play.cutin_start"), 0);
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_CEMETERY fade=1000"), 1);
  EXPECT_EQ(step(), C::STEP_TAIKI) << "idle from the first tick";
  EXPECT_EQ(playsSinceEntry("SE_AZE_WALK"), 0);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  for (const char* c : {"_shOpMC", "_yokyaOpMC", "_kidoriOpMC", "_hinotamaMC"}) {
    EXPECT_EQ(clip(c).currentFrame(), clip(c).totalFrames()) << c;
    EXPECT_FALSE(clip(c).isPlaying()) << c;
  }
  EXPECT_TRUE(clip("_hinotamaMC").visible());
  EXPECT_TRUE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_syozyoHitAreaMC").visible()) << "the girl takes taps again";
  game.frames(3);
  EXPECT_EQ(playsSinceEntry("SE_AZE_RUN") + playsSinceEntry("SE_OBAKE"), 0) << "no opening sounds";
  // Playable at once.
  tapObject("_rousokuHitAreaMC");
  closeItemPopup();
  EXPECT_EQ(slotOf(C::ITEM_NO_ROUSOKU), 1);
}

TEST_F(CemeteryPlay, ThePavingStoneCracksTapByTapAndGivesUpTheDoll) {
  enterIdle();
  auto& stone = clip("_yukamoyoMC");
  for (int n = 1; n <= 3; ++n) {
    tapObject("_yukaHitAreaMC");
    EXPECT_EQ(stone.currentFrame(), n + 1);
    EXPECT_FALSE(stone.isPlaying());
    EXPECT_EQ(playsSinceEntry("SE_BREAK_STONE"), n);
    EXPECT_EQ(slotOf(C::ITEM_NO_DOLL), 0);
  }
  ASSERT_EQ(stone.currentLabel(), "ITEM_GET");
  tapObject("_yukaHitAreaMC");
  EXPECT_EQ(playsSinceEntry("SE_BREAK_STONE"), 3) << "the doll comes without a crack";
  EXPECT_EQ(stone.currentFrame(), stone.totalFrames());
  EXPECT_FALSE(clip("_yukaHitAreaMC").visible());
  closeItemPopup();
  EXPECT_EQ(slotOf(C::ITEM_NO_DOLL), 1);
  EXPECT_EQ(tracedSinceEntry("play.item_got item=2 slot=1 popup=1"), 1);
  // The stone takes no more taps.
  tapAt(centreOf(stone));
  game.frames(2);
  EXPECT_EQ(playsSinceEntry("SE_BREAK_STONE"), 3);
  EXPECT_EQ(stone.currentFrame(), stone.totalFrames());
  EXPECT_EQ(slotOf(C::ITEM_NO_DOLL), 1);
}

TEST_F(CemeteryPlay, TheDollGoesToTheHeroAndBackAnyNumberOfTimes) {
  enterIdle();
  takeDoll();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    dollToHero();
    EXPECT_EQ(step(), C::STEP_TAIKI) << "no ending";
    EXPECT_TRUE(queued().empty()) << "no sticker";
    EXPECT_EQ(stage->getShHasItemNo(), C::ITEM_NO_DOLL);
    EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_CEMETERY_2"), round);
    EXPECT_TRUE(clip("_shDollHaveMC").visible());
    EXPECT_FALSE(clip("_shOpMC").visible());
    EXPECT_TRUE(clip("_dollHitAreaMC").visible());
    EXPECT_EQ(slotOf(C::ITEM_NO_DOLL), 0);
    // The doll was the only item: the bar goes down as for any used item.
    EXPECT_GE(game.framesUntil([&] { return scene->footerStat >= 3; }, 10), 0);

    tapObject("_dollHitAreaMC");
    EXPECT_FALSE(clip("_dollHitAreaMC").visible());
    EXPECT_FALSE(clip("_shDollHaveMC").visible());
    EXPECT_TRUE(clip("_shOpMC").visible());
    EXPECT_EQ(stage->getShHasItemNo(), 0);
    closeItemPopup();
    EXPECT_EQ(slotOf(C::ITEM_NO_DOLL), 1);
    EXPECT_EQ(step(), C::STEP_TAIKI);
  }
  // Back in the bar: the girl is tapped without it.
  tapObject("_syozyoHitAreaMC");
  EXPECT_EQ(step(), C::STEP_NORMAL_END);
  EXPECT_FALSE(clip("_syozyoHitAreaMC").visible());
  EXPECT_TRUE(clip("_shNormalEndMC").visible());
  EXPECT_TRUE(clip("_syozyoNormalEndMC").visible());
  EXPECT_FALSE(clip("_syozyoTaikiMC").visible());
}

TEST_F(CemeteryPlay, TheCandleBurnsTheHeroAlsoWhileHeHoldsTheDoll) {
  enterIdle();
  takeCandle();
  takeDoll();
  dollToHero();
  ASSERT_EQ(stage->getShHasItemNo(), C::ITEM_NO_DOLL);
  dragItemTo(C::ITEM_NO_ROUSOKU, fingerFor("_shHitAreaMC"));
  ASSERT_EQ(step(), C::STEP_ROUSOKU_END);
  EXPECT_FALSE(clip("_shDollHaveMC").visible());
  EXPECT_FALSE(clip("_shDollHaveMC").isPlaying());
  EXPECT_TRUE(clip("_shRousokuEndMC").visible());
  // The doll's and the girl's areas are still there, but their taps are lost in the route.
  ASSERT_TRUE(clip("_dollHitAreaMC").visible());
  tapObject("_dollHitAreaMC");
  tapObject("_syozyoHitAreaMC");
  game.frames(2);
  EXPECT_EQ(step(), C::STEP_ROUSOKU_END);
  EXPECT_EQ(stage->getShHasItemNo(), C::ITEM_NO_DOLL);
  EXPECT_TRUE(!scene->itemGetPopup() || scene->itemGetPopup()->getIsStat() == 0);
  EXPECT_FALSE(clip("_shNormalEndMC").visible());
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD2") > 0; }, 300), 0);
  EXPECT_EQ(stickerLocal(1), 100);
  EXPECT_EQ(stickerLocal(2), 0);
  EXPECT_EQ(playsSinceEntry("SE_YAKEDO"), 1);
  EXPECT_EQ(clip("_shRousokuEndMC").currentFrame(), clip("_shRousokuEndMC").totalFrames());
}

TEST_F(CemeteryPlay, DropsTheStageRefuses) {
  enterIdle();
  takeCandle();
  takeDoll();
  // The candle is for the hero only; nothing but the hero and the girl takes anything.
  struct Case {
    int item;
    const char* where;
  } cases[] = {{C::ITEM_NO_ROUSOKU, "_syozyoHitAreaMC"}, {C::ITEM_NO_ROUSOKU, "_yukamoyoMC"},
               {C::ITEM_NO_DOLL, "_rousokuHitAreaMC"}, {C::ITEM_NO_DOLL, "_yukamoyoMC"}};
  int returned[3] = {0, 0, 0};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " item " + std::to_string(c.item));
    dragItemTo(c.item, fingerFor(c.where));
    EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_CEMETERY_" + std::to_string(c.item)), ++returned[c.item]);
    EXPECT_EQ(step(), C::STEP_TAIKI);
    EXPECT_GT(slotOf(c.item), 0);
    EXPECT_TRUE(clip("_syozyoTaikiMC").visible());
  }
  EXPECT_TRUE(queued().empty());

  // Outside the idle step every drop is refused, on the hero and the girl too.
  tapObject("_syozyoHitAreaMC");
  ASSERT_EQ(step(), C::STEP_NORMAL_END);
  for (const char* tagAndArea : {"_shHitAreaMC", "_syozyoHitAreaMC"}) {
    for (int n : {C::ITEM_NO_ROUSOKU, C::ITEM_NO_DOLL}) {
      auto item = ItemMC::create();
      item->_start("ITEM_BMP_CEMETERY_" + std::to_string(n));
      rt::Point on = centreOf(clip(tagAndArea));
      item->setPosition(on.x, on.y);
      EXPECT_FALSE(stage->hitCheck(item)) << tagAndArea << " " << n;
      item->_remove();
    }
  }
  EXPECT_EQ(step(), C::STEP_NORMAL_END);
  EXPECT_EQ(stage->getShHasItemNo(), 0);
}

TEST_F(CemeteryPlay, WhereHeroAndGirlOverlapTheDollGoesToTheHero) {
  enterIdle();
  takeDoll();
  // The girl's area laid over the hero's.
  auto& girl = clip("_syozyoHitAreaMC");
  auto& hero = clip("_shHitAreaMC");
  girl.setPosition(hero.x(), hero.y());
  auto item = ItemMC::create();
  item->_start("ITEM_BMP_CEMETERY_2");
  rt::Point on = centreOf(hero);
  item->setPosition(on.x, on.y);
  ASSERT_TRUE(StageKit::dropOn(*item, scene->stage()->find<rt::Clip>("_syozyoHitAreaMC")));
  EXPECT_TRUE(stage->hitCheck(item));
  item->_remove();
  EXPECT_EQ(step(), C::STEP_TAIKI);
  EXPECT_EQ(stage->getShHasItemNo(), C::ITEM_NO_DOLL);
  EXPECT_FALSE(clip("_syozyoDollEndMC").visible());
  EXPECT_TRUE(queued().empty());
}

TEST_F(CemeteryPlay, TheGirlNeverShowsOnAPhotoAndThePhotoEarnsSticker5) {
  enterIdle();
  takePhoto();
  ASSERT_TRUE(scene->camera()->photo);
  EXPECT_EQ(photoBrightAtGirl(), 0) << "the photo shows the night behind her";
  EXPECT_TRUE(clip("_syozyoTaikiMC").visible()) << "and she is back on screen";
  EXPECT_EQ(queued().size(), 1u);
  EXPECT_EQ(step(), C::STEP_TAIKI);
  // Taken again: still one sticker, and she is kept out of this one too.
  takePhoto();
  EXPECT_EQ(photoBrightAtGirl(), 0);
  EXPECT_EQ(queued().size(), 1u);
  // Owned with the ending that follows.
  EXPECT_EQ(stickerLocal(5), 0) << "owned only once an ending is reported";
  tapObject("_syozyoHitAreaMC");
  ASSERT_EQ(step(), C::STEP_NORMAL_END);
  // In a route the girl's route clip is the one kept out.
  takePhoto();
  EXPECT_EQ(photoBrightAtGirl(), 0);
  EXPECT_TRUE(clip("_syozyoNormalEndMC").visible());
  EXPECT_FALSE(clip("_syozyoTaikiMC").visible());
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 600), 0);
  EXPECT_EQ(stickerLocal(5), 100);
  EXPECT_EQ(stickerLocal(2), 100);
}

TEST_F(CemeteryPlay, TheDollHandedToTheGirlFadesAndEndsTwoSecondsAfterHerCry) {
  enterIdle();
  const int fps = game.main->fps;
  takeDoll();
  dragItemTo(C::ITEM_NO_DOLL, fingerFor("_syozyoHitAreaMC"));
  ASSERT_EQ(step(), C::STEP_DOLL_END);
  EXPECT_FALSE(clip("_syozyoTaikiMC").visible());
  EXPECT_TRUE(clip("_syozyoDollEndMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == FADE_IN; }, 300), 0);
  EXPECT_EQ(clip("_syozyoDollEndMC").currentLabel(), "FADE_IN");
  EXPECT_EQ(stage->getOldAnimStat(), C::STEP_DOLL_END);
  // A photo while the screen darkens keeps her route clip out.
  takePhoto();
  EXPECT_EQ(photoBrightAtGirl(), 0);
  EXPECT_TRUE(clip("_syozyoDollEndMC").visible());
  ASSERT_EQ(step(), FADE_IN);
  // Twenty steps to black and the hold make fps ticks at black, the last one the swap.
  int toSwap = game.framesUntil([&] { return step() == FADE_DELAY; }, 200);
  EXPECT_GT(toSwap, 0);
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_FALSE(clip("_syozyoDollEndMC").visible());
  EXPECT_FALSE(clip("_shOpMC").visible());
  EXPECT_TRUE(clip("_shDollEndMC").visible());
  EXPECT_TRUE(clip("_shDollEndMC").isPlaying());
  EXPECT_FALSE(clip("_syozyoTaikiMC").isPlaying()) << "everything else stopped at the swap";
  game.frames(1);
  EXPECT_EQ(step(), FADE_OUT) << "one delay tick";
  EXPECT_EQ(playsSinceEntry("SE_OBAKE"), 1) << "only the opening's so far";
  EXPECT_EQ(game.framesUntil([&] { return step() == C::STEP_DOLLEND_DELAY; }, 100), 20);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_OBAKE"), 2) << "her cry as the black clears";
  EXPECT_EQ(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD3") > 0; }, 200), fps * 2);
  EXPECT_EQ(stickerLocal(3), 100);
  EXPECT_EQ(stickerLocal(5), 100) << "the photo in the fade counts too";
}

TEST_F(CemeteryPlay, TheClearSwitchesToTheEverydayMusicAndARetryBringsTheStagesBack) {
  enterIdle();
  takeDoll();
  dollToHero();
  tapObject("_syozyoHitAreaMC");
  ASSERT_EQ(step(), C::STEP_CLEAR_END);
  EXPECT_FALSE(clip("_shDollHaveMC").visible());
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_TRUE(clip("_syozyoClearMC").visible());
  EXPECT_FALSE(clip("_syozyoTaikiMC").visible());
  EXPECT_FALSE(clip("_shClearMC._mc").isPlaying()) << "the inner part waits for its cue";
  EXPECT_EQ(queued().size(), 1u);

  // The fade starts on the hero's FADE_IN, with the stage's music fading out over a second.
  ASSERT_GT(game.framesUntil([&] { return step() == FADE_IN; }, 400), 0);
  EXPECT_EQ(clip("_shClearMC").currentLabel(), "FADE_IN");
  EXPECT_EQ(tracedSinceEntry("sound.bgm.fade name=BGM_CEMETERY dir=out ms=1000"), 1);
  EXPECT_EQ(stage->bgmChangeFlg, 0);
  // Twenty steps to black, the twentieth the first of fps ticks held at black; the swap on
  // the last of them.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_DELAY; }, 200), 19 + game.main->fps);
  EXPECT_TRUE(clip("_clearMC").visible());
  EXPECT_FALSE(clip("_clearMC._shMC").isPlaying()) << "the end scene waits for the black to clear";
  EXPECT_EQ(tracedSinceEntry("sound.bgm.play name=BGM_MAIN"), 0);
  game.frames(1);
  EXPECT_EQ(step(), FADE_OUT);
  EXPECT_EQ(stage->bgmChangeFlg, 1);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.play name=BGM_MAIN fade=1000"), 1) << "the everyday music fades in";
  int walks = playsSinceEntry("SE_AZE_WALK");
  EXPECT_EQ(game.framesUntil([&] { return step() == C::STEP_CLEAR_DELAY; }, 100), 20);
  EXPECT_TRUE(clip("_clearMC._shMC").isPlaying());
  EXPECT_EQ(playsSinceEntry("SE_AZE_WALK"), walks + 1) << "the walk home";
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=CLEAR1") > 0; }, 200), 0);
  EXPECT_EQ(clip("_clearMC._shMC").currentLabel(), "RESULT_START");
  EXPECT_EQ(stickerLocal(4), 100);

  // The result keeps the everyday music; its retry fades it before the stage's own comes back.
  markNow();
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("result.phase phase=buttons") > 0; }, 600), 0);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.play name=BGM_CEMETERY"), 0);
  game.tap("_retryBtn");
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("result.button button=retry") > 0; }, 10), 0);
  stage.reset();
  scene = nullptr;
  ASSERT_GT(game.framesUntil([&] { return bool(scene = game.settled<GameScene>()); }, 600), 0);
  stage = std::dynamic_pointer_cast<C>(scene->stage());
  ASSERT_TRUE(stage);
  EXPECT_EQ(tracedSinceEntry("play.music_fade ms=500"), 1);
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_CEMETERY fade=1000"), 1);
  EXPECT_EQ(step(), C::STEP_TAIKI);
  EXPECT_EQ(stage->bgmChangeFlg, 0);
}

}  // namespace
