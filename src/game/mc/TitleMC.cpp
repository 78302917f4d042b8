/*
 * Drives the title screen as a per-frame state machine over art found by name. A button press just
 * sets mouseFlg, and the next _loop takes it. animStat decides what a frame does: wait for
 * presses, fade out into the first stage, or play the entrance that follows tutorialEnd, in which
 * the logo rises, the hero finishes and the band and buttons appear. Delays are counted in calls,
 * so the owner must call _loop once per frame.
 */
#include "game/mc/TitleMC.h"

#include <cmath>

#include "game/common/MyUtil.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/pop/LineAtPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/system/AdManager.h"
#include "game/system/ButtonManager.h"
#include "game/system/SceneController.h"
#include "runtime/asset_needs.h"
#include "runtime/log.h"

namespace {

const rt::AssetNeeds kNeeds{{
    .symbol = TitleMC::SYMBOL,
    .paths = {"_shMC", "_shMC._shadowMC", "_titleMC", "_obiMC", "_haikeiMC", "_whiteBackMC", "_chairMC", "_tableMC",
              "_windowMC", "_stageHaikeiMC", "_startBtn", "_startBtn._animMC", "_priBtn", "_lineAtBtn"},
    .labels = {},
    .bitmaps = {},
    .sounds = {"SE_CHAIM_LONG", "SE_START_BTN", "SE_BUTTON", "BGM_MAIN"},
    .owner = "TitleMC",
}};

// Alphas move in whole steps of 0.05, so twenty steps land exactly on 0 or 1 and the
// "reached 0" and "passed 1" tests come on the frame they should. Not clamped: the band's
// fade-in ends on the step that passes 1.
void stepAlpha(rt::DisplayObject* o, int steps) {
  if (!o) return;
  // Rounding to twentieths first keeps floating-point error from building up: 0.75 becomes 15, one
  // step down makes it 14, and 0.7 is stored.
  o->setAlpha(double(std::lround(o->alpha() * 20) + steps) / 20.0);
}

}  // namespace

std::shared_ptr<TitleMC> TitleMC::create() {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(SYMBOL)) {
    rt::logMessage("TitleMC: the library has no symbol " + SYMBOL);
    return nullptr;
  }
  lib.registerClass<TitleMC>(SYMBOL);
  auto title = lib.createAs<TitleMC>(SYMBOL);
  // listen is called nowhere else, so a TitleMC constructed directly has no button handlers.
  if (title) title->listen();
  return title;
}

TitleMC::TitleMC() : main(Main::getInstance()) {
  shMC = find<rt::Clip>("_shMC");
  shadowMC = find<rt::Clip>("_shMC._shadowMC");
  titleMC = find<rt::Clip>("_titleMC");
  obiMC = find<rt::Clip>("_obiMC");
  haikeiMC = find<rt::Clip>("_haikeiMC");
  whiteBackMC = find<rt::Clip>("_whiteBackMC");
  chairMC = find<rt::Clip>("_chairMC");
  tableMC = find<rt::Clip>("_tableMC");
  windowMC = find<rt::Clip>("_windowMC");
  stageHaikeiMC = find<rt::Clip>("_stageHaikeiMC");
  startBtn = find<rt::Clip>("_startBtn");
  startAnimMC = find<rt::Clip>("_startBtn._animMC");
  priBtn = find<rt::Clip>("_priBtn");
  lineAtBtn = find<rt::Clip>("_lineAtBtn");

  // A getStdY of -80, for example, moves both bottom buttons down by 80. Without Main or pro the
  // shift stays 0 and they keep their y from the art.
  if (main && main->pro) saHeight = -main->pro->getStdY();

  Tutility::toEnabled(shMC, false);
  Tutility::toEnabled(titleMC, false);
  Tutility::toEnabled(obiMC, false);
  if (whiteBackMC) whiteBackMC->setVisible(false);
  Tutility::toEnabled(whiteBackMC, false);
  Tutility::toEnabled(chairMC, false);
  Tutility::toEnabled(tableMC, false);
  Tutility::_stopAllMovieClips(windowMC);
  Tutility::toEnabled(windowMC, false);
  // The bottom buttons keep to the bottom edge of a tall screen.
  if (priBtn) priBtn->setY(priBtn->y() + saHeight);
  if (lineAtBtn) lineAtBtn->setY(lineAtBtn->y() + saHeight);
}

