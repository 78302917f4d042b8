/*
 * Runs the lunch-box stage as a state machine on animStat: _loop does one tick of the current
 * step, and just the idle step goes on to handle a tap. Drops come in through hitCheck, which,
 * like the tap handlers, starts clips and switches the step that later ticks wait on. mixFlg
 * records what was put on the hero and so picks the route taken when the box is tapped. Box
 * endings share one path: bentoInWork, lidWork, fadeWork, endWork. The stand and idle pointers
 * name whichever clip is on show now, so code that hides or steps a character must go through them
 * and not through a fixed clip.
 */
#include "game/stage/STAGE_ONIGIRI.h"

#include <algorithm>

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_ONIGIRI> STAGE_ONIGIRI::CLIPS{
    {
        {&STAGE_ONIGIRI::shTaikiNoAnimMC, "_shTaikiNoAnimMC"},
        {&STAGE_ONIGIRI::shTaikiAnimMC, "_shTaikiAnimMC"},
        {&STAGE_ONIGIRI::shPotetiDyedMC, "_shPotetiDyedMC", {.end = true}},
        {&STAGE_ONIGIRI::shDekoTaikiNoAnimMC, "_shDekoTaikiNoAnimMC"},
        {&STAGE_ONIGIRI::shDekoTaikiAnimMC, "_shDekoTaikiAnimMC"},
        {&STAGE_ONIGIRI::shNoriEndMC, "_shNoriEndMC", {.end = true}},
        {&STAGE_ONIGIRI::shBentoInNormalMC, "_shBentoInNormalMC", {.end = true}},
        {&STAGE_ONIGIRI::shBentoInPotetiMC, "_shBentoInPotetiMC", {.end = true}},
        {&STAGE_ONIGIRI::shBentoInDekoMC, "_shBentoInDekoMC", {.end = true}},
        {&STAGE_ONIGIRI::bentoOkuMC, "_bentoOkuMC", {.end = true}},
        {&STAGE_ONIGIRI::bentoHutaFallMC, "_bentoHutaFallMC", {.labels = {"CHAR_ERASE", "FADE_START"}}},
        {&STAGE_ONIGIRI::bentoUpMC, "_bentoUpMC"},
        {&STAGE_ONIGIRI::yokyaFallMC, "_yokyaFallMC"},
        {&STAGE_ONIGIRI::kidoriFallMC, "_kidoriFallMC"},
        {&STAGE_ONIGIRI::galFallMC, "_galFallMC", {.end = true}},
        {&STAGE_ONIGIRI::yokyaStandItemMC, "_yokyaStandItemMC", {.labels = {"SIT_START"}, .end = true}},
        {"_yokyaStandItemMC._mc"},
        {&STAGE_ONIGIRI::kidoriStandItemMC, "_kidoriStandItemMC", {.labels = {"SIT_START"}, .end = true}},
        {&STAGE_ONIGIRI::galStandItemMC, "_galStandItemMC", {.labels = {"SIT_START"}, .end = true}},
        {&STAGE_ONIGIRI::yokyaStandNoItemMC, "_yokyaStandNoItemMC", {.labels = {"SIT_START"}, .end = true}},
        {&STAGE_ONIGIRI::kidoriStandNoItemMC, "_kidoriStandNoItemMC", {.labels = {"SIT_START"}, .end = true}},
        {&STAGE_ONIGIRI::galStandNoItemMC, "_galStandNoItemMC", {.labels = {"SIT_START"}, .end = true}},
        {&STAGE_ONIGIRI::yokyaIyagariMC, "_yokyaIyagariMC", {.end = true}},
        {&STAGE_ONIGIRI::yokyaNoriMC, "_yokyaNoriMC"},
        {&STAGE_ONIGIRI::potetiFallMC, "_potetiFallMC", {.end = true}},
        {&STAGE_ONIGIRI::resultHaikeiMC, "_resultHaikeiMC"},
        {&STAGE_ONIGIRI::normalEndMC, "_normalEndMC", {.end = true}},
        {&STAGE_ONIGIRI::dekoEndMC, "_dekoEndMC", {.end = true}},
        {&STAGE_ONIGIRI::potetiEndMC, "_potetiEndMC", {.end = true}},
        {&STAGE_ONIGIRI::fadeClipMC, "_fadeMC"},
        {&STAGE_ONIGIRI::yokyaHitAreaMC, "_yokyaHitAreaMC"},
        {&STAGE_ONIGIRI::kidoriHitAreaMC, "_kidoriHitAreaMC"},
        {&STAGE_ONIGIRI::galHitAreaMC, "_galHitAreaMC"},
        {&STAGE_ONIGIRI::hakoEmptyHitAreaMC, "_hakoEmptyHitAreaMC"},
        {&STAGE_ONIGIRI::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_ONIGIRI::potetiHitAreaMC, "_potetiHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_ONIGIRI_1", "ITEM_BMP_ONIGIRI_2", "ITEM_BMP_ONIGIRI_3", "ITEM_BMP_ONIGIRI_4"},
     .sounds = {"SE_HUKUTU", "SE_EAT", "SE_PRA_OPEN", "SE_PRA_CLOSE", "SE_HAMARU", "SE_KIRAKIRA", "SE_SURERU",
                "SE_ONIGIRI_KOKERU"}}};

