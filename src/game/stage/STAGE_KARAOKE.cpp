/*
 * Runs the booth as a state machine on animStat. In STEP_TAIKI, _loop hands a tap to its handler
 * and hitCheck takes the maraca; a choice that ends the evening swaps the clips, queues its
 * sticker and moves to a scene step. Scene steps then wait for a clip's label or last frame,
 * ignore taps, and lead to endWith, in the door's case by way of a fade to a second scene. The two
 * maraca parts are joined in callBackItemGet, and popUpFlg keeps drops out while a close-up is
 * open.
 */
#include "game/stage/STAGE_KARAOKE.h"

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"

namespace {

// Each label maps to a single sound of the same name, so a frame label and a direct soundControler
// call can share one entry.
StageSoundTable makeSoundTable() {
  StageSoundTable t;
  for (const char* se : {"SE_REMOCON", "SE_MARAKASU", "SE_DOOR_OPEN", "SE_DOOR_CLOSE", "SE_GLASS_OKU"})
    t.emplace(se, std::vector<StageSound>{StageSound::play(se)});
  addSoundCopies(t, "SE_MARAKASU", 7);
  addSoundCopies(t, "SE_GLASS_OKU", 3);
  return t;
}

}  // namespace

// Every clip the stage binds or keys on, declared once: the binding and the asset needs
// both come from here.
const StageClips<STAGE_KARAOKE> STAGE_KARAOKE::CLIPS{
    {
        {&STAGE_KARAOKE::shNormalMC, "_shNormalMC"},
        {&STAGE_KARAOKE::shMusicSendMC, "_shMusicSendMC", {.labels = {"MUSIC_STOP", "MUSIC_START", "RESULT_START"}}},
        {&STAGE_KARAOKE::shFoodOrderMC, "_shFoodOrderMC", {.labels = {"RESULT_START"}}},
        {&STAGE_KARAOKE::shClearMC, "_shClearMC", {.labels = {"RESULT_START"}}},
        {&STAGE_KARAOKE::shYokyaMoriagariMC, "_shYokyaMoriagariMC", {.labels = {"RESULT_START"}}},
        {&STAGE_KARAOKE::yokyaNormalMC, "_yokyaNormalMC"},
        {&STAGE_KARAOKE::yokyaMusicSendMC, "_yokyaMusicSendMC"},
        {&STAGE_KARAOKE::yokyaClearMC, "_yokyaClearMC"},
        {&STAGE_KARAOKE::yokyaMoriagariMC, "_yokyaMoriagariMC"},
        {&STAGE_KARAOKE::kidoriNormalMC, "_kidoriNormalMC"},
        {&STAGE_KARAOKE::kidoriMusicSendMC, "_kidoriMusicSendMC"},
        {&STAGE_KARAOKE::kidoriClearMC, "_kidoriClearMC"},
        {&STAGE_KARAOKE::clerkJuiceMC, "_clerkJuiceMC"},
        {&STAGE_KARAOKE::clerkFoodMC, "_clerkFoodMC"},
        {&STAGE_KARAOKE::juiceMusicSendMC, "_juiceMusicSendMC"},
        {&STAGE_KARAOKE::foodOrderMC, "_foodOrderMC"},
        {&STAGE_KARAOKE::doorNormalMC, "_doorNormalMC"},
        {&STAGE_KARAOKE::doorMusicSendMC, "_doorMusicSendMC"},
        {&STAGE_KARAOKE::doorFoodOrderMC, "_doorFoodOrderMC"},
        {&STAGE_KARAOKE::doorEscapeMC, "_doorEscapeMC", {.labels = {"FADE_START"}}},
        {&STAGE_KARAOKE::monitorNormalMC, "_monitorNormalMC"},
        {&STAGE_KARAOKE::monitorMusicSendMC, "_monitorMusicSendMC"},
        {&STAGE_KARAOKE::musicMachineWithWaveMC, "_musicMachineWithWaveMC"},
        {&STAGE_KARAOKE::musicMachineNoWaveMC, "_musicMachineNoWaveMC"},
        {&STAGE_KARAOKE::lightMC, "_lightMC"},
        {&STAGE_KARAOKE::tableMC, "_tableMC"},
        {&STAGE_KARAOKE::marakasuLegMC, "_tableMC._marakasuLegMC"},
        {&STAGE_KARAOKE::boxMC, "_boxMC"},
        {&STAGE_KARAOKE::micStandMC, "_micStandMC"},
        {&STAGE_KARAOKE::menuMC, "_menuMC"},
        {&STAGE_KARAOKE::sofaMC, "_sofaMC"},
        {&STAGE_KARAOKE::tabletMC, "_tabletMC"},
        {&STAGE_KARAOKE::tabletKakudaiMC, "_tabletKakudaiMC", {.labels = {"OPEN_START", "CLOSE_START"}, .end = true}},
        {&STAGE_KARAOKE::tabletSendBtn, "_tabletKakudaiMC._dialogMC._sendBtn"},
        {&STAGE_KARAOKE::tabletCloseHitAreaMC, "_tabletKakudaiMC._closeHitAreaMC"},
        {&STAGE_KARAOKE::menuKakudaiMC, "_menuKakudaiMC", {.labels = {"OPEN_START", "CLOSE_START"}, .end = true}},
        {&STAGE_KARAOKE::menuOrderBtn, "_menuKakudaiMC._dialogMC._orderBtn"},
        {&STAGE_KARAOKE::menuCloseHitAreaMC, "_menuKakudaiMC._closeHitAreaMC"},
        {&STAGE_KARAOKE::drinkBarEndMC, "_drinkBarEndMC"},
        {&STAGE_KARAOKE::drinkBarShMC, "_drinkBarEndMC._shMC", {.labels = {"RESULT_START"}}},
        {&STAGE_KARAOKE::fadeClipMC, "_fadeMC"},
        {&STAGE_KARAOKE::lightHitAreaMC, "_lightHitAreaMC"},
        {&STAGE_KARAOKE::marakasuLegHitAreaMC, "_marakasuLegHitAreaMC"},
        {&STAGE_KARAOKE::tabletHitAreaMC, "_tabletHitAreaMC"},
        {&STAGE_KARAOKE::menuHitAreaMC, "_menuHitAreaMC"},
        {&STAGE_KARAOKE::doorHitAreaMC, "_doorHitAreaMC"},
        {&STAGE_KARAOKE::shHitAreaMC, "_shHitAreaMC"},
        {&STAGE_KARAOKE::yokyaHitAreaMC, "_yokyaHitAreaMC"},
    },
    {.bitmaps = {"ITEM_BMP_KARAOKE_1", "ITEM_BMP_KARAOKE_2", "ITEM_BMP_KARAOKE_3"},
     .sounds = {"SE_REMOCON", "SE_MARAKASU", "SE_DOOR_OPEN", "SE_DOOR_CLOSE", "SE_GLASS_OKU", "SE_BUTTON",
                // The quiet booth music plays the booth's own track at half volume.
                STAGE_KARAOKE::SENT_SONG_BGM, "BGM_KARAOKE"}}};

