#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 18: the karaoke booth. The hero sits empty-handed while the outgoing kid and the
// show-off have fun. A maraca lies hidden in two parts: its head inside the light, its handle
// as one of the table's legs. Together they make a maraca; given to the hero it is CLEAR1
// (sticker 5). Sending a song from the tablet (BAD1, sticker 2), ordering from the menu card
// (BAD2, sticker 3), slipping out by the door (BAD3, sticker 1) or handing the maraca to the
// outgoing kid (BAD4, sticker 4) end the evening badly. The tablet and the menu open as
// close-ups over the room.
class STAGE_KARAOKE : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_KARAOKE";
  // The song the tablet sends, and the booth's music turned down at the drink bar.
  static constexpr const char* SENT_SONG_BGM = "BGM_MUSIC_SEND";
  static constexpr const char* QUIET_BGM = "BGM_KARAOKE_SMALL";

  static constexpr int ITEM_NO_MARAKASU_HEAD = 1;
  static constexpr int ITEM_NO_MARAKASU_STICK = 2;
  static constexpr int ITEM_NO_MARAKASU = 3;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_MUSIC_POP_CLOSE = 100;
  static constexpr int STEP_MUSIC_SEND = 101;
  static constexpr int STEP_MENU_POP_CLOSE = 200;
  static constexpr int STEP_MENU_ORDER = 201;
  static constexpr int STEP_DOOR_ESCAPE = 300;
  static constexpr int STEP_DRINK_BAR = 301;
  static constexpr int STEP_YOKYA_MORIAGARI = 400;
  static constexpr int STEP_CLEAR = 500;

  static constexpr int TAP_LIGHT = 1;
  static constexpr int TAP_MARAKASU_LEG = 2;
  static constexpr int TAP_TABLET = 10;
  static constexpr int TAP_TABLET_SEND = 11;
  static constexpr int TAP_TABLET_CLOSE = 12;
  static constexpr int TAP_MENU = 20;
  static constexpr int TAP_MENU_ORDER = 21;
  static constexpr int TAP_MENU_CLOSE = 22;
  static constexpr int TAP_DOOR = 30;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_KARAOKE> CLIPS;

  STAGE_KARAOKE();

  void _start() override;
  void _loop() override;
  void callBackItemGet(int itemNo = 1) override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getFusionMarakasuFlg() const { return fusionMarakasuFlg; }
  int getPopUpFlg() const { return popUpFlg; }
  int getDelayCnt() const { return delayCnt; }
  int getBgmChangeFlg() const { return bgmChangeFlg; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  // A close-up that waits for its tap: parked on its open label, hidden, its tree stopped and
  // registered; its buttons keep their touches.
  void setCloseUp(const std::shared_ptr<rt::Clip>& closeUp);
  void openCloseUp(const std::shared_ptr<rt::Clip>& closeUp);
  static void closeCloseUp(const std::shared_ptr<rt::Clip>& closeUp);
  // An ending reported in this tick, with the music faded out.
  void endWith(const std::string& tag);
  void queueSticker(int k);

  void onLight();
  void onMarakasuLeg();
  void onTablet();
  void onTabletSend();
  void onTabletClose();
  void onMenu();
  void onMenuOrder();
  void onMenuClose();
  void onDoor();

  void startMusicSend();
  void startMenuOrder();
  void stepMusicSend();

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shMusicSendMC;
  std::shared_ptr<rt::Clip> shFoodOrderMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> shYokyaMoriagariMC;
  std::shared_ptr<rt::Clip> yokyaNormalMC;
  std::shared_ptr<rt::Clip> yokyaMusicSendMC;
  std::shared_ptr<rt::Clip> yokyaClearMC;
  std::shared_ptr<rt::Clip> yokyaMoriagariMC;
  std::shared_ptr<rt::Clip> kidoriNormalMC;
  std::shared_ptr<rt::Clip> kidoriMusicSendMC;
  std::shared_ptr<rt::Clip> kidoriClearMC;
  std::shared_ptr<rt::Clip> clerkJuiceMC;
  std::shared_ptr<rt::Clip> clerkFoodMC;
  std::shared_ptr<rt::Clip> juiceMusicSendMC;
  std::shared_ptr<rt::Clip> foodOrderMC;
  std::shared_ptr<rt::Clip> doorNormalMC;
  std::shared_ptr<rt::Clip> doorMusicSendMC;
  std::shared_ptr<rt::Clip> doorFoodOrderMC;
  std::shared_ptr<rt::Clip> doorEscapeMC;
  std::shared_ptr<rt::Clip> monitorNormalMC;
  std::shared_ptr<rt::Clip> monitorMusicSendMC;
  std::shared_ptr<rt::Clip> musicMachineWithWaveMC;
  std::shared_ptr<rt::Clip> musicMachineNoWaveMC;
  std::shared_ptr<rt::Clip> lightMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> marakasuLegMC;
  std::shared_ptr<rt::Clip> boxMC;
  std::shared_ptr<rt::Clip> micStandMC;
  std::shared_ptr<rt::Clip> menuMC;
  std::shared_ptr<rt::Clip> sofaMC;
  std::shared_ptr<rt::Clip> tabletMC;
  std::shared_ptr<rt::Clip> tabletKakudaiMC;
  std::shared_ptr<rt::Clip> tabletSendBtn;
  std::shared_ptr<rt::Clip> tabletCloseHitAreaMC;
  std::shared_ptr<rt::Clip> menuKakudaiMC;
  std::shared_ptr<rt::Clip> menuOrderBtn;
  std::shared_ptr<rt::Clip> menuCloseHitAreaMC;
  std::shared_ptr<rt::Clip> drinkBarEndMC;
  std::shared_ptr<rt::Clip> drinkBarShMC;
  std::shared_ptr<rt::Clip> fadeClipMC;
  std::shared_ptr<rt::Clip> lightHitAreaMC;
  std::shared_ptr<rt::Clip> marakasuLegHitAreaMC;
  std::shared_ptr<rt::Clip> tabletHitAreaMC;
  std::shared_ptr<rt::Clip> menuHitAreaMC;
  std::shared_ptr<rt::Clip> doorHitAreaMC;
  std::shared_ptr<rt::Clip> shHitAreaMC;
  std::shared_ptr<rt::Clip> yokyaHitAreaMC;

  // 1 once the maraca is made: its own popup's close must not make it again.
  int fusionMarakasuFlg = 0;
  // 1 while the tablet or the menu is open: no drop is taken meanwhile.
  int popUpFlg = 0;
};
