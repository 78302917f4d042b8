/*
 * Runs the party stage as a step machine kept in animStat, with taps and drops acted on in the
 * idle step alone. Tapping the food or the cracker starts a bad ending, while the way to the CLEAR
 * is a chain of drops: the empty cup on the snow, the snow-filled cup in the open microwave, the
 * water on the fireplace. The first two links return to the idle step with the next cup item, the
 * last one goes on to the CLEAR. The handlers that leave the idle step hide the move buttons
 * first, and the steps that come back to it show them again. takibiSeFlg follows the fire's sound
 * as the player changes tile.
 */
#include "game/stage/STAGE_CHRISTMAS.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_CHRISTMAS> STAGE_CHRISTMAS::CLIPS{
    {
        {&STAGE_CHRISTMAS::shCrackerMC, "_shCrackerMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_CHRISTMAS::crackerBadMC, "_crackerBadMC"},
        {&STAGE_CHRISTMAS::shCakeEatMC, "_shCakeEatMC", {.labels = {"SARA_KESU", "RESULT_START"}, .end = true}},
        {&STAGE_CHRISTMAS::shCakeHandMC, "_shCakeHandMC"},
        {&STAGE_CHRISTMAS::shChickenEatMC, "_shChickenEatMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_CHRISTMAS::shChickenHandMC, "_shChickenHandMC"},
        {&STAGE_CHRISTMAS::shBeefEatMC, "_shBeefEatMC", {.labels = {"SARA_KESU", "RESULT_START"}, .end = true}},
        {&STAGE_CHRISTMAS::shBeefHandMC, "_shBeefHandMC"},
        {&STAGE_CHRISTMAS::shClearMC, "_shClearMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_CHRISTMAS::friendsNormalMC, "_friendsNormalMC"},
        {&STAGE_CHRISTMAS::friendsFallMC, "_friendsFallMC", {.labels = {"GAMEN_YURE"}, .end = true}},
        {&STAGE_CHRISTMAS::friendsClearMC, "_friendsClearMC"},
        {&STAGE_CHRISTMAS::tableMC, "_tableMC"},
        {&STAGE_CHRISTMAS::chairMC, "_chairMC"},
        {&STAGE_CHRISTMAS::cupMC, "_cupMC"},
        {&STAGE_CHRISTMAS::cupFireFightingMC, "_cupFireFightingMC"},
        {&STAGE_CHRISTMAS::saraMC, "_saraMC"},
        {&STAGE_CHRISTMAS::windowMC, "_windowMC"},
        {&STAGE_CHRISTMAS::snowProductMC, "_snowProductMC"},
        {&STAGE_CHRISTMAS::snowAnimMC, "_snowAnimMC"},
        {&STAGE_CHRISTMAS::snowScoopMC, "_snowScoopMC", {.end = true}},
        {&STAGE_CHRISTMAS::kemuriMC, "_kemuriMC"},
        {&STAGE_CHRISTMAS::danroFireMC, "_danroFireMC"},
        {&STAGE_CHRISTMAS::danroFireFightingMC, "_danroFireFightingMC", {.labels = {"HI_KIERU"}, .end = true}},
        {&STAGE_CHRISTMAS::treeMC, "_treeMC"},
        {&STAGE_CHRISTMAS::leaseMC, "_leaseMC", {.end = true}},
        {&STAGE_CHRISTMAS::microWaveMC, "_microWaveMC"},
        {&STAGE_CHRISTMAS::microWaveSnowInMC, "_microWaveSnowInMC", {.labels = {"MELT_END"}}},
        {&STAGE_CHRISTMAS::cupHitAreaMC, "_cupHitAreaMC"},
        {&STAGE_CHRISTMAS::beefHitAreaMC, "_beefHitAreaMC"},
        {&STAGE_CHRISTMAS::cakeHitAreaMC, "_cakeHitAreaMC"},
        {&STAGE_CHRISTMAS::chickenHitAreaMC, "_chickenHitAreaMC"},
        {&STAGE_CHRISTMAS::crackerHitAreaMC, "_crackerHitAreaMC"},
        {&STAGE_CHRISTMAS::leaseHitAreaMC, "_leaseHitAreaMC"},
        {&STAGE_CHRISTMAS::microWaveHitAreaMC, "_microWaveHitAreaMC"},
        {&STAGE_CHRISTMAS::snowHitAreaMC, "_snowHitAreaMC"},
        {&STAGE_CHRISTMAS::danroHitAreaMC, "_danroHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_CHRISTMAS_1", "ITEM_BMP_CHRISTMAS_2", "ITEM_BMP_CHRISTMAS_3"},
     .sounds = {"SE_EAT", "SE_MICRO_WAVE_OPEN", "SE_MICRO_WAVE_CLOSE", "SE_MICRO_WAVE_TIN", "SE_SNOW_SCOOP",
                "SE_CRACKER", "SE_TAKIBI", "SE_SUZU", "SE_YAKEDO", "SE_TAORERU"}}};

// Filled by a lambda that runs once at initialisation, so the helpers can build the table and it
// can still be const. The stop entry serves STOP_SE_TAKIBI, sent by takibiSwitch and
// fireFightingTick.
const StageSoundTable STAGE_CHRISTMAS::SOUND_TABLE = [] {
  StageSoundTable t;
  addSoundPlays(t, {"SE_EAT", "SE_MICRO_WAVE_OPEN", "SE_MICRO_WAVE_CLOSE", "SE_MICRO_WAVE_TIN", "SE_SNOW_SCOOP",
                    "SE_CRACKER", "SE_TAKIBI", "SE_SUZU", "SE_YAKEDO", "SE_TAORERU"});
  addSoundCopies(t, "SE_EAT", 2);
  addSoundStop(t, "SE_TAKIBI");
  return t;
}();

// Three items, which are one cup in its three states: empty, with snow and with water.
STAGE_CHRISTMAS::STAGE_CHRISTMAS() { initItemArr(3); }

void STAGE_CHRISTMAS::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // Also the hero's idle picture, so it is on view from the start; the food endings and the CLEAR
  // hide it when their own hero clip comes on.
  setStanding(shCrackerMC);
  // Clips of the later steps. showAndPlay brings them up when needed, except crackerBadMC and
  // friendsFallMC, which are only set playing and appear by their own timelines.
  for (auto& c : {crackerBadMC, shCakeEatMC, shCakeHandMC, shChickenEatMC, shChickenHandMC, shBeefEatMC,
                  shBeefHandMC, shClearMC, friendsFallMC, friendsClearMC, cupFireFightingMC, snowScoopMC,
                  danroFireFightingMC, microWaveSnowInMC})
    setLater(c);
  // Set pieces that keep their pose by themselves; they never pause with the stage.
  for (auto& c : {friendsNormalMC, tableMC, chairMC, cupMC, saraMC, snowProductMC, microWaveMC}) {
    c->setVisible(true);
    setStill(c);
  }
  for (auto& c : {windowMC, snowAnimMC, kemuriMC, danroFireMC, treeMC}) setWaiting(c);
  // Stands until tapped; onLease sets it playing and reads its playing state.
  setStanding(leaseMC);

  addTapArea(cupHitAreaMC, TAP_CUP, true);
  addTapArea(beefHitAreaMC, TAP_BEEF, true);
  addTapArea(cakeHitAreaMC, TAP_CAKE, true);
  addTapArea(chickenHitAreaMC, TAP_CHICKEN, true);
  addTapArea(crackerHitAreaMC, TAP_CRACKER, true);
  addTapArea(leaseHitAreaMC, TAP_LEASE, true);
  addTapArea(microWaveHitAreaMC, TAP_MICRO_WAVE, true);
  // The snow and the fireplace take only drops.
  for (auto& area : {snowHitAreaMC, danroHitAreaMC}) {
    setDropArea(area);
    setStill(area);
  }

  // The fire crackles from the start; a cut-in holds it until the first tick.
  soundControler("SE_TAKIBI");
  // Has to agree with the sound just started. With 0 here the crackle would go on over the roof,
  // because takibiSwitch sends the stop only when the flag is 1.
  takibiSeFlg = 1;
  changeAnimStat(STEP_TAIKI);
}

void STAGE_CHRISTMAS::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_CHRISTMAS::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // Needed in the idle step only, as that is where the move buttons are up.
      takibiSwitch();
      break;

    case STEP_ICE_SCOOP:
      passLabel(snowScoopMC);
      if (atLastFrame(snowScoopMC)) {
        // The scooped snow stays on the roof at its last frame.
        Tutility::_stopAllMovieClips(snowScoopMC);
        // The new cup is handed over when the scoop has played out. Until then the step keeps
        // other taps and drops from acting, and without the next call the move buttons would stay
        // hidden.
        getItem(ITEM_NO_CUP_ICE);
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_ICE_MELT:
      passLabel(microWaveSnowInMC);
      if (onLabel(microWaveSnowInMC, "MELT_END")) {
        // The animated microwave gives way to the still one within the same tick, so the picture
        // never shows both or neither.
        hideAndStop(microWaveSnowInMC);
        // Still at its open frame: the door stays open after the melt.
        microWaveMC->setVisible(true);
        moveBtnVisible(true);
        getItem(ITEM_NO_CUP_WATER);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_CRACKER_BAD:
      endAtResultStart(shCrackerMC, "BAD1");
      return;

    case STEP_CAKE_BAD:
      // Cake and beef need foodRouteTick because their clips carry SARA_KESU; the chicken's clip
      // has no such label and only has to reach its result.
      foodRouteTick(shCakeEatMC, "BAD2");
      return;

    case STEP_CHICKEN_BAD:
      endAtResultStart(shChickenEatMC, "BAD3");
      return;

    case STEP_BEEF_BAD:
      foodRouteTick(shBeefEatMC, "BAD4");
      return;

    case STEP_FIRE_FIGHTING:
      fireFightingTick();
      return;

    case STEP_CLEAR:
      endAtResultStart(shClearMC, "CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_CUP: onCup(); break;
    // The sticker numbers do not follow the result tags: beef is sticker 2 but BAD4, cake 3 but
    // BAD2, chicken 4 but BAD3.
    case TAP_BEEF: onFood(shBeefEatMC, shBeefHandMC, 2, STEP_BEEF_BAD); break;
    case TAP_CAKE: onFood(shCakeEatMC, shCakeHandMC, 3, STEP_CAKE_BAD); break;
    case TAP_CHICKEN: onFood(shChickenEatMC, shChickenHandMC, 4, STEP_CHICKEN_BAD); break;
    case TAP_CRACKER: onCracker(); break;
    case TAP_LEASE: onLease(); break;
    case TAP_MICRO_WAVE: onMicroWave(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// The flag makes each change of tile send one sound command. Sliding to the roof with the flag at
// 1 stops the crackle and sets 0; the remaining ticks of that slide find 0 and do nothing; the
// slide back finds 0, starts the sound and sets 1.
void STAGE_CHRISTMAS::takibiSwitch() {
  // The play scene names the target tile as the slide begins: the switch comes on its first tick.
  if (tileMoveFlg <= 0) return;
  if (tileNowNo == TILE_ROOF && takibiSeFlg == 1) {
    takibiSeFlg = 0;
    soundControler("STOP_SE_TAKIBI");
  } else if (tileNowNo == TILE_ROOM && takibiSeFlg == 0) {
    takibiSeFlg = 1;
    soundControler("SE_TAKIBI");
  }
}

// Picture and touch area go together, so the cup can be taken once; from then on it exists only as
// an item.
void STAGE_CHRISTMAS::onCup() {
  cupMC->setVisible(false);
  cupHitAreaMC->setVisible(false);
  getItem(ITEM_NO_CUP_EMPTY);
}

// Common start of the three food endings. The step passed in must be the one whose case in _loop
// watches the same eat clip, as STEP_BEEF_BAD does for shBeefEatMC; otherwise the tick would wait
// on a clip that is not playing. The hand clip only plays alongside.
void STAGE_CHRISTMAS::onFood(const std::shared_ptr<rt::Clip>& eat, const std::shared_ptr<rt::Clip>& hand, int sticker,
                             int step) {
  shCrackerMC->setVisible(false);
  showAndPlay(eat);
  showAndPlay(hand);
  // The party's routes leave the item bar up; only the move buttons go.
  moveBtnVisible(false);
  queueSticker(sticker);
  changeAnimStat(step);
}

void STAGE_CHRISTMAS::onCracker() {
  // The burst shows itself on its own frame.
  Tutility::_playAllMovieClips(shCrackerMC);
  // Nothing is hidden here, unlike in onFood: the hero's idle clip itself plays this ending, and
  // its RESULT_START brings BAD1.
  Tutility::_playAllMovieClips(crackerBadMC);
  moveBtnVisible(false);
  queueSticker(1);
  changeAnimStat(STEP_CRACKER_BAD);
}

void STAGE_CHRISTMAS::onLease() {
  // Tested before the play call, which would make it true at once and keep the bell silent. A tap
  // while the clip is still moving adds no second sound.
  if (!leaseMC->isPlaying()) soundControler("SE_SUZU");
  Tutility::_playAllMovieClips(leaseMC);
}

// The clip's frame is the door's state, and hitCheck reads the same frame to decide whether the
// cup fits in. On a frame other than these two a tap does nothing.
void STAGE_CHRISTMAS::onMicroWave() {
  if (microWaveMC->currentFrame() == MICRO_WAVE_CLOSED) {
    microWaveMC->gotoAndStop(MICRO_WAVE_OPEN);
    soundControler("SE_MICRO_WAVE_OPEN");
  } else if (microWaveMC->currentFrame() == MICRO_WAVE_OPEN) {
    microWaveMC->gotoAndStop(MICRO_WAVE_CLOSED);
    soundControler("SE_MICRO_WAVE_CLOSE");
  }
}

void STAGE_CHRISTMAS::foodRouteTick(const std::shared_ptr<rt::Clip>& eat, const std::string& tag) {
  passLabel(eat);
  // The plate on the table stays until the eating clip reaches this label, and is not shown again
  // afterwards.
  if (onLabel(eat, "SARA_KESU")) saraMC->setVisible(false);
  if (onLabel(eat, "RESULT_START")) gotoResult(tag);
}

// Two clips share the timing: the fireplace gives the sounds of the dying fire, the friends' fall
// gives the shake and ends the step. HI_KIERU has to come no later than the fall's last frame,
// because the label is not read once the step has changed.
void STAGE_CHRISTMAS::fireFightingTick() {
  shakeAnimLoop();
  passLabel(danroFireFightingMC);
  if (onLabel(danroFireFightingMC, "HI_KIERU")) {
    soundControler("SE_YAKEDO");
    // takibiSeFlg keeps its value: takibiSwitch runs only in the idle step, and this route goes on
    // to STEP_CLEAR.
    soundControler("STOP_SE_TAKIBI");
  }
  if (onLabel(friendsFallMC, "GAMEN_YURE")) {
    startShakeScreen();
    soundControler("SE_TAORERU");
  }
  if (atLastFrame(friendsFallMC)) {
    // The friends have landed: they and the hero start the party together.
    shCrackerMC->setVisible(false);
    showAndPlay(shClearMC);
    friendsFallMC->setVisible(false);
    showAndPlay(friendsClearMC);
    changeAnimStat(STEP_CLEAR);
  }
}

// Each cup state has a single target. A drop that misses, or meets a closed microwave, changes no
// step and goes on to the base class, so the player can open the door and try again.
bool STAGE_CHRISTMAS::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_CUP_EMPTY:
      if (dropOn(*item, snowHitAreaMC)) {
        // The still snow makes way for the scoop animation, which then remains as the snow on the
        // roof.
        snowProductMC->setVisible(false);
        showAndPlay(snowScoopMC);
        moveBtnVisible(false);
        changeAnimStat(STEP_ICE_SCOOP);
        return true;
      }
      break;
    case ITEM_NO_CUP_ICE:
      // Only into the open microwave.
      if (dropOn(*item, microWaveHitAreaMC) && microWaveMC->currentFrame() != MICRO_WAVE_CLOSED) {
        microWaveMC->setVisible(false);
        showAndPlay(microWaveSnowInMC);
        moveBtnVisible(false);
        changeAnimStat(STEP_ICE_MELT);
        return true;
      }
      break;
    case ITEM_NO_CUP_WATER:
      if (dropOn(*item, danroHitAreaMC)) {
        friendsNormalMC->setVisible(false);
        // The fall shows itself on its own second frame.
        Tutility::_playAllMovieClips(friendsFallMC);
        // The burning fire is swapped for its dying version in the same tick; its sound goes on
        // until HI_KIERU.
        hideAndStop(danroFireMC);
        showAndPlay(danroFireFightingMC);
        showAndPlay(cupFireFightingMC);
        moveBtnVisible(false);
        // Queued as the route starts, well before CLEAR1 is asked for at the end of STEP_CLEAR.
        queueSticker(5);
        changeAnimStat(STEP_FIRE_FIGHTING);
        return true;
      }
      break;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

// Numbers used: 1 for the cracker, 2 to 4 for the food and 5 for the fireplace. Without main or
// its pro the call does nothing.
void STAGE_CHRISTMAS::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_CHRISTMAS::_remove() {
  if (main && main->myClickManager) {
    // The same seven areas that _start registered for taps; the snow and the fireplace take drops
    // only and are left out. This runs before releaseClips, while the pointers are still held, and
    // the null test covers a stage whose clips were not bound.
    for (auto& area : {cupHitAreaMC, beefHitAreaMC, cakeHitAreaMC, chickenHitAreaMC, crackerHitAreaMC, leaseHitAreaMC,
                       microWaveHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
