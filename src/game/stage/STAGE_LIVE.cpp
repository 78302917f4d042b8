/*
 * Runs a puzzle built on one tube that powers one of two lamps at a time. Idle ticks in _loop turn
 * taps into on... handlers, which hide what was taken and hand over an item, while hitCheck turns
 * dropped items back into scene changes. Tapping the guitar, or giving the hero the triangle or
 * the harmonica, leaves STEP_TAIKI for an ending step, and _loop then just follows that ending's
 * clip until its result label. Since taps and drops count only in STEP_TAIKI, the first ending
 * begun shuts out the others. Clip frames and hit area visibility hold most of the puzzle's state.
 */
#include "game/stage/STAGE_LIVE.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// Must stay above CLIPS: both are built at run time, in order of definition within this file, and
// CLIPS joins this string into two of its paths.
const std::string kFigure = "_mobMC";

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_LIVE> STAGE_LIVE::CLIPS{
    {
        {&STAGE_LIVE::shGuitarBreakMC, "_shGuitarBreakMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_LIVE::shTriangleMC, "_shTriangleMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_LIVE::shHarmonicaMC, "_shHarmonicaMC",
         {.labels = {"RESULT_START"}, .soundLabels = {"SE_HARMONICA"}, .end = true}},
        {"_shHarmonicaMC._otoMC"},
        {&STAGE_LIVE::mobWalkTemaeMC, "_mobWalkTemaeMC"},
        {&STAGE_LIVE::mobWalkOkuMC, "_mobWalkOkuMC"},
        {&STAGE_LIVE::mobAudienceTemaeMC, "_mobAudienceTemaeMC"},
        {&STAGE_LIVE::mobAudienceOkuMC, "_mobAudienceOkuMC"},
        {&STAGE_LIVE::mobStopTemaeMC, "_mobStopTemaeMC"},
        {&STAGE_LIVE::mobStopOkuMC, "_mobStopOkuMC"},
        {&STAGE_LIVE::uekiMC, "_uekiMC"},
        {&STAGE_LIVE::clockTowerMC, "_clockTowerMC"},
        {&STAGE_LIVE::gaitoTemaeMC, "_gaitoTemaeMC"},
        {&STAGE_LIVE::gaitoOkuMC, "_gaitoOkuMC"},
        {&STAGE_LIVE::dogStoneMC, "_dogStoneMC"},
        {&STAGE_LIVE::triangleMC, "_triangleMC"},
        {&STAGE_LIVE::guitarCaseMC, "_guitarCaseMC"},
        // The walking figures are looked up when the walkers stop (each walk frame may place its
        // own); declaring them here only proves the art has one.
        StageClip<STAGE_LIVE>::placed("_mobWalkTemaeMC." + kFigure),
        StageClip<STAGE_LIVE>::placed("_mobWalkOkuMC." + kFigure),
        {&STAGE_LIVE::triangleHitAreaMC, "_triangleHitAreaMC"},
        {&STAGE_LIVE::lightLeftHitAreaMC, "_lightLeftHitAreaMC"},
        {&STAGE_LIVE::lightRightHitAreaMC, "_lightRightHitAreaMC"},
        {&STAGE_LIVE::harmonicaHitAreaMC, "_harmonicaHitAreaMC"},
        {&STAGE_LIVE::guitarHitAreaMC, "_guitarHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_LIVE_1", "ITEM_BMP_LIVE_2", "ITEM_BMP_LIVE_3"},
     .sounds = {"SE_HARMONICA", "SE_GUITAR_FALL", "SE_TIGIRERU", "SE_TRYANGLE", "SE_KEIKOTO"}}};

// Each label plays the sound of the same name. SE_KEIKOTO is also asked for directly, when the
// tube goes into either lamp.
const StageSoundTable STAGE_LIVE::SOUND_TABLE = {
    {"SE_HARMONICA", {StageSound::play("SE_HARMONICA")}},
    {"SE_GUITAR_FALL", {StageSound::play("SE_GUITAR_FALL")}},
    {"SE_TIGIRERU", {StageSound::play("SE_TIGIRERU")}},
    {"SE_TRYANGLE", {StageSound::play("SE_TRYANGLE")}},
    {"SE_KEIKOTO", {StageSound::play("SE_KEIKOTO")}},
};

// Three slots, matching item numbers 1 to 3 in the header.
STAGE_LIVE::STAGE_LIVE() { initItemArr(3); }

