#include "game/stage/STAGE_BRAVE.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"
#include "runtime/asset_needs.h"

namespace {

// What the stage keys on in its art; the asset check proves it all exists.
const rt::AssetNeeds kNeeds{{
    .symbol = STAGE_BRAVE::SYMBOL,
    .paths = {"_shOpMC", "_draloOpMC", "_quenOpMC", "_pirraOpMC", "_draloSwordMC", "_quenSwordMC", "_pirraSwordMC",
              "_shSwordMC", "_stoneMC", "_holyLightMC", "_hasiraMC", "_kabeHibiMC", "_kabeHibiMaskMC",
              "_kuzureStoneMC", "_treasureChestNormalMC", "_treasureChestJerseyBiteMC", "_shKuwareruJerseyMC",
              "_treasureChestBraveWearBiteMC", "_treasureChestBraveWearBiteMC._kagiMC", "_shKuwareruBraveWearMC",
              "_shBraveWearClothesMC", "_shSwordPullOutJerseyMC", "_shSwordPullOutBraveClothesMC",
              "_magicCircleComeOutMC", "_magicCircleOpenMC", "_shStairsUpMC", "_clearMC", "_clearMC._shMC", "_fadeMC",
              "_keyHitAreaMC", "_kabeHitAreaMC", "_stairsHitAreaMC", "_shSwordHitAreaMC", "_treasureChestHitAreaMC",
              "_shHitAreaMC", "_magicCircleHitAreaMC"},
    .labels = {"_kabeHibiMC:HIBI_1", "_kabeHibiMC:HIBI_2", "_kabeHibiMC:HIBI_3", "_kabeHibiMC:HIBI_4",
               "_kabeHibiMaskMC:HIBI_1", "_kabeHibiMaskMC:HIBI_2", "_kabeHibiMaskMC:HIBI_3",
               "_kabeHibiMaskMC:HIBI_4", "_shSwordPullOutJerseyMC:SWORD_KESU",
               "_shSwordPullOutJerseyMC:RESULT_START", "_shSwordPullOutBraveClothesMC:RESULT_START",
               "_treasureChestJerseyBiteMC:RESULT_START", "_shBraveWearClothesMC:SWORD_KESU",
               "_magicCircleComeOutMC:ANIM_START", "_shStairsUpMC:FADE_START", "_clearMC._shMC:RESULT_START"},
    .bitmaps = {"ITEM_BMP_BRAVE_1", "ITEM_BMP_BRAVE_2"},
    .sounds = {"SE_MAGIC_CIRCLE", "SE_SWORD_HIKKAKARI", "SE_OREMAGARU", "SE_HOLI_LIGHT", "SE_KAMITUKU",
               "SE_HOLI_SWORD", "SE_GATE_COME_OUT", "SE_GATE_OPEN", "SE_STONE_FALL", "SE_TREASURE_GET",
               "SE_KIME_POSE", "SE_HASAMARERU", "SE_TAORERU", "SE_BREAK_STONE", "BGM_FIRST_BATTLE"},
    .owner = STAGE_BRAVE::SYMBOL,
}};

}  // namespace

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

STAGE_BRAVE::STAGE_BRAVE() { initItemArr(2); }

void STAGE_BRAVE::bindClips() {
  shOpMC = bindClip("_shOpMC");
  draloOpMC = bindClip("_draloOpMC");
  quenOpMC = bindClip("_quenOpMC");
  pirraOpMC = bindClip("_pirraOpMC");
  draloSwordMC = bindClip("_draloSwordMC");
  quenSwordMC = bindClip("_quenSwordMC");
  pirraSwordMC = bindClip("_pirraSwordMC");
  shSwordMC = bindClip("_shSwordMC");
  stoneMC = bindClip("_stoneMC");
  holyLightMC = bindClip("_holyLightMC");
  hasiraMC = bindClip("_hasiraMC");
  kabeHibiMC = bindClip("_kabeHibiMC");
  kabeHibiMaskMC = bindClip("_kabeHibiMaskMC");
  kuzureStoneMC = bindClip("_kuzureStoneMC");
  treasureChestNormalMC = bindClip("_treasureChestNormalMC");
  treasureChestJerseyBiteMC = bindClip("_treasureChestJerseyBiteMC");
  shKuwareruJerseyMC = bindClip("_shKuwareruJerseyMC");
  treasureChestBraveWearBiteMC = bindClip("_treasureChestBraveWearBiteMC");
  kagiMC = bindClip("_treasureChestBraveWearBiteMC._kagiMC");
  shKuwareruBraveWearMC = bindClip("_shKuwareruBraveWearMC");
  shBraveWearClothesMC = bindClip("_shBraveWearClothesMC");
  shSwordPullOutJerseyMC = bindClip("_shSwordPullOutJerseyMC");
  shSwordPullOutBraveClothesMC = bindClip("_shSwordPullOutBraveClothesMC");
  magicCircleComeOutMC = bindClip("_magicCircleComeOutMC");
  magicCircleOpenMC = bindClip("_magicCircleOpenMC");
  shStairsUpMC = bindClip("_shStairsUpMC");
  clearMC = bindClip("_clearMC");
  clearShMC = bindClip("_clearMC._shMC");
  fadeClipMC = bindClip("_fadeMC");

  keyHitAreaMC = bindClip("_keyHitAreaMC");
  kabeHitAreaMC = bindClip("_kabeHitAreaMC");
  stairsHitAreaMC = bindClip("_stairsHitAreaMC");
  shSwordHitAreaMC = bindClip("_shSwordHitAreaMC");
  treasureChestHitAreaMC = bindClip("_treasureChestHitAreaMC");
  shHitAreaMC = bindClip("_shHitAreaMC");
  magicCircleHitAreaMC = bindClip("_magicCircleHitAreaMC");
}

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
  getNoPopItem(ITEM_NO_BRAVE_CLOTHES);
}

