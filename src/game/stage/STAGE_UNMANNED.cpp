/*
 * Runs the desert island stage as a step machine: _start() poses the clips and registers the touch
 * and drop areas, _loop() advances animStat tick by tick, and hitCheck() judges items dropped on
 * the scene. Taps are stored as a number and acted on in a later idle tick, while drops are
 * answered at once, but in STEP_TAIKI only. yasiShakeNum, seedHitFlg and firePower carry the
 * player's progress between these two paths and decide which ending a move leads to. The SOS and
 * fire endings share one fade, set up in fadeWork().
 */
#include "game/stage/STAGE_UNMANNED.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_UNMANNED> STAGE_UNMANNED::CLIPS{
    {
        {&STAGE_UNMANNED::shNormalMC, "_shNormalMC"},
        {&STAGE_UNMANNED::shEdaWriteMC, "_shEdaWriteMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_UNMANNED::shSenninMC, "_shSenninMC"},
        {&STAGE_UNMANNED::shShakeRightZenmen1MC, "_shShakeRightZenmen1MC"},
        {"_shShakeRightZenmen1MC.itagaru"},
        {&STAGE_UNMANNED::shShakeRightHaimen1MC, "_shShakeRightHaimen1MC"},
        {&STAGE_UNMANNED::shShakeRightZenmen2MC, "_shShakeRightZenmen2MC"},
        {&STAGE_UNMANNED::shShakeRightHaimen2MC, "_shShakeRightHaimen2MC"},
        {&STAGE_UNMANNED::shShakeLeftZenmen1MC, "_shShakeLeftZenmen1MC"},
        {&STAGE_UNMANNED::shShakeLeftHaimen1MC, "_shShakeLeftHaimen1MC"},
        {&STAGE_UNMANNED::shAoguMC, "_shAoguMC", {.labels = {"FADE_START"}, .end = true}},
        {"_shAoguMC._shMC"},
        {&STAGE_UNMANNED::shHiokosiMC, "_shHiokosiMC"},
        {&STAGE_UNMANNED::asiatoMC, "_asiatoMC"},
        {&STAGE_UNMANNED::leafMC, "_leafMC"},
        {&STAGE_UNMANNED::kinoedaMC, "_kinoedaMC"},
        {&STAGE_UNMANNED::kinoedaHiokosiMC, "_kinoedaHiokosiMC", {.end = true}},
        {"_kinoedaHiokosiMC._kemuriMC"},
        {"_kinoedaHiokosiMC._fireMC"},
        {&STAGE_UNMANNED::hiwoOkosuyatuMC, "_hiwoOkosuyatuMC"},
        {&STAGE_UNMANNED::namiNormalMC, "_namiNormalMC"},
        {&STAGE_UNMANNED::namiYuyakeMC, "_namiYuyakeMC"},
        {&STAGE_UNMANNED::yuyakeEndMC, "_yuyakeEndMC"},
        {&STAGE_UNMANNED::yasiRightShakeSeedDropMC, "_yasiRightShakeSeedDropMC", {.end = true}},
        {&STAGE_UNMANNED::yasiLeftShakeSeedDropMC, "_yasiLeftShakeSeedDropMC", {.end = true}},
        {&STAGE_UNMANNED::yasiRightShakeLeafDropMC, "_yasiRightShakeLeafDropMC", {.end = true}},
        {&STAGE_UNMANNED::yasiLeftShakeLeafDropMC, "_yasiLeftShakeLeafDropMC", {.end = true}},
        {&STAGE_UNMANNED::fallLeafMC, "_fallLeafMC", {.end = true}},
        {"_fallLeafMC._leafMC"},
        {&STAGE_UNMANNED::fireUpMC, "_fireUpMC"},
        {&STAGE_UNMANNED::helicopterHelpMC, "_helicopterHelpMC", {.labels = {"LOOP_POINT"}}},
        {&STAGE_UNMANNED::clearEndHelicopterMC, "_clearEndHelicopterMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_UNMANNED::clearEndHaikeiMC, "_clearEndHaikeiMC"},
        {&STAGE_UNMANNED::clearEndLoopHaikeiMC, "_clearEndLoopHaikeiMC"},
        {&STAGE_UNMANNED::fadeClipMC, "_fadeMC"},
        {&STAGE_UNMANNED::kinoedaHitAreaMC, "_kinoedaHitAreaMC"},
        {&STAGE_UNMANNED::leafHitAreaMC, "_leafHitAreaMC"},
        {&STAGE_UNMANNED::fallLeafHitAreaMC, "_fallLeafHitAreaMC"},
        {&STAGE_UNMANNED::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_UNMANNED::shYasiHitAreaMC, "_shYasiHitAreaMC"},
        {&STAGE_UNMANNED::hiwokosiHitAreaMC, "_hiwokosiHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_UNMANNED_1", "ITEM_BMP_UNMANNED_2"},
     .sounds = {"SE_HELICOPTER", "SE_HA_AOGI", "SE_FIRE_POWER_UP", "SE_GON", "SE_SAZANAMI", "SE_SUNA_WRITE",
                "SE_KINOEDA_SURU", "SE_KUSA_KAKIWAKE", "SE_YAKEDO"}}};

// The keys are labels, not sound names, so several can share a sound: SE_GON, SE_GON_1 and
// SE_GON_2 all play SE_GON. A key starting with STOP_ ends the sound that its plain twin starts.
const StageSoundTable STAGE_UNMANNED::SOUND_TABLE = {
    {"SE_HELICOPTER", {StageSound::play("SE_HELICOPTER")}},
    {"STOP_SE_HELICOPTER", {StageSound::stop("SE_HELICOPTER")}},
    {"SE_HA_AOGI", {StageSound::play("SE_HA_AOGI")}},
    {"STOP_SE_HA_AOGI", {StageSound::stop("SE_HA_AOGI")}},
    {"SE_FIRE_POWER_UP", {StageSound::play("SE_FIRE_POWER_UP")}},
    {"SE_GON", {StageSound::play("SE_GON")}},
    {"SE_GON_1", {StageSound::play("SE_GON")}},
    {"SE_GON_2", {StageSound::play("SE_GON")}},
    {"SE_SAZANAMI", {StageSound::play("SE_SAZANAMI")}},
    {"SE_SUNA_WRITE", {StageSound::play("SE_SUNA_WRITE")}},
    {"SE_KINOEDA_SURU", {StageSound::play("SE_KINOEDA_SURU")}},
    {"SE_KUSA_KAKIWAKE", {StageSound::play("SE_KUSA_KAKIWAKE")}},
    {"SE_YAKEDO", {StageSound::play("SE_YAKEDO")}},
};

// The count matches the item numbers of the stage, 1 for the stick and 2 for the leaf, and has to
// grow with them.
STAGE_UNMANNED::STAGE_UNMANNED() { initItemArr(2); }

void STAGE_UNMANNED::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // Still poses the art keeps by itself, outside the pause registry.
  for (auto& c : {shNormalMC, asiatoMC, leafMC, kinoedaMC}) {
    // These four are in view from the first tick. The leaves and footprints stay; the hero and the
    // stick are hidden later by the player's moves.
    c->setVisible(true);
    setStill(c);
  }
  setLater(shEdaWriteMC);
  shSenninMC->setVisible(false);
  setStill(shSenninMC);
  for (auto& c : {shShakeRightZenmen1MC, shShakeRightHaimen1MC, shShakeRightZenmen2MC, shShakeRightHaimen2MC,
                  shShakeLeftZenmen1MC, shShakeLeftHaimen1MC, shAoguMC, shHiokosiMC, kinoedaHiokosiMC})
    setLater(c);
  setStanding(hiwoOkosuyatuMC);
  setWaiting(namiNormalMC);
  setLater(namiYuyakeMC);
  // The end scenes' pictures keep the touch they have.
  yuyakeEndMC->setVisible(false);
  // The palm stands still in the first frame of its right-side shake.
  setStanding(yasiRightShakeSeedDropMC);
  for (auto& c : {yasiLeftShakeSeedDropMC, yasiRightShakeLeafDropMC, yasiLeftShakeLeafDropMC, fallLeafMC, fireUpMC,
                  helicopterHelpMC, clearEndHelicopterMC})
    setLater(c);
  clearEndHaikeiMC->setVisible(false);
  setLater(clearEndLoopHaikeiMC);
  setFade(fadeClipMC);

  // hitCheck() tests these three areas with dropOn(); they take dropped items, not taps, so no tap
  // number belongs to them.
  for (auto& area : {shHitAreaMC, shYasiHitAreaMC, hiwokosiHitAreaMC}) {
    setDropArea(area);
    setStill(area);
  }
  addTapArea(kinoedaHitAreaMC, TAP_KINOEDA, true);
  // The palm's leaves: the side of the shake is where the finger left the glass.
  leafHitAreaMC->setVisible(true);
  if (main && main->myClickManager) {
    // The listener holds the stage weakly, so a listener still registered does not keep the stage
    // alive. If the stage is already gone, lock() gives null and the tap is ignored.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    main->myClickManager->addEventListener(leafHitAreaMC, [self](const rt::PointerEvent& e) {
      auto s = self.lock();
      if (!s) return;
      // The cast is sound because the weak pointer was taken from this very object.
      auto* stage = static_cast<STAGE_UNMANNED*>(s.get());
      // Stored in the stage's own coordinates, because onLeaf() runs later from _loop() and
      // compares this x with the x of the leaf area.
      stage->touchPoint = stage->globalToLocal({e.stageX, e.stageY});
      stage->buttonFlg = TAP_LEAF;
    });
  }
  // The area is registered now, but _loop() shows it when the second shake has played out and
  // there is a leaf to pick up.
  addTapArea(fallLeafHitAreaMC, TAP_FALL_LEAF, false);

  // Taps and drops are acted on in this step alone, so play opens here, after the poses and areas
  // are set.
  changeAnimStat(STEP_TAIKI);
}

