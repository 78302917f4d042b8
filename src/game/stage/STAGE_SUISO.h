#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 26: the hero swims alone in an aquarium tank. Three plain pellets eaten bring the
// net that scoops him out (CLEAR1). A tomato pellet makes him sick (BAD3), the pump switch
// stops his bubbles (BAD1) and a knock on the glass startles him (BAD2). No music: the
// bubbling of the pump runs in its place.
class STAGE_SUISO : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_SUISO";

  static constexpr int ITEM_NO_ESA_GOOD = 1;
  static constexpr int ITEM_NO_ESA_BAD = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_ESA_EAT = 2;
  static constexpr int STEP_POWER_OFF = 100;
  static constexpr int STEP_BIKKURI = 200;
  static constexpr int STEP_ESA_BAD = 300;
  static constexpr int STEP_ESA_BAD_DELAY = 301;
  static constexpr int STEP_ESA_CLEAR = 400;
  static constexpr int STEP_ESA_CLEAR_DELAY = 401;

  static constexpr int TAP_POWER = 1;
  static constexpr int TAP_GLASS = 2;

  // Plain pellets that fill him up enough for the net to come.
  static constexpr int ESA_EAT_MAX = 3;
  // Seconds he thrashes after the tomato pellet before the ending.
  static constexpr int ESA_BAD_SECONDS = 3;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_SUISO> CLIPS;

  STAGE_SUISO();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  int getEsaEatNum() const { return esaEatNum; }
  int getOldAnimStat() const { return oldAnimStat; }
  int getDelayCnt() const { return delayCnt; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onPower();
  void onGlass();

  void queueSticker(int k);
  void fadeWork();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shEatMC;
  std::shared_ptr<rt::Clip> shEatClearMC;
  std::shared_ptr<rt::Clip> shEatBadMC;
  std::shared_ptr<rt::Clip> shPowerOffMC;
  std::shared_ptr<rt::Clip> shBikkuriMC;
  std::shared_ptr<rt::Clip> esaCorrectMC;
  std::shared_ptr<rt::Clip> esaIncorrectMC;
  std::shared_ptr<rt::Clip> bukubukuActiveMC;
  std::shared_ptr<rt::Clip> bukubukuOffMC;
  std::shared_ptr<rt::Clip> powerMC;
  std::shared_ptr<rt::Clip> dokanNormalMC;
  std::shared_ptr<rt::Clip> dokanBikkuriMC;
  std::shared_ptr<rt::Clip> suisoNoYureMC;
  std::shared_ptr<rt::Clip> suisoTapYureMC;
  std::shared_ptr<rt::Clip> suisoClearYureMC;
  std::shared_ptr<rt::Clip> suisoShadowMC;
  std::shared_ptr<rt::Clip> suisoGlassMC;
  std::shared_ptr<rt::Clip> amiMC;
  std::shared_ptr<rt::Clip> clearMC;
  std::shared_ptr<rt::Clip> clearShMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> powerHitAreaMC;
  std::shared_ptr<rt::Clip> glassHitAreaMC;

  int esaEatNum = 0;
};
