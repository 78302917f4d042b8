// Stage 9 (the coffee-cup ride again, with the binoculars) played through the real play scene
// and the real pointer path: the coin out of the purple balloon, into the binoculars, the
// Ferris wheel turning in the close-up, the rabbit tapped on wagon 12 and seated for CLEAR1;
// the stuffed toy seated for BAD2; the lonely ride with its fade for BAD1; the close-up's
// rules (coin slot, wheel, closing); the drops and taps the stage refuses; and the retry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mc/SogankyoUpMC.h"
#include "game/stage/STAGE_YUENTI2.h"
#include "support/balloons.h"

namespace {

using Y = STAGE_YUENTI2;

constexpr int STAGE_NO = 9;
constexpr int FADE_IN = 10000, FADE_OUT = 10001, FADE_DELAY = 10002;
const char* const RABBIT = "ITEM_BMP_YUENTI2_1";
const char* const TOY = "ITEM_BMP_YUENTI2_2";
const char* const COIN = "ITEM_BMP_YUENTI2_3";

using playfix::kBalloonArea;
using playfix::kBalloonPop;
using playfix::kBalloonShown;

class Yuenti2Play : public playfix::BalloonPlay<Y, STAGE_NO> {
 protected:
  // Stage 9 entered from the select after the tutorial; the cut-in is over when this returns
  // (on retry there is none).
  void enter(bool retry = false) {
    enterPastCutIn(retry);
    ASSERT_EQ(step(), Y::STEP_TAIKI);
  }

  SogankyoUpMC& up() { return *stage->closeUp(); }
  rt::DisplayObject& upPart(const std::string& path) {
    auto p = up().findPath(path);
    EXPECT_TRUE(p) << path;
    static rt::Clip none;
    return p ? *p : none;
  }
  rt::DisplayObject& rabbitArea() { return *up().wagon(12)->findPath("_mc._hitAreaMC"); }


