/*
 * Runs a hospital room as a step machine in which taps and drops start scenes only from
 * STEP_TAIKI, and each scene either returns there or ends in a result. Reading the manga, watching
 * TV and calling the nurse too often give BAD1, BAD2 and BAD3. For CLEAR1 the plate paper must be
 * knocked down and picked up, the curtain opened, the blanket moved and the paper dropped on the
 * friends. The curtain and blanket flags, together with the playing state of their clips, decide
 * when that drop counts. Manga and TV pass through fadeWork, while the clear scene slides the view
 * to tile 2.
 */
#include "game/stage/STAGE_HOSPITAL.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// The window of the hero's room by day and by night.
constexpr int WINDOW_DAY = 1;
// Both values are frame numbers handed to gotoAndStop on windowShMC, so they have to follow the
// frame order of that clip.
constexpr int WINDOW_NIGHT = 2;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_HOSPITAL> STAGE_HOSPITAL::CLIPS{
    {
        {&STAGE_HOSPITAL::shNormalMC, "_shNormalMC"},
        {&STAGE_HOSPITAL::shMangaReadMC, "_shMangaReadMC"},
        {&STAGE_HOSPITAL::shTvLookMC, "_shTvLookMC"},
        {&STAGE_HOSPITAL::shNurseCallNormalMC, "_shNurseCallNormalMC"},
        {&STAGE_HOSPITAL::shNurseCallIkariMC, "_shNurseCallIkariMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HOSPITAL::shClearMC, "_shClearMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HOSPITAL::yokyaNormalMC, "_yokyaNormalMC"},
        {&STAGE_HOSPITAL::kidoriNormalMC, "_kidoriNormalMC"},
        {&STAGE_HOSPITAL::yokyaPlateMC, "_yokyaPlateMC", {.labels = {"PANEL_MIGI_MOVE"}, .end = true}},
        {&STAGE_HOSPITAL::kidoriPlateMC, "_kidoriPlateMC"},
        {&STAGE_HOSPITAL::yokyaKidoriClearMC, "_yokyaKidoriClearMC"},
        {&STAGE_HOSPITAL::otherNormalMC, "_otherNormalMC"},
        {&STAGE_HOSPITAL::nurseNormalMC, "_nurseNormalMC", {.end = true}},
        {&STAGE_HOSPITAL::nurseIkariMC, "_nurseIkariMC", {.end = true}},
        {&STAGE_HOSPITAL::nurseCallMC, "_nurseCallMC"},
        {&STAGE_HOSPITAL::curtainOtherMC, "_curtainOtherMC", {.end = true}},
        {&STAGE_HOSPITAL::mohuOtharMC, "_mohuOtharMC", {.end = true}},
        {&STAGE_HOSPITAL::tvZenhanAnimMC, "_tvZenhanAnimMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_HOSPITAL::tvKohanAnimMC, "_tvKohanAnimMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_HOSPITAL::plateOtherFakeMC, "_plateOtherFakeMC", {.end = true}},
        {"_plateOtherFakeMC.kamioti"},
        {&STAGE_HOSPITAL::plateOtherMC, "_plateOtherMC"},
        {&STAGE_HOSPITAL::mangaMC, "_mangaMC"},
        {&STAGE_HOSPITAL::windowShMC, "_windowShMC"},
        {&STAGE_HOSPITAL::yoruFilterMC, "_yoruFilterMC"},
        {&STAGE_HOSPITAL::bedShMC, "_bedShMC"},
        {&STAGE_HOSPITAL::bedOtherMC, "_bedOtherMC"},
        {&STAGE_HOSPITAL::tableShMC, "_tableShMC"},
        {&STAGE_HOSPITAL::tableOtherMC, "_tableOtherMC"},
        {&STAGE_HOSPITAL::curtainShMC, "_curtainShMC"},
        {&STAGE_HOSPITAL::plateShMC, "_plateShMC"},
        {&STAGE_HOSPITAL::haikeiSikiriMC, "_haikeiSikiriMC"},
        {&STAGE_HOSPITAL::fadeClipMC, "_fadeMC"},
        {&STAGE_HOSPITAL::mangaHitAreaMC, "_mangaHitAreaMC"},
        {&STAGE_HOSPITAL::plateOtherHitAreaMC, "_plateOtherHitAreaMC"},
        {&STAGE_HOSPITAL::platePaperHitAreaMC, "_platePaperHitAreaMC"},
        {&STAGE_HOSPITAL::tvHitAreaMC, "_tvHitAreaMC"},
        {&STAGE_HOSPITAL::curtainOtherHitAreaMC, "_curtainOtherHitAreaMC"},
        {&STAGE_HOSPITAL::mohuHitAreaMC, "_mohuHitAreaMC"},
        {&STAGE_HOSPITAL::nurseCallHitAreaMC, "_nurseCallHitAreaMC"},
        {&STAGE_HOSPITAL::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_HOSPITAL::friendHitAreaMC, "_friendHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_HOSPITAL_1", "ITEM_BMP_HOSPITAL_2"},
     .sounds = {"SE_TV", "SE_CHIME_HOSPITAL", "SE_CURTAIN_OPEN", "SE_HUTON_DOKERU", "SE_PERA"}}};

