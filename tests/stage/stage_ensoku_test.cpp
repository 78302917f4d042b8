// Stage 3, the school trip, played through the real play scene and the real pointer path:
// each of its three endings, the walk between the two tiles, the rucksack, handing the
// lunch box to the hero and back, the drops it refuses, and a retry.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/stage/STAGE_ENSOKU.h"
#include "support/stage_items.h"

namespace {

using S = STAGE_ENSOKU;

constexpr int kStage = 3;

// Each test calls enter() itself, then drives the stage through these helpers. They assert as they
// go, but a fatal ASSERT inside a helper only leaves that helper. The test body runs on, so the
// first failure reported is the one to read.
class EnsokuPlay : public playfix::StageItemPlay<S, kStage, 3> {
 protected:
  EnsokuPlay() { tapFrames = 0; }
  // The lunch box is the stage's one item: it stands in bar slot 1.
  void dropSlotAt(double x, double y) { StageItemPlay::dropSlotAt(1, x, y); }
  // This one-argument form hides the base class's dropSlotOn, so the call has to name
  // StageItemPlay to reach the version that takes a slot number.
  void dropSlotOn(const std::string& path) { StageItemPlay::dropSlotOn(1, path); }
  // Opens the rucksack on tile 2 and takes the lunch box out.
  void takeBento() {
    // Two taps are needed. The first only opens the rucksack and shows the box, the second takes
    // it out and raises the item popup. That popup holds the park still until it is closed.
    tapObject("_kabanHitAreaMC");
    game.frames(1);
    ASSERT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_WITH_BENTO);
    tapObject("_kabanHitAreaMC");
    closeItemPopup();
    // The drop helpers above rely on this: they drag whatever stands in slot 1.
    ASSERT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_ENSOKU_1");
  }
  // A slide by the play scene's move button, and the hero's walk after it.
  void slide(const char* button, int toTile) {
    ASSERT_TRUE(shown(button)) << button;
    game.tap(button);
    // framesUntil gives the number of frames it ran, and a result of 0 or less counts as a failure
    // here. The second argument is the most frames to wait.
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_MOVE; }, 10), 0) << "the hero does not set off";
    ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 60), 0) << "the hero does not sit down";
    // The hero sits down later than the tiles stop sliding, so by the time the idle step is back
    // the tile number is final and the move flag is down.
    ASSERT_EQ(stage->getTileNowNo(), toTile);
    ASSERT_EQ(stage->getTileMoveFlg(), 0);
    game.frames(1);
  }
};

TEST_F(EnsokuPlay, StartsOnTile2WithTheHeroSeatedAndTheRucksackShut) {
  enter();
  EXPECT_EQ(stage->getTileNowNo(), 2);
  // Tile 1 has the stage at x 0, so showing tile 2 means shifting it left by 640.
  EXPECT_DOUBLE_EQ(stage->x(), -640);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  auto& seat = clip("_shSitMigiMC");
  EXPECT_TRUE(seat.visible());
  // The seat clip carries the walk as well as the sitting pose. Standing still on its last frame
  // is what seated means throughout these tests.
  EXPECT_EQ(seat.currentFrame(), seat.totalFrames());
  EXPECT_FALSE(seat.isPlaying());
  // Frame 1 of the inner clip is the empty-handed hero, frame 2 the hero with the box.
  EXPECT_EQ(clip("_shSitMigiMC._shMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_shSitHidariMC").visible());
  EXPECT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_SHUT);
  EXPECT_TRUE(clip("_toireHitAreaMC").visible());
  EXPECT_TRUE(clip("_kabanHitAreaMC").visible());
  EXPECT_TRUE(clip("_shMigiHitAreaMC").visible());
  EXPECT_FALSE(clip("_shHidariHitAreaMC").visible());
  // The kid can be tapped only while the hero holds the box, so his area starts hidden.
  EXPECT_FALSE(clip("_yokyaHitAreaMC").visible());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_TRUE(clip("_yokyaTaikiMC").isPlaying());
  EXPECT_TRUE(shown("_leftBtn"));
  EXPECT_FALSE(shown("_rightBtn"));
  EXPECT_FALSE(shown("_startBtn")) << "no start button on this stage";
}

