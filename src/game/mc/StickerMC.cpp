/*
 * Fills one album card from the sticker tables and the state that Pro keeps for the sticker. The
 * constructor finds the parts and leaves the glow hidden and stopped; setNo then chooses the open
 * or closed frame, the picture and the glow. The state is read only in setNo, so a sticker gained
 * later does not change a card already bound.
 */
#include "game/mc/StickerMC.h"

#include <algorithm>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StickerMC::SYMBOL,
    .paths = {"_wakuOpneMC", "_wakuCloseMC", "_hikariMC", "_stickerMC", "_noTxt"},
    .labels = {},
    .bitmaps = {},
    .sounds = {},
    .owner = "StickerMC",
}};

// The frames carry one look per rarity; a stored or table value outside them shows the
// nearest one.
int rarityFrame(int rarity) { return std::clamp(rarity, 1, StickerMC::RARITY_MAX); }
}  // namespace

StickerMC::StickerMC() : main(Main::getInstance()) {
  wakuOpneMC = find<rt::Clip>("_wakuOpneMC");
  wakuCloseMC = find<rt::Clip>("_wakuCloseMC");
  _hikariMC = find<rt::Clip>("_hikariMC");
  _stickerMC = find<rt::Clip>("_stickerMC");
  _noTxt = find<rt::TextField>("_noTxt");
  if (_hikariMC) {
    _hikariMC->setVisible(false);
    Tutility::toEnabled(_hikariMC, false);
    Tutility::_stopAllMovieClips(_hikariMC);
  }
  Tutility::toEnabled(_stickerMC, false);
  if (_noTxt) _noTxt->setMouseEnabled(false);
}

void StickerMC::setNo(int n) {
  stickerNo = n;
  if (_noTxt) _noTxt->setText(Pro::hoseiStickerNo(n));
  // Without the tables a newly made card keeps rarity 1, which selects frame 1 and no glow.
  if (main && main->_tables) {
    stickerName = main->_tables->getStickerName(n);
    stickerHint = main->_tables->getStickerHint(n);
    stickerRarity = main->_tables->getStickerRarity(n);
  }
  const int frame = rarityFrame(stickerRarity);
  for (auto& w : {wakuOpneMC, wakuCloseMC}) {
    if (!w) continue;
    // A second limit, for clips with fewer frames than rarities: rarity 3 on a two-frame clip
    // shows frame 2.
    w->gotoAndStop(std::min(frame, w->totalFrames()));
    w->setVisible(false);
  }
  const int state = main && main->pro ? main->pro->getStickerStat(n) : 0;
  if (state >= Tables::STICKER_STEP_KAIHO) {
    if (wakuOpneMC) wakuOpneMC->setVisible(true);
    if (_stickerMC) {
      _stickerMC->removeChildren();
      _stickerMC->setVisible(true);
      // A picture missing from the library leaves the open frame empty.
      auto data = main && main->bitmapDataMaster ? main->bitmapDataMaster->getStickerBmp(n) : nullptr;
      stickerBmp = std::make_shared<rt::Bitmap>(data);
      stickerBmp->setName("_stickerBmp");
      // Puts the picture's centre on the holder's origin, so scaleChange shrinks it about its
      // middle: 120 by 80 goes to (-60, -40).
      if (data) stickerBmp->setPosition(-data->width() / 2.0, -data->height() / 2.0);
      _stickerMC->addChild(stickerBmp);
    }
  } else {
    if (wakuCloseMC) wakuCloseMC->setVisible(true);
    if (_stickerMC) _stickerMC->setVisible(false);
  }
  // Tests rarity alone, so a closed card of rarity 2 glows as well.
  if (stickerRarity > 1 && _hikariMC) {
    _hikariMC->setVisible(true);
    Tutility::_playAllMovieClips(_hikariMC);
  }
}

void StickerMC::scaleChange(double s) {
  for (auto& c : {_stickerMC, wakuOpneMC, wakuCloseMC})
    if (c) c->setScale(s);
}

void StickerMC::_remove() {
  // The picture is detached while the holder can still be reached.
  if (_stickerMC) _stickerMC->removeChildren();
  stickerBmp.reset();
  wakuOpneMC.reset();
  wakuCloseMC.reset();
  _hikariMC.reset();
  _stickerMC.reset();
  _noTxt.reset();
  main = nullptr;
  removeChildren();
}
