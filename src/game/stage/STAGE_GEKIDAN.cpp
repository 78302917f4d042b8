/*
 * Runs the stage as a step machine driven by _loop, with taps collecting items and hitCheck
 * deciding what a dropped item does. Both act in STEP_TAIKI alone; a drop that settles the ending
 * moves animStat on, and _loop then follows one clip to its last frame and reports the result.
 * Progress is held in the flags for the suit, the rehearsed pose and the unlocked door. The states
 * of the breaker and the opened door have no variable of their own: they are read back from the
 * current frame of their clips, so changing those frames changes the logic.
 */
#include "game/stage/STAGE_GEKIDAN.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_GEKIDAN> STAGE_GEKIDAN::CLIPS{
    {
        {&STAGE_GEKIDAN::shTreeRoleMC, "_shTreeRoleMC"},
        {&STAGE_GEKIDAN::shHeroRoleMC, "_shHeroRoleMC"},
        {&STAGE_GEKIDAN::shNightRoleMC, "_shNightRoleMC"},
        {&STAGE_GEKIDAN::shBearRoleMC, "_shBearRoleMC"},
        {&STAGE_GEKIDAN::friendsBadMC, "_friendsBadMC"},
        {&STAGE_GEKIDAN::friendsClearMC, "_friendsClearMC", {.labels = {"SH_KESU"}, .end = true}},
        {"_friendsClearMC._friendsMC"},
        {&STAGE_GEKIDAN::curtainMC, "_curtainMC", {.labels = {"ENJA_CHANGE", "LIGHT_KESU"}, .end = true}},
        {&STAGE_GEKIDAN::illuminationSpotMC, "_illuminationSpotMC"},
        {&STAGE_GEKIDAN::dummyTreeMC, "_dummyTreeMC"},
        {&STAGE_GEKIDAN::illuminationOffMC, "_illuminationOffMC"},
        {&STAGE_GEKIDAN::otherHeroPosterMC, "_otherHeroPosterMC", {.end = true}},
        {&STAGE_GEKIDAN::otherHeroSleepMC, "_otherHeroSleepMC"},
        {&STAGE_GEKIDAN::otherNightMC, "_otherNightMC"},
        {&STAGE_GEKIDAN::audienceMC, "_audienceMC"},
        {&STAGE_GEKIDAN::posterMC, "_audienceMC._posterMC"},
        {&STAGE_GEKIDAN::breakerMC, "_breakerMC"},
        {&STAGE_GEKIDAN::keyLightMC, "_keyLightMC"},
        {&STAGE_GEKIDAN::doorNotOpenMC, "_doorNotOpenMC", {.end = true}},
        {&STAGE_GEKIDAN::doorOpenMC, "_doorOpenMC"},
        {&STAGE_GEKIDAN::nightHitAreaMC, "_nightHitAreaMC"},
        {&STAGE_GEKIDAN::heroStandHitAreaMC, "_heroStandHitAreaMC"},
        {&STAGE_GEKIDAN::heroSitHitAreaMC, "_heroSitHitAreaMC"},
        {&STAGE_GEKIDAN::posterHitAreaMC, "_posterHitAreaMC"},
        {&STAGE_GEKIDAN::keyLightHitAreaMC, "_keyLightHitAreaMC"},
        {&STAGE_GEKIDAN::kigurumiHitAreaMC, "_kigurumiHitAreaMC"},
        {&STAGE_GEKIDAN::breakerHitAreaMC, "_breakerHitAreaMC"},
        {&STAGE_GEKIDAN::doorHitAreaMC, "_doorHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_GEKIDAN_1", "ITEM_BMP_GEKIDAN_2", "ITEM_BMP_GEKIDAN_3", "ITEM_BMP_GEKIDAN_4",
                 "ITEM_BMP_GEKIDAN_5"},
     .sounds = {"SE_BREAKER_ON", "SE_BREAKER_OFF", "SE_KIME_POSE", "SE_HERO_KAIEN", "SE_DISCO_KAIEN", "SE_DOOR_AKANAI",
                "SE_DOOR_OPEN", "SE_DOOR_CLOSE", "SE_KAGI_OPEN", "SE_PAKA", "BGM_MAIN"}}};