  // Purple pops, the coin falls and lands, is tapped and lands in the bar.
  void getCoin() {
    pop(2);
    EXPECT_EQ(stage->getCoinFallFlg(), 1);
    EXPECT_TRUE(clip("_coinFallMC").visible());
    EXPECT_FALSE(clip("_coinHitAreaMC").visible()) << "not while it falls";
    ASSERT_GT(game.framesUntil([&] { return stage->getCoinFallFlg() == 0; }, 60), 0);
    EXPECT_TRUE(clip("_coinHitAreaMC").visible());
    EXPECT_EQ(playsSinceEntry("SE_OKANE_DROP"), 1) << "the coin lands with its sound";
    tapObject("_coinHitAreaMC");
    EXPECT_FALSE(clip("_coinHitAreaMC").visible());
    EXPECT_FALSE(clip("_coinFallMC").visible());
    closeItemPopupFor(COIN);
  }
  void openByEyepiece() {
    int heard = playsSinceEntry("SE_BUTTON");
    tapObject("_sougankyoHitAreaMC");
    ASSERT_EQ(up().getStat(), 1);
    EXPECT_EQ(stage->getPopUpFlg(), 1);
    EXPECT_TRUE(up().visible());
    EXPECT_EQ(playsSinceEntry("SE_BUTTON"), heard + 1);
  }
  // The coin goes into the open view's slot; the wheel shows when the slot clip ends.
  void insertCoin() {
    dropItemAt(COIN, centreOf(upPart("_coinMC")));
    ASSERT_EQ(tracedSinceEntry(std::string("play.item_used tag=") + COIN), 1);
    EXPECT_EQ(up().getCoinInFlg(), 1);
    ASSERT_GT(game.framesUntil([&] { return up().getCoinInFlg() == 2; }, 60), 0);
    EXPECT_EQ(playsSinceEntry("SE_OKANE_IN"), 1);
    EXPECT_FALSE(upPart("_coinMC").visible());
    EXPECT_TRUE(upPart("_kanransyaMC").visible());
  }
  void closeView() {
    int heard = playsSinceEntry("SE_BUTTON");
    tapAt(centreOf(upPart("_buttonAnimMC._closeBtnMC")));
    EXPECT_EQ(up().getStat(), 0);
    EXPECT_EQ(playsSinceEntry("SE_BUTTON"), heard + 1);
    EXPECT_EQ(stage->getPopUpFlg(), 0) << "cleared in the tick that closed it";
    ASSERT_GT(game.framesUntil([&] { return !up().visible(); }, 60), 0);
    EXPECT_EQ(up().currentFrame(), SogankyoUpMC::FRAME_CLOSED);
  }
  // Coin in, wheel watched until wagon 12 is well in view, the rabbit tapped; the view
  // stays open behind the item popup.
  void getRabbit() {
    getCoin();
    openByEyepiece();
    insertCoin();
    ASSERT_GT(game.framesUntil([&] { return up().wagonRotation(12) <= 15; }, 400), 0);
    ASSERT_TRUE(up().wagon(12)->visible());
    tapAt(centreOf(rabbitArea()));
    EXPECT_EQ(up().getStat(), 1) << "the view stays open behind the popup";
    EXPECT_EQ(up().wagon(12)->find<rt::Clip>("_mc")->currentFrame(), 2) << "the rabbit left its wagon";
    closeItemPopupFor(RABBIT);
    closeView();
  }
  void seatRabbit() {
    dropItemAt(RABBIT, centreOf(*stage->heroClip()));
    ASSERT_EQ(stage->getUsagiRideFlg(), 1);
    EXPECT_FALSE(startBtn().visible()) << "not while he climbs in";
    ASSERT_GT(game.framesUntil([&] { return stage->getUsagiRideFlg() == 2; }, 200), 0);
    EXPECT_TRUE(startBtn().visible());
  }
  void takeToy() {
    tapObject("_usagiNuigurumiHitAreaMC");
    EXPECT_FALSE(clip("_usagiNuigurumiHitAreaMC").visible());
    EXPECT_EQ(clip("_mobuNuigurumiMC").currentFrame(), 2);
    closeItemPopupFor(TOY);
  }
  void seatToy() {
    dropItemAt(TOY, centreOf(*stage->heroClip()));
    ASSERT_EQ(stage->getNuigurumiRideFlg(), 1);
    EXPECT_TRUE(clip("_shNuigurumiMC").visible());
    EXPECT_TRUE(clip("_usagiNuigurumiCupHitAreaMC").visible());
  }
  int stickerLocal(int k) { return game.main->pro->getStickerStatLocal(STAGE_NO, k); }

};

TEST_F(Yuenti2Play, StartsWithBalloonsTheToyTheBinocularsAndTheClosedView) {
  enter();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(clip(kBalloonArea[n]).visible()) << n;
    EXPECT_TRUE(clip(kBalloonShown[n]).isPlaying()) << n;
    EXPECT_FALSE(clip(kBalloonPop[n]).visible()) << n;
  }
  EXPECT_TRUE(clip("_shNoUsagiMC").visible());
  EXPECT_EQ(stage->heroClip().get(), &clip("_shNoUsagiMC"));
  EXPECT_FALSE(clip("_shNuigurumiMC").visible());
  EXPECT_EQ(clip("_mobuNuigurumiMC").currentFrame(), 1) << "the guest holds the toy";
  EXPECT_TRUE(clip("_usagiNuigurumiHitAreaMC").visible());
  EXPECT_FALSE(clip("_usagiNuigurumiCupHitAreaMC").visible());
  EXPECT_FALSE(clip("_coinHitAreaMC").visible());
  EXPECT_FALSE(clip("_coinFallMC").visible());
  EXPECT_TRUE(clip("_sougankyoHitAreaMC").visible());
  EXPECT_FALSE(clip("_sogankyoMC").mouseEnabled()) << "the binoculars themselves wait for the coin";
  EXPECT_FALSE(up().visible());
  EXPECT_EQ(up().getStat(), 0);
  EXPECT_FALSE(upPart("_kanransyaMC").visible());
  EXPECT_EQ(up().getKanranHankei(), 330);
  EXPECT_EQ(up().wagonRotation(1), 360);
  EXPECT_EQ(up().wagonRotation(12), 112.5);
  EXPECT_EQ(up().wagonRotation(16), 22.5);
  // The view lies above the start button.
  EXPECT_GT(stage->childIndex(stage->closeUp().get()), stage->childIndex(&startBtn()));
  EXPECT_TRUE(startBtn().visible());
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_YUENTI fade=200"), 1) << "the stage's own music";
}

