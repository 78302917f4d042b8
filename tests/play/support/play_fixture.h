#pragma once
// The play scene on a whole game: the shipped library plus the test stage's art, a stage
// table of test rows, a fresh save folder, the headless driver for taps and drags.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/HeadlessDriver.h"
#include "game/main/Main.h"
#include "game/stage/STAGE_BASE.h"
#include "runtime/runtime.h"
#include "runtime/support/frames.h"

class GameScene;
class ItemMC;

namespace playtest {

namespace fs = std::filesystem;

// A stage that does what a test tells it, in the stage template's shape: its tick resumes
// from a pause, takes the latched tap, acts only in its idle step and ends with the base.
class PlayTestStage : public STAGE_BASE {
 public:
  static constexpr const char* TAG = "PLAYTEST";
  // Stage 5 of the test table: a tag with music rules of its own.
  static constexpr const char* MUSIC_TAG = "MUSCLE";
  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_SIDE = 2;
  static PlayTestStage* last;

  PlayTestStage();
  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  bool goToStartGame() override;
  void tutorialTouch() override { ++touches; }
  void callBackItemGet(int itemNo) override;
  void cameraCallBackFunction(int panel) override {
    cameraTiles.push_back(panel);
    if (onCamera) onCamera(*this, panel);
  }
  void startCameraProces() override { ++cameraProces; }
  void endCameraProces() override { ++cameraProces; }

  // What the next tick does (then it is forgotten), and what every tick does.
  std::function<void(PlayTestStage&)> once;
  std::function<void(PlayTestStage&)> every;
  // What the stage does in hitCheck, besides answering `accept`.
  std::function<void(PlayTestStage&)> onHit;
  bool accept = true;
  std::vector<int> startItems;
  // What the stage does when the photo popup has closed.
  std::function<void(PlayTestStage&, int)> onCamera;
  std::vector<int> cameraTiles;
  int cameraProces = 0;

  int ticks = 0;
  int taps = 0;
  int touches = 0;
  int hits = 0;
  rt::Point lastDrop;
  std::string lastDropTag;
  std::vector<int> itemCallbacks;

  // The base's tools, open to the tests.
  using STAGE_BASE::animStat;
  using STAGE_BASE::STEP_END;
  using STAGE_BASE::STEP_FADE_IN;
  using STAGE_BASE::changeAnimStat;
  using STAGE_BASE::endFooterDown;
  using STAGE_BASE::fadeMC;
  using STAGE_BASE::fadeStart;
  using STAGE_BASE::getHaveItem;
  using STAGE_BASE::getItem;
  using STAGE_BASE::getNoPopItem;
  using STAGE_BASE::gotoResult;
  using STAGE_BASE::itemGetCloseFlg;
  using STAGE_BASE::mcMove;
  using STAGE_BASE::moveBtnVisible;
  using STAGE_BASE::moveTileLeft;
  using STAGE_BASE::moveTileRight;
  using STAGE_BASE::oldAnimStat;
  using STAGE_BASE::pushAnimMC;
  using STAGE_BASE::setStartBtnBmp;
  using STAGE_BASE::shakeAnimLoop;
  using STAGE_BASE::startBtnVisible;
  using STAGE_BASE::soundControler;
  using STAGE_BASE::startShakeScreen;
  using STAGE_BASE::tileMoveFlg;
  using STAGE_BASE::tileNowNo;
  using STAGE_BASE::touchPoint;
  using STAGE_BASE::WINDOW_HIDARI_OPEN;
};

// Which test game: the stage table and extra art under tests/data, and the tags the test
// stage plays besides its own.
struct PlayGameSetup {
  std::string dataSet = "play";            // tests/data/<dataSet>/textfile
  std::string extraLibrary;                // tests/data/<extraLibrary>, loaded after library-play
  std::vector<std::string> extraTags = {};  // played by the test stage too
};

class PlayGame {
 public:
  explicit PlayGame(PlayGameSetup setup = {});
  ~PlayGame();

  // Starts the game (title first), ends the tutorial unless `firstLaunch`.
  void start(bool firstLaunch = false);
  // Switches to the play scene for stage `n` and runs until its _start has run.
  GameScene* enter(int n, int retry = 0);
  // Frames until the cut-in is over (the first frame of play comes next).
  void skipCutIn();

  // Picks the item of bar slot `slotNo` up, moves the finger to (x, y), lets go there; the
  // copy has followed the finger to its last place before the release.
  void dragItem(int slotNo, double x, double y);

  GameScene* scene() const;
  PlayTestStage& stage() const { return *PlayTestStage::last; }
  app::HeadlessDriver& driver() { return *driver_; }
  // All `n` frames, or a test failure (a suspended game runs none).
  void frames(int n, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    testframes::run(*runtime, n, file, line);
  }
  std::uint64_t frameNo() const { return runtime->frameNumber(); }

  // Trace lines of `event` (the frame number and fields as text).
  std::vector<std::string> traced(const std::string& event) const;
  // Frame number of the first trace line of `event` at or after `from`; -1 when none.
  long frameOf(const std::string& event, std::uint64_t from = 0) const;
  // The events of these names in trace order, as "event field=value ..." without the frame.
  std::vector<std::string> sequence(const std::vector<std::string>& events, std::uint64_t from = 0) const;
  void clearTrace() { runtime->trace().clearLines(); }

  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<Main> main;

 private:
  PlayGameSetup setup_;
  fs::path dir_;
  std::unique_ptr<app::HeadlessDriver> driver_;
};

}  // namespace playtest
