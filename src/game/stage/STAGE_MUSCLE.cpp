/*
 * Runs a gym puzzle in which a CD and a portable player have to be brought together at the right
 * spot. In STEP_TAIKI, _loop sends taps to the on... handlers and hitCheck judges drops; both can
 * call routeStarts, which swaps the idle hero for a route clip and closes input. At that clip's
 * FADE_START the music stops and a fade begins, and fadeWork uses the route's step to choose the
 * scene set up behind the black. The result step then waits for the door clip's RESULT_START.
 * Three integer flags track where the player stands and whether the CD is in it.
 */
#include "game/stage/STAGE_MUSCLE.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// The protein taken, the dumbbell rack emptied.
constexpr int TAKEN_FRAME = 2;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_MUSCLE> STAGE_MUSCLE::CLIPS{
    {
        {&STAGE_MUSCLE::shNormalMC, "_shNormalMC"},
        {&STAGE_MUSCLE::shProteinMC, "_shProteinMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_MUSCLE::shDumbbellMC, "_shDumbbellMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_MUSCLE::shRoomRunnerMC, "_shRoomRunnerMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_MUSCLE::shClearMC, "_shClearMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_MUSCLE::yokyaNormalMC, "_yokyaNormalMC"},
        {&STAGE_MUSCLE::yokyaBadMC, "_yokyaBadMC"},
        {&STAGE_MUSCLE::yokyaClearMC, "_yokyaClearMC"},
        {&STAGE_MUSCLE::kidoriNormalMC, "_kidoriNormalMC"},
        {&STAGE_MUSCLE::kidoriBadMC, "_kidoriBadMC"},
        {&STAGE_MUSCLE::kidoriClearMC, "_kidoriClearMC", {.end = true}},
        {&STAGE_MUSCLE::obachanNormalMC, "_obachanNormalMC"},
        {&STAGE_MUSCLE::obachanRightDanceMC, "_obachanRightDanceMC"},
        {&STAGE_MUSCLE::obachanClearMC, "_obachanClearMC"},
        {&STAGE_MUSCLE::benchMC, "_benchMC"},
        {&STAGE_MUSCLE::electricBikeMC, "_electricBikeMC"},
        {&STAGE_MUSCLE::boxMC, "_boxMC"},
        {&STAGE_MUSCLE::electricBikePedalMC, "_electricBikePedalMC"},
        {&STAGE_MUSCLE::electricBikeCdMC, "_electricBikeCdMC", {.end = true}},
        {&STAGE_MUSCLE::dumbbellHolderMC, "_dumbbellHolderMC"},
        {&STAGE_MUSCLE::proteinMC, "_proteinMC"},
        {&STAGE_MUSCLE::cdPlayerRightMC, "_cdPlayerRightMC", {.end = true}},
        {&STAGE_MUSCLE::cdPlayerRightPlayingMC, "_cdPlayerRightPlayingMC"},
        {&STAGE_MUSCLE::cdPlayerLeftMC, "_cdPlayerLeftMC", {.end = true}},
        {&STAGE_MUSCLE::cdPlayerLeftPlayingMC, "_cdPlayerLeftPlayingMC"},
        {&STAGE_MUSCLE::roomRunnerMC, "_roomRunnerMC"},
        {&STAGE_MUSCLE::gymSotoHaikeiMC, "_gymSotoHaikeiMC"},
        {&STAGE_MUSCLE::doorBadMC, "_doorBadMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_MUSCLE::shGessoriMC, "_doorBadMC._shGessoriMC"},
        {&STAGE_MUSCLE::shUdedakeMC, "_doorBadMC._shUdedakeMC"},
        {&STAGE_MUSCLE::shAsidakeMC, "_doorBadMC._shAsidakeMC"},
        {&STAGE_MUSCLE::doorClearMC, "_doorClearMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_MUSCLE::fadeClipMC, "_fadeMC"},
        {&STAGE_MUSCLE::proteinHitAreaMC, "_proteinHitAreaMC"},
        {&STAGE_MUSCLE::dumbbellHitAreaMC, "_dumbbellHitAreaMC"},
        {&STAGE_MUSCLE::cdPlayerRightHitAreaMC, "_cdPlayerRightHitAreaMC"},
        {&STAGE_MUSCLE::cdPlayerLeftHitAreaMC, "_cdPlayerLeftHitAreaMC"},
        {&STAGE_MUSCLE::cdHitAreaMC, "_cdHitAreaMC"},
        {&STAGE_MUSCLE::pedalHitAreaMC, "_pedalHitAreaMC"},
        {&STAGE_MUSCLE::roomRunnerHitAreaMC, "_roomRunnerHitAreaMC"},
        {&STAGE_MUSCLE::yokyaHitAreaMC, "_yokyaHitAreaMC"},
        {&STAGE_MUSCLE::kidoriHitAreaMC, "_kidoriHitAreaMC"},
        {&STAGE_MUSCLE::shHitAreaMC, "_shHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_MUSCLE_1", "ITEM_BMP_MUSCLE_2", "ITEM_BMP_MUSCLE_3", "ITEM_BMP_MUSCLE_4"},
     .sounds = {"SE_ROOM_RUNNER", "SE_NOMU", "SE_HUKUTU", "SE_AUTO_DOOR", "SE_SHOGEKI", "SE_KINZOKU_HAZUSU",
                "SE_KOSOKU_MOVE", "SE_KIME_POSE", "SE_EIKO", "BGM_GYM", "BGM_MAIN"}}};

// Built by a lambda that runs once, because the numbered copies have to be added to a finished
// table before it becomes const.
const StageSoundTable STAGE_MUSCLE::SOUND_TABLE = [] {
  // A bare "SE_KIME_POSE" plays nothing here: only its numbered copies do.
  StageSoundTable t = {
      {"SE_ROOM_RUNNER", {StageSound::play("SE_ROOM_RUNNER")}},
      {"SE_NOMU", {StageSound::play("SE_NOMU")}},
      {"SE_HUKUTU", {StageSound::play("SE_HUKUTU")}},
      {"SE_AUTO_DOOR", {StageSound::play("SE_AUTO_DOOR")}},
      {"SE_SHOGEKI", {StageSound::play("SE_SHOGEKI")}},
      {"SE_KINZOKU_HAZUSU", {StageSound::play("SE_KINZOKU_HAZUSU")}},
      {"SE_KOSOKU_MOVE", {StageSound::play("SE_KOSOKU_MOVE")}},
      {"SE_EIKO", {StageSound::play("SE_EIKO")}},
  };
  // SE_NOMU answers to its bare name as well as to its copies.
  addSoundCopies(t, "SE_NOMU", 3);
  addSoundCopies(t, "SE_KIME_POSE", 3);
  return t;
}();

// Four slots, matching item numbers 1 to 4 in the header.
STAGE_MUSCLE::STAGE_MUSCLE() { initItemArr(4); }

void STAGE_MUSCLE::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The hero and the auntie keep moving through every pause.
  for (auto& c : {shNormalMC, obachanNormalMC}) {
    // These two are set playing by hand here, and onCdPlayerRight later brings the auntie back
    // merely by making her visible.
    c->setVisible(true);
    setStill(c);
    Tutility::_playAllMovieClips(c);
  }
  // Everything that belongs to a later state: the route clips, the end scene's figures and doors,
  // the dancing auntie, the playing CD players and the player at the left spot.
  for (auto& c : {shProteinMC, shDumbbellMC, shRoomRunnerMC, shClearMC, yokyaBadMC, yokyaClearMC, kidoriBadMC,
                  kidoriClearMC, obachanRightDanceMC, obachanClearMC, cdPlayerRightPlayingMC, cdPlayerLeftMC,
                  cdPlayerLeftPlayingMC, doorBadMC, doorClearMC})
    setLater(c);
  for (auto& c : {yokyaNormalMC, kidoriNormalMC, electricBikePedalMC, electricBikeCdMC, cdPlayerRightMC})
    setStanding(c);
  // The player stands at the right spot, already put down.
  setPose(cdPlayerRightMC);
  // Plain furniture and props. The rack and the protein change frame when emptied, and the
  // treadmill is hidden when its route starts.
  for (auto& c : {benchMC, electricBikeMC, boxMC, dumbbellHolderMC, proteinMC, roomRunnerMC}) {
    c->setVisible(true);
    setStill(c);
  }
  // The three hero figures sit inside the bad ending's door clip, one for each bad route. All
  // start hidden so that fadeWork can reveal just the one that fits.
  for (auto& c : {shGessoriMC, shUdedakeMC, shAsidakeMC}) c->setVisible(false);
  // The outside backdrop covers the gym in every end scene.
  gymSotoHaikeiMC->setVisible(false);
  setFade(fadeClipMC);

  // The two areas given false have nothing to take yet: no player stands at the left spot, and the
  // CD is still on the bike until the pedal is tapped.
  addTapArea(proteinHitAreaMC, TAP_PROTEIN, true);
  addTapArea(dumbbellHitAreaMC, TAP_DUMBBELL, true);
  addTapArea(cdPlayerRightHitAreaMC, TAP_CD_PLAYER_RIGHT, true);
  addTapArea(cdPlayerLeftHitAreaMC, TAP_CD_PLAYER_LEFT, false);
  addTapArea(cdHitAreaMC, TAP_CD, false);
  addTapArea(pedalHitAreaMC, TAP_PEDAL, true);
  addTapArea(roomRunnerHitAreaMC, TAP_ROOM_RUNNER, true);
  addTapArea(yokyaHitAreaMC, TAP_YOKYA, true);
  addTapArea(kidoriHitAreaMC, TAP_KIDORI, true);
  // The hero's area only receives drops. It has no tap code, which is why _remove leaves it out of
  // its list.
  setDropArea(shHitAreaMC);
  setStill(shHitAreaMC);

  // Opens input: taps and drops are acted on in this step alone.
  changeAnimStat(STEP_TAIKI);
}

void STAGE_MUSCLE::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_MUSCLE::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  // Shared by the four route steps. On the tick the hero's clip shows FADE_START it begins the
  // fade and fades the music out; on other ticks it does nothing.
  auto toFade = [this](const std::shared_ptr<rt::Clip>& heroClip) {
    if (!onLabel(heroClip, "FADE_START")) return;
    fadeStart();
    if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
  };

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_FALL_CD:
      // Input stays shut until the CD has finished falling. Its area is opened only here, so the
      // CD cannot be picked up in mid-air or before the pedal was tapped.
      if (atLastFrame(electricBikeCdMC)) {
        cdHitAreaMC->setVisible(true);
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_PROTEIN_DRINK:
      passLabel(shProteinMC);
      toFade(shProteinMC);
      return;

    case STEP_DUMBBELL_START:
      // The dumbbell's own sound labels stay silent.
      toFade(shDumbbellMC);
      return;

    case STEP_ROOMRUNNER_START:
      passLabel(shRoomRunnerMC);
      toFade(shRoomRunnerMC);
      return;

    case STEP_CLEAR_AEROBICS:
      passLabel(shClearMC);
      passLabel(obachanClearMC);
      toFade(shClearMC);
      return;

    case STEP_PROTEIN_RESULT:
    case STEP_DUMBBELL_RESULT:
    case STEP_ROOMRUNNER_RESULT:
      // The three bad endings share one door clip, so its label says when to finish and the step
      // says which result: 101 gives BAD1, 201 gives BAD2, 301 gives BAD3.
      passLabel(doorBadMC);
      passLabel(yokyaBadMC);
      if (onLabel(doorBadMC, "RESULT_START")) {
        gotoResult(animStat == STEP_PROTEIN_RESULT ? "BAD1" : animStat == STEP_DUMBBELL_RESULT ? "BAD2" : "BAD3");
      }
      return;

    case STEP_CLEAR_RESULT:
      passLabel(doorClearMC);
      passLabel(yokyaClearMC);
      if (onLabel(doorClearMC, "RESULT_START")) gotoResult("CLEAR1");
      return;

    case STEP_FADE_IN:
    // All phases of the fade are driven by fadeWork, whose cleared callback moves on to the result
    // step.
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_PROTEIN: onProtein(); break;
    case TAP_DUMBBELL: onDumbbell(); break;
    case TAP_CD_PLAYER_RIGHT: onCdPlayerRight(); break;
    case TAP_CD_PLAYER_LEFT: onCdPlayerLeft(); break;
    case TAP_CD: onCd(); break;
    case TAP_PEDAL: onPedal(); break;
    case TAP_ROOM_RUNNER: onRoomRunner(); break;
    case TAP_YOKYA: react(yokyaNormalMC); break;
    case TAP_KIDORI: react(kidoriNormalMC); break;
    default: break;
  }
  // Runs on idle ticks only; the falling CD, the routes, the fade and the results have all
  // returned above.
  STAGE_BASE::_loop();
}

