#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 17: a restaurant where every dish on the menu is made with tomato, and the hero
// cannot stand tomatoes. The menu on the table opens a close-up of the card: each tomato
// dish ordered is eaten with a shudder (BAD1, stickers 2 to 4), and leaving through the
// door ends the visit unfed (bare BAD, sticker 1). The arrow of the toilet sign and the one
// in the show-off's shirt make a rotation mark; put on the card's hidden change button it
// turns the card over to the secret omelette (CLEAR1, sticker 5). No ending lowers the item
// bar: a mark or an arrow still held stays up under the result.
class STAGE_TOMATO : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_TOMATO";

  static constexpr int ITEM_NO_YAZIRUSI_1 = 1;
  static constexpr int ITEM_NO_YAZIRUSI_2 = 2;
  static constexpr int ITEM_NO_KAITEN = 3;

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_HAIZEN_DELAY = 2;
  static constexpr int STEP_SH_ESCAPE = 100;
  static constexpr int STEP_TOMATO_EAT_BAD_DELAY = 200;
  static constexpr int STEP_TOMATO_EAT_BAD = 201;
  static constexpr int STEP_TOMATO_EAT_CLEAR_DELAY = 300;
  static constexpr int STEP_TOMATO_EAT_CLEAR = 301;

  // Dishes of the menu card (menuSelectNo).
  static constexpr int MENU_NONE = 0;
  static constexpr int MENU_TOMATO_PASTA = 1;
  static constexpr int MENU_TOMATO_SALAD = 2;
  static constexpr int MENU_TOMATO_CHEESE = 3;
  static constexpr int MENU_OMU_RICE = 4;

  // Tap numbers: the scene, then the menu close-up.
  static constexpr int TAP_DOOR = 1;
  static constexpr int TAP_MENU = 2;
  static constexpr int TAP_TOIRE_SIZI = 3;
  static constexpr int TAP_KIDORI = 4;
  static constexpr int TAP_MENU_POP_CLOSE = 10;
  static constexpr int TAP_CHANGE = 11;
  static constexpr int TAP_TOMATO_PASTA = 12;
  static constexpr int TAP_TOMATO_SALAD = 13;
  static constexpr int TAP_TOMATO_CHEESE = 14;
  static constexpr int TAP_OMU_RICE = 15;
  static constexpr int TAP_MENU_ORDER = 16;

  static const StageSoundTable SOUND_TABLE;
  static const StageClips<STAGE_TOMATO> CLIPS;

  STAGE_TOMATO();

  void _start() override;
  void _loop() override;
  void callBackItemGet(int itemNo = 1) override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  // Read-outs for tests and the trace.
  int getMenuSelectNo() const { return menuSelectNo; }
  const std::shared_ptr<rt::Clip>& servingWaiter() const { return teninHaizenMC; }

 protected:
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onDoor();
  void onMenu();
  void onToireSizi();
  void onKidori();
  void onMenuPopClose();
  void onChange();
  void onTomatoPasta();
  void onTomatoSalad();
  void onTomatoCheese();
  void onOmuRaice();
  void onMenuOrder();
  void selectWakuChange(int n);
  void queueSticker(int k);
  // Bound and not yet taken down: a late call after _remove finds no clips.
  bool ready() const { return isBuilt() && shNormalMC != nullptr; }

  int menuSelectNo = MENU_NONE;
  // The waiter who brings the tomato dish ordered.
  std::shared_ptr<rt::Clip> teninHaizenMC;

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shEscapeMC;
  std::shared_ptr<rt::Clip> shTomatoEatBadMC;
  std::shared_ptr<rt::Clip> shTomatoEatClearMC;
  std::shared_ptr<rt::Clip> yokyaNormalMC;
  std::shared_ptr<rt::Clip> yokyaClearMC;
  std::shared_ptr<rt::Clip> kidoriNormalMC;
  std::shared_ptr<rt::Clip> kidoriNormalNoMarkMC;
  std::shared_ptr<rt::Clip> kidoriClearMC;
  std::shared_ptr<rt::Clip> teninPastaMC;
  std::shared_ptr<rt::Clip> teninSaladMC;
  std::shared_ptr<rt::Clip> teninCheeseMC;
  std::shared_ptr<rt::Clip> teninOmuRiceMC;
  std::shared_ptr<rt::Clip> sofaMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> doorWakuMC;
  std::shared_ptr<rt::Clip> doorMigiMC;
  std::shared_ptr<rt::Clip> doorHidariMC;
  std::shared_ptr<rt::Clip> menuTableMC;
  std::shared_ptr<rt::Clip> menuPopMC;
  std::shared_ptr<rt::Clip> toireSiziBanMC;
  // The menu card of the close-up.
  std::shared_ptr<rt::Clip> closeHitAreaMC;
  std::shared_ptr<rt::Clip> menuPopHaikeiMC;
  std::shared_ptr<rt::Clip> kirikaeMenuPopMC;
  std::shared_ptr<rt::Clip> selectWakuTomatoPastaMC;
  std::shared_ptr<rt::Clip> selectWakuTomatoSaladMC;
  std::shared_ptr<rt::Clip> selectWakuTomatoCheeseMC;
  std::shared_ptr<rt::Clip> orderBtn;
  std::shared_ptr<rt::Clip> changeBtnHitAreaMC;
  std::shared_ptr<rt::Clip> tomatoPastaHitAreaMC;
  std::shared_ptr<rt::Clip> tomatoSaladHitAreaMC;
  std::shared_ptr<rt::Clip> tomatoCheeseHitAreaMC;
  std::shared_ptr<rt::Clip> omuRiceHitAreaMC;
  // Tap areas of the scene.
  std::shared_ptr<rt::Clip> doorHitAreaMC;
  std::shared_ptr<rt::Clip> toireSiziBanHitAreaMC;
  std::shared_ptr<rt::Clip> kidoriHitAreaMC;
};
