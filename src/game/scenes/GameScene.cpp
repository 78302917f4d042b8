/*
 * Plays one stage from its cut-in to its ending. _start reads the stage's table row and builds the
 * stage, header, item bar and buttons; after that play_loop runs once a frame. Touch handlers
 * write latches such as btnFlg, mouseFlg and tapFlg, and play_loop serves them in a fixed order
 * around the popups and the stage's own tick. The stage answers through request fields, which
 * gameLoop reads after the tick and clears. While a popup takes the frame, the stage is not
 * ticked. _remove stops the loop, touches and music, and _delete releases the parts.
 */
#include "game/scenes/GameScene.h"

#include <cmath>

#include "game/common/MyUtil.h"
#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/mc/SelectWakuBaseMC.h"
#include "game/mc/TapMC.h"
#include "game/mc/TitleMC.h"
#include "game/pop/CameraPop.h"
#include "game/pop/HintPop.h"
#include "game/pop/ItemGetPop.h"
#include "game/pop/MenuPop.h"
#include "game/pop/ResultPop.h"
#include "game/pop/SharePop.h"
#include "game/scenes/SelectScene.h"
#include "game/stage/STAGE_BASE.h"
#include "game/stage/StageRegistry.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/SceneController.h"
#include "runtime/asset_needs.h"
#include "runtime/bitmap.h"
#include "runtime/log.h"
#include "runtime/renderer.h"
#include "runtime/text_field.h"

