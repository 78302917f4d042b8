/*
 * Runs a stage on two tiles in which the hero's seat follows the tile on show and a lunch box can
 * go to him or to the yokya. _loop works through animStat; from the idle step, a tap on the toilet
 * leads to BAD1, the box dropped on the yokya to BAD2, and a tap on the yokya while the hero holds
 * the box to CLEAR1. Each ending passes through a fade, and the step that started the fade selects
 * what happens at black and after it. haveBentoFlg records whether the hero holds the box, and
 * shSitMC points at the seat in use.
 */
#include "game/stage/STAGE_ENSOKU.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_ENSOKU> STAGE_ENSOKU::CLIPS{
    {
        {&STAGE_ENSOKU::shSitMigiMC, "_shSitMigiMC"},
        {&STAGE_ENSOKU::shSitMigiShMC, "_shSitMigiMC._shMC"},
        {&STAGE_ENSOKU::shSitHidariMC, "_shSitHidariMC"},
        {&STAGE_ENSOKU::shSitHidariShMC, "_shSitHidariMC._shMC"},
        {&STAGE_ENSOKU::kabanMigiMC, "_kabanMigiMC"},
        {&STAGE_ENSOKU::kabanMigiKabanMC, "_kabanMigiMC._kabanMC"},
        {&STAGE_ENSOKU::kabanHidariMC, "_kabanHidariMC"},
        {&STAGE_ENSOKU::kabanHidariKabanMC, "_kabanHidariMC._kabanMC"},
        {&STAGE_ENSOKU::shToireGoZenhanMC, "_shToireGoZenhanMC", {.end = true}},
        {&STAGE_ENSOKU::shToireGoKohanMC, "_shToireGoKohanMC", {.labels = {"FADE_IN"}}},
        {&STAGE_ENSOKU::shBentoOkuMC, "_shBentoOkuMC", {.labels = {"FADE_IN"}}},
        {&STAGE_ENSOKU::shYokyaKidukiMC, "_shYokyaKidukiMC", {.end = true}},
        {&STAGE_ENSOKU::shTaberaretaMC, "_shTaberaretaMC"},
        {&STAGE_ENSOKU::yokyaTaikiMC, "_yokyaTaikiMC"},
        {&STAGE_ENSOKU::yokyaDirectBentoMC, "_yokyaDirectBentoMC", {.labels = {"FADE_IN"}}},
        {"_yokyaDirectBentoMC._yokyaMC"},
        {&STAGE_ENSOKU::yokyaOnakaIppaiMC, "_yokyaOnakaIppaiMC"},
        {&STAGE_ENSOKU::yokyaClearMC, "_yokyaClearMC"},
        {&STAGE_ENSOKU::mobuHidariMC, "_mobuHidariMC"},
        {&STAGE_ENSOKU::mobuOkuMC, "_mobuOkuMC"},
        {&STAGE_ENSOKU::mobuCenterMC, "_mobuCenterMC"},
        {&STAGE_ENSOKU::bentoYokyaMC, "_bentoYokyaMC"},
        {&STAGE_ENSOKU::kirikabuHidariMC, "_kirikabuHidariMC"},
        {&STAGE_ENSOKU::toireEndMC, "_toireEndMC"},
        {&STAGE_ENSOKU::toireEndDoorMC, "_toireEndMC._doorMC", {.end = true}},
        {&STAGE_ENSOKU::toireEndShMC, "_toireEndMC._shMC"},
        {&STAGE_ENSOKU::clearEndMC, "_clearEndMC"},
        {&STAGE_ENSOKU::toireHitAreaMC, "_toireHitAreaMC"},
        {&STAGE_ENSOKU::kabanHitAreaMC, "_kabanHitAreaMC"},
        {&STAGE_ENSOKU::shMigiHitAreaMC, "_shMigiHitAreaMC"},
        {&STAGE_ENSOKU::shHidariHitAreaMC, "_shHidariHitAreaMC"},
        {&STAGE_ENSOKU::yokyaHitAreaMC, "_yokyaHitAreaMC"},
        {&STAGE_ENSOKU::fadeClipMC, "_fadeMC"},
    },
    {.bitmaps = {"ITEM_BMP_ENSOKU_1"},
     .sounds = {"SE_EAT", "SE_TOMERU", "SE_ONAKA", "SE_ZIPPER_UP", "SE_ZIPPER_DOWN", "SE_TUTI_WALK", "SE_CHAR_TAP",
                "BGM_MAIN"}}};

