// Stage 6 (the hero's day off) played through the real play scene and the pointer path, to
// each of its four endings: the charged phone (CLEAR1), the pillow and the board game (both
// BAD1, different stickers) and the cards (BAD2). Also the drawers, the cushion, the charging
// chain's refusals, taps and drops outside the idle step, and the retry start.
#include <gtest/gtest.h>

#include <set>

#include "game/stage/STAGE_HOLIDAY.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_HOLIDAY;
constexpr int kStageNo = 6;

class HolidayPlay : public playfix::StageItemPlay<S, kStageNo, 4> {
 protected:
  void take(const std::string& area, int item) {
    tapObject(area);
    ASSERT_EQ(scene->itemGetPopup() ? scene->itemGetPopup()->getIsStat() : 0, 1) << area << " gave no item";
    closeItemPopup();
    ASSERT_GT(slotOf(item), 0) << "item " << item << " is in the bar";
  }
  void waitStep(int s, int max = 600) { StageItemPlay::waitStep(s, max); }

  // The cable out of the left drawer and plugged into the socket, the pillow and the flat
  // phone taken.
  void plugCableAndTakePhone() {
    tapObject("_hikidasiLeftHitAreaMC");
    ASSERT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN_CABLE);
    take("_hikidasiLeftHitAreaMC", S::ITEM_NO_CABLE);
    dropItemOn(S::ITEM_NO_CABLE, "_konsentoHitAreaMC");
    ASSERT_EQ(stage->getCableSetFlg(), 1);
    take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
    take("_makuraHitAreaMC", S::ITEM_NO_SUMAHO_KIRE);
  }

  // The ending reported once, recorded by the play data with exactly these stickers owned.
  void expectEnding(const std::string& tag, std::set<int> stickers) {
    waitEnding(tag, 900);
    ASSERT_TRUE(scene->result()) << "the result screen comes with the ending";
    StageItemPlay::expectEnding(tag, stickers);
    // The result screen shows this ending's own picture.
    expectResultPicture(tag, (tag[0] == 'C' ? "ClearMC_HOLIDAY_" : "BadMC_HOLIDAY_") + tag.substr(tag.size() - 1));
  }
  void expectNight(bool night) {
    EXPECT_EQ(clip("_windowHiruMC").visible(), !night);
    EXPECT_EQ(clip("_tokeiHiruMC").visible(), !night);
    EXPECT_EQ(clip("_windowYoruMC").visible(), night);
    EXPECT_EQ(clip("_tokeiYoruMC").visible(), night);
    EXPECT_EQ(clip("_yoruFilterMC").visible(), night);
  }
  // Frames from now until the fade layer has gone again after a full black.
  int untilBlackCleared() {
    if (game.framesUntil([&] { return clip("_fadeMC").visible() && clip("_fadeMC").alpha() >= 1; }, 600) < 0)
      return -1;
    return game.framesUntil([&] { return !clip("_fadeMC").visible(); }, 200);
  }

};