void TitleMC::listen() {
  if (!main || !main->buttonManager) return;
  auto to = [this](void (TitleMC::*fn)(const rt::PointerEvent&)) { return MyClick::handler(this, fn); };
  ButtonManager& bm = *main->buttonManager;
  if (startAnimMC) {
    bm.addEventListenerDownUp(startAnimMC, to(&TitleMC::onStart), 0.9);
    // The start's own sound comes from _loop: a chime on first launch, the start sound later.
    bm.changeSoundEfect(startAnimMC, "");
  }
  if (priBtn) {
    bm.addEventListenerDownUp(priBtn, to(&TitleMC::onPri), 0.9);
    bm.changeSoundEfect(priBtn, "SE_BUTTON");
  }
  if (lineAtBtn) {
    bm.addEventListenerDownUp(lineAtBtn, to(&TitleMC::onLineAt), 0.9);
    bm.changeSoundEfect(lineAtBtn, "SE_BUTTON");
  }
}

bool TitleMC::tutorialFlg() const { return main && main->pro && main->pro->getTutorialFlg(); }

int TitleMC::fps() const { return main ? main->fps : 24; }

void TitleMC::titleTutorialSet() {
  if (!tutorialFlg()) return;
  // The first-launch look: the hero stands still, only his shadow breathes.
  Tutility::_stopAllMovieClips(shMC);
  // The shadow sits inside shMC, so it is started after the stop above, which would otherwise halt
  // it too.
  if (shadowMC) shadowMC->play();
  if (titleMC) titleMC->setY(TUTORIAL_LOGO_Y);
  Tutility::_playAllMovieClips(titleMC);
  if (haikeiMC) haikeiMC->setAlpha(0.7);
  if (whiteBackMC) {
    whiteBackMC->setVisible(true);
    whiteBackMC->setAlpha(0.75);
  }
}

void TitleMC::_loop() {
  // Taken and cleared before the state is looked at, so a press acts at most once, and one latched
  // during a fade or delay is dropped instead of firing later.
  const int flg = mouseFlg;
  mouseFlg = 0;

  switch (animStat) {
    case STEP_EMD:
      return;
    case STEP_TAIKI:
      // The hero is held still while one of these ads is displayed. shStopFlg remembers that stop,
      // so he is restarted just once afterwards. The first-launch look is left out because he
      // stands still there anyway.
      if (!tutorialFlg() && main && main->adManager) {
        AdManager& ad = *main->adManager;
        if (ad._is_disp_interAdMC() || ad._is_disp_jishaWall() || ad._is_disp_jishaZengamen()) {
          Tutility::_stopAllMovieClips(shMC);
          shStopFlg = 1;
        } else if (shStopFlg == 1) {
          Tutility::_playAllMovieClips(shMC);
          shStopFlg = 0;
        }
      }
      break;
    case STEP_KESI_DELAY:
      // From full alpha the logo takes twenty frames to reach 0; the backdrop at 0.7 and the white
      // sheet at 0.75 need 14 and 15. The logo alone ends the step.
      tutorialAlpha(1);
      if (!titleMC || titleMC->alpha() <= 0) {
        delayCnt = 0;
        animStat = STEP_DELAY;
      }
      return;
    case STEP_DELAY:
      // At 24 frames per second this waits 36 frames. STEP_EMD makes the scene change a single
      // event, and the stage number is set first so that it is in place when the new scene starts.
      if (++delayCnt >= int(fps() * 1.5)) {
        animStat = STEP_EMD;
        if (main && main->pro) main->pro->setStageSelectNo(1);
        if (main && main->sceneController) main->sceneController->toScene<GameScene>();
      }
      return;
    case STEP_TUTO_DELAY:
      if (++delayCnt >= fps()) animStat = STEP_TITLE_MOVE;
      return;
    case STEP_TITLE_MOVE:
      // From 306 in steps of 7 the logo is at 5 after 43 frames; the 44th takes it to -2, and it
      // is put back to exactly 0.
      if (titleMC) titleMC->setY(titleMC->y() - LOGO_RISE);
      if (!titleMC || titleMC->y() < 0) {
        if (titleMC) titleMC->setY(0);
        Tutility::_playAllMovieClips(shMC);
        Tutility::_playAllMovieClips(titleMC);
        Tutility::_playAllMovieClips(startBtn);
        animStat = STEP_SH_DELAY;
      }
      return;
    case STEP_SH_DELAY:
      // Advances only while the hero stands on his last frame, so he finishes first.
      if (shMC && shMC->currentFrame() == shMC->totalFrames()) {
        // From 0 the band stands at 1 after twenty steps, which does not pass the test below. The
        // 21st makes it 1.05, all four are set back to 1, and the buttons that tutorialSet
        // switched off take touches again.
        for (auto* o : {obiMC.get(), startBtn.get(), priBtn.get(), lineAtBtn.get()}) stepAlpha(o, 1);
        if (!obiMC || obiMC->alpha() > 1) {
          for (auto* o : {obiMC.get(), startBtn.get(), priBtn.get(), lineAtBtn.get()})
            if (o) o->setAlpha(1);
          Tutility::toEnabled(startBtn, true);
          Tutility::toEnabled(priBtn, true);
          Tutility::toEnabled(lineAtBtn, true);
          animStat = STEP_TAIKI;
        }
      }
      return;
    default:
      return;
  }

  // Only STEP_TAIKI gets this far. A popup opened further down has its first step in the next
  // frame.
  if (lineAtPop) lineAtPop->_loop();

  switch (flg) {
    case MOUSE_START:
      // One start only: the whole clip stops taking touches at once.
      Tutility::toEnabled(this, false);
      // The first launch skips stage selection and fades into stage 1; later starts change scene
      // at once.
      if (tutorialFlg()) {
        animStat = STEP_KESI_DELAY;
        if (main && main->soundMaster) main->soundMaster->playSE("SE_CHAIM_LONG");
      } else {
        animStat = STEP_EMD;
        if (main && main->sceneController) main->sceneController->toScene<SelectScene>();
        if (main && main->soundMaster) main->soundMaster->playSE("SE_START_BTN");
      }
      break;
    case MOUSE_PRI:
      if (main && !main->privacyUrl.empty()) MyUtil::webOpen(main->runtime().urls(), main->privacyUrl);
      break;
    case MOUSE_LINE_AT:
      // Made on the first press and kept, so it is added as a child once. If create fails, the
      // next press tries again.
      if (!lineAtPop) {
        lineAtPop = LineAtPop::create();
        if (lineAtPop) {
          lineAtPop->setPosition(0, 0);
          addChild(lineAtPop);
        }
      }
      if (lineAtPop) lineAtPop->_open();
      break;
    default:
      break;
  }
}