const StageSoundTable STAGE_HOSPITAL::SOUND_TABLE = {
    {"SE_TV", {StageSound::play("SE_TV")}},
    {"SE_CHIME_HOSPITAL", {StageSound::play("SE_CHIME_HOSPITAL")}},
    {"SE_CURTAIN_OPEN", {StageSound::play("SE_CURTAIN_OPEN")}},
    {"SE_HUTON_DOKERU", {StageSound::play("SE_HUTON_DOKERU")}},
    {"SE_PERA", {StageSound::play("SE_PERA")}},
};

// Two items, the manga and the plate paper, matching the two ITEM_BMP_HOSPITAL bitmaps.
STAGE_HOSPITAL::STAGE_HOSPITAL() { initItemArr(2); }

void STAGE_HOSPITAL::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;

  // Shown, touch off, its tree stopped, registered for pauses: things that move only when told.

  // The hero rests as placed, outside the pause registry.
  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  setLater(shMangaReadMC);
  setLater(shTvLookMC);
  setLater(shNurseCallNormalMC);
  setLater(shNurseCallIkariMC);
  setLater(shClearMC);
  // The friends are set up unseen here; onCurtainOther shows them without starting them, and
  // onMohuOther sets them moving.
  setLater(yokyaNormalMC);
  setLater(kidoriNormalMC);
  setLater(yokyaPlateMC);
  setLater(kidoriPlateMC);
  setLater(yokyaKidoriClearMC);
  otherNormalMC->setVisible(true);
  setStill(otherNormalMC);
  setLater(nurseNormalMC);
  setLater(nurseIkariMC);
  setStanding(nurseCallMC);
  setStanding(curtainOtherMC);
  setStanding(mohuOtharMC);
  setStanding(tvZenhanAnimMC);
  setLater(tvKohanAnimMC);
  // The fake plate is the one seen at first. The real plateOtherMC stays hidden until onPlatePaper
  // takes the fallen paper away.
  setStanding(plateOtherFakeMC);
  plateOtherMC->setVisible(false);
  setStill(plateOtherMC);
  mangaMC->setVisible(true);
  setStill(mangaMC);
  windowShMC->setVisible(true);
  setStill(windowShMC);
  windowShMC->gotoAndStop(WINDOW_DAY);
  yoruFilterMC->setVisible(false);
  setStill(yoruFilterMC);
  for (auto& c : {bedShMC, bedOtherMC, tableShMC, tableOtherMC, curtainShMC, plateShMC, haikeiSikiriMC}) {
    c->setVisible(true);
    setStill(c);
  }

  // The last argument tells whether the area can be tapped from the start. The paper's area waits
  // for the end of its fall and the blanket's for the opening of the curtain.
  addTapArea(mangaHitAreaMC, TAP_MANGA, true);
  addTapArea(plateOtherHitAreaMC, TAP_PLATE_OTHER, true);
  addTapArea(platePaperHitAreaMC, TAP_PLATE_PAPER, false);
  addTapArea(tvHitAreaMC, TAP_TV, true);
  addTapArea(curtainOtherHitAreaMC, TAP_CURTAIN_OTHER, true);
  addTapArea(mohuHitAreaMC, TAP_MOHU_OTHER, false);
  addTapArea(nurseCallHitAreaMC, TAP_NURSE_CALL, true);
  // The hero takes drops while shown; the friends' area only ever serves as a drop target.
  shHitAreaMC->setVisible(true);
  setStill(shHitAreaMC);
  setDropArea(friendHitAreaMC);
  setStill(friendHitAreaMC);
  setFade(fadeClipMC);

  changeAnimStat(STEP_TAIKI);
}