TEST_F(HolidayPlay, ChargedPhoneOnTheHeroIsClear1WithSticker4) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI) << "no opening";
  EXPECT_FALSE(clip("_sumahoChargeHitAreaMC").visible());
  EXPECT_TRUE(clip("_sumahoKireMC").visible());

  // The flat phone on the socket's cable end before the cable is in: back to the bar.
  tapObject("_hikidasiLeftHitAreaMC");
  take("_hikidasiLeftHitAreaMC", S::ITEM_NO_CABLE);
  take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
  EXPECT_FALSE(clip("_makuraMC").visible());
  EXPECT_TRUE(clip("_makuraHitAreaMC").visible());
  take("_makuraHitAreaMC", S::ITEM_NO_SUMAHO_KIRE);
  EXPECT_FALSE(clip("_makuraHitAreaMC").visible()) << "the pillow spot is done with";
  EXPECT_FALSE(clip("_sumahoKireMC").visible());
  dropItemOn(S::ITEM_NO_SUMAHO_KIRE, "_konsentoSentanHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_HOLIDAY_3"), 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);

  // The cable into the socket: used up, silently, the step stays idle.
  int husuma = callsSinceEntry("play", "SE_HUSUMA_OPEN") + callsSinceEntry("play", "SE_HUSUMA_CLOSE");
  dropItemOn(S::ITEM_NO_CABLE, "_konsentoHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_HOLIDAY_2"), 1);
  EXPECT_EQ(stage->getCableSetFlg(), 1);
  EXPECT_TRUE(clip("_cableConectMC").visible());
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(callsSinceEntry("play", "SE_HUSUMA_OPEN") + callsSinceEntry("play", "SE_HUSUMA_CLOSE"), husuma);

  // Now on the cable's end it charges; meanwhile taps and drops are lost.
  dropItemOn(S::ITEM_NO_SUMAHO_KIRE, "_konsentoSentanHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SUMAHO_CHARGE);
  EXPECT_TRUE(clip("_sumahoChargeMC").visible());
  EXPECT_TRUE(clip("_sumahoChargeMC").isPlaying());
  tapObject("_hikidasiRightHitAreaMC");
  EXPECT_EQ(stage->getHikidasiRightFlg(), 0) << "a tap while charging is lost";
  dropItemOn(S::ITEM_NO_MAKURA, "_shHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_HOLIDAY_1"), 1) << "no drop while charging";
  EXPECT_TRUE(clip("_shTaikiMC").visible());
  waitStep(S::STEP_TAIKI, 200);
  EXPECT_EQ(stage->getHikidasiRightFlg(), 0) << "and it does not act later either";
  auto& charge = clip("_sumahoChargeMC");
  EXPECT_EQ(charge.currentFrame(), charge.totalFrames());
  EXPECT_TRUE(charge.visible()) << "the phone stays on the cable";
  EXPECT_TRUE(clip("_sumahoChargeHitAreaMC").visible());
  EXPECT_GE(callsSinceEntry("play", "SE_SUMAHO_VIBE"), 1);
  game.frames(5);
  EXPECT_EQ(step(), S::STEP_TAIKI);

  take("_sumahoChargeHitAreaMC", S::ITEM_NO_SUMAHO_SUMI);
  EXPECT_FALSE(clip("_sumahoChargeHitAreaMC").visible());
  EXPECT_FALSE(clip("_sumahoChargeMC").visible());

  dropItemOn(S::ITEM_NO_SUMAHO_SUMI, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SUMAHO_START);
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_shSumahoFadeMC").visible());
  game.frames(1);
  EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
  ASSERT_GT(game.framesUntil([&] { return clip("_clearEndMC").visible(); }, 300), 0);
  EXPECT_TRUE(clip("_fadeMC").visible()) << "the CLEAR scene comes in the black";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SUMAHO_DELAY; }, 100), 0);
  EXPECT_TRUE(clip("_clearEndMC._shClearMC").isPlaying());
  expectEnding("CLEAR1", {4});
  expectNight(false);
  EXPECT_EQ(callsSinceEntry("play", "SE_HUKURO"), 0);
}

TEST_F(HolidayPlay, PillowOnTheHeroSendsHimToBedBad1WithSticker1) {
  enter();
  take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
  dropItemOn(S::ITEM_NO_MAKURA, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_MAKURA_START);
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_shMakuraEndFadeMC").visible());
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, 1), 0) << "queued, owned only at the ending";

  // He crawls into bed: the futon goes and the pillow is back, with its sound.
  ASSERT_GT(game.framesUntil([&] { return clip("_shMakuraEndFadeMC").currentLabel() == "NERU_START"; }, 300), 0);
  EXPECT_FALSE(clip("_hutonTaikiMC").visible());
  EXPECT_TRUE(clip("_makuraMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_HUTOIN_IN"), 1);
  expectNight(false);

  ASSERT_GT(untilBlackCleared(), 0);
  expectNight(true);
  EXPECT_FALSE(clip("_shMakuraEndFadeMC").visible());
  EXPECT_TRUE(clip("_shMakuraEndMC").visible());
  EXPECT_EQ(step(), S::STEP_MAKURA_DELAY);
  EXPECT_EQ(callsSinceEntry("play", "SE_HUKURO"), 1);
  expectEnding("BAD1", {1});
  auto& end = clip("_shMakuraEndMC");
  EXPECT_EQ(end.currentFrame(), end.totalFrames()) << "reported at the night scene's last frame";
  EXPECT_GE(callsSinceEntry("play", "SE_HUTON_DOKERU"), 1);
}