void STAGE_UNMANNED::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_UNMANNED::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read before the step switch, so a tap read during a shake, a fade or an ending goes unused:
  // those cases return before the tap switch below.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    // The one case that breaks instead of returning, which is why the tap actions and the base
    // class loop run in the idle step and nowhere else.
    case STEP_TAIKI:
      break;

    case STEP_YASI_SHAKE:
      // onLeaf() fills the three shake pointers before it enters this step, so they are used here
      // without a null test.
      passLabel(shShakeZenmenMC);
      if (atLastFrame(yasiShakeMC)) {
        // The flag was set at the tap, but the result waits for the palm's last frame so that the
        // falling coconut is seen.
        if (seedHitFlg == 1) {
          gotoResult("BAD2");
          return;
        }
        // After the first shake the hero goes back to his normal pose and the leaves can be tapped
        // again. After the second the leaf area stays hidden, which keeps yasiShakeNum at 2 or
        // below.
        if (yasiShakeNum == 1) {
          leafHitAreaMC->setVisible(true);
          shShakeZenmenMC->setVisible(false);
          shShakeHaimenMC->setVisible(false);
          shNormalMC->setVisible(true);
        } else {
          // He stays at the palm in the pose of the shake; no third shake.
          fallLeafHitAreaMC->setVisible(true);
        }
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_HIOKOSI:
      passLabel(kinoedaHiokosiMC);
      if (atLastFrame(kinoedaHiokosiMC)) {
        // The hero's fire-making pose goes, but kinoedaHiokosiMC stays in view until the leaf is
        // used and fireUpMC takes its place.
        shHiokosiMC->setVisible(false);
        shNormalMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_SOS_WRITE:
      // The writing clip sets the moment of the fade by its own label, so the timing lives in the
      // art and not in a tick count.
      if (onLabel(shEdaWriteMC, "FADE_START")) {
        delayCnt = 0;
        fadeStart();
      }
      return;

    case STEP_SOS_WRITE_DELAY:
      if (waitTick(SOS_END_SECONDS)) gotoResult("BAD1");
      return;

    case STEP_FIRE_POWER_UP:
      passLabel(fireUpMC);
      passLabel(helicopterHelpMC);
      // Three clips run side by side here, and each is passed on for its own labels; the fanning
      // hero alone decides when the fade starts.
      passLabel(shAoguMC);
      if (onLabel(shAoguMC, "FADE_START")) {
        delayCnt = 0;
        fadeStart();
      }
      return;

    case STEP_FIRE_POWER_UP_DELAY:
      // This clip was started during the fade by the fire route in fadeWork(), and its label ends
      // the stage.
      if (onLabel(clearEndHelicopterMC, "RESULT_START")) {
        // Stopped by hand before leaving, so the helicopter does not sound on into the result.
        soundControler("STOP_SE_HELICOPTER");
        gotoResult("CLEAR1");
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_KINOEDA: onKinoeda(); break;
    case TAP_LEAF: onLeaf(); break;
    case TAP_FALL_LEAF: onFallLeaf(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

void STAGE_UNMANNED::onKinoeda() {
  kinoedaMC->setVisible(false);
  kinoedaHitAreaMC->setVisible(false);
  getItem(ITEM_NO_KINOEDA);
}

void STAGE_UNMANNED::onLeaf() {
  leafHitAreaMC->setVisible(false);
  // Counted before the branches below, so 1 means the shake now starting is the first and 2 that
  // it is the second.
  ++yasiShakeNum;
  shNormalMC->setVisible(false);
  // All four palms are hidden first because one of them is standing in view, the right seed-drop
  // clip at the start or the last one shaken. The chosen one is shown again below.
  for (auto& c : {yasiRightShakeSeedDropMC, yasiLeftShakeSeedDropMC, yasiRightShakeLeafDropMC, yasiLeftShakeLeafDropMC})
    c->setVisible(false);
  soundControler("SE_KUSA_KAKIWAKE");

  // Exactly at the area's origin counts as the left side.
  const bool right = touchPoint.x > leafHitAreaMC->x();
  // The losing move: the sticker is queued and the footer closed at once, while seedHitFlg lets
  // _loop() give BAD2 when the clip has finished.
  if (right && yasiShakeNum == 1) {
    shShakeZenmenMC = shShakeRightZenmen1MC;
    shShakeHaimenMC = shShakeRightHaimen1MC;
    yasiShakeMC = yasiRightShakeSeedDropMC;
    queueSticker(2);
    endFooterDown();
    seedHitFlg = 1;
  } else if (right) {
    // Reached on the second shake only, and so after a first one from the left, since a first
    // shake from the right ends the stage.
    shShakeZenmenMC = shShakeRightZenmen2MC;
    shShakeHaimenMC = shShakeRightHaimen2MC;
    yasiShakeMC = yasiRightShakeLeafDropMC;
    Tutility::_playAllMovieClips(fallLeafMC);
  } else if (yasiShakeNum == 1) {
    shShakeZenmenMC = shShakeLeftZenmen1MC;
    shShakeHaimenMC = shShakeLeftHaimen1MC;
    yasiShakeMC = yasiLeftShakeSeedDropMC;
  } else {
    // The hero has one pair of layers for the left side, used by both shakes; only the palm clip
    // differs, dropping a leaf instead of the seed.
    shShakeZenmenMC = shShakeLeftZenmen1MC;
    shShakeHaimenMC = shShakeLeftHaimen1MC;
    yasiShakeMC = yasiLeftShakeLeafDropMC;
    Tutility::_playAllMovieClips(fallLeafMC);
  }
  // Never rewound: a layer shown again resumes where it stands.
  for (auto& c : {shShakeZenmenMC, shShakeHaimenMC, yasiShakeMC}) showAndPlay(c);
  changeAnimStat(STEP_YASI_SHAKE);
}

void STAGE_UNMANNED::onFallLeaf() {
  fallLeafHitAreaMC->setVisible(false);
  fallLeafMC->setVisible(false);
  // He has stood at the palm in the layers of the second shake, whichever side that was, so the
  // pointers name the pair to hide before he returns to his normal pose.
  if (shShakeZenmenMC) shShakeZenmenMC->setVisible(false);
  if (shShakeHaimenMC) shShakeHaimenMC->setVisible(false);
  shNormalMC->setVisible(true);
  getItem(ITEM_NO_FALL_LEAF);
}

// Callers hide the hero's current pose first, because it differs: the normal clip on the beach, or
// the two shake layers at the palm.
void STAGE_UNMANNED::startSosWrite() {
  showAndPlay(shEdaWriteMC);
  endFooterDown();
  soundControler("SE_SUNA_WRITE");
  queueSticker(1);
  changeAnimStat(STEP_SOS_WRITE);
}

bool STAGE_UNMANNED::hitCheck(const std::shared_ptr<ItemMC>& item) {
  // Refusing drops outside the idle step keeps a second item from starting another scene over one
  // that is running.
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_KINOEDA:
      // The first area under the stick decides, also when it says no.
      if (dropOn(*item, shHitAreaMC)) {
        // True while the hero stands in his normal place: before the second shake, or once the
        // leaf is picked up. With yasiShakeNum 2 and the leaf still on the ground he is at the
        // palm, so this area refuses and the next one accepts.
        if (yasiShakeNum < 2 || getHaveItem(ITEM_NO_FALL_LEAF)) {
          shNormalMC->setVisible(false);
          startSosWrite();
          return true;
        }
        return false;
      }
      if (dropOn(*item, shYasiHitAreaMC)) {
        if (yasiShakeNum == 2 && !getHaveItem(ITEM_NO_FALL_LEAF)) {
          if (shShakeZenmenMC) shShakeZenmenMC->setVisible(false);
          if (shShakeHaimenMC) shShakeHaimenMC->setVisible(false);
          startSosWrite();
          return true;
        }
        return false;
      }
      if (dropOn(*item, hiwokosiHitAreaMC)) {
        // Remembered for the rest of the stage; without it the leaf has no fire to fan and its
        // drop is not taken.
        firePower = 1;
        // Covers the poses he can be in: normal, or at the palm after a second shake from either
        // side. The layers of the first right shake are left out, because that shake leads to
        // BAD2.
        for (auto& c : {shNormalMC, shShakeLeftZenmen1MC, shShakeLeftHaimen1MC, shShakeRightZenmen2MC,
                        shShakeRightHaimen2MC})
          c->setVisible(false);
        showAndPlay(shHiokosiMC);
        showAndPlay(kinoedaHiokosiMC);
        hiwoOkosuyatuMC->play();
        changeAnimStat(STEP_HIOKOSI);
        return true;
      }
      break;
    case ITEM_NO_FALL_LEAF:
      // Either the hero or the fire board will do as target, but the stick must have made fire
      // first.
      if ((dropOn(*item, shHitAreaMC) || dropOn(*item, hiwokosiHitAreaMC)) && firePower == 1) {
        shNormalMC->setVisible(false);
        showAndPlay(shAoguMC);
        hideAndStop(kinoedaHiokosiMC);
        showAndPlay(fireUpMC);
        // It shows itself when it comes into view.
        Tutility::_playAllMovieClips(helicopterHelpMC);
        soundControler("SE_HA_AOGI");
        queueSticker(3);
        changeAnimStat(STEP_FIRE_POWER_UP);
        return true;
      }
      break;
    default:
      break;
  }
  // Reached when no area above settled the drop; the two refusals for the stick return false
  // directly and skip the base class.
  return STAGE_BASE::hitCheck(item);
}

void STAGE_UNMANNED::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Called on each tick of the three fade steps. Both routes are handed over each time, and route
// names the step that called fadeStart(), which tells the two endings apart.
void STAGE_UNMANNED::fadeWork() {
  FadeRoute sos;
  sos.route = STEP_SOS_WRITE;
  sos.kind = FadeKind::BlackPause;
  // The whole scene changes while the screen is black: the writing hero gives way to the hermit
  // and the daytime waves to the sunset ones.
  sos.atBlack = [this] {
    hideAndStop(shEdaWriteMC);
    shSenninMC->setVisible(true);
    namiNormalMC->setVisible(false);
    showAndPlay(namiYuyakeMC);
    yuyakeEndMC->setVisible(true);
  };
  sos.cleared = [this] {
    soundControler("SE_SAZANAMI");
    changeAnimStat(STEP_SOS_WRITE_DELAY);
  };

  FadeRoute fire;
  fire.route = STEP_FIRE_POWER_UP;
  fire.kind = FadeKind::BlackPause;
  // The rescue clips are only shown here; they start to move in afterDelay, so their opening is
  // not spent behind the black.
  fire.atBlack = [this] {
    for (auto& c : {clearEndHelicopterMC, clearEndHaikeiMC, clearEndLoopHaikeiMC}) c->setVisible(true);
  };
  // The rescue scene moves while the black clears.
  fire.afterDelay = [this] {
    Tutility::_playAllMovieClips(clearEndHelicopterMC);
    Tutility::_playAllMovieClips(clearEndLoopHaikeiMC);
  };
  // From here _loop() watches for RESULT_START, which it does not look for during the fade.
  fire.cleared = [this] { changeAnimStat(STEP_FIRE_POWER_UP_DELAY); };
  fadeTick({sos, fire});
}

void STAGE_UNMANNED::_remove() {
  // Listeners go first, while the area pointers still exist. An area can be null when the clips
  // were not bound.
  if (main && main->myClickManager) {
    for (auto& area : {kinoedaHitAreaMC, leafHitAreaMC, fallLeafHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // These are second references to clips, not listed in CLIPS, so they are dropped by hand; left
  // set, they would keep those clips alive.
  for (auto* ref : {&shShakeZenmenMC, &shShakeHaimenMC, &yasiShakeMC}) ref->reset();
  STAGE_BASE::_remove();
}
