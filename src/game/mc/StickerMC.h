#pragma once
#include <memory>
#include <string>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/text_field.h"

class Main;

// One card of the sticker album: the sticker's label, a frame per rarity (open when owned,
// closed otherwise), the glow of the rare ones and the picture of an owned sticker. A card is
// bound once, when the album is built, and shows the states of that moment.
class StickerMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "StickerMC";
  static constexpr int RARITY_MAX = 3;

  StickerMC();

  void setNo(int n);
  // Press feedback: the picture and both frames scale, the label and the glow do not.
  void scaleChange(double s);
  int getStickerNo() const { return stickerNo; }
  void _remove();

  const std::string& getStickerName() const { return stickerName; }
  const std::string& getStickerHint() const { return stickerHint; }
  int getStickerRarity() const { return stickerRarity; }
  const std::shared_ptr<rt::Bitmap>& picture() const { return stickerBmp; }
  const std::shared_ptr<rt::Clip>& hikari() const { return _hikariMC; }
  const std::shared_ptr<rt::Clip>& holder() const { return _stickerMC; }
  const std::shared_ptr<rt::TextField>& noTxt() const { return _noTxt; }

  std::shared_ptr<rt::Clip> wakuOpneMC;
  std::shared_ptr<rt::Clip> wakuCloseMC;

 private:
  Main* main = nullptr;
  std::shared_ptr<rt::Clip> _hikariMC;
  std::shared_ptr<rt::Clip> _stickerMC;
  std::shared_ptr<rt::TextField> _noTxt;
  std::shared_ptr<rt::Bitmap> stickerBmp;
  int stickerNo = 0;
  std::string stickerName;
  std::string stickerHint;
  int stickerRarity = 1;
};
