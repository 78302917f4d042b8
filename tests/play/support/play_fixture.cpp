/*
 * Runs the whole game without a window on a throwaway install and storage folder, with a scripted
 * stage in place of a real one. The constructor lays out the folders and registers the stage tags,
 * start() then creates the runtime and the game, and enter() switches to a play scene, so the
 * calls belong in that order. What happens is read back from the runtime's trace: the stage writes
 * its ticks and taps there, the waiting helpers run frames until an event appears, and the queries
 * filter its text lines. Tests reach the stage through one static pointer, which suits one game at
 * a time.
 */
#include "play_fixture.h"

#include <random>

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/main/GameSettings.h"
#include "game/main/MainShori.h"
#include "game/main/StartGame.h"
#include "game/mc/ItemMC.h"
#include "game/pop/DataIkouPop.h"
#include "game/scenes/GameScene.h"
#include "game/stage/StageRegistry.h"
#include "game/system/MyClickManager.h"
#include "game/system/MyOptIn.h"
#include "game/system/MyShare.h"
#include "game/system/MySqlLite.h"
#include "game/system/MyTenjin.h"
#include "game/system/Tenjin.h"
#include "game/system/SceneController.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/directory_file_system.h"

namespace playtest {

PlayTestStage* PlayTestStage::last = nullptr;

PlayTestStage::PlayTestStage() {
  // The newest stage wins, so stage() follows the game from one stage to the next. The pointer is
  // null until a first stage is built, and stage() dereferences it unchecked.
  last = this;
  initItemArr(9);
}

void PlayTestStage::_start() {
  if (auto loop = find<rt::Clip>("_loopMC")) pushAnimMC(loop);
  fadeMC = find<rt::Clip>("_fadeMC");
  // The tap is only latched here; the next _loop consumes it, so several taps between two ticks
  // count as one.
  if (auto tap = findPath("_tapHitAreaMC"); tap && main && main->myClickManager)
    main->myClickManager->addEventListener(tap, [this](const rt::PointerEvent&) { buttonFlg = 1; });
  for (int n : startItems) getNoPopItem(n);
}

void PlayTestStage::_loop() {
  mcMove();
  ++ticks;
  int tap = buttonFlg;
  // Cleared ahead of the returns below, so an unused tap is not carried into a later tick.
  buttonFlg = 0;
  // Traced before the STEP_END return, so a finished stage still shows its ticks in the trace.
  if (main) main->runtime().trace().event("test.tick", {{"n", std::to_string(ticks)}, {"step", std::to_string(animStat)}});
  if (animStat == STEP_END) return;
  if (once) {
    // Moved out and emptied before the call, so the callback may set `once` again for the
    // following tick without destroying the function that is running.
    auto f = std::move(once);
    once = nullptr;
    f(*this);
  }
  if (every) every(*this);
  if (animStat == STEP_END) return;
  // A tap counts only in the idle step; any other step loses it.
  if (animStat != STEP_TAIKI) return;
  if (tap == 1) {
    ++taps;
    if (main) main->runtime().trace().event("test.tap");
  }
  STAGE_BASE::_loop();
}

// The drop is recorded before it is judged, so refused drops count in `hits` too. onHit also runs
// first: a step or `accept` it changes already decides this same drop.
bool PlayTestStage::hitCheck(const std::shared_ptr<ItemMC>& item) {
  ++hits;
  lastDrop = {item->x(), item->y()};
  lastDropTag = item->itemTag;
  if (onHit) onHit(*this);
  if (animStat != STEP_TAIKI) return false;
  if (!accept) return false;
  auto area = findPath("_dropHitAreaMC");
  // A stage symbol without the drop area refuses the drop.
  return area && area->hitTestPoint(item->x(), item->y());
}

bool PlayTestStage::goToStartGame() { return animStat == STEP_TAIKI; }

void PlayTestStage::callBackItemGet(int itemNo) {
  itemCallbacks.push_back(itemNo);
  STAGE_BASE::callBackItemGet(itemNo);
}

namespace {
// These statics outlive a PlayGame, so they are reset both in start() and in the destructor;
// otherwise one test's hooks and flags would reach the next. The exit handler becomes a function
// that just returns.
void resetStatics() {
  MainShori::chudanSystemFlg = 0;
  MainShori::exitHandler = [](int) {};
  MyShare::platformSheet.reset();
  MyOptIn::platformExtension.reset();
  Tenjin::reset();
  DataIkouPop::showFlg = 0;
}
}  // namespace

PlayGame::PlayGame(PlayGameSetup setup) : setup_(std::move(setup)) {
  std::random_device rd;
  // Random numbers in the name keep test processes running side by side out of each other's
  // folders.
  dir_ = fs::temp_directory_path() / ("zanpo_" + setup_.dataSet + "_" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir_ / "install" / "textfile");
  fs::create_directories(dir_ / "storage");
  fs::copy(fs::path(ZANPO_ASSET_DIR) / "db", dir_ / "install" / "db", fs::copy_options::recursive);
  for (auto& f : fs::directory_iterator(fs::path(ZANPO_TEST_DATA_DIR) / setup_.dataSet / "textfile"))
    fs::copy_file(f.path(), dir_ / "install" / "textfile" / f.path().filename());
  StageRegistry::registerStage<PlayTestStage>(PlayTestStage::TAG);
  // A tag whose music rules read the stage's music flag, and the set-up's other tags, all
  // played by the same test stage.
  std::vector<std::string> tags = setup_.extraTags;
  tags.push_back(PlayTestStage::MUSIC_TAG);
  for (auto& tag : tags)
    StageRegistry::registerStage(tag, []() -> std::shared_ptr<STAGE_BASE> {
      // The library is fetched when a stage is created, not captured here: start() makes the
      // runtime, and its library, after this constructor has run.
      auto& lib = Main::getInstance()->runtime().library();
      lib.registerClass<PlayTestStage>("STAGE_PLAYTEST");
      return lib.createAs<STAGE_BASE>("STAGE_PLAYTEST");
    });
}

// The driver was built on a reference to the runtime, so it goes first, then this reference to the
// game, and the runtime after both. The folder is deleted last, with an error code so that a
// failed delete does not throw out of the destructor.
PlayGame::~PlayGame() {
  driver_.reset();
  main.reset();
  MySqlLite::shutdown();
  runtime.reset();
  resetStatics();
  PlayTestStage::last = nullptr;
  StageRegistry::unregisterStage(PlayTestStage::TAG);
  StageRegistry::unregisterStage(PlayTestStage::MUSIC_TAG);
  for (auto& tag : setup_.extraTags) StageRegistry::unregisterStage(tag);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void PlayGame::start(bool firstLaunch) {
  resetStatics();
  runtime = std::make_unique<rt::Runtime>();
  runtime->trace().setRecording(true);
  auto& lib = runtime->library();
  auto errors = lib.loadDirectory((fs::path(ZANPO_ASSET_DIR) / "library").string());
  for (auto& e : lib.loadDirectory((fs::path(ZANPO_TEST_DATA_DIR) / "library-play").string())) errors.push_back(e);
  if (!setup_.extraLibrary.empty())
    for (auto& e : lib.loadDirectory((fs::path(ZANPO_TEST_DATA_DIR) / setup_.extraLibrary).string())) errors.push_back(e);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  auto files = std::make_shared<rt::DirectoryFileSystem>((dir_ / "install").string(), (dir_ / "storage").string());
  // Reports a fixed 4 GiB (4294967296 bytes) free, whatever the machine's disk holds. The cast
  // comes before the shift because 1 << 32 does not fit a 32-bit int.
  files->setFreeSpaceOverride(std::int64_t(1) << 32);
  runtime->setFiles(files);
  GameSettings s;
  s.app_descriptor = (fs::path(ZANPO_ASSET_DIR) / "app.json").string();
  main = startGame(*runtime, s);
  driver_ = std::make_unique<app::HeadlessDriver>(*runtime);
  // Let the title come up behind its curtain.
  for (int i = 0; i < 200 && !(main->sceneController->is_start && !main->sceneController->curtainOnScreen()); ++i)
    frames(1);
  // Reading a stage row makes the progress; the first launch is over unless asked for.
  if (main->_tables) main->_tables->getStageNum();
  if (!firstLaunch && main->pro) main->pro->tutorialEnd();
}

GameScene* PlayGame::enter(int n, int retry) {
  main->pro->setStageSelectNo(n);
  main->pro->setRetryFlg(retry);
  // Taken before the switch, so the events of an earlier entry do not end the wait. A missing
  // stage ends it as well, through play.no_stage.
  std::uint64_t from = frameNo();
  main->sceneController->toScene<GameScene>();
  for (int i = 0; i < 200 && frameOf("play.stage_enter", from) < 0 && frameOf("play.no_stage", from) < 0; ++i)
    frames(1);
  return scene();
}

void PlayGame::skipCutIn() {
  std::uint64_t from = frameNo();
  // Only an ending from the current frame on counts; if the cut-in ended earlier, this runs the
  // full 200 frames.
  for (int i = 0; i < 200 && frameOf("play.cutin_end", from) < 0; ++i) frames(1);
}

void PlayGame::dragItem(int slotNo, double x, double y) {
  rt::Point p;
  std::string err;
  // A failed ASSERT leaves only this function; the calling test carries on.
  ASSERT_TRUE(driver_->centre("_footerMC._itemMC" + std::to_string(slotNo), p, err)) << err;
  driver_->press(p.x, p.y);
  frames(2);
  // The finger stops halfway first: from (100, 900) to (300, 500) it passes (200, 700), so the
  // game sees a movement and not a single leap.
  driver_->move((p.x + x) / 2, (p.y + y) / 2);
  frames(1);
  driver_->move(x, y);
  frames(2);
  driver_->release(x, y);
  frames(2);
}

GameScene* PlayGame::scene() const {
  auto s = main->sceneController->runningScene();
  // Null when another kind of scene is running. The raw pointer keeps nothing alive, so it must
  // not be held across a scene change.
  return dynamic_cast<GameScene*>(s.get());
}

std::vector<std::string> PlayGame::traced(const std::string& event) const {
  std::vector<std::string> out;
  for (auto& l : runtime->trace().lines()) {
    auto sp = l.find(' ');
    if (sp == std::string::npos) continue;
    std::string rest = l.substr(sp + 1);
    // The name must match whole or be followed by a space, so "play.stage" does not pick up
    // "play.stage_enter".
    if (rest == event || rest.rfind(event + " ", 0) == 0) out.push_back(l);
  }
  return out;
}

long PlayGame::frameOf(const std::string& event, std::uint64_t from) const {
  for (auto& l : traced(event)) {
    // A line starts with its frame number: "57 play.cutin_end" gives 57.
    long f = std::stol(l.substr(0, l.find(' ')));
    if (f >= long(from)) return f;
  }
  return -1;
}

std::vector<std::string> PlayGame::sequence(const std::vector<std::string>& events, std::uint64_t from) const {
  std::vector<std::string> out;
  for (auto& l : runtime->trace().lines()) {
    auto sp = l.find(' ');
    if (sp == std::string::npos) continue;
    if (std::stol(l.substr(0, sp)) < long(from)) continue;
    std::string rest = l.substr(sp + 1);
    for (auto& e : events)
      if (rest == e || rest.rfind(e + " ", 0) == 0) {
        out.push_back(rest);
        // One match is enough, so a line is listed once even if `events` repeats a name.
        break;
      }
  }
  return out;
}

}  // namespace playtest
