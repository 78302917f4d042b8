/*
 * Runs the desert stage, where a button in the header makes water fall that can be collected and
 * then given to the hero or to a camel buried under sand. _loop advances the step in animStat and
 * handles a tap in the idle step alone, while hitCheck takes the water's drops. The scorpion and
 * cactus taps lead straight to a result; both drinking routes go through a fade into a separate
 * end scene. Part of the stage lives outside its own clip tree: the cold-water button sits in the
 * header in place of the sound button, so it is set up and taken down apart from the rest.
 */
#include "game/stage/STAGE_SABAKU.h"

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"
#include "runtime/log.h"

namespace {

// The cold-water button itself, outside the stage's own symbol.
const rt::AssetNeeds kColdButtonNeeds{{
    .symbol = STAGE_SABAKU::COLD_BUTTON_SYMBOL,
    .owner = STAGE_SABAKU::SYMBOL,
}};

// Built by a function because the table needs loops: the drinking sound gets extra copies, and
// each other label maps to one sound of the same name.
StageSoundTable makeSoundTable() {
  StageSoundTable t = {{"SE_NOMU", {StageSound::play("SE_NOMU")}}};
  addSoundCopies(t, "SE_NOMU", 5);
  for (const char* se : {"SE_KAIHUKU", "SE_SUNAKUZURE", "SE_HANERU", "SE_HASAMARERU", "SE_SASARU", "SE_MIGAKU",
                         "SE_MAZIN_DETEKURU", "SE_WALK_SAND_SLOW", "SE_WALK_SAND_QUICK", "SE_TAORERU"})
    t.emplace(se, std::vector<StageSound>{StageSound::play(se)});
  return t;
}

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_SABAKU> STAGE_SABAKU::CLIPS{
    {
        {&STAGE_SABAKU::shNormalMC, "_shNormalMC"},
        {&STAGE_SABAKU::shOdorokiMC, "_shOdorokiMC", {.end = true}},
        {&STAGE_SABAKU::shScorpionMC, "_shScorpionMC", {.labels = {"RESULT_START"}}},
        {&STAGE_SABAKU::shCactusMC, "_shCactusMC", {.labels = {"RESULT_START"}}},
        {&STAGE_SABAKU::shDrinkMC, "_shDrinkMC", {.labels = {"FADE_START"}}},
        {&STAGE_SABAKU::shClearMC, "_shClearMC"},
        {&STAGE_SABAKU::camelNormalMC, "_camelNormalMC"},
        {&STAGE_SABAKU::camelDrinkMC, "_camelDrinkMC", {.labels = {"SH_MODORU"}, .end = true}},
        {&STAGE_SABAKU::camelClearMC, "_camelClearMC", {.labels = {"FADE_START"}}},
        {&STAGE_SABAKU::sandMountainMC, "_sandMountainMC", {.end = true}},
        {&STAGE_SABAKU::scorpionHoleMC, "_scorpionHoleMC"},
        {&STAGE_SABAKU::cactusMC, "_cactusMC"},
        {&STAGE_SABAKU::waterFallMC, "_waterFallMC", {.end = true}},
        {&STAGE_SABAKU::haikeiFrontMC, "_haikeiFrontMC"},
        {&STAGE_SABAKU::fallingOverMC, "_fallingOverMC"},
        {&STAGE_SABAKU::fallingOverShMC, "_fallingOverMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_SABAKU::clearEndMC, "_clearEndMC"},
        {&STAGE_SABAKU::clearEndShMC, "_clearEndMC._shMC", {.labels = {"LAMP_KESU", "RESULT_START"}, .end = true}},
        {&STAGE_SABAKU::clearEndMazinMC, "_clearEndMC._mazinMC"},
        {&STAGE_SABAKU::clearEndLampMC, "_clearEndMC._lampMC"},
        {&STAGE_SABAKU::fadeClipMC, "_fadeMC"},
        {&STAGE_SABAKU::waterHitAreaMC, "_waterHitAreaMC"},
        {&STAGE_SABAKU::sandMountainHitAreaMC, "_sandMountainHitAreaMC"},
        {&STAGE_SABAKU::cactusHitAreaMC, "_cactusHitAreaMC"},
        {&STAGE_SABAKU::scorpionHoleHitAreaMC, "_scorpionHoleHitAreaMC"},
        {&STAGE_SABAKU::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_SABAKU::camelHitAreaMC, "_camelHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_SABAKU_1"},
     .sounds = {"SE_NOMU", "SE_KAIHUKU", "SE_SUNAKUZURE", "SE_HANERU", "SE_HASAMARERU", "SE_SASARU", "SE_MIGAKU",
                "SE_MAZIN_DETEKURU", "SE_WALK_SAND_SLOW", "SE_WALK_SAND_QUICK", "SE_TAORERU",
                STAGE_SABAKU::COLD_BUTTON_SOUND}}};

const StageSoundTable STAGE_SABAKU::SOUND_TABLE = makeSoundTable();

STAGE_SABAKU::STAGE_SABAKU() { initItemArr(1); }

void STAGE_SABAKU::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  setLater(shOdorokiMC);
  setLater(shScorpionMC);
  setLater(shCactusMC);
  setLater(shDrinkMC);
  setLater(shClearMC);
  // The camel is under the sand mountain: it stays hidden until onSandMountain.
  camelNormalMC->setVisible(false);
  setStill(camelNormalMC);
  setLater(camelDrinkMC);
  setLater(camelClearMC);
  setStanding(sandMountainMC);
  setStanding(scorpionHoleMC);
  setStanding(cactusMC);
  setLater(waterFallMC);
  setStill(haikeiFrontMC);
  setLater(fallingOverMC);
  setLater(clearEndMC);
  setFade(fadeClipMC);

  // The water area is off until onCold makes water fall; the mountain, the cactus and the hole can
  // be tapped at once.
  addTapArea(waterHitAreaMC, TAP_WATER, false);
  addTapArea(sandMountainHitAreaMC, TAP_SAND_MOUNTAIN, true);
  addTapArea(cactusHitAreaMC, TAP_CACTUS, true);
  addTapArea(scorpionHoleHitAreaMC, TAP_SCORPION_HOLE, true);
  // The hero and the camel take only drops.
  for (auto& area : {shHitAreaMC, camelHitAreaMC}) {
    setDropArea(area);
    setStill(area);
  }
  sandMountainKuzureFlg = 0;
}

// Puts the cold-water button where the sound button was. It needs the header and the sound button
// to exist, and does nothing without them.
void STAGE_SABAKU::setAddToButtonEvent() {
  if (!isBuilt() || !main || !headerMC || !soundBtn) return;
  auto cold = main->runtime().library().createAs<rt::Clip>(COLD_BUTTON_SYMBOL);
  if (!cold) {
    // Without it the stage cannot be cleared, but the scene still plays its bad endings.
    rt::logMessage(std::string(SYMBOL) + ": the library lacks " + COLD_BUTTON_SYMBOL + "; no cold-water button");
    return;
  }
  // In the header, so it slides in and out with it.
  addToButton = cold;
  cold->setName("_coldBtn");
  // Takes over the sound button's place, which is then hidden; onCold reverses this after the
  // single use.
  cold->setPosition(soundBtn->x(), soundBtn->y());
  headerMC->addChild(cold);
  soundBtn->setVisible(false);

  // The header buttons have a face of their own for this stage.
  std::string tag;
  // The tag stays empty when the tables or the progress object are missing, and the buttons then
  // keep the face they have.
  if (main->_tables && main->pro) tag = main->_tables->getStageTag(main->pro->getStageSelectNo());
  // A button that is not a clip, or has no frame labelled with the tag, is left as it is, so the
  // jump is made only to a label that exists.
  for (auto& button : {menuBtn, soundBtn}) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(button);
    if (clip && !tag.empty() && clip->hasLabel(tag)) clip->gotoAndStop(tag);
  }