TEST_F(HolidayPlay, BoardGameUnderTheCushionIsBad1WithSticker2ThreeSecondsAfterTheBlack) {
  enter();
  // The first tap only pushes the cushion aside; taps while it moves do nothing.
  auto& cushion = clip("_zabutonRightMC");
  EXPECT_FALSE(cushion.isPlaying());
  tapObject("_zabutonHitAreaMC");
  EXPECT_TRUE(cushion.isPlaying());
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  tapObject("_zabutonHitAreaMC");
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1) << "a tap while it moves";
  EXPECT_TRUE(clip("_bodogeTaikiMC").visible());
  ASSERT_GT(game.framesUntil([&] { return !cushion.isPlaying(); }, 100), 0);
  EXPECT_EQ(cushion.currentFrame(), cushion.totalFrames());
  take("_zabutonHitAreaMC", S::ITEM_NO_LIFEGAME);
  EXPECT_FALSE(clip("_bodogeTaikiMC").visible());
  EXPECT_FALSE(clip("_zabutonHitAreaMC").visible());

  dropItemOn(S::ITEM_NO_LIFEGAME, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_BODOGE_START);
  auto& map = clip("_bodogeFadeMC");
  EXPECT_TRUE(map.isPlaying());
  EXPECT_FALSE(map.visible()) << "the map shows itself later";
  ASSERT_GT(game.framesUntil([&] { return map.visible(); }, 60), 0);
  EXPECT_EQ(map.currentFrame(), 29);
  ASSERT_GT(untilBlackCleared(), 0);
  expectNight(true);
  EXPECT_FALSE(map.visible());
  EXPECT_FALSE(clip("_shBodogeEndFadeMC").visible());
  EXPECT_TRUE(clip("_shBodogeEndMC").visible());
  EXPECT_TRUE(clip("_bodogeFadeAtoMC").visible());
  EXPECT_FALSE(clip("_bodogeFadeAtoMC").isPlaying()) << "the night picture stands still";
  EXPECT_GE(callsSinceEntry("play", "SE_ROULETTE"), 3) << "the map's three roulette labels";
  EXPECT_EQ(step(), S::STEP_BODOGE_DELAY);
  EXPECT_EQ(callsSinceEntry("play", "SE_HUKURO"), 1);
  const int fps = game.main->fps;
  int waited = game.framesUntil([&] { return game.traceCount("play.ending") > 0; }, fps * 4);
  EXPECT_EQ(waited, fps * 3);
  expectEnding("BAD1", {2});
}

TEST_F(HolidayPlay, CardsOnTheHeroBuildACardHouseBad2WithSticker3) {
  enter();
  take("_trumpHitAreaMC", S::ITEM_NO_TRANP);
  EXPECT_FALSE(clip("_trumpTaikiMC").visible());
  EXPECT_FALSE(clip("_trumpHitAreaMC").visible());
  dropItemOn(S::ITEM_NO_TRANP, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_TRUMP_START);
  auto& house = clip("_trumpFadeMC");
  ASSERT_GT(game.framesUntil([&] { return house.visible(); }, 100), 0);
  EXPECT_EQ(house.currentFrame(), 71);
  ASSERT_GT(untilBlackCleared(), 0);
  expectNight(true);
  EXPECT_FALSE(house.visible());
  EXPECT_TRUE(clip("_trumpFadeAtoMC").visible());
  EXPECT_TRUE(clip("_shTrumpEndMC").isPlaying());
  EXPECT_EQ(step(), S::STEP_TRUMP_DELAY);
  expectEnding("BAD2", {3});
  EXPECT_EQ(callsSinceEntry("play", "SE_TRUMP_KUZURE"), 1) << "the card house falls before the result";
  EXPECT_EQ(callsSinceEntry("play", "SE_HUKURO"), 1);
}

