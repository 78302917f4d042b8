// Stage 17, the all-tomato restaurant, played through the real play scene and the real
// pointer path to each of its endings: out through the door (bare BAD, sticker 1), each of
// the three tomato dishes ordered from the menu card (BAD1, stickers 2 to 4), and the secret
// omelette behind the card's change button, reached with the rotation mark made of the two
// arrows (CLEAR1, sticker 5). Also the close-up's refused taps, the drops the stage refuses,
// taps lost outside the idle step, the item bar that stays up and the retry start.
#include <gtest/gtest.h>

#include "game/stage/STAGE_TOMATO.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_TOMATO;

constexpr int kStageNo = 17;
const std::string kCard = "_menuPopMC._dialogMC.";

class TomatoPlay : public playfix::StageItemPlay<S, kStageNo, 5> {
 protected:
  // Stage 17 entered from the select, after the tutorial; returns once the stage ticks.
  void enter(bool retry = false) {
    if (!game.runtime) startAfterTutorial();
    enterStage(retry);
    ASSERT_GT(game.framesUntil([&] { return stage->getAllStopFlg() == 0; }, 400), 0) << "the cut-in ended";
    // The cut-in fades out over the scene and takes its taps until it is gone.
    if (!retry) {
      ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.cutin_end") > 0; }, 600), 0);
    }
    ASSERT_EQ(step(), S::STEP_TAIKI) << "no opening";
  }

  rt::Clip& card(const std::string& name) { return clip(kCard + name); }
  void tapCard(const std::string& name) { tapObject(kCard + name); }
  // Both arrows taken (toilet sign first unless told), so the rotation mark is in the bar.
  void makeRotationMark(bool signFirst = true) {
    for (int i = 0; i < 2; ++i) {
      const bool sign = (i == 0) == signFirst;
      tapObject(sign ? "_toireSiziBanHitAreaMC" : "_kidoriHitAreaMC");
      EXPECT_EQ(tracedSinceEntry(std::string("play.item_got item=") + (sign ? "1" : "2")), 1);
      closeItemPopup();
    }
    ASSERT_GT(game.framesUntil([&] { return slotHolding("ITEM_BMP_TOMATO_3") > 0; }, 30), 0) << "the mark forms";
    EXPECT_EQ(tracedSinceEntry("play.item_gosei result=3"), 1);
    closeItemPopup();
    EXPECT_EQ(tracedSinceEntry("play.item_gosei"), 1) << "the mark's own popup combines nothing";
    EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_1"), 0);
    EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_2"), 0);
    EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_3"), 1);
  }
  // Taps the menu on the table and waits for the close-up to stand open.
  void openMenu() {
    tapObject("_menuTableMC");
    ASSERT_TRUE(clip("_menuPopMC").isPlaying()) << "the close-up opens";
    ASSERT_GT(game.framesUntil([&] { return !clip("_menuPopMC").isPlaying(); }, 60), 0);
    ASSERT_EQ(clip("_menuPopMC").currentFrame(), 12) << "standing open";
    ASSERT_TRUE(clip("_menuPopMC").visible());
  }
  // Waits for the ending and checks what was recorded for it.
  void expectEnding(const std::string& tag, int localSticker, const std::string& anim, int max = 600) {
    waitEnding(tag, max);
    ASSERT_TRUE(scene->result()) << "the result screen comes with the ending";
    StageItemPlay::expectEnding(tag, {localSticker});
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{stickerNo(localSticker)});
    expectResultPicture(tag, anim);
    EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg"), 0) << "the stage never lowers the bar";
  }
};

