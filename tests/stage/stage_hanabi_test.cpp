// Stage 13, the fireworks night, played through the real play scene and the real pointer
// path: the tube from the store's sign into the street lamp, the store's door and the kid's
// speech bubble, the coin handed back and the kid coming out; the go-home button in each of
// the four states to CLEAR1, BAD1, BAD2 and BAD3; the fireworks sound with every loop; the
// taps, drops and presses the stage refuses; the retry start.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/stage/STAGE_HANABI.h"
#include "runtime/bitmap.h"
#include "support/stage_items.h"

namespace {

using H = STAGE_HANABI;

constexpr int STAGE_NO = 13;
constexpr int FADE_IN = 10000, FADE_OUT = 10001, FADE_DELAY = 10002;
// The frame of the hero's walk home that carries "GOHOME_RESULT", and of the walk with both
// friends that carries "FADE_START" (the art's).
constexpr int GOHOME_RESULT_FRAME = 130;
constexpr int FADE_START_FRAME = 150;
constexpr int HANABI_FRAMES = 96;

class HanabiPlay : public playfix::StageItemPlay<H, STAGE_NO, 3> {
 protected:
  // Stage 13 entered from the select after the tutorial; the cut-in is over when this
  // returns (on retry there is none).
  void enter(bool retry = false) {
    enterPastCutIn(retry);
    ASSERT_EQ(step(), H::STEP_TAIKI);
    ASSERT_EQ(stage->getTileNowNo(), 1);
  }
  // The last call of the fake sound for that sound ("play", "stop" ...).
  std::string lastCall(const std::string& sound) {
    std::string last;
    for (auto& c : game.sound().calls())
      if (c.sound == sound && (c.what == "play" || c.what == "stop")) last = c.what;
    return last;
  }
  // The lamp's tube and the coin are carried one at a time, in bar slot 1.
  void dropSlotAt(rt::Point to) { StageItemPlay::dropSlotAt(1, to.x, to.y); }
  void dropSlotOn(const std::string& path) { StageItemPlay::dropSlotOn(1, path); }
  // Closes the item popup just opened, the item in its slot.
  void closeItemPopup(const std::string& tag, int slot = 1) {
    StageItemPlay::closeItemPopup();
    ASSERT_TRUE(scene->slot(slot));
    ASSERT_EQ(scene->slot(slot)->itemTag, tag);
  }
  void slide(const char* button, int toTile) { StageItemPlay::slide(button, toTile, 1, 60); }

