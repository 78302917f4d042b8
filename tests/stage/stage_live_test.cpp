// Stage 16, the street gig, played through the real play scene and the real pointer path:
// the tube taken from either lamp and put into the other, the triangle in the front lamp's
// light, the harmonica on the dog statue in the back lamp's light; the guitar to BAD1, the
// triangle to BAD2, the harmonica to CLEAR1 with the passers-by stopping where they stand;
// the taps and drops the stage refuses; the retry start.
#include <gtest/gtest.h>

#include <set>

#include "game/stage/STAGE_LIVE.h"
#include "support/stage_items.h"

namespace {

using L = STAGE_LIVE;

constexpr int STAGE_NO = 16;
// Frames of the art: "RESULT_START" of the three routes, "SE_HARMONICA" of the harmonica.
constexpr int GUITAR_RESULT_FRAME = 60;
constexpr int TRIANGLE_RESULT_FRAME = 60;
constexpr int HARMONICA_FRAME = 30;
constexpr int HARMONICA_RESULT_FRAME = 200;

const char* const kTube = "ITEM_BMP_LIVE_3";
const char* const kTriangle = "ITEM_BMP_LIVE_1";
const char* const kHarmonica = "ITEM_BMP_LIVE_2";

class LivePlay : public playfix::StageItemPlay<L, STAGE_NO, 3> {
 protected:
  // Stage 16 entered from the select after the tutorial; the cut-in is over when this
  // returns (on retry there is none).
  void enter(bool retry = false) {
    enterPastCutIn(retry);
    ASSERT_EQ(step(), L::STEP_TAIKI);
  }

  int frame(const std::string& path) { return clip(path).currentFrame(); }
  bool visible(const std::string& path) { return clip(path).visible(); }
  bool popupOpen() { return scene->itemGetPopup() && scene->itemGetPopup()->getIsStat() == 1; }

  // --- the player's errands
  void takeTubeFromLeft() {
    tapObject("_lightLeftHitAreaMC");
    EXPECT_FALSE(visible("_lightLeftHitAreaMC"));
    EXPECT_FALSE(visible("_triangleHitAreaMC"));
    EXPECT_EQ(frame("_gaitoTemaeMC"), L::DARK_FRAME);
    EXPECT_EQ(frame("_clockTowerMC"), L::DARK_FRAME);
    EXPECT_EQ(frame("_triangleMC"), L::DARK_FRAME);
    closeItemPopupFor(kTube);
  }
  void putTubeRight() {
    int lit = effectsSinceEntry("SE_KEIKOTO");
    dropItemOn(kTube, "_lightRightHitAreaMC");
    EXPECT_EQ(effectsSinceEntry("SE_KEIKOTO"), lit + 1);
    EXPECT_EQ(slotHolding(kTube), 0);
    EXPECT_TRUE(visible("_lightRightHitAreaMC"));
    EXPECT_EQ(frame("_gaitoOkuMC"), L::GAITO_OKU_LIT_FRAME);
  }
  void takeTubeFromRight() {
    tapObject("_lightRightHitAreaMC");
    EXPECT_FALSE(visible("_lightRightHitAreaMC"));
    EXPECT_FALSE(visible("_harmonicaHitAreaMC"));
    EXPECT_EQ(frame("_gaitoOkuMC"), L::GAITO_OKU_DARK_FRAME);
    closeItemPopupFor(kTube);
  }
  void putTubeLeft() {
    int lit = effectsSinceEntry("SE_KEIKOTO");
    dropItemOn(kTube, "_lightLeftHitAreaMC");
    EXPECT_EQ(effectsSinceEntry("SE_KEIKOTO"), lit + 1);
    EXPECT_EQ(slotHolding(kTube), 0);
    EXPECT_TRUE(visible("_lightLeftHitAreaMC"));
    EXPECT_EQ(frame("_gaitoTemaeMC"), L::LIT_FRAME);
    EXPECT_EQ(frame("_clockTowerMC"), L::LIT_FRAME);
  }
  void takeTriangle() {
    tapObject("_triangleHitAreaMC");
    EXPECT_FALSE(visible("_triangleHitAreaMC"));
    EXPECT_FALSE(visible("_triangleMC"));
    closeItemPopupFor(kTriangle);
  }
  void takeHarmonica() {
    ASSERT_TRUE(visible("_harmonicaHitAreaMC"));
    tapObject("_harmonicaHitAreaMC");
    EXPECT_FALSE(visible("_harmonicaHitAreaMC"));
    EXPECT_EQ(frame("_dogStoneMC"), L::DOG_LIT_EMPTY_FRAME);
    closeItemPopupFor(kHarmonica);
  }

