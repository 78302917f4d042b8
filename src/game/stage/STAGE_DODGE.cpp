/*
 * Plays one stage as a state machine on animStat: _start puts the bound clips in their opening
 * state, _loop runs the current step each tick, and taps and item drops choose the way out. The
 * opening leads to the idle step, STEP_TAIKI. From there an opponent's tap goes through
 * returnThrow and STEP_BAD to BAD1, while the scroll, taken in tapHata and dropped in hitCheck,
 * goes through STEP_MAKIMONO_USE and startClearScene to CLEAR1. The hero's clip times each of
 * these scenes, and the other clips run alongside it.
 */
#include "game/stage/STAGE_DODGE.h"

#include <utility>

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_DODGE> STAGE_DODGE::CLIPS{
    {
        {&STAGE_DODGE::shOpMC, "_shOpMC", {.end = true}},
        {&STAGE_DODGE::shBadCenterMC, "_shBadCenterMC", {.soundLabels = {"SE_TUYO_ATTACK"}, .end = true}},
        {&STAGE_DODGE::shBadUpMC, "_shBadUpMC", {.soundLabels = {"SE_ATTACK"}, .end = true}},
        {&STAGE_DODGE::shBadDownMC, "_shBadDownMC", {.soundLabels = {"SE_YOWA_ATTACK"}, .end = true}},
        {&STAGE_DODGE::shAvatarComeMC, "_shAvatarComeMC", {.end = true}},
        {&STAGE_DODGE::shClearMC, "_shClearMC", {.soundLabels = {"SE_ATTACK", "SE_EIKO"}, .end = true}},
        {&STAGE_DODGE::shTypeMComeMC, "_shTypeMComeMC", {.end = true}},
        {&STAGE_DODGE::shTypeMClearMC, "_shTypeMClearMC", {.soundLabels = {"SE_ATTACK2"}, .end = true}},
        {&STAGE_DODGE::shTypeBComeMC, "_shTypeBComeMC", {.end = true}},
        {&STAGE_DODGE::shTypeBClearMC, "_shTypeBClearMC", {.end = true}},
        {&STAGE_DODGE::kidoriOpMC, "_kidoriOpMC", {.soundLabels = {"SE_NAGERU"}, .end = true}},
        {&STAGE_DODGE::kidoriClearMC, "_kidoriClearMC", {.end = true}},
        {&STAGE_DODGE::yokyaOpMC, "_yokyaOpMC", {.end = true}},
        {&STAGE_DODGE::yokyaClearMC, "_yokyaClearMC", {.end = true}},
        {&STAGE_DODGE::galNormalMC, "_galNormalMC"},
        {&STAGE_DODGE::galClearMC, "_galClearMC", {.end = true}},
        {&STAGE_DODGE::debuOpMC, "_debuOpMC", {.soundLabels = {"SE_TOMERU"}, .end = true}},
        {&STAGE_DODGE::debuBadCenterMC, "_debuBadCenterMC", {.end = true}},
        {&STAGE_DODGE::debuBadUpMC, "_debuBadUpMC", {.end = true}},
        {&STAGE_DODGE::debuBadDownMC, "_debuBadDownMC", {.end = true}},
        {&STAGE_DODGE::debuAvatarComeMC, "_debuAvatarComeMC", {.end = true}},
        {&STAGE_DODGE::debuClearMC, "_debuClearMC", {.end = true}},
        {&STAGE_DODGE::seitoANormalMC, "_seitoANormalMC"},
        {&STAGE_DODGE::seitoAAvatarComeMC, "_seitoAAvatarComeMC", {.end = true}},
        {&STAGE_DODGE::seitoAClearMC, "_seitoAClearMC", {.end = true}},
        {&STAGE_DODGE::seitoBNormalMC, "_seitoBNormalMC"},
        {&STAGE_DODGE::seitoBAvatarComeMC, "_seitoBAvatarComeMC", {.end = true}},
        {&STAGE_DODGE::seitoBClearMC, "_seitoBClearMC", {.end = true}},
        {&STAGE_DODGE::mobOkuMC, "_mobOkuMC"},
        {&STAGE_DODGE::mobTemaeMC, "_mobTemaeMC"},
        {&STAGE_DODGE::hataMakimonoMC, "_hataMakimonoMC"},
        {&STAGE_DODGE::hataNoMakimonoMC, "_hataNoMakimonoMC"},
        {&STAGE_DODGE::hataOtherMC, "_hataOtherMC"},
        {&STAGE_DODGE::makimonoUseMC, "_makimonoUseMC", {.soundLabels = {"SE_DORON", "SE_DORON2"}, .end = true}},
        {&STAGE_DODGE::hataHitAreaMC, "_hataHitAreaMC"},
        {&STAGE_DODGE::debuHitAreaMC, "_debuHitAreaMC"},
        {&STAGE_DODGE::seitoAHitAreaMC, "_seitoAHitAreaMC"},
        {&STAGE_DODGE::seitoBHitAreaMC, "_seitoBHitAreaMC"},
        {&STAGE_DODGE::shHitAreaMC, "_shHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_DODGE_1"},
     // "SE_ATTACK2" and "SE_DORON2" are registry entries over these same sounds.
     .sounds = {"SE_ATTACK", "SE_DORON", "SE_EIKO", "SE_HORINAGE", "SE_KOSOKU_MOVE", "SE_NAGERU", "SE_SHOCK",
                "SE_SUBURI", "SE_TAORERU", "SE_TUYO_ATTACK", "SE_YOWA_ATTACK", "SE_TOMERU", "SE_START_BTN"}}};