// Maps the labels given to soundControler to sound actions. STOP_BGM_MAIN just ends the music and
// needs no asset, so it has no entry among the sounds listed above.
const StageSoundTable STAGE_GEKIDAN::SOUND_TABLE = {
    {"SE_BREAKER_ON", {StageSound::play("SE_BREAKER_ON")}},
    {"SE_BREAKER_OFF", {StageSound::play("SE_BREAKER_OFF")}},
    {"SE_KIME_POSE", {StageSound::play("SE_KIME_POSE")}},
    {"SE_HERO_KAIEN", {StageSound::play("SE_HERO_KAIEN")}},
    {"SE_DISCO_KAIEN", {StageSound::play("SE_DISCO_KAIEN")}},
    {"SE_DOOR_AKANAI", {StageSound::play("SE_DOOR_AKANAI")}},
    {"SE_DOOR_OPEN", {StageSound::play("SE_DOOR_OPEN")}},
    {"SE_DOOR_CLOSE", {StageSound::play("SE_DOOR_CLOSE")}},
    {"SE_KAGI_OPEN", {StageSound::play("SE_KAGI_OPEN")}},
    {"SE_PAKA", {StageSound::play("SE_PAKA")}},
    {"BGM_MAIN", {StageSound::playFadeBGM("BGM_MAIN", 1000)}},
    {"STOP_BGM_MAIN", {StageSound::stopBGM()}},
};

STAGE_GEKIDAN::STAGE_GEKIDAN() { initItemArr(5); }

// Puts the opening scene together: clips first, then tap areas, then the flag and the step. The
// change to STEP_TAIKI comes last because hitCheck and the tap handlers act in that step alone.
void STAGE_GEKIDAN::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The hero's costume clips act as placed, outside the pause registry.
  shTreeRoleMC->setVisible(true);
  setStill(shTreeRoleMC);
  for (auto& c : {shHeroRoleMC, shNightRoleMC, shBearRoleMC}) {
    c->setVisible(false);
    setStill(c);
  }
  setStanding(friendsBadMC);
  setLater(friendsClearMC);
  setStanding(curtainMC);
  for (auto& c : {illuminationSpotMC, dummyTreeMC, illuminationOffMC}) {
    c->setVisible(false);
    setStill(c);
  }
  setStanding(otherHeroPosterMC);
  setLater(otherHeroSleepMC);
  // Frame 1 is the costume on its rack and frame 2 the rack after onNight has taken it; hitCheck
  // goes back to frame 1 when it is returned.
  otherNightMC->setVisible(true);
  otherNightMC->gotoAndStop(1);
  setStill(otherNightMC);
  audienceMC->setVisible(true);
  setStill(audienceMC);
  breakerMC->setVisible(true);
  breakerMC->gotoAndStop(BREAKER_CLOSED);
  setStill(breakerMC);
  setLater(keyLightMC);
  setStanding(doorNotOpenMC);
  setLater(doorOpenMC);

  // The last argument tells whether an area starts out active. The three that start off are
  // switched on later: the sitting actor by the flyer, the key by cutting the power, the bear suit
  // by the open door. The standing and sitting areas share TAP_HERO, so onHero serves both poses.
  addTapArea(nightHitAreaMC, TAP_NIGHT, true);
  addTapArea(heroStandHitAreaMC, TAP_HERO, true);
  addTapArea(heroSitHitAreaMC, TAP_HERO, false);
  addTapArea(posterHitAreaMC, TAP_POSTER, true);
  addTapArea(keyLightHitAreaMC, TAP_KEY_LIGHT, false);
  addTapArea(kigurumiHitAreaMC, TAP_KIGURUMI, false);
  addTapArea(breakerHitAreaMC, TAP_BREAKER, true);
  addTapArea(doorHitAreaMC, TAP_DOOR, true);

  // The actor starts in his suit, which the flyer drop and onBreaker both require.
  otherHeroSuitWearFlg = 1;
  changeAnimStat(STEP_TAIKI);
}