  // --- the player's errands
  // From tile 1: the tube taken from the sign on tile 2 and put into the lamp; ends on tile 1.
  void lightTheLamp() {
    slide("_rightBtn", 2);
    tapObject("_conveniKanbanHitAreaMC");
    EXPECT_EQ(clip("_conveniKanbanMC").currentFrame(), H::KANBAN_NO_LIGHT_FRAME);
    EXPECT_FALSE(clip("_conveniKanbanHitAreaMC").visible());
    closeItemPopup("ITEM_BMP_HANABI_1");
    slide("_leftBtn", 1);
    int heard = effectsSinceEntry("SE_KEIKOTO");
    dropSlotOn("_gaitoNoLightMC");
    ASSERT_EQ(stage->getLightFlg(), 1);
    EXPECT_EQ(effectsSinceEntry("SE_KEIKOTO"), heard + 1);
    EXPECT_FALSE(clip("_gaitoNoLightMC").visible());
    EXPECT_TRUE(clip("_gaitoLightMC").visible());
    EXPECT_FALSE(clip("_darkFilterNoLightMC").visible());
    EXPECT_TRUE(clip("_darkFilterLightMC").visible());
    EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_HANABI_1"), 1);
  }
  // From tile 1: the store's door, the bubble, the coin and back; ends on tile 1 with the kid
  // out.
  void freeTheKid() {
    slide("_rightBtn", 2);
    openDoor();
    openBubble();
    tapObject(kCoin);
    EXPECT_FALSE(clip(kCoin).visible());
    closeItemPopup("ITEM_BMP_HANABI_2");
    handCoinBack();
    ASSERT_GT(game.framesUntil([&] { return step() == H::STEP_YOKYA_COME_OUT; }, 120), 0);
    ASSERT_GT(game.framesUntil([&] { return step() == H::STEP_TAIKI; }, 120), 0);
    ASSERT_EQ(stage->getFriendFlg(), 1);
    game.frames(1);
    slide("_leftBtn", 1);
  }
  void openDoor() {
    int door = effectsSinceEntry("SE_AUTO_DOOR"), chime = effectsSinceEntry("SE_CONVENI_NYUTEN");
    tapObject("_conveniHitAreaMC");
    ASSERT_EQ(stage->getConveniTapCnt(), 1);
    EXPECT_TRUE(clip("_conveniMC").isPlaying());
    EXPECT_TRUE(clip("_conveniMC._yokyaNoMoneyMC").isPlaying());
    EXPECT_EQ(effectsSinceEntry("SE_AUTO_DOOR"), door + 1);
    EXPECT_EQ(effectsSinceEntry("SE_CONVENI_NYUTEN"), chime + 1);
  }
  void openBubble() {
    ASSERT_GT(game.framesUntil([&] { return !clip("_conveniMC").isPlaying(); }, 60), 0);
    tapObject("_conveniHitAreaMC");
    ASSERT_EQ(stage->getConveniTapCnt(), 2);
    EXPECT_FALSE(clip("_conveniHitAreaMC").visible());
    ASSERT_TRUE(clip(kBubble).isPlaying());
    ASSERT_GT(game.framesUntil([&] { return !clip(kBubble).isPlaying(); }, 60), 0);
    EXPECT_EQ(clip(kBubble).currentFrame(), 10) << "the bubble stands open";
    EXPECT_TRUE(clip(kBubble).visible());
  }
  void handCoinBack() {
    int tap = effectsSinceEntry("SE_CHAR_TAP");
    dropSlotOn(kBubble);
    ASSERT_EQ(step(), H::STEP_YOKYA_CLOSED);
    EXPECT_EQ(effectsSinceEntry("SE_CHAR_TAP"), tap + 1);
    // The play scene reads the stage's request on the next frame.
    game.frames(1);
    EXPECT_FALSE(shown("_leftBtn")) << "no walking off while the kid pays";
    EXPECT_EQ(tracedSinceEntry("play.item_used tag=ITEM_BMP_HANABI_2"), 1);
  }

  // The ending reached, recorded and shown; `owned` are the stage's local stickers owned now.
  void expectEnding(const std::string& tag, std::set<int> owned) {
    waitEndingReported(tag);
    ASSERT_TRUE(scene->result()) << "the result screen comes with the ending";
    StageItemPlay::expectEnding(tag, owned);
  }

