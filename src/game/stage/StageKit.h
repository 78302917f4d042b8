#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/main/Main.h"
#include "game/stage/STAGE_BASE.h"
#include "runtime/asset_needs.h"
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

// What the steps key on in one clip: the labels they wait for or read, the labels the clip
// passes to the sound table, and whether a step waits for its last frame (the clip must then
// stop there). The asset check proves each of them in the art.
struct ClipKeys {
  std::vector<std::string> labels;
  std::vector<std::string> soundLabels;
  bool end = false;
};

// One clip of a stage, declared once: the stage member it binds to, its dotted instance path
// below the stage and what the steps key on in it. A clip without a member is one the steps
// reach through its parent (a cued child, a clip placed on a later frame): the art must have
// it, but it is not bound when the stage is built.
template <class Stage>
class StageClip {
 public:
  template <class T>
  StageClip(std::shared_ptr<T> Stage::*member, std::string path, ClipKeys keys = {})
      : path_(std::move(path)), keys_(std::move(keys)) {
    bind_ = [member](Stage& s, const std::shared_ptr<rt::DisplayObject>& found) {
      s.*member = std::dynamic_pointer_cast<T>(found);
      return s.*member != nullptr;
    };
    release_ = [member](Stage& s) { (s.*member).reset(); };
  }
  // One more clip of a member list, in declaration order.
  StageClip(std::vector<std::shared_ptr<rt::Clip>> Stage::*list, std::string path, ClipKeys keys = {})
      : path_(std::move(path)), keys_(std::move(keys)) {
    bind_ = [list](Stage& s, const std::shared_ptr<rt::DisplayObject>& found) {
      auto clip = std::dynamic_pointer_cast<rt::Clip>(found);
      (s.*list).push_back(clip);
      return clip != nullptr;
    };
    release_ = [list](Stage& s) { (s.*list).clear(); };
  }
  StageClip(std::string path, ClipKeys keys = {}) : path_(std::move(path)), keys_(std::move(keys)) {}
  // A clip the art must place from the start, though the steps look it up themselves when
  // they need it: the stage is not built without it, and no member keeps it.
  static StageClip placed(std::string path) {
    StageClip c(std::move(path));
    c.bind_ = [](Stage&, const std::shared_ptr<rt::DisplayObject>& found) {
      return std::dynamic_pointer_cast<rt::Clip>(found) != nullptr;
    };
    return c;
  }

  const std::string& path() const { return path_; }
  const ClipKeys& keys() const { return keys_; }
  bool bound() const { return bool(bind_); }
  // Stores the clip found at the path; false when it is missing or not of the member's type.
  bool bind(Stage& stage, const std::shared_ptr<rt::DisplayObject>& found) const { return bind_(stage, found); }
  void release(Stage& stage) const {
    if (release_) release_(stage);
  }

 private:
  std::string path_;
  ClipKeys keys_;
  std::function<bool(Stage&, const std::shared_ptr<rt::DisplayObject>&)> bind_;
  std::function<void(Stage&)> release_;
};

// Adds one declared clip to its stage's asset need: its path, its labels and sound labels as
// "path:LABEL", its waited end.
void addClipNeed(rt::AssetNeed& need, const std::string& path, const ClipKeys& keys);

// Every clip of a stage, declared once in its .cpp as the class's CLIPS:
//   const StageClips<STAGE_BREAK> STAGE_BREAK::CLIPS{{
//       {&STAGE_BREAK::windowMC, kAnim + "_windowMC", {.end = true}},
//       {&STAGE_BREAK::shKabutoMC, kAnim + "_shKabutoMC", {.labels = {"MUSIC_START"}, .end = true}},
//       {kAnim + "_yokyaKidukiMC.kandou"},
//   }, {.bitmaps = {"ITEM_BMP_BREAK_1"}, .sounds = {"SE_MADO_MOVE"}}};
// make<T>() binds the stage's members from it, and it registers the stage's asset needs, so
// the asset check and the binding can never name two different clips.
template <class Stage>
class StageClips {
 public:
  StageClips(std::vector<StageClip<Stage>> clips, rt::AssetNeed more = {})
      : clips_(std::move(clips)), needs_(need(clips_, std::move(more))) {}
  const std::vector<StageClip<Stage>>& clips() const { return clips_; }

 private:
  // The stage's need: its symbol, every declared clip, the bitmaps and sounds of `more`.
  static rt::AssetNeed need(const std::vector<StageClip<Stage>>& clips, rt::AssetNeed more) {
    more.symbol = more.owner = Stage::SYMBOL;
    for (auto& c : clips) addClipNeed(more, c.path(), c.keys());
    return more;
  }

  std::vector<StageClip<Stage>> clips_;
  rt::AssetNeeds needs_;
};

// The shared part of the thirty stages, between STAGE_BASE and each STAGE_<tag>: binding
// clips by instance path, their starting states, tap areas, the wait and label tests of the
// step tables, the sound table and the fade sequence. A stage declares all its clips in its
// CLIPS, which the stage registry binds right after building it (make<T>): a stage whose
// art lacks a path is not built at all, and the play scene sends the player back to the
// stage select.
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

  // Name for the log ("STAGE_BREAK").
  virtual std::string stageName() const = 0;

  // Drops the references of every declared clip (in _remove).
  void releaseClips() {
    if (release_) release_();
  }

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
  // The last step of an ending scene: its labels sound, and at "RESULT_START" the ending is
  // reported with `tag`.
  void endAtResultStart(const std::shared_ptr<rt::Clip>& clip, const std::string& tag);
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

  // Binds every member clip of the list; a missing one is recorded (the stage is then not
  // built) and its member stays empty.
  template <class Stage>
  void bindClips(Stage& stage, const StageClips<Stage>& clips);

  std::vector<std::string> missing_;
  std::function<void()> release_;
  bool bindDone_ = false;
  bool unknownRouteLogged_ = false;
};

template <class Stage>
void StageKit::bindClips(Stage& stage, const StageClips<Stage>& clips) {
  for (auto& c : clips.clips())
    if (c.bound() && !c.bind(stage, findPath(c.path()))) missing_.push_back(c.path());
  release_ = [&stage, &clips] {
    for (auto& c : clips.clips()) c.release(stage);
  };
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
  kit.bindClips(*stage, T::CLIPS);
  kit.bindDone_ = true;
  if (!kit.missing_.empty()) {
    logUnbuiltStage(T::SYMBOL, kit.missing_);
    return nullptr;
  }
  return stage;
}
