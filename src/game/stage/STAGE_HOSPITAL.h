#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 21: the hero lies in a hospital ward. His two friends came to visit him but sit at
// the wrong bed in the room next door, fooled by a paper stuck over its room number. Opening
// that bed's curtain and lifting its blanket shows them the wrong patient; the paper peeled
// off the plate and handed to them sends them to his room, and the view follows (CLEAR1).
// Reading the manga till lights-out (BAD1), television into the night (BAD2) and a third
// nurse call (BAD3) end badly. Lifting the blanket earns a sticker of its own.
class STAGE_HOSPITAL : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_HOSPITAL";

  static constexpr int ITEM_NO_MANGA = 1;
  static constexpr int ITEM_NO_PLATE = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_PLATE_FALL = 2;
  static constexpr int STEP_SH_MANGA_READ = 100;
  static constexpr int STEP_SH_MANGA_READ_SHOTO = 101;
  static constexpr int STEP_SH_TV_ZENHAN = 200;
  static constexpr int STEP_SH_TV_KOHAN = 201;
  static constexpr int STEP_NURSE_CALL = 300;
  static constexpr int STEP_PLATE_WATASARETA = 400;
  static constexpr int STEP_PLATE_MOVE = 401;
  static constexpr int STEP_PLATE_CLEAR = 402;

  static constexpr int TAP_MANGA = 1;
  static constexpr int TAP_PLATE_OTHER = 2;
  static constexpr int TAP_PLATE_PAPER = 3;
  static constexpr int TAP_TV = 10;
  static constexpr int TAP_CURTAIN_OTHER = 11;
  static constexpr int TAP_MOHU_OTHER = 12;
  static constexpr int TAP_NURSE_CALL = 13;

  // Lights-out comes this many ticks after the night fade has cleared, whatever the rate.
  static constexpr int SHOTO_TICKS = 120;
  // The third nurse call is one too many.
  static constexpr int NURSE_CALL_IKARI = 3;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_HOSPITAL> CLIPS;

  STAGE_HOSPITAL();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getCurtainOpenFlg() const { return curtainOpenFlg; }
  int getMohuOpenFlg() const { return mohuOpenFlg; }
  int getNurseCallNum() const { return nurseCallNum; }
  int getOldAnimStat() const { return oldAnimStat; }
  int getDelayCnt() const { return delayCnt; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onManga();
  void onPlateOther();
  void onPlatePaper();
  void onTv();
  void onCurtainOther();
  void onMohuOther();
  void onNurseCall();

  void queueSticker(int k);
  // The two faded routes: the manga and the television.
  void fadeWork();
  // Night under the black of both fades.
  void nightFalls();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shMangaReadMC;
  std::shared_ptr<rt::Clip> shTvLookMC;
  std::shared_ptr<rt::Clip> shNurseCallNormalMC;
  std::shared_ptr<rt::Clip> shNurseCallIkariMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> yokyaNormalMC;
  std::shared_ptr<rt::Clip> kidoriNormalMC;
  std::shared_ptr<rt::Clip> yokyaPlateMC;
  std::shared_ptr<rt::Clip> kidoriPlateMC;
  std::shared_ptr<rt::Clip> yokyaKidoriClearMC;
  std::shared_ptr<rt::Clip> otherNormalMC;
  std::shared_ptr<rt::Clip> nurseNormalMC;
  std::shared_ptr<rt::Clip> nurseIkariMC;
  std::shared_ptr<rt::Clip> nurseCallMC;
  std::shared_ptr<rt::Clip> curtainOtherMC;
  std::shared_ptr<rt::Clip> mohuOtharMC;
  std::shared_ptr<rt::Clip> tvZenhanAnimMC;
  std::shared_ptr<rt::Clip> tvKohanAnimMC;
  std::shared_ptr<rt::Clip> plateOtherFakeMC;
  std::shared_ptr<rt::Clip> plateOtherMC;
  std::shared_ptr<rt::Clip> mangaMC;
  std::shared_ptr<rt::Clip> windowShMC;
  std::shared_ptr<rt::Clip> yoruFilterMC;
  std::shared_ptr<rt::Clip> bedShMC;
  std::shared_ptr<rt::Clip> bedOtherMC;
  std::shared_ptr<rt::Clip> tableShMC;
  std::shared_ptr<rt::Clip> tableOtherMC;
  std::shared_ptr<rt::Clip> curtainShMC;
  std::shared_ptr<rt::Clip> plateShMC;
  std::shared_ptr<rt::Clip> haikeiSikiriMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> mangaHitAreaMC;
  std::shared_ptr<rt::Clip> plateOtherHitAreaMC;
  std::shared_ptr<rt::Clip> platePaperHitAreaMC;
  std::shared_ptr<rt::Clip> tvHitAreaMC;
  std::shared_ptr<rt::Clip> curtainOtherHitAreaMC;
  std::shared_ptr<rt::Clip> mohuHitAreaMC;
  std::shared_ptr<rt::Clip> nurseCallHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> friendHitAreaMC;

  int curtainOpenFlg = 0;
  int mohuOpenFlg = 0;
  int nurseCallNum = 0;
  // The hero's and the nurse's clips of the nurse call in progress.
  std::shared_ptr<rt::Clip> shActiveMC;
  std::shared_ptr<rt::Clip> nurseActiveMC;
};
