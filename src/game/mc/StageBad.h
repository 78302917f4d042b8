#pragma once
#include <string>

#include "game/mc/StageResultBase.h"

// The BAD panel: its title lives in the ending animation; a hint button instead of share,
// add-friend and next.
class StageBad : public StageResultBase {
 public:
  inline static const std::string SYMBOL = "StageBad";

  StageBad();
  void startTitleLogoAnim(const std::string& stageTag) override;
  void btnVisible() override;
  void sinsaMode() override;
};