// Filled once during static initialisation and then shared, read-only, by all instances of the
// stage.
const StageSoundTable STAGE_KARAOKE::SOUND_TABLE = makeSoundTable();

// The count covers item numbers 1 to 3. The numbers index ITEM_GET_ARR directly, so slot 3 must
// exist before callBackItemGet writes the finished maraca into it.
STAGE_KARAOKE::STAGE_KARAOKE() { initItemArr(3); }

void STAGE_KARAOKE::setCloseUp(const std::shared_ptr<rt::Clip>& closeUp) {
  closeUp->gotoAndStop("OPEN_START");
  closeUp->setVisible(false);
  // The nested clips are halted as well as the close-up's own timeline. The button handlers use
  // isPlaying on the close-up to tell whether it is still moving, so it has to rest until
  // openCloseUp starts it.
  Tutility::_stopAllMovieClips(closeUp);
  pushAnimMC(closeUp);
}

// Puts the room into its opening picture. A character or prop with several clips shows its normal
// one here, while its scene clips are prepared for later; the start functions and hitCheck swap
// them when a route is chosen. A new scene clip needs the same preparation here.
void STAGE_KARAOKE::_start() {
  // Built other than through StageKit::make, the clips are not bound: the stage stays idle.
  if (!isBuilt()) return;
  shNormalMC->setVisible(true);
  setStill(shNormalMC);
  for (auto& c : {shMusicSendMC, shFoodOrderMC, shClearMC, shYokyaMoriagariMC}) setLater(c);
  setWaiting(yokyaNormalMC);
  for (auto& c : {yokyaMusicSendMC, yokyaClearMC, yokyaMoriagariMC}) setLater(c);
  setWaiting(kidoriNormalMC);
  for (auto& c : {kidoriMusicSendMC, kidoriClearMC}) setLater(c);
  for (auto& c : {clerkJuiceMC, clerkFoodMC, juiceMusicSendMC, foodOrderMC}) setLater(c);
  doorNormalMC->setVisible(true);
  setStill(doorNormalMC);
  for (auto& c : {doorMusicSendMC, doorFoodOrderMC, doorEscapeMC}) setLater(c);
  setWaiting(monitorNormalMC);
  setLater(monitorMusicSendMC);
  setWaiting(musicMachineWithWaveMC);
  // The two music machines share one place, so one is shown while the other is hidden. The version
  // with waves starts visible, and stepMusicSend exchanges them when the music stops and starts.
  musicMachineNoWaveMC->setVisible(false);
  setStill(musicMachineNoWaveMC);
  lightMC->setVisible(true);
  setStill(lightMC);
  tableMC->setVisible(true);
  setStill(tableMC);
  for (auto& c : {boxMC, micStandMC, menuMC, sofaMC, tabletMC}) setStill(c);
  setCloseUp(tabletKakudaiMC);
  setCloseUp(menuKakudaiMC);
  // The end scene's hero takes no touch; the scene itself waits hidden for the fade.
  drinkBarEndMC->setVisible(false);
  Tutility::_stopAllMovieClips(drinkBarEndMC);
  pushAnimMC(drinkBarEndMC);
  setStill(drinkBarShMC);
  setFade(fadeClipMC);

  // The buttons inside the close-ups are registered along with the room's areas, although the
  // close-ups are still hidden. These are the same nine areas that _remove unregisters, so a tap
  // area added here belongs in that list too.
  addTapArea(lightHitAreaMC, TAP_LIGHT, true);
  addTapArea(marakasuLegHitAreaMC, TAP_MARAKASU_LEG, true);
  addTapArea(tabletHitAreaMC, TAP_TABLET, true);
  addTapArea(tabletSendBtn, TAP_TABLET_SEND, true);
  addTapArea(tabletCloseHitAreaMC, TAP_TABLET_CLOSE, true);
  addTapArea(menuHitAreaMC, TAP_MENU, true);
  addTapArea(menuOrderBtn, TAP_MENU_ORDER, true);
  addTapArea(menuCloseHitAreaMC, TAP_MENU_CLOSE, true);
  addTapArea(doorHitAreaMC, TAP_DOOR, true);
  // The hero and the outgoing kid take only drops.
  for (auto& area : {shHitAreaMC, yokyaHitAreaMC}) {
    setDropArea(area);
    setStill(area);
  }
  // Cleared on each start, so a stage that is started again begins with the maraca unmade and no
  // close-up counted as open.
  fusionMarakasuFlg = 0;
  popUpFlg = 0;
}

