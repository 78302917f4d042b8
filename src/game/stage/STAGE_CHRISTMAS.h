#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 23: a Christmas party on two tiles stacked one above the other. Below (tile 2, where
// play begins) the hero sits at the party table by the crackling fireplace; above (tile 1) his
// two friends in Santa costumes wait by the chimney beside a lump of snow. The empty cup
// scoops the snow, the microwave melts it and the water puts the fire out, so the friends
// drop down the chimney (CLEAR1). The cracker, the cake, the chicken and the beef each end the
// party at once (BAD1 to BAD4). The fire crackles while the room is shown.
class STAGE_CHRISTMAS : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_CHRISTMAS";

  static constexpr int ITEM_NO_CUP_EMPTY = 1;
  static constexpr int ITEM_NO_CUP_ICE = 2;
  static constexpr int ITEM_NO_CUP_WATER = 3;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_ICE_MELT = 2;
  static constexpr int STEP_ICE_SCOOP = 3;
  static constexpr int STEP_CRACKER_BAD = 100;
  static constexpr int STEP_CAKE_BAD = 200;
  static constexpr int STEP_CHICKEN_BAD = 300;
  static constexpr int STEP_BEEF_BAD = 400;
  static constexpr int STEP_FIRE_FIGHTING = 500;
  static constexpr int STEP_CLEAR = 501;

  static constexpr int TAP_CUP = 1;
  static constexpr int TAP_BEEF = 10;
  static constexpr int TAP_CAKE = 11;
  static constexpr int TAP_CHICKEN = 12;
  static constexpr int TAP_CRACKER = 13;
  static constexpr int TAP_LEASE = 20;
  static constexpr int TAP_MICRO_WAVE = 21;

  // The tile of the room with the fire (the upper tile is 1).
  static constexpr int TILE_ROOM = 2;
  static constexpr int TILE_ROOF = 1;
  // The microwave's door frames.
  static constexpr int MICRO_WAVE_CLOSED = 1;
  static constexpr int MICRO_WAVE_OPEN = 2;

  static const StageSoundTable SOUND_TABLE;

  STAGE_CHRISTMAS();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getTakibiSeFlg() const { return takibiSeFlg; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onCup();
  void onCracker();
  // The cake, chicken and beef: the hero turns from his cracker to the food.
  void onFood(const std::shared_ptr<rt::Clip>& eat, const std::shared_ptr<rt::Clip>& hand, int sticker, int step);
  void onLease();
  void onMicroWave();

  // The fire crackles while the room is shown or slid to.
  void takibiSwitch();
  void queueSticker(int k);
  // The food routes: labels sound, "SARA_KESU" takes the plate, "RESULT_START" ends.
  void foodRouteTick(const std::shared_ptr<rt::Clip>& eat, const std::string& tag);
  void fireFightingTick();

  std::shared_ptr<rt::Clip> shCrackerMC;
  std::shared_ptr<rt::Clip> crackerBadMC;
  std::shared_ptr<rt::Clip> shCakeEatMC;
  std::shared_ptr<rt::Clip> shCakeHandMC;
  std::shared_ptr<rt::Clip> shChickenEatMC;
  std::shared_ptr<rt::Clip> shChickenHandMC;
  std::shared_ptr<rt::Clip> shBeefEatMC;
  std::shared_ptr<rt::Clip> shBeefHandMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> friendsNormalMC;
  std::shared_ptr<rt::Clip> friendsFallMC;
  std::shared_ptr<rt::Clip> friendsClearMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> chairMC;
  std::shared_ptr<rt::Clip> cupMC;
  std::shared_ptr<rt::Clip> cupFireFightingMC;
  std::shared_ptr<rt::Clip> saraMC;
  std::shared_ptr<rt::Clip> windowMC;
  std::shared_ptr<rt::Clip> snowProductMC;
  std::shared_ptr<rt::Clip> snowAnimMC;
  std::shared_ptr<rt::Clip> snowScoopMC;
  std::shared_ptr<rt::Clip> kemuriMC;
  std::shared_ptr<rt::Clip> danroFireMC;
  std::shared_ptr<rt::Clip> danroFireFightingMC;
  std::shared_ptr<rt::Clip> treeMC;
  std::shared_ptr<rt::Clip> leaseMC;
  std::shared_ptr<rt::Clip> microWaveMC;
  std::shared_ptr<rt::Clip> microWaveSnowInMC;

  std::shared_ptr<rt::Clip> cupHitAreaMC;
  std::shared_ptr<rt::Clip> beefHitAreaMC;
  std::shared_ptr<rt::Clip> cakeHitAreaMC;
  std::shared_ptr<rt::Clip> chickenHitAreaMC;
  std::shared_ptr<rt::Clip> crackerHitAreaMC;
  std::shared_ptr<rt::Clip> leaseHitAreaMC;
  std::shared_ptr<rt::Clip> microWaveHitAreaMC;
  std::shared_ptr<rt::Clip> snowHitAreaMC;
  std::shared_ptr<rt::Clip> danroHitAreaMC;

  int takibiSeFlg = 0;
};
