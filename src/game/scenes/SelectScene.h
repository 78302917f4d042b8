#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/system/IFScene.h"
#include "runtime/pointer_event.h"

class Main;
class PageMC;
class FooterMC;
class ReviewPop;
class KokutiPop;
class KinoraPop;

// The stage select: pages of four stage frames, a footer with arrows and page dots, and a
// header with the series, sound and album buttons. Each visit opens on the page of the stage
// played last with its frame selected, plays the clear stamps and unlocks of the shown page,
// then offers the review request or the end notice when due. A tap selects a frame, a tap
// on the selected frame enters its stage.
class SelectScene : public IFScene {
 public:
  static constexpr const char* CLASS_NAME = "SelectScene";
  inline static const std::string SYMBOL = "SelectScene";

  static constexpr int STEP_CLEAR_CHECK = 0;
  static constexpr int STEP_CLEAR_TAIKI = 1;
  static constexpr int STEP_KAIHO_CHECK = 2;
  static constexpr int STEP_KAIHO_TAIKI = 3;
  static constexpr int STEP_ALL_CLEAR = 4;

  static constexpr int ONE_PAGE_MAX = 4;
  static constexpr int BTN_SERIES = 1;
  static constexpr int BTN_SOUND = 2;
  static constexpr int BTN_STICKER = 3;

  // Stages that bring their own music: the select fades its own out when one is entered.
  static bool isOwnMusicTag(const std::string& tag);

  SelectScene();
  ~SelectScene() override;
  std::string className() const override { return CLASS_NAME; }

  void _start() override;
  void play_loop() override;
  void _remove() override;
  void _delete() override;

  void onLeft(const rt::PointerEvent&) { pageMoveFlg = 1; }
  void onRight(const rt::PointerEvent&) { pageMoveFlg = 2; }
  void onPageDot(const rt::PointerEvent& e);
  void onSeries(const rt::PointerEvent&) { btnFlg = BTN_SERIES; }
  void onSound(const rt::PointerEvent&) { btnFlg = BTN_SOUND; }
  void onSticker(const rt::PointerEvent&) { btnFlg = BTN_STICKER; }

  // --- read by tests and tools
  int getPageNo() const { return pageNo; }
  int getPageMax() const { return PAGE_MAX; }
  int getStepStat() const { return stepStat; }
  int getMoveFlg() const { return moveFlg; }
  int getVisibleFlg() const { return visibleFlg; }
  double getDefaultPageY() const { return defaultPageY; }
  std::shared_ptr<PageMC> page(int p) const;
  const std::shared_ptr<FooterMC>& footer() const { return footerMC; }
  const std::shared_ptr<ReviewPop>& getReviewPop() const { return reviewPop; }
  const std::shared_ptr<KokutiPop>& getKokutiPop() const { return kokutiPop; }
  const std::shared_ptr<KinoraPop>& getKinoraPop() const { return kinoraPop; }

 private:
  void buildArt();
  void listen();
  void setIntroMode();
  void finishIntro();
  void settled(int flg);
  void startPageSwitch(int newPage);
  void stopPlayShAnim();
  void toggleSound();
  void tryReview();
  void tryKokuti();
  std::string chosenTag() const;

  Main* main = nullptr;
  std::shared_ptr<rt::Clip> headerMC;
  std::shared_ptr<rt::Clip> seriesBtn;
  std::shared_ptr<rt::Clip> soundBtn;
  std::shared_ptr<rt::Clip> stickerBtn;
  std::shared_ptr<rt::Clip> backBtn;
  std::shared_ptr<FooterMC> footerMC;
  std::shared_ptr<rt::Clip> leftBtn;
  std::shared_ptr<rt::Clip> rightBtn;

  int STAGE_MAX = 0;
  int PAGE_MAX = 0;
  std::vector<std::shared_ptr<PageMC>> PAGE_ARR;
  std::vector<std::shared_ptr<rt::Clip>> SH_ANIM_ARR;
  int pageNo = 1;
  double defaultPageY = 0;
  int saHeight = 0;
  int stepStat = STEP_CLEAR_CHECK;
  int stepDelay = 0;
  int visibleFlg = 0;
  bool leftBtnVisible = false;
  bool rightBtnVisible = false;
  int moveFlg = 0;
  int moveFlgOld = 0;
  int pageMoveFlg = 0;
  int pageJumpFlg = 0;
  int btnFlg = 0;
  int gameMoveFlg = 0;
  std::shared_ptr<ReviewPop> reviewPop;
  std::shared_ptr<KokutiPop> kokutiPop;
  std::shared_ptr<KinoraPop> kinoraPop;
};