void STAGE_MUSCLE::onProtein() {
  proteinHitAreaMC->setVisible(false);
  proteinMC->gotoAndStop(TAKEN_FRAME);
  getItem(ITEM_NO_PROTEIN);
}

void STAGE_MUSCLE::onDumbbell() {
  dumbbellHitAreaMC->setVisible(false);
  dumbbellHolderMC->gotoAndStop(TAKEN_FRAME);
  getItem(ITEM_NO_DUMBBELL);
}

// One area serves two purposes, told apart by cdRightSetFlg. At 0 the tap picks up the empty
// player; at 1 it takes out only the CD, so a second tap is needed to lift the player. Taps are
// ignored while the player is still being put down.
void STAGE_MUSCLE::onCdPlayerRight() {
  if (cdPlayerRightMC->isPlaying()) return;
  if (cdRightSetFlg == 0) {
    cdPlayerRightHitAreaMC->setVisible(false);
    cdPlayerRightMC->setVisible(false);
    // Cleared so that hitCheck refuses a CD dropped on the empty spot.
    cdPlayerRightPlacedFlg = 0;
    getItem(ITEM_NO_CD_PLAYER);
    return;
  }
  // The CD comes out; the player stays, the auntie stops dancing.
  hideAndStop(cdPlayerRightPlayingMC);
  cdPlayerRightMC->setVisible(true);
  hideAndStop(obachanRightDanceMC);
  obachanNormalMC->setVisible(true);
  cdRightSetFlg = 0;
  switchMusic("BGM_MAIN", 0);
  getItem(ITEM_NO_CD);
}

