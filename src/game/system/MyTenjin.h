#pragma once
#include <string>

#include "game/system/AnalyticsBase.h"

// Reports the install and activations to the attribution service once the maker's switch
// for it answers "1". On a platform that is neither iOS nor Android it asks nothing.
class MyTenjin : public AnalyticsBase {
 public:
  static constexpr const char* SWITCH_PATH = "/tenjin/get_tenjin_stat.php";

  MyTenjin();

 protected:
  void setUp() override;
};
