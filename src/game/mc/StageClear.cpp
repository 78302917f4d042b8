/*
 * Runs the CLEAR panel. The constructor hands four parts to the base setters and keeps the two
 * stars itself, hidden and stopped. startTitleLogoAnim then plays the result sound and sets title,
 * effect clip and stars going, after which soundLabelCheck watches the effect clip for its sound
 * label. Missing parts are skipped throughout.
 */
#include "game/mc/StageClear.h"

#include "game/lib/SoundMaster.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = StageClear::SYMBOL,
    .paths = {"_titleMC", "_shMC", "_adwakuMC", "_hanamaruMC", "_starLeftMC", "_starRightMC", "_stickerWakuMC",
              "_stickerWakuMC._newMarkMC", "_stickerWakuMC._stickerMC", "_stickerWakuMC._wakuOpneMC",
              "_stickerWakuMC._hikariMC", "_stickerWakuMC._stickerNumMC", "_stickerWakuMC._stickerNumMC._numTxt",
              "_shareBtn", "_lineAtBtn", "_retryBtn", "_stageBtn", "_nextBtn"},
    .labels = {"_hanamaruMC:SE_PON", "_stickerWakuMC._newMarkMC:newmark"},
    .minFrames = 1,
    .bitmaps = {},
    .sounds = {"SE_RESULT_CLEAR", "SE_PON"},
    .owner = "StageClear",
}};

// Shared by btnVisible and sinsaMode, so a button listed here is both revealed and shifted.
const char* const kButtons[] = {"_shareBtn", "_lineAtBtn", "_retryBtn", "_stageBtn", "_nextBtn"};
}  // namespace

StageClear::StageClear() {
  setTitle(find<rt::Clip>("_titleMC"));
  setSh(find<rt::Clip>("_shMC"));
  setAdWaku(find<rt::Clip>("_adwakuMC"));
  setEffect(find<rt::Clip>("_hanamaruMC"));
  starLeftMC = find<rt::Clip>("_starLeftMC");
  starRightMC = find<rt::Clip>("_starRightMC");
  for (auto& s : {starLeftMC, starRightMC}) {
    if (!s) continue;
    s->setVisible(false);
    Tutility::_stopAllMovieClips(s);
  }
}

void StageClear::startTitleLogoAnim(const std::string&) {
  if (main && main->soundMaster) main->soundMaster->playSE("SE_RESULT_CLEAR");
  for (auto& c : {titleMC, effectMC}) {
    if (!c) continue;
    c->setVisible(true);
    // Going back to frame 2 before playing makes a second call start over instead of resuming; a
    // one-frame clip has no frame 2 to go to.
    if (c->totalFrames() >= 2) c->gotoAndStop(2);
    Tutility::_playAllMovieClips(c);
  }
  for (auto& s : {starLeftMC, starRightMC}) {
    if (!s) continue;
    s->setVisible(true);
    if (s->totalFrames() >= 2) s->gotoAndPlay(2);
  }
}

// Keeps no record of having played: two calls while the label is current sound the cue twice.
void StageClear::soundLabelCheck() {
  if (effectMC && effectMC->currentLabel() == "SE_PON" && main && main->soundMaster)
    main->soundMaster->playSE("SE_PON");
}

void StageClear::btnVisible() {
  for (const char* b : kButtons)
    if (auto p = findPath(b)) p->setVisible(true);
}

void StageClear::sinsaMode() {
  StageResultBase::sinsaMode();
  moveY("_titleMC", 184);
  moveY("_shMC", 194);
  moveY("_starLeftMC", 184);
  moveY("_starRightMC", 184);
  moveY("_hanamaruMC", 184);
  moveY("_stickerWakuMC", 279);
  for (const char* b : kButtons) moveY(b, -252);
}
