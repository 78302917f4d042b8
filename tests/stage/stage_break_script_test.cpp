// The play scripts of stage 1 (tests/data/plays), run by the headless script runner over the
// whole game: the same path the headless executable takes.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/ScriptRunner.h"
#include "game/lib/Pro.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/TitleScene.h"
#include "support/play_fixture.h"

namespace {

std::string plays(const std::string& name) { return std::string(ZANPO_TEST_DATA_DIR) + "/plays/" + name; }

TEST(BreakScripts, FirstLaunchFromAnEmptyStorageFolder) {
  playfix::Game game;
  game.start();
  app::ScriptRunner runner(*game.driver);
  std::ostringstream out, err;
  EXPECT_EQ(runner.runFile(plays("break_first_launch.play"), out, err), 0) << err.str();
  EXPECT_FALSE(game.main->pro->getTutorialFlg());
}

TEST(BreakScripts, NormalPlayToClear1) {
  playfix::Game game;
  game.start();
  ASSERT_TRUE(game.waitScene<TitleScene>());
  game.main->pro->setStageSelectNo(1);
  game.main->pro->tutorialEnd();
  game.sc().toScene<GameScene>();
  app::ScriptRunner runner(*game.driver);
  std::ostringstream out, err;
  EXPECT_EQ(runner.runFile(plays("break_normal.play"), out, err), 0) << err.str();
}

}  // namespace
