#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 8: hide and seek in the park. The show-off and the gal run off to hide while the
// outgoing kid counts; then the hero stands alone and the player picks his hiding place. The
// ditch (BAD1, sticker 1), the statue (two taps, BAD2, sticker 2) and the tree (BAD3,
// sticker 3) hide him so well that nobody ever finds him and the crows caw over the empty
// park; slipping in right behind the seeker (CLEAR1, sticker 4) gets him found at once.
// There are no items.
class STAGE_KAKURENBO : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_KAKURENBO";

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_OP = 2;
  static constexpr int STEP_YOKYA_RUN_MATI = 3;
  static constexpr int STEP_SH_MIZOGAKURE = 100;
  static constexpr int STEP_SH_MIZOGAKURE_DELAY = 101;
  static constexpr int STEP_SH_SEKIZOGAKURE = 200;
  static constexpr int STEP_SH_SEKIZOGAKURE_DELAY = 201;
  static constexpr int STEP_SH_KIGAKURE = 300;
  static constexpr int STEP_SH_KIGAKURE_DELAY = 301;
  static constexpr int STEP_SH_YOKYAGAKURE = 400;
  static constexpr int STEP_SH_YOKYAGAKURE_DELAY = 401;

  static constexpr int TAP_SEKIZO = 1;
  static constexpr int TAP_MIZO = 2;
  static constexpr int TAP_KI = 3;
  static constexpr int TAP_YOKYA = 4;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_KAKURENBO> CLIPS;

  STAGE_KAKURENBO();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-out for tests: 1 once the statue's head has been knocked aside.
  int getSekizoTapFlg() const { return sekizoTapFlg; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onSekizo();
  void onMizo();
  void onKi();
  void onYokya();

  // The hero slips into his hiding place: his waiting clip goes, the hiding clip plays.
  void hide(const std::shared_ptr<rt::Clip>& hiding, int sticker, int step);
  // The hero is in place: the seeker runs off (the route step stays in oldAnimStat).
  void startRun(const std::shared_ptr<rt::Clip>& run);
  // The crows over the empty park: one a second, the ending with the fourth.
  void crowWait(const std::string& tag);
  // The statue stands in front of the ditch's and its own end scene, under the black.
  void raiseStatue();
  void fadeWork();

  std::shared_ptr<rt::Clip> shOpMC;
  std::shared_ptr<rt::Clip> shMizoKakureMC;
  std::shared_ptr<rt::Clip> shSekizoKakureMC;
  std::shared_ptr<rt::Clip> shKiKakureMC;
  std::shared_ptr<rt::Clip> shYokyaKakureMC;
  std::shared_ptr<rt::Clip> yokyaOpMC;
  std::shared_ptr<rt::Clip> yokyaBadRunMC;
  std::shared_ptr<rt::Clip> yokyaClearRunMC;
  std::shared_ptr<rt::Clip> kidoriOpMC;
  std::shared_ptr<rt::Clip> galOpMC;
  std::shared_ptr<rt::Clip> treeHaMC;
  std::shared_ptr<rt::Clip> sekizoShitaMC;
  std::shared_ptr<rt::Clip> sekizoUeMC;
  std::shared_ptr<rt::Clip> mizoNormalMC;
  std::shared_ptr<rt::Clip> mizoEndMC;
  std::shared_ptr<rt::Clip> sekizoEndMC;
  std::shared_ptr<rt::Clip> kiEndMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> clearShMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> sekizoHitAreaMC;
  std::shared_ptr<rt::Clip> mizoHitAreaMC;
  std::shared_ptr<rt::Clip> kiHitAreaMC;
  std::shared_ptr<rt::Clip> ki2HitAreaMC;
  std::shared_ptr<rt::Clip> yokyaHitAreaMC;

  // The run clip of the chosen route.
  std::shared_ptr<rt::Clip> yokyaRunMC;

  int sekizoTapFlg = 0;
};
