// Stage 6 (the hero's day off) played through the real play scene and the pointer path, to
// each of its four endings: the charged phone (CLEAR1), the pillow and the board game (both
// BAD1, different stickers) and the cards (BAD2). Also the drawers, the cushion, the charging
// chain's refusals, taps and drops outside the idle step, and the retry start.
#include <gtest/gtest.h>

#include <set>

#include "game/lib/Pro.h"
#include "game/mc/ItemMC.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/ResultPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/TitleScene.h"
#include "game/stage/STAGE_HOLIDAY.h"
#include "support/play_fixture.h"

namespace {

using playfix::Game;
using S = STAGE_HOLIDAY;
constexpr int kStageNo = 6;

class HolidayPlay : public ::testing::Test {
 protected:
  // Stage 6 entered from the select after the tutorial; waits until the cut-in is over and
  // the stage ticks.
  void enter(bool retry = false) {
    if (!game.runtime) {
      game.start();
      ASSERT_TRUE(game.waitScene<TitleScene>());
      Pro& pro = *game.main->pro;
      pro.setStageSelectNo(1);
      pro.tutorialEnd();
      pro._loop();
    }
    game.main->pro->setStageSelectNo(kStageNo);
    game.main->pro->setRetryFlg(retry ? 1 : 0);
    soundMark = game.runtime->fakeSound()->calls().size();
    game.sc().toScene<GameScene>();
    scene = game.waitScene<GameScene>();
    ASSERT_TRUE(scene) << "the play scene did not start";
    stage = std::dynamic_pointer_cast<S>(scene->stage());
    ASSERT_TRUE(stage) << "the play scene does not run stage 6";
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    game.frames(1);
  }

  rt::Clip& clip(const std::string& path) {
    auto c = stage->find<rt::Clip>(path);
    EXPECT_TRUE(c) << path;
    static rt::Clip none;
    return c ? *c : none;
  }
  int step() const { return stage->getAnimStat(); }
  int playsSinceEntry(const std::string& sound) {
    int n = 0;
    auto& calls = game.runtime->fakeSound()->calls();
    for (std::size_t i = soundMark; i < calls.size(); ++i)
      if (calls[i].what == "play" && calls[i].sound == sound) ++n;
    return n;
  }
  rt::Point centreOf(const std::string& path) {
    rt::Rect b = clip(path).boundsIn(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }

  // A finger's tap at the middle of a clip; the tick after it acts on it.
  void tap(const std::string& path) {
    rt::Point p = centreOf(path);
    game.driver->press(p.x, p.y);
    game.frames(1);
    game.driver->release(p.x, p.y);
    game.runtime->advanceMs(2);
    game.frames(1);
  }
  // The item popup that a tap asked for: it opens, and is closed again by its button.
  void closeItemPopup() {
    auto pop = scene->itemGetPopup();
    ASSERT_TRUE(pop);
    ASSERT_EQ(pop->getIsStat(), 1) << "the item popup is open";
    game.frames(12);
    rt::Rect cb = pop->findPath("_dialogMC._closeBtn")->boundsIn(nullptr);
    game.driver->press(cb.x + cb.width / 2, cb.y + cb.height / 2);
    game.frames(1);
    game.driver->release(cb.x + cb.width / 2, cb.y + cb.height / 2);
    game.runtime->advanceMs(2);
    ASSERT_GT(game.framesUntil([&] { return pop->getIsStat() == 0; }, 60), 0);
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0);
    game.frames(1);
  }
  void take(const std::string& area, int item) {
    tap(area);
    ASSERT_EQ(scene->itemGetPopup() ? scene->itemGetPopup()->getIsStat() : 0, 1) << area << " gave no item";
    closeItemPopup();
    ASSERT_GT(slotOf(item), 0) << "item " << item << " is in the bar";
  }
  static std::string tagOf(int item) { return "ITEM_BMP_HOLIDAY_" + std::to_string(item); }
  int slotOf(int item) {
    for (int i = 1; i <= GameScene::ITEM_MAX; ++i) {
      auto& s = scene->slot(i);
      if (s && s->itemTag == tagOf(item)) return i;
    }
    return 0;
  }
  // Picks an item up from the bar and lets it go so that the dragged item (50 units above the
  // finger) lands at the middle of `path`.
  void dropOn(int item, const std::string& path) {
    rt::Point p = centreOf(path);
    dropAt(item, p.x, p.y);
  }
  void dropAt(int item, double x, double y) {
    int n = slotOf(item);
    ASSERT_GT(n, 0) << "item " << item << " is not in the bar";
    rt::Rect b = scene->slot(n)->boundsIn(nullptr);
    double sx = b.x + b.width / 2, sy = b.y + b.height / 2;
    double fx = x, fy = y + 50;
    game.driver->press(sx, sy);
    game.frames(1);
    for (int i = 1; i <= 6; ++i) {
      game.driver->move(sx + (fx - sx) * i / 6, sy + (fy - sy) * i / 6);
      game.frames(1);
    }
    game.driver->release(fx, fy);
    game.runtime->advanceMs(2);
    game.frames(1);
  }
  void waitStep(int s, int max = 600) {
    ASSERT_GT(game.framesUntil([&] { return step() == s; }, max), 0) << "step " << s << " not reached";
  }

