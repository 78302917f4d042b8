/*
 * Gives stages their shared machinery: label-to-sound tables, starting states for clips, latched
 * taps, waits counted in ticks and a fade through black. A tap listener only stores a number in
 * buttonFlg, which the stage collects on its tick with takeTap. The waits and the fade share the
 * counter delayCnt, and the fade also reads animStat for its phase and oldAnimStat for the step it
 * came from. Most clip helpers accept a null clip and do nothing, so a stage can call them without
 * checking.
 */
#include "game/stage/StageKit.h"

#include <algorithm>
#include <cmath>

#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/ItemMC.h"
#include "game/system/MyClickManager.h"
#include "runtime/log.h"

// Runs the label's entries in their listed order. False means only that the table does not know
// the label; a known label with an empty list still gives true.
bool runStageSound(const StageSoundTable& table, const std::string& label, SoundMaster& sound) {
  auto it = table.find(label);
  if (it == table.end()) return false;
  for (const StageSound& s : it->second) {
    switch (s.kind) {
      case StageSound::Kind::PlaySE: sound.playSE(s.name); break;
      case StageSound::Kind::StopSE: sound.stopSE(s.name); break;
      case StageSound::Kind::PlayBGM: sound.playBGM(s.name); break;
      case StageSound::Kind::PlayFadeBGM: sound.playFadeBGM(s.name, s.msec); break;
      case StageSound::Kind::StopFadeBGM: sound.stopFadeBGM(s.msec); break;
      case StageSound::Kind::StopBGM: sound.stopBGM(); break;
    }
  }
  return true;
}

// Gives one effect several labels: SE_KARASU with n = 2 adds SE_KARASU_1 and SE_KARASU_2, both
// playing SE_KARASU. emplace leaves a label that is already in the table as it was.
void addSoundCopies(StageSoundTable& table, const std::string& se, int n) {
  for (int i = 1; i <= n; ++i) table.emplace(se + "_" + std::to_string(i), std::vector<StageSound>{StageSound::play(se)});
}

void addSoundStop(StageSoundTable& table, const std::string& se) {
  table.emplace("STOP_" + se, std::vector<StageSound>{StageSound::stop(se)});
}

void addSoundPlays(StageSoundTable& table, std::initializer_list<const char*> effects) {
  for (const char* se : effects) table.emplace(se, std::vector<StageSound>{StageSound::play(se)});
}

int fpsFrames(int fps, double k) {
  double whole;
  // Whole values are multiplied as integers and stay exact. For the rest the small addend undoes
  // rounding from below before the cut: 100 * 0.29 comes out just under 29 and would become 28. A
  // plain case is 24 * 2.5 = 60.
  if (std::modf(k, &whole) == 0.0) return fps * int(whole);
  return int(fps * k + 1e-9);
}

void addClipNeed(rt::AssetNeed& need, const std::string& path, const ClipKeys& keys) {
  need.paths.push_back(path);
  // Labels are stored as path:label, for example _mobuLeftClearMC:BALLUUN_START. Sound labels go
  // into the same list.
  for (auto* labels : {&keys.labels, &keys.soundLabels})
    for (auto& label : *labels) need.labels.push_back(path + ":" + label);
  if (keys.end) need.ends.push_back(path);
}

std::shared_ptr<rt::Clip> createStageClip(const std::string& symbol, std::function<std::shared_ptr<rt::Clip>()> factory) {
  Main* m = Main::getInstance();
  if (!m) return nullptr;
  rt::Library& lib = m->runtime().library();
  if (!lib.hasSymbol(symbol)) return nullptr;
  // The factory has to be registered before create, which is what makes the new clip come from it.
  // An unknown symbol has already returned null, so nothing is registered for it.
  lib.registerClass(symbol, std::move(factory));
  return lib.create(symbol);
}

void logUnbuiltStage(const std::string& stage, const std::vector<std::string>& missing) {
  std::string line = stage + " cannot be built; its art lacks:";
  for (auto& p : missing) line += " " + p;
  rt::logMessage(line);
  if (Main* m = Main::getInstance())
    m->runtime().trace().event("stage.unbuilt", {{"stage", stage}, {"missing", std::to_string(missing.size())}});
}

