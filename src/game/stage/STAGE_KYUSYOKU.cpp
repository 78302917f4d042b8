/*
 * Runs a stage whose room can be changed before any route begins: the window panes and the door
 * move in short steps of their own and return to STEP_TAIKI, where taps and drops count. The
 * window flags decide whether the ball is heard and can be caught, and doorOpenFlg decides which
 * door clip the kid enters by. Three routes leave STEP_TAIKI for good: the tomato tapped, the ball
 * dropped on the hero, or the ball dropped into the net. Each plays up to a FADE_START label,
 * fades to its end scene, and reaches gotoResult by a wait or a label. shNowMC and obonNowMC
 * follow the hero and tray in view, so that a swap hides the right clip.
 */
#include "game/stage/STAGE_KYUSYOKU.h"

#include "game/lib/Pro.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// A function, because the copies and the stop entry are added to the table before it becomes the
// const SOUND_TABLE.
StageSoundTable makeSoundTable() {
  StageSoundTable t = {
      {"SE_MADO_MOVE", {StageSound::play("SE_MADO_MOVE")}},
      {"SE_KYOSITU_DOOR_OPEN", {StageSound::play("SE_KYOSITU_DOOR_OPEN")}},
      {"SE_EAT", {StageSound::play("SE_EAT")}},
      {"SE_SEKI_TATU", {StageSound::play("SE_SEKI_TATU")}},
      {"SE_HIRAMEKI", {StageSound::play("SE_HIRAMEKI")}},
      {"SE_BALL", {StageSound::play("SE_BALL")}},
  };
  addSoundCopies(t, "SE_EAT", 3);
  addSoundCopies(t, "SE_BALL", 2);
  // Supplies the STOP_SE_BALL label that onWindow sends.
  addSoundStop(t, "SE_BALL");
  return t;
}

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_KYUSYOKU> STAGE_KYUSYOKU::CLIPS{
    {
        {&STAGE_KYUSYOKU::shNormalMC, "_shNormalMC"},
        {&STAGE_KYUSYOKU::shTomatoEatMC, "_shTomatoEatMC", {.labels = {"OBON_KESU", "FADE_START"}, .end = true}},
        {&STAGE_KYUSYOKU::shSoccerBallOnakaMC, "_shSoccerBallOnakaMC",
         {.labels = {"OBON_KESU", "FADE_START"}, .end = true}},
        {&STAGE_KYUSYOKU::shYokyaTomatoEatMC, "_shYokyaTomatoEatMC"},
        {&STAGE_KYUSYOKU::yokyaSoccerMC, "_yokyaSoccerMC"},
        {&STAGE_KYUSYOKU::yokyaKyorokyoroMC, "_yokyaKyorokyoroMC"},
        {&STAGE_KYUSYOKU::yokyaDashMC, "_yokyaDashMC", {.end = true}},
        {&STAGE_KYUSYOKU::yokyaShKidukiDoorCloseMC, "_yokyaShKidukiDoorCloseMC", {.end = true}},
        {&STAGE_KYUSYOKU::yokyaShKidukiDoorOpenMC, "_yokyaShKidukiDoorOpenMC", {.end = true}},
        {&STAGE_KYUSYOKU::yokyaTomatoEatMC, "_yokyaTomatoEatMC", {.labels = {"FADE_START"}, .end = true}},
        {&STAGE_KYUSYOKU::obonNormalMC, "_obonNormalMC"},
        {&STAGE_KYUSYOKU::obonShEatMC, "_obonShEatMC"},
        {&STAGE_KYUSYOKU::obonYokyaEatMC, "_obonYokyaEatMC"},
        {&STAGE_KYUSYOKU::doorNormalMC, "_doorNormalMC", {.end = true}},
        {&STAGE_KYUSYOKU::chairMC, "_chairMC"},
        {&STAGE_KYUSYOKU::deskMC, "_deskMC"},
        {&STAGE_KYUSYOKU::windowWakuMC, "_windowWakuMC"},
        {&STAGE_KYUSYOKU::windowGlassMC, "_windowGlassMC",
         {.labels = {"HIDARI_OPEN", "HIDARI_CLOSE", "MIGI_OPEN", "MIGI_CLOSE"}}},
        {&STAGE_KYUSYOKU::ballNetMC, "_ballNetMC"},
        {&STAGE_KYUSYOKU::tomatoEatEndMC, "_tomatoEatEndMC"},
        {&STAGE_KYUSYOKU::tomatoEatEndYokyaKidoriMC, "_tomatoEatEndMC._yokyaKidoriMC"},
        {&STAGE_KYUSYOKU::onakaIppaiEndMC, "_onakaIppaiEndMC"},
        {&STAGE_KYUSYOKU::onakaIppaiEndShOnakaEndMC, "_onakaIppaiEndMC._shOnakaEndMC",
         {.labels = {"GOTO_RESULT"}, .end = true}},
        {&STAGE_KYUSYOKU::clearEndMC, "_clearEndMC"},
        {&STAGE_KYUSYOKU::clearEndMinnaMC, "_clearEndMC._minnaMC"},
        {&STAGE_KYUSYOKU::tomatoHitAreaMC, "_tomatoHitAreaMC"},
        {&STAGE_KYUSYOKU::windowLeftHitAreaMC, "_windowLeftHitAreaMC"},
        {&STAGE_KYUSYOKU::windowRightHitAreaMC, "_windowRightHitAreaMC"},
        {&STAGE_KYUSYOKU::soccerballHitAreaMC, "_soccerballHitAreaMC"},
        {&STAGE_KYUSYOKU::doorHitAreaMC, "_doorHitAreaMC"},
        {&STAGE_KYUSYOKU::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_KYUSYOKU::ballIreHitAreaMC, "_ballIreHitAreaMC"},
        {&STAGE_KYUSYOKU::fadeClip, "_fadeMC"},
    },
    {.bitmaps = {"ITEM_BMP_KYUSYOKU_1"},
     .sounds = {"SE_MADO_MOVE", "SE_KYOSITU_DOOR_OPEN", "SE_EAT", "SE_SEKI_TATU", "SE_HIRAMEKI", "SE_BALL"}}};

