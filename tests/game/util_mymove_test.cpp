/*
 * Drives MyMove by hand: moveSet arms a move of one clip, each play_loop call advances it by one
 * frame, and moveMoveFlg stays 1 until the clip lands or the move is dropped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/lib/MyMove.h"
#include "runtime/container.h"

namespace {

std::shared_ptr<rt::Container> clipAt(double x, double y) {
  auto c = std::make_shared<rt::Container>();
  c->setPosition(x, y);
  return c;
}

// Each frame covers a fifth of what is left. After 26 frames about 1.08 of the 356 units remain,
// after 27 about 0.86, so landing on frame 27 fits a jump to the target once less than one unit is
// left.
TEST(MyMove, SlideOf356UnitsLandsExactlyOnFrame27) {
  MyMove mover;
  auto mc = clipAt(456, 200);
  mover.moveSet(mc, 100, 200);
  mover.play_loop();
  EXPECT_NEAR(mc->x(), 456 - 71.2, 1e-9);  // a fifth of the way on the first frame
  int frames = 1;
  while (mover.moveMoveFlg == 1 && frames < 100) {
    EXPECT_NE(mc->x(), 100.0) << "landed early, frame " << frames;
    mover.play_loop();
    ++frames;
  }
  EXPECT_EQ(frames, 27);
  EXPECT_EQ(mc->x(), 100.0);
  EXPECT_EQ(mc->y(), 200.0);
  // Idle afterwards: nothing moves any more.
  mc->setX(5);
  mover.play_loop();
  EXPECT_EQ(mc->x(), 5.0);
}

TEST(MyMove, ZeroLengthMoveLandsOnItsFirstFrame) {
  MyMove mover;
  auto mc = clipAt(30, 40);
  mover.moveSet(mc, 30, 40);
  mover.play_loop();
  EXPECT_EQ(mover.moveMoveFlg, 0);
  EXPECT_EQ(mc->x(), 30.0);  // a real number, not NaN from 0 / 0
  EXPECT_EQ(mc->y(), 40.0);
}

TEST(MyMove, NewMoveAbandonsTheRunningOne) {
  MyMove mover;
  auto first = clipAt(0, 0);
  auto second = clipAt(0, 500);
  mover.moveSet(first, 100, 0);
  mover.play_loop();
  double stoppedAt = first->x();
  EXPECT_GT(stoppedAt, 0);
  mover.moveSet(second, 0, 0);
  mover.play_loop();
  EXPECT_EQ(first->x(), stoppedAt);
  EXPECT_NEAR(second->y(), 400, 1e-9);
}

TEST(MyMove, NothingMovesAfterRemoveOrOnceTheClipIsGone) {
  MyMove mover;
  auto mc = clipAt(0, 0);
  mover.moveSet(mc, 100, 0);
  mover._remove();
  mover.play_loop();
  EXPECT_EQ(mc->x(), 0.0);
  EXPECT_EQ(mover.moveMoveFlg, 0);

  mover.moveSet(mc, 100, 0);
  mc.reset();  // the owner threw the clip away mid-move
  mover.play_loop();
  // Dropping to 0 shows that the mover does not keep the clip alive; an owned clip would still be
  // on its way.
  EXPECT_EQ(mover.moveMoveFlg, 0);
}

}  // namespace