TEST_F(TomatoPlay, StartsIdleWithTheCardClosedAndTheSecretHidden) {
  enter();
  for (const char* shown : {"_shNormalMC", "_yokyaNormalMC", "_kidoriNormalMC", "_menuTableMC", "_toireSiziBanMC",
                            "_doorHidariMC", "_doorHitAreaMC", "_toireSiziBanHitAreaMC", "_kidoriHitAreaMC"})
    EXPECT_TRUE(clip(shown).visible()) << shown;
  for (const char* hidden : {"_shEscapeMC", "_shTomatoEatBadMC", "_shTomatoEatClearMC", "_yokyaClearMC",
                             "_kidoriNormalNoMarkMC", "_kidoriClearMC", "_teninPastaMC", "_teninSaladMC",
                             "_teninCheeseMC", "_teninOmuRiceMC", "_menuPopMC"})
    EXPECT_FALSE(clip(hidden).visible()) << hidden;
  EXPECT_TRUE(clip("_yokyaNormalMC").isPlaying());
  EXPECT_TRUE(clip("_kidoriNormalMC").isPlaying());
  EXPECT_FALSE(clip("_doorHidariMC").isPlaying());
  EXPECT_EQ(clip("_menuPopMC").currentLabel(), "POP_OPEN");
  EXPECT_FALSE(clip("_menuPopMC").isPlaying());
  EXPECT_EQ(clip("_menuTableMC").currentFrame(), 1);
  EXPECT_EQ(clip("_toireSiziBanMC").currentFrame(), 1);
  EXPECT_TRUE(card("_menuPopHaikeiMC").visible());
  for (const char* hidden : {"_kirikaeMenuPopMC", "_selectWakuTomatoPastaMC", "_selectWakuTomatoSaladMC",
                             "_selectWakuTomatoCheeseMC", "_orderBtn", "_changeBtnHitAreaMC", "_omuRiceHitAreaMC"})
    EXPECT_FALSE(card(hidden).visible()) << hidden;
  EXPECT_EQ(stage->getMenuSelectNo(), 0);
  // The card's dishes are not tappable while the close-up is closed.
  tapCard("_tomatoPastaHitAreaMC");
  game.frames(2);
  EXPECT_EQ(stage->getMenuSelectNo(), 0);
}

TEST_F(TomatoPlay, DoorLeavesUnfedWithTheBareBad) {
  enter();
  tapObject("_doorHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SH_ESCAPE);
  EXPECT_FALSE(clip("_doorHitAreaMC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shEscapeMC").visible());
  EXPECT_TRUE(clip("_shEscapeMC").isPlaying());
  EXPECT_TRUE(clip("_doorHidariMC").isPlaying());
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(1)}) << "queued at the tap";
  // Taps on the way out are lost.
  tapObject("_toireSiziBanHitAreaMC");
  tapObject("_menuTableMC");
  EXPECT_EQ(game.traceCount("play.item_got"), 0);
  EXPECT_FALSE(clip("_menuPopMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 200), 0);
  EXPECT_EQ(clip("_shEscapeMC").currentFrame(), clip("_shEscapeMC").totalFrames()) << "reported at its last frame";
  EXPECT_EQ(playsSinceEntry("SE_COWBELL"), 1) << "the door's bell";
  expectEnding("BAD", 1, ResultPop::BAD_DEFAULT);
}

// The three tomato dishes: the same ending by different waiters and stickers.
struct Dish {
  const char* area;
  const char* waku;
  const char* waiter;
  int select;
  int sticker;
};

class TomatoDish : public TomatoPlay, public ::testing::WithParamInterface<Dish> {};

TEST_P(TomatoDish, OrderedAndEatenBad1) {
  const Dish& d = GetParam();
  enter();
  openMenu();
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), 1) << "the menu's tap";
  tapCard(d.area);
  EXPECT_EQ(stage->getMenuSelectNo(), d.select);
  EXPECT_TRUE(card(d.waku).visible());
  EXPECT_TRUE(card("_orderBtn").visible());
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), 2);
  // Another dish moves the frame.
  tapCard(d.select == 1 ? "_tomatoSaladHitAreaMC" : "_tomatoPastaHitAreaMC");
  EXPECT_FALSE(card(d.waku).visible());
  tapCard(d.area);
  EXPECT_EQ(stage->getMenuSelectNo(), d.select);
  for (const char* w : {"_selectWakuTomatoPastaMC", "_selectWakuTomatoSaladMC", "_selectWakuTomatoCheeseMC"})
    EXPECT_EQ(card(w).visible(), std::string(w) == d.waku) << w;

  tapCard("_orderBtn");
  ASSERT_EQ(step(), S::STEP_TOMATO_EAT_BAD_DELAY);
  EXPECT_EQ(stage->servingWaiter(), ref(d.waiter));
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(d.sticker)}) << "queued at the order";
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shTomatoEatBadMC").visible());
  EXPECT_FALSE(clip("_shTomatoEatBadMC").isPlaying()) << "still, until served";
  EXPECT_TRUE(clip("_menuPopMC").isPlaying()) << "the close-up closes";
  EXPECT_EQ(playsSinceEntry("SE_CHIME"), 0);

  // Served once the close-up has closed, after a second and a half.
  waitStep(S::STEP_HAIZEN_DELAY, 40);
  EXPECT_FALSE(clip("_menuPopMC").visible());
  EXPECT_EQ(playsSinceEntry("SE_CHIME"), 1);
  tapObject("_doorHitAreaMC");  // lost during the wait
  int waited = game.framesUntil([&] { return step() == S::STEP_TOMATO_EAT_BAD; }, 100) + 2;
  EXPECT_EQ(waited, game.main->fps * 3 / 2) << "int(fps x 1.5) ticks";
  EXPECT_TRUE(clip("_doorHitAreaMC").visible());
  EXPECT_TRUE(clip(d.waiter).visible());
  EXPECT_TRUE(clip(d.waiter).isPlaying());
  EXPECT_TRUE(clip("_shTomatoEatBadMC").isPlaying());
  for (const char* w : {"_teninPastaMC", "_teninSaladMC", "_teninCheeseMC", "_teninOmuRiceMC"})
    if (std::string(w) != d.waiter) {
      EXPECT_FALSE(clip(w).visible()) << w;
    }

  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip("_shTomatoEatBadMC").currentLabel(), "RESULT_START");
  EXPECT_GE(playsSinceEntry("SE_EAT"), 1);
  EXPECT_EQ(playsSinceEntry("SE_GLASS_OKU"), 1) << "the waiter sets the dish down";
  EXPECT_EQ(playsSinceEntry("SE_OISI"), 0);
  expectEnding("BAD1", d.sticker, "BadMC_TOMATO_1");
}

