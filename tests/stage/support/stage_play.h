#pragma once
// A stage played as the player reaches it: entered from the select after the tutorial,
// through the real play scene and pointer path. Stage tests derive their fixture from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/lib/Pro.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/TitleScene.h"
#include "runtime/fakes.h"
#include "support/art_layout.h"
#include "support/play_fixture.h"

namespace playfix {

template <class Stage, int StageNo>
class StagePlay : public ::testing::Test {
 protected:
  // The game started over its storage, the tutorial long over, at the title; with `unlocked`
  // the stage is open as an earlier clear leaves it.
  void startAfterTutorial(bool unlocked = false) {
    game.start();
    watchEndingArt();
    ASSERT_TRUE(game.template waitScene<TitleScene>());
    Pro& pro = *game.main->pro;
    pro.setStageSelectNo(1);
    pro.tutorialEnd();
    if (unlocked) pro.changeStageStat(StageNo, 1);
    pro._loop();
    ASSERT_FALSE(pro.getTutorialFlg());
  }
  // The stage picked on the select and its play scene up; the sounds and traces counted from here.
  void enterStage(bool retry = false) {
    stage.reset();
    scene.reset();
    game.main->pro->setStageSelectNo(StageNo);
    game.main->pro->setRetryFlg(retry ? 1 : 0);
    markNow();
    game.sc().template toScene<GameScene>();
    scene = game.template waitScene<GameScene>();
    ASSERT_TRUE(scene) << "the play scene did not start";
    stage = std::dynamic_pointer_cast<Stage>(scene->stage());
    ASSERT_TRUE(stage) << "the play scene does not run stage " << StageNo;
  }
  // The stage entered from the select, the tutorial long over; returns once the cut-in is gone.
  void enter(bool retry = false) {
    if (!game.runtime) startAfterTutorial();
    if (!HasFatalFailure()) enterStage(retry);
    if (HasFatalFailure()) return;
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    game.frames(1);
  }
  // The stage entered from the select, the game started first if need be; returns once the
  // cut-in has ended, at once on a retry, which has none.
  void enterPastCutIn(bool retry = false) {
    if (!game.runtime) startAfterTutorial();
    if (!HasFatalFailure()) enterStage(retry);
    if (retry || HasFatalFailure()) return;
    ASSERT_GT(game.framesUntil([&] { return tracedSinceEntry("play.cutin_end") > 0; }, 600), 0) << "the cut-in";
  }
  // The stage entered from the select, open as an earlier clear leaves it; no waiting.
  void enterUnlocked(bool retry = false) {
    if (!game.runtime) startAfterTutorial(true);
    if (!HasFatalFailure()) enterStage(retry);
  }
  // On the frame an ending is reported, its scene as the player sees it: nothing of the play
  // scene (header, camera button, move buttons) nor of the stage's own art covers the stage's
  // texts, and they read.
  void watchEndingArt() {
    game.runtime->trace().addSink([this](const std::string& line) {
      if (line.find(" play.ending ") == std::string::npos || !scene || !scene->stage()) return;
      auto& lib = game.runtime->library();
      auto& st = *scene->stage();
      for (auto& e : artlayout::coveredTextsAndButtons(*scene, lib, &st)) ADD_FAILURE() << "at the ending: " << e;
      for (auto& e : artlayout::textsCoveredWithin(st, lib)) ADD_FAILURE() << "at the ending: " << e;
      for (auto& e : artlayout::textsTooSmall(st, lib)) ADD_FAILURE() << "at the ending: " << e;
      for (auto& e : artlayout::textsBelowContrast(st, lib)) ADD_FAILURE() << "at the ending: " << e;
    });
  }
  // Sounds and traces are counted from now on.
  void markNow() {
    soundMark = game.runtime->fakeSound()->calls().size();
    traceMark = game.runtime->trace().lines().size();
  }

  rt::Clip& clip(const std::string& path) {
    auto c = ref(path);
    EXPECT_TRUE(c) << path;
    static rt::Clip none;
    return c ? *c : none;
  }
  // The clip at a path of the stage; a stage whose clips live in a nested scene looks there.
  virtual std::shared_ptr<rt::Clip> ref(const std::string& path) { return stage->template find<rt::Clip>(path); }
  bool shown(const std::string& sceneChild) {
    auto o = game.driver->find(sceneChild);
    return o && o->visible();
  }
  int step() const { return stage->getAnimStat(); }
  void waitStep(int s, int max = 400) {
    ASSERT_GT(game.framesUntil([&] { return step() == s; }, max), 0) << "step " << s << " not reached";
  }

  // Sounds started from their beginning since the mark (a sound resumed after a pause starts
  // again further on, which is no new start).
  int playsSinceEntry(const std::string& sound) { return callsSinceEntry("play", sound, true); }
  // Calls of the fake sound since the mark ("play", "stop" ...); `fromStart` keeps the plays from
  // the beginning only.
  int callsSinceEntry(const std::string& what, const std::string& sound, bool fromStart = false) {
    int n = 0;
    auto& calls = game.runtime->fakeSound()->calls();
    for (std::size_t i = soundMark; i < calls.size(); ++i)
      if (calls[i].what == what && calls[i].sound == sound && (!fromStart || calls[i].value == 0)) ++n;
    return n;
  }
  // Sound effects the game started since the mark, as it traces them.
  int effectsSinceEntry(const std::string& sound) {
    int n = 0;
    const std::string want = " sound.se.play name=" + sound;
    auto& lines = game.runtime->trace().lines();
    for (std::size_t i = traceMark; i < lines.size(); ++i) {
      auto at = lines[i].find(want);
      if (at != std::string::npos && at + want.size() == lines[i].size()) ++n;
    }
    return n;
  }
  // Trace lines holding `text` since the mark.
  int tracedSinceEntry(const std::string& text) {
    int n = 0;
    auto& lines = game.runtime->trace().lines();
    for (std::size_t i = traceMark; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) ++n;
    return n;
  }

  rt::Point centreOf(const rt::DisplayObject& o) {
    rt::Rect b = o.boundsIn(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  rt::Point centreOf(const std::string& path) { return centreOf(clip(path)); }
  // A finger's tap at a point of the root, its deferred handler run; then `framesAfter` frames
  // (`tapFrames` unless told).
  void tapAt(rt::Point p, int framesAfter) {
    game.driver->press(p.x, p.y);
    game.frames(1);
    game.driver->release(p.x, p.y);
    game.runtime->advanceMs(2);
    if (framesAfter > 0) game.frames(framesAfter);
  }
  void tapAt(rt::Point p) { tapAt(p, tapFrames); }
  void tapAt(double x, double y) { tapAt({x, y}, tapFrames); }
  // The start button some stages stand in the scene themselves.
  rt::Container& startBtn() {
    auto b = stage->template find<rt::Container>("_startBtn");
    EXPECT_TRUE(b) << "the start button lives in the stage";
    static rt::Container none;
    return b ? *b : none;
  }
  void pressStart() { tapAt(centreOf(startBtn())); }
  // A tap at the middle of a clip, then `tapFrames` frames.
  void tapObject(const std::string& path) { tapAt(centreOf(path), tapFrames); }
  void tapObject(const std::string& path, int framesAfter) { tapAt(centreOf(path), framesAfter); }

  Game game;
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<Stage> stage;
  std::size_t soundMark = 0;
  std::size_t traceMark = 0;
  // The frames tapObject runs after a tap (the frame in which the stage acts on it).
  int tapFrames = 0;
};

}  // namespace playfix
