/*
 * Checks that Tutility's tree helpers reach the right objects: stopping and playing walk down from
 * the given root through plain containers, and toEnabled changes whether objects take touches.
 * Results are read from the clips' playing state and from what the pointer picks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/lib/Tutility.h"
#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/runtime.h"

namespace {

// A timeline with nothing but a frame count is enough for a clip that can play, stop and report
// its frame.
std::shared_ptr<rt::Clip> clipOfFrames(int frames) {
  auto t = std::make_shared<rt::Timeline>();
  t->frames = frames;
  return std::make_shared<rt::Clip>(t);
}

TEST(Tutility, ClipTreeStopAndPlayReachClipsInsidePlainContainers) {
  rt::Runtime runtime;
  auto top = clipOfFrames(5);
  auto plain = std::make_shared<rt::Container>();
  auto plain2 = std::make_shared<rt::Container>();
  auto deep = clipOfFrames(5);
  auto sibling = clipOfFrames(5);
  auto leaf = std::make_shared<rt::Bitmap>();  // not a container: skipped
  top->addChild(plain);
  plain->addChild(plain2);
  plain2->addChild(deep);
  plain->addChild(leaf);
  top->addChild(sibling);
  runtime.stage().addChild(top);

  Tutility::_stopAllMovieClips(top);
  EXPECT_FALSE(top->isPlaying());
  EXPECT_FALSE(deep->isPlaying());
  EXPECT_FALSE(sibling->isPlaying());

  runtime.tick();
  runtime.tick();
  // Two ticks have passed and the frame is still 1, so the clip has really stopped and not just
  // changed its flag.
  EXPECT_EQ(deep->currentFrame(), 1);

  // A plain container as the root of the walk works as well.
  Tutility::_playAllMovieClips(plain);
  // The walk goes down from plain only, so its parent top and the clip beside it stay stopped.
  EXPECT_FALSE(top->isPlaying());
  EXPECT_TRUE(deep->isPlaying());
  EXPECT_FALSE(sibling->isPlaying());
  runtime.tick();
  EXPECT_EQ(deep->currentFrame(), 2);  // goes on from where it stood

  Tutility::_playAllMovieClips(top);
  EXPECT_TRUE(top->isPlaying());
  EXPECT_TRUE(sibling->isPlaying());
}

TEST(Tutility, ToEnabledSwitchesTheClipAndItsChildren) {
  rt::Runtime runtime;
  auto outer = std::make_shared<rt::Container>();
  auto button = std::make_shared<rt::Container>();
  auto art = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(100, 100));
  button->addChild(art);
  outer->addChild(button);
  runtime.stage().addChild(outer);

  // The point lies inside the 100 by 100 bitmap, so the innermost object is picked first. This is
  // the baseline for the two picks below.
  EXPECT_EQ(runtime.pointer().pick(50, 50), art);
  Tutility::toEnabled(button, false);
  EXPECT_FALSE(button->mouseEnabled());
  EXPECT_FALSE(button->mouseChildren());
  // The press now goes to the nearest ancestor that takes touches.
  EXPECT_EQ(runtime.pointer().pick(50, 50), outer);
  Tutility::toEnabled(button, true);
  EXPECT_EQ(runtime.pointer().pick(50, 50), art);

  // A non-container only loses its own touch.
  Tutility::toEnabled(art, false);
  EXPECT_FALSE(art->mouseEnabled());
  Tutility::toEnabled(static_cast<rt::DisplayObject*>(nullptr), false);  // harmless
}

}  // namespace