const StageSoundTable STAGE_ENSOKU::SOUND_TABLE = {
    {"SE_EAT", {StageSound::play("SE_EAT")}},
    {"SE_TOMERU", {StageSound::play("SE_TOMERU")}},
    {"SE_ONAKA", {StageSound::play("SE_ONAKA")}},
    {"SE_ZIPPER_UP", {StageSound::play("SE_ZIPPER_UP")}},
    {"SE_ZIPPER_DOWN", {StageSound::play("SE_ZIPPER_DOWN")}},
    {"SE_TUTI_WALK", {StageSound::play("SE_TUTI_WALK")}},
    {"STOP_SE_TUTI_WALK", {StageSound::stop("SE_TUTI_WALK")}},
};

STAGE_ENSOKU::STAGE_ENSOKU() { initItemArr(1); }

void STAGE_ENSOKU::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The hero sits on tile 2 in his end pose; the tile-1 seat waits for his walk.
  setLater(shSitMigiMC);
  // Comes after setLater so that this seat, unlike the tile-1 one, is on show from the start.
  // setUpWalk trades the two from then on.
  shSitMigiMC->setVisible(true);
  setPose(shSitMigiMC);
  setLater(shSitHidariMC);
  setLater(kabanMigiMC);
  kabanMigiMC->setVisible(true);
  setPose(kabanMigiMC);
  // The frame of this inner clip is the rucksack's state: tapKaban reads it back to decide what a
  // tap does.
  setPose(kabanMigiKabanMC, KABAN_SHUT);
  setLater(kabanHidariMC);

  setLater(shToireGoZenhanMC);
  setLater(shToireGoKohanMC);
  setLater(shBentoOkuMC);
  setLater(shYokyaKidukiMC);
  shTaberaretaMC->setVisible(false);
  setStill(shTaberaretaMC);
  setWaiting(yokyaTaikiMC);
  setLater(yokyaDirectBentoMC);
  setLater(yokyaOnakaIppaiMC);
  setLater(yokyaClearMC);
  setWaiting(mobuHidariMC);
  setWaiting(mobuOkuMC);
  setWaiting(mobuCenterMC);
  setStill(bentoYokyaMC);
  setStill(kirikabuHidariMC);
  setLater(toireEndMC);
  setLater(clearEndMC);

  addTapArea(toireHitAreaMC, TAP_TOIRE, true);
  addTapArea(kabanHitAreaMC, TAP_KABAN, true);
  addTapArea(shMigiHitAreaMC, TAP_SH, true);
  // Both seats share TAP_SH because one seat is in use at a time. This area starts off, as the
  // hero begins on tile 2, and setUpWalk brings it in.
  addTapArea(shHidariHitAreaMC, TAP_SH, false);
  addTapArea(yokyaHitAreaMC, TAP_YOKYA, false);
  setFade(fadeClipMC);

  shSitMC = shSitMigiMC;
  haveBentoFlg = 0;
  // Has to follow the reset of the flag, which it reads to pose both seats and to hide the yokya's
  // tap area.
  applyBentoState();
}

