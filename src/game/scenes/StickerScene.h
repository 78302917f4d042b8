#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/system/IFScene.h"
#include "runtime/pointer_event.h"
#include "runtime/text_field.h"

class Main;
class FooterMC;
class StickerListMC;
class StickerPop;
class StickerHintPop;
class SharePop;

// The sticker album: every sticker as a card, sixteen to a page, with the share of stickers
// owned. An owned card opens the viewer over all owned stickers (and from it the share card),
// a card not owned opens the hint popup. Arrows and page dots slide the pages; the back
// button returns to the stage select.
class StickerScene : public IFScene {
 public:
  static constexpr const char* CLASS_NAME = "StickerScene";
  inline static const std::string SYMBOL = "StickerScene";
  // Where an incoming page starts, off the rest x: an arrow turn comes from 760 units either
  // side, a jump ahead from 760 to the right, a jump back from only 640 to the left.
  static constexpr double ARROW_OFFSET = 760;
  static constexpr double JUMP_BACK_OFFSET = 640;

  static constexpr int MOVE_LEFT = 1;
  static constexpr int MOVE_RIGHT = 2;
  static constexpr int MOVE_BACK = 3;

  // The completion text: owned of total in percent, one decimal cut, no ".0".
  static std::string percentText(int owned, int total);

  StickerScene();
  ~StickerScene() override;
  std::string className() const override { return CLASS_NAME; }

  void _start() override;
  void play_loop() override;
  void _remove() override;
  void _delete() override;
  void _fukki() override;

  void onLeft(const rt::PointerEvent&) { pageMoveFlg = MOVE_LEFT; }
  void onRight(const rt::PointerEvent&) { pageMoveFlg = MOVE_RIGHT; }
  void onBack(const rt::PointerEvent&) { pageMoveFlg = MOVE_BACK; }
  void onPageDot(const rt::PointerEvent& e);
  void callStickerPop(int n);

  // --- read by tests and tools
  int getPageNo() const { return pageNo; }
  int getListMax() const { return listMax; }
  int getStickerMax() const { return stickerMax; }
  int getMoveFlg() const { return moveFlg; }
  double getMoveSpeedX() const { return moveSpeedX; }
  std::shared_ptr<StickerListMC> page(int p) const;
  const std::shared_ptr<FooterMC>& footer() const { return _footerMC; }
  const std::shared_ptr<rt::Clip>& leftBtn() const { return _leftBtn; }
  const std::shared_ptr<rt::Clip>& rightBtn() const { return _rightBtn; }
  const std::shared_ptr<rt::TextField>& perTxt() const { return _perTxt; }
  const std::shared_ptr<StickerPop>& stickerPop() const { return _stickerPop; }
  const std::shared_ptr<StickerHintPop>& stickerHintPop() const { return _stickerHintPop; }
  const std::shared_ptr<SharePop>& sharePop() const { return _sharePop; }

 private:
  void buildArt();
  void listen();
  void startSlide(int incoming, int outgoing, double startX);
  void showArrows();

  Main* main = nullptr;
  std::shared_ptr<rt::Clip> _backBtn;
  std::shared_ptr<rt::Clip> _compMC;
  std::shared_ptr<rt::TextField> _perTxt;
  std::shared_ptr<FooterMC> _footerMC;
  std::shared_ptr<rt::Clip> _leftBtn;
  std::shared_ptr<rt::Clip> _rightBtn;
  std::shared_ptr<StickerPop> _stickerPop;
  std::shared_ptr<StickerHintPop> _stickerHintPop;
  std::shared_ptr<SharePop> _sharePop;

  int stickerMax = 0;
  int oneListStickerMax = 16;
  int listMax = 1;
  std::vector<std::shared_ptr<StickerListMC>> PAGE_ARR;
  int pageNo = 1;
  double defaultPageX = 0;  // where a page rests
  int moveFlg = 0;
  int moveFlgOld = 0;
  double moveSpeedX = 0;
  int pageMoveFlg = 0;
  int pageJumpFlg = 0;
};