const StageSoundTable STAGE_KYUSYOKU::SOUND_TABLE = makeSoundTable();

STAGE_KYUSYOKU::STAGE_KYUSYOKU() { initItemArr(1); }

void STAGE_KYUSYOKU::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  setStill(shNormalMC);
  setLater(shTomatoEatMC);
  setLater(shSoccerBallOnakaMC);
  setLater(shYokyaTomatoEatMC);
  setWaiting(yokyaSoccerMC);
  setLater(yokyaKyorokyoroMC);
  setLater(yokyaDashMC);
  setLater(yokyaShKidukiDoorCloseMC);
  setLater(yokyaShKidukiDoorOpenMC);
  setLater(yokyaTomatoEatMC);
  setStill(obonNormalMC);
  setLater(obonShEatMC);
  setLater(obonYokyaEatMC);

  // The door's frame is its position: frame 1 is shut and the last frame is open. It is held still
  // here to agree with doorOpenFlg, which starts at 0.
  doorNormalMC->stop();
  setStill(doorNormalMC);
  pushAnimMC(doorNormalMC);

  setStill(chairMC);
  setStill(deskMC);
  setStill(windowWakuMC);

  setStill(windowGlassMC);
  Tutility::_stopAllMovieClips(windowGlassMC);
  pushAnimMC(windowGlassMC);
  // Has to be done before a tap can lead to onWindow, which slides the glass by these labels.
  readWindowLabels(windowGlassMC);

  setStill(ballNetMC);
  // The net waits on frame 2 and goes to frame 1 when the ball lands in it, in hitCheck.
  setPose(ballNetMC, 2);

  setLater(tomatoEatEndMC);
  setLater(onakaIppaiEndMC);
  setLater(clearEndMC);

  addTapArea(tomatoHitAreaMC, TAP_TOMATO, true);
  addTapArea(windowLeftHitAreaMC, TAP_WINDOW_LEFT, true);
  addTapArea(windowRightHitAreaMC, TAP_WINDOW_RIGHT, true);
  // The ball's area flies with the ball from the start; it takes taps once the window is open.
  addTapArea(soccerballHitAreaMC, TAP_SOCCERBALL, false);
  // It must run even while hidden, because onSoccerball reads its current frame to tell where the
  // ball is. Started later than yokyaSoccerMC, it would fall out of step with the ball in the
  // picture.
  soccerballHitAreaMC->play();
  pushAnimMC(soccerballHitAreaMC);
  addTapArea(doorHitAreaMC, TAP_DOOR, true);

  setDropArea(shHitAreaMC);
  setStill(shHitAreaMC);
  setDropArea(ballIreHitAreaMC);
  setStill(ballIreHitAreaMC);

  setFade(fadeClip);

  // These two must name the clips really in view: swapTo hides whatever they hold, and a wrong
  // start would leave two heroes or two trays on the screen.
  shNowMC = shNormalMC;
  obonNowMC = obonNormalMC;
}