INSTANTIATE_TEST_SUITE_P(Menu, TomatoDish,
                         ::testing::Values(Dish{"_tomatoPastaHitAreaMC", "_selectWakuTomatoPastaMC", "_teninPastaMC", 1, 2},
                                           Dish{"_tomatoSaladHitAreaMC", "_selectWakuTomatoSaladMC", "_teninSaladMC", 2, 3},
                                           Dish{"_tomatoCheeseHitAreaMC", "_selectWakuTomatoCheeseMC", "_teninCheeseMC", 3,
                                                4}));

TEST_F(TomatoPlay, RotationMarkOnTheChangeButtonTurnsTheCardToTheOmeletteClear1) {
  enter();
  // The show-off's arrow first: his pose without it goes on from the same frame.
  game.frames(5);
  tapObject("_kidoriHitAreaMC");
  EXPECT_FALSE(clip("_kidoriHitAreaMC").visible());
  EXPECT_FALSE(clip("_kidoriNormalMC").visible());
  EXPECT_FALSE(clip("_kidoriNormalMC").isPlaying());
  EXPECT_TRUE(clip("_kidoriNormalNoMarkMC").visible());
  EXPECT_EQ(clip("_kidoriNormalNoMarkMC").currentFrame(), clip("_kidoriNormalMC").currentFrame());
  closeItemPopup();
  EXPECT_TRUE(clip("_kidoriNormalNoMarkMC").isPlaying());
  EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_2"), 1);
  tapObject("_toireSiziBanHitAreaMC");
  EXPECT_FALSE(clip("_toireSiziBanHitAreaMC").visible());
  EXPECT_EQ(clip("_toireSiziBanMC").currentFrame(), 2);
  closeItemPopup();
  ASSERT_GT(game.framesUntil([&] { return slotHolding("ITEM_BMP_TOMATO_3") > 0; }, 30), 0) << "the mark forms";
  closeItemPopup();
  EXPECT_EQ(tracedSinceEntry("play.item_gosei"), 1);
  EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_3"), 1);

  // Laid on the change button's place while the close-up is closed: it reveals the switched
  // card and the button, nothing more.
  ASSERT_FALSE(clip("_menuPopMC").visible());
  dropItemOn("ITEM_BMP_TOMATO_3", kCard + "_changeBtnHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_TOMATO_3"), 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(card("_changeBtnHitAreaMC").visible());
  EXPECT_TRUE(card("_kirikaeMenuPopMC").visible());
  EXPECT_FALSE(card("_menuPopHaikeiMC").visible());
  EXPECT_FALSE(card("_kirikaeMenuPopMC").isPlaying());
  EXPECT_EQ(stage->getMenuSelectNo(), 0);
  EXPECT_EQ(clip("_menuTableMC").currentFrame(), 1);

  openMenu();
  tapCard("_changeBtnHitAreaMC");
  EXPECT_EQ(stage->getMenuSelectNo(), S::MENU_OMU_RICE);
  for (const char* gone : {"_changeBtnHitAreaMC", "_tomatoPastaHitAreaMC", "_tomatoSaladHitAreaMC",
                           "_tomatoCheeseHitAreaMC", "_selectWakuTomatoPastaMC"})
    EXPECT_FALSE(card(gone).visible()) << gone;
  EXPECT_TRUE(card("_omuRiceHitAreaMC").visible());
  EXPECT_TRUE(card("_orderBtn").visible());
  EXPECT_EQ(clip("_menuTableMC").currentFrame(), 2);
  EXPECT_TRUE(card("_kirikaeMenuPopMC").isPlaying()) << "the card turns over";
  // The order waits for the turn-over.
  tapCard("_orderBtn");
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(queued().empty());
  ASSERT_GT(game.framesUntil([&] { return !card("_kirikaeMenuPopMC").isPlaying(); }, 60), 0);
  EXPECT_EQ(playsSinceEntry("SE_PERA"), 1) << "the turn-over, heard in the idle step";
  // The omelette's own tap and the dishes under it do nothing.
  tapCard("_omuRiceHitAreaMC");
  EXPECT_EQ(stage->getMenuSelectNo(), S::MENU_OMU_RICE);

  tapCard("_orderBtn");
  ASSERT_EQ(step(), S::STEP_TOMATO_EAT_CLEAR_DELAY);
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(5)});
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_FALSE(clip("_yokyaNormalMC").visible());
  EXPECT_FALSE(clip("_kidoriNormalNoMarkMC").visible());
  for (const char* c : {"_shTomatoEatClearMC", "_yokyaClearMC", "_kidoriClearMC"}) {
    EXPECT_TRUE(clip(c).visible()) << c;
    EXPECT_FALSE(clip(c).isPlaying()) << c;
  }
  waitStep(S::STEP_HAIZEN_DELAY, 40);
  EXPECT_EQ(playsSinceEntry("SE_CHIME"), 1);
  waitStep(S::STEP_TOMATO_EAT_CLEAR, 60);
  for (const char* c : {"_shTomatoEatClearMC", "_yokyaClearMC", "_kidoriClearMC", "_teninOmuRiceMC"})
    EXPECT_TRUE(clip(c).isPlaying()) << c;
  EXPECT_EQ(stage->servingWaiter(), nullptr) << "no tomato waiter";
  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(playsSinceEntry("SE_OISI"), 1);
  EXPECT_EQ(playsSinceEntry("SE_GLASS_OKU"), 1);
  expectEnding("CLEAR1", 5, "ClearMC_TOMATO_1");
}