// Every label plays the sound of its own name. The "2" entries carry the same sounds as
// their namesakes so two copies can overlap (playing one entry again restarts it).
const StageSoundTable STAGE_DODGE::SOUND_TABLE = {
    {"SE_ATTACK", {StageSound::play("SE_ATTACK")}},
    {"SE_ATTACK2", {StageSound::play("SE_ATTACK2")}},
    {"SE_DORON", {StageSound::play("SE_DORON")}},
    {"SE_DORON2", {StageSound::play("SE_DORON2")}},
    {"SE_EIKO", {StageSound::play("SE_EIKO")}},
    {"SE_HORINAGE", {StageSound::play("SE_HORINAGE")}},
    {"SE_KOSOKU_MOVE", {StageSound::play("SE_KOSOKU_MOVE")}},
    {"SE_NAGERU", {StageSound::play("SE_NAGERU")}},
    {"SE_SHOCK", {StageSound::play("SE_SHOCK")}},
    {"SE_SUBURI", {StageSound::play("SE_SUBURI")}},
    {"SE_TAORERU", {StageSound::play("SE_TAORERU")}},
    {"SE_TUYO_ATTACK", {StageSound::play("SE_TUYO_ATTACK")}},
    {"SE_YOWA_ATTACK", {StageSound::play("SE_YOWA_ATTACK")}},
    {"SE_TOMERU", {StageSound::play("SE_TOMERU")}},
};

STAGE_DODGE::STAGE_DODGE() { initItemArr(1); }