TEST_F(HolidayPlay, DrawersOpenAndShutAndTheCableIsTakenOnce) {
  enter();
  // Right drawer: open, shut, open, shut, and nothing in it.
  for (int i = 0; i < 4; ++i) {
    tapObject("_hikidasiRightHitAreaMC");
    EXPECT_EQ(stage->getHikidasiRightFlg(), (i + 1) % 2);
    EXPECT_EQ(clip("_benkyoDeskMC._hikidasiRightMC").visible(), i % 2 == 0);
  }
  EXPECT_EQ(callsSinceEntry("play", "SE_HUSUMA_OPEN"), 2);
  EXPECT_EQ(callsSinceEntry("play", "SE_HUSUMA_CLOSE"), 2);
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);

  // Left drawer: opens with the cable in it, a tap takes the cable (no drawer sound), the
  // next shuts it, and opened again it is empty.
  tapObject("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN_CABLE);
  EXPECT_TRUE(clip("_benkyoDeskMC._cableMC").visible());
  tapObject("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(callsSinceEntry("play", "SE_HUSUMA_OPEN"), 3) << "taking the cable makes no drawer sound";
  EXPECT_EQ(callsSinceEntry("play", "SE_HUSUMA_CLOSE"), 2);
  closeItemPopup();
  ASSERT_GT(slotOf(S::ITEM_NO_CABLE), 0);
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN);
  EXPECT_TRUE(clip("_benkyoDeskMC._hikidasiLeftMC").visible());
  EXPECT_FALSE(clip("_benkyoDeskMC._cableMC").visible());
  tapObject("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_CLOSE);
  EXPECT_FALSE(clip("_benkyoDeskMC._hikidasiLeftMC").visible());
  tapObject("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN);
  EXPECT_FALSE(clip("_benkyoDeskMC._cableMC").visible()) << "no second cable";
}

TEST_F(HolidayPlay, ItemsOnTheWrongTargetReturnToTheBar) {
  enter();
  plugCableAndTakePhone();
  take("_trumpHitAreaMC", S::ITEM_NO_TRANP);
  struct Case {
    int item;
    const char* where;
  } cases[] = {
      {S::ITEM_NO_MAKURA, "_konsentoHitAreaMC"},        // the pillow on the socket
      {S::ITEM_NO_SUMAHO_KIRE, "_shHitAreaMC"},         // the flat phone on the hero
      {S::ITEM_NO_TRANP, "_bedMC"},                     // the cards on the bed
      {S::ITEM_NO_MAKURA, "_windowHiruMC"},             // the pillow on the window
      {S::ITEM_NO_SUMAHO_KIRE, "_konsentoHitAreaMC"},   // the flat phone on the socket itself
  };
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.where);
    dropItemOn(c.item, c.where);
    EXPECT_EQ(game.traceCount("play.item_returned"), ++n);
    EXPECT_GT(slotOf(c.item), 0);
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_TRUE(clip("_shTaikiMC").visible());
  }
  EXPECT_EQ(game.traceCount("play.item_used"), 1) << "only the cable, on the socket";
  EXPECT_EQ(stage->getCableSetFlg(), 1) << "the cable stays plugged in";
}

TEST_F(HolidayPlay, RetryStartsInTheIdleStepLikeAFirstEntry) {
  enter();
  take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(slotOf(S::ITEM_NO_MAKURA), 0) << "a fresh bar";
  EXPECT_TRUE(clip("_makuraMC").visible());
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_CLOSE);
  expectNight(false);
  // Taps act at once.
  take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
}

}  // namespace
