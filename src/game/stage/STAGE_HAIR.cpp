/*
 * Plays a barber shop stage whose ending is settled by a single drop: whichever item reaches the
 * hairdresser starts one of four routes. Taps in STEP_TAIKI merely gather the items. hitCheck
 * swaps in the route's clips and sets its step, _loop waits for that clip's cue and starts a fade,
 * fadeWork brings up the end scene behind the black, and resultWork reports the ending when the
 * hero in that scene reaches his label. Each route is thus a chain of steps that must agree
 * between hitCheck, _loop and the table in fadeWork.
 */
#include "game/stage/STAGE_HAIR.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// The rack's two poses.
constexpr int RACK_WITH_AHURO = 1;
constexpr int RACK_EMPTY = 2;
// The hero's three poses under the cape.
constexpr int SH_CAPE = 1;
// The photo can be tapped in this pose alone: onSh enters it and shows the photo's area, onPhoto
// hides the area and moves on to the next pose.
constexpr int SH_PHOTO_SHOWING = 2;
constexpr int SH_PHOTO_TAKEN = 3;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_HAIR> STAGE_HAIR::CLIPS{
    {
        {&STAGE_HAIR::shTaikiMC, "_shTaikiMC"},
        {&STAGE_HAIR::shLongHairMC, "_shLongHairMC", {.end = true}},
        {&STAGE_HAIR::oityanNormalMC, "_oityanNormalMC"},
        {&STAGE_HAIR::oityanLongHairMC, "_oityanLongHairMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_HAIR::oityanMohikanMC, "_oityanMohikanMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_HAIR::oityanAhuroZenhanMC, "_oityanAhuroZenhanMC", {.end = true}},
        {&STAGE_HAIR::oityanAhuroKohanMC, "_oityanAhuroKohanMC", {.end = true}},
        {&STAGE_HAIR::oityanPhotoMC, "_oityanPhotoMC", {.labels = {"FADE_START"}, .end = true}},
        {"_oityanPhotoMC._oityanMC"},
        // Its inner hairdresser is placed only from frame 26 on: looked up then, not here.
        {&STAGE_HAIR::chairMC, "_chairMC"},
        {&STAGE_HAIR::rackMC, "_rackMC"},
        {&STAGE_HAIR::barberMC, "_barberMC"},
        {&STAGE_HAIR::casterMC, "_casterMC", {.end = true}},
        {&STAGE_HAIR::fallingCatalogMC, "_fallingCatalogMC"},
        {&STAGE_HAIR::ikumoBubbleMC, "_ikumoBubbleMC", {.end = true}},
        {&STAGE_HAIR::longHairEndMC, "_longHairEndMC"},
        {&STAGE_HAIR::mohikanEndMC, "_mohikanEndMC"},
        {&STAGE_HAIR::ahuroEndMC, "_ahuroEndMC"},
        {&STAGE_HAIR::clearEndMC, "_clearEndMC"},
        {&STAGE_HAIR::longHairEndShMC, "_longHairEndMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HAIR::mohikanEndShMC, "_mohikanEndMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HAIR::ahuroEndShMC, "_ahuroEndMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HAIR::clearEndShMC, "_clearEndMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HAIR::fadeClipMC, "_fadeMC"},
        {&STAGE_HAIR::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_HAIR::casterHitAreaMC, "_casterHitAreaMC"},
        {&STAGE_HAIR::photoHitAreaMC, "_photoHitAreaMC"},
        {&STAGE_HAIR::ahuroHairCatalogHitAreaMC, "_ahuroHairCatalogHitAreaMC"},
        {&STAGE_HAIR::mohikanHairCatalogHitAreaMC, "_mohikanHairCatalogHitAreaMC"},
        {&STAGE_HAIR::oityanHitAreaMC, "_oityanHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_HAIR_1", "ITEM_BMP_HAIR_2", "ITEM_BMP_HAIR_3", "ITEM_BMP_HAIR_4"},
     .sounds = {"SE_ZAWAZAWA", "SE_BARIKAN", "SE_PARM_KUDO", "SE_CASTER_MOVE", "SE_SANPATU", "SE_IKUMOU_SPLAY",
                "SE_HUKU_MEKURU"}}};