void STAGE_DODGE::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  // setWaiting goes to clips that belong to the opening picture, setLater to clips that a later
  // step reveals.
  setWaiting(shOpMC);
  setLater(shBadCenterMC);
  setLater(shBadUpMC);
  setLater(shBadDownMC);
  setLater(shAvatarComeMC);
  setLater(shClearMC);
  setLater(shTypeMComeMC);
  setLater(shTypeMClearMC);
  setLater(shTypeBComeMC);
  setLater(shTypeBClearMC);
  setWaiting(kidoriOpMC);
  setLater(kidoriClearMC);
  setWaiting(yokyaOpMC);
  setLater(yokyaClearMC);
  galNormalMC->setVisible(true);
  setStill(galNormalMC);
  setLater(galClearMC);
  setWaiting(debuOpMC);
  setLater(debuBadCenterMC);
  setLater(debuBadUpMC);
  setLater(debuBadDownMC);
  setLater(debuAvatarComeMC);
  setLater(debuClearMC);
  seitoANormalMC->setVisible(true);
  setStill(seitoANormalMC);
  setLater(seitoAAvatarComeMC);
  setLater(seitoAClearMC);
  seitoBNormalMC->setVisible(true);
  setStill(seitoBNormalMC);
  setLater(seitoBAvatarComeMC);
  setLater(seitoBClearMC);
  setWaiting(mobOkuMC);
  setWaiting(mobTemaeMC);
  setWaiting(hataMakimonoMC);
  // The flag without its scroll stays hidden until tapHata trades it for hataMakimonoMC.
  hataNoMakimonoMC->setVisible(false);
  setStill(hataNoMakimonoMC);
  setWaiting(hataOtherMC);
  setLater(makimonoUseMC);

  // These areas supply the tap numbers that _loop gets from takeTap. tapHata and returnThrow hide
  // them again, so each is a one-time choice.
  addTapArea(hataHitAreaMC, TAP_HATA, true);
  addTapArea(debuHitAreaMC, TAP_DEBU, true);
  addTapArea(seitoAHitAreaMC, TAP_SEITO_A, true);
  addTapArea(seitoBHitAreaMC, TAP_SEITO_B, true);
  setDropArea(shHitAreaMC);
  setStill(shHitAreaMC);

  if (retrying()) {
    // The court as the opening leaves it: the hero and the fat kid in their waiting poses,
    // the two who walked off gone.
    for (auto& c : {shOpMC, debuOpMC}) {
      setPose(c);
      Tutility::_stopAllMovieClips(c);
    }
    // STEP_OP hides these two when the opening ends. A retry goes straight to STEP_TAIKI and never
    // runs that step, so without this they would stay on the court for the whole attempt.
    for (auto& c : {kidoriOpMC, yokyaOpMC}) {
      setPose(c);
      c->setVisible(false);
      Tutility::_stopAllMovieClips(c);
    }
    changeAnimStat(STEP_TAIKI);
  } else {
    changeAnimStat(STEP_OP);
  }
}

void STAGE_DODGE::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// Does nothing when main or its pro is null, so the scenes run the same without them.
void STAGE_DODGE::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

