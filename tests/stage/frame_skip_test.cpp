// Frames that nothing changed are not drawn again in the window. Played through the first
// launch (title, tutorial stage with its popups, ending, result) and into the select, the
// picture kept from the last drawn frame must equal a fresh drawing on every frame.
#include <gtest/gtest.h>

#include <utility>

#include "runtime/renderer.h"
#include "support/play_fixture.h"

namespace {

TEST(FrameSkip, FramesKeptForUnchangedTreesEqualFreshDrawingsThroughAFirstLaunch) {
  playfix::Game game;
  game.start();
  rt::Renderer kept(&game.runtime->library()), fresh(&game.runtime->library());
  const rt::Matrix toFrame{0.5, 0, 0, 0.5, 0, 0};
  rt::BitmapData shown(320, 560, 0x000000ff);
  std::uint64_t bitmapsSeen = 0;
  int drawn = 0, skipped = 0;
  auto frame = [&](int n) {
    for (int i = 0; i < n; ++i) {
      game.frames(1);
      if (game.runtime->stage().drawChanged() || rt::BitmapData::generation() != bitmapsSeen) {
        shown.fill(0x000000ff);
        kept.draw(game.runtime->stage(), shown, toFrame);
        bitmapsSeen = rt::BitmapData::generation();
        ++drawn;
      } else {
        ++skipped;
      }
      rt::BitmapData now(320, 560, 0x000000ff);
      fresh.draw(game.runtime->stage(), now, toFrame);
      bitmapsSeen = std::max(bitmapsSeen, rt::BitmapData::generation());
      ASSERT_EQ(std::as_const(shown).pixels(), std::as_const(now).pixels()) << "frame " << game.runtime->frameNumber() << " froze";
    }
  };
  auto tap = [&](const std::string& path) {
    std::string error;
    ASSERT_TRUE(game.driver->tap(path, 1, error)) << error;
    game.runtime->advanceMs(2);
  };
  frame(60);
  tap("_startBtn._animMC");
  frame(260);
  tap("_windowHitAreaMC");
  frame(40);
  tap("_kabutoHitAreaMC");
  frame(14);
  tap("_dialogMC._closeBtn");
  frame(40);
  rt::Point hero = game.centre("_shTaikiMC");
  std::string error;
  ASSERT_TRUE(game.driver->drag("_itemMC1", hero.x, hero.y, 6, error)) << error;
  game.runtime->advanceMs(2);
  frame(452);
  tap("_startBtn._animMC");
  frame(120);
  EXPECT_GT(drawn, 100);
  EXPECT_GT(skipped, 50) << "unchanged frames are found";
}

}  // namespace
