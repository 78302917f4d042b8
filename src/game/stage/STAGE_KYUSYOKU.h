#pragma once
#include <memory>
#include <string>

#include "game/stage/WindowStageKit.h"

// Stage 2: school lunch. The hero sits alone before a mini tomato he cannot eat while the
// cheerful kid plays soccer outside. Slide the window open on the side the ball flies past,
// catch it and drop it into the net by the door: the kid runs in, notices the hero and eats
// the tomato for him (CLEAR1, sticker 3). The hero eating the tomato himself (BAD1,
// sticker 1) or taking the ball on his belly (BAD2, sticker 2) end badly.
class STAGE_KYUSYOKU : public WindowStageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_KYUSYOKU";

  static constexpr int ITEM_NO_SOCCERBALL = 1;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_WINDOW_MOVE = 2;
  static constexpr int STEP_DOOR_DELAY = 3;
  static constexpr int STEP_TOMATO_SH_EAT_END = 100;
  static constexpr int STEP_TOMATO_SH_EAT_END_DELAY = 101;
  static constexpr int STEP_BALL_ONAKA = 200;
  static constexpr int STEP_BALL_ONAKA_DELAY = 201;
  static constexpr int STEP_YOKYA_DASH = 300;
  static constexpr int STEP_YOKYA_KYOSITU_IN = 301;
  static constexpr int STEP_YOKYA_TOMATO_EAT = 302;
  static constexpr int STEP_YOKYA_TOMATO_EAT_DELAY = 303;

  static constexpr int TAP_TOMATO = 1;
  static constexpr int TAP_WINDOW_LEFT = 2;
  static constexpr int TAP_WINDOW_RIGHT = 3;
  static constexpr int TAP_SOCCERBALL = 4;
  static constexpr int TAP_DOOR = 5;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_KYUSYOKU> CLIPS;

  STAGE_KYUSYOKU();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getDoorOpenFlg() const { return doorOpenFlg; }
  int getWindowHidariFlg() const { return windowHidariFlg; }
  int getWindowMigiFlg() const { return windowMigiFlg; }

  // Where the flying ball is, by the frame of its tap area.
  static bool ballOnRight(int frame) { return frame <= 19 || frame >= 80; }
  static bool ballOnLeft(int frame) { return frame >= 22 && frame <= 76; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // The tick's handler of each tap number.
  void onTomato();
  void onWindow(WindowPane pane);
  void onSoccerball();
  void onDoor();
  void catchBall();
  // Shows the next clip of a person or a tray in place of the current one and plays it.
  static void swapTo(std::shared_ptr<rt::Clip>& current, const std::shared_ptr<rt::Clip>& next);
  void passTrayLabel(const std::shared_ptr<rt::Clip>& hero);

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shTomatoEatMC;
  std::shared_ptr<rt::Clip> shSoccerBallOnakaMC;
  std::shared_ptr<rt::Clip> shYokyaTomatoEatMC;
  std::shared_ptr<rt::Clip> yokyaSoccerMC;
  std::shared_ptr<rt::Clip> yokyaKyorokyoroMC;
  std::shared_ptr<rt::Clip> yokyaDashMC;
  std::shared_ptr<rt::Clip> yokyaShKidukiDoorCloseMC;
  std::shared_ptr<rt::Clip> yokyaShKidukiDoorOpenMC;
  std::shared_ptr<rt::Clip> yokyaTomatoEatMC;
  std::shared_ptr<rt::Clip> obonNormalMC;
  std::shared_ptr<rt::Clip> obonShEatMC;
  std::shared_ptr<rt::Clip> obonYokyaEatMC;
  std::shared_ptr<rt::Clip> doorNormalMC;
  std::shared_ptr<rt::Clip> chairMC;
  std::shared_ptr<rt::Clip> deskMC;
  std::shared_ptr<rt::Clip> windowWakuMC;
  std::shared_ptr<rt::Clip> windowGlassMC;
  std::shared_ptr<rt::Clip> ballNetMC;
  std::shared_ptr<rt::Clip> tomatoEatEndMC;
  std::shared_ptr<rt::Clip> tomatoEatEndYokyaKidoriMC;
  std::shared_ptr<rt::Clip> onakaIppaiEndMC;
  std::shared_ptr<rt::Clip> onakaIppaiEndShOnakaEndMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> clearEndMinnaMC;
  std::shared_ptr<rt::Clip> tomatoHitAreaMC;
  std::shared_ptr<rt::Clip> windowLeftHitAreaMC;
  std::shared_ptr<rt::Clip> windowRightHitAreaMC;
  std::shared_ptr<rt::Clip> soccerballHitAreaMC;
  std::shared_ptr<rt::Clip> doorHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> ballIreHitAreaMC;
  std::shared_ptr<rt::Clip> fadeClip;

  // 1 while the classroom door stands open.
  int doorOpenFlg = 0;
  // The hero's clip in view, the tray in view, and the door clip of the kid's entry.
  std::shared_ptr<rt::Clip> shNowMC;
  std::shared_ptr<rt::Clip> obonNowMC;
  std::shared_ptr<rt::Clip> yokyaDoorMC;
};
