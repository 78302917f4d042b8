#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 14: the desert. The exhausted hero stands by a cactus, a scorpion's hole and an oddly
// two-humped sand hill. The way out lies in the header: the stage's title points at a
// cold-water button that this stage puts over the header's sound button. Pressing it drops a
// cold drink into the scene. Uncovering the camel under the sand hill and giving it the water
// is CLEAR1 (sticker 4); the hero drinking it himself (BAD3, sticker 1), poking the scorpion's
// hole (BAD1, sticker 2) or touching the cactus (BAD2, sticker 3) end the day badly.
class STAGE_SABAKU : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_SABAKU";
  // The header button this stage adds.
  static constexpr const char* COLD_BUTTON_SYMBOL = "SabakuColdMC";
  static constexpr const char* COLD_BUTTON_SOUND = "SE_HANBAIKI_BUTTON_FALL";

  static constexpr int ITEM_NO_WATER = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_FALL_WATER = 2;
  static constexpr int STEP_SCORPION = 100;
  static constexpr int STEP_CACTUS = 200;
  static constexpr int STEP_SH_DRINK = 300;
  static constexpr int STEP_SH_DRINK_RESULT = 301;
  static constexpr int STEP_CAMEL_DRINK = 400;
  static constexpr int STEP_CAMEL_WALK = 401;
  static constexpr int STEP_CAMEL_RESULT = 402;

  static constexpr int TAP_WATER = 1;
  static constexpr int TAP_SAND_MOUNTAIN = 10;
  static constexpr int TAP_COLD = 11;
  static constexpr int TAP_CACTUS = 20;
  static constexpr int TAP_SCORPION_HOLE = 21;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_SABAKU> CLIPS;

  STAGE_SABAKU();

  void _start() override;
  void _loop() override;
  void setAddToButtonEvent() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getSandMountainKuzureFlg() const { return sandMountainKuzureFlg; }
  std::shared_ptr<rt::Container> coldButton() const { return addToButton; }
  int getDelayCnt() const { return delayCnt; }
  int getOldAnimStat() const { return oldAnimStat; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:

  void onWater();
  void onSandMountain();
  void onCold();
  void onCactus();
  void onScorpionHole();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shOdorokiMC;
  std::shared_ptr<rt::Clip> shScorpionMC;
  std::shared_ptr<rt::Clip> shCactusMC;
  std::shared_ptr<rt::Clip> shDrinkMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> camelNormalMC;
  std::shared_ptr<rt::Clip> camelDrinkMC;
  std::shared_ptr<rt::Clip> camelClearMC;
  std::shared_ptr<rt::Clip> sandMountainMC;
  std::shared_ptr<rt::Clip> scorpionHoleMC;
  std::shared_ptr<rt::Clip> cactusMC;
  std::shared_ptr<rt::Clip> waterFallMC;
  std::shared_ptr<rt::Clip> haikeiFrontMC;
  std::shared_ptr<rt::Clip> fallingOverMC;
  std::shared_ptr<rt::Clip> fallingOverShMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> clearEndShMC;
  std::shared_ptr<rt::Clip> clearEndMazinMC;
  std::shared_ptr<rt::Clip> clearEndLampMC;
  std::shared_ptr<rt::Clip> fadeClipMC;
  std::shared_ptr<rt::Clip> waterHitAreaMC;
  std::shared_ptr<rt::Clip> sandMountainHitAreaMC;
  std::shared_ptr<rt::Clip> cactusHitAreaMC;
  std::shared_ptr<rt::Clip> scorpionHoleHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> camelHitAreaMC;

  // 1 once the sand hill has slid off the camel: only then does the camel take the water.
  int sandMountainKuzureFlg = 0;
};