TEST_F(TomatoPlay, CloseUpRefusesTapsWhileItMovesButTakesATomatoOrder) {
  enter();
  tapObject("_menuTableMC");
  ASSERT_TRUE(clip("_menuPopMC").isPlaying());
  game.frames(2);
  // Opening: dishes and close refused.
  tapCard("_tomatoPastaHitAreaMC");
  EXPECT_EQ(stage->getMenuSelectNo(), 0);
  ASSERT_TRUE(clip("_menuPopMC").isPlaying());
  tapObject("_menuPopMC._closeHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return !clip("_menuPopMC").isPlaying(); }, 60), 0);
  EXPECT_EQ(clip("_menuPopMC").currentFrame(), 12) << "the close was refused";
  tapCard("_tomatoSaladHitAreaMC");
  EXPECT_EQ(stage->getMenuSelectNo(), 2);

  // Closed and opened again: the choice and the order button are kept.
  tapObject("_menuPopMC._closeHitAreaMC");
  ASSERT_TRUE(clip("_menuPopMC").isPlaying());
  game.frames(1);
  tapCard("_tomatoCheeseHitAreaMC");
  EXPECT_EQ(stage->getMenuSelectNo(), 2) << "refused while closing";
  ASSERT_GT(game.framesUntil([&] { return !clip("_menuPopMC").visible(); }, 60), 0);
  EXPECT_EQ(clip("_menuPopMC").currentFrame(), clip("_menuPopMC").totalFrames());
  EXPECT_EQ(playsSinceEntry("SE_BUTTON"), 3) << "open, salad, close";
  tapObject("_menuTableMC");
  game.frames(2);
  ASSERT_TRUE(clip("_menuPopMC").isPlaying());
  EXPECT_TRUE(card("_selectWakuTomatoSaladMC").visible());
  EXPECT_TRUE(card("_orderBtn").visible());
  // The order of a tomato dish is taken even while the card opens.
  tapCard("_orderBtn");
  ASSERT_EQ(step(), S::STEP_TOMATO_EAT_BAD_DELAY);
  EXPECT_EQ(clip("_menuPopMC").currentLabel(), "POP_CLOSE");
  EXPECT_EQ(stage->servingWaiter(), ref("_teninSaladMC"));
  expectEnding("BAD1", 3, "BadMC_TOMATO_1", 900);
}

TEST_F(TomatoPlay, AfterTheSwitchATomatoDishChosenBeforeGivesWayToTheOmelette) {
  enter();
  openMenu();
  tapCard("_tomatoCheeseHitAreaMC");
  ASSERT_EQ(stage->getMenuSelectNo(), 3);
  // The arrows are taken with the card closed.
  tapObject("_menuPopMC._closeHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return !clip("_menuPopMC").visible(); }, 60), 0);
  makeRotationMark(false);
  openMenu();
  // Placed while the close-up shows.
  dropItemOn("ITEM_BMP_TOMATO_3", kCard + "_changeBtnHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_TOMATO_3"), 1);
  EXPECT_TRUE(card("_changeBtnHitAreaMC").visible());
  EXPECT_EQ(stage->getMenuSelectNo(), 3) << "only the tap on the change button switches";
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 4; }, 60), 0) << "the empty bar goes down";
  tapCard("_changeBtnHitAreaMC");
  EXPECT_EQ(stage->getMenuSelectNo(), 4);
  EXPECT_FALSE(card("_selectWakuTomatoCheeseMC").visible());
  ASSERT_GT(game.framesUntil([&] { return !card("_kirikaeMenuPopMC").isPlaying(); }, 60), 0);
  tapCard("_tomatoCheeseHitAreaMC");  // under the switched card, hidden: no choice
  EXPECT_EQ(stage->getMenuSelectNo(), 4);
  tapCard("_orderBtn");
  ASSERT_EQ(step(), S::STEP_TOMATO_EAT_CLEAR_DELAY);
  expectEnding("CLEAR1", 5, "ClearMC_TOMATO_1");
}