void STAGE_DODGE::_loop() {
  if (!ready()) return;
  mcMove();
  // The tap is taken in every step but acted on only after the switch, which STEP_TAIKI alone gets
  // past. A tap taken during the opening or an ending scene therefore starts nothing.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_OP:
      passLabel(kidoriOpMC);
      passLabel(yokyaOpMC);
      passLabel(debuOpMC);
      // The hero and the fat kid are not hidden here: their opening clips stay on show as the
      // waiting poses until returnThrow or hitCheck replaces them.
      if (atLastFrame(shOpMC)) {
        kidoriOpMC->setVisible(false);
        yokyaOpMC->setVisible(false);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_BAD:
      passLabel(shBadMC);
      passLabel(debuBadMC);
      // shBadMC is null until returnThrow has picked a pair, so this step may be entered only
      // through that method.
      if (atLastFrame(shBadMC)) gotoResult("BAD1");
      return;

    case STEP_MAKIMONO_USE:
      passLabel(makimonoUseMC);
      passLabel(debuAvatarComeMC);
      // The clones and the opponents started in the same tick as the hero, but only his clip is
      // timed. The rest are cut over to their clear clips at this moment, wherever they have got
      // to.
      if (atLastFrame(shAvatarComeMC)) startClearScene();
      return;

    case STEP_AVATAR_ATACK:
      for (auto& c : {shClearMC, shTypeMClearMC, shTypeBClearMC, debuClearMC, seitoAClearMC, seitoBClearMC,
                      kidoriClearMC})
        passLabel(c);
      if (atLastFrame(shClearMC)) gotoResult("CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_HATA:
      tapHata();
      break;
    case TAP_DEBU:
      returnThrow(TAP_DEBU);
      break;
    case TAP_SEITO_A:
      returnThrow(TAP_SEITO_A);
      break;
    case TAP_SEITO_B:
      returnThrow(TAP_SEITO_B);
      break;
    default:
      break;
  }
  // Reached from the idle step alone, since the other cases return. It still runs in the tick in
  // which a tap has just started a throw.
  STAGE_BASE::_loop();
}

// Hiding the area keeps a second tap from giving a second scroll. The step stays STEP_TAIKI, so
// the opponents can still be tapped while the scroll is in the bar.
void STAGE_DODGE::tapHata() {
  hataHitAreaMC->setVisible(false);
  hideAndStop(hataMakimonoMC);
  hataNoMakimonoMC->setVisible(true);
  getItem(ITEM_NO_MAKIMONO);
}

void STAGE_DODGE::returnThrow(int tap) {
  // All three areas go, whichever was tapped, so no other opponent can be chosen during the throw.
  for (auto& area : {debuHitAreaMC, seitoAHitAreaMC, seitoBHitAreaMC}) area->setVisible(false);
  shOpMC->setVisible(false);
  debuOpMC->setVisible(false);
  // The one tapped decides where the ball comes back: the fat kid aims at the body, pupil
  // A's throw comes in low, pupil B's high.
  switch (tap) {
    case TAP_DEBU:
      shBadMC = shBadCenterMC;
      debuBadMC = debuBadCenterMC;
      queueSticker(1);
      break;
    // For example, tap 101 pairs shBadDownMC with debuBadDownMC and queues sticker 2. STEP_BAD
    // then plays that pair out and ends in BAD1, as it does for the other two.
    case TAP_SEITO_A:
      shBadMC = shBadDownMC;
      debuBadMC = debuBadDownMC;
      queueSticker(2);
      break;
    default:
      shBadMC = shBadUpMC;
      debuBadMC = debuBadUpMC;
      queueSticker(2);
      break;
  }
  showAndPlay(shBadMC);
  showAndPlay(debuBadMC);
  endFooterDown();
  soundControler("SE_START_BTN");
  changeAnimStat(STEP_BAD);
}

void STAGE_DODGE::startClearScene() {
  // Each arrival pose gives way to its CLEAR pose; the show-off and the outgoing kid come
  // back to cheer.
  const std::pair<std::shared_ptr<rt::Clip>, std::shared_ptr<rt::Clip>> swaps[] = {
      {shAvatarComeMC, shClearMC},         {shTypeMComeMC, shTypeMClearMC},
      {shTypeBComeMC, shTypeBClearMC},     {nullptr, kidoriClearMC},
      {nullptr, yokyaClearMC},             {galNormalMC, galClearMC},
      {debuAvatarComeMC, debuClearMC},     {seitoAAvatarComeMC, seitoAClearMC},
      {seitoBAvatarComeMC, seitoBClearMC},
  };
  // A null first entry marks a character with no arrival clip to hide: those two left the court
  // with the opening and simply reappear.
  for (auto& [hidden, shown] : swaps) {
    if (hidden) hidden->setVisible(false);
    showAndPlay(shown);
  }
  changeAnimStat(STEP_AVATAR_ATACK);
}

// Takes the scroll in STEP_TAIKI only, so a drop during the opening or a running scene is refused
// before anything changes. The null test must come before itemNumberOf, whose argument
// dereferences item. Another item, or a scroll dropped away from the hero, goes on to the base
// class.
bool STAGE_DODGE::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!ready() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) == ITEM_NO_MAKIMONO && dropOn(*item, shHitAreaMC)) {
    showAndPlay(makimonoUseMC);
    shOpMC->setVisible(false);
    showAndPlay(shAvatarComeMC);
    // The clones' arrival starts on their frame 2.
    for (auto& clone : {shTypeMComeMC, shTypeBComeMC}) {
      clone->setVisible(true);
      clone->gotoAndStop(2);
      Tutility::_playAllMovieClips(clone);
    }
    // The opponents' tap areas are left as they are: _loop returns from STEP_MAKIMONO_USE before
    // its tap switch, so touching them starts no throw.
    debuOpMC->setVisible(false);
    showAndPlay(debuAvatarComeMC);
    seitoANormalMC->setVisible(false);
    showAndPlay(seitoAAvatarComeMC);
    seitoBNormalMC->setVisible(false);
    showAndPlay(seitoBAvatarComeMC);
    queueSticker(3);
    changeAnimStat(STEP_MAKIMONO_USE);
    // The scroll was the only item: the bar goes down by itself as it leaves.
    return true;
  }
  return STAGE_BASE::hitCheck(item);
}

// The clips are stopped before releaseClips lets go of them. Afterwards ready() is false, and a
// late _loop or hitCheck returns at once.
void STAGE_DODGE::_remove() {
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  // These two are set by returnThrow and are not entries in CLIPS, so they are cleared by hand.
  // The list holds addresses because a braced list of the pointers themselves would hold copies,
  // and the members would keep their clips.
  for (auto* ref : {&shBadMC, &debuBadMC}) ref->reset();
  STAGE_BASE::_remove();
}
