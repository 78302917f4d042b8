// The title overlay over the tutorial stage: made hidden when the stage asks, faded in over fps
// frames at the end of the tutorial, then running its own steps; an ordinary play never shows it.
#include "game/lib/Pro.h"
#include "game/mc/TitleMC.h"
#include "game/scenes/GameScene.h"
#include "support/result_fixture.h"

using namespace resulttest;

TEST(TitleOverlay, MadeHiddenThenFadedInOverFpsFrames) {
  PlayGame g;
  g.start();
  GameScene& s = *g.enter(1, 1);
  g.frames(30);
  g.stage().once = [](PlayTestStage& st) { st.tutorialStat = 1; };
  g.frames(1);
  ASSERT_TRUE(s.titleOverlay());
  TitleMC& t = *s.titleOverlay();
  EXPECT_FALSE(t.visible()) << "an ordinary play makes it hidden";
  EXPECT_EQ(g.stage().tutorialStat, 0);
  EXPECT_EQ(s.childAt(s.numChildren() - 1).get(), &t) << "on top of the scene";
  g.frames(10);
  EXPECT_FALSE(t.visible()) << "and it stays hidden";

  // The end of the tutorial: fps frames of fade-in, then the overlay runs.
  std::uint64_t from = g.frameNo();
  g.stage().once = [](PlayTestStage& st) { st.tutorialStat = 2; };
  g.frames(1);
  EXPECT_TRUE(t.visible());
  int frames = 1;
  while (g.stage().tutorialStat == 2 && frames < 100) {
    g.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, g.main->fps);
  EXPECT_EQ(g.stage().tutorialStat, 3);
  EXPECT_LT(g.frameOf("play.ending", from), 0) << "no result screen follows the tutorial";
  EXPECT_FALSE(s.result());
}