void STAGE_KARAOKE::soundControler(const std::string& label) { soundWithTable(SOUND_TABLE, label); }

// One tick. The tap is fetched before the step is looked at, so one that arrives during a scene is
// taken and then ignored instead of starting something later. Every step but STEP_TAIKI returns
// inside the switch and so also skips the base's tick at the end.
void STAGE_KARAOKE::_loop() {
  if (!isBuilt()) return;
  mcMove();
  const int tap = takeTap();

  switch (animStat) {
    case STEP_END:
      return;

    case STEP_TAIKI:
      break;

    case STEP_MUSIC_POP_CLOSE:
      // onTabletSend has sent the close-up to its closing label; the song scene begins once that
      // animation has run out. popUpFlg is still 1 here, but drops are already refused because the
      // step is no longer STEP_TAIKI.
      if (atLastFrame(tabletKakudaiMC)) startMusicSend();
      return;

    case STEP_MUSIC_SEND:
      stepMusicSend();
      return;

    case STEP_MENU_POP_CLOSE:
      if (atLastFrame(menuKakudaiMC)) startMenuOrder();
      return;

    case STEP_MENU_ORDER:
      // Labels are passed on before the ending is tested, so one reached in the closing tick is
      // still handled.
      passLabel(shFoodOrderMC);
      passLabel(doorFoodOrderMC);
      passLabel(clerkFoodMC);
      if (onLabel(shFoodOrderMC, "RESULT_START")) endWith("BAD2");
      return;

    case STEP_DOOR_ESCAPE:
      passLabel(doorEscapeMC);
      // The picture and the booth's music start to fade in the same tick. The quiet track comes in
      // later, from afterDelay below.
      if (onLabel(doorEscapeMC, "FADE_START")) {
        fadeStart();
        if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
      }
      return;

    case STEP_FADE_IN:
    case STEP_FADE_DELAY:
    case STEP_FADE_OUT:
      // The three fade steps share this call. The drink bar is made visible at full black, so the
      // change of scene is not seen, but it stands still until the black has cleared. Played
      // earlier, it could pass RESULT_START before STEP_DRINK_BAR is there to look for it, and
      // BAD3 would not be reported.
      fadeTick({{
          .route = STEP_DOOR_ESCAPE,
          .kind = FadeKind::BlackPause,
          .atBlack =
              [this] {
                // Stops the whole stage, drink bar included; the cleared callback restarts just
                // the drink bar's tree, so the room behind it stays halted.
                Tutility::_stopAllMovieClips(this);
                drinkBarEndMC->setVisible(true);
              },
          .afterDelay =
              [this] {
                if (main && main->soundMaster) main->soundMaster->playFadeBGM(QUIET_BGM);
              },
          .cleared =
              [this] {
                Tutility::_playAllMovieClips(drinkBarEndMC);
                changeAnimStat(STEP_DRINK_BAR);
              },
      }});
      return;

    case STEP_DRINK_BAR:
      if (onLabel(drinkBarShMC, "RESULT_START")) endWith("BAD3");
      return;

    case STEP_YOKYA_MORIAGARI:
      // Two clips drive this step: labels are passed on from the outgoing kid's clip, while the
      // hero's clip decides when the ending comes.
      passLabel(yokyaMoriagariMC);
      if (onLabel(shYokyaMoriagariMC, "RESULT_START")) endWith("BAD4");
      return;

    case STEP_CLEAR:
      passLabel(shClearMC);
      if (onLabel(shClearMC, "RESULT_START")) endWith("CLEAR1");
      return;

    default:
      return;
  }

  // Reached in STEP_TAIKI alone. A handler may change the step, and the base's tick below still
  // runs once after it.
  switch (tap) {
    case TAP_LIGHT: onLight(); break;
    case TAP_MARAKASU_LEG: onMarakasuLeg(); break;
    case TAP_TABLET: onTablet(); break;
    case TAP_TABLET_SEND: onTabletSend(); break;
    case TAP_TABLET_CLOSE: onTabletClose(); break;
    case TAP_MENU: onMenu(); break;
    case TAP_MENU_ORDER: onMenuOrder(); break;
    case TAP_MENU_CLOSE: onMenuClose(); break;
    case TAP_DOOR: onDoor(); break;
    default: break;
  }
  STAGE_BASE::_loop();
}