TEST_F(Yuenti2Play, RabbitFromTheWheelSeatedThenStartIsClear1WithSticker2) {
  enter();
  pop(1);  // the left guest's balloon is gone; the right one's rises at CLEAR
  getRabbit();
  seatRabbit();
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_used tag=") + RABBIT), 1);
  EXPECT_FALSE(clip("_shNoUsagiMC").visible());
  EXPECT_TRUE(clip("_shUsagiMC").visible());

  pressStart();
  ASSERT_EQ(step(), Y::STEP_CLEAR_DELAY);
  EXPECT_EQ(playsSinceEntry("SE_START_BTN"), 1);
  for (const char* on : {"_shClearMC", "_mobuCenterClearMC", "_mobuLeftClearMC", "_mobuRightClearMC",
                         "_mobuPinkCupSpinMC", "_mobuBlueCupSpinMC", "_mobuFlashMC"}) {
    EXPECT_TRUE(clip(on).visible()) << on;
    EXPECT_TRUE(clip(on).isPlaying()) << on;
  }
  for (const char* off : {"_shUsagiMC", "_mobuCenterTaikiMC", "_mobuLeftDivideMC", "_mobuRightTaikiMC",
                          "_mobuPinkCupMC", "_mobuBlueCupMC", "_balloonYellowUpMC"})
    EXPECT_FALSE(clip(off).visible()) << off;
  EXPECT_TRUE(clip("_balloonOrangeUpMC").visible()) << "still in the guest's hand";
  EXPECT_FALSE(clip("_balloonOrangeUpMC").isPlaying()) << "until the cheer's cue";
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the press";

  ASSERT_GT(game.framesUntil([&] { return clip("_mobuRightClearMC").currentLabel() == "BALLUUN_START"; }, 100), 0);
  game.frames(1);
  EXPECT_TRUE(clip("_balloonOrangeUpMC").isPlaying()) << "it rises at the cue";
  EXPECT_FALSE(clip("_balloonYellowUpMC").isPlaying()) << "the popped one has none";

  int frames = game.framesUntil([&] { return tracedSinceEntry("play.ending tag=CLEAR1") > 0; }, 400);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(stage->getDelayCnt(), game.main->fps * 7);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(tracedSinceEntry("play.ending"), 1);
  EXPECT_EQ(stickerLocal(2), 100);
  EXPECT_EQ(stickerLocal(1), 0);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.fade name=BGM_YUENTI dir=out"), 0) << "the music plays on";
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, "CLEAR1");
}

TEST_F(Yuenti2Play, ToyInTheCupThenStartIsBad2WithSticker1) {
  enter();
  takeToy();
  seatToy();
  EXPECT_TRUE(startBtn().visible());
  pressStart();
  ASSERT_EQ(step(), Y::STEP_NUIGURUMI);
  EXPECT_FALSE(clip("_shNuigurumiMC").visible());
  for (const char* on : {"_shNuigurumiSpinMC", "_mobuPinkCupNuigurumiMC", "_mobuBlueCupNuigurumiMC"}) {
    EXPECT_TRUE(clip(on).visible()) << on;
    EXPECT_TRUE(clip(on).isPlaying()) << on;
  }
  EXPECT_FALSE(clip("_mobuPinkCupMC").visible());
  EXPECT_FALSE(clip("_mobuPinkCupSpinMC").visible());
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u);
  // The toy ride ends with its clip: no fade, no wait.
  auto& spin = clip("_shNuigurumiSpinMC");
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD2") > 0; }, 400), 0);
  EXPECT_EQ(spin.currentFrame(), spin.totalFrames());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_EQ(stickerLocal(1), 100);
  EXPECT_EQ(stickerLocal(2), 0);
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, "BAD2");
}

