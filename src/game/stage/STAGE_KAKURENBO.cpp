#include "game/stage/STAGE_KAKURENBO.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// Local stickers of the four hiding places.
constexpr int STICKER_MIZO = 1;
constexpr int STICKER_SEKIZO = 2;
constexpr int STICKER_KI = 3;
constexpr int STICKER_YOKYA = 4;

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_KAKURENBO> STAGE_KAKURENBO::CLIPS{
    {
        {&STAGE_KAKURENBO::shOpMC, "_shOpMC"},
        {&STAGE_KAKURENBO::shMizoKakureMC, "_shMizoKakureMC", {.labels = {"MIZO_HAZUSU"}, .end = true}},
        {&STAGE_KAKURENBO::shSekizoKakureMC, "_shSekizoKakureMC", {.end = true}},
        {&STAGE_KAKURENBO::shKiKakureMC, "_shKiKakureMC", {.end = true}},
        {&STAGE_KAKURENBO::shYokyaKakureMC, "_shYokyaKakureMC", {.end = true}},
        {&STAGE_KAKURENBO::yokyaOpMC, "_yokyaOpMC"},
        {&STAGE_KAKURENBO::yokyaBadRunMC, "_yokyaBadRunMC", {.end = true}},
        {&STAGE_KAKURENBO::yokyaClearRunMC, "_yokyaClearRunMC", {.end = true}},
        {&STAGE_KAKURENBO::kidoriOpMC, "_kidoriOpMC"},
        {&STAGE_KAKURENBO::galOpMC, "_galOpMC", {.end = true}},
        {&STAGE_KAKURENBO::treeHaMC, "_treeHaMC"},
        {&STAGE_KAKURENBO::sekizoShitaMC, "_sekizoShitaMC"},
        {&STAGE_KAKURENBO::sekizoUeMC, "_sekizoUeMC", {.end = true}},
        {&STAGE_KAKURENBO::mizoNormalMC, "_mizoNormalMC"},
        {&STAGE_KAKURENBO::mizoEndMC, "_mizoEndMC"},
        {&STAGE_KAKURENBO::sekizoEndMC, "_sekizoEndMC"},
        {&STAGE_KAKURENBO::kiEndMC, "_kiEndMC"},
        {&STAGE_KAKURENBO::clearEndMC, "_clearEndMC"},
        {&STAGE_KAKURENBO::clearShMC, "_clearEndMC._shMC", {.labels = {"RESULT_START"}, .end = true}},
        {&STAGE_KAKURENBO::fadeClipMC, "_fadeMC"},
        {&STAGE_KAKURENBO::sekizoHitAreaMC, "_sekizoHitAreaMC"},
        {&STAGE_KAKURENBO::mizoHitAreaMC, "_mizoHitAreaMC"},
        {&STAGE_KAKURENBO::kiHitAreaMC, "_kiHitAreaMC"},
        {&STAGE_KAKURENBO::ki2HitAreaMC, "_ki2HitAreaMC"},
        {&STAGE_KAKURENBO::yokyaHitAreaMC, "_yokyaHitAreaMC"},
    },
    {.sounds = {"SE_AZE_RUN", "SE_KARASU", "SE_KIERU_FADE", "SE_KINZOKU_HAZUSU", "SE_KUSA_KAKIWAKE", "SE_SHOGEKI"}}};

const StageSoundTable STAGE_KAKURENBO::SOUND_TABLE = {
    {"SE_AZE_RUN", {StageSound::play("SE_AZE_RUN")}},
    {"SE_KARASU", {StageSound::play("SE_KARASU")}},
    {"SE_KIERU_FADE", {StageSound::play("SE_KIERU_FADE")}},
    {"SE_KINZOKU_HAZUSU", {StageSound::play("SE_KINZOKU_HAZUSU")}},
    {"SE_KUSA_KAKIWAKE", {StageSound::play("SE_KUSA_KAKIWAKE")}},
    {"SE_SHOGEKI", {StageSound::play("SE_SHOGEKI")}},
    {"STOP_SE_AZE_RUN", {StageSound::stop("SE_AZE_RUN")}},
};