// Not the kit's endAtResultStart, on purpose: every ending of the booth fades the music out
// as it is reported (the sent song or the booth's own track would otherwise play on under the
// result), and each caller passes its clip's labels itself where that clip has sounds (the
// drink bar's end clip has none).
void STAGE_KARAOKE::endWith(const std::string& tag) {
  gotoResult(tag);
  if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
}

// The sticker is queued when the route is chosen, not when its ending is reported. Without a main
// object or its pro nothing is queued and the scene plays on as usual.
void STAGE_KARAOKE::queueSticker(int k) {
  if (main && main->pro) main->pro->setStickerStatGameScene(k);
}

// The step stays STEP_TAIKI, so the close-up's own buttons arrive through the same tap dispatch as
// the room's. popUpFlg is what sets the open state apart.
void STAGE_KARAOKE::openCloseUp(const std::shared_ptr<rt::Clip>& closeUp) {
  popUpFlg = 1;
  closeUp->setVisible(true);
  closeUp->gotoAndPlay("OPEN_START");
  soundControler("SE_BUTTON");
}

// Starts the closing animation and leaves popUpFlg alone: the close buttons clear it, while
// sending a song or ordering food keeps it set.
void STAGE_KARAOKE::closeCloseUp(const std::shared_ptr<rt::Clip>& closeUp) { closeUp->gotoAndPlay("CLOSE_START"); }

