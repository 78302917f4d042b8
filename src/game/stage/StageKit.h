#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/main/Main.h"
#include "game/stage/STAGE_BASE.h"
#include "runtime/clip.h"

class SoundMaster;

// One action of a stage's sound table.
struct StageSound {
  enum class Kind { PlaySE, StopSE, PlayBGM, PlayFadeBGM, StopFadeBGM, StopBGM };
  Kind kind = Kind::PlaySE;
  std::string name;  // the sound or track (empty for the music stops)
  int msec = 1000;   // fades only

  static StageSound play(std::string se) { return {Kind::PlaySE, std::move(se), 0}; }
  static StageSound stop(std::string se) { return {Kind::StopSE, std::move(se), 0}; }
  static StageSound playBGM(std::string bgm) { return {Kind::PlayBGM, std::move(bgm), 0}; }
  static StageSound playFadeBGM(std::string bgm, int msec = 1000) { return {Kind::PlayFadeBGM, std::move(bgm), msec}; }
  static StageSound stopFadeBGM(int msec = 1000) { return {Kind::StopFadeBGM, {}, msec}; }
  static StageSound stopBGM() { return {Kind::StopBGM, {}, 0}; }
};

// A stage's sound table: label -> what it does, as data. A label may do several things
// (stop two sounds); a label that is not in the table does nothing.
using StageSoundTable = std::map<std::string, std::vector<StageSound>>;

// The usual forms, for tables with many copies: "SE_EAT_1".."SE_EAT_<n>" play "SE_EAT";
// "STOP_SE_BALL" stops "SE_BALL". Entries already in the table are kept.
void addSoundCopies(StageSoundTable& table, const std::string& se, int n);
void addSoundStop(StageSoundTable& table, const std::string& se);
// Each effect plays under its own name.
void addSoundPlays(StageSoundTable& table, std::initializer_list<const char*> effects);

// Runs the label's entry of the table; true when the label was in it.
bool runStageSound(const StageSoundTable& table, const std::string& label, SoundMaster& sound);

// Frames of a wait of k seconds at `fps`: fps x k for whole k, cut toward zero for
// fractional k (int(24 x 1.8) = 43). The tiny bias keeps products such as 0.57 x 100 from
// losing a frame to binary rounding.
int fpsFrames(int fps, double k);

// The fade clip's alpha is counted in whole steps of 0.05, so twenty steps land exactly on
// 1 and back on 0 whatever rounding the clip's double picks up.
constexpr int FADE_STEPS = 20;

// How a faded ending leaves the black after the swap.
enum class FadeKind {
  Straight,    // straight to the fade-out
  DelayTick,   // one tick in STEP_FADE_DELAY (often starts the end clip), then the fade-out
  BlackPause,  // STEP_FADE_DELAY holds main.fps ticks at full black, then the fade-out
};

// One faded route, chosen by the step that started the fade (oldAnimStat).
struct FadeRoute {
  int route = 0;
  FadeKind kind = FadeKind::Straight;
  std::function<void()> atBlack;     // the swap: hide the route's clips, show its end scene
  std::function<void()> afterDelay;  // leaving STEP_FADE_DELAY (clip, sound or music to start)
  std::function<void()> cleared;     // fade gone: end clips and sounds, changeAnimStat(next)
};

// The shared part of the thirty stages, between STAGE_BASE and each STAGE_<tag>: binding
// clips by instance path, their starting states, tap areas, the wait and label tests of the
// step tables, the sound table and the fade sequence. A stage binds all its clips in
// bindClips(), which the stage registry runs right after building it (make<T>): a stage
// whose art lacks a path is not built at all, and the play scene sends the player back to
// the stage select.
class StageKit : public STAGE_BASE {
 public:
  // Instance paths the art lacked, in binding order.
  const std::vector<std::string>& missingClips() const { return missing_; }
  bool isBuilt() const { return bindDone_ && missing_.empty(); }

  // Builds stage class T from its library symbol (T::SYMBOL) and binds its clips; nullptr
  // (logged once, with every missing path) when the symbol or a path is missing.
  template <class T>
  static std::shared_ptr<T> make();

  // Whether a point in root coordinates lies in the bounding box of the clip's present
  // content (hidden clips answer too: drop areas work while hidden).
  static bool dropOn(const rt::DisplayObject& item, const std::shared_ptr<rt::DisplayObject>& area);

 protected:
  StageKit() = default;

  // Takes the references of every clip the stage uses (bindClip for each).
  virtual void bindClips() = 0;
  // Name for the log ("STAGE_BREAK").
  virtual std::string stageName() const = 0;

  // The clip at a dotted instance path below the stage; a missing one is recorded and
  // comes back as nullptr (the stage is then not built).
  template <class T = rt::Clip>
  std::shared_ptr<T> bindClip(const std::string& path);

