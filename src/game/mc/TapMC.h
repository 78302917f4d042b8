#pragma once
#include <string>

#include "runtime/clip.h"

// The ripple drawn where a finger is lifted on the stage: it grows and fades out over one
// second of frames, then waits idle in the owner's pool for reuse.
class TapMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "TapMC";

  TapMC();

  void _start();
  void _loop();
  bool isStat() const { return stat != 0; }
  int counter() const { return cnt; }

  const double SCALE_MIN = 0.2;
  const double SCALE_MAX = 0.7;
  const double ALPHA_MAX = 1;
  const double ALPHA_MIN = 0;
  int STAT_MAX = 24;

 private:
  int stat = 0;
  int cnt = 0;
  double scaleStep = 0;
};
