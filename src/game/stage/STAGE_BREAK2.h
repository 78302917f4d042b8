#pragma once
#include <memory>
#include <string>

#include "game/stage/WindowStageKit.h"

// Stage 10: the classroom of stage 1 at another lunch break, now with the two-pane window.
// A beehive hangs outside the left side, a tree stands outside the right side and the locker
// holds a brush. A lever on the hero's back fades his presence: poked then, the hive's swarm
// flies past and the hive can be taken; poked before, the swarm falls on him (BAD1, sticker
// 1). Brush and hive make a honey brush: on the tree it lures the big beetle out, on the
// hero it brings the swarm back onto him (BAD2, sticker 2). The beetle given to the hero
// makes both classmates notice him (CLEAR1, sticker 3).
class STAGE_BREAK2 : public WindowStageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_BREAK2";

  static constexpr int ITEM_NO_KABUTO = 1;
  static constexpr int ITEM_NO_HAKE = 2;
  static constexpr int ITEM_NO_HATINOSU = 3;
  static constexpr int ITEM_NO_HATIMITUHAKE = 4;

  static constexpr int STEP_OP = 1;
  static constexpr int STEP_TAIKI = 2;
  static constexpr int STEP_KABUTO = 100;
  static constexpr int STEP_SH_SWITCH = 101;
  static constexpr int STEP_HATI_DETEKURU_THROUGH = 102;
  static constexpr int STEP_FRIEND_RETURN = 103;
  static constexpr int STEP_HATIMITU_NURI = 104;
  static constexpr int STEP_KABUTO_DERU = 105;
  static constexpr int STEP_CLEAR_DELAY = 106;
  static constexpr int STEP_HATI_DETEKURU = 201;
  static constexpr int STEP_SH_HATIMITU = 300;
  static constexpr int STEP_HATI_RETURN = 301;
  static constexpr int STEP_WINDOW_MOVE = 1000;

  static constexpr int TAP_WINDOW_RIGHT = 1;
  static constexpr int TAP_WINDOW_LEFT = 2;
  static constexpr int TAP_KABUTO = 3;
  static constexpr int TAP_HATINOSU = 4;
  static constexpr int TAP_SH = 5;
  static constexpr int TAP_SH_SWITCH = 6;
  static constexpr int TAP_LOCKER = 7;
  static constexpr int TAP_HAKE = 8;

  static const StageSoundTable SOUND_TABLE;

  STAGE_BREAK2();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void callBackItemGet(int itemNo = 1) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getKageusuFlg() const { return kageusuFlg; }
  int getBeeEscapeFlg() const { return beeEscapeFlg; }
  int getKabutoDeruFlg() const { return kabutoDeruFlg; }
  int getWindowHidariFlg() const { return windowHidariFlg; }
  int getWindowMigiFlg() const { return windowMigiFlg; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // The tick's handler of each tap number.
  void onWindowRight();
  void onWindowLeft();
  void onKabuto();
  void onHatinosu();
  void onSh();
  void onShSwitch();
  void onLocker();
  void onHake();
  // A window slide (side 1: the right pane was tapped; 2: the left pane).
  void changeMoveWindow(int side);
  // The swarm's cue: the two classmates run off.
  void friendsFlee();
  // Whether the beetle out on the tree may be tapped through the open right side.
  bool kabutoWaiting() const { return kabutoDeruFlg == 1 && !getHaveItem(ITEM_NO_KABUTO); }

  std::shared_ptr<rt::Clip> haikeiAnimMC;
  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> shSenakaSwitchMC;
  std::shared_ptr<rt::Clip> shKabutoMC;
  std::shared_ptr<rt::Clip> kabutoMotasareMC;
  std::shared_ptr<rt::Clip> shBeeMC;
  std::shared_ptr<rt::Clip> shBeeHatimituMC;
  std::shared_ptr<rt::Clip> hakeShNuriMC;
  std::shared_ptr<rt::Clip> yokyaTaikiMC;
  std::shared_ptr<rt::Clip> kidoriTaikiMC;
  std::shared_ptr<rt::Clip> yokyaKidukiMC;
  std::shared_ptr<rt::Clip> kidoriKidukiMC;
  std::shared_ptr<rt::Clip> yokyaBeeEscapeMC;
  std::shared_ptr<rt::Clip> kidoriBeeEscapeMC;
  std::shared_ptr<rt::Clip> yokyaReturnMC;
  std::shared_ptr<rt::Clip> kidoriReturnMC;
  std::shared_ptr<rt::Clip> mobStandMC;
  std::shared_ptr<rt::Clip> mobSitMC;
  std::shared_ptr<rt::Clip> beeThroughMC;
  std::shared_ptr<rt::Clip> beeGuruguruMC;
  std::shared_ptr<rt::Clip> beeReturnGuruguruMC;
  std::shared_ptr<rt::Clip> windowMC;
  std::shared_ptr<rt::Clip> windowSotoMC;
  std::shared_ptr<rt::Clip> sotoHatinosuMC;
  std::shared_ptr<rt::Clip> sotoHatimituMC;
  std::shared_ptr<rt::Clip> sotoHakeMC;
  std::shared_ptr<rt::Clip> sotoKabutoMC;
  std::shared_ptr<rt::Clip> lockerMC;
  std::shared_ptr<rt::Clip> lockerHakeMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> tableKabutoMC;
  std::shared_ptr<rt::Clip> tableKuwagaMC;
  std::shared_ptr<rt::Clip> clearMC;
  std::shared_ptr<rt::Clip> fadeClip;
  std::shared_ptr<rt::Clip> windowRightHitAreaMC;
  std::shared_ptr<rt::Clip> windowLeftHitAreaMC;
  std::shared_ptr<rt::Clip> kabutoHitAreaMC;
  std::shared_ptr<rt::Clip> hatinosuHitAreaMC;
  std::shared_ptr<rt::Clip> shSwitchHitAreaMC;
  std::shared_ptr<rt::Clip> lockerHitAreaMC;
  std::shared_ptr<rt::Clip> hakeHitAreaMC;
  std::shared_ptr<rt::Clip> hatimituHitAreaMC;

  // 1 once the lever on the hero's back was pulled: his presence is faded.
  int kageusuFlg = 0;
  // 1 once the swarm flew past and the classmates are back: the hive can be taken.
  int beeEscapeFlg = 0;
  // 1 once the honey brush was painted on the tree: the beetle comes out.
  int kabutoDeruFlg = 0;
  // 1 once the show-off's turn (the "MUSI_STOP" cue) was acted on.
  int musiStopFlg = 0;
  // The stag beetle's facing as placed; the turn mirrors it.
  double kuwagaScaleX = 1;
};
