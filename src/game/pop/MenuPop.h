#pragma once
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

// The in-game menu behind the header's menu button: hint, retry, stage select, share and
// close. Hint and share are asked of the owner through openFlg (1 hint, 2 share); retry and
// stage select switch scenes themselves.
class MenuPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "MenuPop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_HINT = 2;
  static constexpr int BTN_RETRY = 3;
  static constexpr int BTN_STAGE = 4;
  static constexpr int BTN_SHARE = 5;

  MenuPop();

  void _open();
  bool _loop() override;
  void _remove() override;

 private:
  std::shared_ptr<rt::Container> dialogMC;
  std::shared_ptr<rt::DisplayObject> hintBtn, retryBtn, stageBtn, shareBtn;
};