void STAGE_KYUSYOKU::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// Takes current by reference, so the caller's own pointer moves on to next. A null current is
// allowed, a null next is not. The old clip is hidden but not stopped.
void STAGE_KYUSYOKU::swapTo(std::shared_ptr<rt::Clip>& current, const std::shared_ptr<rt::Clip>& next) {
  if (current) current->setVisible(false);
  current = next;
  next->setVisible(true);
  Tutility::_playAllMovieClips(next);
}

// Serves the two hero clips that carry OBON_KESU. The tray differs by route: obonShEatMC after the
// tomato, obonNormalMC after the ball. The tomato's area is already hidden on the first route but
// still on in the second.
void STAGE_KYUSYOKU::passTrayLabel(const std::shared_ptr<rt::Clip>& hero) {
  passLabel(hero);
  if (onLabel(hero, "OBON_KESU")) {
    // The hero gets up and the tray goes with him, and with it the tomato's tap area.
    if (obonNowMC) obonNowMC->setVisible(false);
    tomatoHitAreaMC->setVisible(false);
    soundControler("SE_SEKI_TATU");
  }
}

// The soccer clip's labels are handled ahead of the switch, so the ball is also heard while a pane
// or the door is moving, not just in STEP_TAIKI.
void STAGE_KYUSYOKU::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  // The ball is heard only through the open window. A soccer clip that stands still (caught
  // ball, the fade's stop) would repeat its label every tick, so only a playing one counts.
  if ((windowHidariFlg == 1 || windowMigiFlg == 1) && yokyaSoccerMC->isPlaying()) passLabel(yokyaSoccerMC);

  switch (animStat) {
    case STEP_END:
      return;

    // Every other case returns, so a tap made while the glass or the door moves, or during a
    // route, has no effect.
    case STEP_TAIKI:
      break;

    case STEP_WINDOW_MOVE:
      if (windowSlideEnded(windowGlassMC)) changeAnimStat(STEP_TAIKI);
      return;

    case STEP_DOOR_DELAY:
      // onDoor sets the flag before the move begins, so here it tells where the door is going, not
      // where it is.
      if (doorOpenFlg == 1) {
        if (atLastFrame(doorNormalMC)) changeAnimStat(STEP_TAIKI);
      } else {
        // The door slides shut by hand, one frame back per tick.
        if (doorNormalMC->currentFrame() > 1) doorNormalMC->gotoAndStop(doorNormalMC->currentFrame() - 1);
        // Checked after the step back, so the tick that reaches frame 1 also ends the move. From
        // frame 5 the door passes 4, 3 and 2 and is shut on the fourth tick; a door already at
        // frame 1 ends at once.
        if (doorNormalMC->currentFrame() == 1) changeAnimStat(STEP_TAIKI);
      }
      return;

    case STEP_TOMATO_SH_EAT_END:
      passTrayLabel(shTomatoEatMC);
      if (onLabel(shTomatoEatMC, "FADE_START")) fadeStart();
      return;

    case STEP_TOMATO_SH_EAT_END_DELAY:
      passLabel(tomatoEatEndYokyaKidoriMC);
      // No result label is bound for this scene, so a timed wait ends it.
      if (waitTick(3)) gotoResult("BAD1");
      return;

    case STEP_BALL_ONAKA:
      passTrayLabel(shSoccerBallOnakaMC);
      if (onLabel(shSoccerBallOnakaMC, "FADE_START")) fadeStart();
      return;

    case STEP_BALL_ONAKA_DELAY:
      passLabel(onakaIppaiEndShOnakaEndMC);
      if (onLabel(onakaIppaiEndShOnakaEndMC, "GOTO_RESULT")) gotoResult("BAD2");
      return;

    case STEP_YOKYA_DASH:
      if (atLastFrame(yokyaDashMC)) {
        // He has left the window: from here on he runs in through the door.
        yokyaDashMC->setVisible(false);
        yokyaDashMC->stop();
        // hitCheck chose and showed this clip when the ball went into the net, but it starts
        // moving only now that the dash is over.
        yokyaDoorMC->play();
        // The sound belongs to a shut door being opened; if the door stood open, the kid runs in
        // without it.
        if (doorOpenFlg == 0) soundControler("SE_KYOSITU_DOOR_OPEN");
        changeAnimStat(STEP_YOKYA_KYOSITU_IN);
      }
      return;

    case STEP_YOKYA_KYOSITU_IN:
      if (atLastFrame(yokyaDoorMC)) {
        // Hero, kid, door and tray change within one tick. The entry clip goes, and the plain door
        // that hitCheck hid comes back in its place, so there is never a moment with no door or
        // with two.
        swapTo(shNowMC, shYokyaTomatoEatMC);
        yokyaDoorMC->setVisible(false);
        yokyaTomatoEatMC->setVisible(true);
        Tutility::_playAllMovieClips(yokyaTomatoEatMC);
        // The kid came in: the door stands open behind him.
        setPose(doorNormalMC);
        doorNormalMC->setVisible(true);
        swapTo(obonNowMC, obonYokyaEatMC);
        changeAnimStat(STEP_YOKYA_TOMATO_EAT);
      }
      return;

    case STEP_YOKYA_TOMATO_EAT:
      passLabel(shYokyaTomatoEatMC);
      passLabel(yokyaTomatoEatMC);
      if (onLabel(yokyaTomatoEatMC, "FADE_START")) fadeStart();
      return;

    case STEP_YOKYA_TOMATO_EAT_DELAY:
      passLabel(clearEndMinnaMC);
      if (waitTick(3)) gotoResult("CLEAR1");
      return;

    case STEP_FADE_IN:
    case STEP_FADE_OUT:
    case STEP_FADE_DELAY:
      // The row is chosen by the step the fade began from. The tomato and clear scenes start in
      // afterDelay and end by a wait. The ball scene starts in cleared, together with the change
      // to STEP_BALL_ONAKA_DELAY, so its GOTO_RESULT label cannot pass before that step looks for
      // it.
      fadeTick({
          {.route = STEP_TOMATO_SH_EAT_END,
           .kind = FadeKind::DelayTick,
           .atBlack = [this] { tomatoEatEndMC->setVisible(true); },
           .afterDelay = [this] { Tutility::_playAllMovieClips(tomatoEatEndMC); },
           .cleared = [this] { changeAnimStat(STEP_TOMATO_SH_EAT_END_DELAY); }},
          {.route = STEP_BALL_ONAKA,
           .kind = FadeKind::DelayTick,
           .atBlack = [this] { onakaIppaiEndMC->setVisible(true); },
           .cleared =
               [this] {
                 Tutility::_playAllMovieClips(onakaIppaiEndMC);
                 changeAnimStat(STEP_BALL_ONAKA_DELAY);
               }},
          {.route = STEP_YOKYA_TOMATO_EAT,
           .kind = FadeKind::DelayTick,
           .atBlack = [this] { clearEndMC->setVisible(true); },
           .afterDelay = [this] { Tutility::_playAllMovieClips(clearEndMC); },
           .cleared = [this] { changeAnimStat(STEP_YOKYA_TOMATO_EAT_DELAY); }},
      });
      return;

    default:
      return;
  }

  switch (tap) {
    case TAP_TOMATO:
      onTomato();
      break;
    case TAP_WINDOW_LEFT:
      onWindow(WindowPane::Left);
      break;
    case TAP_WINDOW_RIGHT:
      onWindow(WindowPane::Right);
      break;
    case TAP_SOCCERBALL:
      onSoccerball();
      break;
    case TAP_DOOR:
      onDoor();
      break;
    default:
      break;
  }
  STAGE_BASE::_loop();
}

