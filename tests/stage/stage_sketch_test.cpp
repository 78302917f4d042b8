// Stage 5, the sketching class, played through the real play scene and the real pointer
// path to each of its endings: the pencil on the hero with the chair empty (BAD1) or with
// the statue on it (BAD2), and the girl who comes in late and sits beside him (CLEAR1), by
// the door opened with the chair empty or by the statue taken off the chair after she came
// in. Also the drops the stage refuses, taps outside the idle step and the retry start.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/stage/STAGE_SKETCH.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_SKETCH;

constexpr int kStageNo = 5;

class SketchPlay : public playfix::StageItemPlay<S, kStageNo, 3> {
 protected:
  // Stage 5 entered from the select, after the tutorial; returns once the stage ticks with
  // the pencil in the bar.
  void enter(bool retry = false) {
    if (!game.runtime) startAfterTutorial();
    enterStage(retry);
    // The pencil arrives after the first tick; the bar's items take touches once it rose.
    ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2 && stage->getAllStopFlg() == 0; }, 400), 0);
    ASSERT_EQ(step(), S::STEP_TAIKI);
  }
  // Taps the statue where it stands and closes its popup; waits for the bar when it stays up.
  void takeStatue(const std::string& from) {
    int got = game.traceCount("play.item_got item=2");
    tapObject(from);
    EXPECT_EQ(game.traceCount("play.item_got item=2"), got + 1);
    EXPECT_EQ(game.traceCount("play.item_got item=2 slot=2 popup=1"), got + 1) << "with its popup";
    closeItemPopup(false);
    if (stage->getGalInFlg() == 0) {
      ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 2; }, 60), 0);
    }
  }
  void statueOnChair() {
    dropItemOn("ITEM_BMP_SKETCH_2", "_sekizoHaitiHitAreaMC");
    ASSERT_EQ(stage->getChairRideSekizoFlg(), 1);
  }
  // Waits for the ending and checks what was recorded for it.
  void expectEnding(const std::string& tag, int localSticker, int max = 600) {
    waitEnding(tag, max);
    EXPECT_EQ(game.traceCount("pro.sticker_get sticker=" + std::to_string(stickerNo(localSticker))), 1);
    ASSERT_TRUE(scene->result()) << "the result screen comes with the ending";
    StageItemPlay::expectEnding(tag, {localSticker});
    EXPECT_EQ(scene->result()->stickers(), std::vector<int>{stickerNo(localSticker)});
    // The result screen shows the ending's own animation.
    expectResultPicture(tag, (tag.rfind("CLEAR", 0) == 0 ? "ClearMC_SKETCH_" : "BadMC_SKETCH_") + tag.substr(tag.size() - 1));
  }
};

TEST_F(SketchPlay, StartsIdleWithThePencilAndTheDoorShut) {
  enter();
  EXPECT_EQ(game.traceCount("play.item_got item=1 slot=1 popup=0"), 1) << "the pencil, without popup";
  EXPECT_EQ(slotHolding("ITEM_BMP_SKETCH_1"), 1);
  EXPECT_TRUE(clip("_sekizoOkuMC").visible());
  EXPECT_TRUE(clip("_sekizoHitAreaMC").visible());
  EXPECT_FALSE(clip("_sekizoTemaeMC").visible());
  EXPECT_FALSE(clip("_doorHitAreaMC").visible());
  EXPECT_FALSE(clip("_shHitAreaMC").visible());
  EXPECT_FALSE(clip("_sekizoHaitiHitAreaMC").visible());
  EXPECT_EQ(clip("_doorMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_doorMC").isPlaying());
  EXPECT_FALSE(clip("_doorMC._galKidukiMC").visible());
  EXPECT_FALSE(clip("_doorMC._galKyorokyoroMC").visible());
  EXPECT_TRUE(clip("_mobLeftMC").isPlaying());
  EXPECT_EQ(stage->currentHero(), ref("_shNormalMC"));
  EXPECT_EQ(stage->currentMirror(), ref("_mirrorNormalMC"));

  // The door cannot be tapped while the statue stands before it.
  rt::Rect door = clip("_doorMC").boundsIn(nullptr);
  tapAt(door.x + 20, door.y + 40);
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getGalInFlg(), 0);
  EXPECT_EQ(clip("_doorMC").currentFrame(), 1);
}

