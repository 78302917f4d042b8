#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/geometry.h"

class Main;
class ItemMC;

// Base of every stage. The play scene builds the stage, hands it the header, the item bar
// and its buttons, ticks it with _loop and, right after every tick, reads and clears the
// request fields below. A stage never calls the play scene: its wishes travel through the
// request fields, and what the scene tells it travels through the hooks.
class STAGE_BASE : public rt::Clip {
 public:
  STAGE_BASE();
  ~STAGE_BASE() override;

  // --- request fields, in the order the play scene reads them after each tick
  int tutorialStat = 0;       // 1 build the title overlay, 2 fade it in, 3 it runs
  int moveTileCheckFlg = 0;   // 1 one tile left, 2 one tile right
  std::optional<std::vector<int>> GOSEI_ARR;          // result, part, part ...
  int getItemNo = 0;                                   // item got, with its popup
  std::optional<std::vector<int>> getNoPopItemNoArr;   // items got without popup, in order
  int moveBtnCheckFlg = 0;    // 1 hide the move buttons, 2 also the start button, 3 show them again
  int footerCheckFlg = 0;     // 2 item bar down
  std::string endTag;         // the ending tag
  // Read when the scene is left: 1 once the stage changed the music.
  int bgmChangeFlg = 0;

  Main* main = nullptr;

  // --- hooks the play scene calls
  // Binds and sets up the stage's art; called once, right after the stage was built.
  virtual void _start() = 0;
  // One tick; the base part clears the item number of a just-closed item popup.
  virtual void _loop();
  virtual void setAddToButtonEvent() {}
  virtual void callBackItemGet(int itemNo = 1) { itemGetCloseFlg = itemNo; }
  // A dragged item was let go; true when the stage used it up.
  virtual bool hitCheck(const std::shared_ptr<ItemMC>& item) { return false; }
  virtual bool goToStartGame() { return false; }
  virtual void cameraCallBackFunction(int panel = 1) {}
  virtual void tutorialTouch() {}
  virtual void onActivate();
  virtual void _remove();
  virtual void swapStartBtn() {}
  virtual void startCameraProces() {}
  virtual void endCameraProces() {}

  // --- what the play scene hands over
  void setHeaderMC(const std::shared_ptr<rt::Container>& header);
  void setHeaderFooter(const std::shared_ptr<rt::Container>& header, const std::shared_ptr<rt::Container>& footer);
  void setUpDownBtn(const std::shared_ptr<rt::DisplayObject>& up, const std::shared_ptr<rt::DisplayObject>& down);
  void setStartBtn(const std::shared_ptr<rt::Container>& btn);
  void setTileNo(int n) { tileNowNo = n; }
  void changeTileMoveFlg(int flag) { tileMoveFlg = flag; }
  // Pauses the stage's registered clips and its sound effects; the stage's next tick
  // resumes them (mcMove).
  void mcAllStop();
  void changeAnimStat(int step);

  // --- read-outs (tests and the play scene's trace)
  int getAllStopFlg() const { return allStopFlg; }
  int getAnimStat() const { return animStat; }
  int getTileNowNo() const { return tileNowNo; }
  int getTileMoveFlg() const { return tileMoveFlg; }

  // The play scene's slide between side-by-side tiles: each tick the remaining distance
  // shrinks to TILE_MOVE_SPEED of itself; the slide ends once less than a unit is left.
  static constexpr double TILE_MOVE_SPEED = 0.6;
  static constexpr double TILE_WIDTH = 640;
  static constexpr int tileSlideFrames(double distance = TILE_WIDTH) {
    int n = 0;
    while (int(distance) != 0) {
      distance *= TILE_MOVE_SPEED;
      ++n;
    }
    return n;
  }
  const std::vector<int>& getItemGetArr() const { return ITEM_GET_ARR; }
  std::size_t pausedClipCount() const { return MOVE_ANIM_MC_ARR.size(); }

 protected:
  // --- items
  void initItemArr(int n);
  void getItem(int n);
  void getNoPopItem(int n);
  bool getHaveItem(int n) const;

  // --- start button
  void setStartBtnBmp(const std::string& name);
  void startBtnVisible(bool visible);

  // --- tiles and buttons
  // A request one way and one the other way in the same tick cancel out: the view stays on
  // the tile where the stage goes on playing, instead of the later request alone moving it.
  void moveTileLeft() { moveTileCheckFlg = moveTileCheckFlg == 2 ? 0 : 1; }
  void moveTileRight() { moveTileCheckFlg = moveTileCheckFlg == 1 ? 0 : 2; }
  // visible: show the move buttons that fit the tile; no = 2 hides the start button too.
  void moveBtnVisible(bool visible, int no = 0);
  void endFooterDown();

  // --- steps
  void gotoResult(const std::string& tag);
  void fadeStart();

  // --- pause registry
  void pushAnimMC(const std::shared_ptr<rt::Clip>& clip);
  void mcMove();

  // --- shake
  void startShakeScreen();
  void shakeAnimLoop();

  virtual void soundControler(const std::string& label);

  // --- state for the stage's own step machine
  int stat = 1;
  int animStat = 1;
  int oldAnimStat = 0;
  static constexpr int STEP_END = 0;
  static constexpr int STEP_FADE_IN = 10000;
  static constexpr int STEP_FADE_OUT = 10001;
  static constexpr int STEP_FADE_DELAY = 10002;
  int buttonFlg = 0;
  int delayCnt = 0;
  int tileNowNo = 1;
  int tileMoveFlg = 0;
  int itemGetCloseFlg = 0;
  // The start-button tile of the stage table's row for the chosen stage (0 = none).
  int isStartBtn = 0;

  int ITEM_NUM = 0;
  std::vector<int> ITEM_GET_ARR;

  std::shared_ptr<rt::Clip> fadeMC;
  std::shared_ptr<rt::Container> headerMC;
  std::shared_ptr<rt::Container> soundBtn;
  std::shared_ptr<rt::Container> menuBtn;
  std::shared_ptr<rt::Container> footerMC;
  std::shared_ptr<rt::Container> addToButton;
  std::shared_ptr<rt::DisplayObject> upButton;
  std::shared_ptr<rt::DisplayObject> downButton;
  std::shared_ptr<rt::Container> startBtn;
  std::shared_ptr<rt::Bitmap> startBtnBmp;

  // Storage of the two stages with a sliding two-pane window; the base has no logic for it.
  int moveWindowStartFrame = 0;
  int moveWindowEndFrame = 0;
  int WINDOW_HIDARI_OPEN = 0;
  int WINDOW_HIDARI_CLOSE = 0;
  int WINDOW_MIGI_OPEN = 0;
  int WINDOW_MIGI_CLOSE = 0;
  int windowHidariFlg = 0;
  int windowMigiFlg = 0;
  // Storage for a stage that remembers a touch position.
  rt::Point touchPoint;

  // Pause registry: by instance name, in order of first registration.
  std::vector<std::pair<std::string, std::weak_ptr<rt::Clip>>> ANIM_MC_ARR;
  std::vector<std::weak_ptr<rt::Clip>> MOVE_ANIM_MC_ARR;
  int allStopFlg = 0;

  // Shake: offsets per step, and the absolute positions planned at its start.
  std::vector<double> ZIKO_ANIM_X;
  std::vector<double> ZIKO_ANIM_Y;
  std::vector<rt::Point> zikoAnimPos;
  int zikoFlg = 0;
  int zikoCnt = 0;

 private:
  void stopWalk(rt::Container* parent);
};
