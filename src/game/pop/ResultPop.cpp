/*
 * Plays the screen after an ending as a small state machine. _set comes first: it picks the clear
 * or bad panel, puts the ending's animation into it, hooks up the hidden buttons and takes the
 * sticker list out of the play data. _open starts the intro and the music, and _loop steps
 * animStat from intro to title to delay to buttons. Listeners only leave a code in btnFlg; _loop
 * reads it, and the last phase alone acts on it. Hint and share go out through openFlg, while
 * retry, stage select and next end in leave, which switches scenes.
 */
#include "game/pop/ResultPop.h"

#include <algorithm>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/MyMove.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/StageBad.h"
#include "game/mc/StageClear.h"
#include "game/pop/LineAtPop.h"
#include "game/pop/StickerPop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/SceneController.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"
#include "runtime/log.h"
#include "runtime/text_field.h"

namespace {
// minFrames is the frame that carries the constructor's stop script, so a shorter timeline would
// never reach it.
const rt::AssetNeeds kNeeds{{
    .symbol = ResultPop::SYMBOL,
    .paths = {"_dialogMC", "_stickerPop", "_adDummy"},
    .labels = {"ANIM_START", "ANIM_END"},
    .minFrames = ResultPop::STOP_FRAME,
    .bitmaps = {},
    .sounds = {"SE_BUTTON", "BGM_MAIN", "BGM_YUENTI", "BGM_CEMETERY"},
    .owner = "ResultPop",
}};

// The default bad picture, and the clear of the first stage; every other stage's art brings
// its own ending animations and declares them next to its class.
const rt::AssetNeeds kDefaultNeeds{{.symbol = ResultPop::BAD_DEFAULT, .paths = {"_titleMC"}, .owner = "ResultPop"}};
// The name animationSymbol builds for the stage tag BREAK and clear number 1.
const rt::AssetNeeds kBreakNeeds{{.symbol = ResultPop::CLEAR_PREFIX + "BREAK_1", .owner = "ResultPop"}};

// With >= a clip of a single frame counts as finished at once, so still art cannot hold up a
// phase.
bool lastFrame(const rt::Clip& c) { return c.currentFrame() >= c.totalFrames(); }
}  // namespace

// Has to run before the art is created: createAs in _set asks for the panels by their class, and
// the constructor looks up _stickerPop as a StickerPop.
void ResultPop::registerClasses(rt::Library& lib) {
  lib.registerClass<ResultPop>(SYMBOL);
  lib.registerClass<StageClear>(StageClear::SYMBOL);
  lib.registerClass<StageBad>(StageBad::SYMBOL);
  StickerPop::registerClasses(lib);
}

// Stage tag KAITO with a clear ending of number 2 gives "ClearMC_KAITO_2". A BAD ending needs a
// number above 0 to get a picture of its own; a bare BAD and every unknown kind give BAD_DEFAULT.
// _set builds its symbol by the same rule, so change both together.
std::string ResultPop::animationSymbol(const std::string& stageTag, const std::string& endTag) {
  std::string kind = Tables::endingKind(endTag);
  int n = Tables::endingNumber(endTag);
  if (kind == "CLEAR") return CLEAR_PREFIX + stageTag + "_" + std::to_string(n);
  if (kind == "BAD" && n > 0) return BAD_PREFIX + stageTag + "_" + std::to_string(n);
  return BAD_DEFAULT;
}

// Every part of the art may be missing, so the lookups are tested before use here and later. The
// delay before the buttons is set to fps frames; _loop lengthens it when a sticker frame slides
// in.
ResultPop::ResultPop() : main(Main::getInstance()), myMove(std::make_unique<MyMove>()) {
  addFrameScript(STOP_FRAME, [this] { stop(); });
  dialogMC = find<rt::Clip>("_dialogMC");
  stickerPopMC = find<StickerPop>("_stickerPop");
  adDummy = findPath("_adDummy");
  if (stickerPopMC) stickerPopMC->setVisible(false);
  // The ad's place holder marks a rectangle; the buttons under it must still take taps.
  if (adDummy) Tutility::toEnabled(adDummy, false);
  if (main) BUTTON_DELAY_MAX = main->fps;
  setVisible(false);
}