bool StageKit::dropOn(const rt::DisplayObject& item, const std::shared_ptr<rt::DisplayObject>& area) {
  if (!area) return false;
  // Tests the item's own position, not its outline. That position is relative to its parent, so it
  // is converted to global coordinates first; an item with no parent is used as it stands.
  rt::Point at{item.x(), item.y()};
  if (item.parent()) at = item.parent()->localToGlobal(at);
  return area->hitTestPoint(at.x, at.y);
}

// --- starting states

void StageKit::setWaiting(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  clip->setVisible(true);
  Tutility::toEnabled(clip, false);
  Tutility::_playAllMovieClips(clip);
  pushAnimMC(clip);
}

void StageKit::setLater(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  clip->setVisible(false);
  Tutility::toEnabled(clip, false);
  Tutility::_stopAllMovieClips(clip);
  pushAnimMC(clip);
}

void StageKit::showAndPlay(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  clip->setVisible(true);
  Tutility::_playAllMovieClips(clip);
}

// Counts first and then sounds, so the label never plays at count 0: at 24 fps it plays at 24, 48
// and so on. A caller wanting a sound at the very start has to play it itself.
bool StageKit::waitTickSoundingEverySecond(double k, const std::string& label) {
  ++delayCnt;
  if (fps() > 0 && delayCnt % fps() == 0) soundControler(label);
  return delayCnt >= waitFrames(k);
}

void StageKit::showAndStart(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  clip->setVisible(true);
  clip->play();
}

void StageKit::hideAndStop(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  clip->setVisible(false);
  Tutility::_stopAllMovieClips(clip);
}

void StageKit::setStanding(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  setLater(clip);
  // Has to follow setLater, which hides the clip.
  clip->setVisible(true);
}

void StageKit::setPose(const std::shared_ptr<rt::Clip>& clip, int frame) {
  if (!clip) return;
  // A frame of 0 or below stands for the last frame.
  clip->gotoAndStop(frame > 0 ? frame : clip->totalFrames());
}

void StageKit::setStill(const std::shared_ptr<rt::DisplayObject>& clip) { Tutility::toEnabled(clip, false); }

// Here shown sets visibility only; the listener is added either way, so a hidden area just needs
// setVisible(true) later. The stage must already be owned by a shared_ptr, or the weak link is
// empty and taps do nothing.
void StageKit::addTapArea(const std::shared_ptr<rt::DisplayObject>& area, int number, bool shown) {
  if (!area) return;
  area->setVisible(shown);
  if (!main || !main->myClickManager) return;
  // The registry outlives the stage's clips only until the stage's _remove; the weak link
  // keeps a late tap from reaching a stage that is gone.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  main->myClickManager->addEventListener(area, [self, number](const rt::PointerEvent&) {
    if (auto s = self.lock()) static_cast<StageKit*>(s.get())->buttonFlg = number;
  });
}

void StageKit::setFade(const std::shared_ptr<rt::Clip>& clip) {
  fadeMC = clip;
  if (clip) clip->setVisible(false);
}

// --- the tick

int StageKit::takeTap() {
  int tap = buttonFlg;
  buttonFlg = 0;
  return tap;
}

int StageKit::fps() const { return main ? main->fps : 24; }

// Stays true for as long as the clip rests on its last frame, so a caller that must react once
// needs a flag or a change of step.
bool StageKit::atLastFrame(const std::shared_ptr<rt::Clip>& clip) {
  return clip && clip->currentFrame() == clip->totalFrames();
}

bool StageKit::onLabel(const std::shared_ptr<rt::Clip>& clip, const std::string& label) {
  return clip && clip->currentLabel() == label;
}

void StageKit::passLabel(const std::shared_ptr<rt::Clip>& clip) {
  if (clip) soundControler(clip->currentLabel());
}

void StageKit::endAtResultStart(const std::shared_ptr<rt::Clip>& clip, const std::string& tag) {
  passLabel(clip);
  if (onLabel(clip, "RESULT_START")) gotoResult(tag);
}

// The base handler runs first and even for an empty label; the stage's table adds to it and does
// not replace it.
void StageKit::soundWithTable(const StageSoundTable& table, const std::string& label) {
  STAGE_BASE::soundControler(label);
  if (label.empty() || !main || !main->soundMaster) return;
  runStageSound(table, label, *main->soundMaster);
}

void StageKit::playSE(const std::string& name) {
  if (main && main->soundMaster) main->soundMaster->playSE(name);
}

