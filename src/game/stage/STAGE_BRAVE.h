#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 27: the brave's dungeon. Three cameo heroes show off their swords; the hero stands
// in his jersey before the sword in the stone, with the brave's clothes in his bar. Dressed,
// he breaks the cracked wall, lets the chest behind it spit him out with a key, opens the
// magic circle with it and climbs its stairs (CLEAR1). Pulling the sword in the jersey
// (BAD1) or in the clothes (BAD2), or letting the chest bite him in the jersey (BAD3), end
// badly.
class STAGE_BRAVE : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_BRAVE";

  static constexpr int ITEM_NO_BRAVE_CLOTHES = 1;
  static constexpr int ITEM_NO_KEY = 2;

  // Wall taps that break the wall.
  static constexpr int KABE_TAP_MAX = 4;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_OP = 2;
  static constexpr int STEP_SWORD_PULL_JERSEY = 100;
  static constexpr int STEP_SWORD_PULL_BRAVE_CLOTHES = 300;
  static constexpr int STEP_SH_JERSEY_BITE = 400;
  static constexpr int STEP_BRAVE_WEAR_CLOTHES = 500;
  static constexpr int STEP_SH_BRAVE_WEAR_BITE = 501;
  static constexpr int STEP_MAGIC_CIRCLE_COME_OUT = 502;
  static constexpr int STEP_MAGIC_CIRCLE_OPEN = 503;
  static constexpr int STEP_STAIRS_TAP = 504;
  static constexpr int STEP_CLEAR = 505;

  static constexpr int TAP_KEY = 1;
  static constexpr int TAP_KABE = 10;
  static constexpr int TAP_STAIRS = 11;
  static constexpr int TAP_SH_SWORD = 20;
  static constexpr int TAP_TREASURE_CHEST = 21;

  static const StageSoundTable SOUND_TABLE;

  STAGE_BRAVE();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void callBackItemGet(int itemNo) override;
  void _remove() override;

  int getKabeTapNum() const { return kabeTapNum; }
  int getShBraveWearingFlg() const { return shBraveWearingFlg; }
  int getOldAnimStat() const { return oldAnimStat; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onKabe();
  void onTreasureChest();
  void onShSword();
  void onKey();
  void onStairs();

  void queueSticker(int k);
  void fadeWork();

  // The opening: the hero and the three cameo heroes with their swords.
  std::shared_ptr<rt::Clip> shOpMC;
  std::shared_ptr<rt::Clip> draloOpMC;
  std::shared_ptr<rt::Clip> quenOpMC;
  std::shared_ptr<rt::Clip> pirraOpMC;
  std::shared_ptr<rt::Clip> draloSwordMC;
  std::shared_ptr<rt::Clip> quenSwordMC;
  std::shared_ptr<rt::Clip> pirraSwordMC;
  std::shared_ptr<rt::Clip> shSwordMC;
  std::shared_ptr<rt::Clip> stoneMC;
  std::shared_ptr<rt::Clip> holyLightMC;
  std::shared_ptr<rt::Clip> hasiraMC;
  std::shared_ptr<rt::Clip> kabeHibiMC;
  std::shared_ptr<rt::Clip> kabeHibiMaskMC;
  std::shared_ptr<rt::Clip> kuzureStoneMC;
  std::shared_ptr<rt::Clip> treasureChestNormalMC;
  std::shared_ptr<rt::Clip> treasureChestJerseyBiteMC;
  std::shared_ptr<rt::Clip> shKuwareruJerseyMC;
  std::shared_ptr<rt::Clip> treasureChestBraveWearBiteMC;
  std::shared_ptr<rt::Clip> kagiMC;
  std::shared_ptr<rt::Clip> shKuwareruBraveWearMC;
  std::shared_ptr<rt::Clip> shBraveWearClothesMC;
  std::shared_ptr<rt::Clip> shSwordPullOutJerseyMC;
  std::shared_ptr<rt::Clip> shSwordPullOutBraveClothesMC;
  std::shared_ptr<rt::Clip> magicCircleComeOutMC;
  std::shared_ptr<rt::Clip> magicCircleOpenMC;
  std::shared_ptr<rt::Clip> shStairsUpMC;
  std::shared_ptr<rt::Clip> clearMC;
  std::shared_ptr<rt::Clip> clearShMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> keyHitAreaMC;
  std::shared_ptr<rt::Clip> kabeHitAreaMC;
  std::shared_ptr<rt::Clip> stairsHitAreaMC;
  std::shared_ptr<rt::Clip> shSwordHitAreaMC;
  std::shared_ptr<rt::Clip> treasureChestHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> magicCircleHitAreaMC;

  int kabeTapNum = 0;
  int shBraveWearingFlg = 0;
};