void STAGE_LIVE::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The hero waits on the first frame of his guitar clip.
  shGuitarBreakMC->setVisible(true);
  // This one clip is the waiting hero, the target for the triangle and harmonica drops, and the
  // BAD1 scene once the guitar is tapped. It is therefore shown but held, nested clips included,
  // until onGuitar plays it.
  setStill(shGuitarBreakMC);
  Tutility::_stopAllMovieClips(shGuitarBreakMC);
  shGuitarBreakMC->gotoAndStop(1);
  pushAnimMC(shGuitarBreakMC);
  setLater(shTriangleMC);
  setLater(shHarmonicaMC);
  setWaiting(mobWalkTemaeMC);
  setWaiting(mobWalkOkuMC);
  setLater(mobAudienceTemaeMC);
  setLater(mobAudienceOkuMC);
  // The standing passers-by stay hidden until stopWalker swaps them in for the walking ones.
  for (auto& c : {mobStopTemaeMC, mobStopOkuMC}) {
    c->setVisible(false);
    setStill(c);
  }
  // The square's set pieces, each on its first state frame.
  for (auto& c : {uekiMC, clockTowerMC, gaitoTemaeMC, gaitoOkuMC, dogStoneMC, triangleMC, guitarCaseMC}) {
    c->setVisible(true);
    setStill(c);
    // Frame 1 means lit for the clock tower, front lamp and triangle, but dark for the back lamp
    // and the dog. A single call thus sets up the opening state: the tube is in the front lamp.
    c->gotoAndStop(1);
  }

  // The last argument follows that opening state: the triangle and the front lamp's tube can be
  // taken, while the back lamp is empty and the harmonica is still in the dark. The on... and
  // tubeInto... methods keep the areas in step afterwards.
  addTapArea(triangleHitAreaMC, TAP_TRIANGLE, true);
  addTapArea(lightLeftHitAreaMC, TAP_LIGHT_LEFT, true);
  addTapArea(lightRightHitAreaMC, TAP_LIGHT_RIGHT, false);
  addTapArea(harmonicaHitAreaMC, TAP_HARMONICA, false);
  addTapArea(guitarHitAreaMC, TAP_GUITAR, true);
}

void STAGE_LIVE::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_LIVE::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Taken on every tick, ahead of the step check, but acted on only in STEP_TAIKI; a tap made
  // during an ending has no effect.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_GUITAR_BREAK:
      endAtResultStart(shGuitarBreakMC, "BAD1");
      return;

    case STEP_TRIANGLE:
      endAtResultStart(shTriangleMC, "BAD2");
      return;

    case STEP_HARMONICA:
      passLabel(shHarmonicaMC);
      // The passers-by stop when the music starts, not when the harmonica is handed over, so they
      // walk on through the clip's opening frames.
      if (onLabel(shHarmonicaMC, "SE_HARMONICA")) stopPassersBy();
      if (onLabel(shHarmonicaMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_TRIANGLE:
      onTriangle();
      break;
    case TAP_LIGHT_LEFT:
      onLightLeft();
      break;
    case TAP_LIGHT_RIGHT:
      onLightRight();
      break;
    case TAP_HARMONICA:
      onHarmonica();
      break;
    case TAP_GUITAR:
      onGuitar();
      break;
    default:
      break;
  }
  // Reached on idle ticks only, because the other steps return from the first switch.
  STAGE_BASE::_loop();
}

void STAGE_LIVE::onTriangle() {
  // In the dark the triangle cannot be seen, so it cannot be taken.
  if (triangleMC->currentFrame() == DARK_FRAME) return;
  triangleHitAreaMC->setVisible(false);
  triangleMC->setVisible(false);
  getItem(ITEM_NO_TRIANGLE);
}

// Taking the tube darkens all that the front lamp lit. The triangle's area closes too, so it
// cannot be picked up until tubeIntoLeft runs again. If the triangle is already taken, these calls
// merely touch hidden clips.
void STAGE_LIVE::onLightLeft() {
  lightLeftHitAreaMC->setVisible(false);
  triangleHitAreaMC->setVisible(false);
  gaitoTemaeMC->gotoAndStop(DARK_FRAME);
  triangleMC->gotoAndStop(DARK_FRAME);
  clockTowerMC->gotoAndStop(DARK_FRAME);
  getItem(ITEM_NO_LIGHT);
}

void STAGE_LIVE::onLightRight() {
  lightRightHitAreaMC->setVisible(false);
  harmonicaHitAreaMC->setVisible(false);
  gaitoOkuMC->gotoAndStop(GAITO_OKU_DARK_FRAME);
  // The dog's frame encodes both light and harmonica. With the tube gone it is 4 if the harmonica
  // was taken, otherwise 1; with the tube in, tubeIntoRight picks 3 or 2 by the same test.
  dogStoneMC->gotoAndStop(getHaveItem(ITEM_NO_HARMONICA) ? DOG_DARK_EMPTY_FRAME : DOG_DARK_FRAME);
  getItem(ITEM_NO_LIGHT);
}

// This area is open only while the back lamp is lit, so the dog can go straight to its lit, empty
// frame.
void STAGE_LIVE::onHarmonica() {
  harmonicaHitAreaMC->setVisible(false);
  dogStoneMC->gotoAndStop(DOG_LIT_EMPTY_FRAME);
  getItem(ITEM_NO_HARMONICA);
}

