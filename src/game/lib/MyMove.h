#pragma once
#include <memory>

#include "runtime/display_object.h"
#include "runtime/geometry.h"

// Slides one clip to a target, fast at first and slowing down, landing exactly on the target.
// The owner starts a move with moveSet and calls play_loop once in each of its frames.
class MyMove {
 public:
  MyMove() = default;

  // Starts a move of `mc` from where it stands now; a running move is abandoned where its
  // clip stands. `speed` is the factor of the remaining distance kept per frame (0 < f < 1).
  void moveSet(const std::shared_ptr<rt::DisplayObject>& mc, double x, double y, double speed = 0.8);
  void play_loop();
  void _remove();

  // Held weakly: a clip thrown away by its owner ends the move instead of being touched.
  std::weak_ptr<rt::DisplayObject> moveMC;
  rt::Point moveStartPos;
  rt::Point moveEndPos;
  double moveMoveSpeed = 0.8;
  double moveDisMax = 0;
  double moveDis = 0;
  int moveMoveFlg = 0;
};
