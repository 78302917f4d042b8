/*
 * Keeps one move at a time: moveSet records the two end points and their distance, and play_loop
 * shrinks the distance left and places the clip until less than one unit remains.
 */
#include "game/lib/MyMove.h"

#include <cmath>

void MyMove::moveSet(const std::shared_ptr<rt::DisplayObject>& mc, double x, double y, double speed) {
  moveMC = mc;
  moveMoveSpeed = speed;
  if (!mc) {
    moveMoveFlg = 0;
    return;
  }
  moveStartPos = {mc->x(), mc->y()};
  moveEndPos = {x, y};
  moveDisMax = moveDis = std::hypot(x - moveStartPos.x, y - moveStartPos.y);
  moveMoveFlg = 1;
}

void MyMove::play_loop() {
  if (moveMoveFlg == 0) return;
  auto mc = moveMC.lock();
  if (!mc) {
    moveMoveFlg = 0;
    return;
  }
  // At speed 0.8 a 100-unit move has 80 left after the first call and lands on the 21st, when
  // about 0.92 is left.
  moveDis *= moveMoveSpeed;
  // A move of length 0 has nothing left to cover: it lands on this frame.
  double f = moveDisMax > 0 ? moveDis / moveDisMax : 0.0;
  double g = 1.0 - f;
  rt::Point mid{(moveStartPos.x + moveEndPos.x) / 2, (moveStartPos.y + moveEndPos.y) / 2};
  // With mid halfway between the ends, the sum reduces to start * f + end * g, a straight line.
  mc->setPosition(moveStartPos.x * f * f + mid.x * 2 * f * g + moveEndPos.x * g * g,
                  moveStartPos.y * f * f + mid.y * 2 * f * g + moveEndPos.y * g * g);
  if (std::trunc(moveDis) <= 0) {
    mc->setPosition(moveEndPos.x, moveEndPos.y);
    moveMC.reset();
    moveMoveFlg = 0;
  }
}

void MyMove::_remove() {
  moveMC.reset();
  moveMoveFlg = 0;
}