  // The cable out of the left drawer and plugged into the socket, the pillow and the flat
  // phone taken.
  void plugCableAndTakePhone() {
    tap("_hikidasiLeftHitAreaMC");
    ASSERT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN_CABLE);
    take("_hikidasiLeftHitAreaMC", S::ITEM_NO_CABLE);
    dropOn(S::ITEM_NO_CABLE, "_konsentoHitAreaMC");
    ASSERT_EQ(stage->getCableSetFlg(), 1);
    take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
    take("_makuraHitAreaMC", S::ITEM_NO_SUMAHO_KIRE);
  }

  // The ending reported once, recorded by the play data with exactly these stickers owned.
  void expectEnding(const std::string& tag, std::set<int> stickers) {
    ASSERT_GT(game.framesUntil([&] { return game.traceCount("play.ending tag=" + tag) > 0; }, 900), 0)
        << tag << " not reported";
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(game.traceCount("play.ending"), 1);
    EXPECT_EQ(game.traceCount("pro.ending stage=6 tag=" + tag), 1);
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, k), stickers.count(k) ? 100 : 0) << "sticker " << k;
    ASSERT_TRUE(scene->result());
    EXPECT_EQ(scene->result()->endTag, tag);
    // The result screen shows this ending's own picture.
    const std::string picture = (tag[0] == 'C' ? "ClearMC_HOLIDAY_" : "BadMC_HOLIDAY_") + tag.substr(tag.size() - 1);
    EXPECT_GT(game.framesUntil([&] { return game.traceCount("animation=" + picture) > 0; }, game.main->fps * 2), 0)
        << picture;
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

  Game game;
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<S> stage;
  std::size_t soundMark = 0;
};