  // The route's clip reaches "RESULT_START" on `resultFrame`; the ending is reported then,
  // recorded and shown; `owned` are the stage's local stickers owned now.
  void expectEnding(const std::string& tag, const std::string& route, int resultFrame, std::set<int> owned) {
    int at = clip(route).currentFrame();
    int rest = game.framesUntil([&] { return tracedSinceEntry("play.ending") > 0; }, 600);
    ASSERT_GT(rest, 0) << tag << " from step " << step();
    EXPECT_EQ(at + rest, resultFrame) << "reported at the route's RESULT_START";
    EXPECT_EQ(tracedSinceEntry("play.ending tag=" + tag), 1);
    StageItemPlay::expectEnding(tag, owned);
  }
};

TEST_F(LivePlay, StartsWithTheTubeInTheFrontLamp) {
  enter();
  EXPECT_TRUE(visible("_shGuitarBreakMC"));
  EXPECT_EQ(frame("_shGuitarBreakMC"), 1);
  EXPECT_FALSE(clip("_shGuitarBreakMC").isPlaying());
  for (const char* later : {"_shTriangleMC", "_shHarmonicaMC", "_mobAudienceTemaeMC", "_mobAudienceOkuMC",
                            "_mobStopTemaeMC", "_mobStopOkuMC"})
    EXPECT_FALSE(visible(later)) << later;
  EXPECT_TRUE(clip("_mobWalkTemaeMC").isPlaying());
  EXPECT_TRUE(clip("_mobWalkOkuMC").isPlaying());
  for (const char* piece : {"_uekiMC", "_clockTowerMC", "_gaitoTemaeMC", "_gaitoOkuMC", "_dogStoneMC", "_triangleMC",
                            "_guitarCaseMC"}) {
    EXPECT_TRUE(visible(piece)) << piece;
    EXPECT_EQ(frame(piece), 1) << piece;
  }
  EXPECT_TRUE(visible("_triangleHitAreaMC"));
  EXPECT_TRUE(visible("_lightLeftHitAreaMC"));
  EXPECT_FALSE(visible("_lightRightHitAreaMC"));
  EXPECT_FALSE(visible("_harmonicaHitAreaMC"));
  EXPECT_TRUE(visible("_guitarHitAreaMC"));
  EXPECT_EQ(tracedSinceEntry("play.music name=BGM_MAIN"), 1);
}

TEST_F(LivePlay, GuitarTapIsBad1WithSticker1) {
  enter();
  tapObject("_guitarHitAreaMC");
  ASSERT_EQ(step(), L::STEP_GUITAR_BREAK);
  EXPECT_TRUE(clip("_shGuitarBreakMC").isPlaying());
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u) << "its sticker is queued at the tap";
  expectEnding("BAD1", "_shGuitarBreakMC", GUITAR_RESULT_FRAME, {1});
  EXPECT_EQ(effectsSinceEntry("SE_TIGIRERU"), 1);
  EXPECT_EQ(effectsSinceEntry("SE_GUITAR_FALL"), 1);
}

TEST_F(LivePlay, TriangleGivenToTheHeroIsBad2EvenWithTheHarmonicaHeld) {
  enter();
  takeTriangle();
  takeTubeFromLeft();
  putTubeRight();
  takeHarmonica();
  dropItemOn(kTriangle, "_shGuitarBreakMC");
  ASSERT_EQ(step(), L::STEP_TRIANGLE);
  EXPECT_FALSE(visible("_shGuitarBreakMC"));
  EXPECT_TRUE(visible("_shTriangleMC"));
  EXPECT_TRUE(clip("_shTriangleMC").isPlaying());
  EXPECT_EQ(frame("_guitarCaseMC"), L::GUITAR_CASE_PLAYED_FRAME);
  EXPECT_FALSE(visible("_mobAudienceTemaeMC"));
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u);
  EXPECT_GT(slotHolding(kHarmonica), 0) << "the bar slides down with what it still holds";
  expectEnding("BAD2", "_shTriangleMC", TRIANGLE_RESULT_FRAME, {2});
  EXPECT_EQ(effectsSinceEntry("SE_TRYANGLE"), 1);
}