TEST_F(EnsokuPlay, Clear1TheKidNoticesTheHeroHoldingHisLunch) {
  enter();
  takeBento();
  EXPECT_EQ(playsSinceEntry("SE_ZIPPER_DOWN"), 1);
  dropSlotOn("_shSitMigiMC");
  EXPECT_EQ(game.traceCount("play.item_used tag=ITEM_BMP_ENSOKU_1"), 1);
  EXPECT_EQ(stage->getHaveBentoFlg(), 1);
  EXPECT_EQ(clip("_shSitMigiMC._shMC").currentFrame(), 2);
  // Both seats switch to the holding picture, the hidden one too. Otherwise the box would vanish
  // from the hero's hands when the walk moves him to the other seat.
  EXPECT_EQ(clip("_shSitHidariMC._shMC").currentFrame(), 2);

  slide("_leftBtn", 1);
  EXPECT_EQ(stage->currentSeat(), stage->find<rt::Clip>("_shSitHidariMC"));
  EXPECT_EQ(clip("_shSitHidariMC._shMC").currentFrame(), 2) << "still holding the box on the other seat";
  EXPECT_TRUE(clip("_yokyaHitAreaMC").visible());
  EXPECT_TRUE(clip("_kabanHidariMC").visible());
  EXPECT_FALSE(clip("_kabanMigiMC").visible());

  // Earlier taps may already have sounded since entry, so the test compares with a count taken
  // just before this one.
  int taps = playsSinceEntry("SE_CHAR_TAP");
  tapObject("_yokyaHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_SH_KIDUKU);
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), taps + 1);
  EXPECT_FALSE(clip("_shSitHidariMC").visible());
  EXPECT_TRUE(clip("_shYokyaKidukiMC").visible());
  EXPECT_GE(scene->footerStat, 3) << "the item bar goes down";
  EXPECT_FALSE(shown("_rightBtn"));

  // The route is followed step by step: noticing, being caught, then the delay before the ending.
  // The waits must stay in this order, since frames only run forward and a step already passed
  // would not be seen again.
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_SH_TUKAMARE; }, 100), 0);
  EXPECT_FALSE(clip("_yokyaTaikiMC").visible());
  EXPECT_TRUE(clip("_yokyaClearMC").visible());
  EXPECT_TRUE(clip("_shBentoOkuMC").visible());
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_CLEAR_DELAY; }, 200), 0);
  EXPECT_TRUE(clip("_clearEndMC").visible());
  EXPECT_FALSE(clip("_fadeMC").visible());
  EXPECT_GE(playsSinceEntry("SE_TUTI_WALK"), 1) << "the kid walks over";
  int waited = 0;
  ASSERT_GT(waited = game.framesUntil([&] { return game.traceCount("play.ending tag=CLEAR1") > 0; }, 200), 0);
  // The delay is exactly two and a half times fps, so 75 frames at 30 fps. Waiting from the first
  // frame of the delay step is what makes an exact comparison possible.
  EXPECT_EQ(waited, game.main->fps * 5 / 2);
  expectEndingRecorded("CLEAR1", {3});
}