void STAGE_KARAOKE::onLight() {
  // The area goes before the item is given, so the light cannot be tapped for a second head.
  lightHitAreaMC->setVisible(false);
  lightMC->gotoAndStop(2);
  getItem(ITEM_NO_MARAKASU_HEAD);
}

void STAGE_KARAOKE::onMarakasuLeg() {
  marakasuLegHitAreaMC->setVisible(false);
  // This clip is a child of the table, so hiding it takes one leg away and leaves the rest of the
  // table in view.
  marakasuLegMC->setVisible(false);
  getItem(ITEM_NO_MARAKASU_STICK);
}

void STAGE_KARAOKE::onTablet() { openCloseUp(tabletKakudaiMC); }

// Commits to the song route. The scene itself is not started here: the step change makes _loop
// wait for the closing animation and then call startMusicSend.
void STAGE_KARAOKE::onTabletSend() {
  // A tap while the close-up still opens or closes is lost.
  if (tabletKakudaiMC->isPlaying()) return;
  closeCloseUp(tabletKakudaiMC);
  queueSticker(2);
  endFooterDown();
  soundControler("SE_REMOCON");
  changeAnimStat(STEP_MUSIC_POP_CLOSE);
}

void STAGE_KARAOKE::onTabletClose() {
  if (tabletKakudaiMC->isPlaying()) return;
  // Cleared as the closing starts, not when it ends, so the maraca can be dropped again while the
  // tablet is still folding away.
  popUpFlg = 0;
  closeCloseUp(tabletKakudaiMC);
}

void STAGE_KARAOKE::onMenu() { openCloseUp(menuKakudaiMC); }

// The menu's counterpart of onTabletSend, with the same guard against a moving close-up; _loop
// calls startMenuOrder once the menu has closed.
void STAGE_KARAOKE::onMenuOrder() {
  if (menuKakudaiMC->isPlaying()) return;
  closeCloseUp(menuKakudaiMC);
  queueSticker(3);
  endFooterDown();
  soundControler("SE_BUTTON");
  changeAnimStat(STEP_MENU_POP_CLOSE);
}

void STAGE_KARAOKE::onMenuClose() {
  if (menuKakudaiMC->isPlaying()) return;
  popUpFlg = 0;
  closeCloseUp(menuKakudaiMC);
}

// There is no close-up to wait for, so the scene starts at once. One clip takes over from both the
// hero and the door, which is why both normal clips are hidden.
void STAGE_KARAOKE::onDoor() {
  shNormalMC->setVisible(false);
  doorNormalMC->setVisible(false);
  showAndPlay(doorEscapeMC);
  queueSticker(1);
  endFooterDown();
  changeAnimStat(STEP_DOOR_ESCAPE);
}

// Swaps hero, outgoing kid, show-off, monitor and door to their song clips in one tick, so they
// start together. The hero and the door were standing still and just need hiding; the other three
// normal clips are stopped as well. The step change at the end keeps this from running again on
// the next tick.
void STAGE_KARAOKE::startMusicSend() {
  shNormalMC->setVisible(false);
  showAndPlay(shMusicSendMC);
  hideAndStop(yokyaNormalMC);
  showAndPlay(yokyaMusicSendMC);
  hideAndStop(kidoriNormalMC);
  showAndPlay(kidoriMusicSendMC);
  hideAndStop(monitorNormalMC);
  showAndPlay(monitorMusicSendMC);
  doorNormalMC->setVisible(false);
  showAndPlay(doorMusicSendMC);
  // The juice and the clerk show themselves on their own frames.
  Tutility::_playAllMovieClips(juiceMusicSendMC);
  Tutility::_playAllMovieClips(clerkJuiceMC);
  changeAnimStat(STEP_MUSIC_SEND);
}

// The hero's clip is the clock of the scene: its labels stop the booth's music, start the sent
// song and bring the ending. At most one of them is acted on in a tick. A missing sound master
// silences the music but leaves the picture changes and the ending intact.
void STAGE_KARAOKE::stepMusicSend() {
  passLabel(doorMusicSendMC);
  passLabel(clerkJuiceMC);
  SoundMaster* sound = main ? main->soundMaster.get() : nullptr;
  if (onLabel(shMusicSendMC, "MUSIC_STOP")) {
    if (sound) sound->stopBGM();
    hideAndStop(musicMachineWithWaveMC);
    musicMachineNoWaveMC->setVisible(true);
  } else if (onLabel(shMusicSendMC, "MUSIC_START")) {
    bgmChangeFlg = 1;
    if (sound) sound->playFadeBGM(SENT_SONG_BGM);
    showAndPlay(musicMachineWithWaveMC);
    musicMachineNoWaveMC->setVisible(false);
  } else if (onLabel(shMusicSendMC, "RESULT_START")) {
    endWith("BAD1");
  }
}