void STAGE_HOSPITAL::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_HOSPITAL::_loop() {
  if (!isBuilt()) return;
  mcMove();
  // Read in every step, but only STEP_TAIKI breaks out to the tap switch below, so taps made
  // during a scene have no effect.
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // The friends' chatter sounds from their own frames, also while they wait unseen.
      passLabel(yokyaNormalMC);
      break;

    // The paper can be picked up only after it has landed. Until then the step holds back all
    // other taps and drops as well.
    case STEP_PLATE_FALL:
      if (atLastFrame(plateOtherFakeMC)) {
        platePaperHitAreaMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_SH_MANGA_READ:
      // Entering the fade past fps, the swap comes on the first black tick.
      if (waitTick(2)) fadeStart();
      return;

    // The test for equality makes the result call on one tick only, even if the step goes on
    // running. It needs delayCnt to be below SHOTO_TICKS on entry.
    case STEP_SH_MANGA_READ_SHOTO:
      if (++delayCnt == SHOTO_TICKS) gotoResult("BAD1");
      return;

    case STEP_SH_TV_ZENHAN:
      passLabel(tvZenhanAnimMC);
      if (onLabel(tvZenhanAnimMC, "FADE_START")) fadeStart();
      return;

    case STEP_SH_TV_KOHAN:
      if (onLabel(tvKohanAnimMC, "RESULT_START")) gotoResult("BAD2");
      return;

    // The same limit as in onNurseCall splits the two visits. Below it the nurse's clip runs out,
    // the hero and the move buttons come back and play goes on; from it on there is no way back to
    // idle, only the wait for RESULT_START.
    case STEP_NURSE_CALL:
      passLabel(nurseCallMC);
      if (nurseCallNum >= NURSE_CALL_IKARI) {
        if (onLabel(shNurseCallIkariMC, "RESULT_START")) gotoResult("BAD3");
      } else if (atLastFrame(nurseActiveMC)) {
        nurseActiveMC->setVisible(false);
        moveBtnVisible(true);
        shActiveMC->setVisible(false);
        shNormalMC->setVisible(true);
        changeAnimStat(STEP_TAIKI);
      }
      return;

    // The slide begins on a label in the friend's clip, so the view moves in time with the
    // picture. Changing the step at once keeps moveTileRight from being called a second time.
    case STEP_PLATE_WATASARETA:
      if (onLabel(yokyaPlateMC, "PANEL_MIGI_MOVE")) {
        moveTileRight();
        changeAnimStat(STEP_PLATE_MOVE);
      }
      return;

    case STEP_PLATE_MOVE:
      // Once the view has followed the friends to tile 2.
      if (tileMoveFlg == 0) {
        shNormalMC->setVisible(false);
        showAndPlay(shClearMC);
        hideAndStop(yokyaPlateMC);
        hideAndStop(kidoriPlateMC);
        showAndPlay(yokyaKidoriClearMC);
        // The end of the slide brought tile 2's buttons back.
        moveBtnVisible(false);
        changeAnimStat(STEP_PLATE_CLEAR);
      }
      return;

    case STEP_PLATE_CLEAR:
      endAtResultStart(shClearMC, "CLEAR1");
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
    case TAP_MANGA: onManga(); break;
    case TAP_PLATE_OTHER: onPlateOther(); break;
    case TAP_PLATE_PAPER: onPlatePaper(); break;
    case TAP_TV: onTv(); break;
    case TAP_CURTAIN_OTHER: onCurtainOther(); break;
    case TAP_MOHU_OTHER: onMohuOther(); break;
    case TAP_NURSE_CALL: onNurseCall(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// Picture and tap area go together, so the manga can be taken once only.
void STAGE_HOSPITAL::onManga() {
  mangaHitAreaMC->setVisible(false);
  mangaMC->setVisible(false);
  getItem(ITEM_NO_MANGA);
}

void STAGE_HOSPITAL::onPlateOther() {
  plateOtherHitAreaMC->setVisible(false);
  Tutility::_playAllMovieClips(plateOtherFakeMC);
  soundControler("SE_PERA");
  changeAnimStat(STEP_PLATE_FALL);
}

// The area, shown at the end of the fall, is hidden again so that the paper is taken once. It can
// be taken before the curtain is opened; the order is checked only when it is dropped.
void STAGE_HOSPITAL::onPlatePaper() {
  platePaperHitAreaMC->setVisible(false);
  plateOtherFakeMC->setVisible(false);
  plateOtherMC->setVisible(true);
  getItem(ITEM_NO_PLATE);
}

// A tap alone starts this ending, without an item, and there is no way back. Footer and move
// buttons go away because the scene runs on to BAD2.
void STAGE_HOSPITAL::onTv() {
  tvHitAreaMC->setVisible(false);
  shNormalMC->setVisible(false);
  showAndPlay(shTvLookMC);
  Tutility::_playAllMovieClips(tvZenhanAnimMC);
  moveBtnVisible(false);
  queueSticker(4);
  endFooterDown();
  changeAnimStat(STEP_SH_TV_ZENHAN);
}

void STAGE_HOSPITAL::onCurtainOther() {
  // Set at the tap, while the curtain is still moving. Code that needs it fully open must also ask
  // isPlaying, as onMohuOther and hitCheck do.
  curtainOpenFlg = 1;
  curtainOtherHitAreaMC->setVisible(false);
  mohuHitAreaMC->setVisible(true);
  // The friends sit still behind it until the blanket moves.
  yokyaNormalMC->setVisible(true);
  kidoriNormalMC->setVisible(true);
  soundControler("SE_CURTAIN_OPEN");
  curtainOtherMC->play();
}

void STAGE_HOSPITAL::onMohuOther() {
  // The curtain must be fully open first; the area stays for a later tap.
  if (curtainOtherMC->isPlaying()) return;
  mohuOpenFlg = 1;
  mohuHitAreaMC->setVisible(false);
  Tutility::_playAllMovieClips(mohuOtharMC);
  Tutility::_playAllMovieClips(yokyaNormalMC);
  Tutility::_playAllMovieClips(kidoriNormalMC);
  queueSticker(1);
  soundControler("SE_HUTON_DOKERU");
}

// The call is counted before the limit is tested, so the tap that reaches it is already the angry
// one: with nurseCallNum at NURSE_CALL_IKARI - 1, this tap raises it to NURSE_CALL_IKARI and picks
// the angry clips. The chosen pair is kept in shActiveMC and nurseActiveMC for _loop to put away.
void STAGE_HOSPITAL::onNurseCall() {
  ++nurseCallNum;
  nurseCallMC->play();
  shNormalMC->setVisible(false);
  if (nurseCallNum >= NURSE_CALL_IKARI) {
    shActiveMC = shNurseCallIkariMC;
    nurseActiveMC = nurseIkariMC;
    queueSticker(2);
    endFooterDown();
  } else {
    shActiveMC = shNurseCallNormalMC;
    nurseActiveMC = nurseNormalMC;
  }
  // Each call plays its visit from the start.
  for (auto& c : {shActiveMC, nurseActiveMC}) {
    // After an earlier visit the nurse's clip stands on its last frame. Without the rewind,
    // atLastFrame in STEP_NURSE_CALL could end the new visit before it is seen.
    c->gotoAndStop(1);
    showAndPlay(c);
  }
  moveBtnVisible(false);
  changeAnimStat(STEP_NURSE_CALL);
}

// Returns true when the drop has started a scene. A miss, or a plate dropped too early, goes on to
// the base class; outside the idle step the answer is false.
bool STAGE_HOSPITAL::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  switch (itemNumberOf(*item)) {
    case ITEM_NO_MANGA:
      if (dropOn(*item, shHitAreaMC)) {
        shNormalMC->setVisible(false);
        showAndPlay(shMangaReadMC);
        // The reading time must be counted from zero, whatever an earlier wait left in the
        // counter.
        delayCnt = 0;
        endFooterDown();
        moveBtnVisible(false);
        queueSticker(3);
        changeAnimStat(STEP_SH_MANGA_READ);
        return true;
      }
      break;
    // The two flags tell that curtain and blanket were tapped, the two isPlaying tests that both
    // have come to rest. With both flags at 1 but the blanket still sliding, the drop is refused
    // and can be tried again.
    case ITEM_NO_PLATE:
      // Only once they can see it is not their friend in that bed.
      if (curtainOpenFlg == 1 && mohuOpenFlg == 1 && !curtainOtherMC->isPlaying() && !mohuOtharMC->isPlaying() &&
          dropOn(*item, friendHitAreaMC)) {
        hideAndStop(yokyaNormalMC);
        hideAndStop(kidoriNormalMC);
        showAndPlay(yokyaPlateMC);
        showAndPlay(kidoriPlateMC);
        endFooterDown();
        queueSticker(5);
        moveBtnVisible(false);
        changeAnimStat(STEP_PLATE_WATASARETA);
        return true;
      }
      break;
    default:
      break;
  }
  return STAGE_BASE::hitCheck(item);
}

// Without a main or pro object the sticker is skipped and the scene goes on.
void STAGE_HOSPITAL::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// Called at black by both fading endings, so the change from day to night is not seen. Nothing
// here turns it back to day.
void STAGE_HOSPITAL::nightFalls() {
  windowShMC->gotoAndStop(WINDOW_NIGHT);
  yoruFilterMC->setVisible(true);
}

// Each route carries the step that called fadeStart; a further fading scene needs its own route in
// the list given to fadeTick. The atBlack part changes the picture, and cleared sets the step that
// waits for the result.
void STAGE_HOSPITAL::fadeWork() {
  FadeRoute manga;
  manga.route = STEP_SH_MANGA_READ;
  manga.kind = FadeKind::BlackPause;
  manga.atBlack = [this] {
    // He reads on into the night.
    Tutility::_playAllMovieClips(shMangaReadMC);
    nightFalls();
  };
  manga.cleared = [this] { changeAnimStat(STEP_SH_MANGA_READ_SHOTO); };

  FadeRoute tv;
  tv.route = STEP_SH_TV_ZENHAN;
  tv.kind = FadeKind::BlackPause;
  tv.atBlack = [this] {
    tvZenhanAnimMC->setVisible(false);
    tvKohanAnimMC->setVisible(true);
    // The screen's flicker inside runs on under the black; the clip itself waits on frame 1.
    Tutility::_playAllMovieClips(tvKohanAnimMC);
    // This must follow the call that plays the whole tree; the other way round the clip itself
    // would run too, and its RESULT_START could pass before STEP_SH_TV_KOHAN watches for it.
    tvKohanAnimMC->gotoAndStop(1);
    nightFalls();
  };
  tv.cleared = [this] {
    Tutility::_playAllMovieClips(tvKohanAnimMC);
    changeAnimStat(STEP_SH_TV_KOHAN);
  };
  fadeTick({manga, tv});
}

// Takes the click listeners off the same seven areas that _start registered, which must come
// before releaseClips, while the area pointers are still held. The null test lets a stage whose
// clips were never bound pass through.
void STAGE_HOSPITAL::_remove() {
  if (main && main->myClickManager) {
    for (auto& area : {mangaHitAreaMC, plateOtherHitAreaMC, platePaperHitAreaMC, tvHitAreaMC, curtainOtherHitAreaMC,
                       mohuHitAreaMC, nurseCallHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  // These two are second owners of clips and do not appear in CLIPS, so they are let go by hand;
  // otherwise they would keep the last visit's clips alive.
  for (auto* ref : {&shActiveMC, &nurseActiveMC}) ref->reset();
  STAGE_BASE::_remove();
}