TEST_F(EnsokuPlay, Bad1TheHeroGoesToTheToiletAlone) {
  enter();
  int taps = playsSinceEntry("SE_CHAR_TAP");
  tapObject("_toireHitAreaMC");
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_TOIRE_GO_ZENHAN);
  EXPECT_EQ(playsSinceEntry("SE_CHAR_TAP"), taps + 1);
  EXPECT_FALSE(clip("_shSitMigiMC").visible());
  // Once the hero has left his seat there is no current seat, and currentSeat() returns null. Code
  // that runs during this route must not use the pointer unchecked.
  EXPECT_EQ(stage->currentSeat(), nullptr);
  EXPECT_TRUE(clip("_shToireGoZenhanMC").visible());
  EXPECT_FALSE(clip("_kabanMigiMC").visible());
  EXPECT_FALSE(clip("_kabanHitAreaMC").visible());
  EXPECT_FALSE(shown("_leftBtn"));

  // A tap in the route does nothing, then or later.
  tapObject("_shMigiHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TOIRE_GO_KOHAN; }, 100), 0);
  EXPECT_FALSE(clip("_shToireGoZenhanMC").visible());
  EXPECT_TRUE(clip("_shToireGoKohanMC").visible());
  EXPECT_GE(playsSinceEntry("SE_TUTI_WALK"), 1);
  // The fade runs under the bare step number 10000, between the second half of the walk and the
  // delay.
  ASSERT_GT(game.framesUntil([&] { return step() == 10000; }, 100), 0) << "the fade";
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TOIRE_DELAY; }, 200), 0);
  EXPECT_TRUE(clip("_toireEndMC").visible());
  EXPECT_TRUE(clip("_toireEndMC._doorMC").isPlaying());
  // The rucksack uses the same zipper sounds, so the toilet scene is measured by the rise from
  // here: one down and one up before the ending.
  int zipDown = playsSinceEntry("SE_ZIPPER_DOWN"), zipUp = playsSinceEntry("SE_ZIPPER_UP");
  waitEnding("BAD1", 100);
  EXPECT_EQ(playsSinceEntry("SE_ZIPPER_DOWN"), zipDown + 1);
  EXPECT_EQ(playsSinceEntry("SE_ZIPPER_UP"), zipUp + 1);
  auto& door = clip("_toireEndMC._doorMC");
  EXPECT_EQ(door.currentFrame(), door.totalFrames());
  expectEndingRecorded("BAD1", {1});
}

TEST_F(EnsokuPlay, Bad2TheKidEatsTheLunchBoxGivenStraightToHim) {
  enter();
  takeBento();
  slide("_leftBtn", 1);
  // On the kid, away from the hero's seat.
  rt::Rect kid = clip("_yokyaTaikiMC").boundsIn(nullptr);
  // The kid's bounds overlap the hero's seat, and in the overlap the hero wins. A point 10 in from
  // the kid's right edge and 30 below his top keeps the box from going to the hero.
  dropSlotAt(kid.x + kid.width - 10, kid.y + 30);
  EXPECT_EQ(step(), S::STEP_YOKYA_BENTO_EAT);
  game.frames(1);
  EXPECT_FALSE(clip("_yokyaTaikiMC").visible());
  EXPECT_FALSE(clip("_yokyaTaikiMC").isPlaying());
  EXPECT_TRUE(clip("_yokyaDirectBentoMC").visible());
  EXPECT_FALSE(clip("_yokyaDirectBentoMC._yokyaMC").isPlaying()) << "the chewing waits for its cue";
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_FALSE(shown("_rightBtn"));
  // The inner clip stays stopped until its parent reaches frame 38, which starts it.
  ASSERT_GT(game.framesUntil([&] { return clip("_yokyaDirectBentoMC").currentFrame() >= 38; }, 60), 0);
  EXPECT_TRUE(clip("_yokyaDirectBentoMC._yokyaMC").isPlaying());

  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_YOKYA_BENTO_DELAY; }, 300), 0);
  EXPECT_FALSE(clip("_shSitHidariMC").visible());
  EXPECT_FALSE(clip("_kabanHidariMC").visible());
  EXPECT_TRUE(clip("_shTaberaretaMC").visible());
  EXPECT_FALSE(clip("_yokyaDirectBentoMC").visible());
  EXPECT_TRUE(clip("_yokyaOnakaIppaiMC").visible());
  EXPECT_TRUE(clip("_yokyaOnakaIppaiMC").isPlaying());
  EXPECT_GE(playsSinceEntry("SE_TOMERU"), 1);
  EXPECT_GE(playsSinceEntry("SE_ONAKA"), 1);
  int waited = game.framesUntil([&] { return game.traceCount("play.ending tag=BAD2") > 0; }, 200);
  EXPECT_EQ(waited, int(game.main->fps * 2.5));
  expectEndingRecorded("BAD2", {2});
}