void STAGE_ENSOKU::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// Call this after every change of haveBentoFlg. A flag of 1 gives frame 2, with the box, and 0
// gives frame 1. Both seats are posed, so the hero keeps the box when he walks to the other tile.
// The yokya can be tapped only while the box is held, and tapYokya relies on that.
void STAGE_ENSOKU::applyBentoState() {
  const int frame = haveBentoFlg == 1 ? 2 : 1;
  setPose(shSitMigiShMC, frame);
  setPose(shSitHidariShMC, frame);
  yokyaHitAreaMC->setVisible(haveBentoFlg == 1);
}

void STAGE_ENSOKU::queueSticker(int local) {
  if (main && main->pro) main->pro->setStickerStatGameScene(local);
}

void STAGE_ENSOKU::setUpWalk() {
  // tileNowNo is taken as the tile the hero is walking to: 1 selects the Hidari clips as new and
  // the Migi clips as old, and any other value the reverse.
  const bool toHidari = tileNowNo == 1;
  auto& seat = toHidari ? shSitHidariMC : shSitMigiMC;
  auto& kaban = toHidari ? kabanHidariMC : kabanMigiMC;
  auto& area = toHidari ? shHidariHitAreaMC : shMigiHitAreaMC;
  auto& oldSeat = toHidari ? shSitMigiMC : shSitHidariMC;
  auto& oldKaban = toHidari ? kabanMigiMC : kabanHidariMC;
  auto& oldArea = toHidari ? shMigiHitAreaMC : shHidariHitAreaMC;

  seat->setVisible(true);
  seat->gotoAndPlay(2);
  kaban->setVisible(true);
  kaban->gotoAndPlay(2);
  area->setVisible(true);
  // Moves the current-seat pointer along with the hero, so that tapToire hides the seat he is
  // really on.
  shSitMC = seat;

  oldSeat->setVisible(false);
  oldKaban->setVisible(false);
  // Left behind on tile 2, the rucksack zips itself shut; the tile-1 one is never opened.
  if (toHidari) setPose(kabanMigiKabanMC, KABAN_SHUT);
  oldArea->setVisible(false);
}