// The three "SE_HAMARU" names share one recording but are sounds of their own.
const StageSoundTable STAGE_ONIGIRI::SOUND_TABLE = {
    {"SE_HUKUTU", {StageSound::play("SE_HUKUTU")}},
    {"SE_EAT", {StageSound::play("SE_EAT")}},
    {"SE_PRA_OPEN", {StageSound::play("SE_PRA_OPEN")}},
    {"SE_PRA_CLOSE", {StageSound::play("SE_PRA_CLOSE")}},
    {"SE_HAMARU1", {StageSound::play("SE_HAMARU1")}},
    {"SE_HAMARU2", {StageSound::play("SE_HAMARU2")}},
    {"SE_HAMARU3", {StageSound::play("SE_HAMARU3")}},
    {"SE_KIRAKIRA", {StageSound::play("SE_KIRAKIRA")}},
    {"SE_SURERU", {StageSound::play("SE_SURERU")}},
    {"SE_ONIGIRI_KOKERU", {StageSound::play("SE_ONIGIRI_KOKERU")}},
};

// Four items, numbered 1 to 4 by the ITEM_NO constants.
STAGE_ONIGIRI::STAGE_ONIGIRI() { initItemArr(4); }

void STAGE_ONIGIRI::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  shTaikiNoAnimMC->setVisible(true);
  setStill(shTaikiNoAnimMC);
  // Clips that are off stage at the start; a tap, a drop or the end of a step brings each one in.
  for (auto& c : {shTaikiAnimMC, shPotetiDyedMC, shDekoTaikiNoAnimMC, shDekoTaikiAnimMC, shNoriEndMC,
                  shBentoInNormalMC, shBentoInPotetiMC, shBentoInDekoMC, bentoOkuMC, bentoHutaFallMC, bentoUpMC,
                  yokyaFallMC, kidoriFallMC, galFallMC, yokyaStandItemMC, kidoriStandItemMC, galStandItemMC,
                  yokyaStandNoItemMC, kidoriStandNoItemMC, galStandNoItemMC, yokyaIyagariMC, yokyaNoriMC,
                  potetiFallMC})
    setLater(c);
  // The ending's background stays hidden until fadeWork shows it under the black, together with
  // the end clip.
  resultHaikeiMC->setVisible(false);
  setStill(resultHaikeiMC);
  for (auto& c : {normalEndMC, dekoEndMC, potetiEndMC}) setLater(c);
  setFade(fadeClipMC);

  // Just the hero can be tapped from the start. The companions and the box get their areas when
  // the fall in STEP_HAKO_FALL is over, the bag of crisps when it has dropped.
  addTapArea(yokyaHitAreaMC, TAP_YOKYA, false);
  addTapArea(kidoriHitAreaMC, TAP_KIDORI, false);
  addTapArea(galHitAreaMC, TAP_GAL, false);
  addTapArea(hakoEmptyHitAreaMC, TAP_HAKO_EMPTY, false);
  addTapArea(shHitAreaMC, TAP_SH, true);
  addTapArea(potetiHitAreaMC, TAP_POTETI, false);

  // These five are second references to bound clips, so they can be set only once the clips are
  // bound. Each begins on the variant still holding its item, or on the still one for the hero,
  // and is pointed elsewhere as the stage goes on.
  shTaikiMC = shTaikiNoAnimMC;
  shDekoTaikiMC = shDekoTaikiNoAnimMC;
  yokyaStandMC = yokyaStandItemMC;
  kidoriStandMC = kidoriStandItemMC;
  galStandMC = galStandItemMC;

  // The hero holds the lunch box from the start; on a retry too.
  getNoPopItem(ITEM_NO_HAKO);
}