// Moves one step per call, so the caller repeats it each frame. Fading in leaves the band and
// buttons at 0, because STEP_SH_DELAY brings them up later.
void TitleMC::tutorialAlpha(int _minusFlg) {
  if (_minusFlg > 0) {
    for (auto* o : {shMC.get(), titleMC.get(), obiMC.get(), startBtn.get(), priBtn.get(), lineAtBtn.get(),
                    haikeiMC.get(), whiteBackMC.get()})
      stepAlpha(o, -1);
  } else {
    for (auto* o : {shMC.get(), titleMC.get(), haikeiMC.get()}) stepAlpha(o, 1);
  }
}

void TitleMC::tutorialSet() {
  setVisible(true);
  // Everything is stopped first, then the backdrop alone is set playing again.
  Tutility::_stopAllMovieClips(this);
  for (auto* o : {shMC.get(), titleMC.get(), obiMC.get(), startBtn.get(), priBtn.get(), lineAtBtn.get()})
    if (o) o->setAlpha(0);
  Tutility::_playAllMovieClips(haikeiMC);
  if (haikeiMC) haikeiMC->setAlpha(0);
  if (titleMC) titleMC->setY(TUTORIAL_LOGO_Y);
  // The finished classroom shows through where the title's own room would be.
  for (auto* o : {stageHaikeiMC.get(), windowMC.get(), tableMC.get(), chairMC.get()})
    if (o) o->setVisible(false);
  Tutility::toEnabled(startBtn, false);
  Tutility::toEnabled(priBtn, false);
  Tutility::toEnabled(lineAtBtn, false);
}

void TitleMC::tutorialEnd() {
  // Full alpha is set outright, however many fade steps the caller has made.
  for (auto* o : {shMC.get(), titleMC.get(), haikeiMC.get()})
    if (o) o->setAlpha(1);
  animStat = STEP_TUTO_DELAY;
}

void TitleMC::_remove() {
  if (main && main->buttonManager) {
    for (auto& b : {std::static_pointer_cast<rt::DisplayObject>(startBtn), std::static_pointer_cast<rt::DisplayObject>(priBtn),
                    std::static_pointer_cast<rt::DisplayObject>(lineAtBtn)})
      if (b) main->buttonManager->removeEventListenerAll(b);
  }
  // With the references gone, the null checks elsewhere skip these parts, and removeChildren can
  // release them if nobody else holds them.
  for (auto* ref : {&shMC, &shadowMC, &titleMC, &obiMC, &haikeiMC, &whiteBackMC, &chairMC, &tableMC, &windowMC,
                    &stageHaikeiMC, &startBtn, &startAnimMC, &priBtn, &lineAtBtn})
    ref->reset();
  if (lineAtPop) {
    lineAtPop->_remove();
    removeChild(lineAtPop.get());
    lineAtPop.reset();
  }
  removeChildren();
}