  if (!main->buttonManager) return;
  // The listener is held by the button manager and may outlive the stage. A weak reference neither
  // keeps the stage alive nor leaves a dangling pointer: after the stage is gone, lock() gives
  // null and the press does nothing.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  main->buttonManager->addEventListenerDownUp(
      cold,
      [self](const rt::PointerEvent&) {
        // The press is just noted here; _loop picks it up through takeTap, so the cold button
        // obeys the same idle-step rule as the taps on the stage.
        if (auto s = self.lock()) static_cast<STAGE_SABAKU*>(s.get())->buttonFlg = TAP_COLD;
      },
      0.9);
  // The button manager plays it at every release, also when the stage then drops the tap.
  main->buttonManager->changeSoundEfect(cold, COLD_BUTTON_SOUND);
}

void STAGE_SABAKU::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// A tap is taken on each tick, whatever the step, so one made during an animation is dropped and
// not kept for later. Only the idle step breaks out of the switch to reach the tap handlers and
// the base loop.
void STAGE_SABAKU::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // Heard whether the startled hero is shown or not.
      passLabel(shOdorokiMC);
      break;

    case STEP_FALL_WATER:
      // Play is held until the water has finished falling; its area is already shown, but taps on
      // it count only back in the idle step.
      if (atLastFrame(waterFallMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_SCORPION:
      passLabel(shScorpionMC);
      passLabel(scorpionHoleMC);
      if (onLabel(shScorpionMC, "RESULT_START")) gotoResult("BAD1");
      return;

    // The labels passed come from the cactus while the result waits on the hero's clip, two clips
    // that onCactus starts together.
    case STEP_CACTUS:
      passLabel(cactusMC);
      if (onLabel(shCactusMC, "RESULT_START")) gotoResult("BAD2");
      return;

    case STEP_SH_DRINK:
      passLabel(shDrinkMC);
      if (onLabel(shDrinkMC, "FADE_START")) fadeStart();
      return;

    case STEP_SH_DRINK_RESULT:
      endAtResultStart(fallingOverShMC, "BAD3");
      return;

    case STEP_CAMEL_DRINK:
      passLabel(camelDrinkMC);
      // The hero steps back into his place while the camel drinks.
      if (onLabel(camelDrinkMC, "SH_MODORU")) shNormalMC->setVisible(true);
      // The hero who stepped back in at SH_MODORU is replaced by his walking-off clip in the same
      // tick as the camel's, so the two set off together.
      if (atLastFrame(camelDrinkMC)) {
        shNormalMC->setVisible(false);
        showAndStart(shClearMC);
        hideAndStop(camelDrinkMC);
        showAndStart(camelClearMC);
        changeAnimStat(STEP_CAMEL_WALK);
      }
      return;

    case STEP_CAMEL_WALK:
      passLabel(camelClearMC);
      if (onLabel(camelClearMC, "FADE_START")) fadeStart();
      return;

    // The end scene's hero clip is the clock: at LAMP_KESU the lamp disappears, at RESULT_START
    // the cleared result opens. The genie's clip has its labels passed alongside.
    case STEP_CAMEL_RESULT:
      passLabel(clearEndShMC);
      passLabel(clearEndMazinMC);
      if (onLabel(clearEndShMC, "LAMP_KESU")) clearEndLampMC->setVisible(false);
      if (onLabel(clearEndShMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      // Each route is keyed on the step that called fadeStart, so STEP_SH_DRINK leads to the
      // collapse scene and STEP_CAMEL_WALK to the clear scene.
      fadeTick({
          {
              .route = STEP_SH_DRINK,
              .kind = FadeKind::BlackPause,
              .atBlack = [this] { fallingOverMC->setVisible(true); },
              .afterDelay =
                  [this] {
                    // The collapse scene starts after the pause, before the fade is over, so the
                    // slow steps in the sand are heard first. The camel route has no such callback
                    // and starts its scene when the fade has cleared.
                    soundControler("SE_WALK_SAND_SLOW");
                    Tutility::_playAllMovieClips(fallingOverMC);
                  },
              .cleared = [this] { changeAnimStat(STEP_SH_DRINK_RESULT); },
          },
          {
              .route = STEP_CAMEL_WALK,
              .kind = FadeKind::BlackPause,
              // The end scene stands still behind the black until the fade is gone.
              .atBlack = [this] { clearEndMC->setVisible(true); },
              .cleared =
                  [this] {
                    Tutility::_playAllMovieClips(clearEndMC);
                    changeAnimStat(STEP_CAMEL_RESULT);
                  },
          },
      });
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_WATER:
      onWater();
      break;
    case TAP_SAND_MOUNTAIN:
      onSandMountain();
      break;
    case TAP_COLD:
      onCold();
      break;
    case TAP_CACTUS:
      onCactus();
      break;
    case TAP_SCORPION_HOLE:
      onScorpionHole();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

// Collecting the water ends the startled pose: the normal hero returns, and hiding the area stops
// a second pick-up.
void STAGE_SABAKU::onWater() {
  waterHitAreaMC->setVisible(false);
  waterFallMC->setVisible(false);
  shOdorokiMC->setVisible(false);
  shNormalMC->setVisible(true);
  getItem(ITEM_NO_WATER);
}

// The flag is what lets hitCheck accept water on the camel; before the collapse a drop there is
// not taken by this stage. Hiding the area makes the collapse happen once.
void STAGE_SABAKU::onSandMountain() {
  sandMountainHitAreaMC->setVisible(false);
  sandMountainKuzureFlg = 1;
  Tutility::_playAllMovieClips(sandMountainMC);
  camelNormalMC->setVisible(true);
  soundControler("SE_SUNAKUZURE");
}

void STAGE_SABAKU::onCold() {
  // The button works once; the sound button comes back in its place.
  if (addToButton) addToButton->setVisible(false);
  if (soundBtn) soundBtn->setVisible(true);
  shNormalMC->setVisible(false);
  showAndStart(shOdorokiMC);
  // The water clip is also the timer of STEP_FALL_WATER, so it has to be started before the step
  // changes.
  showAndStart(waterFallMC);
  waterHitAreaMC->setVisible(true);
  changeAnimStat(STEP_FALL_WATER);
}

// Before the water is collected the startled hero may be the one on show, so both idle clips are
// hidden. The sticker number is not the result number: this one queues 3 and ends in BAD2.
void STAGE_SABAKU::onCactus() {
  shNormalMC->setVisible(false);
  shOdorokiMC->setVisible(false);
  showAndStart(shCactusMC);
  cactusMC->play();
  if (main && main->pro) main->pro->setStickerStatGameScene(3);
  endFooterDown();
  changeAnimStat(STEP_CACTUS);
}

// Works like onCactus, with sticker 2 and result BAD1.
void STAGE_SABAKU::onScorpionHole() {
  shNormalMC->setVisible(false);
  shOdorokiMC->setVisible(false);
  showAndStart(shScorpionMC);
  scorpionHoleMC->play();
  if (main && main->pro) main->pro->setStickerStatGameScene(2);
  endFooterDown();
  changeAnimStat(STEP_SCORPION);
}

bool STAGE_SABAKU::hitCheck(const std::shared_ptr<ItemMC>& item) {
  // No drop counts outside the idle step. A successful drop changes animStat, which the camel test
  // below reads again.
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) == ITEM_NO_WATER) {
    // The hero drinks it himself.
    if (dropOn(*item, shHitAreaMC)) {
      // The startled clip needs no hiding here: the water comes from onWater, which has already
      // put the normal hero back.
      shNormalMC->setVisible(false);
      showAndStart(shDrinkMC);
      if (main && main->pro) main->pro->setStickerStatGameScene(1);
      endFooterDown();
      changeAnimStat(STEP_SH_DRINK);
    }
    // The uncovered camel drinks. A point on both areas keeps the hero's route alone: one
    // drop starts one ending and queues one sticker.
    if (animStat == STEP_TAIKI && sandMountainKuzureFlg != 0 && dropOn(*item, camelHitAreaMC)) {
      shNormalMC->setVisible(false);
      camelNormalMC->setVisible(false);
      showAndStart(camelDrinkMC);
      if (main && main->pro) main->pro->setStickerStatGameScene(4);
      endFooterDown();
      changeAnimStat(STEP_CAMEL_DRINK);
    }
  }
  // The water is never used up: it goes back to its slot as the bar slides away.
  return STAGE_BASE::hitCheck(item);
}

// Tap listeners are removed while the area pointers are still bound, ahead of releaseClips. The
// hero's and the camel's areas are not in the list because they were set up for drops, with no tap
// listener.
void STAGE_SABAKU::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager)
    for (auto& area : {sandMountainHitAreaMC, waterHitAreaMC, cactusHitAreaMC, scorpionHoleHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  // The cold-water button lives in the header, outside the stage's own clean-up.
  if (addToButton) {
    // The listeners go before the button leaves the header, while it can still be named to the
    // manager. Left there, it would stay in the header after the stage had gone.
    if (main && main->buttonManager) main->buttonManager->removeEventListenerAll(addToButton);
    if (headerMC) headerMC->removeChild(addToButton.get());
  }
  releaseClips();
  sandMountainKuzureFlg = 0;
  STAGE_BASE::_remove();
}