TEST_F(Yuenti2Play, AloneStartIsBad1WithFadeBlackPauseCrowsAndNoSticker) {
  enter();
  const int fps = game.main->fps;
  pop(2);  // a coin lying about changes nothing
  pressStart();
  ASSERT_EQ(step(), Y::STEP_ZANPO_DELAY);
  EXPECT_TRUE(clip("_shZanpoSpinMC").visible());
  EXPECT_TRUE(clip("_mobuPinkCupSpinMC").visible());
  EXPECT_TRUE(game.main->pro->RESULT_STICKER_ARR.empty()) << "the lonely ride earns no sticker here";

  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_IN; }, 200), fps * 3);
  EXPECT_EQ(stage->getOldAnimStat(), Y::STEP_ZANPO_DELAY);
  EXPECT_EQ(tracedSinceEntry("sound.bgm.fade name=BGM_YUENTI dir=out ms=1000"), 1);
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_DELAY; }, 100), 20) << "the swap on the first black tick";
  EXPECT_TRUE(clip("_zanpoEndMC").visible());
  EXPECT_TRUE(clip("_zanpoEndMC").isPlaying());
  EXPECT_FALSE(clip("_shZanpoSpinMC").isPlaying());
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_OUT; }, 100), fps);
  EXPECT_EQ(game.framesUntil([&] { return step() == Y::STEP_ZANPO_END; }, 100), 20);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_KARASU"), 1);
  int rest = game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 100);
  EXPECT_EQ(rest, int(fps * 2.5));
  EXPECT_EQ(playsSinceEntry("SE_KARASU"), 3);
  EXPECT_EQ(stickerLocal(1), 0);
  EXPECT_EQ(stickerLocal(2), 0);
  ASSERT_TRUE(scene->result());
  EXPECT_EQ(scene->result()->endTag, "BAD1");
}

TEST_F(Yuenti2Play, TheViewShowsTheSlotUntilACoinAndTheWheelTurnsOnlyWhileOpen) {
  enter();
  // Before the coin only the eyepiece opens the view; the binoculars' stand does not.
  rt::Rect stand = clip("_sogankyoMC").boundsIn(nullptr);
  rt::Rect eyepiece = clip("_sougankyoHitAreaMC").boundsIn(nullptr);
  ASSERT_GT(stand.y + stand.height, eyepiece.y + eyepiece.height + 20);
  double sx = stand.x + stand.width / 2, sy = stand.y + stand.height - 10;
  game.driver->press(sx, sy);
  game.frames(1);
  game.driver->release(sx, sy);
  game.runtime->advanceMs(2);
  game.frames(1);
  EXPECT_EQ(up().getStat(), 0);
  EXPECT_EQ(stage->getPopUpFlg(), 0);
  // Opened before any coin: the slot, no wheel; a second open is ignored without a sound.
  openByEyepiece();
  ASSERT_GT(game.framesUntil([&] { return up().currentFrame() == SogankyoUpMC::FRAME_OPEN; }, 40), 0);
  game.frames(3);
  EXPECT_EQ(up().currentFrame(), SogankyoUpMC::FRAME_OPEN) << "it stands in the open pose";
  EXPECT_TRUE(upPart("_coinMC").visible());
  EXPECT_FALSE(upPart("_kanransyaMC").visible());
  int heard = playsSinceEntry("SE_BUTTON");
  up().kakudaiStart();
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), heard);
  closeView();
  openByEyepiece();
  EXPECT_FALSE(upPart("_kanransyaMC").visible()) << "still no wheel";
  closeView();

  // The coin: refused while the view is closed and off the slot; taken on the slot.
  getCoin();
  dropItemAt(COIN, centreOf("_sougankyoHitAreaMC"));
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_returned tag=") + COIN), 1) << "the view is closed";
  openByEyepiece();
  dropItemAt(COIN, centreOf(upPart("_buttonAnimMC._closeBtnMC")));
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_returned tag=") + COIN), 2) << "not on the slot";
  EXPECT_EQ(up().getCoinInFlg(), 0);
  insertCoin();
  EXPECT_TRUE(clip("_sogankyoMC").mouseEnabled()) << "the binoculars take taps now";

  // Half a degree a turning tick; only the wagons near angle 0 are seen.
  double before = up().wagonRotation(12);
  game.frames(10);
  EXPECT_DOUBLE_EQ(up().wagonRotation(12), before - 5);
  for (int i = 1; i <= SogankyoUpMC::WAGON_MAX; ++i) {
    double a = up().wagonRotation(i);
    EXPECT_GT(a, 0) << i;
    EXPECT_LE(a, 360) << i;
    EXPECT_EQ(up().wagon(i)->visible(), a < 30 || a > 330) << i;
  }
  EXPECT_TRUE(up().wagon(1)->isPlaying());

  // Closed, it freezes; reopened, it goes on from the same angles.
  closeView();
  double frozen = up().wagonRotation(12);
  EXPECT_FALSE(up().wagon(1)->isPlaying());
  game.frames(30);
  EXPECT_EQ(up().wagonRotation(12), frozen);
  // Tapped on the binoculars themselves this time.
  tapObject("_sogankyoMC");
  ASSERT_EQ(up().getStat(), 1);
  EXPECT_TRUE(up().wagon(1)->isPlaying());
  EXPECT_EQ(up().wagonRotation(12), frozen);
  game.frames(4);
  EXPECT_DOUBLE_EQ(up().wagonRotation(12), frozen - 2);

  // Out of view, the rabbit's wagon takes no tap.
  ASSERT_FALSE(up().wagon(12)->visible());
  tapAt(centreOf(rabbitArea()));
  EXPECT_EQ(up().getItemNo, 0);
  EXPECT_EQ(up().wagon(12)->find<rt::Clip>("_mc")->currentFrame(), 1);
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);

  // Wagon 12 comes into view at 29.5 degrees, after 166 turning ticks from 112.5.
  ASSERT_GT(game.framesUntil([&] { return up().wagonRotation(12) < 30; }, 400), 0);
  EXPECT_DOUBLE_EQ(up().wagonRotation(12), 29.5);
  EXPECT_TRUE(up().wagon(12)->visible());
  // One position per angle met: the half degrees of (0, 360], and 0 itself, met just before
  // a wagon wraps round.
  EXPECT_LE(up().storedAngleCount(), 721u);
}