// Several labels may share a sound, as the three SE_SANPATU ones do. STOP_SE_BARIKAN is sent by
// fadeWork to cut the clippers off.
const StageSoundTable STAGE_HAIR::SOUND_TABLE = {
    {"SE_ZAWAZAWA", {StageSound::play("SE_ZAWAZAWA")}},
    {"SE_BARIKAN", {StageSound::play("SE_BARIKAN")}},
    {"SE_PARM_KUDO", {StageSound::play("SE_PARM_KUDO")}},
    {"SE_CASTER_MOVE", {StageSound::play("SE_CASTER_MOVE")}},
    {"SE_SANPATU", {StageSound::play("SE_SANPATU")}},
    {"SE_SANPATU_1", {StageSound::play("SE_SANPATU")}},
    {"SE_SANPATU_2", {StageSound::play("SE_SANPATU")}},
    {"SE_IKUMOU_SPLAY", {StageSound::play("SE_IKUMOU_SPLAY")}},
    {"SE_HUKU_MEKURU", {StageSound::play("SE_HUKU_MEKURU")}},
    {"STOP_SE_BARIKAN", {StageSound::stop("SE_BARIKAN")}},
};

STAGE_HAIR::STAGE_HAIR() { initItemArr(4); }

// Lays out the salon: the waiting poses are shown, while the clips of the four routes and their
// end scenes are put aside until a drop or a fade calls for them.
void STAGE_HAIR::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  shTaikiMC->setVisible(true);
  setStill(shTaikiMC);
  setPose(shTaikiMC, SH_CAPE);
  setLater(shLongHairMC);
  oityanNormalMC->setVisible(true);
  setStill(oityanNormalMC);
  setLater(oityanLongHairMC);
  setLater(oityanMohikanMC);
  setLater(oityanAhuroZenhanMC);
  setLater(oityanAhuroKohanMC);
  setLater(oityanPhotoMC);
  chairMC->setVisible(true);
  setStill(chairMC);
  rackMC->setVisible(true);
  setStill(rackMC);
  setPose(rackMC, RACK_WITH_AHURO);
  setWaiting(barberMC);

  // The wagon is visible but held still until onCaster plays it; its current frame later tells
  // onMohikanHairCatalog whether the way is free.
  casterMC->setVisible(true);
  setStill(casterMC);
  Tutility::_stopAllMovieClips(casterMC);
  pushAnimMC(casterMC);
  fallingCatalogMC->setVisible(true);
  setStill(fallingCatalogMC);

  // The foam stays as its own first frame left it: it shows itself once it plays to frame 25.
  setStill(ikumoBubbleMC);
  Tutility::_stopAllMovieClips(ikumoBubbleMC);
  pushAnimMC(ikumoBubbleMC);

  // Each end scene is set up as a whole, and the hero inside it separately, because resultWork
  // follows the inner clip and not the scene around it.
  for (auto& end : {longHairEndMC, mohikanEndMC, ahuroEndMC, clearEndMC}) setLater(end);
  for (auto& hero : {longHairEndShMC, mohikanEndShMC, ahuroEndShMC, clearEndShMC}) setStill(hero);
  setFade(fadeClipMC);

  addTapArea(shHitAreaMC, TAP_SH, true);
  addTapArea(casterHitAreaMC, TAP_CASTER, true);
  // Starts off because the photo is still under the cape; onSh turns it on. The fallen catalogue's
  // area below starts on even though the wagon is in front, and its handler does the checking.
  addTapArea(photoHitAreaMC, TAP_PHOTO, false);
  addTapArea(ahuroHairCatalogHitAreaMC, TAP_AHURO_HAIR_CATALOG, true);
  addTapArea(mohikanHairCatalogHitAreaMC, TAP_MOHIKAN_HAIR_CATALOG, true);
  // A target for drops and not for taps, so it gets no tap number and does not appear among the
  // listeners taken off in _remove.
  setDropArea(oityanHitAreaMC);
  setStill(oityanHitAreaMC);

  // The hero came with the long-hair catalogue; on a retry too.
  getNoPopItem(ITEM_NO_CATALOG_LONG);
}

