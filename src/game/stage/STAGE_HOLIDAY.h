#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 6: the hero's room on a day off. He hopes somebody has invited him out, but his
// phone lies flat under the pillow. Charging it at the wall socket and handing it to him is
// CLEAR1 (sticker 4); the pillow (BAD1, sticker 1), the board game (BAD1, sticker 2) and the
// cards (BAD2, sticker 3) let the day pass alone, each turning the room to night in the black.
class STAGE_HOLIDAY : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_HOLIDAY";

  static constexpr int ITEM_NO_MAKURA = 1;
  static constexpr int ITEM_NO_CABLE = 2;
  static constexpr int ITEM_NO_SUMAHO_KIRE = 3;
  static constexpr int ITEM_NO_SUMAHO_SUMI = 4;
  static constexpr int ITEM_NO_LIFEGAME = 5;
  static constexpr int ITEM_NO_TRANP = 6;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_SUMAHO_CHARGE = 100;
  static constexpr int STEP_SUMAHO_START = 101;
  static constexpr int STEP_SUMAHO_DELAY = 102;
  static constexpr int STEP_MAKURA_START = 200;
  static constexpr int STEP_MAKURA_DELAY = 201;
  static constexpr int STEP_BODOGE_START = 300;
  static constexpr int STEP_BODOGE_DELAY = 301;
  static constexpr int STEP_TRUMP_START = 400;
  static constexpr int STEP_TRUMP_DELAY = 401;

  static constexpr int TAP_HIKIDASI_LEFT = 1;
  static constexpr int TAP_HIKIDASI_RIGHT = 2;
  static constexpr int TAP_MAKURA = 3;
  static constexpr int TAP_ZABUTON = 4;
  static constexpr int TAP_SUMAHO_CHARGE = 5;
  static constexpr int TAP_TRUMP = 6;

  // The left drawer: shut, open and empty, open with the cable inside.
  static constexpr int HIKIDASI_CLOSE = 0;
  static constexpr int HIKIDASI_OPEN = 1;
  static constexpr int HIKIDASI_OPEN_CABLE = 2;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_HOLIDAY> CLIPS;

  STAGE_HOLIDAY();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getHikidasiLeftFlg() const { return hikidasiLeftFlg; }
  int getHikidasiRightFlg() const { return hikidasiRightFlg; }
  int getCableSetFlg() const { return cableSetFlg; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onHikidasiLeft();
  void onHikidasiRight();
  void onMakura();
  void onZabuton();
  void onSumahoCharge();
  void onTrump();
  // The three lonely endings turn the room to night while the screen is black.
  void nightSwap();
  void fadeWork();

  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> shMakuraEndFadeMC;
  std::shared_ptr<rt::Clip> shMakuraEndMC;
  std::shared_ptr<rt::Clip> shBodogeEndFadeMC;
  std::shared_ptr<rt::Clip> shBodogeEndMC;
  std::shared_ptr<rt::Clip> shTrumpEndFadeMC;
  std::shared_ptr<rt::Clip> shTrumpEndMC;
  std::shared_ptr<rt::Clip> shSumahoFadeMC;
  std::shared_ptr<rt::Clip> bedMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> gomibakoMC;
  std::shared_ptr<rt::Clip> calendarMC;
  std::shared_ptr<rt::Clip> zabutonLeftMC;
  std::shared_ptr<rt::Clip> benkyoDeskMC;
  std::shared_ptr<rt::Clip> makuraMC;
  std::shared_ptr<rt::Clip> sumahoKireMC;
  std::shared_ptr<rt::Clip> sumahoChargeMC;
  std::shared_ptr<rt::Clip> hutonTaikiMC;
  std::shared_ptr<rt::Clip> windowHiruMC;
  std::shared_ptr<rt::Clip> tokeiHiruMC;
  std::shared_ptr<rt::Clip> windowYoruMC;
  std::shared_ptr<rt::Clip> tokeiYoruMC;
  std::shared_ptr<rt::Clip> yoruFilterMC;
  std::shared_ptr<rt::Clip> zabutonRightMC;
  std::shared_ptr<rt::Clip> bodogeTaikiMC;
  std::shared_ptr<rt::Clip> bodogeFadeMC;
  std::shared_ptr<rt::Clip> bodogeFadeAtoMC;
  std::shared_ptr<rt::Clip> cableConectMC;
  std::shared_ptr<rt::Clip> hikidasiLeftMC;
  std::shared_ptr<rt::Clip> hikidasiRightMC;
  std::shared_ptr<rt::Clip> cableMC;
  std::shared_ptr<rt::Clip> trumpTaikiMC;
  std::shared_ptr<rt::Clip> trumpFadeMC;
  std::shared_ptr<rt::Clip> trumpFadeAtoMC;
  std::shared_ptr<rt::Clip> clearEndMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> fadeClipMC;

  std::shared_ptr<rt::Clip> hikidasiLeftHitAreaMC;
  std::shared_ptr<rt::Clip> hikidasiRightHitAreaMC;
  std::shared_ptr<rt::Clip> makuraHitAreaMC;
  std::shared_ptr<rt::Clip> zabutonHitAreaMC;
  std::shared_ptr<rt::Clip> sumahoChargeHitAreaMC;
  std::shared_ptr<rt::Clip> trumpHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> konsentoHitAreaMC;
  std::shared_ptr<rt::Clip> konsentoSentanHitAreaMC;

  int hikidasiLeftFlg = HIKIDASI_CLOSE;
  // 0 shut, 1 open; it holds nothing.
  int hikidasiRightFlg = 0;
  // 1 once the cable is plugged into the socket; it stays plugged in.
  int cableSetFlg = 0;
};