TEST_F(SketchPlay, PencilWithTheChairEmptyDrawsHimselfBad1) {
  enter();
  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_SKETCH_1"), 1);
  EXPECT_EQ(step(), S::STEP_MY_WRITE);
  EXPECT_EQ(stage->currentHero(), ref("_shMyWriteMC"));
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shMyWriteMC").visible());
  EXPECT_TRUE(clip("_shMyWriteMC").isPlaying());
  EXPECT_EQ(stage->currentMirror(), ref("_mirrorMyWriteMC"));
  EXPECT_FALSE(clip("_mirrorNormalMC").visible());
  EXPECT_TRUE(clip("_mirrorMyWriteMC").visible());
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(1)}) << "queued at the drop";
  // The drop is served after the frame's tick: the next one hands the request over.
  EXPECT_EQ(stage->footerCheckFlg, 2);
  game.frames(1);
  EXPECT_EQ(stage->footerCheckFlg, 0) << "the request was served";
  EXPECT_GT(game.traceCount("play.request field=footerCheckFlg value=2"), 0) << "the bar goes down";

  ASSERT_GT(game.framesUntil([&] { return step() == 0; }, 300), 0);
  EXPECT_EQ(clip("_shMyWriteMC").currentLabel(), "RESULT_START") << "reported on its frame";
  EXPECT_GE(callsSinceEntry("play", "SE_WRITE"), 2) << "both strokes of the drawing";
  EXPECT_GE(callsSinceEntry("stop", "SE_WRITE"), 2);
  expectEnding("BAD1", 1);
}

TEST_F(SketchPlay, PencilWithTheStatueOnTheChairDrawsTheStatueBad2) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  EXPECT_FALSE(clip("_sekizoOkuMC").visible()) << "gone from the entrance";
  EXPECT_FALSE(clip("_sekizoHitAreaMC").visible());
  EXPECT_TRUE(clip("_doorHitAreaMC").visible()) << "the door is free";
  statueOnChair();
  EXPECT_TRUE(clip("_sekizoTemaeMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_OMOI_OKU"), 1);
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_SKETCH_2"), 1);

  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SEKIZO_WRITE);
  EXPECT_EQ(stage->currentHero(), ref("_shSekizoWriteMC"));
  EXPECT_TRUE(clip("_shSekizoWriteMC").visible());
  EXPECT_EQ(stage->currentMirror(), ref("_mirrorNormalMC")) << "the mirror is not in this picture";
  EXPECT_TRUE(clip("_mirrorNormalMC").visible());
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(2)});
  expectEnding("BAD2", 2);
  EXPECT_GE(callsSinceEntry("play", "SE_WRITE"), 2);
}

TEST_F(SketchPlay, DoorOpenedWithTheStatueInTheBarBringsTheGirlToTheChairClear1) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  tapObject("_doorHitAreaMC");
  EXPECT_EQ(step(), S::STEP_DOOR_OPEN);
  EXPECT_EQ(stage->getGalInFlg(), 1);
  EXPECT_FALSE(clip("_doorHitAreaMC").visible());
  EXPECT_TRUE(clip("_doorMC").isPlaying());
  EXPECT_EQ(stage->currentGirl(), ref("_doorMC._galKidukiMC"));
  EXPECT_TRUE(clip("_doorMC._galKidukiMC").visible());
  EXPECT_FALSE(clip("_doorMC._galKyorokyoroMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_KYOSITU_DOOR_OPEN"), 1);
  // The bar goes down at the tap, the statue still in it.
  EXPECT_GT(game.traceCount("play.request field=footerCheckFlg value=2"), 0);
  EXPECT_GT(slotHolding("ITEM_BMP_SKETCH_2"), 0);
  ASSERT_GT(game.framesUntil([&] { return scene->footerStat == 4; }, 60), 0);

  waitStep(S::STEP_GAL_IN, 60);
  EXPECT_TRUE(queued().empty());
  waitStep(S::STEP_GAL_SIT, 200);
  EXPECT_EQ(callsSinceEntry("play", "SE_CHAR_TAP"), 1) << "she notices the free chair";
  EXPECT_FALSE(clip("_doorMC._galKidukiMC").visible());
  EXPECT_FALSE(clip("_shNormalMC").visible());
  EXPECT_TRUE(clip("_shGalKidukiMC").visible());
  EXPECT_TRUE(clip("_galSitMC").visible());
  EXPECT_EQ(queued(), std::vector<int>{stickerNo(3)}) << "queued as she sits down";

  waitStep(S::STEP_CLEAR, 200);
  EXPECT_FALSE(clip("_galSitMC").visible());
  EXPECT_TRUE(clip("_shClearMC").visible());
  EXPECT_TRUE(clip("_galClearMC").visible());
  // CLEAR1 comes one second of ticks after the length of the hero's drawing.
  const int wait = game.main->fps + clip("_shClearMC").totalFrames();
  int ticks = game.framesUntil([&] { return step() == 0; }, wait + 5);
  EXPECT_EQ(ticks, wait);
  expectEnding("CLEAR1", 3, 5);
  EXPECT_GE(callsSinceEntry("play", "SE_WRITE"), 2) << "the first stroke and the heroine's";
}

