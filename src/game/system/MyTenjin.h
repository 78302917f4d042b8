#pragma once
#include <memory>
#include <string>

#include "game/system/AnalyticsBase.h"

// The native side of the attribution bridge. None exists on this desktop; tests and other
// platforms plug one in through MyTenjin::platformBridge. Calls carry the native function
// name ("tenjin_init", "tenjin_initialize", "tenjin_connect", ...) and its argument.
class TenjinBridge {
 public:
  virtual ~TenjinBridge() = default;
  virtual void call(const std::string& function, const std::string& arg) = 0;
};

// Reports the install and activations to the attribution service once the maker's switch
// for it answers "1". Unsupported (this desktop): it asks nothing and calls nothing.
class MyTenjin : public AnalyticsBase {
 public:
  static std::shared_ptr<TenjinBridge> platformBridge;
  static constexpr const char* SWITCH_PATH = "/tenjin/get_tenjin_stat.php";

  MyTenjin();

 protected:
  void setUp() override;

 private:
  std::shared_ptr<TenjinBridge> bridge_;
};
