/*
 * Runs the zombie stage as a step machine in which one tick of _loop advances the current scene,
 * and taps or drops count only while the stage is idle. Three flags carry the player's choices:
 * musicPlayFlg for the radio, posterFaceFlg for the mask and doroPackFlg for the mud, while
 * gotoPlaceFlg remembers whether he left for the door or the puddle. The radio decides whether the
 * friends attack, and mask and mud together decide whether the fat zombie does. Leaving by the
 * door always ends the stage; the puddle ends it only when the radio is off.
 */
#include "game/stage/STAGE_HAZARD.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_HAZARD> STAGE_HAZARD::CLIPS{
    {
        {&STAGE_HAZARD::shNormalMC, "_shNormalMC"},
        {&STAGE_HAZARD::shWalkDetekuruMC, "_shWalkDetekuruMC", {.end = true}},
        {&STAGE_HAZARD::shBadEscapeTomoZombiMC, "_shBadEscapeTomoZombiMC",
         {.labels = {"TOMO_ZOMBI_START", "RESULT_START"}}},
        {&STAGE_HAZARD::shBadMizutamariTomoZombiMC, "_shBadMizutamariTomoZombiMC",
         {.labels = {"TOMO_ZOMBI_START", "RESULT_START"}}},
        {&STAGE_HAZARD::shBadEscapeDebuZombiMC, "_shBadEscapeDebuZombiMC",
         {.labels = {"TILE_MIGI_MOVE", "DEBU_ZOMBI_START", "RESULT_START"}}},
        {&STAGE_HAZARD::shBadEscapeDebuZombiDoroMC, "_shBadEscapeDebuZombiDoroMC",
         {.labels = {"TILE_MIGI_MOVE", "DEBU_ZOMBI_START", "RESULT_START"}}},
        {&STAGE_HAZARD::shWalkMizutamariMC, "_shWalkMizutamariMC", {.end = true}},
        {&STAGE_HAZARD::shWalkClearMC, "_shWalkClearMC", {.labels = {"TILE_MIGI_MOVE", "DEBU_GIMON", "FADE_START"}}},
        {&STAGE_HAZARD::yokyaNormalMC, "_yokyaNormalMC"},
        {&STAGE_HAZARD::yokyaOsoikakariMC, "_yokyaOsoikakariMC"},
        {&STAGE_HAZARD::kidoriNormalMC, "_kidoriNormalMC"},
        {&STAGE_HAZARD::kidoriOsoikakariMC, "_kidoriOsoikakariMC"},
        {&STAGE_HAZARD::yokyaKidoriDanceMC, "_yokyaKidoriDanceMC", {.end = true}},
        {&STAGE_HAZARD::debuNormalMC, "_debuNormalMC"},
        {&STAGE_HAZARD::debuPosterDakeOsouMC, "_debuPosterDakeOsouMC"},
        {&STAGE_HAZARD::debuDoroDakeOsouMC, "_debuDoroDakeOsouMC"},
        {&STAGE_HAZARD::debuGimonMC, "_debuGimonMC"},
        {&STAGE_HAZARD::posterMC, "_posterMC"},
        {&STAGE_HAZARD::tukueMC, "_tukueMC"},
        {&STAGE_HAZARD::kyotakuMC, "_kyotakuMC"},
        {&STAGE_HAZARD::windowLeftMC, "_windowLeftMC"},
        {&STAGE_HAZARD::windowRightMC, "_windowRightMC"},
        {&STAGE_HAZARD::doorCloseMC, "_doorCloseMC"},
        {&STAGE_HAZARD::doorOpenMC, "_doorOpenMC"},
        {&STAGE_HAZARD::razikaseOffMC, "_razikaseOffMC"},
        {&STAGE_HAZARD::razikaseOnMC, "_razikaseOnMC"},
        {&STAGE_HAZARD::mizuSitatariMC, "_mizuSitatariMC"},
        {&STAGE_HAZARD::mizuTamariMC, "_mizuTamariMC"},
        {&STAGE_HAZARD::clearEndMC, "_clearEndMC"},
        {&STAGE_HAZARD::clearEndShMC, "_clearEndMC._shMC", {.end = true}},
        {&STAGE_HAZARD::fadeClipMC, "_fadeMC"},
        {&STAGE_HAZARD::windowLeftHitAreaMC, "_windowLeftHitAreaMC"},
        {&STAGE_HAZARD::windowRightHitAreaMC, "_windowRightHitAreaMC"},
        {&STAGE_HAZARD::posterHitAreaMC, "_posterHitAreaMC"},
        {&STAGE_HAZARD::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_HAZARD::shMizutamariHitAreaMC, "_shMizutamariHitAreaMC"},
        {&STAGE_HAZARD::razikaseHitAreaMC, "_razikaseHitAreaMC"},
        {&STAGE_HAZARD::escapeZoneHitAreaMC, "_escapeZoneHitAreaMC"},
        {&STAGE_HAZARD::mizutamariHitAreaMC, "_mizutamariHitAreaMC"},
        // The hero's mask layers, by the clip that carries each.
        {&STAGE_HAZARD::posterLayers, "_shNormalMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkDetekuruMC._tatiagariMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkDetekuruMC._arukihazimeMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadEscapeTomoZombiMC._walkMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadEscapeTomoZombiMC._suwarikomiMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadEscapeTomoZombiMC._buruburuMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadMizutamariTomoZombiMC._walkMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadMizutamariTomoZombiMC._suwarikomiMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadMizutamariTomoZombiMC._buruburuMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shBadEscapeDebuZombiMC._walkMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_debuPosterDakeOsouMC._shMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkMizutamariMC._walkMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkMizutamariMC._basyabasyaMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkMizutamariMC._bozenMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkClearMC._standMC._posterMC"},
        {&STAGE_HAZARD::posterLayers, "_shWalkClearMC._walkMC._posterMC"},
    },
    {.bitmaps = {"ITEM_BMP_HAZARD_1"},
     .sounds = {"SE_ZOMBI_OSOIKAKARI", "SE_MIZU_ZITABATA", "SE_SUITEKI", "SE_TATIAGARI", "SE_KINZOKU_DOOR_OPEN",
                "SE_MADO_AKANAI", "BGM_MAIN"}}};

