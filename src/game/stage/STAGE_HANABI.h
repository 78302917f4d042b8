#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 13: the fireworks night outside the convenience store. The street is too dark for
// the hero and his friends to find each other, and the outgoing kid is stuck in the store,
// a coin short. The start button is the go-home button: what the street looks like when it
// is pressed decides the ending. Lamp lit (the tube taken from the store's sign) and the kid
// out (the coin from his speech bubble handed back) walks home with both friends (CLEAR1,
// sticker 3); the lamp alone (BAD2) or neither (BAD1) sends the hero home alone (sticker 1);
// the kid out in the dark has the friends looking for him as he leaves (BAD3, sticker 2).
class STAGE_HANABI : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_HANABI";
  static constexpr const char* GOHOME_BTN_BMP = "GOHOME_START_BTN";

  static constexpr int ITEM_NO_LIGHT = 1;
  static constexpr int ITEM_NO_MONEY = 2;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_YOKYA_CLOSED = 2;
  static constexpr int STEP_YOKYA_COME_OUT = 3;
  static constexpr int STEP_BAD_GOHOME = 100;
  static constexpr int STEP_CLEAR_GOHOME = 200;
  static constexpr int STEP_CLEAR_DELAY = 201;

  static constexpr int TAP_KANBAN = 1;
  static constexpr int TAP_CONVENI = 2;
  static constexpr int TAP_MONEY = 3;

  // The sign's frame without its tube.
  static constexpr int KANBAN_NO_LIGHT_FRAME = 2;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_HANABI> CLIPS;

  STAGE_HANABI();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  bool goToStartGame() override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getLightFlg() const { return lightFlg; }
  int getFriendFlg() const { return friendFlg; }
  int getConveniTapCnt() const { return conveniTapCnt; }
  int getDelayCnt() const { return delayCnt; }
  int getOldAnimStat() const { return oldAnimStat; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onConveniKanban();
  void onConveni();
  void onMoney();

  std::shared_ptr<rt::Clip> shTaikiMC;
  std::shared_ptr<rt::Clip> shBatGoHomeMC;
  std::shared_ptr<rt::Clip> shAitudokoMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> kidoriTaikiMC;
  std::shared_ptr<rt::Clip> kidoriYokyaKidukuMC;
  std::shared_ptr<rt::Clip> kidoriAitudokoMC;
  std::shared_ptr<rt::Clip> kidoriClearMC;
  std::shared_ptr<rt::Clip> yokyaKaimonoHukidasiMC;
  std::shared_ptr<rt::Clip> hukidasiMC;
  std::shared_ptr<rt::Clip> moneyMC;
  std::shared_ptr<rt::Clip> yokyaKaimonoEndMC;
  std::shared_ptr<rt::Clip> yokyaAitudokoMC;
  std::shared_ptr<rt::Clip> yokyaClearMC;
  std::shared_ptr<rt::Clip> mobMC;
  std::shared_ptr<rt::Clip> gaitoNoLightMC;
  std::shared_ptr<rt::Clip> gaitoLightMC;
  std::shared_ptr<rt::Clip> conveniMC;
  std::shared_ptr<rt::Clip> yokyaNoMoneyMC;
  std::shared_ptr<rt::Clip> conveniKanbanMC;
  std::shared_ptr<rt::Clip> darkFilterNoLightMC;
  std::shared_ptr<rt::Clip> darkFilterLightMC;
  std::shared_ptr<rt::Clip> hanabiMC;
  std::shared_ptr<rt::Clip> clearMC;
  std::shared_ptr<rt::Clip> fadeClipMC;
  std::shared_ptr<rt::Clip> conveniKanbanHitAreaMC;
  std::shared_ptr<rt::Clip> conveniHitAreaMC;
  std::shared_ptr<rt::Clip> denntoHitAreaMC;

  // 1 once the tube is in the street lamp.
  int lightFlg = 0;
  // 1 once the outgoing kid has come out of the store.
  int friendFlg = 0;
  // Accepted taps on the store: 1 the door has opened, 2 the speech bubble has been shown.
  int conveniTapCnt = 0;
};