  const std::string kBubble = "_yokyaKaimonoHukidasiMC";
  const std::string kCoin = "_yokyaKaimonoHukidasiMC._hukidasiMC._moneyMC";
};

TEST_F(HanabiPlay, StartsInTheDarkWithTheGoHomeButtonOnTile1) {
  enter();
  EXPECT_TRUE(clip("_shTaikiMC").visible());
  EXPECT_TRUE(clip("_kidoriTaikiMC").visible());
  EXPECT_TRUE(clip("_gaitoNoLightMC").visible());
  EXPECT_FALSE(clip("_gaitoLightMC").visible());
  EXPECT_TRUE(clip("_darkFilterNoLightMC").visible());
  EXPECT_FALSE(clip("_darkFilterLightMC").visible());
  EXPECT_FALSE(clip(kBubble).visible());
  EXPECT_FALSE(clip("_denntoHitAreaMC").visible());
  EXPECT_TRUE(clip("_conveniKanbanHitAreaMC").visible());
  EXPECT_TRUE(clip("_conveniHitAreaMC").visible());
  EXPECT_EQ(clip("_conveniKanbanMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_conveniMC").isPlaying()) << "the door stays shut";
  EXPECT_TRUE(clip("_hanabiMC").isPlaying());
  EXPECT_TRUE(clip("_mobMC").isPlaying());
  for (const char* later : {"_shBatGoHomeMC", "_shAitudokoMC", "_shClearMC", "_kidoriYokyaKidukuMC",
                            "_kidoriAitudokoMC", "_kidoriClearMC", "_yokyaKaimonoEndMC", "_yokyaAitudokoMC",
                            "_yokyaClearMC", "_clearMC", "_fadeMC"})
    EXPECT_FALSE(clip(later).visible()) << later;

  // The go-home face in place of the start button's own.
  EXPECT_TRUE(startBtn().visible());
  ASSERT_GT(startBtn().numChildren(), 0u);
  auto face = std::dynamic_pointer_cast<rt::Bitmap>(startBtn().childAt(0));
  ASSERT_TRUE(face);
  ASSERT_TRUE(face->bitmapData());
  auto def = game.runtime->library().bitmapDef(H::GOHOME_BTN_BMP);
  ASSERT_TRUE(def);
  EXPECT_EQ(face->bitmapData()->width(), def->width);
  EXPECT_EQ(face->bitmapData()->height(), def->height);

  EXPECT_TRUE(shown("_rightBtn"));
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_GE(effectsSinceEntry("SE_HANABI"), 1) << "the fireworks are heard from the start";
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_MAIN"), 1);

  // On tile 2 the go-home button scrolls away with tile 1.
  slide("_rightBtn", 2);
  rt::Rect b = startBtn().boundsIn(nullptr);
  EXPECT_LE(b.x + b.width, 0) << "off the screen to the left";
}

TEST_F(HanabiPlay, KidOutThenLampLitThenGoHomeIsClear1WithSticker3) {
  enter();
  const int fps = game.main->fps;
  freeTheKid();
  EXPECT_FALSE(clip("_kidoriTaikiMC").visible());
  EXPECT_TRUE(clip("_kidoriYokyaKidukuMC").visible());
  EXPECT_TRUE(clip("_yokyaKaimonoEndMC").visible());
  EXPECT_FALSE(clip("_conveniMC._yokyaNoMoneyMC").visible());
  lightTheLamp();

  pressStart();
  ASSERT_EQ(step(), H::STEP_CLEAR_GOHOME);
  EXPECT_EQ(effectsSinceEntry("SE_START_BTN"), 1);
  EXPECT_FALSE(startBtn().visible());
  EXPECT_FALSE(shown("_rightBtn"));
  EXPECT_FALSE(clip("_shTaikiMC").visible());
  EXPECT_FALSE(clip("_kidoriYokyaKidukuMC").visible());
  EXPECT_FALSE(clip("_yokyaKaimonoEndMC").visible());
  for (const char* on : {"_shClearMC", "_yokyaClearMC", "_kidoriClearMC"}) {
    EXPECT_TRUE(clip(on).visible()) << on;
    EXPECT_TRUE(clip(on).isPlaying()) << on;
  }
  EXPECT_FALSE(clip("_shClearMC._shMC").isPlaying()) << "the hero's figure starts at frame 19";
  EXPECT_FALSE(clip("_shBatGoHomeMC").visible());
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the press";

  ASSERT_GT(game.framesUntil([&] { return clip("_shClearMC").currentFrame() == 19; }, 40), 0);
  EXPECT_TRUE(clip("_shClearMC._shMC").isPlaying());

  // "FADE_START": the fade begins and the fireworks fall silent.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_IN; }, 300), FADE_START_FRAME - 19);
  EXPECT_EQ(stage->getOldAnimStat(), H::STEP_CLEAR_GOHOME);
  EXPECT_TRUE(clip("_fadeMC").visible());
  EXPECT_EQ(lastCall("SE_HANABI"), "stop");

  // Twenty steps to black, held a second in all, then the end scene.
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_DELAY; }, 100), 20 + fps - 1);
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_TRUE(clip("_clearMC").visible());
  EXPECT_FALSE(clip("_clearMC").isPlaying());
  EXPECT_FALSE(clip("_hanabiMC").isPlaying()) << "every clip stopped at black";
  EXPECT_FALSE(clip("_shClearMC").isPlaying());
  EXPECT_EQ(game.framesUntil([&] { return step() == FADE_OUT; }, 10), 1);
  EXPECT_TRUE(clip("_clearMC").isPlaying());
  EXPECT_TRUE(clip("_clearMC._sparkle1MC").isPlaying());
  EXPECT_EQ(effectsSinceEntry("SE_TEMOTI_HANABI"), 0);
  EXPECT_EQ(game.framesUntil([&] { return step() == H::STEP_CLEAR_DELAY; }, 100), 20);
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_EQ(clip("_fadeMC").alpha(), 1);
  EXPECT_EQ(effectsSinceEntry("SE_TEMOTI_HANABI"), 1);

  int rest = -1;
  rest = game.framesUntil([&] { return tracedSinceEntry("play.ending") > 0; }, 200);
  EXPECT_EQ(rest, int(fps * 3));
  expectEnding("CLEAR1", {3});
}