void STAGE_ENSOKU::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      if (tileMoveFlg == 1) {
        // Asks STEP_MOVE for one call of setUpWalk. The rest of this tick is cut short by the
        // tileMoveFlg test below the switch.
        yokoShMoveFlg = 1;
        changeAnimStat(STEP_MOVE);
      }
      // The yokya's labels are followed only while his tile is on show.
      if (tileNowNo == 1) passLabel(yokyaTaikiMC);
      break;

    case STEP_MOVE:
      moveBtnVisible(false);
      if (yokoShMoveFlg == 1) {
        // Cleared before the call so that setUpWalk runs once per move. Run again on each tick, it
        // would send the seat back to frame 2 and the walk would never finish.
        yokoShMoveFlg = 0;
        setUpWalk();
      }
      if (!seatPlaying()) {
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_TOIRE_GO_ZENHAN:
      if (atLastFrame(shToireGoZenhanMC)) {
        shToireGoZenhanMC->setVisible(false);
        shToireGoZenhanMC->stop();
        shToireGoKohanMC->setVisible(true);
        shToireGoKohanMC->play();
        // The walking sound starts with the second half of the walk and is stopped when that clip
        // reaches FADE_IN.
        playSE("SE_TUTI_WALK");
        changeAnimStat(STEP_TOIRE_GO_KOHAN);
      }
      return;

    case STEP_TOIRE_GO_KOHAN:
      if (onLabel(shToireGoKohanMC, "FADE_IN")) {
        fadeStart();
        soundControler("STOP_SE_TUTI_WALK");
      }
      return;

    case STEP_TOIRE_DELAY:
      passLabel(toireEndShMC);
      // The door's last frame ends the scene; the hero's clip is followed for its labels alone.
      if (atLastFrame(toireEndDoorMC)) gotoResult("BAD1");
      return;

    case STEP_YOKYA_BENTO_EAT:
      passLabel(yokyaDirectBentoMC);
      if (onLabel(yokyaDirectBentoMC, "FADE_IN")) fadeStart();
      return;

    case STEP_YOKYA_BENTO_DELAY:
      // The fade's cleared callback zeroes delayCnt just before this step begins, so the wait
      // starts afresh once the picture is back.
      if (waitTick(2.5)) gotoResult("BAD2");
      return;

    case STEP_SH_KIDUKU:
      // The hero and the yokya change clips in the same tick. From here the hero's new clip sets
      // the pace, as its FADE_IN label starts the fade.
      if (atLastFrame(shYokyaKidukiMC)) {
        shYokyaKidukiMC->setVisible(false);
        shYokyaKidukiMC->stop();
        shBentoOkuMC->setVisible(true);
        shBentoOkuMC->play();
        kabanHidariMC->setVisible(false);
        yokyaTaikiMC->setVisible(false);
        yokyaTaikiMC->stop();
        yokyaClearMC->setVisible(true);
        yokyaClearMC->play();
        changeAnimStat(STEP_SH_TUKAMARE);
      }
      return;

    case STEP_SH_TUKAMARE:
      passLabel(yokyaClearMC);
      if (onLabel(shBentoOkuMC, "FADE_IN")) fadeStart();
      return;

    case STEP_CLEAR_DELAY:
      if (waitTick(2.5)) gotoResult("CLEAR1");
      return;

    case STEP_FADE_IN:
    case STEP_FADE_OUT:
    case STEP_FADE_DELAY:
      // The three fade steps share this table. Each route names the step that called fadeStart, so
      // a new ending with a fade needs its own entry here.
      fadeTick({
          {.route = STEP_TOIRE_GO_KOHAN,
           .atBlack = [this] { toireEndMC->setVisible(true); },
           .cleared =
               [this] {
                 // The end scene's door and hero run on their own: the whole tree plays.
                 Tutility::_playAllMovieClips(toireEndMC);
                 // STEP_TOIRE_DELAY waits for the door inside toireEndMC to reach its last frame,
                 // so the nested clips must be playing before that step starts.
                 changeAnimStat(STEP_TOIRE_DELAY);
               }},
          {.route = STEP_YOKYA_BENTO_EAT,
           .atBlack =
               [this] {
                 // The swap is made at black so that the player does not see the characters change
                 // places.
                 shSitHidariMC->setVisible(false);
                 kabanHidariMC->setVisible(false);
                 shTaberaretaMC->setVisible(true);
                 yokyaDirectBentoMC->setVisible(false);
                 yokyaOnakaIppaiMC->setVisible(true);
                 yokyaOnakaIppaiMC->play();
               },
           .cleared =
               [this] {
                 delayCnt = 0;
                 changeAnimStat(STEP_YOKYA_BENTO_DELAY);
               }},
          {.route = STEP_SH_TUKAMARE,
           .atBlack =
               [this] {
                 // Unlike the toilet scene, this one already plays while the picture comes back.
                 clearEndMC->setVisible(true);
                 clearEndMC->play();
               },
           .cleared =
               [this] {
                 delayCnt = 0;
                 changeAnimStat(STEP_CLEAR_DELAY);
               }},
      });
      return;

    default:
      return;
  }

  // Taps latched while the tiles slide are lost: the hero is about to walk.
  if (tileMoveFlg == 1) return;

  switch (tap) {
    case TAP_TOIRE: tapToire(); break;
    case TAP_KABAN: tapKaban(); break;
    case TAP_SH: tapSh(); break;
    case TAP_YOKYA: tapYokya(); break;
    default: break;
  }
  // Runs in the idle step alone, and not while the tiles slide, because the other paths have
  // returned by now.
  STAGE_BASE::_loop();
}

