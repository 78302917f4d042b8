/*
 * Plays the sketching class as a step machine: _start sets the clips up, and each _loop call
 * advances the step in animStat. Taps and item drops are accepted only in STEP_TAIKI; they choose
 * a clip, start it and set the step, after which _loop watches that clip for a label or its last
 * frame. chairRideSekizoFlg and galInFlg link these paths, as they decide which drawing is made
 * and whether the girl can sit. shTaikiMC, mirrorTaikiMC and galInMC point to the hero, mirror and
 * girl clips now in use, so anything that swaps a figure must hide the old clip before moving the
 * pointer.
 */
#include "game/stage/STAGE_SKETCH.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_SKETCH> STAGE_SKETCH::CLIPS{
    {
        {&STAGE_SKETCH::shNormalMC, "_shNormalMC"},
        {&STAGE_SKETCH::shMyWriteMC, "_shMyWriteMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_SKETCH::shSekizoWriteMC, "_shSekizoWriteMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_SKETCH::shGalKidukiMC, "_shGalKidukiMC", {.end = true}},
        {&STAGE_SKETCH::shClearMC, "_shClearMC",
         {.labels = {"hiroinkaki"}, .soundLabels = {"SE_WRITE", "STOP_SE_WRITE"}, .end = true}},
        {&STAGE_SKETCH::doorMC, "_doorMC", {.end = true}},
        {&STAGE_SKETCH::galKidukiMC, "_doorMC._galKidukiMC", {.labels = {"GAL_KIDUKI"}, .end = true}},
        {&STAGE_SKETCH::galKyorokyoroMC, "_doorMC._galKyorokyoroMC", {.end = true}},
        {&STAGE_SKETCH::galSitMC, "_galSitMC", {.end = true}},
        {&STAGE_SKETCH::galClearMC, "_galClearMC", {.end = true}},
        {&STAGE_SKETCH::mobLeftMC, "_mobLeftMC"},
        {&STAGE_SKETCH::mobRightMC, "_mobRightMC"},
        {&STAGE_SKETCH::deskTemaeMC, "_deskTemaeMC"},
        {&STAGE_SKETCH::deskOkuMC, "_deskOkuMC"},
        {&STAGE_SKETCH::deskCenterMC, "_deskCenterMC"},
        {&STAGE_SKETCH::chairTemaeMC, "_chairTemaeMC"},
        {&STAGE_SKETCH::sekizoOkuMC, "_sekizoOkuMC"},
        {&STAGE_SKETCH::sekizoTemaeMC, "_sekizoTemaeMC"},
        {&STAGE_SKETCH::mirrorNormalMC, "_mirrorNormalMC"},
        {&STAGE_SKETCH::mirrorMyWriteMC, "_mirrorMyWriteMC"},
        {&STAGE_SKETCH::sekizoHitAreaMC, "_sekizoHitAreaMC"},
        {&STAGE_SKETCH::doorHitAreaMC, "_doorHitAreaMC"},
        {&STAGE_SKETCH::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_SKETCH::sekizoHaitiHitAreaMC, "_sekizoHaitiHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_SKETCH_1", "ITEM_BMP_SKETCH_2"},
     .sounds = {"SE_KYOSITU_DOOR_OPEN", "SE_WRITE", "SE_OMOI_OKU", "SE_CHAR_TAP"}}};

// The labels ending in _1 and _2 play or stop the same sound as the plain one, so several
// differently named labels can share SE_WRITE.
const StageSoundTable STAGE_SKETCH::SOUND_TABLE = {
    {"SE_KYOSITU_DOOR_OPEN", {StageSound::play("SE_KYOSITU_DOOR_OPEN")}},
    {"SE_WRITE", {StageSound::play("SE_WRITE")}},
    {"SE_WRITE_1", {StageSound::play("SE_WRITE")}},
    {"SE_WRITE_2", {StageSound::play("SE_WRITE")}},
    {"SE_OMOI_OKU", {StageSound::play("SE_OMOI_OKU")}},
    {"STOP_SE_WRITE", {StageSound::stop("SE_WRITE")}},
    {"STOP_SE_WRITE_1", {StageSound::stop("SE_WRITE")}},
    {"STOP_SE_WRITE_2", {StageSound::stop("SE_WRITE")}},
};

STAGE_SKETCH::STAGE_SKETCH() { initItemArr(2); }