TEST_F(EnsokuPlay, TheRucksackOpensAndShutsAndGivesTheBoxOnce) {
  enter();
  // The rucksack's first opening shows the box, the next tap empties it, and after that taps
  // alternate between shut and empty.
  auto& inner = clip("_kabanMigiMC._kabanMC");
  tapObject("_kabanHitAreaMC");
  game.frames(1);
  EXPECT_EQ(inner.currentFrame(), S::KABAN_WITH_BENTO);
  EXPECT_EQ(playsSinceEntry("SE_ZIPPER_DOWN"), 1);
  EXPECT_FALSE(inner.isPlaying());
  tapObject("_kabanHitAreaMC");
  game.frames(1);
  EXPECT_EQ(inner.currentFrame(), S::KABAN_EMPTY) << "the box leaves the rucksack on the tap after it opened";
  // The item popup pauses the park; it moves again on the tick after the popup closed.
  game.frames(1);
  EXPECT_EQ(stage->getAllStopFlg(), 1);
  EXPECT_FALSE(clip("_yokyaTaikiMC").isPlaying());
  EXPECT_FALSE(clip("_mobuCenterMC").isPlaying());
  closeItemPopup();
  game.frames(1);
  EXPECT_EQ(stage->getAllStopFlg(), 0);
  EXPECT_TRUE(clip("_yokyaTaikiMC").isPlaying());
  EXPECT_TRUE(clip("_mobuCenterMC").isPlaying());
  // The stage keeps its own record that item 1 was taken, apart from the slot in the bar.
  EXPECT_EQ(stage->getItemGetArr().at(1), 1);
  // From now on the empty rucksack only shuts and opens.
  struct Case {
    int frame;
    const char* sound;
  } cycle[] = {{S::KABAN_SHUT, "SE_ZIPPER_UP"}, {S::KABAN_EMPTY, "SE_ZIPPER_DOWN"}, {S::KABAN_SHUT, "SE_ZIPPER_UP"},
               {S::KABAN_EMPTY, "SE_ZIPPER_DOWN"}};
  // The loop starts from the open, empty rucksack, so the four taps give shut, empty, shut, empty.
  // Two full rounds show that the box does not come back on a later opening.
  for (auto& c : cycle) {
    SCOPED_TRACE(c.frame);
    int before = playsSinceEntry(c.sound);
    tapObject("_kabanHitAreaMC");
    game.frames(1);
    EXPECT_EQ(inner.currentFrame(), c.frame);
    EXPECT_EQ(playsSinceEntry(c.sound), before + 1);
    // The popup pointer may be null, so it is tested before its state is read.
    EXPECT_FALSE(scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1) << "no second box";
  }
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_ENSOKU_1");
  EXPECT_TRUE(scene->slot(2)->itemTag.empty()) << "one box only";
}

TEST_F(EnsokuPlay, TappingTheHeroGivesTheBoxBackAndTheKidStopsListening) {
  enter();
  takeBento();
  dropSlotOn("_shSitMigiMC");
  ASSERT_EQ(stage->getHaveBentoFlg(), 1);
  // The kid listens as soon as the hero holds the box, even while both are on different tiles.
  ASSERT_TRUE(clip("_yokyaHitAreaMC").visible());
  tapObject("_shMigiHitAreaMC");
  game.frames(1);
  EXPECT_EQ(stage->getHaveBentoFlg(), 0);
  EXPECT_EQ(clip("_shSitMigiMC._shMC").currentFrame(), 1);
  EXPECT_EQ(clip("_shSitHidariMC._shMC").currentFrame(), 1);
  EXPECT_FALSE(clip("_yokyaHitAreaMC").visible());
  closeItemPopup();
  EXPECT_EQ(scene->slot(1)->itemTag, "ITEM_BMP_ENSOKU_1") << "the box is back in the bar";
  // A tap on the empty-handed hero does nothing.
  tapObject("_shMigiHitAreaMC");
  game.frames(2);
  // The popup was opened when the box came back, so the pointer can be used here without a null
  // test. What matters is that it has not opened again.
  EXPECT_FALSE(scene->itemGetPopup()->getIsStat() == 1);
  EXPECT_EQ(step(), S::STEP_TAIKI);
}