// Hide and seek needs no items; the bar stays down all play.
STAGE_KAKURENBO::STAGE_KAKURENBO() { initItemArr(1); }

void STAGE_KAKURENBO::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  auto shownStill = [](const std::shared_ptr<rt::Clip>& c) {
    c->setVisible(true);
    setStill(c);
  };

  setWaiting(shOpMC);
  for (auto& c : {shMizoKakureMC, shSekizoKakureMC, shKiKakureMC, shYokyaKakureMC}) setLater(c);
  setWaiting(yokyaOpMC);
  setLater(yokyaBadRunMC);
  setLater(yokyaClearRunMC);
  setWaiting(kidoriOpMC);
  setWaiting(galOpMC);
  shownStill(treeHaMC);
  shownStill(sekizoShitaMC);
  // The statue's head stands until its first tap knocks it aside.
  shownStill(sekizoUeMC);
  Tutility::_stopAllMovieClips(sekizoUeMC);
  pushAnimMC(sekizoUeMC);
  shownStill(mizoNormalMC);
  for (auto& end : {mizoEndMC, sekizoEndMC, kiEndMC, clearEndMC}) setLater(end);
  setStill(clearShMC);
  setFade(fadeClipMC);

  addTapArea(sekizoHitAreaMC, TAP_SEKIZO, true);
  addTapArea(mizoHitAreaMC, TAP_MIZO, true);
  addTapArea(kiHitAreaMC, TAP_KI, true);
  addTapArea(ki2HitAreaMC, TAP_KI, true);
  addTapArea(yokyaHitAreaMC, TAP_YOKYA, true);

  // The others run off to hide on every entry, a retry too.
  changeAnimStat(STEP_OP);
}

void STAGE_KAKURENBO::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

