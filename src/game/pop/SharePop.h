#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/pop/BasePop.h"
#include "runtime/bitmap.h"
#include "runtime/bitmap_data.h"

class SelectWakuBaseMC;

// The share dialog: a share text and a card for a stage, an ending or a sticker. The share
// button draws the hidden card set into a new picture and hands text and picture to the
// share sheet.
class SharePop : public BasePop {
 public:
  inline static const std::string SYMBOL = "SharePop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_SHARE = 2;
  // The card area; the picture's height is cut to whole pixels.
  static constexpr double CARD_WIDTH = 795;
  static constexpr double CARD_HEIGHT = 565.85;

  SharePop();
  void _open();
  // The share dialog's step answers nothing to its owner: it never takes the frame.
  bool _loop() override;
  void setStage(int n);
  void setResult(int n, const std::string& endTag);
  void setSticker(int n);
  void _remove() override;

  // The card as the share button draws it.
  rt::BitmapDataPtr makeShareCard() const;
  // Share texts of the three subjects.
  static std::string stageText(int n);
  static std::string resultText(int n, const std::string& endTag);
  static std::string stickerText(int s);
  static std::string appLink();

  std::string shareStr;
  std::string shareUrl;

  // Parts, for the owners' checks.
  const std::shared_ptr<rt::Clip>& satueiSet() const { return satueiSetMC; }
  const std::shared_ptr<SelectWakuBaseMC>& stageFrame(bool inSet) const { return stageMCs[inSet ? 1 : 0]; }
  const std::shared_ptr<rt::Clip>& stickerCard(bool inSet) const { return stickerMCs[inSet ? 1 : 0]; }

 private:
  struct Card {
    std::shared_ptr<rt::Bitmap> picture;
  };
  void initCard(int i);
  void fillCard(int i, int s);
  static std::string lines(const std::string& first);

  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::DisplayObject> shareBtn;
  std::shared_ptr<rt::Clip> satueiSetMC;
  // 0: the dialog's own, 1: the card set's.
  std::array<std::shared_ptr<SelectWakuBaseMC>, 2> stageMCs{};
  std::array<std::shared_ptr<rt::Clip>, 2> stickerMCs{};
  std::array<Card, 2> cards{};
};