TEST_F(SketchPlay, GirlFindsNoSeatThenSeesTheChairFreedClear1) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  statueOnChair();
  tapObject("_doorHitAreaMC");
  EXPECT_EQ(step(), S::STEP_DOOR_OPEN);
  EXPECT_EQ(stage->currentGirl(), ref("_doorMC._galKyorokyoroMC"));
  EXPECT_TRUE(clip("_doorMC._galKyorokyoroMC").visible());
  EXPECT_EQ(game.traceCount("play.request field=footerCheckFlg value=2"), 0) << "the bar stays up";

  // A tap on the statue while she comes in is lost, then and later.
  tapObject("_sekizoTemaeMC");
  EXPECT_EQ(game.traceCount("play.item_got item=2"), 1);
  waitStep(S::STEP_TAIKI, 300);
  game.frames(3);
  EXPECT_EQ(game.traceCount("play.item_got item=2"), 1);
  EXPECT_TRUE(clip("_sekizoTemaeMC").visible());
  EXPECT_EQ(callsSinceEntry("play", "SE_CHAR_TAP"), 0) << "no cue with the chair taken";

  // She stays as she is, and the door cannot be tapped again.
  auto& searching = clip("_doorMC._galKyorokyoroMC");
  EXPECT_TRUE(searching.visible());
  EXPECT_EQ(searching.currentFrame(), searching.totalFrames());
  EXPECT_FALSE(clip("_doorHitAreaMC").visible());
  rt::Rect door = clip("_doorMC").boundsIn(nullptr);
  tapAt(door.x + 10, door.y + 10);
  game.frames(2);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(callsSinceEntry("play", "SE_KYOSITU_DOOR_OPEN"), 1);

  // The statue off the chair: its popup, and as it closes she sees the free chair at once.
  takeStatue("_sekizoTemaeMC");
  EXPECT_EQ(stage->getChairRideSekizoFlg(), 0);
  EXPECT_EQ(step(), S::STEP_GAL_IN) << "before the next tick";
  EXPECT_EQ(stage->currentGirl(), ref("_doorMC._galKidukiMC"));
  EXPECT_FALSE(searching.visible());
  EXPECT_TRUE(clip("_doorMC._galKidukiMC").visible());
  EXPECT_TRUE(clip("_doorMC._galKidukiMC").isPlaying());
  EXPECT_EQ(callsSinceEntry("play", "SE_CHAR_TAP"), 1);
  game.frames(1);
  EXPECT_GT(game.traceCount("play.request field=footerCheckFlg value=2"), 0) << "the bar goes down";
  waitStep(S::STEP_GAL_SIT, 200);
  EXPECT_EQ(callsSinceEntry("play", "SE_CHAR_TAP"), 1) << "the cue frame was passed already";
  expectEnding("CLEAR1", 3);
}

TEST_F(SketchPlay, PencilAfterTheGirlSearchedStillDrawsTheStatueBad2) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  statueOnChair();
  tapObject("_doorHitAreaMC");
  // The pencil while the door opens goes back to the bar.
  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_SKETCH_1"), 1);
  EXPECT_NE(step(), S::STEP_SEKIZO_WRITE);
  waitStep(S::STEP_TAIKI, 300);
  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_SEKIZO_WRITE);
  expectEnding("BAD2", 2);
}

TEST_F(SketchPlay, StatueGoesOnAndOffTheChairAnyNumberOfTimes) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    statueOnChair();
    EXPECT_TRUE(clip("_sekizoTemaeMC").visible());
    takeStatue("_sekizoTemaeMC");
    EXPECT_FALSE(clip("_sekizoTemaeMC").visible());
    EXPECT_EQ(stage->getChairRideSekizoFlg(), 0);
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_TRUE(clip("_doorHitAreaMC").visible());
  }
  EXPECT_EQ(game.traceCount("play.item_got item=2 slot=2 popup=1"), 4) << "every take shows the popup";
  EXPECT_FALSE(clip("_sekizoOkuMC").visible()) << "the first place is gone for good";
  // Empty chair now: the pencil draws the mirror.
  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_MY_WRITE);
}

