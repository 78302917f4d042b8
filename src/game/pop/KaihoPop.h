#pragma once
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

// The unlock dialog: a watch-video button and a close button. Its owner reads adFlg.
class KaihoPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "KaihoPop";
  static constexpr int BTN_AD = 1;
  static constexpr int BTN_CLOSE = 2;

  KaihoPop();
  void _open() { openCommon(); }
  // The owner's chain does not stop here: the result is never read.
  bool _loop() override;
  void changeAdBtnEnabled(bool enabled);
  void _remove() override;

  // 1 after a watch-video press, until the owner clears it.
  int adFlg = 0;

 private:
  std::shared_ptr<rt::DisplayObject> adBtn;
};