TEST_F(TomatoPlay, DropsElsewhereReturnAndTheBarStaysUpUnderTheEnding) {
  enter();
  tapObject("_toireSiziBanHitAreaMC");
  closeItemPopup();
  // An arrow has no target, not even the change button.
  int returned = 0;
  for (const std::string& where : {kCard + "_changeBtnHitAreaMC", std::string("_kidoriHitAreaMC"),
                                   std::string("_menuTableMC")}) {
    SCOPED_TRACE(where);
    dropItemOn("ITEM_BMP_TOMATO_1", where);
    EXPECT_EQ(game.traceCount("play.item_returned"), ++returned);
    EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_1"), 1);
  }
  tapObject("_kidoriHitAreaMC");
  closeItemPopup();
  ASSERT_GT(game.framesUntil([&] { return slotHolding("ITEM_BMP_TOMATO_3") > 0; }, 30), 0);
  closeItemPopup();
  for (const std::string& where : {std::string("_doorHitAreaMC"), std::string("_shNormalMC"), kCard + "_orderBtn"}) {
    SCOPED_TRACE(where);
    dropItemOn("ITEM_BMP_TOMATO_3", where);
    EXPECT_EQ(game.traceCount("play.item_returned"), ++returned);
    EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_3"), 1);
  }
  EXPECT_FALSE(card("_kirikaeMenuPopMC").visible());

  // The drop test itself: by the hidden button's box, and nothing outside the idle step.
  rt::Rect btn = card("_changeBtnHitAreaMC").boundsIn(nullptr);
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_TOMATO_3", btn.x - 3, btn.y + 5))) << "just beside it";
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_TOMATO_2", btn.x + 5, btn.y + 5))) << "an arrow";

  // Out through the door with the mark held: the bar stays up and the mark is refused.
  tapObject("_doorHitAreaMC");
  ASSERT_EQ(step(), S::STEP_SH_ESCAPE);
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_TOMATO_3", btn.x + 5, btn.y + 5))) << "not outside the idle step";
  dropItemOn("ITEM_BMP_TOMATO_3", kCard + "_changeBtnHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_returned"), ++returned);
  EXPECT_FALSE(card("_kirikaeMenuPopMC").visible());
  dragged->_remove();
  expectEnding("BAD", 1, ResultPop::BAD_DEFAULT);
  EXPECT_EQ(scene->footerStat, 2) << "the bar is still up under the result";
  EXPECT_EQ(slotHolding("ITEM_BMP_TOMATO_3"), 1);
}

TEST_F(TomatoPlay, RetryStartsIdleAndTheFirstTapCounts) {
  enter();
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(game.traceCount("play.cutin_start"), 1) << "no cut-in on retry";
  EXPECT_EQ(stage->getMenuSelectNo(), 0);
  EXPECT_FALSE(clip("_menuPopMC").visible());
  tapObject("_menuTableMC");
  EXPECT_TRUE(clip("_menuPopMC").isPlaying());
  EXPECT_EQ(step(), S::STEP_TAIKI);
}

}  // namespace