TEST_F(SketchPlay, DropsOutsideTheirAreaGoBack) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  struct Case {
    const char* tag;
    const char* where;
  } cases[] = {{"ITEM_BMP_SKETCH_1", "_sekizoHaitiHitAreaMC"}, {"ITEM_BMP_SKETCH_1", "_mirrorNormalMC"},
               {"ITEM_BMP_SKETCH_1", "_doorMC"},               {"ITEM_BMP_SKETCH_2", "_shHitAreaMC"},
               {"ITEM_BMP_SKETCH_2", "_doorMC"},               {"ITEM_BMP_SKETCH_2", "_mobLeftMC"}};
  int returned = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on " + c.where);
    dropItemOn(c.tag, c.where);
    EXPECT_EQ(game.traceCount("play.item_returned"), ++returned);
    EXPECT_EQ(step(), S::STEP_TAIKI);
    EXPECT_GT(slotHolding(c.tag), 0);
  }
  EXPECT_EQ(stage->getChairRideSekizoFlg(), 0);
  EXPECT_TRUE(clip("_shNormalMC").visible());
  EXPECT_TRUE(game.main->pro->RESULT_STICKER_ARR.empty());
}

// The drop test on its own, with a dragged copy made as the play scene makes it: the drop
// areas are hidden and still answer; nothing is taken outside the idle step.
TEST_F(SketchPlay, DropTestByBoundingBoxOfHiddenAreas) {
  enter();
  rt::Rect chair = clip("_sekizoHaitiHitAreaMC").boundsIn(nullptr);
  rt::Rect hero = clip("_shHitAreaMC").boundsIn(nullptr);
  ASSERT_FALSE(clip("_sekizoHaitiHitAreaMC").visible());
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_2", chair.x - 5, chair.y + 5))) << "just beside the chair";
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_3", chair.x + 5, chair.y + 5))) << "no such item";
  EXPECT_TRUE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_2", chair.x + 2, chair.y + chair.height - 2)));
  EXPECT_EQ(stage->getChairRideSekizoFlg(), 1);
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_1", hero.x + hero.width + 3, hero.y + 5))) << "beside the hero";
  EXPECT_TRUE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_1", hero.x + hero.width - 2, hero.y + 2)));
  EXPECT_EQ(step(), S::STEP_SEKIZO_WRITE);
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_1", hero.x + 5, hero.y + 5))) << "not outside the idle step";
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_SKETCH_2", chair.x + 5, chair.y + 5)));
  dragged->_remove();
}

TEST_F(SketchPlay, TapsDuringADrawingAreLost) {
  enter();
  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  ASSERT_EQ(step(), S::STEP_MY_WRITE);
  tapObject("_sekizoHitAreaMC");
  game.frames(2);
  EXPECT_EQ(game.traceCount("play.item_got item=2"), 0);
  EXPECT_TRUE(clip("_sekizoOkuMC").visible());
  EXPECT_FALSE(clip("_doorHitAreaMC").visible());
  expectEnding("BAD1", 1);
}

TEST_F(SketchPlay, RetryStartsIdleWithTheClassAsAtFirst) {
  enter();
  takeStatue("_sekizoHitAreaMC");
  statueOnChair();
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(game.traceCount("play.cutin_start"), 1) << "no cut-in on retry";
  EXPECT_EQ(slotHolding("ITEM_BMP_SKETCH_1"), 1);
  EXPECT_EQ(slotHolding("ITEM_BMP_SKETCH_2"), 0);
  EXPECT_TRUE(clip("_sekizoOkuMC").visible());
  EXPECT_FALSE(clip("_sekizoTemaeMC").visible());
  EXPECT_EQ(stage->getChairRideSekizoFlg(), 0);
  EXPECT_EQ(stage->getGalInFlg(), 0);
  dropItemOn("ITEM_BMP_SKETCH_1", "_shHitAreaMC");
  EXPECT_EQ(step(), S::STEP_MY_WRITE) << "the chair is empty again";
  expectEnding("BAD1", 1);
}

}  // namespace
