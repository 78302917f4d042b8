#pragma once
#include "runtime/container.h"

namespace rt {

class Runtime;

// The root of the display tree: its coordinates are the design stage's units.
class Stage : public Container {
 public:
  explicit Stage(Runtime& runtime) : runtime_(runtime) {}
  Runtime& runtime() const { return runtime_; }

  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  void setStageSize(double w, double h) {
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    markDrawChanged();
  }

 private:
  Runtime& runtime_;
  double width_ = 640;
  double height_ = 1120;
};

}  // namespace rt