// Each label maps to the sound action it triggers, and the STOP_ entry ends a sound that another
// entry starts. The music is not listed because onRazikase starts it through playBGM.
const StageSoundTable STAGE_HAZARD::SOUND_TABLE = {
    {"SE_ZOMBI_OSOIKAKARI", {StageSound::play("SE_ZOMBI_OSOIKAKARI")}},
    {"SE_MIZU_ZITABATA", {StageSound::play("SE_MIZU_ZITABATA")}},
    {"SE_SUITEKI", {StageSound::play("SE_SUITEKI")}},
    {"SE_TATIAGARI", {StageSound::play("SE_TATIAGARI")}},
    {"SE_KINZOKU_DOOR_OPEN", {StageSound::play("SE_KINZOKU_DOOR_OPEN")}},
    {"SE_MADO_AKANAI", {StageSound::play("SE_MADO_AKANAI")}},
    {"STOP_SE_MIZU_ZITABATA", {StageSound::stop("SE_MIZU_ZITABATA")}},
};

// The poster is the only item of the stage. It moves between the wall, the item bar and the hero's
// face.
STAGE_HAZARD::STAGE_HAZARD() { initItemArr(1); }

void STAGE_HAZARD::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  for (auto& c : {shWalkDetekuruMC, shBadEscapeTomoZombiMC, shBadMizutamariTomoZombiMC, shBadEscapeDebuZombiMC,
                  shBadEscapeDebuZombiDoroMC, shWalkMizutamariMC, shWalkClearMC})
    setLater(c);
  setWaiting(yokyaNormalMC);
  setLater(yokyaOsoikakariMC);
  setWaiting(kidoriNormalMC);
  setLater(kidoriOsoikakariMC);
  setLater(yokyaKidoriDanceMC);
  // The fat zombie waits frozen until he moves.
  debuNormalMC->setVisible(true);
  setStill(debuNormalMC);
  Tutility::_stopAllMovieClips(debuNormalMC);
  pushAnimMC(debuNormalMC);
  setLater(debuPosterDakeOsouMC);
  setLater(debuDoroDakeOsouMC);
  // The puzzled zombie stays hidden until the DEBU_GIMON label of the clear walk swaps him in.
  debuGimonMC->setVisible(false);
  setStill(debuGimonMC);
  posterMC->setVisible(true);
  setStill(posterMC);
  setStill(tukueMC);
  setStill(kyotakuMC);
  for (auto& w : {windowLeftMC, windowRightMC}) {
    w->setVisible(true);
    setStill(w);
    Tutility::_stopAllMovieClips(w);
    pushAnimMC(w);
  }
  doorCloseMC->setVisible(true);
  setStill(doorCloseMC);
  doorOpenMC->setVisible(false);
  setStill(doorOpenMC);
  razikaseOffMC->setVisible(true);
  setStill(razikaseOffMC);
  setLater(razikaseOnMC);
  setWaiting(mizuSitatariMC);
  setStill(mizuTamariMC);
  setLater(clearEndMC);
  setFade(fadeClipMC);

  addTapArea(windowLeftHitAreaMC, TAP_WINDOW_LEFT, true);
  addTapArea(windowRightHitAreaMC, TAP_WINDOW_RIGHT, true);
  addTapArea(posterHitAreaMC, TAP_POSTER, true);
  // Tapping the hero means taking his mask off, so both of his areas start hidden and appear only
  // while he wears it. One covers the chair and one the puddle; they can share TAP_SH because they
  // are never shown together.
  addTapArea(shHitAreaMC, TAP_SH, false);
  addTapArea(shMizutamariHitAreaMC, TAP_SH, false);
  addTapArea(razikaseHitAreaMC, TAP_RAZIKASE, true);
  addTapArea(escapeZoneHitAreaMC, TAP_ESCAPE_ZONE, true);
  addTapArea(mizutamariHitAreaMC, TAP_MIZUTAMARI, true);

  // The flags are cleared before changePosterVisible, which reads posterFaceFlg to hide every mask
  // layer.
  posterFaceFlg = 0;
  doroPackFlg = 0;
  musicPlayFlg = 0;
  gotoPlaceFlg = GOTO_NONE;
  localTileMoveFlg = 0;
  shBadTomoZombiMC.reset();
  shBadDebuZombiMC.reset();
  changePosterVisible();
  changeAnimStat(STEP_TAIKI);
}

