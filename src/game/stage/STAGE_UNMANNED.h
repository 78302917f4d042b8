#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 24: the hero is stranded on a desert island beach. Shaking the palm from the right
// first drops a coconut on his head (BAD2); from the left it falls beside him, and a second
// shake brings a leaf down. Writing SOS in the sand with the stick leaves him a hermit at
// sunset (BAD1); the stick makes fire on the board instead, and the leaf fans it until a
// helicopter sees the smoke (CLEAR1).
class STAGE_UNMANNED : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_UNMANNED";

  static constexpr int ITEM_NO_KINOEDA = 1;
  static constexpr int ITEM_NO_FALL_LEAF = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_HIOKOSI = 2;
  static constexpr int STEP_YASI_SHAKE = 3;
  static constexpr int STEP_SOS_WRITE = 100;
  static constexpr int STEP_SOS_WRITE_DELAY = 101;
  static constexpr int STEP_FIRE_POWER_UP = 200;
  static constexpr int STEP_FIRE_POWER_UP_DELAY = 201;

  static constexpr int TAP_KINOEDA = 1;
  static constexpr int TAP_LEAF = 2;
  static constexpr int TAP_FALL_LEAF = 3;

  // The hermit's sunset lasts this many seconds before the result.
  static constexpr double SOS_END_SECONDS = 3;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_UNMANNED> CLIPS;

  STAGE_UNMANNED();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getYasiShakeNum() const { return yasiShakeNum; }
  int getSeedHitFlg() const { return seedHitFlg; }
  int getFirePower() const { return firePower; }
  int getOldAnimStat() const { return oldAnimStat; }
  int getDelayCnt() const { return delayCnt; }
  rt::Point getTouchPoint() const { return touchPoint; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onKinoeda();
  void onLeaf();
  void onFallLeaf();

  void queueSticker(int k);
  // Starts the SOS in the sand, from wherever the hero stood.
  void startSosWrite();
  // The SOS route and the fire route under the black.
  void fadeWork();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shEdaWriteMC;
  std::shared_ptr<rt::Clip> shSenninMC;
  std::shared_ptr<rt::Clip> shShakeRightZenmen1MC;
  std::shared_ptr<rt::Clip> shShakeRightHaimen1MC;
  std::shared_ptr<rt::Clip> shShakeRightZenmen2MC;
  std::shared_ptr<rt::Clip> shShakeRightHaimen2MC;
  std::shared_ptr<rt::Clip> shShakeLeftZenmen1MC;
  std::shared_ptr<rt::Clip> shShakeLeftHaimen1MC;
  std::shared_ptr<rt::Clip> shAoguMC;
  std::shared_ptr<rt::Clip> shHiokosiMC;
  std::shared_ptr<rt::Clip> asiatoMC;
  std::shared_ptr<rt::Clip> leafMC;
  std::shared_ptr<rt::Clip> kinoedaMC;
  std::shared_ptr<rt::Clip> kinoedaHiokosiMC;
  std::shared_ptr<rt::Clip> hiwoOkosuyatuMC;
  std::shared_ptr<rt::Clip> namiNormalMC;
  std::shared_ptr<rt::Clip> namiYuyakeMC;
  std::shared_ptr<rt::Clip> yuyakeEndMC;
  std::shared_ptr<rt::Clip> yasiRightShakeSeedDropMC;
  std::shared_ptr<rt::Clip> yasiLeftShakeSeedDropMC;
  std::shared_ptr<rt::Clip> yasiRightShakeLeafDropMC;
  std::shared_ptr<rt::Clip> yasiLeftShakeLeafDropMC;
  std::shared_ptr<rt::Clip> fallLeafMC;
  std::shared_ptr<rt::Clip> fireUpMC;
  std::shared_ptr<rt::Clip> helicopterHelpMC;
  std::shared_ptr<rt::Clip> clearEndHelicopterMC;
  std::shared_ptr<rt::Clip> clearEndHaikeiMC;
  std::shared_ptr<rt::Clip> clearEndLoopHaikeiMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> kinoedaHitAreaMC;
  std::shared_ptr<rt::Clip> leafHitAreaMC;
  std::shared_ptr<rt::Clip> fallLeafHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> shYasiHitAreaMC;
  std::shared_ptr<rt::Clip> hiwokosiHitAreaMC;

  int yasiShakeNum = 0;
  int seedHitFlg = 0;
  int firePower = 0;
  // The hero's two layers and the palm of the shake in progress (or the last one).
  std::shared_ptr<rt::Clip> shShakeZenmenMC;
  std::shared_ptr<rt::Clip> shShakeHaimenMC;
  std::shared_ptr<rt::Clip> yasiShakeMC;
};
