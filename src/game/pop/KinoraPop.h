#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/pop/BasePop.h"

// The maker's Kinora series: six buttons to the pages of six other apps, one to the own-app
// wall, and a close button. Opened by the series button of the stage select.
class KinoraPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "KinoraPop";

  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_APP_FIRST = 2;
  static constexpr int BTN_APP_LAST = 7;
  static constexpr int BTN_OSUSUME = 8;

  // App page slugs on the portal host, by request 2..7.
  static const std::array<std::string, 6> APP_SLUGS;

  static std::shared_ptr<KinoraPop> create();

  KinoraPop();

  void _open();
  bool _loop() override;
  void _remove() override;

 private:
  void listen();

  std::shared_ptr<rt::DisplayObject> dialogMC;
  std::array<std::shared_ptr<rt::DisplayObject>, 3> wakuMCs{};
  std::array<std::shared_ptr<rt::DisplayObject>, 6> appBtns{};
  std::shared_ptr<rt::DisplayObject> osusumeBtn;
  std::shared_ptr<rt::DisplayObject> closeBtn;
};