void STAGE_KAKURENBO::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      // The statue's head makes its noise while it tumbles.
      passLabel(sekizoUeMC);
      break;

    case STEP_OP:
      passLabel(kidoriOpMC);
      if (atLastFrame(galOpMC)) {
        changeAnimStat(STEP_TAIKI);
        soundControler("STOP_SE_AZE_RUN");
      }
      return;

    case STEP_YOKYA_RUN_MATI:
      passLabel(yokyaRunMC);
      if (atLastFrame(yokyaRunMC)) {
        // Back to the route step, so the fade knows which end scene to bring.
        changeAnimStat(oldAnimStat);
        fadeStart();
        soundControler("STOP_SE_AZE_RUN");
      }
      return;

    case STEP_SH_MIZOGAKURE:
      if (onLabel(shMizoKakureMC, "MIZO_HAZUSU")) {
        // He lifts the cover off the ditch.
        mizoNormalMC->setVisible(false);
        soundControler("SE_KINZOKU_HAZUSU");
      }
      if (atLastFrame(shMizoKakureMC)) startRun(yokyaBadRunMC);
      return;
    case STEP_SH_MIZOGAKURE_DELAY:
      crowWait("BAD1");
      return;

    case STEP_SH_SEKIZOGAKURE:
      if (atLastFrame(shSekizoKakureMC)) startRun(yokyaBadRunMC);
      return;
    case STEP_SH_SEKIZOGAKURE_DELAY:
      crowWait("BAD2");
      return;

    case STEP_SH_KIGAKURE:
      passLabel(shKiKakureMC);
      if (atLastFrame(shKiKakureMC)) startRun(yokyaBadRunMC);
      return;
    case STEP_SH_KIGAKURE_DELAY:
      crowWait("BAD3");
      return;

    case STEP_SH_YOKYAGAKURE:
      passLabel(shYokyaKakureMC);
      if (atLastFrame(shYokyaKakureMC)) {
        // He runs along right behind the seeker, inside the seeker's run.
        shYokyaKakureMC->setVisible(false);
        startRun(yokyaClearRunMC);
      }
      return;
    case STEP_SH_YOKYAGAKURE_DELAY:
      endAtResultStart(clearShMC, "CLEAR1");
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
    case TAP_SEKIZO: onSekizo(); break;
    case TAP_MIZO: onMizo(); break;
    case TAP_KI: onKi(); break;
    case TAP_YOKYA: onYokya(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

void STAGE_KAKURENBO::onSekizo() {
  // While the head still tumbles the statue takes no tap.
  if (sekizoUeMC->isPlaying()) return;
  if (sekizoTapFlg == 0) {
    // The first tap only knocks the head aside; the hero is still waiting.
    sekizoTapFlg = 1;
    Tutility::_playAllMovieClips(sekizoUeMC);
    return;
  }
  sekizoHitAreaMC->setVisible(false);
  hide(shSekizoKakureMC, STICKER_SEKIZO, STEP_SH_SEKIZOGAKURE);
}

void STAGE_KAKURENBO::onMizo() { hide(shMizoKakureMC, STICKER_MIZO, STEP_SH_MIZOGAKURE); }

void STAGE_KAKURENBO::onKi() { hide(shKiKakureMC, STICKER_KI, STEP_SH_KIGAKURE); }

void STAGE_KAKURENBO::onYokya() { hide(shYokyaKakureMC, STICKER_YOKYA, STEP_SH_YOKYAGAKURE); }

void STAGE_KAKURENBO::hide(const std::shared_ptr<rt::Clip>& hiding, int sticker, int step) {
  // No item bar to send down: the stage never raised it.
  shOpMC->setVisible(false);
  hiding->setVisible(true);
  hiding->play();
  if (main && main->pro) main->pro->setStickerStatGameScene(sticker);
  changeAnimStat(step);
}

void STAGE_KAKURENBO::startRun(const std::shared_ptr<rt::Clip>& run) {
  yokyaOpMC->setVisible(false);
  yokyaRunMC = run;
  showAndPlay(yokyaRunMC);
  changeAnimStat(STEP_YOKYA_RUN_MATI);
}

void STAGE_KAKURENBO::crowWait(const std::string& tag) {
  if (waitTickSoundingEverySecond(3, "SE_KARASU")) gotoResult(tag);
}

void STAGE_KAKURENBO::raiseStatue() {
  for (auto& c : {sekizoUeMC, sekizoShitaMC, fadeClipMC}) addChild(c);
}

void STAGE_KAKURENBO::fadeWork() {
  // Every hiding place: its end scene comes at black, one delay tick, and it plays as the
  // black clears. Nothing of the park is hidden: the end scenes cover it.
  auto route = [this](int step, std::shared_ptr<rt::Clip> end, int next, std::function<void()> atBlack,
                      std::function<void()> sounds) {
    FadeRoute r;
    r.route = step;
    r.kind = FadeKind::DelayTick;
    r.atBlack = [end, atBlack] {
      end->setVisible(true);
      if (atBlack) atBlack();
    };
    // The end scene was stopped at black with everything else: its whole tree plays on
    // (the CLEAR scene's hero carries the cue of the result).
    r.cleared = [this, end, next, sounds] {
      Tutility::_playAllMovieClips(end);
      if (sounds) sounds();
      changeAnimStat(next);
    };
    return r;
  };
  auto crow = [this] { soundControler("SE_KARASU"); };
  fadeTick({
      route(STEP_SH_MIZOGAKURE, mizoEndMC, STEP_SH_MIZOGAKURE_DELAY, [this] { raiseStatue(); }, crow),
      route(STEP_SH_SEKIZOGAKURE, sekizoEndMC, STEP_SH_SEKIZOGAKURE_DELAY, [this] { raiseStatue(); }, crow),
      route(STEP_SH_KIGAKURE, kiEndMC, STEP_SH_KIGAKURE_DELAY, nullptr,
            [this] {
              soundControler("SE_KUSA_KAKIWAKE");
              soundControler("SE_KARASU");
            }),
      route(STEP_SH_YOKYAGAKURE, clearEndMC, STEP_SH_YOKYAGAKURE_DELAY, nullptr, nullptr),
  });
}

bool STAGE_KAKURENBO::hitCheck(const std::shared_ptr<ItemMC>&) {
  // Nothing in the park takes an item.
  return false;
}

void STAGE_KAKURENBO::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager) {
    for (auto& area : {sekizoHitAreaMC, mizoHitAreaMC, kiHitAreaMC, ki2HitAreaMC, yokyaHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  releaseClips();
  yokyaRunMC.reset();
  STAGE_BASE::_remove();
}