// A tap on the close button while the view closes is lost: the next opening stays open.
TEST_F(Yuenti2Play, ATapWhileTheViewClosesIsNotKeptForItsNextOpening) {
  enter();
  openByEyepiece();
  ASSERT_GT(game.framesUntil([&] { return up().currentFrame() == SogankyoUpMC::FRAME_OPEN; }, 40), 0);
  tapAt(centreOf(upPart("_buttonAnimMC._closeBtnMC")));
  ASSERT_EQ(up().getStat(), 0);
  ASSERT_TRUE(up().visible()) << "still closing";
  tapAt(centreOf(upPart("_buttonAnimMC._closeBtnMC")));
  ASSERT_GT(game.framesUntil([&] { return !up().visible(); }, 60), 0);
  openByEyepiece();
  game.frames(3);
  EXPECT_EQ(up().getStat(), 1) << "the view stays open";
  EXPECT_EQ(stage->getPopUpFlg(), 1);
  ASSERT_GT(game.framesUntil([&] { return up().currentFrame() == SogankyoUpMC::FRAME_OPEN; }, 40), 0);
  EXPECT_TRUE(up().visible());
  closeView();
}

TEST_F(Yuenti2Play, RabbitAndToyCannotBeDroppedThroughTheOpenViewAndExcludeEachOther) {
  enter();
  takeToy();
  getCoin();
  openByEyepiece();
  insertCoin();
  ASSERT_GT(game.framesUntil([&] { return up().wagonRotation(12) <= 15; }, 400), 0);
  tapAt(centreOf(rabbitArea()));
  // The popup pauses the stage: the wheel stands still behind it.
  double paused = up().wagonRotation(12);
  game.frames(6);
  EXPECT_EQ(up().wagonRotation(12), paused);
  EXPECT_FALSE(up().wagon(12)->isPlaying());
  closeItemPopupFor(RABBIT);
  ASSERT_EQ(up().getStat(), 1);
  EXPECT_TRUE(up().wagon(12)->isPlaying()) << "resumed after the popup";

  // While the view is open neither goes onto the hero.
  rt::Point hero = centreOf(*stage->heroClip());
  dropItemAt(RABBIT, hero);
  dropItemAt(TOY, hero);
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_returned tag=") + RABBIT), 1);
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_returned tag=") + TOY), 1);
  EXPECT_EQ(stage->getUsagiRideFlg(), 0);
  EXPECT_EQ(stage->getNuigurumiRideFlg(), 0);
  // The rabbit's wagon turns on empty and takes no more taps.
  EXPECT_FALSE(rabbitArea().mouseEnabled());
  game.frames(20);
  EXPECT_EQ(up().getItemNo, 0);
  closeView();

  // The toy in the cup keeps the rabbit out; taken back (with its popup), the rabbit goes in.
  seatToy();
  dropItemAt(RABBIT, centreOf(*stage->heroClip()));
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_returned tag=") + RABBIT), 2);
  EXPECT_EQ(stage->getUsagiRideFlg(), 0);
  tapObject("_usagiNuigurumiCupHitAreaMC");
  EXPECT_FALSE(clip("_usagiNuigurumiCupHitAreaMC").visible());
  EXPECT_TRUE(clip("_shNoUsagiMC").visible());
  EXPECT_FALSE(clip("_shNuigurumiMC").visible());
  EXPECT_EQ(stage->getNuigurumiRideFlg(), 0);
  closeItemPopupFor(TOY);
  seatRabbit();

  // With the rabbit aboard the toy only goes back to the guest.
  dropItemAt(TOY, centreOf(*stage->heroClip()));
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_returned tag=") + TOY), 2);
  EXPECT_EQ(stage->getNuigurumiRideFlg(), 0);
  dropItemAt(TOY, centreOf("_usagiNuigurumiHitAreaMC"));
  EXPECT_EQ(tracedSinceEntry(std::string("play.item_used tag=") + TOY), 2);
  EXPECT_TRUE(clip("_usagiNuigurumiHitAreaMC").visible());
  EXPECT_EQ(clip("_mobuNuigurumiMC").currentFrame(), 1) << "the guest holds it again";
  // And can be taken again.
  takeToy();
}