void STAGE_HAIR::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_HAIR::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Taken on every tick but used in STEP_TAIKI alone; a tap made during a route or a fade has no
  // effect here.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_LONGHAIR_BUBBLE:
      // The route stays in this step until the hairdresser's clip reaches its cue. The step
      // current when the fade starts is the one fadeWork lists for this route.
      passLabel(oityanLongHairMC);
      if (onLabel(oityanLongHairMC, "FADE_START")) fadeStart();
      return;
    case STEP_LONGHAIR_KEKKA:
      resultWork(longHairEndShMC, "BAD1");
      return;

    case STEP_MOHIKAN_KEGARI:
      passLabel(oityanMohikanMC);
      if (onLabel(oityanMohikanMC, "FADE_START")) fadeStart();
      return;
    case STEP_MOHIKAN_KEGARI_KEKKA:
      resultWork(mohikanEndShMC, "BAD2");
      return;

    case STEP_AHURO_MACHINE_ZENHAN:
      // The perm is split over two clips. The second is shown and started in the tick that hides
      // the first, so no tick is left without a hairdresser. This half starts no fade, which is
      // why fadeWork lists the KOHAN step only.
      if (atLastFrame(oityanAhuroZenhanMC)) {
        oityanAhuroZenhanMC->setVisible(false);
        oityanAhuroKohanMC->setVisible(true);
        oityanAhuroKohanMC->play();
        changeAnimStat(STEP_AHURO_MACHINE_KOHAN);
      }
      return;
    case STEP_AHURO_MACHINE_KOHAN:
      passLabel(oityanAhuroKohanMC);
      // The perm machine has no cue of its own: its last frame starts the fade.
      if (atLastFrame(oityanAhuroKohanMC)) fadeStart();
      return;
    case STEP_AHURO_KEKKA:
      resultWork(ahuroEndShMC, "BAD3");
      return;

    case STEP_PHOTO_SANPATU:
      // The inner hairdresser exists only from frame 26 of the route's clip on.
      if (oityanPhotoMC->currentFrame() >= PHOTO_OITYAN_FRAME) {
        if (auto inner = oityanPhotoMC->find<rt::Clip>("_oityanMC")) passLabel(inner);
      }
      if (onLabel(oityanPhotoMC, "FADE_START")) fadeStart();
      return;
    case STEP_PHOTO_KEKKA:
      resultWork(clearEndShMC, "CLEAR1");
      return;

    // All three phases of the fade go to the same handler, whichever route led here.
    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      fadeWork();
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_SH: onSh(); break;
    case TAP_CASTER: onCaster(); break;
    case TAP_PHOTO: onPhoto(); break;
    case TAP_AHURO_HAIR_CATALOG: onAhuroHairCatalog(); break;
    case TAP_MOHIKAN_HAIR_CATALOG: onMohikanHairCatalog(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// First of two taps on the hero: this one lifts the cape and trades his area for the photo's, so
// that the next tap takes the photo.
void STAGE_HAIR::onSh() {
  soundControler("SE_HUKU_MEKURU");
  shHitAreaMC->setVisible(false);
  photoHitAreaMC->setVisible(true);
  shTaikiMC->gotoAndStop(SH_PHOTO_SHOWING);
}

// The area goes off at once, so the wagon is set moving a single time and a second tap cannot
// restart it.
void STAGE_HAIR::onCaster() {
  casterHitAreaMC->setVisible(false);
  Tutility::_playAllMovieClips(casterMC);
  soundControler("SE_CASTER_MOVE");
}

void STAGE_HAIR::onPhoto() {
  photoHitAreaMC->setVisible(false);
  shTaikiMC->gotoAndStop(SH_PHOTO_TAKEN);
  getItem(ITEM_NO_PHOTO);
}

// Hiding the area keeps the catalogue from being taken twice; the rack's second pose shows it
// gone.
void STAGE_HAIR::onAhuroHairCatalog() {
  ahuroHairCatalogHitAreaMC->setVisible(false);
  rackMC->gotoAndStop(RACK_EMPTY);
  getItem(ITEM_NO_CATALOG_AHURO);
}

// The wagon's frame is the only record of how far it has moved, so a tap while it is still rolling
// is ignored as well, and the player can simply tap again later.
void STAGE_HAIR::onMohikanHairCatalog() {
  // Still behind the wagon: the tap does nothing and the area stays.
  if (casterMC->currentFrame() < CASTER_OPEN_FRAME) return;
  mohikanHairCatalogHitAreaMC->setVisible(false);
  fallingCatalogMC->setVisible(false);
  getItem(ITEM_NO_CATALOG_MOHIKAN);
}

// Whichever item comes first decides the ending: startRoute leaves STEP_TAIKI, and from then on
// the first test refuses every further drop. No route depends on the other items having been
// found.
bool STAGE_HAIR::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  // The hairdresser takes every item of the stage; nothing else takes any.
  if (!dropOn(*item, oityanHitAreaMC)) return STAGE_BASE::hitCheck(item);

  switch (itemNumberOf(*item)) {
    case ITEM_NO_PHOTO:
      // The idle hairdresser is hidden in every case before the route's own clip takes his place;
      // otherwise two of them would be on screen.
      oityanNormalMC->setVisible(false);
      oityanPhotoMC->setVisible(true);
      Tutility::_playAllMovieClips(oityanPhotoMC);
      startRoute(4, STEP_PHOTO_SANPATU);
      return true;
    case ITEM_NO_CATALOG_AHURO:
      oityanNormalMC->setVisible(false);
      oityanAhuroZenhanMC->setVisible(true);
      oityanAhuroZenhanMC->play();
      startRoute(2, STEP_AHURO_MACHINE_ZENHAN);
      return true;
    case ITEM_NO_CATALOG_MOHIKAN:
      oityanNormalMC->setVisible(false);
      oityanMohikanMC->setVisible(true);
      oityanMohikanMC->play();
      startRoute(1, STEP_MOHIKAN_KEGARI);
      return true;
    case ITEM_NO_CATALOG_LONG:
      // The one route that replaces the hero as well, since his hair grows before the fade. The
      // foam is a third clip and has to be started along with the other two.
      shTaikiMC->setVisible(false);
      shLongHairMC->setVisible(true);
      shLongHairMC->play();
      oityanNormalMC->setVisible(false);
      oityanLongHairMC->setVisible(true);
      oityanLongHairMC->play();
      ikumoBubbleMC->play();
      startRoute(3, STEP_LONGHAIR_BUBBLE);
      return true;
    default:
      return STAGE_BASE::hitCheck(item);
  }
}