// Just the hero and the door change clips here; the outgoing kid, the show-off and the monitor
// carry on with their normal ones. The food and the clerk are started without being made visible,
// as the juice and its clerk are in startMusicSend.
void STAGE_KARAOKE::startMenuOrder() {
  shNormalMC->setVisible(false);
  showAndPlay(shFoodOrderMC);
  doorNormalMC->setVisible(false);
  showAndPlay(doorFoodOrderMC);
  Tutility::_playAllMovieClips(foodOrderMC);
  Tutility::_playAllMovieClips(clerkFoodMC);
  changeAnimStat(STEP_MENU_ORDER);
}

void STAGE_KARAOKE::callBackItemGet(int) {
  if (!isBuilt()) return;
  // Whichever part came second makes the maraca when its popup closes; the maraca's own
  // popup comes back here and finds it made.
  if (fusionMarakasuFlg != 0 || !getHaveItem(ITEM_NO_MARAKASU_HEAD) || !getHaveItem(ITEM_NO_MARAKASU_STICK)) return;
  // If the head is collected first, its callback finds item 2 missing and returns. The stick's
  // callback then finds 1 and 2 held, sets the flag, marks item 3 as owned and leaves 3, 1, 2 in
  // GOSEI_ARR: the result first, then its two parts. The other order of collecting ends the same
  // way.
  fusionMarakasuFlg = 1;
  ITEM_GET_ARR[std::size_t(ITEM_NO_MARAKASU)] = 1;
  GOSEI_ARR = std::vector<int>{ITEM_NO_MARAKASU, ITEM_NO_MARAKASU_HEAD, ITEM_NO_MARAKASU_STICK};
}

// Returns true when the maraca was taken by a person. Other items, a miss or an open close-up fall
// through to the base. Both routes leave STEP_TAIKI before returning, so a second drop cannot
// start another scene on top.
bool STAGE_KARAOKE::hitCheck(const std::shared_ptr<ItemMC>& item) {
  if (!isBuilt() || animStat != STEP_TAIKI || !item) return false;
  // With a close-up open the maraca goes back to the bar.
  if (itemNumberOf(*item) == ITEM_NO_MARAKASU && popUpFlg == 0) {
    // The hero first: a point on both areas is his.
    if (dropOn(*item, shHitAreaMC)) {
      shNormalMC->setVisible(false);
      showAndPlay(shClearMC);
      hideAndStop(yokyaNormalMC);
      showAndPlay(yokyaClearMC);
      hideAndStop(kidoriNormalMC);
      showAndPlay(kidoriClearMC);
      queueSticker(5);
      endFooterDown();
      changeAnimStat(STEP_CLEAR);
      return true;
    }
    // The show-off keeps his normal clip on this route, unlike the clear above, where he changes
    // along with the other two.
    if (dropOn(*item, yokyaHitAreaMC)) {
      shNormalMC->setVisible(false);
      showAndPlay(shYokyaMoriagariMC);
      hideAndStop(yokyaNormalMC);
      showAndPlay(yokyaMoriagariMC);
      queueSticker(4);
      endFooterDown();
      changeAnimStat(STEP_YOKYA_MORIAGARI);
      return true;
    }
  }
  return STAGE_BASE::hitCheck(item);
}

// Order matters: the listeners are removed while the clip pointers are still held, then the clips
// are released, and the base cleans up last. The null test on each area covers a stage whose clips
// were never bound.
void STAGE_KARAOKE::_remove() {
  Tutility::_stopAllMovieClips(this);
  if (main && main->myClickManager)
    for (auto& area : {lightHitAreaMC, marakasuLegHitAreaMC, tabletHitAreaMC, menuHitAreaMC, doorHitAreaMC,
                       tabletSendBtn, tabletCloseHitAreaMC, menuOrderBtn, menuCloseHitAreaMC})
      if (area) main->myClickManager->removeEventListener(area);
  releaseClips();
  fusionMarakasuFlg = 0;
  popUpFlg = 0;
  STAGE_BASE::_remove();
}