TEST_F(HolidayPlay, ChargedPhoneOnTheHeroIsClear1WithSticker4) {
  enter();
  EXPECT_EQ(step(), S::STEP_TAIKI) << "no opening";
  EXPECT_FALSE(clip("_sumahoChargeHitAreaMC").visible());
  EXPECT_TRUE(clip("_sumahoKireMC").visible());

  // The flat phone on the socket's cable end before the cable is in: back to the bar.
  tap("_hikidasiLeftHitAreaMC");
  take("_hikidasiLeftHitAreaMC", S::ITEM_NO_CABLE);
  take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
  EXPECT_FALSE(clip("_makuraMC").visible());
  EXPECT_TRUE(clip("_makuraHitAreaMC").visible());
  take("_makuraHitAreaMC", S::ITEM_NO_SUMAHO_KIRE);
  EXPECT_FALSE(clip("_makuraHitAreaMC").visible()) << "the pillow spot is done with";
  EXPECT_FALSE(clip("_sumahoKireMC").visible());
  dropOn(S::ITEM_NO_SUMAHO_KIRE, "_konsentoSentanHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_HOLIDAY_3"), 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);

  // The cable into the socket: used up, silently, the step stays idle.
  int husuma = playsSinceEntry("SE_HUSUMA_OPEN") + playsSinceEntry("SE_HUSUMA_CLOSE");
  dropOn(S::ITEM_NO_CABLE, "_konsentoHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_HOLIDAY_2"), 1);
  EXPECT_EQ(stage->getCableSetFlg(), 1);
  EXPECT_TRUE(clip("_cableConectMC").visible());
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(playsSinceEntry("SE_HUSUMA_OPEN") + playsSinceEntry("SE_HUSUMA_CLOSE"), husuma);

  // Now on the cable's end it charges; meanwhile taps and drops are lost.
  dropOn(S::ITEM_NO_SUMAHO_KIRE, "_konsentoSentanHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SUMAHO_CHARGE);
  EXPECT_TRUE(clip("_sumahoChargeMC").visible());
  EXPECT_TRUE(clip("_sumahoChargeMC").isPlaying());
  tap("_hikidasiRightHitAreaMC");
  EXPECT_EQ(stage->getHikidasiRightFlg(), 0) << "a tap while charging is lost";
  dropOn(S::ITEM_NO_MAKURA, "_shHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_HOLIDAY_1"), 1) << "no drop while charging";
  EXPECT_TRUE(clip("_shTaikiMC").visible());
  waitStep(S::STEP_TAIKI, 200);
  EXPECT_EQ(stage->getHikidasiRightFlg(), 0) << "and it does not act later either";
  auto& charge = clip("_sumahoChargeMC");
  EXPECT_EQ(charge.currentFrame(), charge.totalFrames());
  EXPECT_TRUE(charge.visible()) << "the phone stays on the cable";
  EXPECT_TRUE(clip("_sumahoChargeHitAreaMC").visible());
  EXPECT_GE(playsSinceEntry("SE_SUMAHO_VIBE"), 1);
  game.frames(5);
  EXPECT_EQ(step(), S::STEP_TAIKI);

  take("_sumahoChargeHitAreaMC", S::ITEM_NO_SUMAHO_SUMI);
  EXPECT_FALSE(clip("_sumahoChargeHitAreaMC").visible());
  EXPECT_FALSE(clip("_sumahoChargeMC").visible());

  dropOn(S::ITEM_NO_SUMAHO_SUMI, "_shHitAreaMC");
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
  EXPECT_EQ(playsSinceEntry("SE_HUKURO"), 0);
}

