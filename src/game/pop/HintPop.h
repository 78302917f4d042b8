#pragma once
#include <string>

#include "game/pop/BasePop.h"

// The hint popup of the play scene, opened from the menu or the result screen. The hints,
// their unlock by video and the rectangle ad come with the hints' own work; this is the
// open and close the play scene drives.
class HintPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "HintPop";

  HintPop();
  void _open() { openCommon(); }
  bool _loop() override;
};