// Hero and tray are swapped together because the eating clip has a tray clip of its own. The
// sticker is set as the route starts, not when the result is shown.
void STAGE_KYUSYOKU::onTomato() {
  tomatoHitAreaMC->setVisible(false);
  swapTo(shNowMC, shTomatoEatMC);
  swapTo(obonNowMC, obonShEatMC);
  if (main && main->pro) main->pro->setStickerStatGameScene(1);
  endFooterDown();
  changeAnimStat(STEP_TOMATO_SH_EAT_END);
}

void STAGE_KYUSYOKU::onWindow(WindowPane pane) {
  // The slide carries the window's state before the tap in from and after it in to; the choices
  // below need both.
  const WindowSlide slide = planWindowSlide(pane);
  // Shut glass keeps the ball out of reach. With the window open, the area comes on only if the
  // ball has not been caught yet, so moving a pane later does not bring it back.
  if (slide.to == WindowState::Shut)
    soccerballHitAreaMC->setVisible(false);
  else
    soccerballHitAreaMC->setVisible(!getHaveItem(ITEM_NO_SOCCERBALL));
  // Cuts a ball sound that may still be running, even if the window ends up open on the other
  // side. From a shut window there is nothing to cut, as the ball is not heard through it.
  if (slide.from != WindowState::Shut) soundControler("STOP_SE_BALL");
  playWindowSlide(windowGlassMC);
  soundControler("SE_MADO_MOVE");
  changeAnimStat(STEP_WINDOW_MOVE);
}