TEST_F(Yuenti2Play, TapsDropsAndStartPressesOutsideTheIdleStepAreRefused) {
  enter();
  takeToy();
  pressStart();
  ASSERT_EQ(step(), Y::STEP_ZANPO_DELAY);
  EXPECT_FALSE(stage->goToStartGame()) << "a second start is refused";
  auto item = ItemMC::create();
  item->_start(TOY);
  rt::Point hero = centreOf("_shNoUsagiMC");
  item->setPosition(hero.x, hero.y);
  EXPECT_FALSE(stage->hitCheck(item)) << "no drop outside the idle step";
  item->_remove();
  // Taps on shown areas are lost, then and later.
  tapObject("_balloonBlueHitAreaMC");
  tapObject("_sougankyoHitAreaMC");
  EXPECT_FALSE(stage->balloonPopped(3));
  EXPECT_EQ(up().getStat(), 0);
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD1") > 0; }, 400), 0);
  EXPECT_FALSE(stage->balloonPopped(3));
  EXPECT_EQ(up().getStat(), 0);
  EXPECT_EQ(playsSinceEntry("SE_BALLUUN_DIVIDE"), 0);
}

TEST_F(Yuenti2Play, StartPressIsCoveredByTheOpenView) {
  enter();
  openByEyepiece();
  ASSERT_TRUE(startBtn().visible());
  pressStart();
  EXPECT_EQ(step(), Y::STEP_TAIKI) << "the view covers the start button";
  EXPECT_EQ(playsSinceEntry("SE_START_BTN"), 0);
  closeView();
  pressStart();
  EXPECT_EQ(step(), Y::STEP_ZANPO_DELAY);
}

TEST_F(Yuenti2Play, RetryStartsAfreshWithoutCutIn) {
  enter();
  takeToy();
  seatToy();
  pressStart();
  ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.ending tag=BAD2") > 0; }, 400), 0);
  enter(true);
  EXPECT_EQ(tracedSinceEntry("play.cutin_start"), 0);
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_YUENTI fade=1000"), 1);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(stage->getNuigurumiRideFlg(), 0);
  EXPECT_EQ(clip("_mobuNuigurumiMC").currentFrame(), 1);
  EXPECT_TRUE(clip("_usagiNuigurumiHitAreaMC").visible());
  EXPECT_EQ(up().getStat(), 0);
  EXPECT_EQ(up().getCoinInFlg(), 0);
  EXPECT_TRUE(startBtn().visible());
  // Playable from the first tick.
  pop(2);
}

}  // namespace