void STAGE_SKETCH::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  setLater(shMyWriteMC);
  setLater(shSekizoWriteMC);
  setLater(shGalKidukiMC);
  setLater(shClearMC);

  // The door stays shut until the statue is gone; the girls wait inside it.
  doorMC->setVisible(true);
  setStill(doorMC);
  Tutility::_stopAllMovieClips(doorMC);
  pushAnimMC(doorMC);
  // Both girls are bound as children of the door clip, which is itself visible, so each has to be
  // hidden on its own.
  for (auto& gal : {galKidukiMC, galKyorokyoroMC}) {
    gal->setVisible(false);
    Tutility::_stopAllMovieClips(gal);
    pushAnimMC(gal);
  }
  setLater(galSitMC);
  setLater(galClearMC);
  setWaiting(mobLeftMC);
  setWaiting(mobRightMC);

  setStill(deskTemaeMC);
  setStill(deskOkuMC);
  setStill(deskCenterMC);
  setStill(chairTemaeMC);
  sekizoOkuMC->setVisible(true);
  setStill(sekizoOkuMC);
  // The statue on the chair is its own tap area.
  addTapArea(sekizoTemaeMC, TAP_SEKIZO, false);
  mirrorNormalMC->setVisible(true);
  setStill(mirrorNormalMC);
  setLater(mirrorMyWriteMC);

  addTapArea(sekizoHitAreaMC, TAP_SEKIZO, true);
  // tapSekizo makes this area visible, so the door answers only after the statue has been taken.
  addTapArea(doorHitAreaMC, TAP_DOOR, false);
  setDropArea(shHitAreaMC);
  setDropArea(sekizoHaitiHitAreaMC);

  // These must be set before the first drop, because hitCheck hides the hero and the mirror
  // through them.
  shTaikiMC = shNormalMC;
  mirrorTaikiMC = mirrorNormalMC;
  // The hero has his pencil from the start.
  getNoPopItem(ITEM_NO_ENPITU);
}

void STAGE_SKETCH::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// Without a main or its pro the sticker is skipped and the calling step still goes on.
void STAGE_SKETCH::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_SKETCH::_loop() {
  if (!ready()) return;
  mcMove();
  // The tap is read on each tick, but only STEP_TAIKI breaks out to the tap switch below; in the
  // other steps the value is dropped.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_MY_WRITE:
      passLabel(shTaikiMC);
      if (onLabel(shTaikiMC, "RESULT_START")) {
        // The label, not the end of the clip, closes this step, so the writing sound is stopped
        // here before the result.
        soundControler("STOP_SE_WRITE");
        gotoResult("BAD1");
      }
      return;

    case STEP_SEKIZO_WRITE:
      passLabel(shTaikiMC);
      if (onLabel(shTaikiMC, "RESULT_START")) {
        soundControler("STOP_SE_WRITE");
        gotoResult("BAD2");
      }
      return;

    case STEP_DOOR_OPEN:
      if (atLastFrame(doorMC)) {
        Tutility::_playAllMovieClips(galInMC);
        changeAnimStat(STEP_GAL_IN);
      }
      return;

    // Entered from STEP_DOOR_OPEN, or straight from callBackItemGet when the statue is taken while
    // she looks for a seat.
    case STEP_GAL_IN:
      if (onLabel(galKidukiMC, "GAL_KIDUKI") && chairRideSekizoFlg == 0) soundControler("SE_CHAR_TAP");
      if (atLastFrame(galInMC)) {
        // With the statue on the chair when the door opens, galInMC is galKyorokyoroMC and the
        // flag is 1, so its last frame leads back to STEP_TAIKI. galInFlg stays 1, which lets
        // callBackItemGet react if the statue is taken later.
        if (chairRideSekizoFlg == 1) {
          // No seat for her: she stays where she is and the class goes on.
          changeAnimStat(STEP_TAIKI);
          return;
        }
        galInMC->setVisible(false);
        Tutility::_stopAllMovieClips(galInMC);
        shTaikiMC->setVisible(false);
        for (auto& c : {shGalKidukiMC, galSitMC}) {
          c->setVisible(true);
          Tutility::_playAllMovieClips(c);
        }
        queueSticker(3);
        changeAnimStat(STEP_GAL_SIT);
      }
      return;

    case STEP_GAL_SIT:
      if (atLastFrame(galSitMC)) {
        shGalKidukiMC->setVisible(false);
        galSitMC->setVisible(false);
        for (auto& c : {shClearMC, galClearMC}) {
          c->setVisible(true);
          Tutility::_playAllMovieClips(c);
        }
        // STEP_CLEAR counts its ticks from zero, so the count is reset before the step begins.
        delayCnt = 0;
        changeAnimStat(STEP_CLEAR);
      }
      return;

    // The end is timed in ticks rather than by the last frame. At 24 frames a second and with a
    // clip of 100 frames, say, the result comes on tick 124 of this step.
    case STEP_CLEAR: {
      ++delayCnt;
      const std::string label = shClearMC->currentLabel();
      // "hiroinkaki" has no entry in SOUND_TABLE, so it is turned into SE_WRITE by hand below.
      if (label == "SE_WRITE" || label == "STOP_SE_WRITE")
        soundControler(label);
      else if (label == "hiroinkaki")
        soundControler("SE_WRITE");
      // A second of the finished drawing after the whole clip.
      if (delayCnt >= fps() + shClearMC->totalFrames()) gotoResult("CLEAR1");
      return;
    }

    default:
      return;
  }

  switch (tap) {
    case TAP_SEKIZO:
      tapSekizo();
      break;
    case TAP_DOOR:
      tapDoor();
      break;
    default:
      break;
  }
  // Runs only on ticks that began in STEP_TAIKI, even if the tap has just changed the step.
  STAGE_BASE::_loop();
}