// No CD case is needed here: putting the CD into the player at this spot starts the clear route at
// once, and taps no longer count.
void STAGE_MUSCLE::onCdPlayerLeft() {
  if (cdPlayerLeftMC->isPlaying()) return;
  cdPlayerLeftMC->setVisible(false);
  cdPlayerLeftHitAreaMC->setVisible(false);
  cdPlayerLeftPlacedFlg = 0;
  getItem(ITEM_NO_CD_PLAYER);
}

void STAGE_MUSCLE::onCd() {
  if (electricBikeCdMC->isPlaying()) return;
  cdHitAreaMC->setVisible(false);
  electricBikeCdMC->setVisible(false);
  getItem(ITEM_NO_CD);
}

// Sets off the fall and hides the move buttons; STEP_FALL_CD in _loop brings them back when the CD
// has landed.
void STAGE_MUSCLE::onPedal() {
  // Once only: the pedal comes loose and knocks the CD off.
  pedalHitAreaMC->setVisible(false);
  Tutility::_playAllMovieClips(electricBikePedalMC);
  Tutility::_playAllMovieClips(electricBikeCdMC);
  moveBtnVisible(false);
  soundControler("SE_KINZOKU_HAZUSU");
  changeAnimStat(STEP_FALL_CD);
}

void STAGE_MUSCLE::onRoomRunner() {
  roomRunnerMC->setVisible(false);
  routeStarts(shRoomRunnerMC, 1, STEP_ROOMRUNNER_START);
}