void STAGE_ENSOKU::tapToire() {
  if (shSitMC) shSitMC->setVisible(false);
  // After this no seat counts as current; the walking clips stand in for the hero until the
  // result.
  shSitMC.reset();
  shToireGoZenhanMC->setVisible(true);
  shToireGoZenhanMC->play();
  kabanMigiMC->setVisible(false);
  kabanHitAreaMC->setVisible(false);
  endFooterDown();
  moveBtnVisible(false);
  soundControler("SE_CHAR_TAP");
  queueSticker(1);
  changeAnimStat(STEP_TOIRE_GO_ZENHAN);
}

// What a tap does depends on the rucksack's frame and on whether the box is in the bar. Without
// it, the first tap turns KABAN_SHUT into KABAN_WITH_BENTO, and the second takes the box and
// leaves KABAN_EMPTY. With it, taps switch between KABAN_EMPTY and KABAN_SHUT, each with its
// zipper sound.
void STAGE_ENSOKU::tapKaban() {
  const int frame = kabanMigiKabanMC->currentFrame();
  if (!getHaveItem(ITEM_NO_BENTO)) {
    if (frame == KABAN_SHUT) {
      setPose(kabanMigiKabanMC, KABAN_WITH_BENTO);
      soundControler("SE_ZIPPER_DOWN");
    } else if (frame == KABAN_WITH_BENTO) {
      setPose(kabanMigiKabanMC, KABAN_EMPTY);
      getItem(ITEM_NO_BENTO);
    }
  } else {
    if (frame == KABAN_SHUT) {
      setPose(kabanMigiKabanMC, KABAN_EMPTY);
      soundControler("SE_ZIPPER_DOWN");
    } else if (frame == KABAN_EMPTY) {
      setPose(kabanMigiKabanMC, KABAN_SHUT);
      soundControler("SE_ZIPPER_UP");
    }
  }
}

void STAGE_ENSOKU::tapSh() {
  // Nothing to give back unless the hero holds the box, and it cannot be taken from him in the
  // middle of a walk.
  if (haveBentoFlg != 1 || seatPlaying()) return;
  haveBentoFlg = 0;
  applyBentoState();
  // The box goes back into the item bar.
  getItem(ITEM_NO_BENTO);
}

// Does not test haveBentoFlg itself, because the area behind this tap is shown only while the hero
// holds the box. It hides the tile-1 seat directly, that being the yokya's tile.
void STAGE_ENSOKU::tapYokya() {
  soundControler("SE_CHAR_TAP");
  shSitHidariMC->setVisible(false);
  shYokyaKidukiMC->setVisible(true);
  shYokyaKidukiMC->play();
  endFooterDown();
  moveBtnVisible(false);
  queueSticker(3);
  changeAnimStat(STEP_SH_KIDUKU);
}

// Handles the box and refuses any other item. The null test on item comes before it is
// dereferenced.
bool STAGE_ENSOKU::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) != ITEM_NO_BENTO) return false;
  // The hero cannot take the box while he walks.
  if (seatPlaying()) return false;

  // Either seat will do, as the box is posed on both. The step stays idle, so play goes on and
  // tapSh can still take the box back.
  for (auto& seat : {shSitMigiMC, shSitHidariMC}) {
    if (dropOn(*item, seat)) {
      haveBentoFlg = 1;
      applyBentoState();
      return true;
    }
  }
  // Giving the box straight to the yokya commits to BAD2: leaving STEP_TAIKI shuts out further
  // taps and drops.
  if (dropOn(*item, yokyaTaikiMC)) {
    yokyaTaikiMC->setVisible(false);
    yokyaTaikiMC->stop();
    yokyaDirectBentoMC->setVisible(true);
    yokyaDirectBentoMC->play();
    endFooterDown();
    moveBtnVisible(false);
    queueSticker(2);
    changeAnimStat(STEP_YOKYA_BENTO_EAT);
    return true;
  }
  return false;
}

void STAGE_ENSOKU::_remove() {
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  // shSitMC is a second pointer to one of the seats and has no entry in CLIPS, so it is dropped by
  // hand; otherwise it would keep that clip alive.
  shSitMC.reset();
  STAGE_BASE::_remove();
}