TEST_F(LivePlay, HarmonicaFromTheLitDogIsClear1AndThePassersByStopWhereTheyStand) {
  enter();
  // In the dark the dog statue shows nothing.
  EXPECT_EQ(frame("_dogStoneMC"), L::DOG_DARK_FRAME);
  takeTubeFromLeft();
  putTubeRight();
  EXPECT_EQ(frame("_dogStoneMC"), L::DOG_LIT_HARMONICA_FRAME);
  EXPECT_TRUE(visible("_harmonicaHitAreaMC"));
  takeHarmonica();

  dropItemOn(kHarmonica, "_shGuitarBreakMC");
  ASSERT_EQ(step(), L::STEP_HARMONICA);
  EXPECT_FALSE(visible("_shGuitarBreakMC"));
  EXPECT_TRUE(visible("_shHarmonicaMC"));
  for (const char* crowd : {"_mobAudienceTemaeMC", "_mobAudienceOkuMC"}) {
    EXPECT_TRUE(visible(crowd)) << crowd;
    EXPECT_TRUE(clip(crowd).isPlaying()) << crowd;
  }
  EXPECT_EQ(frame("_guitarCaseMC"), L::GUITAR_CASE_PLAYED_FRAME);
  EXPECT_EQ(game.main->pro->RESULT_STICKER_ARR.size(), 1u);
  EXPECT_FALSE(clip("_shHarmonicaMC._otoMC").isPlaying()) << "the notes wait for their cue";
  const double dropX = clip("_mobWalkTemaeMC._mobMC").x();

  // Still walking up to the harmonica's first note.
  ASSERT_GT(game.framesUntil([&] { return frame("_shHarmonicaMC") == HARMONICA_FRAME - 1; }, 60), 0);
  EXPECT_TRUE(clip("_mobWalkTemaeMC").visible());
  EXPECT_EQ(effectsSinceEntry("SE_HARMONICA"), 0);
  EXPECT_TRUE(clip("_shHarmonicaMC._otoMC").isPlaying());
  // The figures that walk on the next frame are where the passers-by stop.
  game.frames(1);
  ASSERT_EQ(frame("_shHarmonicaMC"), HARMONICA_FRAME);
  EXPECT_EQ(effectsSinceEntry("SE_HARMONICA"), 1);
  for (const char* side : {"Temae", "Oku"}) {
    SCOPED_TRACE(side);
    const std::string walk = std::string("_mobWalk") + side + "MC";
    const std::string still = std::string("_mobStop") + side + "MC";
    EXPECT_FALSE(visible(walk));
    EXPECT_FALSE(clip(walk).isPlaying());
    auto figure = clip(walk).findPath("_mobMC");
    ASSERT_TRUE(figure);
    EXPECT_TRUE(visible(still));
    EXPECT_EQ(clip(still).x(), figure->x());
    EXPECT_EQ(clip(still).y(), figure->y());
  }
  EXPECT_NE(clip("_mobStopTemaeMC").x(), dropX) << "not where the figure stood at the drop";
  const double stoodX = clip("_mobStopTemaeMC").x();
  game.frames(30);
  EXPECT_EQ(clip("_mobStopTemaeMC").x(), stoodX) << "they stay put";
  expectEnding("CLEAR1", "_shHarmonicaMC", HARMONICA_RESULT_FRAME, {3});
  EXPECT_EQ(effectsSinceEntry("SE_HARMONICA"), 1);
}

TEST_F(LivePlay, TheTubeMovesBetweenTheLampsAnyNumberOfTimes) {
  enter();
  takeTubeFromLeft();
  putTubeRight();
  takeTubeFromRight();
  EXPECT_EQ(frame("_dogStoneMC"), L::DOG_DARK_FRAME) << "the harmonica not got: dark with it";
  putTubeLeft();
  EXPECT_TRUE(visible("_triangleHitAreaMC")) << "the triangle not got comes back";
  EXPECT_EQ(frame("_triangleMC"), L::LIT_FRAME);
  // The triangle, then the harmonica, then the tube back and forth once more.
  takeTriangle();
  takeTubeFromLeft();
  putTubeRight();
  takeHarmonica();
  takeTubeFromRight();
  EXPECT_EQ(frame("_dogStoneMC"), L::DOG_DARK_EMPTY_FRAME);
  putTubeLeft();
  EXPECT_FALSE(visible("_triangleHitAreaMC")) << "a triangle already got stays gone";
  EXPECT_FALSE(visible("_triangleMC"));
  takeTubeFromLeft();
  putTubeRight();
  EXPECT_FALSE(visible("_harmonicaHitAreaMC")) << "a harmonica already got stays gone";
  EXPECT_EQ(frame("_dogStoneMC"), L::DOG_LIT_EMPTY_FRAME);
  // Every take of the tube came with its popup.
  EXPECT_EQ(tracedSinceEntry("play.item_got item=3 slot=") - tracedSinceEntry("popup=0"), 5);
  EXPECT_EQ(step(), L::STEP_TAIKI);
}