void STAGE_GEKIDAN::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_GEKIDAN::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read before the switch on every tick; the steps that return early leave it unused, so a tap
  // during the pose or an ending does nothing here.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_HERO_POSE:
      // The move buttons were hidden by the flyer drop in hitCheck and come back here, once the
      // pose has played out and the stage is idle again.
      passLabel(otherHeroPosterMC);
      if (atLastFrame(otherHeroPosterMC)) {
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_BAD_HERO:
      badCurtainTick(shHeroRoleMC, "BAD1");
      return;

    case STEP_BAD_NIGHT:
      badCurtainTick(shNightRoleMC, "BAD2");
      return;

    case STEP_CLEAR:
      // No curtain falls on this route: the friends' clip itself carries the cue that hides the
      // bear and, with its last frame, the result.
      passLabel(friendsClearMC);
      if (onLabel(friendsClearMC, "SH_KESU")) shBearRoleMC->setVisible(false);
      if (atLastFrame(friendsClearMC)) gotoResult("CLEAR1");
      return;

    default:
      return;
  }

  // Reached from STEP_TAIKI alone, as every other step has returned by now; the base class loop
  // below therefore runs in idle ticks only.
  switch (tap) {
    case TAP_NIGHT: onNight(); break;
    case TAP_HERO: onHero(); break;
    case TAP_POSTER: onPoster(); break;
    case TAP_KEY_LIGHT: onKeyLight(); break;
    case TAP_KIGURUMI: onKigurumi(); break;
    case TAP_BREAKER: onBreaker(); break;
    case TAP_DOOR: onDoor(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// Follows the curtain started by badCostumeOn. The role must be the same clip that was shown
// there, or the costumed hero would stay visible beside the prop tree.
void STAGE_GEKIDAN::badCurtainTick(const std::shared_ptr<rt::Clip>& role, const std::string& ending) {
  passLabel(curtainMC);
  if (onLabel(curtainMC, "ENJA_CHANGE")) {
    // Behind the closing curtain the hero slips out and a prop tree takes his place.
    role->setVisible(false);
    // The friends are halted and moved in the same tick as the swap, while the curtain covers the
    // jump.
    friendsBadMC->gotoAndStop(1);
    friendsBadMC->setY(FRIENDS_BAD_Y);
    dummyTreeMC->setVisible(true);
  }
  if (onLabel(curtainMC, "LIGHT_KESU")) illuminationSpotMC->setVisible(false);
  if (atLastFrame(curtainMC)) gotoResult(ending);
}

// The area is hidden against further taps, yet hitCheck goes on using it as the drop target for
// hanging the costume back.
void STAGE_GEKIDAN::onNight() {
  nightHitAreaMC->setVisible(false);
  otherNightMC->gotoAndStop(2);
  getItem(ITEM_NO_NIGHT);
}

// Taking the suit puts the actor to sleep and switches off both of his areas and the breaker's.
// The cleared flag also blocks the flyer drop until the suit is returned; the pose flag is kept,
// so a rehearsal need not be repeated.
void STAGE_GEKIDAN::onHero() {
  heroStandHitAreaMC->setVisible(false);
  heroSitHitAreaMC->setVisible(false);
  breakerHitAreaMC->setVisible(false);
  otherHeroPosterMC->setVisible(false);
  showAndPlay(otherHeroSleepMC);
  otherHeroSuitWearFlg = 0;
  getItem(ITEM_NO_SUIT);
}

void STAGE_GEKIDAN::onPoster() {
  posterHitAreaMC->setVisible(false);
  posterMC->setVisible(false);
  getItem(ITEM_NO_POSTER);
}

// The area is on only while the power is off, so the key is picked up in the dark.
void STAGE_GEKIDAN::onKeyLight() {
  keyLightHitAreaMC->setVisible(false);
  hideAndStop(keyLightMC);
  getItem(ITEM_NO_KEY);
}

void STAGE_GEKIDAN::onKigurumi() {
  kigurumiHitAreaMC->setVisible(false);
  doorOpenMC->gotoAndStop(DOOR_OPEN_EMPTY);
  getItem(ITEM_NO_KIGURUMI);
}

void STAGE_GEKIDAN::keyLightOut() {
  keyLightHitAreaMC->setVisible(false);
  hideAndStop(keyLightMC);
}

// Steps the box by its current frame: from closed, three taps give frames 2, 3 and 2, and it does
// not return to 1. The dark overlay and the key's glint belong to frame 3, so both transitions to
// BREAKER_ON clear them.
void STAGE_GEKIDAN::onBreaker() {
  // The box is only worked once the actor, in his suit, has rehearsed.
  if (otherHeroSuitWearFlg != 1 || otherHeroSuitPoseFlg != 1) return;
  switch (breakerMC->currentFrame()) {
    case BREAKER_CLOSED:
      breakerMC->gotoAndStop(BREAKER_ON);
      illuminationOffMC->setVisible(false);
      keyLightOut();
      soundControler("SE_PAKA");
      break;
    case BREAKER_ON:
      breakerMC->gotoAndStop(BREAKER_OFF);
      illuminationOffMC->setVisible(true);
      // Once taken, the key never glints again.
      if (!getHaveItem(ITEM_NO_KEY)) {
        keyLightHitAreaMC->setVisible(true);
        showAndPlay(keyLightMC);
      }
      soundControler("SE_BREAKER_OFF");
      break;
    case BREAKER_OFF:
      breakerMC->gotoAndStop(BREAKER_ON);
      illuminationOffMC->setVisible(false);
      keyLightOut();
      soundControler("SE_BREAKER_ON");
      break;
    default:
      break;
  }
}

// Before the key is used a tap just rattles the door; afterwards it toggles between closed and
// open.
void STAGE_GEKIDAN::onDoor() {
  // A rattling door takes no tap until it has settled.
  if (doorNotOpenMC->isPlaying()) return;
  if (doorOpenFlg == 1) {
    if (doorOpenMC->currentFrame() == DOOR_CLOSED) {
      // With the suit already taken, a closed door goes from frame 1 to 3 and its area stays off;
      // otherwise it goes to 2 and the suit can be tapped.
      const bool suitTaken = getHaveItem(ITEM_NO_KIGURUMI);
      if (!suitTaken) kigurumiHitAreaMC->setVisible(true);
      doorOpenMC->gotoAndStop(suitTaken ? DOOR_OPEN_EMPTY : DOOR_OPEN_SUIT);
      soundControler("SE_DOOR_OPEN");
    } else {
      // Switched off with the door, or the suit could be taken through it.
      kigurumiHitAreaMC->setVisible(false);
      doorOpenMC->gotoAndStop(DOOR_CLOSED);
      soundControler("SE_DOOR_CLOSE");
    }
    return;
  }
  soundControler("SE_DOOR_AKANAI");
  Tutility::_playAllMovieClips(doorNotOpenMC);
}

// A box that is still closed counts as power on, so costumes can be put on before the breaker has
// been touched.
bool STAGE_GEKIDAN::powerOff() const { return breakerMC->currentFrame() == BREAKER_OFF; }

// Starts the common part of both bad endings. The caller must follow it with the matching STEP_BAD
// step, since it is that step's tick that watches the curtain set going here.
void STAGE_GEKIDAN::badCostumeOn(const std::shared_ptr<rt::Clip>& role) {
  shTreeRoleMC->setVisible(false);
  showAndPlay(role);
  illuminationSpotMC->setVisible(true);
  Tutility::_playAllMovieClips(friendsBadMC);
  Tutility::_playAllMovieClips(curtainMC);
  moveBtnVisible(false);
  endFooterDown();
}

// Returns true when the drop took effect and false when it did not; items without a case go to the
// base class. Outside STEP_TAIKI every drop is refused, so an ending that has begun cannot be
// replaced by another.
bool STAGE_GEKIDAN::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_NIGHT:
      if (dropOn(*item, nightHitAreaMC)) {
        // Hung back on the rack.
        nightHitAreaMC->setVisible(true);
        otherNightMC->gotoAndStop(1);
        return true;
      }
      if (!powerOff() && dropOn(*item, shTreeRoleMC)) {
        badCostumeOn(shNightRoleMC);
        soundControler("SE_DISCO_KAIEN");
        soundControler("STOP_BGM_MAIN");
        queueSticker(2);
        changeAnimStat(STEP_BAD_NIGHT);
        return true;
      }
      return false;

    case ITEM_NO_SUIT:
      // The standing area is the drop target in either pose, even after the rehearsal, when taps
      // go to the sitting area.
      if (dropOn(*item, heroStandHitAreaMC)) {
        // Given back, the actor wakes in the pose he had.
        if (otherHeroSuitPoseFlg == 1) {
          heroSitHitAreaMC->setVisible(true);
          breakerHitAreaMC->setVisible(true);
        } else {
          heroStandHitAreaMC->setVisible(true);
        }
        hideAndStop(otherHeroSleepMC);
        otherHeroPosterMC->setVisible(true);
        otherHeroSuitWearFlg = 1;
        return true;
      }
      if (!powerOff() && dropOn(*item, shTreeRoleMC)) {
        badCostumeOn(shHeroRoleMC);
        soundControler("SE_HERO_KAIEN");
        soundControler("SE_KIME_POSE");
        soundControler("STOP_BGM_MAIN");
        queueSticker(1);
        changeAnimStat(STEP_BAD_HERO);
        return true;
      }
      return false;

    case ITEM_NO_POSTER:
      // A sleeping actor cannot rehearse: without the suit the flyer is refused. Success sets the
      // pose flag that onBreaker waits for.
      if (otherHeroSuitWearFlg == 1 && dropOn(*item, heroStandHitAreaMC)) {
        heroStandHitAreaMC->setVisible(false);
        heroSitHitAreaMC->setVisible(true);
        breakerHitAreaMC->setVisible(true);
        Tutility::_playAllMovieClips(otherHeroPosterMC);
        moveBtnVisible(false);
        otherHeroSuitPoseFlg = 1;
        changeAnimStat(STEP_HERO_POSE);
        return true;
      }
      return false;

    case ITEM_NO_KEY:
      // Refused while the door rattles. The door opens straight to the suit, without a tap in
      // between, and doorOpenFlg turns onDoor from rattling to toggling.
      if (!doorNotOpenMC->isPlaying() && dropOn(*item, doorHitAreaMC)) {
        doorNotOpenMC->setVisible(false);
        doorOpenMC->setVisible(true);
        doorOpenMC->gotoAndStop(DOOR_OPEN_SUIT);
        kigurumiHitAreaMC->setVisible(true);
        doorOpenFlg = 1;
        soundControler("SE_KAGI_OPEN");
        return true;
      }
      return false;

    case ITEM_NO_KIGURUMI:
      // The power has to be back on. As the key shows at breaker frame 3, the player must tap the
      // box once more, to frame 2, before the bear suit is accepted.
      if (!powerOff() && dropOn(*item, shTreeRoleMC)) {
        shTreeRoleMC->setVisible(false);
        showAndPlay(shBearRoleMC);
        friendsBadMC->setVisible(false);
        showAndStart(friendsClearMC);
        moveBtnVisible(false);
        endFooterDown();
        queueSticker(3);
        changeAnimStat(STEP_CLEAR);
        return true;
      }
      return false;

    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

// Passes 1 for the hero suit, 2 for the NIGHT costume and 3 for the clear; without main or its pro
// it does nothing.
void STAGE_GEKIDAN::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// The listeners go before releaseClips, while the members still point at the areas. The null test
// covers a stage whose clips were not bound.
void STAGE_GEKIDAN::_remove() {
  if (main && main->myClickManager) {
    for (auto& area : {nightHitAreaMC, heroStandHitAreaMC, heroSitHitAreaMC, posterHitAreaMC, keyLightHitAreaMC,
                       kigurumiHitAreaMC, breakerHitAreaMC, doorHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
