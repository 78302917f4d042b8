#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 22: a small theatre. The hero is cast as a tree beside his performing friends. The
// actor in the wings rehearses his pose once handed the audience's flyer; after that the
// breaker can be worked, and with the power off a key glints on the stage. The key opens the
// staff door and its bear suit lets the hero join his friends (CLEAR1). Dressed in the
// actor's hero suit (BAD1) or the NIGHT costume (BAD2) he steals the spotlight instead,
// while the curtain falls. No costume goes on in the dark.
class STAGE_GEKIDAN : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_GEKIDAN";

  static constexpr int ITEM_NO_NIGHT = 1;
  static constexpr int ITEM_NO_SUIT = 2;
  static constexpr int ITEM_NO_KIGURUMI = 3;
  static constexpr int ITEM_NO_POSTER = 4;
  static constexpr int ITEM_NO_KEY = 5;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_HERO_POSE = 2;
  static constexpr int STEP_BAD_HERO = 100;
  static constexpr int STEP_BAD_NIGHT = 200;
  static constexpr int STEP_CLEAR = 300;

  static constexpr int TAP_NIGHT = 1;
  static constexpr int TAP_HERO = 2;
  static constexpr int TAP_POSTER = 3;
  static constexpr int TAP_KEY_LIGHT = 4;
  static constexpr int TAP_KIGURUMI = 5;
  static constexpr int TAP_BREAKER = 10;
  static constexpr int TAP_DOOR = 11;

  // Frames of the breaker box.
  static constexpr int BREAKER_CLOSED = 1;
  static constexpr int BREAKER_ON = 2;
  static constexpr int BREAKER_OFF = 3;
  // Frames of the unlocked staff door.
  static constexpr int DOOR_CLOSED = 1;
  static constexpr int DOOR_OPEN_SUIT = 2;
  static constexpr int DOOR_OPEN_EMPTY = 3;
  // Where the friends stand once the curtain has hidden the swap.
  static constexpr double FRIENDS_BAD_Y = -113;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_GEKIDAN> CLIPS;

  STAGE_GEKIDAN();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getOtherHeroSuitWearFlg() const { return otherHeroSuitWearFlg; }
  int getOtherHeroSuitPoseFlg() const { return otherHeroSuitPoseFlg; }
  int getDoorOpenFlg() const { return doorOpenFlg; }
  int getOldAnimStat() const { return oldAnimStat; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onNight();
  void onHero();
  void onPoster();
  void onKeyLight();
  void onKigurumi();
  void onBreaker();
  void onDoor();

  void queueSticker(int k);
  bool powerOff() const;
  // The key stops glinting: the cover opened, the power came back or the key was taken.
  void keyLightOut();
  // The hero-suit and NIGHT drops share the spotlight and the falling curtain.
  void badCostumeOn(const std::shared_ptr<rt::Clip>& role);
  void badCurtainTick(const std::shared_ptr<rt::Clip>& role, const std::string& ending);

  std::shared_ptr<rt::Clip> shTreeRoleMC;
  std::shared_ptr<rt::Clip> shHeroRoleMC;
  std::shared_ptr<rt::Clip> shNightRoleMC;
  std::shared_ptr<rt::Clip> shBearRoleMC;
  std::shared_ptr<rt::Clip> friendsBadMC;
  std::shared_ptr<rt::Clip> friendsClearMC;
  std::shared_ptr<rt::Clip> curtainMC;
  std::shared_ptr<rt::Clip> illuminationSpotMC;
  std::shared_ptr<rt::Clip> dummyTreeMC;
  std::shared_ptr<rt::Clip> illuminationOffMC;
  std::shared_ptr<rt::Clip> otherHeroPosterMC;
  std::shared_ptr<rt::Clip> otherHeroSleepMC;
  std::shared_ptr<rt::Clip> otherNightMC;
  std::shared_ptr<rt::Clip> audienceMC;
  std::shared_ptr<rt::Clip> posterMC;
  std::shared_ptr<rt::Clip> breakerMC;
  std::shared_ptr<rt::Clip> keyLightMC;
  std::shared_ptr<rt::Clip> doorNotOpenMC;
  std::shared_ptr<rt::Clip> doorOpenMC;

  std::shared_ptr<rt::Clip> nightHitAreaMC;
  std::shared_ptr<rt::Clip> heroStandHitAreaMC;
  std::shared_ptr<rt::Clip> heroSitHitAreaMC;
  std::shared_ptr<rt::Clip> posterHitAreaMC;
  std::shared_ptr<rt::Clip> keyLightHitAreaMC;
  std::shared_ptr<rt::Clip> kigurumiHitAreaMC;
  std::shared_ptr<rt::Clip> breakerHitAreaMC;
  std::shared_ptr<rt::Clip> doorHitAreaMC;

  int otherHeroSuitWearFlg = 0;
  int otherHeroSuitPoseFlg = 0;
  int doorOpenFlg = 0;
};
