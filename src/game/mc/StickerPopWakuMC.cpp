/*
 * Shows one sticker at a time, refilled in place by setSticker. A new binding replaces the texts,
 * background frame, glow and picture, so the same card can be reused for another number. animEnd
 * hides the card and moves it to x 2000; setSticker makes it visible again but leaves x alone, so
 * whoever reuses it must also place it.
 */
#include "game/mc/StickerPopWakuMC.h"

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StickerPopWakuMC::SYMBOL,
    .paths = {"_noTxt", "_nameTxt", "_sitaziMC", "_hikariMC", "_stickerMC"},
    .labels = {},
    .minFrames = 1,
    .bitmaps = {},
    .sounds = {},
    .owner = "StickerPopWakuMC",
}};
}  // namespace

StickerPopWakuMC::StickerPopWakuMC() : main(Main::getInstance()) {
  noTxt = find<rt::TextField>("_noTxt");
  nameTxt = find<rt::TextField>("_nameTxt");
  sitaziMC = find<rt::Clip>("_sitaziMC");
  hikariMC = find<rt::Clip>("_hikariMC");
  stickerMC = find<rt::Clip>("_stickerMC");
  // The casts give the braced list one element type, as text fields and clips differ.
  for (auto p : {std::shared_ptr<rt::DisplayObject>(noTxt), std::shared_ptr<rt::DisplayObject>(nameTxt),
                 std::shared_ptr<rt::DisplayObject>(stickerMC)})
    if (p) Tutility::toEnabled(p, false);
  if (hikariMC) {
    hikariMC->setVisible(false);
    Tutility::_stopAllMovieClips(hikariMC);
  }
  // Sticker 1 stands in until the card is bound.
  putPicture(1);
}

void StickerPopWakuMC::putPicture(int sticker) {
  if (!stickerMC) return;
  stickerMC->removeChildren();
  rt::BitmapDataPtr data;
  if (main && main->bitmapDataMaster) data = main->bitmapDataMaster->getStickerBmp(sticker);
  // An empty bitmap stands for a missing picture so that the size can be read below: 0 by 0 lands
  // at the origin, 200 by 100 at (-100, -50).
  if (!data) data = std::make_shared<rt::BitmapData>(0, 0);
  picture = std::make_shared<rt::Bitmap>(data);
  picture->setPosition(-data->width() / 2.0, -data->height() / 2.0);
  stickerMC->addChild(picture);
}

void StickerPopWakuMC::setSticker(int n) {
  setVisible(true);
  stickerNo = n;
  Tables* t = main ? main->_tables.get() : nullptr;
  stickerName = t ? t->getStickerName(n) : "";
  if (nameTxt) nameTxt->setText(stickerName);
  if (noTxt) noTxt->setText(Pro::hoseiStickerNo(n));
  int rarity = t ? t->getStickerRarity(n) : 1;
  // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when it lies
  // below the lower one. Rarity 5 on three frames shows frame 3.
  if (sitaziMC) sitaziMC->gotoAndStop(std::clamp(rarity, 1, std::max(1, sitaziMC->totalFrames())));
  if (hikariMC) {
    hikariMC->setVisible(rarity > 1);
    if (rarity > 1)
      Tutility::_playAllMovieClips(hikariMC);
    else
      Tutility::_stopAllMovieClips(hikariMC);
  }
  putPicture(n);
}

void StickerPopWakuMC::animEnd() {
  setVisible(false);
  setX(2000);
  if (hikariMC) {
    hikariMC->setVisible(false);
    Tutility::_stopAllMovieClips(hikariMC);
  }
}

void StickerPopWakuMC::_remove() {
  if (stickerMC && picture) stickerMC->removeChild(picture.get());
  picture.reset();
  noTxt.reset();
  nameTxt.reset();
  sitaziMC.reset();
  hikariMC.reset();
  stickerMC.reset();
  removeChildren();
}