void STAGE_LIVE::onGuitar() {
  showAndPlay(shGuitarBreakMC);
  if (main && main->pro) main->pro->setStickerStatGameScene(1);
  endFooterDown();
  changeAnimStat(STEP_GUITAR_BREAK);
}

// Returns true when the drop was used here. Outside the idle step it refuses, so an item still
// being dragged cannot start a second ending.
bool STAGE_LIVE::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  const int no = itemNumberOf(*item);

  // Where the two lamps' areas overlap, the front lamp takes the tube.
  if (no == ITEM_NO_LIGHT && dropOn(*item, lightLeftHitAreaMC)) {
    tubeIntoLeft();
    return true;
  }
  if (no == ITEM_NO_LIGHT && dropOn(*item, lightRightHitAreaMC)) {
    tubeIntoRight();
    return true;
  }
  if (no == ITEM_NO_TRIANGLE && dropOn(*item, shGuitarBreakMC)) {
    triangleToHero();
    return true;
  }
  if (no == ITEM_NO_HARMONICA && dropOn(*item, shGuitarBreakMC)) {
    harmonicaToHero();
    return true;
  }
  // Unmatched drops, such as the triangle let go over a lamp, go on to the shared handling.
  return StageKit::hitCheck(item);
}

// Undoes onLightLeft. Opening the lamp's area again lets the player take the tube back out, so it
// can move between the lamps any number of times.
void STAGE_LIVE::tubeIntoLeft() {
  lightLeftHitAreaMC->setVisible(true);
  gaitoTemaeMC->gotoAndStop(LIT_FRAME);
  clockTowerMC->gotoAndStop(LIT_FRAME);
  // A triangle already taken leaves nothing to light up.
  if (!getHaveItem(ITEM_NO_TRIANGLE)) {
    triangleHitAreaMC->setVisible(true);
    triangleMC->gotoAndStop(LIT_FRAME);
  }
  soundControler("SE_KEIKOTO");
}

void STAGE_LIVE::tubeIntoRight() {
  lightRightHitAreaMC->setVisible(true);
  gaitoOkuMC->gotoAndStop(GAITO_OKU_LIT_FRAME);
  if (getHaveItem(ITEM_NO_HARMONICA)) {
    dogStoneMC->gotoAndStop(DOG_LIT_EMPTY_FRAME);
  } else {
    harmonicaHitAreaMC->setVisible(true);
    dogStoneMC->gotoAndStop(DOG_LIT_HARMONICA_FRAME);
  }
  soundControler("SE_KEIKOTO");
}

void STAGE_LIVE::triangleToHero() {
  shGuitarBreakMC->setVisible(false);
  showAndStart(shTriangleMC);
  guitarCaseMC->gotoAndStop(GUITAR_CASE_PLAYED_FRAME);
  if (main && main->pro) main->pro->setStickerStatGameScene(2);
  endFooterDown();
  changeAnimStat(STEP_TRIANGLE);
}

// Unlike the triangle route, this also starts the two audience clips. The walkers are left alone
// here; _loop stops them later, at the harmonica's sound label.
void STAGE_LIVE::harmonicaToHero() {
  shGuitarBreakMC->setVisible(false);
  showAndStart(shHarmonicaMC);
  showAndPlay(mobAudienceTemaeMC);
  showAndPlay(mobAudienceOkuMC);
  guitarCaseMC->gotoAndStop(GUITAR_CASE_PLAYED_FRAME);
  if (main && main->pro) main->pro->setStickerStatGameScene(3);
  endFooterDown();
  changeAnimStat(STEP_HARMONICA);
}

void STAGE_LIVE::stopPassersBy() {
  stopWalker(mobWalkTemaeMC, mobStopTemaeMC);
  stopWalker(mobWalkOkuMC, mobStopOkuMC);
}

// The figure is looked up before the walk is hidden and stopped. If the current frame has none,
// the standing clip appears at its own placed position. The figure's x and y are copied as they
// are, with no conversion between the two clips' coordinates.
void STAGE_LIVE::stopWalker(const std::shared_ptr<rt::Clip>& walker, const std::shared_ptr<rt::Clip>& standing) {
  // The figure of the walk's current frame: where it stands now is where it stops.
  auto figure = walker->findPath(kFigure);
  hideAndStop(walker);
  standing->setVisible(true);
  if (figure) standing->setPosition(figure->x(), figure->y());
}

void STAGE_LIVE::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    // Listeners go first, while the members still point at their areas. An area is null if the
    // clips were never bound, hence the check.
    for (auto& area : {triangleHitAreaMC, lightLeftHitAreaMC, lightRightHitAreaMC, harmonicaHitAreaMC, guitarHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