TEST_F(HolidayPlay, PillowOnTheHeroSendsHimToBedBad1WithSticker1) {
  enter();
  take("_makuraHitAreaMC", S::ITEM_NO_MAKURA);
  dropOn(S::ITEM_NO_MAKURA, "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_MAKURA_START);
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_shMakuraEndFadeMC").visible());
  EXPECT_EQ(game.main->pro->getStickerStatLocal(kStageNo, 1), 0) << "queued, owned only at the ending";

  // He crawls into bed: the futon goes and the pillow is back, with its sound.
  ASSERT_GT(game.framesUntil([&] { return clip("_shMakuraEndFadeMC").currentLabel() == "NERU_START"; }, 300), 0);
  EXPECT_FALSE(clip("_hutonTaikiMC").visible());
  EXPECT_TRUE(clip("_makuraMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_HUTOIN_IN"), 1);
  expectNight(false);

  ASSERT_GT(untilBlackCleared(), 0);
  expectNight(true);
  EXPECT_FALSE(clip("_shMakuraEndFadeMC").visible());
  EXPECT_TRUE(clip("_shMakuraEndMC").visible());
  EXPECT_EQ(step(), S::STEP_MAKURA_DELAY);
  EXPECT_EQ(playsSinceEntry("SE_HUKURO"), 1);
  expectEnding("BAD1", {1});
  auto& end = clip("_shMakuraEndMC");
  EXPECT_EQ(end.currentFrame(), end.totalFrames()) << "reported at the night scene's last frame";
  EXPECT_GE(playsSinceEntry("SE_HUTON_DOKERU"), 1);
}

TEST_F(HolidayPlay, BoardGameUnderTheCushionIsBad1WithSticker2ThreeSecondsAfterTheBlack) {
  enter();
  // The first tap only pushes the cushion aside; taps while it moves do nothing.
  auto& cushion = clip("_zabutonRightMC");
  EXPECT_FALSE(cushion.isPlaying());
  tap("_zabutonHitAreaMC");
  EXPECT_TRUE(cushion.isPlaying());
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  tap("_zabutonHitAreaMC");
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1) << "a tap while it moves";
  EXPECT_TRUE(clip("_bodogeTaikiMC").visible());
  ASSERT_GT(game.framesUntil([&] { return !cushion.isPlaying(); }, 100), 0);
  EXPECT_EQ(cushion.currentFrame(), cushion.totalFrames());
  take("_zabutonHitAreaMC", S::ITEM_NO_LIFEGAME);
  EXPECT_FALSE(clip("_bodogeTaikiMC").visible());
  EXPECT_FALSE(clip("_zabutonHitAreaMC").visible());

  dropOn(S::ITEM_NO_LIFEGAME, "_shHitAreaMC");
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
  EXPECT_GE(playsSinceEntry("SE_ROULETTE"), 3) << "the map's three roulette labels";
  EXPECT_EQ(step(), S::STEP_BODOGE_DELAY);
  EXPECT_EQ(playsSinceEntry("SE_HUKURO"), 1);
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
  dropOn(S::ITEM_NO_TRANP, "_shHitAreaMC");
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
  EXPECT_EQ(playsSinceEntry("SE_TRUMP_KUZURE"), 1) << "the card house falls before the result";
  EXPECT_EQ(playsSinceEntry("SE_HUKURO"), 1);
}

TEST_F(HolidayPlay, DrawersOpenAndShutAndTheCableIsTakenOnce) {
  enter();
  // Right drawer: open, shut, open, shut, and nothing in it.
  for (int i = 0; i < 4; ++i) {
    tap("_hikidasiRightHitAreaMC");
    EXPECT_EQ(stage->getHikidasiRightFlg(), (i + 1) % 2);
    EXPECT_EQ(clip("_benkyoDeskMC._hikidasiRightMC").visible(), i % 2 == 0);
  }
  EXPECT_EQ(playsSinceEntry("SE_HUSUMA_OPEN"), 2);
  EXPECT_EQ(playsSinceEntry("SE_HUSUMA_CLOSE"), 2);
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);

  // Left drawer: opens with the cable in it, a tap takes the cable (no drawer sound), the
  // next shuts it, and opened again it is empty.
  tap("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN_CABLE);
  EXPECT_TRUE(clip("_benkyoDeskMC._cableMC").visible());
  tap("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(playsSinceEntry("SE_HUSUMA_OPEN"), 3) << "taking the cable makes no drawer sound";
  EXPECT_EQ(playsSinceEntry("SE_HUSUMA_CLOSE"), 2);
  closeItemPopup();
  ASSERT_GT(slotOf(S::ITEM_NO_CABLE), 0);
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_OPEN);
  EXPECT_TRUE(clip("_benkyoDeskMC._hikidasiLeftMC").visible());
  EXPECT_FALSE(clip("_benkyoDeskMC._cableMC").visible());
  tap("_hikidasiLeftHitAreaMC");
  EXPECT_EQ(stage->getHikidasiLeftFlg(), S::HIKIDASI_CLOSE);
  EXPECT_FALSE(clip("_benkyoDeskMC._hikidasiLeftMC").visible());
  tap("_hikidasiLeftHitAreaMC");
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
    dropOn(c.item, c.where);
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