// Defined here because the header only forward declares MyMove, and unique_ptr needs the complete
// type to delete it.
ResultPop::~ResultPop() = default;

void ResultPop::trace(const std::string& event, std::initializer_list<std::pair<std::string, std::string>> fields) {
  if (main) main->runtime().trace().event(event, fields);
}

// Hides the button until the panel's btnVisible in the last phase. The listener captures this, so
// the button is also kept in buttons_ for _remove to unhook. A later press before the next _loop
// overwrites the earlier code.
void ResultPop::button(const std::shared_ptr<rt::DisplayObject>& b, int code, const std::string& sound) {
  if (!b) return;
  b->setVisible(false);
  if (!main || !main->buttonManager) return;
  main->buttonManager->addEventListenerDownUp(b, [this, code](const rt::PointerEvent&) { btnFlg = code; }, 0.9);
  main->buttonManager->changeSoundEfect(b, sound);
  buttons_.push_back(b);
}

// Prepares everything while the screen is hidden; nothing moves until _open. The steps depend on
// each other: the panel must exist before its buttons and sticker frame are looked up, and the
// stage tag must be known before the animation's symbol is built.
void ResultPop::_set(const std::string& tag) {
  // 1.
  stat = 1;
  endTag = tag;
  setVisible(false);
  if (hasLabel("ANIM_START")) gotoAndStop("ANIM_START");
  else stop();
  // 2. An ending kind the screen has no panel for plays as a bare BAD.
  std::string kind = Tables::endingKind(tag);
  int n = Tables::endingNumber(tag);
  isClear = kind == "CLEAR" ? 1 : 0;
  isBad = isClear ? 0 : 1;
  if (kind != "CLEAR" && kind != "BAD") {
    rt::logMessage("ResultPop: unknown ending \"" + tag + "\"; shown as the default bad ending");
    // Zero forces BAD_DEFAULT below: an unknown kind with number 3 would otherwise ask for a
    // numbered bad picture.
    n = 0;
  }
  rt::Library* lib = main ? &main->runtime().library() : nullptr;
  // 3.
  const std::string& panelSymbol = isClear ? StageClear::SYMBOL : StageBad::SYMBOL;
  if (lib) panelMC = lib->createAs<StageResultBase>(panelSymbol);
  if (!panelMC) {
    rt::logMessage("ResultPop: no panel art " + panelSymbol);
    // A panel made without art keeps panelMC non-null, which the rest of _set and _loop rely on
    // without testing it.
    panelMC = isClear ? std::shared_ptr<StageResultBase>(std::make_shared<StageClear>())
                      : std::shared_ptr<StageResultBase>(std::make_shared<StageBad>());
  }
  shMC = panelMC->shClip();
  panelMC->setPosition(0, 0);
  if (dialogMC) dialogMC->addChild(panelMC);
  else addChild(panelMC);
  // 4.
  stickerWakuMC = panelMC->find<rt::Clip>("_stickerWakuMC");
  if (stickerWakuMC) stickerWakuMC->setVisible(false);
  // 5.
  button(panelMC->findPath("_retryBtn"), BTN_RETRY, "");
  button(panelMC->findPath("_stageBtn"), BTN_STAGE, "");
  // 6.
  stageNo = (main && main->pro) ? main->pro->getStageSelectNo() : 0;
  stageTag = (main && main->_tables) ? main->_tables->getStageTag(stageNo) : "";
  // Same rule as animationSymbol, but it uses the corrected n.
  std::string symbol = isClear ? CLEAR_PREFIX + stageTag + "_" + std::to_string(n)
                               : (n > 0 ? BAD_PREFIX + stageTag + "_" + std::to_string(n) : BAD_DEFAULT);
  if (isBad && main && main->soundMaster) main->soundMaster->stopSEAll();
  if (lib && lib->hasSymbol(symbol)) endAnimMC = lib->create(symbol);
  if (!endAnimMC && isBad && symbol != BAD_DEFAULT && lib && lib->hasSymbol(BAD_DEFAULT)) {
    // A missing bad animation shows the default picture: its title still leads to the buttons.
    rt::logMessage("ResultPop: no ending animation " + symbol + "; the default bad picture stands in");
    symbol = BAD_DEFAULT;
    endAnimMC = lib->create(symbol);
  }
  if (!endAnimMC) rt::logMessage("ResultPop: no ending animation " + symbol);
  if (shMC) {
    // Clears out what the art holds there, so that the ending's animation is the only child.
    shMC->removeChildren();
    if (endAnimMC) shMC->addChild(endAnimMC);
  }
  trace("result.set", {{"tag", tag}, {"animation", endAnimMC ? symbol : ""}});
  // 7-8.
  if (isClear) {
    // A clear takes its title from the panel, a bad ending from inside its own animation. _loop
    // waits for this clip's last frame before it moves on.
    titleMC = panelMC->titleClip();
    if (titleMC) {
      titleMC->setVisible(false);
      if (titleMC->totalFrames() >= 2) titleMC->gotoAndStop(2);
    }
    button(panelMC->findPath("_lineAtBtn"), BTN_LINE_AT, ButtonManager::DEFAULT_SOUND);
    button(panelMC->findPath("_shareBtn"), BTN_SHARE, ButtonManager::DEFAULT_SOUND);
    auto next = panelMC->findPath("_nextBtn");
    button(next, BTN_NEXT, "");
    // On the last stage there is nothing to go on to, so the button takes its second frame, if it
    // has one, and is disabled. Without play data both numbers are 0 and the button is disabled as
    // well.
    int stageMax = (main && main->pro) ? main->pro->STAGE_MAX : 0;
    if (next && stageNo >= stageMax) {
      if (auto c = std::dynamic_pointer_cast<rt::Clip>(next); c && c->totalFrames() >= 2) c->gotoAndStop(2);
      Tutility::toEnabled(next, false);
    }
  } else {
    titleMC = endAnimMC ? endAnimMC->find<rt::Clip>("_titleMC") : nullptr;
    if (titleMC) {
      // Hidden on frame 1 until the intro ends; _loop then shows it from frame 2.
      titleMC->setVisible(false);
      titleMC->gotoAndStop(1);
    }
    if (auto e = panelMC->effectClip()) {
      e->setVisible(false);
      if (e->totalFrames() >= 2) e->gotoAndStop(2);
    }
    if (shMC) shMC->setVisible(true);
    button(panelMC->findPath("_hintBtn"), BTN_HINT, ButtonManager::DEFAULT_SOUND);
  }
  // 9. These two hold their animation until the intro ends.
  if (endAnimMC && (stageTag == "KAITO" || stageTag == "CHRISTMAS")) Tutility::_stopAllMovieClips(endAnimMC);
  // 10.
  if (main && main->pro) {
    resultStickerArr = main->pro->RESULT_STICKER_ARR;
    // The list now belongs to this screen. Left in the play data, the same stickers would turn up
    // again on the next result.
    main->pro->RESULT_STICKER_ARR = {};
  }
  // 11-12.
  showStickerFrame();
  // 13.
  bool sinsa = !(main && main->adManager && main->adManager->sinsaCheck());
  // sinsaMode is entered when sinsaCheck answers false, when there is no ad manager to ask, or on
  // Windows whatever the check says.
  bool windows = main && main->runtime().device().os.find("Windows") != std::string::npos;
  if (sinsa || windows) panelMC->sinsaMode();
  // 14.
  if (stickerWakuMC) {
    // The resting place is read before the frame is moved aside. With a resting x of 100 the frame
    // waits at 456, and the title phase has myMove bring it back to 100.
    stickerEndPosX = stickerWakuMC->x();
    stickerEndPosY = stickerWakuMC->y();
    stickerWakuMC->setX(stickerEndPosX + STICKER_SLIDE_X);
    stickerWakuMC->setVisible(false);
  }
}

