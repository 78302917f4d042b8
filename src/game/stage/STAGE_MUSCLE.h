#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 29: the gym, over two tiles. The CD knocked off the exercise bike, put into the CD
// player at the right spot, makes the auntie dance to the gym music; the player carried to
// the hero's bench and the CD put into it there makes him join her aerobics (CLEAR1). The
// protein (BAD1) or the dumbbell (BAD2) handed to him, or the treadmill (BAD3), end badly.
// Every ending plays outside the gym's door after a fade to black.
class STAGE_MUSCLE : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_MUSCLE";

  static constexpr int ITEM_NO_PROTEIN = 1;
  static constexpr int ITEM_NO_DUMBBELL = 2;
  static constexpr int ITEM_NO_CD_PLAYER = 3;
  static constexpr int ITEM_NO_CD = 4;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_FALL_CD = 2;
  static constexpr int STEP_PROTEIN_DRINK = 100;
  static constexpr int STEP_PROTEIN_RESULT = 101;
  static constexpr int STEP_DUMBBELL_START = 200;
  static constexpr int STEP_DUMBBELL_RESULT = 201;
  static constexpr int STEP_ROOMRUNNER_START = 300;
  static constexpr int STEP_ROOMRUNNER_RESULT = 301;
  static constexpr int STEP_CLEAR_AEROBICS = 400;
  static constexpr int STEP_CLEAR_RESULT = 401;

  static constexpr int TAP_PROTEIN = 1;
  static constexpr int TAP_DUMBBELL = 2;
  static constexpr int TAP_CD_PLAYER_RIGHT = 3;
  static constexpr int TAP_CD_PLAYER_LEFT = 4;
  static constexpr int TAP_CD = 5;
  static constexpr int TAP_PEDAL = 10;
  static constexpr int TAP_ROOM_RUNNER = 11;
  static constexpr int TAP_YOKYA = 12;
  static constexpr int TAP_KIDORI = 13;

  static const StageSoundTable SOUND_TABLE;

  STAGE_MUSCLE();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  int getCdPlayerRightPlacedFlg() const { return cdPlayerRightPlacedFlg; }
  int getCdPlayerLeftPlacedFlg() const { return cdPlayerLeftPlacedFlg; }
  int getCdRightSetFlg() const { return cdRightSetFlg; }
  int getOldAnimStat() const { return oldAnimStat; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onProtein();
  void onDumbbell();
  void onCdPlayerRight();
  void onCdPlayerLeft();
  void onCd();
  void onPedal();
  void onRoomRunner();
  // The cheerful kid and the show-off react, from the start of their clip.
  static void react(const std::shared_ptr<rt::Clip>& clip);

  // The hero leaves his bench for a route: the bar goes down, the sticker is queued.
  void routeStarts(const std::shared_ptr<rt::Clip>& heroClip, int sticker, int step);
  // A protein or a dumbbell that missed the hero: whoever it landed on reacts.
  void reactToMissedDrop(const ItemMC& item);
  // A CD player put down at one spot: it plays being put down, its area answers again.
  void putPlayerDown(const std::shared_ptr<rt::Clip>& playerMC, const std::shared_ptr<rt::Clip>& area,
                     int& placedFlg);
  void switchMusic(const std::string& bgm, int flag);
  void queueSticker(int k);
  void fadeWork();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shProteinMC;
  std::shared_ptr<rt::Clip> shDumbbellMC;
  std::shared_ptr<rt::Clip> shRoomRunnerMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> yokyaNormalMC;
  std::shared_ptr<rt::Clip> yokyaBadMC;
  std::shared_ptr<rt::Clip> yokyaClearMC;
  std::shared_ptr<rt::Clip> kidoriNormalMC;
  std::shared_ptr<rt::Clip> kidoriBadMC;
  std::shared_ptr<rt::Clip> kidoriClearMC;
  std::shared_ptr<rt::Clip> obachanNormalMC;
  std::shared_ptr<rt::Clip> obachanRightDanceMC;
  std::shared_ptr<rt::Clip> obachanClearMC;
  std::shared_ptr<rt::Clip> benchMC;
  std::shared_ptr<rt::Clip> electricBikeMC;
  std::shared_ptr<rt::Clip> boxMC;
  std::shared_ptr<rt::Clip> electricBikePedalMC;
  std::shared_ptr<rt::Clip> electricBikeCdMC;
  std::shared_ptr<rt::Clip> dumbbellHolderMC;
  std::shared_ptr<rt::Clip> proteinMC;
  std::shared_ptr<rt::Clip> cdPlayerRightMC;
  std::shared_ptr<rt::Clip> cdPlayerRightPlayingMC;
  std::shared_ptr<rt::Clip> cdPlayerLeftMC;
  std::shared_ptr<rt::Clip> cdPlayerLeftPlayingMC;
  std::shared_ptr<rt::Clip> roomRunnerMC;
  std::shared_ptr<rt::Clip> gymSotoHaikeiMC;
  std::shared_ptr<rt::Clip> doorBadMC;
  std::shared_ptr<rt::Clip> shGessoriMC;
  std::shared_ptr<rt::Clip> shUdedakeMC;
  std::shared_ptr<rt::Clip> shAsidakeMC;
  std::shared_ptr<rt::Clip> doorClearMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> proteinHitAreaMC;
  std::shared_ptr<rt::Clip> dumbbellHitAreaMC;
  std::shared_ptr<rt::Clip> cdPlayerRightHitAreaMC;
  std::shared_ptr<rt::Clip> cdPlayerLeftHitAreaMC;
  std::shared_ptr<rt::Clip> cdHitAreaMC;
  std::shared_ptr<rt::Clip> pedalHitAreaMC;
  std::shared_ptr<rt::Clip> roomRunnerHitAreaMC;
  std::shared_ptr<rt::Clip> yokyaHitAreaMC;
  std::shared_ptr<rt::Clip> kidoriHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;

  int cdPlayerRightPlacedFlg = 1;
  int cdPlayerLeftPlacedFlg = 0;
  int cdRightSetFlg = 0;
};
