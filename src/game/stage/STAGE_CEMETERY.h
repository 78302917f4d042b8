#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 11: a test of courage in a graveyard at night. The hero's friends walk him in and
// run off; a pale girl waits among the graves and never shows on a photo. The paving stone
// cracks under repeated taps and gives up the girl's lost doll: handed to the hero and shown
// to her by tapping her, it makes them friends (CLEAR1). Tapping her without it (BAD1),
// giving the hero the candle (BAD2) or handing her the doll directly (BAD3) end badly. A
// photo earns a sticker of its own.
class STAGE_CEMETERY : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_CEMETERY";

  static constexpr int ITEM_NO_ROUSOKU = 1;
  static constexpr int ITEM_NO_DOLL = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_OP = 2;
  static constexpr int STEP_NORMAL_END = 100;
  static constexpr int STEP_ROUSOKU_END = 200;
  static constexpr int STEP_DOLL_END = 300;
  static constexpr int STEP_DOLLEND_DELAY = 301;
  static constexpr int STEP_CLEAR_END = 400;
  static constexpr int STEP_CLEAR_DELAY = 401;

  static constexpr int TAP_ROUSOKU = 1;
  static constexpr int TAP_YUKA = 2;
  static constexpr int TAP_DOLL = 3;
  static constexpr int TAP_SYOZYO = 10;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_CEMETERY> CLIPS;

  STAGE_CEMETERY();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void startCameraProces() override;
  void endCameraProces() override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getShHasItemNo() const { return shHasItemNo; }
  int getOldAnimStat() const { return oldAnimStat; }
  int getDelayCnt() const { return delayCnt; }
  const std::shared_ptr<rt::Clip>& currentHero() const { return shTaikiMC; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // One action per tap number, run in the idle tick.
  void onRousoku();
  void onYuka();
  void onDoll();
  void onSyozyo();

  // The hero clip in force leaves the screen; `next` takes its place.
  void swapHero(const std::shared_ptr<rt::Clip>& next);
  void queueSticker(int k);
  // The two faded routes: doll to the girl and the CLEAR.
  void fadeWork();
  // The girl's clip on screen in the step in force, the one a photo must not show.
  std::shared_ptr<rt::Clip> girlForPhoto() const;

  std::shared_ptr<rt::Clip> shOpMC;
  std::shared_ptr<rt::Clip> shNormalEndMC;
  std::shared_ptr<rt::Clip> shRousokuEndMC;
  std::shared_ptr<rt::Clip> shDollHaveMC;
  std::shared_ptr<rt::Clip> shDollEndMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> yokyaOpMC;
  std::shared_ptr<rt::Clip> kidoriOpMC;
  std::shared_ptr<rt::Clip> syozyoTaikiMC;
  std::shared_ptr<rt::Clip> syozyoNormalEndMC;
  std::shared_ptr<rt::Clip> syozyoDollEndMC;
  std::shared_ptr<rt::Clip> syozyoClearMC;
  std::shared_ptr<rt::Clip> hinotamaMC;
  std::shared_ptr<rt::Clip> rousokuMC;
  std::shared_ptr<rt::Clip> kiri1MC;
  std::shared_ptr<rt::Clip> kiri2MC;
  std::shared_ptr<rt::Clip> yukamoyoMC;
  std::shared_ptr<rt::Clip> clearMC;
  std::shared_ptr<rt::Clip> clearShMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> rousokuHitAreaMC;
  std::shared_ptr<rt::Clip> yukaHitAreaMC;
  std::shared_ptr<rt::Clip> dollHitAreaMC;
  std::shared_ptr<rt::Clip> syozyoHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;

  // The hero clip on screen: the opening's (his waiting pose) or the one holding the doll.
  std::shared_ptr<rt::Clip> shTaikiMC;
  // ITEM_NO_DOLL while the hero holds the doll, else 0.
  int shHasItemNo = 0;
  // The girl's clip hidden for the photo being drawn, if it was on screen.
  std::shared_ptr<rt::Clip> photoHiddenGirl;
};