// The four states of the street at the press, the lamp and the kid done in either order.
TEST_F(HanabiPlay, EachStateAtTheGoHomePressHasItsEnding) {
  struct Case {
    const char* name;
    std::function<void()> errands;
    const char* tag;
    int sticker;
    bool friendsLook;
    std::set<int> ownedAfter;  // the same game plays on: earlier stickers stay owned
  };
  const Case cases[] = {
      {"neither", [] {}, "BAD1", 1, false, {1}},
      {"the lamp lit only", [this] { lightTheLamp(); }, "BAD2", 1, false, {1}},
      {"the kid out only", [this] { freeTheKid(); }, "BAD3", 2, true, {1, 2}},
      {"the lamp lit, then the kid out", [this] { lightTheLamp(); freeTheKid(); }, "CLEAR1", 3, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter();
    c.errands();
    if (::testing::Test::HasFatalFailure()) return;
    const bool wasOwned = stickerLocal(c.sticker) == 100;
    pressStart();
    if (std::string(c.tag) == "CLEAR1") {
      ASSERT_EQ(step(), H::STEP_CLEAR_GOHOME);
      expectEnding(c.tag, c.ownedAfter);
      continue;
    }
    ASSERT_EQ(step(), H::STEP_BAD_GOHOME);
    EXPECT_EQ(effectsSinceEntry("SE_START_BTN"), 1);
    EXPECT_FALSE(clip("_shTaikiMC").visible());
    EXPECT_TRUE(clip("_shBatGoHomeMC").visible());
    EXPECT_TRUE(clip("_shBatGoHomeMC").isPlaying());
    EXPECT_FALSE(clip("_shClearMC").visible());
    EXPECT_EQ(clip("_kidoriTaikiMC").visible(), !c.friendsLook) << "the show-off waits on unless the kid is out";
    EXPECT_EQ(clip("_kidoriAitudokoMC").visible(), c.friendsLook);
    EXPECT_EQ(clip("_yokyaAitudokoMC").visible(), c.friendsLook);
    EXPECT_EQ(clip("_shAitudokoMC").isPlaying(), c.friendsLook);
    EXPECT_FALSE(clip("_shAitudokoMC").visible()) << "the cloud shows itself late";
    if (c.friendsLook) {
      EXPECT_FALSE(clip("_kidoriYokyaKidukuMC").visible());
      EXPECT_FALSE(clip("_yokyaKaimonoEndMC").visible());
      ASSERT_GT(game.framesUntil([&] { return clip("_shAitudokoMC").visible(); }, 200), 0);
      EXPECT_EQ(clip("_shAitudokoMC").currentFrame(), 93);
    }
    EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), wasOwned ? 0u : 1u) << "its sticker is queued at the press";
    // The hero walks until the frame labelled "GOHOME_RESULT".
    int walked = clip("_shBatGoHomeMC").currentFrame();
    int rest = game.framesUntil([&] { return tracedSinceEntry("play.ending") > 0; }, 300);
    EXPECT_EQ(walked + rest, GOHOME_RESULT_FRAME);
    expectEnding(c.tag, c.ownedAfter);
    scene.reset();
    stage.reset();
  }
}