void STAGE_SKETCH::tapSekizo() {
  // From either place: the statue's first place by the entrance is gone for good, and from
  // now on it is either in the item bar or on the chair.
  sekizoOkuMC->setVisible(false);
  sekizoTemaeMC->setVisible(false);
  // This area belongs to the statue's first place; on the chair, sekizoTemaeMC takes the taps
  // itself.
  sekizoHitAreaMC->setVisible(false);
  doorHitAreaMC->setVisible(true);
  // Cleared before getItem, because callBackItemGet can lead to STEP_GAL_IN, where a flag still at
  // 1 would keep her from sitting down.
  chairRideSekizoFlg = 0;
  getItem(ITEM_NO_SEKIZO);
}

void STAGE_SKETCH::tapDoor() {
  doorHitAreaMC->setVisible(false);
  Tutility::_playAllMovieClips(doorMC);
  // Both girls are hidden first so that only the one chosen below shows.
  galKidukiMC->setVisible(false);
  galKyorokyoroMC->setVisible(false);
  galInFlg = 1;
  if (chairRideSekizoFlg == 1) {
    galInMC = galKyorokyoroMC;
  } else {
    galInMC = galKidukiMC;
    // Only the free chair leads on to an ending here; with the statue on it, play returns to
    // STEP_TAIKI and the items are still needed.
    endFooterDown();
  }
  soundControler("SE_KYOSITU_DOOR_OPEN");
  galInMC->setVisible(true);
  changeAnimStat(STEP_DOOR_OPEN);
}

// If the door has not been opened yet, galInFlg is 0 and taking the statue changes nothing here;
// tapDoor will then pick galKidukiMC by itself.
void STAGE_SKETCH::callBackItemGet(int itemNo) {
  // Replaces the base: itemGetCloseFlg stays 0 in this stage.
  if (!ready() || itemNo != ITEM_NO_SEKIZO || galInFlg != 1) return;
  // The statue came off the chair while the girl stood looking for a seat: she sees the
  // free chair at once.
  galKidukiMC->setVisible(false);
  galKyorokyoroMC->setVisible(false);
  galInMC = galKidukiMC;
  // The jump skips the frames before the label, since she is already in the room.
  galInMC->gotoAndStop("GAL_KIDUKI");
  galInMC->setVisible(true);
  Tutility::_playAllMovieClips(galInMC);
  changeAnimStat(STEP_GAL_IN);
  soundControler("SE_CHAR_TAP");
  endFooterDown();
}

// Returns true when the drop was used, and false for a miss, an item with no use here or any step
// but STEP_TAIKI.
bool STAGE_SKETCH::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!ready() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_ENPITU:
      if (!dropOn(*item, shHitAreaMC)) return false;
      // Hidden before shTaikiMC is moved to a writing clip; afterwards the old pose could no
      // longer be reached through it and would stay on screen.
      shTaikiMC->setVisible(false);
      if (chairRideSekizoFlg == 1) {
        shTaikiMC = shSekizoWriteMC;
        shTaikiMC->setVisible(true);
        Tutility::_playAllMovieClips(shTaikiMC);
        queueSticker(2);
        changeAnimStat(STEP_SEKIZO_WRITE);
      } else {
        shTaikiMC = shMyWriteMC;
        shTaikiMC->setVisible(true);
        Tutility::_playAllMovieClips(shTaikiMC);
        // Only the self-portrait changes the mirror; in the statue branch the reflection is left
        // as it was.
        mirrorTaikiMC->setVisible(false);
        mirrorTaikiMC = mirrorMyWriteMC;
        mirrorTaikiMC->setVisible(true);
        Tutility::_playAllMovieClips(mirrorTaikiMC);
        queueSticker(1);
        changeAnimStat(STEP_MY_WRITE);
      }
      endFooterDown();
      return true;

    case ITEM_NO_SEKIZO:
      if (!dropOn(*item, sekizoHaitiHitAreaMC)) return false;
      sekizoTemaeMC->setVisible(true);
      // The step stays STEP_TAIKI, so the statue can be taken off the chair and put back again.
      chairRideSekizoFlg = 1;
      soundControler("SE_OMOI_OKU");
      return true;

    default:
      return false;
  }
}

void STAGE_SKETCH::_remove() {
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  // These three are not listed in CLIPS, so they are reset by hand; left set, they would keep
  // their clips alive after the stage is taken down.
  for (auto* ref : {&shTaikiMC, &mirrorTaikiMC, &galInMC}) ref->reset();
  STAGE_BASE::_remove();
}
