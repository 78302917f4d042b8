#pragma once
#include <algorithm>
#include <cmath>

#include "runtime/geometry.h"

namespace app {

// How the design stage sits in a window: scaled uniformly to fit whole and centred. The
// window's extra area on two sides shows what lies beyond the design stage; upwards and
// downwards only as far as the tallest display the game lays out for (1270 units), beyond
// which the window stays black.
struct StageFit {
  double scale = 1;
  double offsetX = 0, offsetY = 0;  // window pixels of the stage's origin
  rt::Rect visible;                 // the part of the stage plane shown, in stage units
  int viewX = 0, viewY = 0, viewW = 0, viewH = 0;  // the same, in window pixels

  rt::Point toStage(double wx, double wy) const { return {(wx - offsetX) / scale, (wy - offsetY) / scale}; }
  rt::Matrix stageToWindow() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

inline StageFit fitStage(int windowW, int windowH, double stageW = 640, double stageH = 1120,
                         double maxVisibleH = 1270) {
  StageFit f;
  double w = std::max(1, windowW), h = std::max(1, windowH);
  f.scale = std::min(w / stageW, h / stageH);
  f.offsetX = (w - stageW * f.scale) / 2;
  f.offsetY = (h - stageH * f.scale) / 2;
  double top = std::max(-f.offsetY / f.scale, -(maxVisibleH - stageH) / 2);
  double bottom = std::min((h - f.offsetY) / f.scale, stageH + (maxVisibleH - stageH) / 2);
  double left = -f.offsetX / f.scale, right = (w - f.offsetX) / f.scale;
  f.visible = {left, top, right - left, bottom - top};
  f.viewX = 0;
  f.viewW = int(w);
  f.viewY = std::max(0, int(std::lround(top * f.scale + f.offsetY)));
  f.viewH = std::min(int(h), int(std::lround(bottom * f.scale + f.offsetY))) - f.viewY;
  return f;
}

// Screen pixels (where the web views are placed: the device's screen, which the stage fits
// the same way) to pixels of a window or picture with the fit `target`.
inline rt::Matrix screenToTarget(const StageFit& target, int screenW, int screenH, double stageW = 640,
                                 double stageH = 1120) {
  StageFit screen = fitStage(screenW, screenH, stageW, stageH);
  return target.stageToWindow() * screen.stageToWindow().inverted();
}

}  // namespace app
