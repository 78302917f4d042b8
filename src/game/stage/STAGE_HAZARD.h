#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/stage/StageKit.h"

// Stage 19: a classroom in a zombie outbreak, on two tiles. The hero's two friends have
// turned and a fat zombie stands on the way out; he gets away only by passing for one of
// them. The poster on the wall becomes a mask, the radio sets the friends dancing and the
// puddle covers him in mud: out of the door masked and muddy is the CLEAR (and it was all a
// dream). Setting off before the radio lets the friends attack (BAD1, BAD2); leaving clean
// or bare-faced runs into the fat zombie (BAD3, BAD4, BAD5).
class STAGE_HAZARD : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_HAZARD";

  static constexpr int ITEM_NO_POSTER = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_DANCE_START = 2;
  static constexpr int STEP_DOOR_OPEN_DELAY = 100;
  static constexpr int STEP_TILE_MOVE_DELAY = 101;
  static constexpr int STEP_SH_DETEKURU = 102;
  static constexpr int STEP_MIZUTAMARI_BASYABASYA = 103;
  static constexpr int STEP_BAD_TOMO_ZOMBI = 200;
  static constexpr int STEP_BAD_DEBU_ZOMBI = 300;
  static constexpr int STEP_CLEAR_WALK = 400;
  static constexpr int STEP_CLEAR_YUMEOTI = 401;

  static constexpr int TAP_WINDOW_LEFT = 1;
  static constexpr int TAP_WINDOW_RIGHT = 2;
  static constexpr int TAP_POSTER = 3;
  static constexpr int TAP_SH = 4;
  static constexpr int TAP_RAZIKASE = 5;
  static constexpr int TAP_ESCAPE_ZONE = 100;
  static constexpr int TAP_MIZUTAMARI = 101;

  // Where the hero set off for.
  static constexpr int GOTO_NONE = 0;
  static constexpr int GOTO_DOOR = 1;
  static constexpr int GOTO_MIZUTAMARI = 2;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_HAZARD> CLIPS;

  STAGE_HAZARD();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getPosterFaceFlg() const { return posterFaceFlg; }
  int getDoroPackFlg() const { return doroPackFlg; }
  int getMusicPlayFlg() const { return musicPlayFlg; }
  int getGotoPlaceFlg() const { return gotoPlaceFlg; }
  int getDelayCnt() const { return delayCnt; }
  int getOldAnimStat() const { return oldAnimStat; }
  // The mask layers, in the order changePosterVisible walks them.
  const std::vector<std::shared_ptr<rt::Clip>>& maskLayers() const { return posterLayers; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onWindow(const std::shared_ptr<rt::Clip>& window);
  void onPoster();
  void onSh();
  void onRazikase();
  void onEscapeZone();
  void onMizutamari();

  // Shows or hides every mask layer by posterFaceFlg.
  void changePosterVisible();
  // The hero stands up from his place and sets off (door or puddle, clean).
  void startDetekuru();
  // The slide a route clip asked for is over: the move buttons stay hidden.
  void localTileMoveCheck();
  void queueSticker(int k);
  void fadeWork();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shWalkDetekuruMC;
  std::shared_ptr<rt::Clip> shBadEscapeTomoZombiMC;
  std::shared_ptr<rt::Clip> shBadMizutamariTomoZombiMC;
  std::shared_ptr<rt::Clip> shBadEscapeDebuZombiMC;
  std::shared_ptr<rt::Clip> shBadEscapeDebuZombiDoroMC;
  std::shared_ptr<rt::Clip> shWalkMizutamariMC;
  std::shared_ptr<rt::Clip> shWalkClearMC;
  std::shared_ptr<rt::Clip> yokyaNormalMC;
  std::shared_ptr<rt::Clip> yokyaOsoikakariMC;
  std::shared_ptr<rt::Clip> kidoriNormalMC;
  std::shared_ptr<rt::Clip> kidoriOsoikakariMC;
  std::shared_ptr<rt::Clip> yokyaKidoriDanceMC;
  std::shared_ptr<rt::Clip> debuNormalMC;
  std::shared_ptr<rt::Clip> debuPosterDakeOsouMC;
  std::shared_ptr<rt::Clip> debuDoroDakeOsouMC;
  std::shared_ptr<rt::Clip> debuGimonMC;
  std::shared_ptr<rt::Clip> posterMC;
  std::shared_ptr<rt::Clip> tukueMC;
  std::shared_ptr<rt::Clip> kyotakuMC;
  std::shared_ptr<rt::Clip> windowLeftMC;
  std::shared_ptr<rt::Clip> windowRightMC;
  std::shared_ptr<rt::Clip> doorCloseMC;
  std::shared_ptr<rt::Clip> doorOpenMC;
  std::shared_ptr<rt::Clip> razikaseOffMC;
  std::shared_ptr<rt::Clip> razikaseOnMC;
  std::shared_ptr<rt::Clip> mizuSitatariMC;
  std::shared_ptr<rt::Clip> mizuTamariMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> clearEndShMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> windowLeftHitAreaMC;
  std::shared_ptr<rt::Clip> windowRightHitAreaMC;
  std::shared_ptr<rt::Clip> posterHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> shMizutamariHitAreaMC;
  std::shared_ptr<rt::Clip> razikaseHitAreaMC;
  std::shared_ptr<rt::Clip> escapeZoneHitAreaMC;
  std::shared_ptr<rt::Clip> mizutamariHitAreaMC;

  std::vector<std::shared_ptr<rt::Clip>> posterLayers;

  int posterFaceFlg = 0;
  int doroPackFlg = 0;
  int musicPlayFlg = 0;
  int gotoPlaceFlg = GOTO_NONE;
  int localTileMoveFlg = 0;
  std::shared_ptr<rt::Clip> shBadTomoZombiMC;
  std::shared_ptr<rt::Clip> shBadDebuZombiMC;
};
