#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 20: the hero has fallen over by a pedestrian crossing and lies there while people
// walk past. The signal is the time limit: when it runs out nobody has noticed him (BAD,
// sticker 1). Tapping the dog's lead lets the dog run off; its owner runs after it and
// treads on the hero (BAD1, sticker 2). Tapping the young woman's hands opens a close-up of
// her phone; its home button and then its power button switch the phone off, the signal
// stops and she finally sees him (CLEAR1, sticker 3). No items.
class STAGE_TENTO : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_TENTO";

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_OP = 2;
  static constexpr int STEP_TIME_OUT = 100;
  static constexpr int STEP_HUMARE = 200;
  static constexpr int STEP_ONESAN_KIDUKU_ZENHAN = 300;
  static constexpr int STEP_ONESAN_KIDUKU_KOHAN = 301;

  static constexpr int TAP_DOG_LEAD = 1;
  static constexpr int TAP_ONESAN_TEMOTO = 2;
  static constexpr int TAP_SUMAHO_HOME = 10;
  static constexpr int TAP_SUMAHO_POWER = 11;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_TENTO> CLIPS;

  STAGE_TENTO();

  void _start() override;
  void _loop() override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getSumahoFlg() const { return sumahoFlg; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // The idle step's own work before the taps; true when it started a route (the tick ends).
  bool taikiWork();
  void onDogLead();
  void onOnesanTemoto();
  void onSumahoHome();
  void onSumahoPower();
  // An ending closes the phone's close-up when the player had opened it.
  void closeSumaho();
  void queueSticker(int k);

  std::shared_ptr<rt::Clip> shOpMC;
  std::shared_ptr<rt::Clip> shTimeOutMC;
  std::shared_ptr<rt::Clip> shHumareEndMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> obachanBlueNormalMC;
  std::shared_ptr<rt::Clip> obachanBlueStopTalkMC;
  std::shared_ptr<rt::Clip> obachanPinkNormalMC;
  std::shared_ptr<rt::Clip> obachanPinkRunMC;
  std::shared_ptr<rt::Clip> dogNormalMC;
  std::shared_ptr<rt::Clip> dogWalkMC;
  std::shared_ptr<rt::Clip> onesanNormalMC;
  std::shared_ptr<rt::Clip> onesanClearZenhanMC;
  std::shared_ptr<rt::Clip> onesanClearKohanMC;
  std::shared_ptr<rt::Clip> mobWalkOkuMC;
  std::shared_ptr<rt::Clip> mobWalkTemaeMC;
  std::shared_ptr<rt::Clip> singokiMC;
  std::shared_ptr<rt::Clip> stoneMC;
  std::shared_ptr<rt::Clip> sumahoKakudaiMC;
  std::shared_ptr<rt::Clip> sumahoMC;
  std::shared_ptr<rt::Clip> dogLeadHitAreaMC;
  std::shared_ptr<rt::Clip> onesanTemotoHitAreaMC;
  std::shared_ptr<rt::Clip> sumahoHomeBtnHitAreaMC;
  std::shared_ptr<rt::Clip> sumahoPowerBtnHitAreaMC;

  // 1 once the phone's close-up has been opened.
  int sumahoFlg = 0;
};
