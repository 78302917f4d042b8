/*
 * Declares a reusable card whose setSticker fills the parts bound at construction and whose
 * animEnd parks it until the next sticker.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/text_field.h"

class Main;

// One sticker card of the sticker viewer: label, title, rarity background, glow and picture.
class StickerPopWakuMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "StickerPopWakuMC";

  StickerPopWakuMC();
  // Checks no ownership: a sticker the player lacks is shown in full too.
  void setSticker(int n);
  // Parks the card off screen.
  void animEnd();
  int getStickerNo() const { return stickerNo; }
  const std::string& getStickerName() const { return stickerName; }
  void _remove();

  const std::shared_ptr<rt::Clip>& hikari() const { return hikariMC; }
  const std::shared_ptr<rt::Clip>& sitazi() const { return sitaziMC; }

 private:
  // Replaces whatever stickerMC holds with the sticker's picture, centred on its origin.
  void putPicture(int sticker);

  Main* main = nullptr;
  int stickerNo = 0;
  std::string stickerName;
  std::shared_ptr<rt::TextField> noTxt;
  std::shared_ptr<rt::TextField> nameTxt;
  std::shared_ptr<rt::Clip> sitaziMC;
  std::shared_ptr<rt::Clip> hikariMC;
  std::shared_ptr<rt::Clip> stickerMC;
  std::shared_ptr<rt::Bitmap> picture;
};