void STAGE_BRAVE::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_BRAVE::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_OP:
      passLabel(draloOpMC);
      passLabel(quenOpMC);
      passLabel(pirraOpMC);
      if (atLastFrame(pirraOpMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_SWORD_PULL_JERSEY:
      passLabel(shSwordPullOutJerseyMC);
      if (onLabel(shSwordPullOutJerseyMC, "SWORD_KESU")) shSwordMC->setVisible(false);
      if (onLabel(shSwordPullOutJerseyMC, "RESULT_START")) gotoResult("BAD1");
      return;

    case STEP_SWORD_PULL_BRAVE_CLOTHES:
      passLabel(shSwordPullOutBraveClothesMC);
      if (onLabel(shSwordPullOutBraveClothesMC, "RESULT_START")) gotoResult("BAD2");
      return;

    case STEP_SH_JERSEY_BITE:
      passLabel(treasureChestJerseyBiteMC);
      if (onLabel(treasureChestJerseyBiteMC, "RESULT_START")) gotoResult("BAD3");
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
      passLabel(clearShMC);
      if (onLabel(clearShMC, "RESULT_START")) gotoResult("CLEAR1");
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
  STAGE_BASE::_loop();
}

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
    queueSticker(3);
    changeAnimStat(STEP_SH_JERSEY_BITE);
    endFooterDown();
  }
}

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

bool STAGE_BRAVE::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_BRAVE_CLOTHES:
      if (dropOn(*item, shHitAreaMC)) {
        shOpMC->setVisible(false);
        showAndPlay(shBraveWearClothesMC);
        endFooterDown();
        shBraveWearingFlg = 1;
        changeAnimStat(STEP_BRAVE_WEAR_CLOTHES);
        return true;
      }
      break;
    case ITEM_NO_KEY:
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
  if (main && main->myClickManager) {
    for (auto& area : {keyHitAreaMC, kabeHitAreaMC, stairsHitAreaMC, shSwordHitAreaMC, treasureChestHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  for (auto* ref : {&shOpMC,
                    &draloOpMC,
                    &quenOpMC,
                    &pirraOpMC,
                    &draloSwordMC,
                    &quenSwordMC,
                    &pirraSwordMC,
                    &shSwordMC,
                    &stoneMC,
                    &holyLightMC,
                    &hasiraMC,
                    &kabeHibiMC,
                    &kabeHibiMaskMC,
                    &kuzureStoneMC,
                    &treasureChestNormalMC,
                    &treasureChestJerseyBiteMC,
                    &shKuwareruJerseyMC,
                    &treasureChestBraveWearBiteMC,
                    &kagiMC,
                    &shKuwareruBraveWearMC,
                    &shBraveWearClothesMC,
                    &shSwordPullOutJerseyMC,
                    &shSwordPullOutBraveClothesMC,
                    &magicCircleComeOutMC,
                    &magicCircleOpenMC,
                    &shStairsUpMC,
                    &clearMC,
                    &clearShMC,
                    &fadeClipMC,
                    &keyHitAreaMC,
                    &kabeHitAreaMC,
                    &stairsHitAreaMC,
                    &shSwordHitAreaMC,
                    &treasureChestHitAreaMC,
                    &shHitAreaMC,
                    &magicCircleHitAreaMC})
    ref->reset();
  STAGE_BASE::_remove();
}
