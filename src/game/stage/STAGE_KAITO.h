#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 25: a museum heist on two tiles side by side. The hero stands at the jewel showcase;
// a painting on the second tile hides a pair of earplugs, and the small covered button under
// the stone statue opens a close-up with a four-way dial that turns the statue and the laser
// of its eyes. Tapping the jewel always sets the alarm off, and what was prepared decides:
// no earplugs on the hero BAD1, the statue facing down BAD2, up or left BAD3, right CLEAR1.
class STAGE_KAITO : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_KAITO";

  static constexpr int ITEM_NO_MIMISEN = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_MIMISEN_SET = 2;
  static constexpr int STEP_MIMISEN_BAD = 100;
  static constexpr int STEP_LASER_BAD = 200;
  static constexpr int STEP_KAGI_BAD = 300;
  static constexpr int STEP_CLEAR = 400;

  static constexpr int TAP_JWEL = 1;
  static constexpr int TAP_SEKIZO_BTN = 2;
  static constexpr int TAP_MIMISEN = 3;
  static constexpr int TAP_KAKUDAI_CLOSE = 10;
  static constexpr int TAP_SEKIZO_DOWN = 11;
  static constexpr int TAP_SEKIZO_UP = 12;
  static constexpr int TAP_SEKIZO_RIGHT = 13;
  static constexpr int TAP_SEKIZO_LEFT = 14;

  // The statue button's (and the dial's) facing frames; the button's last frame is its
  // closed cover.
  static constexpr int MUKI_SHITA = 1;
  static constexpr int MUKI_UE = 2;
  static constexpr int MUKI_MIGI = 3;
  static constexpr int MUKI_HIDARI = 4;
  // The painting without its earplugs.
  static constexpr int KAIGA_NO_MIMISEN = 2;

  static const StageSoundTable SOUND_TABLE;

  STAGE_KAITO();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getMimisenFlg() const { return mimisenFlg; }
  int getSekizoBtnKakudaiFlg() const { return sekizoBtnKakudaiFlg; }
  const std::shared_ptr<rt::Clip>& getSekizoActiveMC() const { return sekizoActiveMC; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onSekizoBtn();
  void onMimisen();
  void onSekizoBtnKakudaiClose();
  // The jewel decision: the alarm goes off and the preparations choose the ending.
  void shEndCheck();
  // A dial turn by arrow tap number.
  void sekizoChangeMuki(int code);

  void queueSticker(int k);
  // BAD3 and CLEAR1 slide to the second tile at "TILE_MOVE"; the buttons that the end of
  // the slide brings back are hidden again.
  void slideRouteTick(const std::shared_ptr<rt::Clip>& hero, const std::string& tag);

  std::shared_ptr<rt::Clip> shJwelTapMC;
  std::shared_ptr<rt::Clip> shMimisenSetMC;
  std::shared_ptr<rt::Clip> shBadLaserMC;
  std::shared_ptr<rt::Clip> shBadKagiMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> yokyaJwelTapMC;
  std::shared_ptr<rt::Clip> kidoriJwelTapMC;
  std::shared_ptr<rt::Clip> galJwelTapMC;
  std::shared_ptr<rt::Clip> jwelCaseMC;
  std::shared_ptr<rt::Clip> keihoLightMC;
  std::shared_ptr<rt::Clip> hizyoBellNormalMC;
  std::shared_ptr<rt::Clip> hizyoBellRingMC;
  std::shared_ptr<rt::Clip> spotLightMimisenMC;
  std::shared_ptr<rt::Clip> spotLightLaserMC;
  std::shared_ptr<rt::Clip> spotLightKagiMC;
  std::shared_ptr<rt::Clip> sekizoShitaMC;
  std::shared_ptr<rt::Clip> sekizoUeMC;
  std::shared_ptr<rt::Clip> sekizoMigiMC;
  std::shared_ptr<rt::Clip> sekizoHidariMC;
  std::shared_ptr<rt::Clip> sekizoShitaLaserMC;
  std::shared_ptr<rt::Clip> sekizoBtnMC;
  std::shared_ptr<rt::Clip> sekizoBtnKakudaiMC;
  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::Clip> haikeiMC;
  std::shared_ptr<rt::Clip> oriMC;
  std::shared_ptr<rt::Clip> kagiOpenMC;
  std::shared_ptr<rt::Clip> madoWakuOpenMC;
  std::shared_ptr<rt::Clip> kaigaMC;
  std::shared_ptr<rt::Clip> madoMC;
  std::shared_ptr<rt::Clip> partitionMC;

  std::shared_ptr<rt::Clip> jwelHitAreaMC;
  std::shared_ptr<rt::Clip> sekizoBtnHitAreaMC;
  std::shared_ptr<rt::Clip> mimisenHitAreaMC;
  std::shared_ptr<rt::Clip> closeHitAreaMC;
  std::shared_ptr<rt::Clip> downBtnHitAreaMC;
  std::shared_ptr<rt::Clip> upBtnHitAreaMC;
  std::shared_ptr<rt::Clip> rightBtnHitAreaMC;
  std::shared_ptr<rt::Clip> leftBtnHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;

  int mimisenFlg = 0;
  int sekizoBtnKakudaiFlg = 0;
  std::shared_ptr<rt::Clip> sekizoActiveMC;
};