TEST_F(EnsokuPlay, TheHeroWalksWithTheSlidesAndLeavesTheRucksackShut) {
  enter();
  tapObject("_kabanHitAreaMC");
  game.frames(1);
  // The rucksack is left open with the box still inside, which gives the walk something to shut.
  ASSERT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_WITH_BENTO);

  game.tap("_leftBtn");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_MOVE; }, 10), 0);
  game.frames(1);
  // The walk is played by the seat clip of the tile he is heading for, so that seat is visible and
  // playing before he arrives.
  auto& seat = clip("_shSitHidariMC");
  EXPECT_TRUE(seat.visible());
  EXPECT_TRUE(seat.isPlaying());
  EXPECT_EQ(stage->getYokoShMoveFlg(), 0);
  EXPECT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_SHUT) << "zipped shut behind him";
  EXPECT_FALSE(clip("_shSitMigiMC").visible());
  EXPECT_FALSE(clip("_shMigiHitAreaMC").visible());
  // The tap areas change over when the walk starts, not when it ends.
  EXPECT_TRUE(clip("_shHidariHitAreaMC").visible());
  // While he walks: the move buttons stay away, even once the slide is over.
  ASSERT_GT(game.framesUntil([&] { return stage->getTileMoveFlg() == 0; }, 40), 0);
  game.frames(1);
  // This guards the two checks below. If the art made the walk as short as the slide, hidden
  // buttons would no longer prove that it is the walk that holds them back.
  ASSERT_TRUE(seat.isPlaying()) << "the walk outlasts the slide";
  EXPECT_FALSE(shown("_leftBtn"));
  EXPECT_FALSE(shown("_rightBtn"));
  ASSERT_GT(game.framesUntil([&] { return !seat.isPlaying(); }, 40), 0);
  game.frames(1);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(seat.currentFrame(), seat.totalFrames());
  EXPECT_TRUE(shown("_rightBtn")) << "the move buttons come back when he sits";
  EXPECT_FALSE(shown("_leftBtn"));

  // The kid's lunch murmurs only while the player watches tile 1.
  int eat = playsSinceEntry("SE_EAT");
  game.frames(40);
  EXPECT_GE(playsSinceEntry("SE_EAT"), eat + 1);

  slide("_rightBtn", 2);
  EXPECT_EQ(stage->currentSeat(), stage->find<rt::Clip>("_shSitMigiMC"));
  EXPECT_FALSE(clip("_shSitHidariMC").visible());
  EXPECT_FALSE(clip("_kabanHidariMC").visible());
  EXPECT_TRUE(clip("_kabanMigiMC").visible());
  EXPECT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_SHUT);
  // The count is read again after the slide, since the kid may have murmured while tile 1 was
  // still in view.
  eat = playsSinceEntry("SE_EAT");
  game.frames(40);
  EXPECT_EQ(playsSinceEntry("SE_EAT"), eat);
}

TEST_F(EnsokuPlay, TapsAndDropsDuringTheWalkAreLost) {
  enter();
  takeBento();
  dropSlotOn("_shSitMigiMC");
  tapObject("_shMigiHitAreaMC");
  closeItemPopup();
  // After this round trip the hero is empty-handed and the box is in the bar, so a flag of 1 later
  // could only come from a drop during the walk.
  ASSERT_EQ(stage->getHaveBentoFlg(), 0);

  game.tap("_leftBtn");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_MOVE; }, 10), 0);
  game.frames(3);
  // A drop on the walking hero goes back to the bar.
  dropSlotOn("_shSitHidariMC");
  EXPECT_EQ(game.traceCount("play.item_returned tag=ITEM_BMP_ENSOKU_1"), 1);
  EXPECT_EQ(stage->getHaveBentoFlg(), 0);
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 40), 0);
  game.frames(1);
  // Box handed over on tile 1, then a tap on the walking hero as he goes back is lost too.
  dropSlotOn("_shSitHidariMC");
  // The same drop that was refused in mid-walk is accepted once he sits, which shows that the step
  // decided it and not the place.
  ASSERT_EQ(stage->getHaveBentoFlg(), 1);
  game.tap("_rightBtn");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_MOVE; }, 10), 0);
  game.frames(2);
  // His tile 2 area is already the active one while he walks back, so the tap does land on him.
  tapObject("_shMigiHitAreaMC");
  ASSERT_GT(game.framesUntil([&] { return step() == S::STEP_TAIKI; }, 40), 0);
  // The extra frames would bring out a tap that had been stored and served after the walk.
  game.frames(3);
  EXPECT_EQ(stage->getHaveBentoFlg(), 1) << "the tap while he walked did nothing, then or later";
  EXPECT_EQ(clip("_shSitMigiMC._shMC").currentFrame(), 2);
}

