#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/stage/STAGE_BASE.h"
#include "game/system/IFScene.h"
#include "runtime/geometry.h"

class Main;
class STAGE_BASE;
class ItemMC;
class TapMC;
class MenuPop;
class ItemGetPop;
class ResultPop;
class HintPop;
class SharePop;
class CameraPop;
class TitleMC;

namespace rt {
class Library;
}

// The play scene: hosts one stage. It builds the stage of the chosen stage's tag, plays the
// cut-in and the stage music, then runs the frame of play in a fixed order: ad overlays,
// camera, ripples, slides, popups, the stage's tick and its requests, the item bar, drag and
// drop, the buttons and the deferred save.
class GameScene : public IFScene {
 public:
  static constexpr const char* CLASS_NAME = "GameScene";
  inline static const std::string SYMBOL = "GameScene";

  // Button codes latched in btnFlg.
  static constexpr int BTN_SOUND = 1;
  static constexpr int BTN_MENU = 2;
  static constexpr int BTN_CAMERA = 3;
  static constexpr int BTN_RIGHT = 4;
  static constexpr int BTN_LEFT = 5;
  static constexpr int BTN_START = 6;
  static constexpr int BTN_DOWN = 8;
  static constexpr int BTN_UP = 9;
  static constexpr bool isSlideCode(int code) {
    return code == BTN_RIGHT || code == BTN_LEFT || code == BTN_DOWN || code == BTN_UP;
  }

  static constexpr int ITEM_MAX = 5;
  static constexpr int TAP_MAX = 30;

  GameScene();
  ~GameScene() override;
  std::string className() const override { return CLASS_NAME; }

  // Binds the scene's clip classes to their library symbols (idempotent).
  static void registerClasses(rt::Library& library);

  void _start() override;
  void play_loop() override;
  void _remove() override;
  void _delete() override;
  void _chudan() override;
  void _active() override;

  // --- the item bar
  void startFooterUp(int itemNo = 0, bool popFlg = true);
  void startFooterDown();
  void footerLoop();
  void itemLoop();
  void buttonLoop();
  void itemExchange();
  void itemGosei();
  void itemAllEnabled(bool on);

  // --- tiles and move buttons
  void moveBtnVisibleCheck();
  void moveBtnAllVisible(bool visible, bool withStartBtn = false);
  void moveBtnCheck();
  void tileMoveSet();
  void tileMove();
  void headerMoveSet();
  void headerMove();

  // --- read-outs
  const std::shared_ptr<STAGE_BASE>& stage() const { return stageMC; }
  const std::shared_ptr<ItemMC>& dragItem() const { return catchItem; }
  const std::shared_ptr<ItemMC>& slot(int n) const { return ITEM_ARR.at(std::size_t(n)); }
  const std::shared_ptr<MenuPop>& menu() const { return menuPop; }
  const std::shared_ptr<ItemGetPop>& itemGetPopup() const { return itemGetPop; }
  const std::shared_ptr<ResultPop>& result() const { return resultPop; }
  const std::shared_ptr<HintPop>& hint() const { return hintPop; }
  const std::shared_ptr<SharePop>& share() const { return sharePop; }
  const std::shared_ptr<CameraPop>& camera() const { return cameraPop; }
  const std::shared_ptr<TitleMC>& titleOverlay() const { return titleMC_; }
  const std::shared_ptr<rt::Container>& footer() const { return footerMC; }
  const std::shared_ptr<rt::Container>& header() const { return headerMC; }
  int tapCount() const;

  // --- state (the frame's latches and phases)
  int stageSelectNo = 0;
  std::string stageTag;
  int tileMax = 1;
  int tileNowNo = 1;
  int TILE_STANDARD_NO = 1;
  int isStartBtn = 0;
  bool isMoveBtn = false;
  int isUpDown = 0;
  double saHeight = 0;

  int cutInFlg = 1;
  int delayCnt = 0;
  int btnFlg = 0;
  int mouseFlg = 0;
  int tapFlg = 0;
  double headerMoveSpeed = 0.8;
  double tileMoveSpeed = STAGE_BASE::TILE_MOVE_SPEED;
  const double TILE_STANDARD_POS_X_1 = 0;
  const double TILE_STANDARD_POS_X_2 = -640;
  const double TILE_STANDARD_POS_X_3 = -1280;
  const double TILE_STANDARD_POS_Y_1 = 0;
  const double TILE_STANDARD_POS_Y_2 = -1420;
  bool endFlg = false;
  int endDelayFlg = 0;
  std::string gameEndTag;
  int systemStopFlg = 0;

  int itemNum = 0;
  int useItemListNo = 0;
  int footerStat = 0;
  double footerTopY = 0;
  double footerBottomY = 0;
  double footerMoveSpeed = 0;
  rt::Point mousePoint;
  rt::Point tapMCPoint;

  int tileMoveFlg = 0;
  rt::Point tileStartPos, tileEndPos;
  double tileDis = 0, tileDisMax = 0;
  int headerMoveFlg = 0;
  rt::Point headerStartPos, headerEndPos;
  double headerDis = 0, headerDisMax = 0;

 private:
  void buildArt();
  void prepareCutIn();
  void cutInLoop();
  void tapEffectLoop();
  bool popLoop();
  // One tick of the stage and its requests; answers the slide the stage asked for (a move
  // button code, 0 when none).
  int gameLoop();
  void serveButton(int code);
  void changeSound();
  void openMenu();
  void takePhoto();
  void endingHandOff(std::string tag);
  void serveTutorialStat();
  void startTileSlide(int code);
  void setupTiles();
  void leaveMusic();
  void cutInMusic(bool retry);
  void soundButtonFrame();
  // Ends a drag in progress: the item goes back to the slot it came from.
  void cancelDrag();
  std::shared_ptr<ResultPop> makeResult();
  void grantLateStickers();
  bool adOverlayShown() const;
  bool resultOpened() const;
  rt::Point tilePos(int tile) const;

  Main* main = nullptr;
  std::shared_ptr<STAGE_BASE> stageMC;
  std::shared_ptr<rt::Container> headerMC;
  std::shared_ptr<rt::Container> footerMC;
  std::shared_ptr<rt::Clip> soundBtn;
  std::shared_ptr<rt::DisplayObject> menuBtn;
  std::shared_ptr<rt::DisplayObject> cameraBtn;
  std::shared_ptr<rt::Clip> cutInMC;
  std::shared_ptr<rt::Clip> cutInShMC, cutInKanbanMC, cutInStageNameMC, cutInStageNoMC, cutInHaikeiMC;
  std::shared_ptr<rt::DisplayObject> cutInNameBmp, cutInNoBmp;
  std::shared_ptr<rt::Container> tapAreaMC;
  std::shared_ptr<rt::DisplayObject> leftBtn, rightBtn, upBtn, downBtn;
  std::shared_ptr<rt::Container> startBtn;
  std::array<std::shared_ptr<ItemMC>, ITEM_MAX + 1> ITEM_ARR;
  std::shared_ptr<ItemMC> catchItem;
  std::array<std::shared_ptr<TapMC>, TAP_MAX + 1> TAP_ARR;
  std::shared_ptr<MenuPop> menuPop;
  std::shared_ptr<ItemGetPop> itemGetPop;
  std::shared_ptr<ResultPop> resultPop;
  std::shared_ptr<HintPop> hintPop;
  std::shared_ptr<SharePop> sharePop;
  std::shared_ptr<CameraPop> cameraPop;
  std::shared_ptr<TitleMC> titleMC_;
  bool started_ = false;
};