// Fills the sticker frame from the list but does not show it. It runs from _set and again for late
// stickers, so every step must bear repeating. With an empty list only the new mark is set up.
void ResultPop::showStickerFrame() {
  if (!stickerWakuMC) return;
  if (auto mark = stickerWakuMC->find<rt::Clip>("_newMarkMC")) {
    mark->setVisible(true);
    if (mark->hasLabel("newmark")) mark->gotoAndPlay("newmark");
  }
  if (resultStickerArr.empty()) return;
  if (stickerPopMC) stickerPopMC->setStickerArr(resultStickerArr);
  // stickerFrameIn keeps a second run from adding the same listener twice.
  if (!stickerFrameIn && main && main->myClickManager) {
    main->myClickManager->addEventListener(stickerWakuMC, [this](const rt::PointerEvent&) { btnFlg = BTN_STICKER; });
    stickerFrameIn = true;
  }
  int first = resultStickerArr.front();
  if (auto holder = stickerWakuMC->find<rt::Clip>("_stickerMC")) {
    holder->removeChildren();
    rt::BitmapDataPtr data = main && main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(first) : nullptr;
    // An empty bitmap stands in for a missing picture, so the size can be read below without a
    // test.
    if (!data) data = std::make_shared<rt::BitmapData>(0, 0);
    stickerBmp = std::make_shared<rt::Bitmap>(data);
    // Centres the picture on the holder's origin: 120 by 80 is placed at -60, -40.
    stickerBmp->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    holder->addChild(stickerBmp);
  }
  int rarity = main && main->_tables ? main->_tables->getStickerRarity(first) : 1;
  // The frame number is the rarity, held within the art: rarity 5 on a clip of three frames shows
  // frame 3, and rarity 0 shows frame 1.
  if (auto w = stickerWakuMC->find<rt::Clip>("_wakuOpneMC"))
    w->gotoAndStop(std::clamp(rarity, 1, std::max(1, w->totalFrames())));
  if (auto h = stickerWakuMC->find<rt::Clip>("_hikariMC")) {
    h->setVisible(rarity > 1);
    if (rarity <= 1) Tutility::_stopAllMovieClips(h);
  }
  // The count is shown from two stickers up, since the frame pictures only the first.
  if (auto badge = stickerWakuMC->find<rt::Clip>("_stickerNumMC")) {
    badge->setVisible(resultStickerArr.size() >= 2);
    if (auto t = badge->find<rt::TextField>("_numTxt")) t->setText(std::to_string(resultStickerArr.size()));
  }
}

