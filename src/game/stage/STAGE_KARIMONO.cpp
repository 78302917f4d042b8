/*
 * Runs the stage as a step machine: _loop reads animStat on each tick, and the clips' labels and
 * last frames move it on. Taps and item drops take effect only in STEP_TAIKI, where they either
 * change the scenery or start a route through routeStarts. A route plays the hero's clip up to its
 * FADE_START label, then the shared fade swaps in an end scene and enters the matching result
 * step, which calls gotoResult. The fade finds its scene by the route's step number, so steps,
 * fade rows and result cases have to agree. Photos hide one clip for a moment and put it back
 * through photoHiddenGirl.
 */
#include "game/stage/STAGE_KARIMONO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// The relay runners without their baton scroll.
constexpr int RELAY_NO_SCROLL_FRAME = 2;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_KARIMONO> STAGE_KARIMONO::CLIPS{
    {
        {&STAGE_KARIMONO::shOpMC, "_shOpMC", {.end = true}},
        {&STAGE_KARIMONO::mobOpMC, "_mobOpMC"},
        {&STAGE_KARIMONO::odaiBlueMC, "_odaiBlueMC"},
        {&STAGE_KARIMONO::odaiWhiteMC, "_odaiWhiteMC"},
        {&STAGE_KARIMONO::mobKibasenMC, "_mobKibasenMC"},
        {&STAGE_KARIMONO::mobWhiteMC, "_mobWhiteMC"},
        {&STAGE_KARIMONO::mobCheerMC, "_mobCheerMC"},
        {&STAGE_KARIMONO::mobAudienceMC, "_mobAudienceMC"},
        {&STAGE_KARIMONO::mobKakariMC, "_mobKakariMC"},
        {&STAGE_KARIMONO::deskMC, "_deskMC"},
        {&STAGE_KARIMONO::mobRelayMC, "_mobRelayMC"},
        {&STAGE_KARIMONO::archMC, "_archMC"},
        {&STAGE_KARIMONO::archBonbonMC, "_archMC._bonbonMC"},
        {&STAGE_KARIMONO::galKubihuriMC, "_galKubihuriMC"},
        {&STAGE_KARIMONO::galBonbonMC, "_galBonbonMC"},
        {&STAGE_KARIMONO::syozyoNormalMC, "_syozyoNormalMC"},
        {&STAGE_KARIMONO::syozyoShMC, "_syozyoShMC"},
        {&STAGE_KARIMONO::shSyozyoMC, "_shSyozyoMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_KARIMONO::shKibasenMC, "_shKibasenMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_KARIMONO::shGalMC, "_shGalMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_KARIMONO::shBunsinMC, "_shBunsinMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_KARIMONO::makimonoUseMC, "_makimonoUseMC"},
        {&STAGE_KARIMONO::bunsinAppMC, "_bunsinAppMC"},
        {&STAGE_KARIMONO::shBonbonMC, "_shBonbonMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_KARIMONO::kibasenBadMC, "_kibasenBadMC"},
        {&STAGE_KARIMONO::syozyoBadMC, "_syozyoBadMC"},
        {&STAGE_KARIMONO::syozyoBadShMC, "_syozyoBadMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_KARIMONO::syozyoBadSyozyoMC, "_syozyoBadMC._syozyoMC"},
        {&STAGE_KARIMONO::syozyoBadTeacherMC, "_syozyoBadMC._teacherMC"},
        {&STAGE_KARIMONO::bunsinBadMC, "_bunsinBadMC"},
        {&STAGE_KARIMONO::bunsinBadShMC, "_bunsinBadMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_KARIMONO::bunsinBadBunsinMC, "_bunsinBadMC._bunsinMC"},
        {&STAGE_KARIMONO::bunsinBadTeacherMC, "_bunsinBadMC._teacherMC"},
        {&STAGE_KARIMONO::bonbonClearMC, "_bonbonClearMC"},
        {&STAGE_KARIMONO::bonbonClearFriendMC, "_bonbonClearMC._friendMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_KARIMONO::fadeClipMC, "_fadeMC"},
        {&STAGE_KARIMONO::makimonoHitAreaMC, "_makimonoHitAreaMC"},
        {&STAGE_KARIMONO::bonbonArchHitAreaMC, "_bonbonArchHitAreaMC"},
        {&STAGE_KARIMONO::bonbonGalHitAreaMC, "_bonbonGalHitAreaMC"},
        {&STAGE_KARIMONO::kibasenHitAreaMC, "_kibasenHitAreaMC"},
        {&STAGE_KARIMONO::syozyoHitAreaMC, "_syozyoHitAreaMC"},
        {&STAGE_KARIMONO::galHitAreaMC, "_galHitAreaMC"},
        {&STAGE_KARIMONO::shHitAreaMC, "_shHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_KARIMONO_1", "ITEM_BMP_KARIMONO_2"},
     .sounds = {"SE_BOO", "SE_DORON", "SE_OBAKE", "SE_PERA"}}};

// Each key plays the sound of the same name. The same four names stand in the sounds list of
// CLIPS, so a new sound belongs in both places.
const StageSoundTable STAGE_KARIMONO::SOUND_TABLE = {
    {"SE_BOO", {StageSound::play("SE_BOO")}},
    {"SE_DORON", {StageSound::play("SE_DORON")}},
    {"SE_OBAKE", {StageSound::play("SE_OBAKE")}},
    {"SE_PERA", {StageSound::play("SE_PERA")}},
};

// The count covers item numbers 1 and 2, the scroll and the pompom, which also have one bitmap
// each in CLIPS.
STAGE_KARIMONO::STAGE_KARIMONO() { initItemArr(2); }

// Puts the clips in their waiting state, registers the tap and drop areas, and picks the first
// step last, once everything a tick can touch is ready.
void STAGE_KARIMONO::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // The opening: shown and waiting for the first play, or already over on a retry.
  for (auto& c : {shOpMC, mobOpMC, odaiBlueMC, odaiWhiteMC}) setStanding(c);
  // The field never stops cheering.
  for (auto& c : {mobKibasenMC, mobWhiteMC, mobCheerMC}) setWaiting(c);
  for (auto& c : {mobAudienceMC, mobKakariMC, deskMC, mobRelayMC, archMC}) {
    c->setVisible(true);
    setStill(c);
  }
  setWaiting(galKubihuriMC);
  // The gal has two clips: galKubihuriMC without the pompom and galBonbonMC with it. At most one
  // may be in view, so this one starts hidden, and hitCheck and onBonbon swap them.
  galBonbonMC->setVisible(false);
  setStill(galBonbonMC);
  syozyoNormalMC->setVisible(true);
  setStill(syozyoNormalMC);
  for (auto& c : {syozyoShMC, shSyozyoMC, shKibasenMC, shGalMC, shBunsinMC, makimonoUseMC, bunsinAppMC, shBonbonMC})
    setLater(c);
  // The end scenes wait hidden; only the people in them keep off taps.
  for (auto& c : {kibasenBadMC, syozyoBadMC, bunsinBadMC, bonbonClearMC}) {
    c->setVisible(false);
    // Three of these scenes hold a nested clip whose RESULT_START label leads to the result. They
    // are held still until showAndPlay, since a scene running while hidden could pass that label
    // before its result step looks for it.
    Tutility::_stopAllMovieClips(c);
    pushAnimMC(c);
  }
  for (auto& c : {syozyoBadShMC, syozyoBadSyozyoMC, syozyoBadTeacherMC, bunsinBadShMC, bunsinBadBunsinMC,
                  bunsinBadTeacherMC, bonbonClearFriendMC})
    setStill(c);
  setFade(fadeClipMC);

  addTapArea(makimonoHitAreaMC, TAP_MAKIMONO, true);
  addTapArea(bonbonArchHitAreaMC, TAP_BONBON, true);
  // Reports the same tap number as the arch, so one handler takes the pompom from either place. It
  // starts switched off and is shown only while the gal has the pompom.
  addTapArea(bonbonGalHitAreaMC, TAP_BONBON, false);
  addTapArea(kibasenHitAreaMC, TAP_KIBASEN, true);
  addTapArea(syozyoHitAreaMC, TAP_SYOZYO, true);
  // This area does double duty: a tap on it starts the gal route, and hitCheck tests a dropped
  // pompom against it.
  addTapArea(galHitAreaMC, TAP_GAL, true);
  setDropArea(shHitAreaMC);
  setStill(shHitAreaMC);

  if (retrying()) {
    for (auto& c : {shOpMC, mobOpMC, odaiBlueMC, odaiWhiteMC}) {
      setPose(c);
      Tutility::_stopAllMovieClips(c);
    }
    changeAnimStat(STEP_TAIKI);
  } else {
    for (auto& c : {shOpMC, mobOpMC, odaiBlueMC, odaiWhiteMC}) Tutility::_playAllMovieClips(c);
    // The buttons come back when STEP_OP sees the last frame of shOpMC. The retry branch skips
    // that step, so it must not hide them.
    moveBtnVisible(false);
    changeAnimStat(STEP_OP);
  }
}

void STAGE_KARIMONO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_KARIMONO::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read before the step is known: a tap read in a step that returns early is thrown away.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    // The one case that breaks out of the switch instead of returning, so the tap handlers and the
    // base loop below run in this step alone.
    case STEP_TAIKI:
      break;

    case STEP_OP:
      passLabel(shOpMC);
      passLabel(mobOpMC);
      // The hero's clip alone sets the length of the opening; mobOpMC may be shorter or longer.
      if (atLastFrame(shOpMC)) {
        moveBtnVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_KIBASEN:
      if (onLabel(shKibasenMC, "FADE_START")) fadeStart();
      return;

    case STEP_GAL:
      if (onLabel(shGalMC, "FADE_START")) fadeStart();
      return;

    case STEP_KIBASEN_RESULT:
    case STEP_GAL_RESULT:
      // No result label is bound for the cavalry scene, so a timed wait ends it for both routes.
      if (waitTick(BAD1_WAIT_SECONDS)) gotoResult("BAD1");
      return;

    case STEP_SYOZYO:
      passLabel(shSyozyoMC);
      if (onLabel(shSyozyoMC, "FADE_START")) fadeStart();
      return;

    case STEP_SYOZYO_RESULT:
      passLabel(syozyoBadSyozyoMC);
      passLabel(syozyoBadTeacherMC);
      // The girl's and the teacher's clips run alongside, but only the hero's clip decides when
      // the result comes.
      if (onLabel(syozyoBadShMC, "RESULT_START")) gotoResult("BAD2");
      return;

    case STEP_BUNSIN:
      passLabel(shBunsinMC);
      passLabel(makimonoUseMC);
      if (onLabel(shBunsinMC, "FADE_START")) fadeStart();
      return;

    case STEP_BUNSIN_RESULT:
      passLabel(bunsinBadBunsinMC);
      passLabel(bunsinBadTeacherMC);
      if (onLabel(bunsinBadShMC, "RESULT_START")) gotoResult("BAD3");
      return;

    case STEP_BONBON:
      passLabel(shBonbonMC);
      if (onLabel(shBonbonMC, "FADE_START")) fadeStart();
      return;

    case STEP_BONBON_RESULT:
      if (onLabel(bonbonClearFriendMC, "RESULT_START")) gotoResult("CLEAR1");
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
    case TAP_MAKIMONO: onMakimono(); break;
    case TAP_BONBON: onBonbon(); break;
    case TAP_KIBASEN: onKibasen(); break;
    case TAP_SYOZYO: onSyozyo(); break;
    case TAP_GAL: onGal(); break;
    default: break;
  }
  // Still runs on the tick in which a tap handler above has just moved the stage to another step.
  STAGE_BASE::_loop();
}

void STAGE_KARIMONO::onMakimono() {
  // Nothing shows this area again, so the scroll can be picked up only once.
  makimonoHitAreaMC->setVisible(false);
  mobRelayMC->gotoAndStop(RELAY_NO_SCROLL_FRAME);
  getItem(ITEM_NO_MAKIMONO);
}

// Does not ask which area was tapped: it hides both areas and both pompom clips, and one of each
// pair is hidden already. The pompom can therefore go from the arch to the item, to the gal and
// back to the item as often as the player likes.
void STAGE_KARIMONO::onBonbon() {
  // Taken from the arch or back from the gal: she shakes her head again.
  bonbonArchHitAreaMC->setVisible(false);
  bonbonGalHitAreaMC->setVisible(false);
  archBonbonMC->setVisible(false);
  galBonbonMC->setVisible(false);
  showAndPlay(galKubihuriMC);
  getItem(ITEM_NO_BONBON);
}

// Expects the hero to be standing as shOpMC, which gives way to heroClip. Leaving STEP_TAIKI at
// the end is what keeps a second tap or drop from starting another route, so callers change any
// other clips before calling this.
void STAGE_KARIMONO::routeStarts(const std::shared_ptr<rt::Clip>& heroClip, int sticker, int step) {
  shOpMC->setVisible(false);
  showAndPlay(heroClip);
  moveBtnVisible(false);
  queueSticker(sticker);
  endFooterDown();
  delayCnt = 0;
  changeAnimStat(step);
}

// The two BAD1 routes keep separate stickers, 2 here and 3 in onGal, though they share one end
// scene.
void STAGE_KARIMONO::onKibasen() { routeStarts(shKibasenMC, 2, STEP_KIBASEN); }

// The girl's standing clip must give way to syozyoShMC here, because girlForPhoto expects that
// clip in STEP_SYOZYO.
void STAGE_KARIMONO::onSyozyo() {
  syozyoNormalMC->setVisible(false);
  showAndPlay(syozyoShMC);
  routeStarts(shSyozyoMC, 1, STEP_SYOZYO);
}

void STAGE_KARIMONO::onGal() { routeStarts(shGalMC, 3, STEP_GAL); }

// Returns true when the drop was used. An item dropped away from its targets falls through to the
// base class, which then decides the answer.
bool STAGE_KARIMONO::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_MAKIMONO:
      if (dropOn(*item, shHitAreaMC)) {
        showAndPlay(makimonoUseMC);
        // The double shows itself on its own second frame.
        Tutility::_playAllMovieClips(bunsinAppMC);
        routeStarts(shBunsinMC, 4, STEP_BUNSIN);
        return true;
      }
      break;
    case ITEM_NO_BONBON:
      // The hero first: where the two overlap, he takes the pompom.
      if (dropOn(*item, shHitAreaMC)) {
        // galBonbonMC needs no hiding here: onBonbon hid it when the pompom was taken.
        hideAndStop(galKubihuriMC);
        routeStarts(shBonbonMC, 5, STEP_BONBON);
        return true;
      }
      if (dropOn(*item, galHitAreaMC)) {
        hideAndStop(galKubihuriMC);
        // The step does not change, so the game goes on and the player can tap the pompom back
        // from her.
        galBonbonMC->setVisible(true);
        bonbonGalHitAreaMC->setVisible(true);
        return true;
      }
      break;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

void STAGE_KARIMONO::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Builds the rows afresh on every fade tick, so the callbacks may keep no state of their own from
// one tick to the next.
void STAGE_KARIMONO::fadeWork() {
  // Both BAD1 routes end in the same cavalry scene, already playing behind the black.
  auto bad1 = [this](int route, int next) {
    FadeRoute r;
    r.route = route;
    r.kind = FadeKind::BlackPause;
    r.atBlack = [this] { showAndPlay(kibasenBadMC); };
    r.cleared = [this, next] {
      // The wait in the result step has to count from the moment the black clears, not from the
      // start of the route.
      delayCnt = 0;
      changeAnimStat(next);
    };
    return r;
  };
  // The others start their end scene once the black has cleared.
  auto scene = [this](int route, std::shared_ptr<rt::Clip> endMC, int next) {
    FadeRoute r;
    r.route = route;
    r.kind = FadeKind::BlackPause;
    // Shown but not yet played: the scene must not reach RESULT_START while the fade steps run, as
    // they do not look for it.
    r.atBlack = [endMC] { endMC->setVisible(true); };
    r.cleared = [this, endMC, next] {
      showAndPlay(endMC);
      changeAnimStat(next);
    };
    return r;
  };
  // For example, tapping the girl sets step 200. Its FADE_START begins the fade, the row with
  // route 200 shows syozyoBadMC, cleared sets step 201, and that case waits for RESULT_START to
  // give BAD2.
  fadeTick({bad1(STEP_KIBASEN, STEP_KIBASEN_RESULT), bad1(STEP_GAL, STEP_GAL_RESULT),
            scene(STEP_SYOZYO, syozyoBadMC, STEP_SYOZYO_RESULT), scene(STEP_BUNSIN, bunsinBadMC, STEP_BUNSIN_RESULT),
            scene(STEP_BONBON, bonbonClearMC, STEP_BONBON_RESULT)});
}

// The scene changes under the black, so fade-in still names the girl's clip in the field and
// fade-out already names the one nested in the end scene.
std::shared_ptr<rt::Clip> STAGE_KARIMONO::girlForPhoto() const {
  switch (animStat) {
    case STEP_OP:
    case STEP_TAIKI:
      return syozyoNormalMC;
    case STEP_SYOZYO:
    case STEP_FADE_IN:
      return syozyoShMC;
    case STEP_FADE_OUT:
    case STEP_SYOZYO_RESULT:
      return syozyoBadSyozyoMC;
    default:
      return nullptr;
  }
}

void STAGE_KARIMONO::startCameraProces() {
  photoHiddenGirl.reset();
  if (!isBuilt()) return;
  // Only a girl on the screen is hidden, so that the photo never brings back one that was gone.
  auto girl = girlForPhoto();
  if (girl && girl->visible()) {
    girl->setVisible(false);
    photoHiddenGirl = girl;
  }
}

// Restores the remembered clip rather than asking girlForPhoto again, which could name another
// clip if the step has changed since.
void STAGE_KARIMONO::endCameraProces() {
  if (photoHiddenGirl) photoHiddenGirl->setVisible(true);
  photoHiddenGirl.reset();
}

void STAGE_KARIMONO::_remove() {
  // Listeners go before releaseClips, while the area pointers are still held. A stage that was
  // never built has null areas, hence the check on each.
  if (main && main->myClickManager) {
    for (auto& area : {makimonoHitAreaMC, bonbonArchHitAreaMC, bonbonGalHitAreaMC, kibasenHitAreaMC,
                       syozyoHitAreaMC, galHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // This pointer is not in CLIPS, so it is dropped by hand.
  photoHiddenGirl.reset();
  STAGE_BASE::_remove();
}
