#pragma once
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

// The notice shown once every stage is cleared: an animated announcement and a close button.
class KokutiPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "KokutiPop";
  static constexpr int BTN_CLOSE = 1;

  static std::shared_ptr<KokutiPop> create();

  KokutiPop();

  void _open();
  bool _loop() override;
  void _remove() override;

 private:
  void listen();

  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::DisplayObject> closeBtn;
};