// Both late phases are tested by name because ANIM_BUTTONS is 0 and a plain comparison of phase
// numbers would let it through. A list of 2, 5 joined by 3, 5 becomes 2, 3, 5: duplicates are
// dropped, and sorting can change which sticker comes first, so the frame is filled again.
void ResultPop::addLateStickers(const std::vector<int>& stickers) {
  // Once the sticker frame has been decided on (phase 3 on), the list is what it shows.
  if (animStat == ANIM_DELAY || animStat == ANIM_BUTTONS || stickers.empty()) return;
  for (int s : stickers)
    if (std::find(resultStickerArr.begin(), resultStickerArr.end(), s) == resultStickerArr.end())
      resultStickerArr.push_back(s);
  std::sort(resultStickerArr.begin(), resultStickerArr.end());
  trace("result.late_stickers", {{"count", std::to_string(resultStickerArr.size())}});
  showStickerFrame();
  // The frame stays hidden here; the end of the title phase shows it if the list is not empty.
  if (stickerWakuMC) stickerWakuMC->setVisible(false);
}

// Needs _set first, because the stage tag and isClear choose the music.
void ResultPop::_open() {
  resultStartFlg = 1;
  setVisible(true);
  setPosition(0, 0);
  if (hasLabel("ANIM_START")) gotoAndPlay("ANIM_START");
  else play();
  if (main && main->ad_fotter) main->ad_fotter->_stop();
  // A clear on YUENTI, YUENTI2 or CEMETERY starts no music from here, and a bad ending there plays
  // the stage's own tune. All other endings play BGM_MAIN.
  std::string music = "BGM_MAIN";
  bool yuenti = stageTag == "YUENTI" || stageTag == "YUENTI2";
  if (isClear && (yuenti || stageTag == "CEMETERY")) music.clear();
  else if (!isClear && yuenti) music = "BGM_YUENTI";
  else if (!isClear && stageTag == "CEMETERY") music = "BGM_CEMETERY";
  if (!music.empty() && main && main->soundMaster) main->soundMaster->playFadeBGM(music, 1000);
  trace("popup.open", {{"popup", SYMBOL}, {"tag", endTag}});
  trace("result.open", {{"tag", endTag}, {"music", music}});
}

