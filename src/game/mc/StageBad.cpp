/*
 * Binds the parts of the BAD panel, runs its ending animation, reveals three buttons and re-places
 * the layout for running without the ad frame. The base setters leave the effect clip stopped
 * until startTitleLogoAnim plays it. No title is ever handed to the base, so titleClip() stays
 * null here.
 */
#include "game/mc/StageBad.h"

#include "game/lib/Tutility.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StageBad::SYMBOL,
    .paths = {"_shMC", "_adwakuMC", "_effectMC", "_siroObiMC", "_stickerWakuMC", "_stickerWakuMC._newMarkMC",
              "_stickerWakuMC._stickerMC", "_stickerWakuMC._wakuOpneMC", "_stickerWakuMC._hikariMC",
              "_stickerWakuMC._stickerNumMC", "_stickerWakuMC._stickerNumMC._numTxt", "_hintBtn", "_retryBtn",
              "_stageBtn"},
    .labels = {"_stickerWakuMC._newMarkMC:newmark"},
    .minFrames = 1,
    .bitmaps = {},
    .sounds = {},
    .owner = "StageBad",
}};

const char* const kButtons[] = {"_hintBtn", "_retryBtn", "_stageBtn"};
}  // namespace

StageBad::StageBad() {
  setSh(find<rt::Clip>("_shMC"));
  setAdWaku(find<rt::Clip>("_adwakuMC"));
  setEffect(find<rt::Clip>("_effectMC"));
}

void StageBad::startTitleLogoAnim(const std::string&) {
  if (!effectMC) return;
  effectMC->setVisible(true);
  if (effectMC->totalFrames() >= 2) effectMC->gotoAndStop(2);
  Tutility::_playAllMovieClips(effectMC);
}

void StageBad::btnVisible() {
  for (const char* b : kButtons)
    if (auto p = findPath(b)) p->setVisible(true);
}

// The shifts add to each part's current y, so this must run only once per panel; nothing here
// restores the old layout.
void StageBad::sinsaMode() {
  StageResultBase::sinsaMode();
  moveY("_shMC", 79);
  moveY("_effectMC", 93);
  moveY("_stickerWakuMC", 279);
  moveY("_siroObiMC", -253);
  for (const char* b : kButtons) moveY(b, -253);
}