TEST_F(LivePlay, DropsOffTheirTargetsReturnToTheBar) {
  enter();
  takeTriangle();
  takeTubeFromLeft();
  int n = 0;
  // The tube on the hero goes back.
  dropItemOn(kTube, "_shGuitarBreakMC");
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_LIVE_3"), ++n);
  EXPECT_EQ(step(), L::STEP_TAIKI);
  // The triangle on either lamp goes back.
  for (const char* lamp : {"_lightLeftHitAreaMC", "_lightRightHitAreaMC"}) {
    SCOPED_TRACE(lamp);
    dropItemOn(kTriangle, lamp);
    EXPECT_GT(slotHolding(kTriangle), 0);
    EXPECT_EQ(step(), L::STEP_TAIKI);
  }
  EXPECT_EQ(tracedSinceEntry("play.item_returned tag=ITEM_BMP_LIVE_1"), 2);
  EXPECT_EQ(frame("_gaitoTemaeMC"), L::DARK_FRAME);
  EXPECT_EQ(frame("_gaitoOkuMC"), L::GAITO_OKU_DARK_FRAME);

  // Where both lamp areas cover the drop, the front lamp takes the tube.
  auto tube = ItemMC::create();
  tube->_start(kTube);
  rt::Point p = centreOf("_lightLeftHitAreaMC");
  tube->setPosition(p.x, p.y);
  auto& right = clip("_lightRightHitAreaMC");
  const double rx = right.x(), ry = right.y();
  auto& left = clip("_lightLeftHitAreaMC");
  right.setPosition(left.x(), left.y());
  EXPECT_TRUE(stage->hitCheck(tube));
  right.setPosition(rx, ry);
  EXPECT_EQ(frame("_gaitoTemaeMC"), L::LIT_FRAME);
  EXPECT_EQ(frame("_gaitoOkuMC"), L::GAITO_OKU_DARK_FRAME);
  EXPECT_FALSE(visible("_lightRightHitAreaMC"));
  tube->_remove();
}

TEST_F(LivePlay, TapsAndDropsAreLostOutsideTheIdleStep) {
  enter();
  takeTriangle();
  tapObject("_guitarHitAreaMC");
  ASSERT_EQ(step(), L::STEP_GUITAR_BREAK);
  // The front lamp's area is still shown, but its tap is lost, then and later.
  ASSERT_TRUE(visible("_lightLeftHitAreaMC"));
  tapObject("_lightLeftHitAreaMC");
  EXPECT_EQ(frame("_gaitoTemaeMC"), L::LIT_FRAME);
  EXPECT_FALSE(popupOpen());
  auto triangle = ItemMC::create();
  triangle->_start(kTriangle);
  rt::Point p = centreOf("_shGuitarBreakMC");
  triangle->setPosition(p.x, p.y);
  EXPECT_FALSE(stage->hitCheck(triangle));
  EXPECT_FALSE(visible("_shTriangleMC"));
  expectEnding("BAD1", "_shGuitarBreakMC", GUITAR_RESULT_FRAME, {1});
  EXPECT_EQ(frame("_gaitoTemaeMC"), L::LIT_FRAME) << "the lost tap did nothing later";
  triangle->_remove();
}

TEST_F(LivePlay, RetryStartsAfreshAndTakesTapsAtOnce) {
  enter();
  takeTubeFromLeft();
  putTubeRight();
  tapObject("_guitarHitAreaMC");
  expectEnding("BAD1", "_shGuitarBreakMC", GUITAR_RESULT_FRAME, {1});
  enter(true);
  EXPECT_EQ(tracedSinceEntry("play.cutin_start"), 0);
  EXPECT_EQ(frame("_gaitoTemaeMC"), L::LIT_FRAME);
  EXPECT_EQ(frame("_gaitoOkuMC"), L::GAITO_OKU_DARK_FRAME);
  EXPECT_EQ(frame("_dogStoneMC"), L::DOG_DARK_FRAME);
  EXPECT_TRUE(visible("_lightLeftHitAreaMC"));
  EXPECT_FALSE(visible("_lightRightHitAreaMC"));
  EXPECT_EQ(frame("_shGuitarBreakMC"), 1);
  // Nothing to skip: the first tap ends the stage again.
  tapObject("_guitarHitAreaMC");
  ASSERT_EQ(step(), L::STEP_GUITAR_BREAK);
  expectEnding("BAD1", "_shGuitarBreakMC", GUITAR_RESULT_FRAME, {1});
}

}  // namespace
