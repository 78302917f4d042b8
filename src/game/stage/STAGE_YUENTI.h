#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 4: the coffee-cup ride at the amusement park. The hero sits alone in his cup while
// guests hold balloons around the ride. Popping all five balloons brings a rabbit that hands
// out balloons; taken and dropped on the hero, it rides with him. Starting the ride with the
// rabbit aboard is CLEAR1 (sticker 2); starting it alone fades to the lonely evening with the
// crows (BAD1, sticker 1).
class STAGE_YUENTI : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_YUENTI";

  static constexpr int ITEM_NO_USAGI = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_ZANPO_DELAY = 100;
  static constexpr int STEP_ZANPO_END = 101;
  static constexpr int STEP_CLEAR_DELAY = 200;

  static constexpr int BALLOON_MAX = 5;
  // Taps 1..5 are the balloons by number; the rabbit is 10.
  static constexpr int TAP_BALLOON_YELLOW = 1;
  static constexpr int TAP_BALLOON_PURPLE = 2;
  static constexpr int TAP_BALLOON_BLUE = 3;
  static constexpr int TAP_BALLOON_RED = 4;
  static constexpr int TAP_BALLOON_ORANGE = 5;
  static constexpr int TAP_USAGI = 10;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_YUENTI> CLIPS;

  STAGE_YUENTI();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  bool goToStartGame() override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getUsaInFlg() const { return usaInFlg; }
  int getUsagiRideFlg() const { return usagiRideFlg; }
  bool balloonPopped(int n) const { return n >= 1 && n <= BALLOON_MAX && balloonDvideVec[std::size_t(n)] == 1; }
  int getDelayCnt() const { return delayCnt; }
  int getOldAnimStat() const { return oldAnimStat; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // The clips of one balloon: its tap area, the clip showing it and its pop clip.
  struct Balloon {
    std::shared_ptr<rt::Clip> hitArea;
    std::shared_ptr<rt::Clip> shown;
    std::shared_ptr<rt::Clip> divide;
  };
  Balloon balloon(int n) const;
  void popBalloon(int n);
  void takeUsagi();

  std::shared_ptr<rt::Clip> shNoUsagiMC;
  std::shared_ptr<rt::Clip> shUsagiMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> shZanpoSpinMC;
  std::shared_ptr<rt::Clip> mobuCenterTaikiMC;
  std::shared_ptr<rt::Clip> mobuCenterClearMC;
  std::shared_ptr<rt::Clip> mobuLeftTaikiMC;
  std::shared_ptr<rt::Clip> mobuRightTaikiMC;
  std::shared_ptr<rt::Clip> mobuLeftDivideMC;
  std::shared_ptr<rt::Clip> mobuRightDivideMC;
  std::shared_ptr<rt::Clip> mobuLeftClearMC;
  std::shared_ptr<rt::Clip> mobuRightClearMC;
  std::shared_ptr<rt::Clip> mobuPinkCupMC;
  std::shared_ptr<rt::Clip> mobuBlueCupMC;
  std::shared_ptr<rt::Clip> mobuPinkCupSpinMC;
  std::shared_ptr<rt::Clip> mobuBlueCupSpinMC;
  std::shared_ptr<rt::Clip> mobuNuigurumiMC;
  std::shared_ptr<rt::Clip> mobuFlashMC;
  std::shared_ptr<rt::Clip> balloonPurpleMC;
  std::shared_ptr<rt::Clip> balloonBlueMC;
  std::shared_ptr<rt::Clip> balloonRedMC;
  std::shared_ptr<rt::Clip> balloonDividePurpleMC;
  std::shared_ptr<rt::Clip> balloonDivideBlueMC;
  std::shared_ptr<rt::Clip> balloonDivideRedMC;
  std::shared_ptr<rt::Clip> usagiInMC;
  std::shared_ptr<rt::Clip> usagiBalluunMC;
  std::shared_ptr<rt::Clip> zanpoEndMC;
  std::shared_ptr<rt::Clip> fadeClipMC;
  std::shared_ptr<rt::Clip> balloonYellowHitAreaMC;
  std::shared_ptr<rt::Clip> balloonPurpleHitAreaMC;
  std::shared_ptr<rt::Clip> balloonBlueHitAreaMC;
  std::shared_ptr<rt::Clip> balloonRedHitAreaMC;
  std::shared_ptr<rt::Clip> balloonOrangeHitAreaMC;
  std::shared_ptr<rt::Clip> usagiHitAreaMC;

  // By balloon number 1..5: 1 once that balloon has popped (index 0 unused).
  std::array<int, BALLOON_MAX + 1> balloonDvideVec{};
  // The pop clip of the balloon popped fifth, until the rabbit starts walking in.
  std::shared_ptr<rt::Clip> balloonLastDivideMC;
  // 0 no rabbit yet (or it stands), 1 waiting for the last pop clip, 2 walking in.
  int usaInFlg = 0;
  // 0 not in the cup, 1 climbing in, 2 seated.
  int usagiRideFlg = 0;
  // The hero clip the rabbit is dropped on and the start hides.
  std::shared_ptr<rt::Clip> shTaikiMC;
};