TEST_F(HanabiPlay, TheStoreOpensStepByStepAndDropsItsEarlyTaps) {
  enter();
  slide("_rightBtn", 2);
  // Before the bubble shows the coin cannot be tapped: the store takes the tap.
  EXPECT_FALSE(clip(kBubble).visible());
  openDoor();
  // A second tap while the door still opens is dropped.
  ASSERT_TRUE(clip("_conveniMC").isPlaying());
  tapObject("_conveniHitAreaMC");
  EXPECT_EQ(stage->getConveniTapCnt(), 1);
  EXPECT_FALSE(clip(kBubble).isPlaying());
  EXPECT_EQ(effectsSinceEntry("SE_AUTO_DOOR"), 1);

  ASSERT_GT(game.framesUntil([&] { return !clip("_conveniMC").isPlaying(); }, 60), 0);
  tapObject("_conveniHitAreaMC");
  ASSERT_EQ(stage->getConveniTapCnt(), 2);
  // A coin tap while the bubble still opens is dropped.
  ASSERT_TRUE(clip(kBubble).isPlaying());
  ASSERT_GT(game.framesUntil([&] { return clip(kBubble).visible(); }, 10), 0);
  tapObject(kCoin);
  EXPECT_TRUE(clip(kBubble).isPlaying());
  EXPECT_TRUE(clip(kCoin).visible());
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  ASSERT_GT(game.framesUntil([&] { return !clip(kBubble).isPlaying(); }, 60), 0);
  tapObject(kCoin);
  EXPECT_FALSE(clip(kCoin).visible());
  closeItemPopup("ITEM_BMP_HANABI_2");
  EXPECT_TRUE(stage->getItemGetArr()[H::ITEM_NO_MONEY] == 1);
}

TEST_F(HanabiPlay, DropsOutsideTheirTargetsReturnToTheBar) {
  enter();
  slide("_rightBtn", 2);
  tapObject("_conveniKanbanHitAreaMC");
  closeItemPopup("ITEM_BMP_HANABI_1");
  // The tube on the store, the sign or the crowd goes back.
  int n = 0;
  for (const char* where : {"_conveniMC", "_conveniKanbanMC", "_conveniMC._yokyaNoMoneyMC"}) {
    SCOPED_TRACE(where);
    dropSlotOn(where);
    EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_HANABI_1"), ++n);
    EXPECT_EQ(stage->getLightFlg(), 0);
  }
  openDoor();
  openBubble();
  // The tube on the open bubble goes back too.
  dropSlotOn(kBubble);
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_HANABI_1"), ++n);
  EXPECT_EQ(step(), H::STEP_TAIKI);
  tapObject(kCoin);
  // The coin joins the tube in the bar.
  closeItemPopup("ITEM_BMP_HANABI_2", 2);

  // The coin on tile 1's lamp and hero goes back.
  slide("_leftBtn", 1);
  for (const char* where : {"_gaitoNoLightMC", "_shTaikiMC"}) {
    SCOPED_TRACE(where);
    auto coin = ItemMC::create();
    coin->_start("ITEM_BMP_HANABI_2");
    rt::Point p = centreOf(where);
    coin->setPosition(p.x, p.y);
    EXPECT_FALSE(stage->hitCheck(coin));
    coin->_remove();
  }
  EXPECT_EQ(stage->getFriendFlg(), 0);
  EXPECT_EQ(stage->getLightFlg(), 0);
  // The hidden lamp area still answers for the tube.
  dropSlotOn("_gaitoNoLightMC");
  EXPECT_EQ(stage->getLightFlg(), 1);
}