  // --- starting states (in _start)
  // A person or object waiting, a looping scene element: shown, touch off, its tree playing,
  // registered.
  void setWaiting(const std::shared_ptr<rt::Clip>& clip);
  // A later state: hidden, touch off, its tree stopped, registered.
  void setLater(const std::shared_ptr<rt::Clip>& clip);
  // An object that only moves when the player acts on it: shown, touch off, its tree
  // stopped, registered.
  void setStanding(const std::shared_ptr<rt::Clip>& clip);
  // A set pose: moved to `frame` (0 = its last frame) and stopped.
  static void setPose(const std::shared_ptr<rt::Clip>& clip, int frame = 0);
  // Still art: touch off.
  static void setStill(const std::shared_ptr<rt::DisplayObject>& clip);
  // A tap area: registered for taps, the handler latches `number` into buttonFlg.
  void addTapArea(const std::shared_ptr<rt::DisplayObject>& area, int number, bool shown);
  // A drop area that takes no taps: hidden.
  static void setDropArea(const std::shared_ptr<rt::DisplayObject>& area) { if (area) area->setVisible(false); }
  // The fade clip: bound to fadeMC, hidden.
  void setFade(const std::shared_ptr<rt::Clip>& clip);

  // --- during play: a route's clip comes in (shown, its whole tree playing) or goes.
  static void showAndPlay(const std::shared_ptr<rt::Clip>& clip);
  static void hideAndStop(const std::shared_ptr<rt::Clip>& clip);
  // Shown and played alone: its children keep to their own cues (a cue clip starts its inner
  // part on its cue frame).
  static void showAndStart(const std::shared_ptr<rt::Clip>& clip);

  // --- the tick
  // Takes the latched tap number and clears the latch.
  int takeTap();
  int fps() const;
  // fpsFrames(main.fps, k).
  int waitFrames(double k) const { return fpsFrames(fps(), k); }
  // One tick of a wait: delayCnt + 1, true once it reached waitFrames(k).
  bool waitTick(double k) { return ++delayCnt >= waitFrames(k); }
  // One tick of a wait of k seconds that sends `label` to the sound table on every whole
  // second of it (the crows of a lonely evening); true when the wait is over.
  bool waitTickSoundingEverySecond(double k, const std::string& label);
  static bool atLastFrame(const std::shared_ptr<rt::Clip>& clip);
  static bool onLabel(const std::shared_ptr<rt::Clip>& clip, const std::string& label);
  // Passes the clip's current label to the stage's soundControler.
  void passLabel(const std::shared_ptr<rt::Clip>& clip);
  // The base names first, then the table (what every soundControler override does).
  void soundWithTable(const StageSoundTable& table, const std::string& label);
  // Plays a sound effect by name (the sounds of the stage's own actions).
  void playSE(const std::string& name);
  void playBGM(const std::string& name);
  bool firstLaunch() const;
  bool retrying() const;
  // The item number of a dragged item (last character of its tag, 0 when none).
  static int itemNumberOf(const ItemMC& item);

  // --- the fade sequence
  // One tick of the fade steps; the stage calls it from its STEP_FADE_* cases. Routes are
  // chosen by oldAnimStat; an unknown route just clears the fade and leaves the step
  // waiting (logged once).
  void fadeTick(const std::vector<FadeRoute>& routes);
  // The single-route form: steps change with changeAnimStat throughout, no STEP_FADE_DELAY.
  void fadeTickSingle(const std::function<void()>& atBlack, const std::function<void()>& cleared);
  // Starts the fade without the hold (the swap comes on the first black tick).
  void fadeStartWithoutHold();
  // The fade clip's alpha in steps of 0.05 (0..FADE_STEPS).
  int fadeSteps() const;

 private:
  void setFadeSteps(int steps);
  // Shared by both forms; returns true on the swap tick.
  bool fadeInTick();
  bool fadeOutTick();

  std::vector<std::string> missing_;
  bool bindDone_ = false;
  bool unknownRouteLogged_ = false;
};

template <class T>
std::shared_ptr<T> StageKit::bindClip(const std::string& path) {
  auto found = findPath(path);
  auto typed = std::dynamic_pointer_cast<T>(found);
  if (!typed) missing_.push_back(path);
  return typed;
}

// Builds a stage from the library (defined in StageKit.cpp for the common part).
std::shared_ptr<rt::Clip> createStageClip(const std::string& symbol, std::function<std::shared_ptr<rt::Clip>()> factory);
void logUnbuiltStage(const std::string& stage, const std::vector<std::string>& missing);

template <class T>
std::shared_ptr<T> StageKit::make() {
  // A stage whose art places clip classes of its own (the binoculars of stage 9) binds them
  // first: the library makes the stage's children while it makes the stage.
  if constexpr (requires(rt::Library& lib) { T::registerChildClasses(lib); }) {
    if (Main* m = Main::getInstance()) T::registerChildClasses(m->runtime().library());
  }
  auto clip = createStageClip(T::SYMBOL, [] { return std::make_shared<T>(); });
  auto stage = std::dynamic_pointer_cast<T>(clip);
  if (!stage) {
    logUnbuiltStage(T::SYMBOL, {"(symbol " + std::string(T::SYMBOL) + ")"});
    return nullptr;
  }
  StageKit& kit = *stage;
  kit.bindClips();
  kit.bindDone_ = true;
  if (!kit.missing_.empty()) {
    logUnbuiltStage(T::SYMBOL, kit.missing_);
    return nullptr;
  }
  return stage;
}