void STAGE_HAZARD::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_HAZARD::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // The tap is read on every tick but used only after a step that breaks, which is the idle one.
  // Taps made during a scene are lost, not saved up.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // The drip is heard only while the stage stands idle.
      passLabel(mizuSitatariMC);
      break;

    case STEP_DANCE_START:
      // The buttons hidden by onRazikase come back only when the dance clip reaches its last
      // frame, so the stage cannot be left halfway through the dance.
      if (atLastFrame(yokyaKidoriDanceMC)) {
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_DOOR_OPEN_DELAY:
      if (waitTick(1)) {
        moveTileLeft();
        changeAnimStat(STEP_TILE_MOVE_DELAY);
      }
      return;

    case STEP_TILE_MOVE_DELAY:
      // A value other than 0 means the view is still sliding, and the hero does not set off until
      // it has stopped.
      if (getTileMoveFlg() != 0) return;
      // The play scene brings the move buttons back after every slide.
      moveBtnVisible(false);
      // A clean hero still sits at his place and must stand up first, while a muddy one already
      // stands at the puddle. No check of the radio is needed for the clear route: without it the
      // friends attack on the way to the puddle, so doroPackFlg can be 1 only if the radio is on.
      if (doroPackFlg == 0) {
        startDetekuru();
      } else if (posterFaceFlg == 0) {
        // The puddle clip is still showing its last frame, with the hero standing dazed, so it has
        // to go before the next hero clip appears. The clear branch below does the same.
        shWalkMizutamariMC->setVisible(false);
        shBadDebuZombiMC = shBadEscapeDebuZombiDoroMC;
        showAndPlay(shBadDebuZombiMC);
        changeAnimStat(STEP_BAD_DEBU_ZOMBI);
      } else {
        shWalkMizutamariMC->setVisible(false);
        showAndPlay(shWalkClearMC);
        changeAnimStat(STEP_CLEAR_WALK);
      }
      return;

    case STEP_SH_DETEKURU:
      if (!atLastFrame(shWalkDetekuruMC)) return;
      shWalkDetekuruMC->setVisible(false);
      // With the radio off the friends attack wherever he was heading, and gotoPlaceFlg only picks
      // the matching clip. With it on, the door leads to the fat zombie and the puddle to the mud
      // scene. He is always clean here, as a muddy hero skips this step.
      if (musicPlayFlg == 0) {
        shBadTomoZombiMC = gotoPlaceFlg == GOTO_MIZUTAMARI ? shBadMizutamariTomoZombiMC : shBadEscapeTomoZombiMC;
        showAndPlay(shBadTomoZombiMC);
        queueSticker(1);
        changeAnimStat(STEP_BAD_TOMO_ZOMBI);
      } else if (gotoPlaceFlg == GOTO_DOOR) {
        shBadDebuZombiMC = shBadEscapeDebuZombiMC;
        showAndPlay(shBadDebuZombiMC);
        changeAnimStat(STEP_BAD_DEBU_ZOMBI);
      } else {
        showAndPlay(shWalkMizutamariMC);
        changeAnimStat(STEP_MIZUTAMARI_BASYABASYA);
      }
      return;

    case STEP_MIZUTAMARI_BASYABASYA:
      passLabel(shWalkMizutamariMC);
      if (atLastFrame(shWalkMizutamariMC)) {
        // He stands dazed at the puddle, muddy from head to foot; the item bar stays up.
        doroPackFlg = 1;
        shHitAreaMC->setVisible(false);
        // If he is masked, his tap area moves from the chair to the puddle. If he is not, it stays
        // hidden until hitCheck puts the mask on him there.
        if (posterFaceFlg == 1) shMizutamariHitAreaMC->setVisible(true);
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_BAD_TOMO_ZOMBI:
      if (onLabel(shBadTomoZombiMC, "TOMO_ZOMBI_START")) {
        soundControler("SE_ZOMBI_OSOIKAKARI");
        // Only the idle friends need swapping for the attackers. This step is reached with the
        // radio off, so the dance clip has never been started.
        hideAndStop(yokyaNormalMC);
        hideAndStop(kidoriNormalMC);
        showAndPlay(yokyaOsoikakariMC);
        showAndPlay(kidoriOsoikakariMC);
      } else if (onLabel(shBadTomoZombiMC, "RESULT_START")) {
        // The mask does not stop the friends. It only changes which of the two bad endings is
        // shown.
        gotoResult(posterFaceFlg == 1 ? "BAD2" : "BAD1");
      }
      return;

    case STEP_BAD_DEBU_ZOMBI:
      // Runs before the labels are tested, so a slide begun on this tick is first checked on the
      // next one.
      localTileMoveCheck();
      if (onLabel(shBadDebuZombiMC, "TILE_MIGI_MOVE")) {
        localTileMoveFlg = 1;
        moveTileRight();
      } else if (onLabel(shBadDebuZombiMC, "DEBU_ZOMBI_START")) {
        soundControler("SE_ZOMBI_OSOIKAKARI");
        hideAndStop(debuNormalMC);
        queueSticker(3);
        // The clean hero's double inside the clip wears the mask as the mask layers say.
        showAndPlay(doroPackFlg == 0 ? debuPosterDakeOsouMC : debuDoroDakeOsouMC);
      } else if (onLabel(shBadDebuZombiMC, "RESULT_START")) {
        // A masked hero in this step is always clean, since mask and mud together lead to the
        // clear walk; that gives BAD4. Without a mask, clean (doroPackFlg 0) gives BAD3 and muddy
        // (1) gives BAD5.
        if (posterFaceFlg == 1)
          gotoResult("BAD4");
        else
          gotoResult(doroPackFlg == 0 ? "BAD3" : "BAD5");
      }
      return;

    case STEP_CLEAR_WALK:
      localTileMoveCheck();
      if (onLabel(shWalkClearMC, "TILE_MIGI_MOVE")) {
        localTileMoveFlg = 1;
        moveTileRight();
      } else if (onLabel(shWalkClearMC, "DEBU_GIMON")) {
        debuNormalMC->setVisible(false);
        debuGimonMC->setVisible(true);
      } else if (onLabel(shWalkClearMC, "FADE_START")) {
        // No hold at full black: the door wait left delayCnt at fps.
        fadeStartWithoutHold();
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    case STEP_CLEAR_YUMEOTI:
      passLabel(clearEndShMC);
      if (atLastFrame(clearEndShMC)) {
        // The sticker is queued before the result is requested, as on the other routes.
        queueSticker(4);
        gotoResult("CLEAR1");
      }
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_WINDOW_LEFT: onWindow(windowLeftMC); break;
    case TAP_WINDOW_RIGHT: onWindow(windowRightMC); break;
    case TAP_POSTER: onPoster(); break;
    case TAP_SH: onSh(); break;
    case TAP_RAZIKASE: onRazikase(); break;
    case TAP_ESCAPE_ZONE: onEscapeZone(); break;
    case TAP_MIZUTAMARI: onMizutamari(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// Serves both windows, with the tapped one passed in. It changes no flag and no step, so a window
// can be tried as often as the player likes.
void STAGE_HAZARD::onWindow(const std::shared_ptr<rt::Clip>& window) {
  // The window rattles but does not open; a rattle already under way is not sounded again.
  if (!window->isPlaying()) soundControler("SE_MADO_AKANAI");
  window->play();
}

// Hiding the area lets the poster be taken from the wall once. After that it returns to the item
// bar only through onSh.
void STAGE_HAZARD::onPoster() {
  posterHitAreaMC->setVisible(false);
  posterMC->setVisible(false);
  getItem(ITEM_NO_POSTER);
}

void STAGE_HAZARD::onSh() {
  // Mask off: the poster goes back into the item bar.
  shHitAreaMC->setVisible(false);
  shMizutamariHitAreaMC->setVisible(false);
  // The flag has to change first, because changePosterVisible copies its value to the layers.
  posterFaceFlg = 0;
  changePosterVisible();
  getItem(ITEM_NO_POSTER);
}

void STAGE_HAZARD::onRazikase() {
  // The radio cannot be switched off again.
  razikaseHitAreaMC->setVisible(false);
  musicPlayFlg = 1;
  razikaseOffMC->setVisible(false);
  showAndPlay(razikaseOnMC);
  hideAndStop(yokyaNormalMC);
  hideAndStop(kidoriNormalMC);
  showAndPlay(yokyaKidoriDanceMC);
  bgmChangeFlg = 1;
  playBGM("BGM_MAIN");
  // This sticker is earned by switching the radio on, so it is queued here and not at an ending.
  queueSticker(2);
  moveBtnVisible(false);
  changeAnimStat(STEP_DANCE_START);
}

void STAGE_HAZARD::onEscapeZone() {
  soundControler("SE_KINZOKU_DOOR_OPEN");
  gotoPlaceFlg = GOTO_DOOR;
  // waitTick counts in delayCnt, so the door wait must start from zero.
  delayCnt = 0;
  doorCloseMC->setVisible(false);
  doorOpenMC->setVisible(true);
  // The item bar can go down for good here, because no route through the door comes back to the
  // idle step.
  endFooterDown();
  changeAnimStat(STEP_DOOR_OPEN_DELAY);
}

void STAGE_HAZARD::onMizutamari() {
  // The puddle muddies him once; it is not tapped again.
  mizutamariHitAreaMC->setVisible(false);
  // The destination must be set before startDetekuru, since STEP_SH_DETEKURU reads it when the
  // walk ends.
  gotoPlaceFlg = GOTO_MIZUTAMARI;
  moveBtnVisible(false);
  // Without the radio this is a last walk: the friends attack on the way.
  if (musicPlayFlg == 0) endFooterDown();
  startDetekuru();
}

// Shared start of the walk from the chair, used for the door and the puddle alike. It keeps no
// destination of its own, so callers set gotoPlaceFlg first.
void STAGE_HAZARD::startDetekuru() {
  shNormalMC->setVisible(false);
  showAndPlay(shWalkDetekuruMC);
  soundControler("SE_TATIAGARI");
  changeAnimStat(STEP_SH_DETEKURU);
}

bool STAGE_HAZARD::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) == ITEM_NO_POSTER) {
    // The mud flag also tells where he is: 0 means the chair and 1 the puddle. A poster dropped at
    // the place he has left is not accepted.
    auto& area = doroPackFlg == 0 ? shHitAreaMC : shMizutamariHitAreaMC;
    if (dropOn(*item, area)) {
      // Masked: a tap on him now takes it off again.
      area->setVisible(true);
      posterFaceFlg = 1;
      changePosterVisible();
      return true;
    }
  }
  return STAGE_BASE::hitCheck(item);
}

// Each hero clip carries its own mask layer, so the flag is written to all of them at once,
// including those of hidden clips. Whichever clip is shown next then already matches the flag.
void STAGE_HAZARD::changePosterVisible() {
  for (auto& layer : posterLayers)
    if (layer) layer->setVisible(posterFaceFlg == 1);
}

// The play scene shows the move buttons again after a slide, so they are hidden once more when it
// ends. For example, TILE_MIGI_MOVE sets localTileMoveFlg to 1, nothing happens while
// getTileMoveFlg is not 0, and on the first tick it reads 0 the flag is cleared and the buttons
// go. Clearing it makes this happen once per slide.
void STAGE_HAZARD::localTileMoveCheck() {
  if (localTileMoveFlg == 1 && getTileMoveFlg() == 0) {
    localTileMoveFlg = 0;
    moveBtnVisible(false);
  }
}

// Without a main or pro object the sticker is skipped and the scene carries on. The callers pass 1
// for the friends' attack, 2 for the radio, 3 for the fat zombie and 4 for the clear.
void STAGE_HAZARD::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Only the clear walk fades, so a single route is passed. The end scene is made visible at black
// but set playing only when the fade has cleared, so its opening is not lost behind the dark.
// STEP_CLEAR_YUMEOTI then waits for the hero inside it.
void STAGE_HAZARD::fadeWork() {
  FadeRoute clear;
  clear.route = STEP_CLEAR_WALK;
  clear.kind = FadeKind::BlackPause;
  clear.atBlack = [this] { clearEndMC->setVisible(true); };
  clear.cleared = [this] {
    Tutility::_playAllMovieClips(clearEndMC);
    changeAnimStat(STEP_CLEAR_YUMEOTI);
  };
  fadeTick({clear});
}

// Listeners go first, while the members still hold their areas. The null check lets a stage whose
// clips were not bound be removed too.
void STAGE_HAZARD::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    for (auto& area : {windowLeftHitAreaMC, windowRightHitAreaMC, posterHitAreaMC, shHitAreaMC,
                       shMizutamariHitAreaMC, razikaseHitAreaMC, escapeZoneHitAreaMC, mizutamariHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // These two are second references to clips already held by other members. As shared pointers
  // they would keep those clips alive if they were not reset as well.
  for (auto* ref : {&shBadTomoZombiMC, &shBadDebuZombiMC}) ref->reset();
  STAGE_BASE::_remove();
}
