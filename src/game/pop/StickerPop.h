#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/pop/BasePop.h"

class StickerPopWakuMC;
namespace rt {
class Library;
}

// The sticker viewer: one card at a time, sliding left and right through a list of stickers,
// with a share request for the card shown. Its owner polls moveNo and openShareFlg.
class StickerPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "StickerPop";
  static constexpr double SLIDE_X = 690;

  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_LEFT = 2;
  static constexpr int BTN_RIGHT = 3;
  static constexpr int BTN_SHARE = 4;

  static void registerClasses(rt::Library& lib);

  StickerPop();
  // With a list: that list in its order; without: every owned sticker, ascending.
  void setStickerArr(std::optional<std::vector<int>> list = std::nullopt);
  void _open(int n);
  // The viewer answers nothing to its owner.
  bool _loop() override;
  void _remove() override;

  int getStickerNum() const { return stickerNum; }
  int getStickerIndex() const { return stickerIndex; }
  int getMoveFlg() const { return moveFlg; }
  int getMoveCntMax() const { return moveCntMax; }
  const std::shared_ptr<StickerPopWakuMC>& centerCard() const { return wakuCenterMC; }
  const std::shared_ptr<StickerPopWakuMC>& nextCard() const { return wakuNextMC; }

  int moveNo = 0;
  int openShareFlg = 0;

 private:
  void arrowSet();

  std::vector<int> STICKER_NO_ARR;
  int stickerNum = 0;
  int stickerIndex = 0;
  int moveFlg = 0;
  int moveCnt = 0;
  int moveCntMax = 7;
  double moveSpeedX = 0;
  std::shared_ptr<rt::DisplayObject> closeHitAreaMC;
  std::shared_ptr<rt::DisplayObject> leftBtn, rightBtn, shareBtn, closeBtn;
  std::shared_ptr<StickerPopWakuMC> wakuCenterMC;
  std::shared_ptr<StickerPopWakuMC> wakuNextMC;
};
