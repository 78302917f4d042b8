#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

class SogankyoUpMC;

// Stage 9: the coffee-cup ride again, and this time no rabbit comes for the balloons. The
// purple balloon hides a coin; in the coin-operated binoculars it shows the Ferris wheel,
// where the rabbit rides wagon 12: tapped as it comes into view, it becomes an item, and
// seated in the hero's cup it makes the ride CLEAR1 (sticker 2). A guest's stuffed toy
// rabbit seated instead is BAD2 (sticker 1); riding alone fades to the lonely evening with
// the crows (BAD1, no sticker).
class STAGE_YUENTI2 : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_YUENTI2";
  // The binocular close-up is a clip class placed in the stage's art (bound by StageKit::make).
  static void registerChildClasses(rt::Library& library);

  static constexpr int ITEM_NO_USAGI = 1;
  static constexpr int ITEM_NO_NUIGURUMI = 2;
  static constexpr int ITEM_NO_MONEY = 3;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_ZANPO_DELAY = 100;
  static constexpr int STEP_ZANPO_END = 101;
  static constexpr int STEP_CLEAR_DELAY = 200;
  static constexpr int STEP_NUIGURUMI = 300;

  static constexpr int BALLOON_MAX = 5;
  // Taps 1..5 are the balloons by number.
  static constexpr int TAP_BALLOON_YELLOW = 1;
  static constexpr int TAP_BALLOON_PURPLE = 2;
  static constexpr int TAP_BALLOON_BLUE = 3;
  static constexpr int TAP_BALLOON_RED = 4;
  static constexpr int TAP_BALLOON_ORANGE = 5;
  static constexpr int TAP_NUIGURUMI = 11;      // the toy in the guest's arms
  static constexpr int TAP_NUIGURUMI_CUP = 12;  // the toy in the hero's cup
  static constexpr int TAP_COIN = 13;           // the fallen coin
  static constexpr int TAP_SOGANKYO = 14;       // the binoculars, once the coin is in
  static constexpr int TAP_SOUGANKYO_AREA = 15; // the binoculars' eyepiece

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_YUENTI2> CLIPS;

  STAGE_YUENTI2();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  bool goToStartGame() override;
  void swapStartBtn() override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getCoinFallFlg() const { return coinFallFlg; }
  int getUsagiRideFlg() const { return usagiRideFlg; }
  int getNuigurumiRideFlg() const { return nuigurumiRideFlg; }
  int getPopUpFlg() const { return popUpFlg; }
  bool balloonPopped(int n) const { return n >= 1 && n <= BALLOON_MAX && balloonDvideVec[std::size_t(n)] == 1; }
  int getDelayCnt() const { return delayCnt; }
  int getOldAnimStat() const { return oldAnimStat; }
  const std::shared_ptr<SogankyoUpMC>& closeUp() const { return sogankyoUpMC; }
  const std::shared_ptr<rt::Clip>& heroClip() const { return shTaikiMC; }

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
  void takeNuigurumi();
  void takeNuigurumiFromCup();
  void takeCoin();
  void openSogankyo();
  // The hero clip changes: the old one goes, the new one is shown.
  void changeHero(const std::shared_ptr<rt::Clip>& next);
  // A guest beside the ride at CLEAR: the one whose balloon is still up lets it rise later.
  void guestToClear(int balloonNo, const std::shared_ptr<rt::Clip>& taiki, const std::shared_ptr<rt::Clip>& divide,
                    const std::shared_ptr<rt::Clip>& balloonUp, const std::shared_ptr<rt::Clip>& clear);
  void cupsTo(const std::shared_ptr<rt::Clip>& pink, const std::shared_ptr<rt::Clip>& blue);

  std::shared_ptr<rt::Clip> shNoUsagiMC;
  std::shared_ptr<rt::Clip> shUsagiMC;
  std::shared_ptr<rt::Clip> shNuigurumiMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> shNuigurumiSpinMC;
  std::shared_ptr<rt::Clip> shZanpoSpinMC;
  std::shared_ptr<rt::Clip> mobuCenterTaikiMC;
  std::shared_ptr<rt::Clip> mobuCenterClearMC;
  std::shared_ptr<rt::Clip> mobuLeftTaikiMC;
  std::shared_ptr<rt::Clip> mobuRightTaikiMC;
  std::shared_ptr<rt::Clip> mobuLeftDivideMC;
  std::shared_ptr<rt::Clip> mobuRightDivideMC;
  std::shared_ptr<rt::Clip> mobuLeftClearMC;
  std::shared_ptr<rt::Clip> mobuRightClearMC;
  std::shared_ptr<rt::Clip> balloonYellowUpMC;
  std::shared_ptr<rt::Clip> balloonOrangeUpMC;
  std::shared_ptr<rt::Clip> mobuPinkCupMC;
  std::shared_ptr<rt::Clip> mobuBlueCupMC;
  std::shared_ptr<rt::Clip> mobuPinkCupSpinMC;
  std::shared_ptr<rt::Clip> mobuBlueCupSpinMC;
  std::shared_ptr<rt::Clip> mobuPinkCupNuigurumiMC;
  std::shared_ptr<rt::Clip> mobuBlueCupNuigurumiMC;
  std::shared_ptr<rt::Clip> mobuNuigurumiMC;
  std::shared_ptr<rt::Clip> mobuFlashMC;
  std::shared_ptr<rt::Clip> balloonPurpleMC;
  std::shared_ptr<rt::Clip> balloonBlueMC;
  std::shared_ptr<rt::Clip> balloonRedMC;
  std::shared_ptr<rt::Clip> balloonDividePurpleMC;
  std::shared_ptr<rt::Clip> balloonDivideBlueMC;
  std::shared_ptr<rt::Clip> balloonDivideRedMC;
  std::shared_ptr<rt::Clip> coinFallMC;
  std::shared_ptr<rt::Clip> sogankyoMC;
  std::shared_ptr<SogankyoUpMC> sogankyoUpMC;
  std::shared_ptr<rt::Clip> zanpoEndMC;
  std::shared_ptr<rt::Clip> fadeClipMC;
  std::shared_ptr<rt::Clip> balloonYellowHitAreaMC;
  std::shared_ptr<rt::Clip> balloonPurpleHitAreaMC;
  std::shared_ptr<rt::Clip> balloonBlueHitAreaMC;
  std::shared_ptr<rt::Clip> balloonRedHitAreaMC;
  std::shared_ptr<rt::Clip> balloonOrangeHitAreaMC;
  std::shared_ptr<rt::Clip> usagiNuigurumiHitAreaMC;
  std::shared_ptr<rt::Clip> usagiNuigurumiCupHitAreaMC;
  std::shared_ptr<rt::Clip> coinHitAreaMC;
  std::shared_ptr<rt::Clip> sougankyoHitAreaMC;

  // By balloon number 1..5: 1 once that balloon has popped (index 0 unused).
  std::array<int, BALLOON_MAX + 1> balloonDvideVec{};
  // 1 while the coin falls.
  int coinFallFlg = 0;
  // The rabbit in the hero's cup: 0 not seated, 1 climbing in, 2 seated.
  int usagiRideFlg = 0;
  // 1 while the toy sits in the hero's cup.
  int nuigurumiRideFlg = 0;
  // 1 from the tap that opens the close-up until it reports its closing.
  int popUpFlg = 0;
  // The hero clip drops land on and the start hides.
  std::shared_ptr<rt::Clip> shTaikiMC;
};