// Rewinds first, so a second tap or drop during a reaction starts it over. The auntie's dance at
// the right spot is started this way too.
void STAGE_MUSCLE::react(const std::shared_ptr<rt::Clip>& clip) {
  clip->gotoAndPlay(1);
  Tutility::_playAllMovieClips(clip);
}

// The common start of all four routes. Changing the step is what shuts out further taps and drops,
// so anything special to a route, such as hiding the treadmill or switching the music, is done by
// the caller beforehand.
void STAGE_MUSCLE::routeStarts(const std::shared_ptr<rt::Clip>& heroClip, int sticker, int step) {
  shNormalMC->setVisible(false);
  showAndPlay(heroClip);
  queueSticker(sticker);
  endFooterDown();
  changeAnimStat(step);
}

void STAGE_MUSCLE::reactToMissedDrop(const ItemMC& item) {
  // Both may react to one drop: the kid's test does not end the show-off's.
  if (dropOn(item, yokyaHitAreaMC)) react(yokyaNormalMC);
  if (dropOn(item, kidoriHitAreaMC)) react(kidoriNormalMC);
}

// The flag is passed by reference so that one method serves both spots. Opening the area lets the
// player be picked up again, and the flag lets hitCheck accept the CD there.
void STAGE_MUSCLE::putPlayerDown(const std::shared_ptr<rt::Clip>& playerMC, const std::shared_ptr<rt::Clip>& area,
                                 int& placedFlg) {
  playerMC->setVisible(true);
  playerMC->gotoAndPlay(1);
  area->setVisible(true);
  placedFlg = 1;
}

