#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 1: the classroom at lunch break. The hero sits alone while two classmates play with
// a beetle and a stag beetle; the player opens the window, takes the beetle waiting on the
// sill and gives it to the hero, and the classmates notice him (CLEAR1, sticker 1).
// On the very first launch the same stage is the tutorial: two instruction bands with
// finger hints, and instead of a result the title takes over at the hero's cue.
class STAGE_BREAK : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_BREAK";

  static constexpr int ITEM_NO_KABUTO = 1;

  static constexpr int STEP_OP = 1;
  static constexpr int STEP_TAIKI = 2;
  static constexpr int STEP_KABUTO = 3;
  static constexpr int STEP_TUTORIAL_END = 4;

  static constexpr int TAP_WINDOW = 1;
  static constexpr int TAP_KABUTO = 2;

  static const StageSoundTable SOUND_TABLE;

  STAGE_BREAK();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void tutorialTouch() override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getTutorialObiStat() const { return tutorialObiStat; }
  int getTutorialNoTouchCnt() const { return tutorialNoTouchCnt; }
  int getWindowOpenFlg() const { return windowOpenFlg; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // The tutorial's band and finger work of the idle step; true when the tick ends here.
  bool tutorialWork();
  void hideFingers();

  std::shared_ptr<rt::Clip> haikeiAnimMC;
  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> shKabutoMC;
  std::shared_ptr<rt::Clip> kabutoMotasareMC;
  std::shared_ptr<rt::Clip> yokyaTaikiMC;
  std::shared_ptr<rt::Clip> yokyaKidukiMC;
  std::shared_ptr<rt::Clip> kidoriTaikiMC;
  std::shared_ptr<rt::Clip> kidoriKidukiMC;
  std::shared_ptr<rt::Clip> mobStandMC;
  std::shared_ptr<rt::Clip> mobSitMC;
  std::shared_ptr<rt::Clip> windowMC;
  std::shared_ptr<rt::Clip> windowKabutoMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> tableKabutoMC;
  std::shared_ptr<rt::Clip> tableKuwagaMC;
  std::shared_ptr<rt::Clip> windowHitAreaMC;
  std::shared_ptr<rt::Clip> kabutoHitAreaMC;
  std::shared_ptr<rt::Clip> tutoroal1MC;
  std::shared_ptr<rt::Clip> tutoroal2MC;
  std::shared_ptr<rt::Clip> tutorialFinger1MC;
  std::shared_ptr<rt::Clip> tutorialFinger2MC;

  // 1 while the window is opening.
  int windowOpenFlg = 0;
  // 1 once the show-off's turn (the "MUSI_STOP" cue) was acted on.
  int musiStopFlg = 0;
  // The stag beetle's facing as placed; the turn mirrors it.
  double kuwagaScaleX = 1;
  // The instruction bands: 0 band 1 coming in, 1 band 1 standing, 2 band 1 gone,
  // 3 band 2 standing, 4 band 2 gone.
  int tutorialObiStat = 0;
  // Ticks counted for the finger hints.
  int tutorialNoTouchCnt = 0;
  // The band whose entry is being watched, none when none is.
  std::shared_ptr<rt::Clip> watchedObi;
};