void StageKit::playBGM(const std::string& name) {
  if (main && main->soundMaster) main->soundMaster->playBGM(name);
}

bool StageKit::firstLaunch() const { return main && main->pro && main->pro->getTutorialFlg(); }

bool StageKit::retrying() const { return main && main->pro && main->pro->getRetryFlg() > 0; }

int StageKit::itemNumberOf(const ItemMC& item) { return item.itemNo(); }

// --- the fade sequence

int StageKit::fadeSteps() const {
  if (!fadeMC) return 0;
  return std::clamp(int(std::lround(fadeMC->alpha() * FADE_STEPS)), 0, FADE_STEPS);
}

void StageKit::setFadeSteps(int steps) {
  if (fadeMC) fadeMC->setAlpha(double(std::clamp(steps, 0, FADE_STEPS)) / FADE_STEPS);
}

// True on the one tick when black has been held long enough. The tick that reaches black already
// counts: from delayCnt 0 at 24 fps, the 24th black tick ends the hold. The stage's clips are
// stopped here, before the caller swaps the scene.
bool StageKit::fadeInTick() {
  if (!fadeMC) return false;
  int steps = fadeSteps();
  if (steps < FADE_STEPS) {
    setFadeSteps(++steps);
    if (steps < FADE_STEPS) return false;
  }
  // At black: the hold counts on from whatever delayCnt the route left.
  if (++delayCnt < fps()) return false;
  delayCnt = 0;
  Tutility::_stopAllMovieClips(this);
  return true;
}

bool StageKit::fadeOutTick() {
  if (!fadeMC) return false;
  int steps = fadeSteps() - 1;
  setFadeSteps(steps);
  if (steps > 0) return false;
  delayCnt = 0;
  // Full alpha is restored together with hiding, so the clip is left opaque but unseen.
  fadeMC->setAlpha(1);
  fadeMC->setVisible(false);
  return true;
}

// Takes one tick of the fade and finds its callbacks by oldAnimStat; if two routes name the same
// step, the later one is used. Without a route the picture still fades in and out, but nothing is
// swapped, and this is logged once.
void StageKit::fadeTick(const std::vector<FadeRoute>& routes) {
  const FadeRoute* route = nullptr;
  for (auto& r : routes)
    if (r.route == oldAnimStat) route = &r;
  if (!route && !unknownRouteLogged_) {
    unknownRouteLogged_ = true;
    rt::logMessage(stageName() + ": fade started from step " + std::to_string(oldAnimStat) + ", which has no route");
  }
  switch (animStat) {
    case STEP_FADE_IN:
      if (!fadeInTick()) return;
      // Set directly: oldAnimStat keeps naming the route through the whole sequence.
      animStat = STEP_FADE_OUT;
      if (!route) return;
      if (route->atBlack) route->atBlack();
      // Written after atBlack, so for these kinds it overrides a step set by the callback; with
      // Straight the callback's own step stands.
      if (route->kind != FadeKind::Straight) animStat = STEP_FADE_DELAY;
      return;
    case STEP_FADE_DELAY:
      ++delayCnt;
      // fadeInTick left delayCnt at 0, so BlackPause waits until it reaches fps. Other kinds leave
      // this step on its first tick.
      if (route && route->kind == FadeKind::BlackPause && delayCnt < fps()) return;
      animStat = STEP_FADE_OUT;
      if (route && route->afterDelay) route->afterDelay();
      return;
    case STEP_FADE_OUT:
      if (!fadeOutTick()) return;
      if (route && route->cleared) route->cleared();
      return;
    default:
      return;
  }
}

// For a stage with a single fade: no route is looked up. The step changes before atBlack runs, so
// a step chosen by the callback is not overwritten.
void StageKit::fadeTickSingle(const std::function<void()>& atBlack, const std::function<void()>& cleared) {
  if (animStat == STEP_FADE_IN) {
    if (!fadeInTick()) return;
    changeAnimStat(STEP_FADE_OUT);
    if (atBlack) atBlack();
  } else if (animStat == STEP_FADE_OUT) {
    if (!fadeOutTick()) return;
    if (cleared) cleared();
  }
}

void StageKit::fadeStartWithoutHold() {
  // Raises the counter to at least fps so that the hold in fadeInTick is already met: at 24 fps a
  // count of 5 becomes 24, while 72 stays 72.
  delayCnt = std::max(delayCnt, fps());
  fadeStart();
}