void STAGE_KYUSYOKU::onSoccerball() {
  // Frames up to 19 and from 80 on are the right side, and 22 to 76 the left. Frames 20, 21 and 77
  // to 79 belong to neither, and a tap there does nothing.
  const int f = soccerballHitAreaMC->currentFrame();
  const bool right = ballOnRight(f);
  const bool left = ballOnLeft(f);
  // Between the two sides the ball is behind the window frame.
  if (!right && !left) return;
  // The ball is caught only on the open side. On the other side it flies behind glass, and the tap
  // counts as one on that pane: with the right side open and the area at frame 50, the ball is on
  // the left, so onWindow gets the left pane.
  if (windowMigiFlg == 1) {
    if (right) catchBall();
    else onWindow(WindowPane::Left);
  } else if (windowHidariFlg == 1) {
    if (left) catchBall();
    else onWindow(WindowPane::Right);
  }
}

void STAGE_KYUSYOKU::catchBall() {
  soccerballHitAreaMC->setVisible(false);
  yokyaSoccerMC->setVisible(false);
  // Hiding alone would not do: _loop goes on passing this clip's labels while it plays, and the
  // caught ball would still be heard.
  yokyaSoccerMC->stop();
  yokyaKyorokyoroMC->setVisible(true);
  Tutility::_playAllMovieClips(yokyaKyorokyoroMC);
  getItem(ITEM_NO_SOCCERBALL);
}

void STAGE_KYUSYOKU::onDoor() {
  // Closing is done by stepping frames back in STEP_DOOR_DELAY, and a clip still playing forward
  // would work against that. Opening starts the clip again just below.
  Tutility::_stopAllMovieClips(doorNormalMC);
  soundControler("SE_KYOSITU_DOOR_OPEN");
  if (doorOpenFlg == 0) {
    doorNormalMC->play();
    doorOpenFlg = 1;
  } else {
    // Only the flag changes here; the door itself is moved by the ticks that follow.
    doorOpenFlg = 0;
  }
  changeAnimStat(STEP_DOOR_DELAY);
}

// Accepts only the ball, and only in STEP_TAIKI. A drop that hits neither the hero nor the net
// returns false and changes nothing in the room.
bool STAGE_KYUSYOKU::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  if (itemNumberOf(*item) != ITEM_NO_SOCCERBALL) return false;

  // The hero is tested first: where he and the net overlap, the ball hits him.
  if (dropOn(*item, shHitAreaMC)) {
    // Hides the hero without moving shNowMC on, which is enough here because this route does not
    // swap him again.
    shNowMC->setVisible(false);
    shSoccerBallOnakaMC->setVisible(true);
    Tutility::_playAllMovieClips(shSoccerBallOnakaMC);
    changeAnimStat(STEP_BALL_ONAKA);
    if (main && main->pro) main->pro->setStickerStatGameScene(2);
    endFooterDown();
    return true;
  }
  if (dropOn(*item, ballIreHitAreaMC)) {
    // The kid's entry clip stands in for the door from now on, so both the plain door and its tap
    // area must go. With doorOpenFlg at 1 it is the clip with the open door, otherwise the one
    // with the shut door.
    doorHitAreaMC->setVisible(false);
    doorNormalMC->setVisible(false);
    yokyaDoorMC = doorOpenFlg == 1 ? yokyaShKidukiDoorOpenMC : yokyaShKidukiDoorCloseMC;
    yokyaDoorMC->setVisible(true);
    yokyaKyorokyoroMC->setVisible(false);
    yokyaKyorokyoroMC->stop();
    yokyaDashMC->setVisible(true);
    yokyaDashMC->play();
    ballNetMC->gotoAndStop(1);
    if (main && main->pro) main->pro->setStickerStatGameScene(3);
    changeAnimStat(STEP_YOKYA_DASH);
    endFooterDown();
    return true;
  }
  return false;
}

void STAGE_KYUSYOKU::_remove() {
  if (main && main->myClickManager) {
    for (auto& area : {tomatoHitAreaMC, windowLeftHitAreaMC, windowRightHitAreaMC, soccerballHitAreaMC, doorHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  }
  // Done while the clips are still bound, before releaseClips lets go of them.
  Tutility::_stopAllMovieClips(this);
  releaseClips();
  // These point at clips that are also bound under other names, but they are not in CLIPS
  // themselves. Left set, they would keep those clips alive after the release.
  for (auto* ref : {&shNowMC, &obonNowMC, &yokyaDoorMC}) ref->reset();
  STAGE_BASE::_remove();
}
