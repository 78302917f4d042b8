#pragma once
#include <memory>
#include <string>

#include "game/stage/StageKit.h"

// Stage 30: the hero at the bar orders on the counter's tablet. The house recommendation, a
// kusaya juice, in any count ends badly (BAD1); one orange juice leaves him drinking alone
// (the bare BAD); two orange juices leave a spare glass that the bartender slides along the
// counter to the gal, the view panning one tile left and back (CLEAR1, two stickers).
// The stage gives no items: the item bar never comes up.
class STAGE_BAR : public StageKit {
 public:
  static constexpr const char* SYMBOL = "STAGE_BAR";

  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_TABLET_KAKUDAI_CLOSE = 10;
  static constexpr int STEP_SHAKE_DELAY = 11;
  static constexpr int STEP_SHAKE = 12;
  static constexpr int STEP_JUICE_ONE = 100;
  static constexpr int STEP_JUICE_TWO = 200;
  static constexpr int STEP_JUICE_SLIDE = 201;
  static constexpr int STEP_CLEAR_SLIDE = 202;
  static constexpr int STEP_CLEAR = 203;
  static constexpr int STEP_OSUSUME = 300;

  static constexpr int TAP_JUICE = 1;
  static constexpr int TAP_TABLET = 10;
  static constexpr int TAP_TABLET_CLOSE = 11;
  static constexpr int TAP_TABLET_JUICE = 12;
  static constexpr int TAP_TABLET_OSUSUME = 13;
  static constexpr int TAP_TABLET_ORDER_NUM = 14;
  static constexpr int TAP_TABLET_ORDER = 15;

  // The tablet's pages (frames of its screen) and the drink routes they lead to.
  static constexpr int PAGE_OSUSUME = 1;
  static constexpr int PAGE_JUICE = 2;
  static constexpr int ROOT_OSUSUME_ONE = 1;
  static constexpr int ROOT_OSUSUME_TWO = 2;
  static constexpr int ROOT_JUICE_ONE = 3;
  static constexpr int ROOT_JUICE_TWO = 4;

  static const StageSoundTable SOUND_TABLE;

  STAGE_BAR();

  void _start() override;
  void _loop() override;
  bool hitCheck(const std::shared_ptr<ItemMC>& item) override;
  void _remove() override;

  int getTabletOsusumeOrderNum() const { return tabletOsusumeOrderNum; }
  int getTabletJuiceOrderNum() const { return tabletJuiceOrderNum; }
  int getTabletOrderFlg() const { return tabletOrderFlg; }
  int getDrinkRootFlg() const { return drinkRootFlg; }
  int getDelayCnt() const { return delayCnt; }

 protected:
  void bindClips() override;
  std::string stageName() const override { return SYMBOL; }
  void soundControler(const std::string& label) override;

 private:
  void onTablet();
  void onTabletClose();
  void onTabletPage(int page);
  void onTabletOrderNum();
  void onTabletOrder();
  void onJuice();
  // The mixing starts: the route is chosen by the page shown and its count.
  void startShake();
  void serve();
  void queueSticker(int k);
  bool tabletPlaying() const;
  int& countOf(int page) { return page == PAGE_JUICE ? tabletJuiceOrderNum : tabletOsusumeOrderNum; }

  int tabletOsusumeOrderNum = 1;
  int tabletJuiceOrderNum = 1;
  int tabletOrderFlg = 0;
  int drinkRootFlg = 0;

  std::shared_ptr<rt::Clip> shNormalMC;
  std::shared_ptr<rt::Clip> shOsusumeMC;
  std::shared_ptr<rt::Clip> shJuiceOneMC;
  std::shared_ptr<rt::Clip> shJuiceTwoMC;
  std::shared_ptr<rt::Clip> shClearMC;
  std::shared_ptr<rt::Clip> galJuiceNoticeMC;
  std::shared_ptr<rt::Clip> galClearMC;
  std::shared_ptr<rt::Clip> bartenderNormalMC;
  std::shared_ptr<rt::Clip> bartenderOsusumeOneMC;
  std::shared_ptr<rt::Clip> bartenderOsusumeTwoMC;
  std::shared_ptr<rt::Clip> bartenderJuiceOneMC;
  std::shared_ptr<rt::Clip> bartenderJuiceTwoMC;
  std::shared_ptr<rt::Clip> bartenderHandOsusumeOneMC;
  std::shared_ptr<rt::Clip> bartenderHandOsusumeTwoMC;
  std::shared_ptr<rt::Clip> bartenderHandJuiceOneMC;
  std::shared_ptr<rt::Clip> bartenderHandJuiceTwoMC;
  std::shared_ptr<rt::Clip> completeOsusumeOneMC;
  std::shared_ptr<rt::Clip> completeOsusumeTwoMC;
  std::shared_ptr<rt::Clip> completeJuiceOneMC;
  std::shared_ptr<rt::Clip> completeJuiceTwoMC;
  std::shared_ptr<rt::Clip> completeOsusumeTwoAtoMC;
  std::shared_ptr<rt::Clip> completeJuiceTwoAtoMC;
  std::shared_ptr<rt::Clip> bartenderSlideMC;
  std::shared_ptr<rt::Clip> juiceSlideMC;
  std::shared_ptr<rt::Clip> chairMC;
  std::shared_ptr<rt::Clip> counterMC;
  std::shared_ptr<rt::Clip> lightMC;
  std::shared_ptr<rt::Clip> tabletMC;
  std::shared_ptr<rt::Clip> tabletKakudaiMC;
  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::Clip> orderNumMC;
  std::shared_ptr<rt::Clip> orderBtnMC;

  std::shared_ptr<rt::Clip> juiceHitAreaMC;
  std::shared_ptr<rt::Clip> tabletHitAreaMC;
  std::shared_ptr<rt::Clip> closeHitAreaMC;
  std::shared_ptr<rt::Clip> juiceBtnHitAreaMC;
  std::shared_ptr<rt::Clip> osusumeBtnHitAreaMC;
  std::shared_ptr<rt::Clip> orderNumHitAreaMC;

  // The route chosen when the mixing starts.
  std::shared_ptr<rt::Clip> bartenderShakeMC;
  std::shared_ptr<rt::Clip> bartenderHandShakeMC;
  std::shared_ptr<rt::Clip> bartenderCompleteMC;
};