namespace {

// The fields go by position: symbol, paths, labels, least number of frames, bitmaps, sounds,
// owner. A label of a part is written as its path, a colon and the label.
const rt::AssetNeeds kSceneNeeds{rt::AssetNeed{
    GameScene::SYMBOL,
    {"_headerMC", "_headerMC._wasuTxt", "_headerMC._titleTxt", "_headerMC._soundBtn", "_headerMC._menuBtn",
     "_cameraBtn", "_footerMC", "_footerMC._itemMC1", "_footerMC._itemMC2", "_footerMC._itemMC3",
     "_footerMC._itemMC4", "_footerMC._itemMC5", "_cutInMC", "_cutInMC._cutInShMC", "_cutInMC._cutInShMC.tira",
     "_cutInMC._cutInKanbanMC", "_cutInMC._cutInStageNameMC", "_cutInMC._cutInStageNameMC._animMC",
     "_cutInMC._cutInStageNoMC", "_cutInMC._cutInStageNoMC._animMC", "_cutInMC._cutInHaikeiMC", "_tapAreaMC",
     "_leftBtn", "_rightBtn", "_upBtn", "_downBtn", "_startBtn"},
    {"_headerMC._soundBtn:SABAKU", "_headerMC._menuBtn:SABAKU"},
    1,
    {},
    {"SE_BUTTON", "SE_START_BTN", "SE_CAMERA", "BGM_MAIN", "BGM_YUENTI", "BGM_BAR", "BGM_CEMETERY", "BGM_HAZARD",
     "BGM_FIRST_BATTLE", "BGM_KARAOKE"},
    "GameScene"}};
// The hero of the cut-in runs to its last frame (43), which the scene waits for.
const rt::AssetNeeds kCutInNeeds{rt::AssetNeed{"CutInShMC", {"tira"}, {}, 43, {}, {}, "GameScene cut-in"}};
const rt::AssetNeeds kNameNeeds{rt::AssetNeed{"CutInStageNameMC", {"_animMC"}, {}, 33, {}, {}, "GameScene cut-in"}};
const rt::AssetNeeds kNoNeeds{rt::AssetNeed{"CutInStageNoMC", {"_animMC"}, {}, 33, {}, {}, "GameScene cut-in"}};

// Returns a non-null popup, a bare one if the art is missing. It is not on the display list yet;
// the caller adds it and sets its callbacks.
template <class T>
std::shared_ptr<T> makePop(const std::string& symbol) {
  Main* main = Main::getInstance();
  std::shared_ptr<T> pop;
  if (main) pop = main->runtime().library().createAs<T>(symbol);
  if (!pop) {
    rt::logMessage("GameScene: no popup art " + symbol + "; an empty popup stands in");
    pop = std::make_shared<T>();
  }
  // Named after its symbol, so that scripts and tests reach it by path.
  if (pop->name().empty()) pop->setName(symbol);
  return pop;
}

double distance(const rt::Point& a, const rt::Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Without Main the scene stays empty. _start later moves the header and camera button up by
// saHeight and the item bar down by it. The classes are registered before the layout is built, so
// that parts placed in the art can be made as their own types.
GameScene::GameScene() : main(Main::getInstance()) {
  setName(CLASS_NAME);
  if (!main) return;
  if (main->pro) saHeight = -main->pro->getStdY();
  registerClasses(main->runtime().library());
  buildArt();
}

GameScene::~GameScene() = default;

void GameScene::registerClasses(rt::Library& lib) {
  ItemMC::registerSymbol(lib);
  lib.registerClass<TapMC>(TapMC::SYMBOL);
  lib.registerClass<MenuPop>(MenuPop::SYMBOL);
  lib.registerClass<ItemGetPop>(ItemGetPop::SYMBOL);
  HintPop::registerClasses(lib);
  lib.registerClass<SharePop>(SharePop::SYMBOL);
  // The share dialog places stage frames of the select page.
  SelectWakuBaseMC::registerClasses(lib);
  lib.registerClass<CameraPop>(CameraPop::SYMBOL);
  ResultPop::registerClasses(lib);
}

void GameScene::buildArt() { adoptLayout(SYMBOL); }

bool GameScene::adOverlayShown() const {
  AdManager* ad = main ? main->adManager.get() : nullptr;
  return ad && (ad->_is_disp_interAdMC() || ad->_is_disp_jishaWall() || ad->_is_disp_jishaZengamen());
}

bool GameScene::resultOpened() const { return resultPop && resultPop->resultStartFlg > 0; }

int GameScene::tapCount() const {
  int n = 0;
  for (auto& t : TAP_ARR)
    if (t) ++n;
  return n;
}

// Gives the stage clip's resting position for a tile. A vertical stage has two places along y, a
// horizontal one three along x. Numbers below 1 share the place of tile 1, and those above the
// last tile share the last place.
rt::Point GameScene::tilePos(int tile) const {
  if (isUpDown > 0) return {0, tile <= 1 ? TILE_STANDARD_POS_Y_1 : TILE_STANDARD_POS_Y_2};
  if (tile <= 1) return {TILE_STANDARD_POS_X_1, 0};
  if (tile == 2) return {TILE_STANDARD_POS_X_2, 0};
  return {TILE_STANDARD_POS_X_3, 0};
}

// ---------------------------------------------------------------- building

void GameScene::_start() {
  // A second call ends here, so the listeners, the stage and the ripple pool are set up once.
  if (!main || started_) return;
  started_ = true;
  MyClickManager* click = main->myClickManager.get();
  ButtonManager* buttons = main->buttonManager.get();
  Pro* pro = main->pro.get();
  Tables* tables = main->_tables.get();

  // 1. The frame handler and the scene's own touch latches (every touch anywhere in it).
  addPlayLoop();
  // mouseFlg keeps just the latest event of a frame: 1 for a press, 2 for a release, 3 for a move.
  // buttonLoop reads it and sets it back to 0. The point is stored 50 units higher than the touch,
  // so the finger does not cover a dragged item.
  if (click) {
    click->addEventListenerDownUp(
        this,
        [this](const rt::PointerEvent& e) {
          mouseFlg = 1;
          mousePoint = {e.stageX, e.stageY - 50};
        },
        [this](const rt::PointerEvent&) { mouseFlg = 2; });
    click->addEventListenerMove(this, [this](const rt::PointerEvent& e) {
      mouseFlg = 3;
      mousePoint = {e.stageX, e.stageY - 50};
    });
  }

  // 2-3. The play and its stage row.
  if (pro) pro->stickerArrReset();
  stageSelectNo = pro ? pro->getStageSelectNo() : 0;
  std::string title;
  if (tables) {
    stageTag = tables->getStageTag(stageSelectNo);
    title = tables->getStageName(stageSelectNo);
    // Tile numbers start at 1, so a row with 0 is raised to 1 here and for the standard tile, the
    // one the stage opens on.
    tileMax = std::max(1, tables->getStageTile(stageSelectNo));
    TILE_STANDARD_NO = std::max(1, tables->getStageTileStandard(stageSelectNo));
    tileNowNo = TILE_STANDARD_NO;
    isStartBtn = tables->getStageIsStartBtn(stageSelectNo);
    isMoveBtn = tables->getStageIsMoveBtn(stageSelectNo);
    isUpDown = tables->getStageIsUpDownBtn(stageSelectNo);
  }
  int retry = pro ? pro->getRetryFlg() : 0;
  bool firstLaunch = pro ? pro->getTutorialFlg() : false;

  // Parts of the art.
  headerMC = find<rt::Container>("_headerMC");
  footerMC = find<rt::Container>("_footerMC");
  cameraBtn = findPath("_cameraBtn");
  cutInMC = find<rt::Clip>("_cutInMC");
  tapAreaMC = find<rt::Container>("_tapAreaMC");
  leftBtn = findPath("_leftBtn");
  rightBtn = findPath("_rightBtn");
  upBtn = findPath("_upBtn");
  downBtn = findPath("_downBtn");
  startBtn = find<rt::Container>("_startBtn");
  if (headerMC) {
    soundBtn = headerMC->find<rt::Clip>("_soundBtn");
    menuBtn = headerMC->findPath("_menuBtn");
  }

  // 4. The cut-in waits at its first frame.
  prepareCutIn();

  // 5. A retry and the first launch have no cut-in.
  if (retry > 0 || firstLaunch) {
    if (cutInMC) {
      cutInMC->setVisible(false);
      cutInMC->setX(2000);
    }
    // With 0 the first frame goes straight to play. A retry starts its music here, because the
    // cut-in that would have started it is skipped; a first launch starts none.
    cutInFlg = 0;
    if (retry > 0) cutInMusic(true);
  }

  // 6. The stage class of the tag; without one the player goes back to the stage select.
  stageMC = StageRegistry::create(stageTag);
  // The frame handler is already running at this point and stageMC stays null until the scene
  // changes, which is why the frame's methods test it.
  if (!stageMC) {
    rt::logMessage("GameScene: no stage plays the tag \"" + stageTag + "\"; back to the stage select");
    trace("play.no_stage", {{"tag", stageTag}});
    if (main->sceneController) main->sceneController->toScene<SelectScene>();
    return;
  }

  // 7. Build the stage.
  stageMC->setPosition(0, 0);
  addChild(stageMC);
  if (click) {
    // tapFlg goes to 1 on a press and from 1 to 2 on the release or the first move, whichever
    // comes first. As tapEffectLoop then sets it to 0, the release after a move adds no second
    // ripple.
    click->addEventListenerDownUp(
        stageMC, [this](const rt::PointerEvent&) { tapFlg = 1; },
        [this](const rt::PointerEvent& e) {
          tapMCPoint = {e.stageX, e.stageY};
          if (tapFlg == 1) tapFlg = 2;
        });
    click->addEventListenerMove(stageMC, [this](const rt::PointerEvent& e) {
      tapMCPoint = {e.stageX, e.stageY};
      if (tapFlg == 1) tapFlg = 2;
    });
  }
  trace("play.stage_enter", {{"stage", std::to_string(stageSelectNo)},
                             {"tag", stageTag},
                             {"retry", std::to_string(retry)},
                             {"cutin", cutInFlg > 0 ? "1" : "0"}});
  // Under a cut-in the stage is started and paused at once, so it stands ready behind the cut-in;
  // the third step of cutInLoop sets it going.
  stageMC->_start();
  if (cutInFlg > 0) stageMC->mcAllStop();

  // 8. Header: episode and title, then its slide in from 200 units above.
  if (headerMC) {
    headerMC->setY(headerMC->y() - saHeight);
    if (auto t = headerMC->find<rt::TextField>("_wasuTxt")) {
      t->setText("第" + MyUtil::Han2Zen(std::to_string(stageSelectNo)) + "話");
      t->setMouseEnabled(false);
    }
    if (auto t = headerMC->find<rt::TextField>("_titleTxt")) {
      t->setText(title);
      t->setMouseEnabled(false);
    }
    // The present place is the end of the slide. With a resting y of 0 the header starts at -200
    // and comes down to 0; endingHandOff swaps the two points to send it out again.
    headerEndPos = {headerMC->x(), headerMC->y()};
    headerStartPos = {headerMC->x(), headerMC->y() - 200};
    headerMC->setPosition(headerStartPos.x, headerStartPos.y);
    stageMC->setHeaderMC(headerMC);
    headerMoveSet();
  }

  // 9. Cut-in pictures, centred on their holders. A missing picture shows nothing.
  auto placePicture = [](const std::shared_ptr<rt::Clip>& holder, rt::BitmapDataPtr data) {
    if (!data) data = std::make_shared<rt::BitmapData>(0, 0);
    auto bmp = std::make_shared<rt::Bitmap>(data);
    bmp->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    if (holder)
      if (auto anim = holder->find<rt::Container>("_animMC")) anim->addChild(bmp);
    return bmp;
  };
  if (BitmapDataMaster* bdm = main->bitmapDataMaster.get()) {
    cutInNameBmp = placePicture(cutInStageNameMC, bdm->getCutInStageNameBmp(stageTag));
    cutInNoBmp = placePicture(cutInStageNoMC, bdm->getCutInStageNoBmp(stageSelectNo));
  }

  // 10. The ripple layer never takes touches.
  if (tapAreaMC) Tutility::toEnabled(tapAreaMC, false);

  // 11. Header and camera buttons: each only latches its code.
  if (buttons) {
    if (soundBtn) buttons->addEventListenerDownUp(soundBtn, [this](const rt::PointerEvent&) { btnFlg = BTN_SOUND; }, 0.9);
    if (menuBtn) {
      buttons->addEventListenerDownUp(menuBtn, [this](const rt::PointerEvent&) { btnFlg = BTN_MENU; }, 0.9);
      buttons->changeSoundEfect(menuBtn, "");
    }
  }
  if (cameraBtn) {
    cameraBtn->setY(cameraBtn->y() - saHeight);
    if (buttons) {
      buttons->addEventListenerDownUp(cameraBtn, [this](const rt::PointerEvent&) { btnFlg = BTN_CAMERA; }, 0.9, 0);
      buttons->changeSoundEfect(cameraBtn, "");
    }
  }

  // 12. The stage with a button of its own in the header.
  if (stageTag == "SABAKU") stageMC->setAddToButtonEvent();

  // 13. Item bar: hidden below its place until the first item comes.
  if (footerMC) {
    footerMC->setY(footerMC->y() + saHeight);
    footerTopY = footerMC->y();
    footerBottomY = footerTopY + 200;
    footerMC->setVisible(false);
    for (int i = 1; i <= ITEM_MAX; ++i) {
      ITEM_ARR[std::size_t(i)] = footerMC->find<ItemMC>("_itemMC" + std::to_string(i));
      if (ITEM_ARR[std::size_t(i)]) ITEM_ARR[std::size_t(i)]->_close();
    }
  }
  // The bar's 200 units take 0.3 seconds: at 30 fps this is 200 / 9, about 22.2 units a frame.
  footerMoveSpeed = 200.0 / (main->fps * 0.3);
  itemAllEnabled(false);
  stageMC->setHeaderFooter(headerMC, footerMC);

  // 14. The ripple pool starts empty.
  for (auto& t : TAP_ARR) t.reset();

  // 15. The drag copy above the art; the stage under everything.
  catchItem = ItemMC::create();
  catchItem->_close();
  catchItem->setPosition(2000, 2000);
  catchItem->setScale(0.4);
  // It follows the finger 50 units above it and must not take the finger's touches.
  Tutility::toEnabled(catchItem, false);
  addChild(catchItem);
  // The stage was added after the layout's own parts and would cover them, so it moves to the
  // bottom.
  setChildIndex(stageMC.get(), 0);

  // 16. Sound button look.
  soundButtonFrame();

  // 17. Tiles, move and start buttons.
  setupTiles();

  // 18-19. The first launch shows no header, camera or banner, and no music yet.
  if (firstLaunch) {
    if (main->soundMaster) main->soundMaster->stopBGM();
    if (headerMC) headerMC->setVisible(false);
    if (cameraBtn) cameraBtn->setVisible(false);
  } else if (main->ad_fotter) {
    main->ad_fotter->_start();
  }

  // 20. The stage has read the retry flag in its own start.
  if (pro) {
    // Both flags are spent now. Whatever they hold when the scene ends was set during this play,
    // and leaveMusic decides by it.
    pro->setRetryFlg(0);
    pro->setSceneChangeTimingFlg("");
  }

  // 21.
  moveBtnVisibleCheck();
  moveBtnCheck();
}

// Rewinds and stops the cut-in's clips and empties the holders of the stage name and number. It
// has to run before step 9 of _start, which puts this stage's pictures into those holders.
void GameScene::prepareCutIn() {
  if (!cutInMC) return;
  cutInShMC = cutInMC->find<rt::Clip>("_cutInShMC");
  cutInKanbanMC = cutInMC->find<rt::Clip>("_cutInKanbanMC");
  cutInStageNameMC = cutInMC->find<rt::Clip>("_cutInStageNameMC");
  cutInStageNoMC = cutInMC->find<rt::Clip>("_cutInStageNoMC");
  cutInHaikeiMC = cutInMC->find<rt::Clip>("_cutInHaikeiMC");
  Tutility::_stopAllMovieClips(cutInMC);
  for (auto& c : {cutInShMC, cutInKanbanMC}) {
    if (!c) continue;
    c->gotoAndStop(1);
    Tutility::toEnabled(c, false);
  }
  if (cutInStageNameMC) {
    cutInStageNameMC->setVisible(false);
    cutInStageNameMC->gotoAndStop(1);
    Tutility::toEnabled(cutInStageNameMC, false);
    if (auto a = cutInStageNameMC->find<rt::Container>("_animMC")) a->removeChildren();
  }
  if (cutInStageNoMC) {
    cutInStageNoMC->setVisible(true);
    cutInStageNoMC->gotoAndStop(1);
    Tutility::toEnabled(cutInStageNoMC, false);
    if (auto a = cutInStageNoMC->find<rt::Container>("_animMC")) a->removeChildren();
  }
  // The background keeps moving while the rest of the cut-in waits at its first frame.
  if (cutInHaikeiMC) Tutility::_playAllMovieClips(cutInHaikeiMC);
}

// Frame 2 is the look for sound off. With sound on, the SABAKU stage uses its own label if the art
// has it, and other stages use frame 1.
void GameScene::soundButtonFrame() {
  if (!soundBtn || !main) return;
  if (main->getSoundNg() == 0) {
    if (stageTag == "SABAKU" && soundBtn->hasLabel("SABAKU"))
      soundBtn->gotoAndStop("SABAKU");
    else
      soundBtn->gotoAndStop(1);
  } else {
    soundBtn->gotoAndStop(2);
  }
}

// Picks the music by the stage's tag. For the stages that fade in, a retry takes 1000 ms and a
// normal start 200; the others start at once.
void GameScene::cutInMusic(bool retry) {
  SoundMaster* sm = main ? main->soundMaster.get() : nullptr;
  const std::string& t = stageTag;
  std::string name;
  int fade = 0;  // 0 = at once
  if (t == "YUENTI" || t == "YUENTI2") {
    name = "BGM_YUENTI";
    fade = retry ? 1000 : 200;
  } else if (t == "ONIGIRI" || t == "SUISO") {
    // These two stages get no music from the scene, neither after the cut-in nor on a retry.
    return;
  } else if (t == "BAR") {
    name = "BGM_BAR";
  } else if (t == "CEMETERY" || t == "HAZARD" || t == "KARAOKE") {
    name = "BGM_" + t;
    fade = retry ? 1000 : 200;
  } else if (t == "BRAVE") {
    name = "BGM_FIRST_BATTLE";
    fade = retry ? 1000 : 200;
  } else {
    name = "BGM_MAIN";
  }
  trace("play.music", {{"name", name}, {"fade", std::to_string(fade)}});
  if (!sm) return;
  if (fade > 0)
    sm->playFadeBGM(name, fade);
  else
    sm->playBGM(name);
}

// Needs a stage that is already built, since the start button becomes its child and the stage clip
// itself is set to the opening tile's place.
void GameScene::setupTiles() {
  ButtonManager* buttons = main->buttonManager.get();
  MyClickManager* click = main->myClickManager.get();
  // The start button moves with the tiles, so it lives in the stage clip.
  if (startBtn) stageMC->addChild(startBtn);
  stageMC->swapStartBtn();
  stageMC->setTileNo(TILE_STANDARD_NO);
  if (isUpDown > 0) stageMC->setUpDownBtn(upBtn, downBtn);
  if (tileMax > 1) {
    rt::Point p = tilePos(TILE_STANDARD_NO);
    stageMC->setPosition(p.x, p.y);
  }
  // One handler serves both arrows and tells them apart by the key given at registration: 1 is
  // right, 2 is left. The vertical pair works the same way with 1 for down.
  auto onTileMove = [this, click](const rt::PointerEvent& e) {
    btnFlg = (click && click->getKey(e) == 1) ? BTN_RIGHT : BTN_LEFT;
  };
  auto onTileUpDownMove = [this, click](const rt::PointerEvent& e) {
    btnFlg = (click && click->getKey(e) == 1) ? BTN_DOWN : BTN_UP;
  };
  if (isMoveBtn) {
    if (buttons && rightBtn) buttons->addEventListenerDownUp(rightBtn, onTileMove, 0.9, 1);
    if (buttons && leftBtn) buttons->addEventListenerDownUp(leftBtn, onTileMove, 0.9, 2);
  } else {
    if (leftBtn) leftBtn->setVisible(false);
    if (rightBtn) rightBtn->setVisible(false);
  }
  if (isUpDown > 0) {
    if (buttons && downBtn) buttons->addEventListenerDownUp(downBtn, onTileUpDownMove, 0.9, 1);
    if (buttons && upBtn) buttons->addEventListenerDownUp(upBtn, onTileUpDownMove, 0.9, 2);
  } else {
    if (upBtn) upBtn->setVisible(false);
    if (downBtn) downBtn->setVisible(false);
  }
  if (startBtn) {
    if (isStartBtn > 0) {
      if (buttons) {
        buttons->addEventListenerDownUp(startBtn, [this](const rt::PointerEvent&) { btnFlg = BTN_START; }, 0.9, 0);
        buttons->changeSoundEfect(startBtn, "");
      }
      stageMC->setStartBtn(startBtn);
      // isStartBtn is the tile that holds the button, counted from 1. As the button sits inside
      // the stage clip, tile 2 puts it 640 units to the right on a horizontal stage, or 1420 units
      // down on a vertical one.
      int k = isStartBtn - 1;
      if (isUpDown > 0)
        startBtn->setY(startBtn->y() + 1420.0 * k);
      else
        startBtn->setX(startBtn->x() + 640.0 * k);
    } else {
      startBtn->setVisible(false);
    }
  }
}

// ---------------------------------------------------------------- the frame

void GameScene::play_loop() {
  if (!main) return;
  // Until the cut-in is over, no popup, item or button is served, and the stage gets just the tick
  // that cutInLoop gives it.
  if (cutInFlg != 0) {
    cutInLoop();
    return;
  }
  // 1. Under an ad overlay the stage is paused once and the frame ends; latches stay.
  if (adOverlayShown()) {
    // The flag makes sure the stage is paused once for the whole time the overlay is up. Nothing
    // resumes it explicitly: its next tick does.
    if (systemStopFlg == 0) {
      systemStopFlg = 1;
      if (stageMC) stageMC->mcAllStop();
    }
    return;
  }
  // 2.
  systemStopFlg = 0;
  // Taken out of the latch before the popups run. If a popup then takes the frame, the press is
  // dropped and does not fire once the popup has closed.
  int code = btnFlg;
  btnFlg = 0;
  // 3. The camera is served before the popups.
  if (code == BTN_CAMERA) {
    // No photo is taken once the result screen has opened; in the short delay before that it still
    // works.
    if (!resultOpened()) takePhoto();
    code = 0;
  }
  // 4-5.
  tapEffectLoop();
  if (headerMoveFlg) headerMove();
  if (tileMoveFlg) tileMove();
  // 6. A popup that is up takes the frame.
  if (popLoop()) return;
  // 7-8. The stage's tick and its requests. A slide the stage asks for always happens, as the
  // stage plays on on its new tile: a move button pressed in the same frame gives way to it,
  // any other button is served as well.
  const int stageSlide = gameLoop();
  if (stageSlide != 0 && isSlideCode(code)) code = 0;
  // 9.
  footerLoop();
  // Picking up comes before letting go: an item pressed and released within one frame is first
  // taken into the hand here, and then dropped by buttonLoop in the same frame.
  itemLoop();
  buttonLoop();
  // 10.
  serveButton(code);
  // Comes after the button, so a start press or the menu is served first. A move button was
  // already cleared above, so at most one slide starts in a frame.
  if (stageSlide != 0) startTileSlide(stageSlide);
  // 11. Deferred save, so an ending is on disk in its own frame.
  if (main->pro) main->pro->_loop();
}

// Walks cutInFlg from 1 to 4 and then to 0. Step 1 waits half a second, step 2 lets the clips
// play, step 3 waits another half second, and step 4 fades the cut-in out. At 30 fps the two waits
// are 15 frames each.
void GameScene::cutInLoop() {
  const int fps = main->fps;
  switch (cutInFlg) {
    case 1:
      // The wait does not count while the static interstitial is shown.
      if (main->adManager && main->adManager->_is_disp_interAdMC()) return;
      ++delayCnt;
      if (delayCnt >= fps / 2) {
        delayCnt = 0;
        cutInFlg = 2;
        for (auto& c : {cutInShMC, cutInKanbanMC, cutInStageNameMC, cutInStageNoMC})
          if (c) c->gotoAndStop(1);
        if (cutInMC) Tutility::_playAllMovieClips(cutInMC);
        trace("play.cutin_start");
      }
      break;
    case 2:
      // Art without this clip counts as finished, so the cut-in cannot hang here.
      if (!cutInShMC || cutInShMC->currentFrame() >= cutInShMC->totalFrames()) {
        cutInFlg = 3;
        delayCnt = 0;
        cutInMusic(false);
      }
      break;
    case 3:
      ++delayCnt;
      if (delayCnt >= fps / 2.0) {
        delayCnt = 0;
        cutInFlg = 4;
        // The one tick of the cut-in; it also resumes the stage from its pause at setup.
        if (stageMC) stageMC->_loop();
      }
      break;
    case 4: {
      if (!cutInMC) {
        cutInFlg = 0;
        break;
      }
      // Half a second of fading: at 30 fps the alpha falls by 1/15 a frame. Once it would drop
      // below 0 the clip is hidden, moved aside and given full alpha again.
      double a = cutInMC->alpha() - 1.0 / (fps / 2.0);
      if (a < 0) {
        cutInMC->setAlpha(1);
        cutInMC->setVisible(false);
        cutInMC->setX(2000);
        cutInFlg = 0;
        trace("play.cutin_end");
      } else {
        cutInMC->setAlpha(a);
      }
      break;
    }
    default:
      cutInFlg = 0;
      break;
  }
}

// Uses TAP_ARR as a pool: the first slot that is empty or idle takes the new ripple, and clips are
// made only when first needed. With all slots busy the tap shows no ripple, but its latch is
// cleared all the same.
void GameScene::tapEffectLoop() {
  if (tapFlg == 2) {
    for (std::size_t i = 0; i < TAP_ARR.size(); ++i) {
      auto& tap = TAP_ARR[i];
      if (!tap) {
        tap = main->runtime().library().createAs<TapMC>(TapMC::SYMBOL);
        if (!tap) tap = std::make_shared<TapMC>();
        if (tapAreaMC) tapAreaMC->addChild(tap);
      }
      if (!tap->isStat()) {
        tap->_start();
        rt::Point p = tapAreaMC ? tapAreaMC->globalToLocal(tapMCPoint) : tapMCPoint;
        tap->setPosition(p.x, p.y);
        break;
      }
    }
    tapFlg = 0;
  }
  for (auto& tap : TAP_ARR)
    if (tap) tap->_loop();
}

// Ticks the popups in order and returns true when one of them keeps the frame, so the stage and
// the buttons are not served. The share dialog is ticked without ending the frame. Once a result
// screen exists, it takes every frame that gets as far as it.
bool GameScene::popLoop() {
  if (cameraPop && cameraPop->_loop()) return true;
  if (hintPop && hintPop->_loop()) return true;
  if (sharePop) sharePop->_loop();
  if (resultPop) {
    grantLateStickers();
    resultPop->_loop();
    // endingHandOff sets the counter to 1 and it rises by one a frame. At 30 fps it passes 30 on
    // the thirtieth frame, so the result screen opens about a second after the ending.
    if (endDelayFlg > 0) {
      ++endDelayFlg;
      if (endDelayFlg > main->fps) {
        endDelayFlg = 0;
        resultPop->_open();
        if (cameraBtn) Tutility::toEnabled(cameraBtn, false);
      }
    }
    // 1 asks for the hint popup and 2 for sharing the ending. Above 100 it asks for sharing a
    // sticker: 107 is sticker 7.
    int f = resultPop->openFlg;
    // Held weakly, so the hint and share popups do not keep the result screen alive through their
    // callback.
    std::weak_ptr<ResultPop> weakResult = resultPop;
    auto resultCallBack = [weakResult] {
      if (auto r = weakResult.lock()) r->closeCallBack();
    };
    if (f == 1) {
      if (!hintPop) {
        hintPop = makePop<HintPop>(HintPop::SYMBOL);
        hintPop->setCallBackFunction(resultCallBack);
      }
      hintPop->_open();
      // Adding a popup that is already a child brings it to the top, above the result screen.
      addChild(hintPop);
    } else if (f == 2 || f > 100) {
      if (!sharePop) sharePop = makePop<SharePop>(SharePop::SYMBOL);
      sharePop->_open();
      if (f == 2) {
        sharePop->setCallBackFunction(resultCallBack);
        sharePop->setResult(stageSelectNo, gameEndTag);
      } else {
        // A dialog reused from sharing the ending still holds the result screen's callback, which
        // is not wanted for a sticker.
        sharePop->delateCallBackFunction();
        sharePop->setSticker(f - 100);
      }
      addChild(sharePop);
    }
    resultPop->openFlg = 0;
    return true;
  }
  if (menuPop) {
    bool open = menuPop->_loop();
    int f = menuPop->openFlg;
    if (f == 1) {
      if (!hintPop) hintPop = makePop<HintPop>(HintPop::SYMBOL);
      // The stage gets no tick while the popup takes the frames, so its clips have to be stopped
      // by hand.
      if (stageMC) stageMC->mcAllStop();
      hintPop->_open();
      addChild(hintPop);
    } else if (f == 2) {
      if (!sharePop) sharePop = makePop<SharePop>(SharePop::SYMBOL);
      if (stageMC) stageMC->mcAllStop();
      sharePop->_open();
      sharePop->setStage(stageSelectNo);
      addChild(sharePop);
      if (main->soundMaster) main->soundMaster->playSE("SE_BUTTON");
    }
    // Cleared after serving, so that a request opens its popup once.
    menuPop->openFlg = 0;
    if (open) return true;
  }
  if (itemGetPop && itemGetPop->_loop()) return true;
  return false;
}

// Ticks the stage and then serves its request fields, clearing each so that it is answered once. A
// slide is not started here: its code goes back to play_loop, which weighs it against the button
// pressed in the same frame.
int GameScene::gameLoop() {
  if (!stageMC) return 0;
  STAGE_BASE& s = *stageMC;
  s._loop();
  auto served = [this](const char* field, const std::string& value) {
    trace("play.request", {{"field", field}, {"value", value}});
  };
  // Title overlay of the tutorial (traced when asked, not while it runs).
  if ((s.tutorialStat == 1 && !titleMC_) || (s.tutorialStat == 2 && delayCnt == 0))
    served("tutorialStat", std::to_string(s.tutorialStat));
  serveTutorialStat();
  // A slide asked by the stage, served with this frame's buttons.
  int moveCode = 0;
  if (s.moveTileCheckFlg > 0) {
    served("moveTileCheckFlg", std::to_string(s.moveTileCheckFlg));
    moveCode = s.moveTileCheckFlg == 1 ? BTN_LEFT : BTN_RIGHT;
    s.moveTileCheckFlg = 0;
  }
  // A combination is served before new items, so the slots of its parts are free when those
  // arrive.
  if (s.GOSEI_ARR) {
    std::string v;
    for (int n : *s.GOSEI_ARR) {
      if (!v.empty()) v += ',';
      v += std::to_string(n);
    }
    served("GOSEI_ARR", v);
    itemGosei();
    // itemGosei reads the field itself, so it can be cleared only after the call.
    s.GOSEI_ARR.reset();
  }
  if (s.getItemNo > 0) {
    int n = s.getItemNo;
    served("getItemNo", std::to_string(n));
    startFooterUp(n);
    s.getItemNo = 0;
  }
  if (s.getNoPopItemNoArr) {
    std::vector<int> items = *s.getNoPopItemNoArr;
    // The list is copied and cleared before the items go in. They enter the bar without the popup,
    // so several can arrive in one frame.
    s.getNoPopItemNoArr.reset();
    std::string v;
    for (int n : items) v += (v.empty() ? "" : ",") + std::to_string(n);
    served("getNoPopItemNoArr", v);
    for (int n : items) startFooterUp(n, false);
  }
  if (s.moveBtnCheckFlg != 0) {
    served("moveBtnCheckFlg", std::to_string(s.moveBtnCheckFlg));
    moveBtnCheck();
  }
  if (s.footerCheckFlg == 2) {
    served("footerCheckFlg", "2");
    startFooterDown();
    s.footerCheckFlg = 0;
  }
  if (!s.endTag.empty()) {
    served("endTag", s.endTag);
    // Taken by value: the hand-off clears the stage's field before it records the tag.
    endingHandOff(s.endTag);
  }
  return moveCode;
}

// Runs the title overlay in steps: 1 creates it hidden and goes back to 0, 2 changes its alpha for
// one second, and 3 ticks it from then on. Step 2 is not reached from here; the stage has to ask
// for it.
void GameScene::serveTutorialStat() {
  STAGE_BASE& s = *stageMC;
  switch (s.tutorialStat) {
    case 1:
      if (!titleMC_) {
        titleMC_ = TitleMC::create();
        if (titleMC_) {
          titleMC_->setPosition(0, 0);
          addChild(titleMC_);
          titleMC_->setVisible(false);
          Tutility::_stopAllMovieClips(titleMC_);
        }
        s.tutorialStat = 0;
      }
      break;
    case 2:
      if (!titleMC_) break;
      // delayCnt is the counter the cut-in uses too. The cut-in leaves it at 0, and this value
      // marks the first frame of the fade.
      if (delayCnt == 0) titleMC_->tutorialSet();
      ++delayCnt;
      titleMC_->tutorialAlpha();
      if (delayCnt >= main->fps) {
        titleMC_->tutorialEnd();
        s.tutorialStat = 3;
      }
      break;
    case 3:
      if (titleMC_) titleMC_->_loop();
      break;
    default:
      break;
  }
}

void GameScene::serveButton(int code) {
  switch (code) {
    case BTN_SOUND:
      changeSound();
      break;
    case BTN_MENU:
      // The ending of this very frame wins: a menu opened now would stay under the result
      // screen, never ticked again.
      if (!gameEndTag.empty()) {
        trace("play.menu_dropped");
        break;
      }
      openMenu();
      break;
    case BTN_RIGHT:
    case BTN_LEFT:
    case BTN_DOWN:
    case BTN_UP:
      startTileSlide(code);
      break;
    case BTN_START:
      if (!stageMC) break;
      // True means the play has begun. From then on endFlg keeps moveBtnVisibleCheck from bringing
      // the move and start buttons back.
      endFlg = stageMC->goToStartGame();
      if (endFlg) {
        if (main->soundMaster) main->soundMaster->playSE("SE_START_BTN");
        moveBtnAllVisible(false, true);
      }
      break;
    default:
      break;
  }
}

// Flips the stored setting: 1 is sound off, and anything else turns into 1. The button is redrawn
// last because soundButtonFrame reads the setting back.
void GameScene::changeSound() {
  SoundMaster* sm = main->soundMaster.get();
  if (sm) sm->playSE("SE_BUTTON");
  const int ng = main->getSoundNg() == 1 ? 0 : 1;
  main->setSoundNg(ng);
  if (sm) sm->setMuted(ng == 1);
  soundButtonFrame();
  trace("play.sound", {{"soundNg", std::to_string(main->getSoundNg())}});
}

// The popup is made once and only reopened later. Stopping the button sound before playing it lets
// it start from the beginning on a quick second press.
void GameScene::openMenu() {
  if (!menuPop) {
    menuPop = makePop<MenuPop>(MenuPop::SYMBOL);
    addChild(menuPop);
  }
  if (stageMC) stageMC->mcAllStop();
  if (SoundMaster* sm = main->soundMaster.get()) {
    sm->stopSE("SE_BUTTON");
    sm->playSE("SE_BUTTON");
  }
  menuPop->_open();
}

// Draws the stage clip alone into a new picture, without the header, item bar or popups. The start
// button, a child of the stage, is hidden for the drawing, and the stage gets a call before and
// after it to prepare and restore itself.
void GameScene::takePhoto() {
  if (!stageMC) return;
  if (!cameraPop) {
    cameraPop = makePop<CameraPop>(CameraPop::SYMBOL);
    std::weak_ptr<STAGE_BASE> weakStage = stageMC;
    cameraPop->setTileCallBack([weakStage](int tile) {
      if (auto s = weakStage.lock()) s->cameraCallBackFunction(tile);
    });
    addChild(cameraPop);
  }
  auto photo = std::make_shared<rt::BitmapData>(Main::stageWidth, Main::stageHeight, 0xffffffff);
  // Remembered, so that a start button which was already hidden is not shown by the photo.
  bool startShown = startBtn && startBtn->visible();
  if (isStartBtn > 0 && startBtn) startBtn->setVisible(false);
  stageMC->startCameraProces();
  // The current tile at its resting place, whatever a slide shows at the moment.
  rt::Point tile = tilePos(tileNowNo);
  rt::Renderer camera(&main->runtime().library());
  camera.setSmoothing(true);  // the photo is taken with smoothing, unlike the low-quality screen
  camera.draw(*stageMC, *photo, rt::Matrix::translation(tile.x, tile.y));
  if (isStartBtn > 0 && startBtn) startBtn->setVisible(startShown);
  stageMC->endCameraProces();
  // The stage stays paused while the camera popup takes the frames.
  stageMC->mcAllStop();
  if (main->soundMaster) main->soundMaster->playSE("SE_CAMERA");
  cameraPop->_open(photo, tileNowNo);
}

// Records the ending, prepares the result screen and starts the delay after which popLoop opens
// it. The ending is written in the same frame, by the deferred save at the end of play_loop.
void GameScene::endingHandOff(std::string tag) {
  gameEndTag = tag;
  stageMC->endTag.clear();
  trace("play.ending", {{"tag", tag}});
  if (main->pro) main->pro->setEndFlg(tag);
  if (!resultPop) {
    resultPop = makeResult();
    addChild(resultPop);
    resultPop->_set(tag);
    std::weak_ptr<ResultPop> weakResult = resultPop;
    auto resultCallBack = [weakResult] {
      if (auto r = weakResult.lock()) r->closeCallBack();
    };
    // Popups made from the menu during play have no way back to the result screen yet. Those made
    // later get it in popLoop.
    if (hintPop) hintPop->setCallBackFunction(resultCallBack);
    if (sharePop) {
      sharePop->setCallBackFunction(resultCallBack);
      sharePop->setResult(stageSelectNo, tag);
    }
  }
  endDelayFlg = 1;
  if (menuPop && menuPop->getIsStat() > 0) menuPop->dogaCloseCommon();
  if (headerMC) {
    // With start and end exchanged, the same movement takes the header up and out of view.
    std::swap(headerStartPos, headerEndPos);
    headerMoveSet();
  }
  if (main->soundMaster) main->soundMaster->stopSEAll();
}

// ---------------------------------------------------------------- item bar

void GameScene::itemAllEnabled(bool on) {
  for (int i = 1; i <= ITEM_MAX; ++i)
    if (auto& s = ITEM_ARR[std::size_t(i)]) Tutility::toEnabled(s, on);
}

// Puts a held item back into the slot it came from. itemNum stays as it is, because picking an
// item up does not lower the count; only using it does.
void GameScene::cancelDrag() {
  if (!catchItem || catchItem->getStat() == 0) return;
  int slot = catchItem->itemListNo;
  if (slot >= 1 && slot <= ITEM_MAX && ITEM_ARR[std::size_t(slot)])
    ITEM_ARR[std::size_t(slot)]->_start(catchItem->itemTag);
  trace("play.drag_cancel", {{"slot", std::to_string(slot)}});
  catchItem->setPosition(2000, 2000);
  catchItem->_close();
}

// Adds an item and raises the bar; with itemNo 0 it only raises the bar. Items fill the slots from
// 1 without gaps, so with two items the new one goes to slot 3. On stage BAR, item 4 gets a tag
// ending in "BAR_4".
void GameScene::startFooterUp(int itemNo, bool popFlg) {
  if (itemNo > 0) {
    if (itemNum >= ITEM_MAX) {
      // A sixth item is dropped without a sign.
      trace("play.item_dropped", {{"item", std::to_string(itemNo)}});
      return;
    }
    // An empty bar has nothing left to shift: a shift still waiting for the bar to be down
    // would move the new item out of its slot.
    if (itemNum == 0) useItemListNo = 0;
    // The popup takes the frames a drop would be served in: the item goes home first.
    if (popFlg) cancelDrag();
    ++itemNum;
    std::string tag = BitmapDataMaster::itemTag + stageTag + "_" + std::to_string(itemNo);
    if (auto& s = ITEM_ARR[std::size_t(itemNum)]) s->_start(tag);
    trace("play.item_got",
          {{"item", std::to_string(itemNo)}, {"slot", std::to_string(itemNum)}, {"popup", popFlg ? "1" : "0"}});
    if (popFlg) {
      if (!itemGetPop) {
        itemGetPop = makePop<ItemGetPop>(ItemGetPop::SYMBOL);
        std::weak_ptr<STAGE_BASE> weakStage = stageMC;
        itemGetPop->setItemCallBack([weakStage](int n) {
          if (auto s = weakStage.lock()) s->callBackItemGet(n);
        });
        addChild(itemGetPop);
      }
      // The stage is paused while the popup shows the item; when the popup calls back, the stage
      // learns which item it was.
      if (stageMC) stageMC->mcAllStop();
      itemGetPop->_open(stageTag, itemNo);
    }
  }
  // footerStat is 1 while the bar rises, 2 when it is up, 3 while it falls and 4 when it is down.
  // A bar that is up or rising needs nothing more, and an empty one is not shown.
  if (footerStat == 2 || footerStat == 1 || itemNum == 0 || !footerMC) return;
  // A falling bar turns round where it is; one that is down or was never shown starts from the
  // bottom.
  if (footerStat == 3) {
    footerStat = 1;
    footerMC->setVisible(true);
  } else {
    footerStat = 1;
    footerMC->setVisible(true);
    footerMC->setY(footerBottomY);
  }
}

// The slots stop taking touches at once, so nothing can be picked from a falling bar. They are
// enabled again when the bar is fully up.
void GameScene::startFooterDown() {
  footerStat = 3;
  itemAllEnabled(false);
}

// Moves the bar by a fixed step and sets it exactly on its end position once it reaches or passes
// it.
void GameScene::footerLoop() {
  if (!footerMC) return;
  if (footerStat == 1) {
    footerMC->setY(footerMC->y() - footerMoveSpeed);
    if (footerMC->y() <= footerTopY) {
      footerStat = 2;
      footerMC->setY(footerTopY);
      itemAllEnabled(true);
    }
  } else if (footerStat == 3) {
    footerMC->setY(footerMC->y() + footerMoveSpeed);
    if (footerMC->y() >= footerBottomY) {
      footerStat = 4;
      footerMC->setVisible(false);
      footerMC->setY(footerBottomY);
      // Settles a slot that was emptied when the last item was used; with no items left this only
      // clears useItemListNo.
      itemExchange();
    }
  }
}

void GameScene::itemLoop() {
  for (int i = 1; i <= ITEM_MAX; ++i) {
    auto& s = ITEM_ARR[std::size_t(i)];
    if (!s || s->touchFlg == 0) continue;
    // A release and a new press inside one frame: the latch kept only the press, so the
    // item still held goes home instead of being overwritten by the new one.
    if (catchItem->getStat() != 0) cancelDrag();
    // The copy takes over the tag and the slot number before the slot is emptied, so the item can
    // be used or sent home later.
    catchItem->_start(s->itemTag, i);
    s->_close();
    if (stageMC) stageMC->tutorialTouch();
    rt::Point p = globalToLocal(mousePoint);
    catchItem->setPosition(p.x, p.y);
    trace("play.item_pick", {{"slot", std::to_string(i)}, {"tag", catchItem->itemTag}});
  }
  // Every press is cleared, also that of a slot which was not picked, so no old press fires in a
  // later frame.
  for (int i = 1; i <= ITEM_MAX; ++i)
    if (auto& s = ITEM_ARR[std::size_t(i)]) s->touchFlg = 0;
}

void GameScene::buttonLoop() {
  if (!stageMC || !catchItem) {
    mouseFlg = 0;
    return;
  }
  switch (mouseFlg) {
    case 1:
      stageMC->tutorialTouch();
      break;
    case 2:
      if (catchItem->getStat() != 0) {
        // Both are copied first, because they are still needed after the drag copy has been
        // closed.
        int slot = catchItem->itemListNo;
        std::string tag = catchItem->itemTag;
        // The stage decides whether the item fits where it was dropped. If so it is used up;
        // otherwise it goes back to its slot.
        if (stageMC->hitCheck(catchItem)) {
          --itemNum;
          catchItem->setPosition(2000, 2000);
          useItemListNo = slot;
          catchItem->_close();
          trace("play.item_used", {{"tag", tag}, {"slot", std::to_string(slot)}});
          // The bar goes down with the last item, unless the stage has just asked for a new one:
          // that request is served on the next frame, and the bar stays up for it.
          if (itemNum == 0 && stageMC->getItemNo == 0)
            startFooterDown();
          else
            itemExchange();
        } else {
          catchItem->setPosition(2000, 2000);
          if (slot >= 1 && slot <= ITEM_MAX && ITEM_ARR[std::size_t(slot)]) ITEM_ARR[std::size_t(slot)]->_start(tag);
          catchItem->_close();
          trace("play.item_returned", {{"tag", tag}, {"slot", std::to_string(slot)}});
        }
      }
      break;
    case 3:
      if (catchItem->getStat() != 0) {
        stageMC->tutorialTouch();
        rt::Point p = globalToLocal(mousePoint);
        catchItem->setPosition(p.x, p.y);
      }
      break;
    default:
      break;
  }
  mouseFlg = 0;
}

// Closes the gap at slot useItemListNo by moving later items one slot forward. With A, B, C, D and
// slot 2 used, C goes to 2 and D to 3, which leaves A, C, D. An emptied last slot needs no shift.
void GameScene::itemExchange() {
  int u = useItemListNo;
  if (u == 0) return;
  if (itemNum > 0 && u != ITEM_MAX) {
    for (int i = u; i < ITEM_MAX; ++i) {
      auto& here = ITEM_ARR[std::size_t(i)];
      auto& next = ITEM_ARR[std::size_t(i) + 1];
      if (!here || !next || next->getStat() == 0) break;
      here->_start(next->itemTag);
      next->_close();
    }
  }
  useItemListNo = 0;
}

// The first number is the result, the others are the parts. For {7, 2, 3} every item 2 and 3
// leaves the bar, and item 7 is then added with its popup.
void GameScene::itemGosei() {
  if (!stageMC || !stageMC->GOSEI_ARR || stageMC->GOSEI_ARR->empty()) return;
  std::vector<int> arr = *stageMC->GOSEI_ARR;
  // A part in the finger would escape the search and outlive the combination.
  cancelDrag();
  for (std::size_t k = 1; k < arr.size(); ++k) {
    int part = arr[k];
    for (int i = 1; i <= ITEM_MAX;) {
      auto& s = ITEM_ARR[std::size_t(i)];
      // The slots have no gaps, so the first empty one ends the search for this part.
      if (!s || s->getStat() == 0) break;
      if (s->itemNo() == part) {
        --itemNum;
        s->_close();
        useItemListNo = i;
        itemExchange();
        // The shift has put the next item here: look at this slot again.
        continue;
      }
      ++i;
    }
  }
  trace("play.item_gosei", {{"result", std::to_string(arr[0])}});
  startFooterUp(arr[0]);
}

// ---------------------------------------------------------------- tiles and buttons

void GameScene::moveBtnVisibleCheck() {
  // After the start button has worked, the buttons stay hidden, whatever tile is shown.
  if (endFlg) return;
  if (isStartBtn > 0 && startBtn && tileNowNo == TILE_STANDARD_NO) startBtn->setVisible(true);
  if (isMoveBtn) {
    if (leftBtn) leftBtn->setVisible(tileNowNo > 1);
    // There are three places side by side, so tile 3 has no right arrow even if the row lists more
    // tiles.
    if (rightBtn) rightBtn->setVisible(tileNowNo < tileMax && tileNowNo < 3);
  }
  if (isUpDown > 0) {
    if (upBtn) upBtn->setVisible(tileNowNo > 1);
    if (downBtn) downBtn->setVisible(tileNowNo <= 1);
  }
}

// Shows or hides the move buttons this stage has. The start button follows only when asked for or
// once endFlg is set.
void GameScene::moveBtnAllVisible(bool visible, bool withStartBtn) {
  if (isMoveBtn) {
    if (leftBtn) leftBtn->setVisible(visible);
    if (rightBtn) rightBtn->setVisible(visible);
  }
  if (isUpDown > 0) {
    if (upBtn) upBtn->setVisible(visible);
    if (downBtn) downBtn->setVisible(visible);
  }
  if ((endFlg || withStartBtn) && startBtn && isStartBtn > 0) startBtn->setVisible(visible);
}

// Serves the stage's request: 1 hides the move buttons, 2 hides the start button as well, and 3
// shows what fits the current tile. The request is cleared here, also when its number is not
// known.
void GameScene::moveBtnCheck() {
  if (!stageMC) return;
  switch (stageMC->moveBtnCheckFlg) {
    case 1:
      moveBtnAllVisible(false);
      break;
    case 2:
      moveBtnAllVisible(false, true);
      break;
    case 3:
      moveBtnVisibleCheck();
      break;
    default:
      break;
  }
  stageMC->moveBtnCheckFlg = 0;
}

// Finds the neighbouring tile and starts the slide; a press at the edge finds none and changes
// nothing. Left and right go one tile at a time, while up and down switch between tiles 1 and 2.
void GameScene::startTileSlide(int code) {
  if (!stageMC) return;
  int target = tileNowNo;
  switch (code) {
    case BTN_RIGHT:
      if (tileNowNo < tileMax) target = tileNowNo + 1;
      break;
    case BTN_LEFT:
      if (tileNowNo > 1) target = tileNowNo - 1;
      break;
    case BTN_DOWN:
      if (tileNowNo < 2) target = 2;
      break;
    case BTN_UP:
      if (tileNowNo > 1) target = 1;
      break;
    default:
      break;
  }
  if (target == tileNowNo) return;
  rt::Point from = tilePos(tileNowNo), to = tilePos(target);
  bool vertical = code == BTN_DOWN || code == BTN_UP;
  // Only the coordinate of the slide's direction moves.
  tileStartPos = vertical ? rt::Point{stageMC->x(), from.y} : rt::Point{from.x, stageMC->y()};
  tileEndPos = vertical ? rt::Point{stageMC->x(), to.y} : rt::Point{to.x, stageMC->y()};
  // The target counts as the current tile from the first frame of the slide. Set before
  // tileMoveSet, which passes it on to the stage, and used by takePhoto to frame the picture.
  tileNowNo = target;
  tileMoveSet();
  // The buttons come back in tileMove, when the slide has ended.
  moveBtnAllVisible(false);
  trace("play.tile", {{"tile", std::to_string(target)}});
}

void GameScene::tileMoveSet() {
  tileDisMax = distance(tileStartPos, tileEndPos);
  tileDis = tileDisMax;
  tileMoveFlg = 1;
  if (stageMC) {
    stageMC->changeTileMoveFlg(1);
    stageMC->setTileNo(tileNowNo);
  }
}

// Each frame multiplies the remaining distance by tileMoveSpeed, so the slide slows towards its
// end. From 0 to -640 with 320 left, r is 0.5 and the stage stands at -320. Below one unit it is
// set exactly on the target.
void GameScene::tileMove() {
  if (!stageMC) return;
  tileDis *= tileMoveSpeed;
  double r = tileDisMax > 0 ? tileDis / tileDisMax : 0;
  stageMC->setPosition(tileEndPos.x + r * (tileStartPos.x - tileEndPos.x),
                       tileEndPos.y + r * (tileStartPos.y - tileEndPos.y));
  if (int(tileDis) == 0) {
    stageMC->setPosition(tileEndPos.x, tileEndPos.y);
    tileMoveFlg = 0;
    // The buttons are chosen for the new tile before the stage hears that the slide is over.
    moveBtnVisibleCheck();
    stageMC->changeTileMoveFlg(0);
  }
}

// Used for both ways of the header. Its buttons take no touches until headerMove has brought it to
// the end.
void GameScene::headerMoveSet() {
  if (!headerMC) return;
  headerDisMax = distance(headerStartPos, headerEndPos);
  headerDis = headerDisMax;
  headerMoveFlg = 1;
  headerMC->setPosition(headerStartPos.x, headerStartPos.y);
  Tutility::toEnabled(headerMC, false);
}

// Eases like tileMove: the remaining distance shrinks by a factor each frame, and under one unit
// the header jumps to its end.
void GameScene::headerMove() {
  if (!headerMC) return;
  headerDis *= headerMoveSpeed;
  double r = headerDisMax > 0 ? headerDis / headerDisMax : 0;
  headerMC->setPosition(headerEndPos.x + r * (headerStartPos.x - headerEndPos.x),
                        headerEndPos.y + r * (headerStartPos.y - headerEndPos.y));
  if (int(headerDis) == 0) {
    headerMC->setPosition(headerEndPos.x, headerEndPos.y);
    headerMoveFlg = 0;
    Tutility::toEnabled(headerMC, true);
  }
}

// ---------------------------------------------------------------- leaving

void GameScene::_remove() {
  // The frame handler goes first, before the touches, ads and music are taken down.
  removePlayLoop();
  if (!main) return;
  dropTouches();
  stopAds();
  leaveMusic();
  Tutility::_stopAllMovieClips(this);
}

// Decides whether the music fades out over 500 ms as the scene ends. It depends on the stage, the
// retry flag, where the player left from, and bgmChangeFlg, which the stage sets. BAR left from
// the menu fades with retry 0 but plays on with retry 1.
void GameScene::leaveMusic() {
  Pro* pro = main->pro.get();
  if (!pro) return;
  const std::string& t = stageTag;
  int bgm = stageMC ? stageMC->bgmChangeFlg : 0;
  int retry = pro->getRetryFlg();
  const std::string timing = pro->getSceneChangeTimingFlg();
  auto fade = [this] {
    trace("play.music_fade", {{"ms", "500"}});
    if (main->soundMaster) main->soundMaster->stopFadeBGM(500);
  };
  bool yuenti = t == "YUENTI" || t == "YUENTI2";
  // On the way to a next stage, the selected number already names that stage. If it has music of
  // its own, the current music fades; otherwise the rules below decide. The flag is used up here.
  if (pro->getNextFlg() > 0) {
    std::string next = main->_tables ? main->_tables->getStageTag(pro->getStageSelectNo()) : "";
    if (SelectScene::isOwnMusicTag(next)) fade();
    pro->setNextFlg(0);
    if ((yuenti && retry == 0) ||
        (t == "CEMETERY" && (timing == "menu" || timing == "result") && bgm == 1 && retry == 1) ||
        (t == "BAR" && timing == "menu" && retry == 0) || (t == "HAZARD" && bgm == 0 && retry == 0) ||
        (t == "KARAOKE" && bgm == 0 && retry == 0) || (t == "MUSCLE" && bgm == 1))
      fade();
    return;
  }
  // Any other way out, such as a retry or a return to the select page, has its own, wider set of
  // rules.
  if ((yuenti && retry == 0) || ((t == "ONIGIRI" || t == "SUISO") && retry == 1) ||
      (t == "CEMETERY" && (timing == "menu" || timing == "result") && bgm == 1 && retry == 1) ||
      (t == "BAR" && ((timing == "menu" && retry == 0) || (timing == "result" && retry == 1))) ||
      (t == "HAZARD" && ((bgm == 0 && retry == 0) || (bgm == 1 && retry == 1))) ||
      (t == "KARAOKE" && ((bgm == 0 && retry == 0) || bgm == 1)) ||
      (t == "BRAVE" && ((bgm == 0 && retry == 0) || (bgm == 1 && retry == 1))) || (t == "MUSCLE" && bgm == 1))
    fade();
}

// Takes the scene apart: listeners first, then pictures, stage, items and popups, each told to
// clean up before it is let go. removeChildren at the end clears what the layout itself had
// placed.
void GameScene::_delete() {
  if (!main) return;
  ButtonManager* buttons = main->buttonManager.get();
  Tutility::_stopAllMovieClips(this);
  dropTouches();
  if (buttons) {
    for (auto& b : {std::shared_ptr<rt::DisplayObject>(soundBtn), menuBtn, cameraBtn, rightBtn, leftBtn, upBtn, downBtn,
                    std::shared_ptr<rt::DisplayObject>(startBtn)})
      if (b) buttons->removeEventListenerAll(b);
  }
  for (auto& tap : TAP_ARR) {
    if (tap && tapAreaMC) tapAreaMC->removeChild(tap.get());
    tap.reset();
  }
  // The pictures hang in the cut-in's holders and not in the scene, so each is removed from its
  // own parent.
  if (cutInNameBmp && cutInNameBmp->parent()) cutInNameBmp->parent()->removeChild(cutInNameBmp.get());
  if (cutInNoBmp && cutInNoBmp->parent()) cutInNoBmp->parent()->removeChild(cutInNoBmp.get());
  cutInNameBmp.reset();
  cutInNoBmp.reset();
  cutInShMC.reset();
  cutInKanbanMC.reset();
  cutInStageNameMC.reset();
  cutInStageNoMC.reset();
  cutInHaikeiMC.reset();
  if (stageMC) {
    stageMC->_remove();
    removeChild(stageMC.get());
    stageMC.reset();
  }
  for (auto& s : ITEM_ARR) {
    if (s) s->_remove();
    s.reset();
  }
  if (catchItem) catchItem->_remove();
  catchItem.reset();
  // Does the same for popups of different types and skips those that were never opened.
  auto dropPop = [this](auto& pop) {
    if (!pop) return;
    pop->_remove();
    removeChild(pop.get());
    pop.reset();
  };
  dropPop(itemGetPop);
  dropPop(resultPop);
  dropPop(cameraPop);
  dropPop(hintPop);
  dropPop(sharePop);
  dropPop(menuPop);
  dropPop(titleMC_);
  removeChildren();
}

// Stops the frames and pauses the stage. If an ad overlay has already paused it, the flag keeps it
// from being paused twice; the next full frame of play sets the flag back.
void GameScene::_chudan() {
  removePlayLoop();
  if (systemStopFlg == 0) {
    systemStopFlg = 1;
    if (stageMC) stageMC->mcAllStop();
  }
}

void GameScene::_active() {
  restartPlayLoop();
  if (stageMC) stageMC->onActivate();
}

std::shared_ptr<ResultPop> GameScene::makeResult() { return makePop<ResultPop>(ResultPop::SYMBOL); }

void GameScene::grantLateStickers() {
  Pro* pro = main ? main->pro.get() : nullptr;
  if (!pro || pro->RESULT_STICKER_ARR.empty()) return;
  // The ending has been recorded and the result screen took the list: a sticker the stage
  // queued since (from a photo's callback) would die with the next play's reset. It is
  // recorded as the ending's own, saved at once, and shown while the screen still can.
  std::vector<int> late = pro->RESULT_STICKER_ARR;
  trace("play.late_stickers", {{"count", std::to_string(late.size())}});
  // Recorded while the list is still filled, and cleared after that.
  pro->setEndFlg(gameEndTag);
  pro->RESULT_STICKER_ARR.clear();
  // The save has to be asked for here: the result screen takes the frame, so play_loop does not
  // reach its own save.
  pro->_loop();
  if (resultPop) resultPop->addLateStickers(late);
}