// The flag goes with the track: 1 for the gym music, 0 for the main one.
void STAGE_MUSCLE::switchMusic(const std::string& bgm, int flag) {
  playBGM(bgm);
  bgmChangeFlg = flag;
}

// Returns true when the drop was used. A protein or dumbbell that misses the hero returns false
// even if a bystander reacts to it, so a reaction does not count as using the item.
bool STAGE_MUSCLE::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_PROTEIN:
      if (dropOn(*item, shHitAreaMC)) {
        // Sticker numbers do not follow the result numbers: protein is sticker 3 but BAD1,
        // dumbbell is 2 and BAD2, the treadmill is 1 but BAD3, and the clear is 4.
        routeStarts(shProteinMC, 3, STEP_PROTEIN_DRINK);
        return true;
      }
      reactToMissedDrop(*item);
      return false;
    case ITEM_NO_DUMBBELL:
      if (dropOn(*item, shHitAreaMC)) {
        routeStarts(shDumbbellMC, 2, STEP_DUMBBELL_START);
        return true;
      }
      reactToMissedDrop(*item);
      return false;
    case ITEM_NO_CD_PLAYER:
      // Where both spots would take it, the left one does.
      if (dropOn(*item, cdPlayerLeftHitAreaMC)) {
        putPlayerDown(cdPlayerLeftMC, cdPlayerLeftHitAreaMC, cdPlayerLeftPlacedFlg);
        return true;
      }
      if (dropOn(*item, cdPlayerRightHitAreaMC)) {
        putPlayerDown(cdPlayerRightMC, cdPlayerRightHitAreaMC, cdPlayerRightPlacedFlg);
        return true;
      }
      break;
    case ITEM_NO_CD:
      // Being over the area is not enough, since the player may have been carried off; the placed
      // flag must be 1 as well. With the player at the left spot, a CD dropped at the right one
      // falls through to the base handling.
      if (dropOn(*item, cdPlayerRightHitAreaMC) && cdPlayerRightPlacedFlg == 1) {
        // The resting player and the playing one are separate clips, swapped here and swapped back
        // in onCdPlayerRight when the CD is taken out.
        cdPlayerRightMC->setVisible(false);
        showAndPlay(cdPlayerRightPlayingMC);
        obachanNormalMC->setVisible(false);
        obachanRightDanceMC->setVisible(true);
        react(obachanRightDanceMC);
        switchMusic("BGM_GYM", 1);
        // Makes the next tap on this player give back the CD instead of the player.
        cdRightSetFlg = 1;
        return true;
      }
      // The winning drop. The auntie, the player and the music are switched first, then
      // routeStarts swaps the hero and closes input.
      if (dropOn(*item, cdPlayerLeftHitAreaMC) && cdPlayerLeftPlacedFlg == 1) {
        obachanNormalMC->setVisible(false);
        showAndPlay(obachanClearMC);
        cdPlayerLeftMC->setVisible(false);
        showAndPlay(cdPlayerLeftPlayingMC);
        switchMusic("BGM_GYM", 1);
        routeStarts(shClearMC, 4, STEP_CLEAR_AEROBICS);
        return true;
      }
      break;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