void STAGE_ONIGIRI::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// The tap is taken before the step is looked at, so one made during a fall or an ending is used up
// there and does not go off later in the idle step. Steps that return skip both the tap handlers
// and the base loop.
void STAGE_ONIGIRI::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();
  // Whatever the step, a companion on its way down goes on sitting.
  sitBackTick();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      idleWork();
      break;

    case STEP_HAKO_FALL:
      for (auto& c : {yokyaFallMC, kidoriFallMC, galFallMC, bentoOkuMC}) passLabel(c);
      // The gal lands last.
      if (atLastFrame(galFallMC)) {
        // The falling clips give way to the seated ones in the same tick, so no companion is
        // missing or doubled for a frame. From here the empty box can be tapped too, which means
        // the hero can go in before anyone has been asked for anything.
        for (auto& c : {yokyaFallMC, kidoriFallMC, galFallMC}) c->setVisible(false);
        for (auto& c : {yokyaStandMC, kidoriStandMC, galStandMC}) c->setVisible(true);
        for (auto& a : {yokyaHitAreaMC, kidoriHitAreaMC, galHitAreaMC, hakoEmptyHitAreaMC}) a->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_POTETI_FALL:
      // The kid comes back without his crisps: the pointer moves to the no-item clip, so later
      // sitting and standing work on that one. Playing the whole tree also starts the outer clip,
      // and the gotoAndStop after it holds him on the last frame, the fully risen pose that fits
      // the STAT_STAND set in hitCheck.
      if (atLastFrame(potetiFallMC)) {
        hideAndStop(yokyaNoriMC);
        yokyaStandMC = yokyaStandNoItemMC;
        yokyaStandMC->setVisible(true);
        yokyaStandMC->gotoAndStop("SIT_START");
        Tutility::_playAllMovieClips(yokyaStandMC);
        yokyaStandMC->gotoAndStop(yokyaStandMC->totalFrames());
        potetiHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    // Each box ending runs START, UP, fade, DELAY. For the plain hero that is 100 until his clip
    // ends, 101 until FADE_START, the fade steps, then 102 until normalEndMC ends and BAD1 opens.
    case STEP_NORMAL_START:
      bentoInWork(shBentoInNormalMC, STEP_NORMAL_UP);
      return;
    case STEP_NORMAL_UP:
      lidWork(shBentoInNormalMC);
      return;
    case STEP_NORMAL_DELAY:
      endWork(normalEndMC, "BAD1");
      return;

    case STEP_POTETI_DYED:
      // Dyeing is a pause, not an ending: play returns to the idle step with mixFlg at MIX_POTETI,
      // and a tap on the box then takes the crisps route.
      if (atLastFrame(shPotetiDyedMC)) changeAnimStat(STEP_TAIKI);
      return;
    case STEP_POTETI_START:
      bentoInWork(shBentoInPotetiMC, STEP_POTETI_UP);
      return;
    case STEP_POTETI_UP:
      lidWork(shBentoInPotetiMC);
      return;
    case STEP_POTETI_DELAY:
      endWork(potetiEndMC, "CLEAR1");
      return;

    case STEP_NORI_START:
      // The nori ending needs neither box nor fade: its own clip runs to the end and opens the
      // result.
      endWork(shNoriEndMC, "BAD3");
      return;

    case STEP_DEKO_START:
      bentoInWork(shBentoInDekoMC, STEP_DEKO_UP);
      return;
    case STEP_DEKO_UP:
      lidWork(shBentoInDekoMC);
      return;
    case STEP_DEKO_DELAY:
      endWork(dekoEndMC, "BAD2");
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    default:
      return;
  }

  // Reached from STEP_TAIKI alone. idleWork has already run this tick, so a refusal that has just
  // ended is cleared before a new tap on the kid is judged.
  switch (tap) {
    case TAP_YOKYA: onYokya(); break;
    case TAP_KIDORI: onKidori(); break;
    case TAP_GAL: onGal(); break;
    case TAP_HAKO_EMPTY: onHakoEmpty(); break;
    case TAP_SH: onSh(); break;
    case TAP_POTETI: onPoteti(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// --- the companions

void STAGE_ONIGIRI::standUp(Companion c) {
  *c.stat = STAT_STAND;
  soundControler("SE_CHAR_TAP");
  Tutility::_playAllMovieClips(*c.clip);
}

// Acts on a standing companion and leaves one that sits or is already on the way down alone, so
// the tap handlers can call it for the others without checking. Jumping to SIT_START first means
// the descent starts at the same frame however far the clip had risen.
void STAGE_ONIGIRI::sitBack(Companion c) {
  if (*c.stat != STAT_STAND) return;
  *c.stat = STAT_SIT_BACK;
  Tutility::_stopAllMovieClips(*c.clip);
  (*c.clip)->gotoAndStop("SIT_START");
}

void STAGE_ONIGIRI::sitBackTick() {
  sitBackTick(yokya());
  sitBackTick(kidori());
  sitBackTick(gal());
}

// From frame 4 the ticks give 3, 2, 1, and on reaching 1 the state becomes STAT_SIT in that same
// tick. Until then the companion counts as neither sitting nor standing, so a tap on it does
// nothing for itself.
void STAGE_ONIGIRI::sitBackTick(Companion c) {
  if (*c.stat != STAT_SIT_BACK) return;
  auto& clip = *c.clip;
  // The clips have no reverse play: one frame back a tick, down to the sitting frame 1.
  clip->gotoAndStop(std::max(1, clip->currentFrame() - 1));
  if (clip->currentFrame() == 1) *c.stat = STAT_SIT;
}

// The first argument is the member itself, by reference: the old clip has to be hidden before the
// assignment, after which it can no longer be reached through it.
void STAGE_ONIGIRI::swapTo(std::shared_ptr<rt::Clip>& current, const std::shared_ptr<rt::Clip>& next) {
  hideAndStop(current);
  current = next;
  current->setVisible(true);
}

// Idle-step upkeep for the outgoing kid: the sounds of his clip while he is up, and the return
// from a refusal.
void STAGE_ONIGIRI::idleWork() {
  if (yokyaStatFlg != STAT_SIT) {
    passLabel(yokyaStandMC);
    // Standing with his crisps, he munches on (the labels of his inner clip).
    if (atLastFrame(yokyaStandMC) && !getHaveItem(ITEM_NO_POTETI) && yokyaIyagariFlg == 0 && yokyaNoriFlg == 0) {
      if (auto inner = yokyaStandMC->find<rt::Clip>("_mc")) passLabel(inner);
    }
  }
  // During a refusal yokyaStandMC points at the refusal clip, so it must be pointed back at the
  // crisps clip here. He returns on the last frame, already standing, and clearing the flag keeps
  // this block from running again.
  if (yokyaIyagariFlg == 1 && atLastFrame(yokyaIyagariMC)) {
    hideAndStop(yokyaIyagariMC);
    yokyaStandMC = yokyaStandItemMC;
    yokyaStandMC->setVisible(true);
    yokyaStandMC->gotoAndStop(yokyaStandMC->totalFrames());
    // Stands on his last frame while his inner clips play.
    Tutility::_playAllMovieClips(yokyaStandMC);
    // Playing the tree started the outer clip as well; stopped again, it holds the pose, and
    // onYokya, which wants a clip that is not playing, can accept the next tap.
    yokyaStandMC->stop();
    yokyaIyagariFlg = 0;
  }
}

// The first tap raises him, the next starts a refusal. A tap while he is still rising or refusing
// finds the clip playing and is ignored. No item is handed over here: the crisps come from
// onPoteti after the nori. Once yokyaNoriFlg is set he refuses no more.
void STAGE_ONIGIRI::onYokya() {
  sitBack(kidori());
  sitBack(gal());
  if (yokyaStatFlg == STAT_SIT) {
    standUp(yokya());
  } else if (yokyaStatFlg == STAT_STAND && mixFlg == MIX_NONE && !yokyaStandMC->isPlaying() && yokyaNoriFlg == 0) {
    swapTo(yokyaStandMC, yokyaIyagariMC);
    yokyaStandMC->gotoAndStop(1);
    Tutility::_playAllMovieClips(yokyaStandMC);
    yokyaIyagariFlg = 1;
  }
}

// The nori is given on a tap after he has fully risen, and once: getHaveItem blocks a second gift.
// The swap to the no-item clip goes through kidoriStandMC, so sitting back down afterwards shows
// him empty-handed.
void STAGE_ONIGIRI::onKidori() {
  sitBack(yokya());
  sitBack(gal());
  if (kidoriStatFlg == STAT_SIT) {
    standUp(kidori());
  } else if (kidoriStatFlg == STAT_STAND && mixFlg == MIX_NONE && atLastFrame(kidoriStandMC) &&
             !getHaveItem(ITEM_NO_NORI)) {
    getItem(ITEM_NO_NORI);
    swapTo(kidoriStandMC, kidoriStandNoItemMC);
    setPose(kidoriStandMC);
  }
}

// Same pattern as onKidori, with the decoration as the gift.
void STAGE_ONIGIRI::onGal() {
  sitBack(kidori());
  sitBack(yokya());
  if (galStatFlg == STAT_SIT) {
    standUp(gal());
  } else if (galStatFlg == STAT_STAND && mixFlg == MIX_NONE && atLastFrame(galStandMC) && !getHaveItem(ITEM_NO_DEKO)) {
    getItem(ITEM_NO_DEKO);
    swapTo(galStandMC, galStandNoItemMC);
    setPose(galStandMC);
  }
}

// --- the hero

void STAGE_ONIGIRI::onHakoEmpty() {
  endFooterDown();
  sitBack(yokya());
  sitBack(kidori());
  sitBack(gal());
  // mixFlg picks the clip that jumps in and the step that follows it. MIX_NORI has no case, as
  // that drop leaves the idle step for good. The plain route queues its sticker here; the other
  // two did so in hitCheck when the item was dropped.
  switch (mixFlg) {
    case MIX_NONE:
      shTaikiMC->setVisible(false);
      showAndPlay(shBentoInNormalMC);
      queueSticker(1);
      changeAnimStat(STEP_NORMAL_START);
      break;
    case MIX_POTETI:
      hideAndStop(shPotetiDyedMC);
      showAndPlay(shBentoInPotetiMC);
      changeAnimStat(STEP_POTETI_START);
      break;
    case MIX_DEKO:
      shDekoTaikiMC->setVisible(false);
      showAndPlay(shBentoInDekoMC);
      changeAnimStat(STEP_DEKO_START);
      break;
    default:
      break;
  }
}

// The first tap moves the idle pointer from the still clip to the animated one, and later taps
// replay that. Keeping the pointer up to date lets onHakoEmpty and hitCheck hide whichever of the
// two is showing.
void STAGE_ONIGIRI::onSh() {
  if (mixFlg == MIX_NONE) {
    soundControler("SE_CHAR_TAP");
    shTaikiMC->setVisible(false);
    shTaikiMC = shTaikiAnimMC;
    showAndPlay(shTaikiMC);
  } else if (mixFlg == MIX_DEKO) {
    soundControler("SE_CHAR_TAP");
    shDekoTaikiMC->setVisible(false);
    shDekoTaikiMC = shDekoTaikiAnimMC;
    showAndPlay(shDekoTaikiMC);
  }
}

// Picks up the dropped bag, which is ignored while its clip is still playing.
void STAGE_ONIGIRI::onPoteti() {
  if (potetiFallMC->isPlaying()) return;
  potetiHitAreaMC->setVisible(false);
  potetiFallMC->setVisible(false);
  getItem(ITEM_NO_POTETI);
}

void STAGE_ONIGIRI::queueSticker(int local) {
  if (main && main->pro) main->pro->setStickerStatGameScene(local);
}

// --- drops

bool STAGE_ONIGIRI::hitCheck(const std::shared_ptr<ItemMC>& item) {
  // Drops count in the idle step alone. True means this stage has used the item; anything that
  // hits no target falls through to the base class.
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  const int n = itemNumberOf(*item);

  // The lunch box goes down anywhere on the stage.
  if (n == ITEM_NO_HAKO && dropOn(*item, shared_from_this())) {
    showAndPlay(bentoOkuMC);
    for (auto& c : {yokyaFallMC, kidoriFallMC, galFallMC}) showAndPlay(c);
    changeAnimStat(STEP_HAKO_FALL);
    return true;
  }
  // With his area hidden the hero takes no further taps or drops, so the box is the way on from
  // here.
  if (n == ITEM_NO_POTETI && dropOn(*item, shHitAreaMC)) {
    shHitAreaMC->setVisible(false);
    shTaikiMC->setVisible(false);
    showAndPlay(shPotetiDyedMC);
    changeAnimStat(STEP_POTETI_DYED);
    queueSticker(4);
    soundControler("SE_EAT");
    mixFlg = MIX_POTETI;
    endFooterDown();
    return true;
  }
  // The hero is tried before the kid, so a drop touching both areas goes to the hero and ends the
  // stage with BAD3.
  if (n == ITEM_NO_NORI) {
    if (dropOn(*item, shHitAreaMC)) {
      shHitAreaMC->setVisible(false);
      shTaikiMC->setVisible(false);
      showAndPlay(shNoriEndMC);
      changeAnimStat(STEP_NORI_START);
      queueSticker(3);
      mixFlg = MIX_NORI;
      endFooterDown();
      return true;
    }
    if (dropOn(*item, yokyaHitAreaMC)) {
      yokyaStandMC->setVisible(false);
      // The nori ends a refusal under way: left set, its end would later put the kid back
      // with the bag of crisps he has just dropped.
      if (yokyaIyagariFlg == 1) {
        hideAndStop(yokyaIyagariMC);
        yokyaIyagariFlg = 0;
      }
      showAndPlay(yokyaNoriMC);
      // The bag shows itself as it drops (its own frame 19).
      Tutility::_playAllMovieClips(potetiFallMC);
      // Stays set from here on: it shuts off refusals and the munching sounds, since he no longer
      // has the crisps.
      yokyaNoriFlg = 1;
      changeAnimStat(STEP_POTETI_FALL);
      // A seated kid is marked as standing because the no-item clip will show him on his risen
      // last frame when the bag has dropped.
      if (yokyaStatFlg == STAT_SIT) {
        soundControler("SE_CHAR_TAP");
        yokyaStatFlg = STAT_STAND;
      }
      sitBack(kidori());
      sitBack(gal());
      return true;
    }
  }
  // No step change here: the decorated hero goes on idling, and mixFlg alone sends his taps and
  // the box down the decorated route.
  if (n == ITEM_NO_DEKO && dropOn(*item, shHitAreaMC)) {
    shTaikiMC->setVisible(false);
    shDekoTaikiMC->setVisible(true);
    mixFlg = MIX_DEKO;
    endFooterDown();
    soundControler("SE_KIRAKIRA");
    queueSticker(2);
    // The hero's area stays: taps on the decorated hero play his animation.
    return true;
  }
  return STAGE_BASE::hitCheck(item);
}

// --- into the box

void STAGE_ONIGIRI::bentoInWork(const std::shared_ptr<rt::Clip>& in, int next) {
  // The lid and the rising box start together on the last frame. The hero's clip stays visible,
  // for lidWork to hide once the lid covers him.
  passLabel(in);
  if (!atLastFrame(in)) return;
  bentoOkuMC->setVisible(false);
  showAndPlay(bentoHutaFallMC);
  showAndPlay(bentoUpMC);
  changeAnimStat(next);
}

// The step does not change at CHAR_ERASE; it stays on the UP value until fadeStart, and that value
// is what the routes in fadeWork are keyed on.
void STAGE_ONIGIRI::lidWork(const std::shared_ptr<rt::Clip>& in) {
  passLabel(bentoHutaFallMC);
  if (onLabel(bentoHutaFallMC, "CHAR_ERASE")) {
    in->setVisible(false);
    for (auto& c : {yokyaStandMC, kidoriStandMC, galStandMC}) c->setVisible(false);
    soundControler("SE_SURERU");
  }
  if (onLabel(bentoHutaFallMC, "FADE_START")) fadeStart();
}

void STAGE_ONIGIRI::fadeWork() {
  // Builds one route from the step the fade left, the end clip and the step to go to. The
  // callbacks copy the clip pointer and the next step, so they do not depend on the lambda's
  // arguments, which are gone by the time they run.
  auto route = [this](int step, std::shared_ptr<rt::Clip> end, int next) {
    FadeRoute r;
    r.route = step;
    r.kind = FadeKind::DelayTick;
    r.atBlack = [this, end] {
      resultHaikeiMC->setVisible(true);
      end->setVisible(true);
    };
    // The end clip is shown under the black but starts playing only now, so its opening frames are
    // not lost in the fade. For the plain route this plays normalEndMC and goes to
    // STEP_NORMAL_DELAY.
    r.cleared = [this, end, next] {
      Tutility::_playAllMovieClips(end);
      changeAnimStat(next);
    };
    return r;
  };
  fadeTick({
      route(STEP_NORMAL_UP, normalEndMC, STEP_NORMAL_DELAY),
      route(STEP_POTETI_UP, potetiEndMC, STEP_POTETI_DELAY),
      route(STEP_DEKO_UP, dekoEndMC, STEP_DEKO_DELAY),
  });
}

void STAGE_ONIGIRI::endWork(const std::shared_ptr<rt::Clip>& end, const std::string& tag) {
  passLabel(end);
  if (atLastFrame(end)) gotoResult(tag);
}

void STAGE_ONIGIRI::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    // Listeners go first, while the area pointers still hold their clips; releaseClips comes
    // after. The null check covers a stage whose clips were never bound.
    for (auto& area : {yokyaHitAreaMC, kidoriHitAreaMC, galHitAreaMC, hakoEmptyHitAreaMC, shHitAreaMC, potetiHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // These pointers are not in the CLIPS table, so they are dropped by hand; left set, they would
  // keep their clips alive.
  for (auto* ref : {&shTaikiMC, &shDekoTaikiMC, &yokyaStandMC, &kidoriStandMC, &galStandMC}) ref->reset();
  STAGE_BASE::_remove();
}
