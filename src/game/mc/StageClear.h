#pragma once
#include <memory>
#include <string>

#include "game/mc/StageResultBase.h"

// The CLEAR panel: title logo, flower circle, two stars, the ad frame and five buttons.
class StageClear : public StageResultBase {
 public:
  inline static const std::string SYMBOL = "StageClear";

  StageClear();
  void startTitleLogoAnim(const std::string& stageTag) override;
  void soundLabelCheck() override;
  void btnVisible() override;
  void sinsaMode() override;

 private:
  std::shared_ptr<rt::Clip> starLeftMC;
  std::shared_ptr<rt::Clip> starRightMC;
};