void STAGE_MUSCLE::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Describes the four routes anew on each fade tick and lets fadeTick apply them. The callbacks
// hold their clips by value, as shared pointers, so they do not depend on this call's locals.
void STAGE_MUSCLE::fadeWork() {
  // Each route ends outside the gym's door: the gym stays behind the backdrop, stopped.
  auto route = [this](int from, std::shared_ptr<rt::Clip> yokya, std::shared_ptr<rt::Clip> kidori,
                      std::shared_ptr<rt::Clip> door, std::shared_ptr<rt::Clip> hero, int next) {
    FadeRoute r;
    r.route = from;
    r.kind = FadeKind::BlackPause;
    // Changes the scene while the screen is black. The end clips are only made visible at this
    // point; they start playing in cleared, so their opening frames are not lost behind the fade.
    r.atBlack = [this, yokya, kidori, door, hero] {
      gymSotoHaikeiMC->setVisible(true);
      yokyaNormalMC->setVisible(false);
      kidoriNormalMC->setVisible(false);
      for (auto& c : {yokya, kidori, door}) c->setVisible(true);
      // Null for the clear route, which has no separate hero figure to reveal.
      if (hero) hero->setVisible(true);
    };
    r.cleared = [this, yokya, kidori, door, next] {
      // Playback and the result step start together, so _loop is already watching the door clip
      // for RESULT_START as it runs.
      for (auto& c : {kidori, yokya, door}) Tutility::_playAllMovieClips(c);
      changeAnimStat(next);
    };
    return r;
  };
  // The first argument is the step the fade was started from. For example, a fade begun in
  // STEP_DUMBBELL_START (200) reveals shUdedakeMC in the bad door and goes on to 201, which
  // reports BAD2.
  fadeTick({route(STEP_PROTEIN_DRINK, yokyaBadMC, kidoriBadMC, doorBadMC, shGessoriMC, STEP_PROTEIN_RESULT),
            route(STEP_DUMBBELL_START, yokyaBadMC, kidoriBadMC, doorBadMC, shUdedakeMC, STEP_DUMBBELL_RESULT),
            route(STEP_ROOMRUNNER_START, yokyaBadMC, kidoriBadMC, doorBadMC, shAsidakeMC, STEP_ROOMRUNNER_RESULT),
            route(STEP_CLEAR_AEROBICS, yokyaClearMC, kidoriClearMC, doorClearMC, nullptr, STEP_CLEAR_RESULT)});
}

void STAGE_MUSCLE::_remove() {
  // Done before releaseClips, while the members still hold the areas to unregister. Areas that
  // were never bound are null and skipped.
  if (main && main->myClickManager) {
    for (auto& area : {proteinHitAreaMC, dumbbellHitAreaMC, cdPlayerRightHitAreaMC, cdPlayerLeftHitAreaMC,
                       cdHitAreaMC, pedalHitAreaMC, roomRunnerHitAreaMC, yokyaHitAreaMC, kidoriHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