// Common tail of the four drops, called after the clips are running. Sticker numbers do not follow
// the endings: the long-hair route passes 3 but ends in BAD1, the mohican 1 and BAD2, the afro 2
// and BAD3, the photo 4 and CLEAR1.
void STAGE_HAIR::startRoute(int sticker, int step) {
  endFooterDown();
  if (main && main->pro) main->pro->setStickerStatGameScene(sticker);
  changeAnimStat(step);
}

void STAGE_HAIR::fadeWork() {
  // Every cut: the end scene at black, one delay tick, and as the black clears the salon's
  // murmur, the end scene playing and its result step.
  auto route = [this](int step, std::shared_ptr<rt::Clip> end, int next, std::function<void()> first = nullptr) {
    FadeRoute r;
    r.route = step;
    r.kind = FadeKind::DelayTick;
    // Runs while the screen is covered. The optional extra action comes first, and the end scene
    // is made visible but not yet played.
    r.atBlack = [end, first] {
      if (first) first();
      end->setVisible(true);
    };
    // The scene starts once the black has gone, so its opening is not lost behind the fade. The
    // step changes together with it, which hands the next tick to resultWork.
    r.cleared = [this, end, next] {
      soundControler("SE_ZAWAZAWA");
      Tutility::_playAllMovieClips(end);
      changeAnimStat(next);
    };
    return r;
  };
  // One entry for each step in _loop that calls fadeStart. A new route needs an entry here as well
  // as its own result step.
  fadeTick({
      route(STEP_LONGHAIR_BUBBLE, longHairEndMC, STEP_LONGHAIR_KEKKA),
      // The clippers would buzz on over the end scene.
      route(STEP_MOHIKAN_KEGARI, mohikanEndMC, STEP_MOHIKAN_KEGARI_KEKKA,
            [this] { soundControler("STOP_SE_BARIKAN"); }),
      route(STEP_AHURO_MACHINE_KOHAN, ahuroEndMC, STEP_AHURO_KEKKA),
      route(STEP_PHOTO_SANPATU, clearEndMC, STEP_PHOTO_KEKKA),
  });
}

// Reports on a label inside the hero's clip and not on its last frame, so an end scene without
// RESULT_START would never finish.
void STAGE_HAIR::resultWork(const std::shared_ptr<rt::Clip>& hero, const std::string& tag) {
  passLabel(hero);
  if (onLabel(hero, "RESULT_START")) gotoResult(tag);
}

// Stops the whole stage first, then takes the tap listeners off while the area members are still
// set, and releases the clips before the base class cleans up.
void STAGE_HAIR::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    for (auto& area : {shHitAreaMC, casterHitAreaMC, photoHitAreaMC, ahuroHairCatalogHitAreaMC,
                       mohikanHairCatalogHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  STAGE_BASE::_remove();
}