TEST_F(EnsokuPlay, RetryStartsIdleOnTile2WithoutACutIn) {
  enter();
  takeBento();
  // Entering again with true is the retry. The box was taken just before, so anything carried over
  // would show in the slot, the rucksack or the flag.
  enter(true);
  EXPECT_EQ(game.main->pro->getRetryFlg(), 0);
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_EQ(stage->getTileNowNo(), 2);
  EXPECT_EQ(stage->getHaveBentoFlg(), 0);
  EXPECT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_SHUT);
  EXPECT_TRUE(scene->slot(1)->itemTag.empty()) << "the box starts in the rucksack again";
  auto& seat = clip("_shSitMigiMC");
  // No frame of the walk is played on a retry: the hero is already at the end of his clip.
  EXPECT_EQ(seat.currentFrame(), seat.totalFrames());
  // The first tap is taken.
  tapObject("_kabanHitAreaMC");
  game.frames(1);
  EXPECT_EQ(clip("_kabanMigiMC._kabanMC").currentFrame(), S::KABAN_WITH_BENTO);
}

// The drop test on its own, with dragged copies made as the play scene makes them.
TEST_F(EnsokuPlay, DropTestOrderAndRefusals) {
  enter();
  // Stage coordinates seen on the screen of tile 1 (the stage at x 0) are what the test
  // uses, so move the stage there without a walk: the drop test only reads positions.
  const double sx = stage->x();
  stage->setPosition(0, stage->y());
  rt::Rect hero = clip("_shSitHidariMC").boundsIn(nullptr);
  rt::Rect kid = clip("_yokyaTaikiMC").boundsIn(nullptr);
  // The overlap runs from the larger left and top to the smaller right and bottom. Spans of 100 to
  // 200 and 150 to 260, for example, share 150 to 200, a width of 50.
  const double l = std::max(hero.x, kid.x), t = std::max(hero.y, kid.y);
  const rt::Rect overlap{l, t, std::min(hero.right(), kid.right()) - l, std::min(hero.bottom(), kid.bottom()) - t};
  ASSERT_FALSE(overlap.empty()) << "the art lets the hero's seat and the kid overlap";
  const double ox = overlap.x + overlap.width / 2, oy = overlap.y + overlap.height / 2;

  // The refusals come first, while the stage is idle and no seat plays, so each can only be due to
  // the item or the place.
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_2", ox, oy))) << "no such item";
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_1", 600, 200))) << "nothing there";
  rt::Rect kaban = clip("_kabanHidariMC").boundsIn(nullptr);
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_1", kaban.x + 5, kaban.y + 5))) << "the rucksack takes nothing";
  // The hidden tile-1 seat answers by its bounding box, and the hero wins over the kid.
  ASSERT_FALSE(clip("_shSitHidariMC").visible());
  EXPECT_TRUE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_1", ox, oy)));
  EXPECT_EQ(stage->getHaveBentoFlg(), 1);
  // Giving the box to the hero leaves the stage idle, which is why the same test can go on to drop
  // on the kid.
  EXPECT_EQ(step(), S::STEP_TAIKI);
  EXPECT_TRUE(clip("_yokyaTaikiMC").visible());
  // Not while a seat plays.
  stage->currentSeat()->play();
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_1", kid.x + kid.width - 5, kid.y + 5)));
  stage->currentSeat()->stop();
  EXPECT_TRUE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_1", kid.x + kid.width - 5, kid.y + 5)));
  EXPECT_EQ(step(), S::STEP_YOKYA_BENTO_EAT);
  // This point was accepted earlier, so the refusal now comes from the eating step alone.
  EXPECT_FALSE(stage->hitCheck(itemAt("ITEM_BMP_ENSOKU_1", ox, oy))) << "outside the idle step";
  // The stage goes back to the x it had on entry, undoing the move made by hand above.
  stage->setPosition(sx, stage->y());
  dragged->_remove();
}

}  // namespace