void ResultPop::startRectangle() {
  if (main && main->ad_rectan_600) main->ad_rectan_600->_start(adDummy.get());
}

void ResultPop::stopRectangle() {
  if (main && main->ad_rectan_600) main->ad_rectan_600->_stop();
}

// After the intro this is the only way back to startRectangle. The add-friend popup and the
// sticker viewer get it as their callback; for hint and share it has to be called from outside.
void ResultPop::closeCallBack() {
  trace("result.side_closed");
  startRectangle();
}

bool ResultPop::_loop() {
  // Idle before _set and again once leave has asked for a new scene.
  if (stat == 0) return false;
  // 1.
  if (stickerPopMC) {
    stickerPopMC->_loop();
    if (stickerPopMC->openShareFlg > 0) {
      // Sticker 12 becomes 112, which keeps sticker shares apart from 1 and 2. The viewer's flag
      // is cleared so that one press asks once.
      openFlg = 100 + stickerPopMC->openShareFlg;
      stickerPopMC->openShareFlg = 0;
    }
  }
  // 2.
  if (lineAtPopMC) lineAtPopMC->_loop();
  // 3.
  int code = btnFlg;
  // Cleared in every phase, so a press made before the buttons phase is dropped and not kept for
  // later.
  btnFlg = 0;
  // 4.
  myMove->play_loop();
  // 5.
  switch (animStat) {
    case ANIM_INTRO:
      // The last frame also ends the intro, for art without the ANIM_END label.
      if (currentLabel() == "ANIM_END" || lastFrame(*this)) {
        panelMC->startTitleLogoAnim(stageTag);
        if (isBad && titleMC) {
          titleMC->setVisible(true);
          if (titleMC->totalFrames() >= 2) titleMC->gotoAndStop(2);
          Tutility::_playAllMovieClips(titleMC);
        }
        // Releases the animations that _set had stopped for these two stages.
        if (endAnimMC && (stageTag == "KAITO" || stageTag == "CHRISTMAS")) Tutility::_playAllMovieClips(endAnimMC);
        animStat = ANIM_TITLE;
        startRectangle();
        trace("result.phase", {{"phase", "title"}});
      }
      break;
    case ANIM_TITLE:
      panelMC->soundLabelCheck();
      // A screen without its title clip goes on as if the title had ended.
      if (!titleMC || lastFrame(*titleMC)) {
        animStat = ANIM_DELAY;
        delayCnt = 0;
        if (!resultStickerArr.empty() && stickerWakuMC) {
          myMove->moveSet(stickerWakuMC, stickerEndPosX, stickerEndPosY);
          stickerWakuMC->setVisible(true);
          // The wait grows to one and a half times fps to leave time for the slide: 36 frames at
          // 24 fps.
          BUTTON_DELAY_MAX = int((main ? main->fps : 24) * 1.5);
        }
        trace("result.phase", {{"phase", "delay"}, {"frames", std::to_string(BUTTON_DELAY_MAX)}});
      }
      break;
    case ANIM_DELAY:
      panelMC->soundLabelCheck();
      ++delayCnt;
      // The counter is raised first, so with a limit of 24 the buttons appear on the 24th step of
      // this phase.
      if (delayCnt >= BUTTON_DELAY_MAX) {
        animStat = ANIM_BUTTONS;
        panelMC->btnVisible();
        trace("result.phase", {{"phase", "buttons"}});
      }
      break;
    case ANIM_BUTTONS:
      switch (code) {
        case BTN_RETRY:
        case BTN_STAGE:
        case BTN_NEXT:
          leave(code);
          break;
        case BTN_LINE_AT:
          stopRectangle();
          // Made on the first press and kept, so later presses reopen the same popup.
          if (!lineAtPopMC) {
            lineAtPopMC = LineAtPop::create();
            if (lineAtPopMC) {
              // Named after its symbol, so that scripts reach it by path.
              if (lineAtPopMC->name().empty()) lineAtPopMC->setName(LineAtPop::SYMBOL);
              lineAtPopMC->setPosition(0, 0);
              addChild(lineAtPopMC);
            }
          }
          if (lineAtPopMC) {
            lineAtPopMC->_open();
            lineAtPopMC->setCallBackFunction([this] { closeCallBack(); });
          } else {
            // With no popup to report its close, the ad is brought back at once.
            closeCallBack();
          }
          trace("result.button", {{"button", "lineAt"}});
          break;
        case BTN_SHARE:
          stopRectangle();
          // This class only raises openFlg and never resets it.
          openFlg = 2;
          trace("result.button", {{"button", "share"}});
          break;
        case BTN_HINT:
          openFlg = 1;
          stopRectangle();
          trace("result.button", {{"button", "hint"}});
          break;
        case BTN_STICKER:
          if (resultStickerArr.empty() || !stickerPopMC) break;
          // Drawn above the panel and the add-friend popup's place.
          setChildIndex(stickerPopMC.get(), int(numChildren()) - 1);
          // Opens on the first of the list, the one pictured in the frame.
          stickerPopMC->_open(resultStickerArr.front());
          stopRectangle();
          stickerPopMC->setCallBackFunction([this] { closeCallBack(); });
          trace("result.button", {{"button", "sticker"}});
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return false;
}

void ResultPop::leave(int code) {
  Pro* pro = main ? main->pro.get() : nullptr;
  SceneController* sc = main ? main->sceneController.get() : nullptr;
  // Stops _loop from now on, so no second press can start another scene change.
  stat = 0;
  const char* what = code == BTN_RETRY ? "retry" : code == BTN_STAGE ? "select" : "next";
  trace("result.button", {{"button", what}});
  if (pro) {
    // The play data is written before toScene, so whatever the switch starts finds it ready. Stage
    // select leaves the retry and next flags as they are.
    if (code == BTN_NEXT) pro->setNextStageSelectNo();
    pro->setSceneChangeTimingFlg("result");
    if (code == BTN_RETRY) pro->setRetryFlg(1);
    if (code == BTN_NEXT) {
      pro->setRetryFlg(0);
      pro->setNextFlg(1);
    }
  }
  if (sc) {
    if (code == BTN_STAGE)
      sc->toScene<SelectScene>();
    else
      sc->toScene<GameScene>();
  }
  if (main && main->soundMaster) {
    // Stopping comes first; the other way round it would cut off the button's own sound.
    main->soundMaster->stopSEAll();
    main->soundMaster->playSE("SE_BUTTON");
  }
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

// Unhooks and detaches while the pointers still hold, then lets go of them, with main last because
// the steps above go through it. _loop must not follow while stat is still 1, as its phases use
// panelMC untested.
void ResultPop::_remove() {
  if (main && main->buttonManager)
    for (auto& b : buttons_) main->buttonManager->removeEventListenerAll(b);
  buttons_.clear();
  if (stickerBmp && stickerBmp->parent()) stickerBmp->parent()->removeChild(stickerBmp.get());
  stickerBmp.reset();
  if (panelMC) panelMC->_remove();
  if (endAnimMC && endAnimMC->parent()) endAnimMC->parent()->removeChild(endAnimMC.get());
  if (stickerPopMC) stickerPopMC->_remove();
  if (lineAtPopMC) {
    lineAtPopMC->_remove();
    removeChild(lineAtPopMC.get());
  }
  resultStickerArr.clear();
  if (myMove) myMove->_remove();
  panelMC.reset();
  endAnimMC.reset();
  titleMC.reset();
  shMC.reset();
  stickerWakuMC.reset();
  stickerPopMC.reset();
  lineAtPopMC.reset();
  dialogMC.reset();
  adDummy.reset();
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
  main = nullptr;
  removeChildren();
}