TEST_F(HanabiPlay, TapsDropsAndGoHomeAreRefusedWhileTheKidComesOut) {
  enter();
  slide("_rightBtn", 2);
  openDoor();
  openBubble();
  tapObject(kCoin);
  closeItemPopup("ITEM_BMP_HANABI_2");
  handCoinBack();

  // The sign's area is still shown, but its tap is lost, then and later.
  ASSERT_TRUE(clip("_conveniKanbanHitAreaMC").visible());
  tapObject("_conveniKanbanHitAreaMC");
  EXPECT_EQ(clip("_conveniKanbanMC").currentFrame(), 1);
  EXPECT_FALSE(stage->goToStartGame()) << "no going home while the kid pays";
  EXPECT_EQ(step(), H::STEP_YOKYA_CLOSED);
  auto tube = ItemMC::create();
  tube->_start("ITEM_BMP_HANABI_1");
  EXPECT_FALSE(stage->hitCheck(tube));

  ASSERT_GT(game.framesUntil([&] { return step() == H::STEP_YOKYA_COME_OUT; }, 120), 0);
  EXPECT_EQ(effectsSinceEntry("SE_OSIHARAI"), 1) << "the bubble's label is heard";
  EXPECT_FALSE(clip(kBubble).visible());
  EXPECT_FALSE(stage->goToStartGame());
  EXPECT_FALSE(stage->hitCheck(tube));
  EXPECT_EQ(step(), H::STEP_YOKYA_COME_OUT);
  EXPECT_FALSE(shown("_leftBtn"));

  int door = effectsSinceEntry("SE_AUTO_DOOR");
  ASSERT_GT(game.framesUntil([&] { return step() == H::STEP_TAIKI; }, 120), 0);
  EXPECT_EQ(effectsSinceEntry("SE_AUTO_DOOR"), door + 1) << "the kid's way out is heard";
  EXPECT_EQ(effectsSinceEntry("SE_CONVENI_NYUTEN"), 2);
  EXPECT_EQ(stage->getFriendFlg(), 1);
  game.frames(1);
  EXPECT_TRUE(shown("_leftBtn")) << "the move buttons are back";
  EXPECT_EQ(clip("_conveniKanbanMC").currentFrame(), 1) << "the lost tap did nothing later";
  EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1);
  tube->_remove();
}

TEST_F(HanabiPlay, TheFireworksAreHeardWithEveryLoopAlsoOnTheWayHome) {
  enter();
  // The idle street: one start of the sound per loop of the fireworks clip.
  ASSERT_GT(game.framesUntil([&] { return clip("_hanabiMC").currentFrame() == 1; }, HANABI_FRAMES + 1), 0);
  int heard = effectsSinceEntry("SE_HANABI");
  for (int loop = 1; loop <= 2; ++loop) {
    EXPECT_EQ(game.framesUntil([&] { return effectsSinceEntry("SE_HANABI") == heard + loop; }, 200), HANABI_FRAMES) << loop;
  }
  pressStart();
  ASSERT_EQ(step(), H::STEP_BAD_GOHOME);
  heard = effectsSinceEntry("SE_HANABI");
  ASSERT_GT(game.framesUntil([&] { return clip("_hanabiMC").currentFrame() == 1; }, HANABI_FRAMES + 1), 0);
  EXPECT_EQ(effectsSinceEntry("SE_HANABI"), heard + 1);
}

TEST_F(HanabiPlay, RetryStartsAfreshWithoutCutIn) {
  enter();
  lightTheLamp();
  pressStart();
  expectEnding("BAD2", {1});
  enter(true);
  EXPECT_EQ(tracedSinceEntry("play.cutin_start"), 0);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(stage->getLightFlg(), 0);
  EXPECT_EQ(stage->getFriendFlg(), 0);
  EXPECT_EQ(stage->getConveniTapCnt(), 0);
  EXPECT_TRUE(clip("_gaitoNoLightMC").visible());
  EXPECT_EQ(clip("_conveniKanbanMC").currentFrame(), 1);
  EXPECT_TRUE(startBtn().visible());
  EXPECT_GE(effectsSinceEntry("SE_HANABI"), 1);
  // Playable from the first tick.
  slide("_rightBtn", 2);
  openDoor();
}

}  // namespace
