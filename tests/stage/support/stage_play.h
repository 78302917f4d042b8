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
#include "support/play_fixture.h"

namespace playfix {

template <class Stage, int StageNo>
class StagePlay : public ::testing::Test {
 protected:
  // The stage entered from the select, the tutorial long over; returns once the cut-in is gone.
  void enter(bool retry = false) {
    if (!game.runtime) {
      game.start();
      ASSERT_TRUE(game.template waitScene<TitleScene>());
      Pro& pro = *game.main->pro;
      pro.setStageSelectNo(1);
      pro.tutorialEnd();
      pro._loop();
    }
    game.main->pro->setStageSelectNo(StageNo);
    game.main->pro->setRetryFlg(retry ? 1 : 0);
    soundMark = game.runtime->fakeSound()->calls().size();
    game.sc().template toScene<GameScene>();
    scene = game.template waitScene<GameScene>();
    ASSERT_TRUE(scene) << "the play scene did not start";
    stage = std::dynamic_pointer_cast<Stage>(scene->stage());
    ASSERT_TRUE(stage) << "the play scene does not run stage " << StageNo;
    ASSERT_GT(game.framesUntil([&] { return scene->cutInFlg == 0 && stage->getAllStopFlg() == 0; }, 400), 0);
    game.frames(1);
  }

  rt::Clip& clip(const std::string& path) {
    auto c = std::dynamic_pointer_cast<rt::Clip>(stage->findPath(path));
    EXPECT_TRUE(c) << path;
    static rt::Clip none;
    return c ? *c : none;
  }
  bool shown(const std::string& sceneChild) {
    auto o = game.driver->find(sceneChild);
    return o && o->visible();
  }
  int step() const { return stage->getAnimStat(); }
  // Sounds started from their beginning since enter.
  int playsSinceEntry(const std::string& sound) { return callsSinceEntry("play", sound, true); }
  int callsSinceEntry(const std::string& what, const std::string& sound, bool fromStart = false) {
    int n = 0;
    auto& calls = game.runtime->fakeSound()->calls();
    for (std::size_t i = soundMark; i < calls.size(); ++i)
      if (calls[i].what == what && calls[i].sound == sound && (!fromStart || calls[i].value == 0)) ++n;
    return n;
  }
  rt::Point centreOf(const std::string& path) {
    rt::Rect b = clip(path).boundsIn(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  // A tap at the middle of a clip, its deferred handler run; then `framesAfter` frames.
  void tapObject(const std::string& path, int framesAfter = 0) {
    rt::Point p = centreOf(path);
    game.driver->press(p.x, p.y);
    game.frames(1);
    game.driver->release(p.x, p.y);
    game.runtime->advanceMs(2);
    if (framesAfter > 0) game.frames(framesAfter);
  }

  Game game;
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<Stage> stage;
  std::size_t soundMark = 0;
};

}  // namespace playfix
