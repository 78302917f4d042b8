/*
 * Runs the dungeon stage as a step machine: STEP_TAIKI waits for the player, and the animation
 * steps watch a clip for a label or its last frame. _start arranges the clips and tap areas, then
 * _loop checks the current step on each tick and passes taps to the handlers. Dragged items arrive
 * through hitCheck and the closing of the key's popup through callBackItemGet; both start a clip
 * and set the step that watches it. kabeTapNum and shBraveWearingFlg decide what a tap on the
 * wall, the chest or the sword leads to.
 */
#include "game/stage/STAGE_BRAVE.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_BRAVE> STAGE_BRAVE::CLIPS{
    {
        {&STAGE_BRAVE::shOpMC, "_shOpMC", {.end = true}},
        {&STAGE_BRAVE::draloOpMC, "_draloOpMC"},
        {&STAGE_BRAVE::quenOpMC, "_quenOpMC"},
        {&STAGE_BRAVE::pirraOpMC, "_pirraOpMC", {.end = true}},
        {&STAGE_BRAVE::draloSwordMC, "_draloSwordMC"},
        {&STAGE_BRAVE::quenSwordMC, "_quenSwordMC"},
        {&STAGE_BRAVE::pirraSwordMC, "_pirraSwordMC"},
        {&STAGE_BRAVE::shSwordMC, "_shSwordMC"},
        {&STAGE_BRAVE::stoneMC, "_stoneMC"},
        {&STAGE_BRAVE::holyLightMC, "_holyLightMC"},
        {&STAGE_BRAVE::hasiraMC, "_hasiraMC"},
        {&STAGE_BRAVE::kabeHibiMC, "_kabeHibiMC", {.labels = {"HIBI_1", "HIBI_2", "HIBI_3", "HIBI_4"}}},
        {&STAGE_BRAVE::kabeHibiMaskMC, "_kabeHibiMaskMC", {.labels = {"HIBI_1", "HIBI_2", "HIBI_3", "HIBI_4"}}},
        {&STAGE_BRAVE::kuzureStoneMC, "_kuzureStoneMC"},
        {&STAGE_BRAVE::treasureChestNormalMC, "_treasureChestNormalMC"},
        {&STAGE_BRAVE::treasureChestJerseyBiteMC, "_treasureChestJerseyBiteMC",
         {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_BRAVE::shKuwareruJerseyMC, "_shKuwareruJerseyMC"},
        {&STAGE_BRAVE::treasureChestBraveWearBiteMC, "_treasureChestBraveWearBiteMC", {.end = true}},
        {&STAGE_BRAVE::kagiMC, "_treasureChestBraveWearBiteMC._kagiMC"},
        {&STAGE_BRAVE::shKuwareruBraveWearMC, "_shKuwareruBraveWearMC"},
        {&STAGE_BRAVE::shBraveWearClothesMC, "_shBraveWearClothesMC", {.labels = {"SWORD_KESU"}, .end = true}},
        {&STAGE_BRAVE::shSwordPullOutJerseyMC, "_shSwordPullOutJerseyMC",
         {.labels = {"SWORD_KESU", "RESULT_START"}, .end = true}},
        {&STAGE_BRAVE::shSwordPullOutBraveClothesMC, "_shSwordPullOutBraveClothesMC",
         {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_BRAVE::magicCircleComeOutMC, "_magicCircleComeOutMC", {.labels = {"ANIM_START"}, .end = true}},
        {&STAGE_BRAVE::magicCircleOpenMC, "_magicCircleOpenMC", {.end = true}},
        {&STAGE_BRAVE::shStairsUpMC, "_shStairsUpMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_BRAVE::clearMC, "_clearMC"},
        {&STAGE_BRAVE::clearShMC, "_clearMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_BRAVE::fadeClipMC, "_fadeMC"},
        {&STAGE_BRAVE::keyHitAreaMC, "_keyHitAreaMC"},
        {&STAGE_BRAVE::kabeHitAreaMC, "_kabeHitAreaMC"},
        {&STAGE_BRAVE::stairsHitAreaMC, "_stairsHitAreaMC"},
        {&STAGE_BRAVE::shSwordHitAreaMC, "_shSwordHitAreaMC"},
        {&STAGE_BRAVE::treasureChestHitAreaMC, "_treasureChestHitAreaMC"},
        {&STAGE_BRAVE::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_BRAVE::magicCircleHitAreaMC, "_magicCircleHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_BRAVE_1", "ITEM_BMP_BRAVE_2"},
     .sounds = {"SE_MAGIC_CIRCLE", "SE_SWORD_HIKKAKARI", "SE_OREMAGARU", "SE_HOLI_LIGHT", "SE_KAMITUKU",
                "SE_HOLI_SWORD", "SE_GATE_COME_OUT", "SE_GATE_OPEN", "SE_STONE_FALL", "SE_TREASURE_GET", "SE_KIME_POSE",
                "SE_HASAMARERU", "SE_TAORERU", "SE_BREAK_STONE", "BGM_FIRST_BATTLE"}}};

// A label need not equal its sound: both SE_SWORD_HIKKAKARI labels play one sound, and
// STOP_SE_HASAMARERU stops the sound that SE_HASAMARERU plays.
const StageSoundTable STAGE_BRAVE::SOUND_TABLE = {
    {"SE_MAGIC_CIRCLE", {StageSound::play("SE_MAGIC_CIRCLE")}},
    {"SE_SWORD_HIKKAKARI_1", {StageSound::play("SE_SWORD_HIKKAKARI")}},
    {"SE_SWORD_HIKKAKARI_2", {StageSound::play("SE_SWORD_HIKKAKARI")}},
    {"SE_OREMAGARU", {StageSound::play("SE_OREMAGARU")}},
    {"SE_HOLI_LIGHT", {StageSound::play("SE_HOLI_LIGHT")}},
    {"SE_KAMITUKU", {StageSound::play("SE_KAMITUKU")}},
    {"SE_HOLI_SWORD", {StageSound::play("SE_HOLI_SWORD")}},
    {"SE_GATE_COME_OUT", {StageSound::play("SE_GATE_COME_OUT")}},
    {"SE_GATE_OPEN", {StageSound::play("SE_GATE_OPEN")}},
    {"SE_STONE_FALL", {StageSound::play("SE_STONE_FALL")}},
    {"SE_TREASURE_GET", {StageSound::play("SE_TREASURE_GET")}},
    {"SE_KIME_POSE", {StageSound::play("SE_KIME_POSE")}},
    // A sound of its own in the registry, not a copy of "SE_KIME_POSE".
    {"SE_KIME_POSE_2", {StageSound::play("SE_KIME_POSE_2")}},
    {"SE_HASAMARERU", {StageSound::play("SE_HASAMARERU")}},
    {"SE_TAORERU", {StageSound::play("SE_TAORERU")}},
    {"SE_BREAK_STONE", {StageSound::play("SE_BREAK_STONE")}},
    {"STOP_SE_HASAMARERU", {StageSound::stop("SE_HASAMARERU")}},
};

// The list must be sized before _start runs, because getNoPopItem records only numbers up to
// ITEM_NUM, which is 0 until now.
STAGE_BRAVE::STAGE_BRAVE() { initItemArr(2); }

void STAGE_BRAVE::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  const std::shared_ptr<rt::Clip> opening[] = {shOpMC,       draloOpMC,   quenOpMC,    pirraOpMC,
                                               draloSwordMC, quenSwordMC, pirraSwordMC};
  for (auto& c : opening) setStanding(c);
  // The sword, its stone and the light on it never move; the wall's cracks wait on their
  // first frame, their broken opening hidden.
  for (auto& c : {shSwordMC, stoneMC, holyLightMC}) {
    c->setVisible(true);
    setStill(c);
  }
  kabeHibiMC->setVisible(true);
  setStill(kabeHibiMC);
  Tutility::_stopAllMovieClips(kabeHibiMC);
  kabeHibiMC->gotoAndStop(1);
  // The mask stays hidden until the fourth wall tap, yet onKabe moves it along with kabeHibiMC, so
  // both begin on frame 1.
  kabeHibiMaskMC->setVisible(false);
  setStill(kabeHibiMaskMC);
  Tutility::_stopAllMovieClips(kabeHibiMaskMC);
  kabeHibiMaskMC->gotoAndStop(1);
  treasureChestNormalMC->setVisible(false);
  setStill(treasureChestNormalMC);
  setWaiting(hasiraMC);
  for (auto& c : {kuzureStoneMC, treasureChestJerseyBiteMC, shKuwareruJerseyMC, treasureChestBraveWearBiteMC,
                  shKuwareruBraveWearMC, shBraveWearClothesMC, shSwordPullOutJerseyMC, shSwordPullOutBraveClothesMC,
                  magicCircleComeOutMC, magicCircleOpenMC, shStairsUpMC})
    setLater(c);
  // The closing picture itself may take touches; its hero may not.
  setLater(clearMC);
  clearMC->setMouseEnabled(true);
  setStill(clearShMC);
  setFade(fadeClipMC);

  // The key's and the stairs' areas are passed false; _loop makes them visible later, once the
  // chest's bite and the circle's opening have reached their last frames.
  addTapArea(keyHitAreaMC, TAP_KEY, false);
  addTapArea(kabeHitAreaMC, TAP_KABE, true);
  addTapArea(stairsHitAreaMC, TAP_STAIRS, false);
  addTapArea(shSwordHitAreaMC, TAP_SH_SWORD, true);
  addTapArea(treasureChestHitAreaMC, TAP_TREASURE_CHEST, true);
  for (auto& area : {shHitAreaMC, magicCircleHitAreaMC}) {
    setDropArea(area);
    setStill(area);
  }

  if (retrying()) {
    // The opening is over already: everyone stands where it left them.
    for (auto& c : opening) setPose(c);
    changeAnimStat(STEP_TAIKI);
  } else {
    for (auto& c : opening) Tutility::_playAllMovieClips(c);
    changeAnimStat(STEP_OP);
  }
  // Both routes, the retry included, record the clothes as owned and queue them for the play
  // scene.
  getNoPopItem(ITEM_NO_BRAVE_CLOTHES);
}

void STAGE_BRAVE::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_BRAVE::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // The tap is taken in every step but used just in STEP_TAIKI, so what this returns during an
  // animation goes unused.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    // The one step that leaves the switch without returning, so the tap handlers and the base tick
    // below run for it alone.
    case STEP_TAIKI:
      break;

    case STEP_OP:
      passLabel(draloOpMC);
      passLabel(quenOpMC);
      passLabel(pirraOpMC);
      // pirraOpMC alone decides when the opening is over; the lengths of the other clips have no
      // say.
      if (atLastFrame(pirraOpMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_SWORD_PULL_JERSEY:
      passLabel(shSwordPullOutJerseyMC);
      if (onLabel(shSwordPullOutJerseyMC, "SWORD_KESU")) shSwordMC->setVisible(false);
      if (onLabel(shSwordPullOutJerseyMC, "RESULT_START")) gotoResult("BAD1");
      return;

    case STEP_SWORD_PULL_BRAVE_CLOTHES:
      endAtResultStart(shSwordPullOutBraveClothesMC, "BAD2");
      return;

    case STEP_SH_JERSEY_BITE:
      endAtResultStart(treasureChestJerseyBiteMC, "BAD3");
      return;

    case STEP_BRAVE_WEAR_CLOTHES:
      passLabel(shBraveWearClothesMC);
      if (onLabel(shBraveWearClothesMC, "SWORD_KESU")) {
        // He takes the sword's light on himself: the sword leaves the stone's picture.
        shSwordMC->setVisible(false);
        soundControler("SE_HOLI_SWORD");
      }
      if (atLastFrame(shBraveWearClothesMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_SH_BRAVE_WEAR_BITE:
      passLabel(treasureChestBraveWearBiteMC);
      if (atLastFrame(treasureChestBraveWearBiteMC)) {
        // Spat out with the key: the hero stands in his clothes again, the key lies ready.
        hideAndStop(shKuwareruBraveWearMC);
        shBraveWearClothesMC->setVisible(true);
        // onTreasureChest had brought the sword back while the chest held him; now that he is out
        // it leaves the picture again.
        shSwordMC->setVisible(false);
        keyHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_MAGIC_CIRCLE_COME_OUT:
      if (atLastFrame(magicCircleComeOutMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_MAGIC_CIRCLE_OPEN:
      passLabel(magicCircleOpenMC);
      if (atLastFrame(magicCircleOpenMC)) {
        stairsHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_STAIRS_TAP:
      if (onLabel(shStairsUpMC, "FADE_START")) {
        // fadeStart moves on to STEP_FADE_IN and leaves STEP_STAIRS_TAP in oldAnimStat, the same
        // step that fadeWork names as its route.
        fadeStart();
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    case STEP_CLEAR:
      endAtResultStart(clearShMC, "CLEAR1");
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_KABE: onKabe(); break;
    case TAP_TREASURE_CHEST: onTreasureChest(); break;
    case TAP_SH_SWORD: onShSword(); break;
    case TAP_KEY: onKey(); break;
    case TAP_STAIRS: onStairs(); break;
    default: break;
  }
  // Just waiting ticks get here, so an item number stored by callBackItemGet for the key lasts
  // while the circle appears and is cleared in the first STEP_TAIKI tick after it.
  STAGE_BASE::_loop();
}

// Taps 1 to 3 show HIBI_1 to HIBI_3 with SE_BREAK_STONE; the fourth shows HIBI_4, opens the wall
// and plays SE_STONE_FALL. The label is built from the count, and CLIPS declares four for both
// clips, so a larger KABE_TAP_MAX needs more labels in the art.
void STAGE_BRAVE::onKabe() {
  if (kabeTapNum >= KABE_TAP_MAX) return;
  ++kabeTapNum;
  const std::string crack = "HIBI_" + std::to_string(kabeTapNum);
  kabeHibiMC->gotoAndStop(crack);
  kabeHibiMaskMC->gotoAndStop(crack);
  if (kabeTapNum >= KABE_TAP_MAX) {
    kabeHitAreaMC->setVisible(false);
    kabeHibiMaskMC->setVisible(true);
    showAndPlay(kuzureStoneMC);
    treasureChestNormalMC->setVisible(true);
    soundControler("SE_STONE_FALL");
  } else {
    soundControler("SE_BREAK_STONE");
  }
}

void STAGE_BRAVE::onTreasureChest() {
  // The chest answers only once the wall has broken and its rocks have come to rest: where
  // its area reaches past the wall's, a tap there must not find it before it is there.
  if (kabeTapNum < KABE_TAP_MAX || kuzureStoneMC->isPlaying()) return;
  // Hidden only after the check above, so a tap that came too early can be repeated. An accepted
  // one is the last, as no step here shows the area again.
  treasureChestHitAreaMC->setVisible(false);
  if (shBraveWearingFlg == 1) {
    shBraveWearClothesMC->setVisible(false);
    showAndPlay(shKuwareruBraveWearMC);
    treasureChestNormalMC->setVisible(false);
    showAndPlay(treasureChestBraveWearBiteMC);
    shSwordMC->setVisible(true);
    changeAnimStat(STEP_SH_BRAVE_WEAR_BITE);
  } else {
    shOpMC->setVisible(false);
    showAndPlay(shKuwareruJerseyMC);
    treasureChestNormalMC->setVisible(false);
    showAndPlay(treasureChestJerseyBiteMC);
    // Stickers are queued as a route begins, before its clip ends the stage: 1 and 2 for pulling
    // the sword in jersey and clothes, 3 for this bite, 4 for the stairs.
    queueSticker(3);
    changeAnimStat(STEP_SH_JERSEY_BITE);
    endFooterDown();
  }
}

// Both branches lead to a bad ending. The sword's area stays as it is; leaving STEP_TAIKI is what
// keeps further taps from acting.
void STAGE_BRAVE::onShSword() {
  if (shBraveWearingFlg == 1) {
    shBraveWearClothesMC->setVisible(false);
    showAndPlay(shSwordPullOutBraveClothesMC);
    queueSticker(2);
    changeAnimStat(STEP_SWORD_PULL_BRAVE_CLOTHES);
  } else {
    shOpMC->setVisible(false);
    showAndPlay(shSwordPullOutJerseyMC);
    queueSticker(1);
    changeAnimStat(STEP_SWORD_PULL_JERSEY);
  }
  endFooterDown();
}

void STAGE_BRAVE::onKey() {
  keyHitAreaMC->setVisible(false);
  // kagiMC sits inside the chest's clip, so the key vanishes and the chest stays. The step does
  // not change here: getItem asks for the popup, and callBackItemGet carries on when that closes.
  kagiMC->setVisible(false);
  getItem(ITEM_NO_KEY);
}

void STAGE_BRAVE::onStairs() {
  shBraveWearClothesMC->setVisible(false);
  showAndPlay(shStairsUpMC);
  shSwordMC->setVisible(true);
  queueSticker(4);
  changeAnimStat(STEP_STAIRS_TAP);
}

void STAGE_BRAVE::callBackItemGet(int itemNo) {
  STAGE_BASE::callBackItemGet(itemNo);
  if (!isBuilt() || itemNo != ITEM_NO_KEY) return;
  // The key in hand calls the magic circle onto the wall.
  magicCircleComeOutMC->setVisible(true);
  magicCircleComeOutMC->gotoAndPlay("ANIM_START");
  Tutility::_playAllMovieClips(magicCircleComeOutMC);
  soundControler("SE_GATE_COME_OUT");
  changeAnimStat(STEP_MAGIC_CIRCLE_COME_OUT);
}

// Items are taken just in STEP_TAIKI, so a drop cannot cut into a running animation. One that
// misses its area falls through to the base, which answers false, so the item does not count as
// used.
bool STAGE_BRAVE::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_BRAVE_CLOTHES:
      if (dropOn(*item, shHitAreaMC)) {
        shOpMC->setVisible(false);
        showAndPlay(shBraveWearClothesMC);
        endFooterDown();
        // Set at the drop and not when the dressing ends; the step keeps taps out until then, so
        // onShSword and onTreasureChest first see it with the clip finished.
        shBraveWearingFlg = 1;
        changeAnimStat(STEP_BRAVE_WEAR_CLOTHES);
        return true;
      }
      break;
    case ITEM_NO_KEY:
      // The circle has to be at rest: a key dropped while its clip still plays is answered with
      // false.
      if (dropOn(*item, magicCircleHitAreaMC) && !magicCircleComeOutMC->isPlaying()) {
        magicCircleComeOutMC->setVisible(false);
        showAndPlay(magicCircleOpenMC);
        changeAnimStat(STEP_MAGIC_CIRCLE_OPEN);
        return true;
      }
      break;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

void STAGE_BRAVE::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Describes the stage's one fade anew on each tick and lets fadeTick run it. atBlack just makes
// the closing picture visible; cleared sets it playing and enters STEP_CLEAR, where _loop waits
// for RESULT_START on the hero's clip inside it.
void STAGE_BRAVE::fadeWork() {
  FadeRoute clear;
  clear.route = STEP_STAIRS_TAP;
  clear.kind = FadeKind::BlackPause;
  // Under the black the dungeon freezes and the clear scene waits on its first frame.
  clear.atBlack = [this] { clearMC->setVisible(true); };
  clear.cleared = [this] {
    showAndPlay(clearMC);
    changeAnimStat(STEP_CLEAR);
  };
  fadeTick({clear});
}

void STAGE_BRAVE::_remove() {
  // The listeners go first, while the members still point at the areas; releaseClips and the
  // base's teardown follow. The two drop areas are absent because _start gives them to setDropArea
  // and not to addTapArea.
  if (main && main->myClickManager) {
    for (auto& area : {keyHitAreaMC, kabeHitAreaMC, stairsHitAreaMC, shSwordHitAreaMC, treasureChestHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
