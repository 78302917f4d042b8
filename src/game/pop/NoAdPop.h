#pragma once
#include <string>

#include "game/pop/BasePop.h"

// The notice that no video can be played now; only a close button.
class NoAdPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "NoAdPop";
  static constexpr int BTN_CLOSE = 1;

  NoAdPop();
  void _open() { openCommon(); }
  bool _loop() override;
};
