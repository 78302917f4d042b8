/*
 * Shows, hides and writes the dot's number and jumps its timeline between the highlight and rest
 * labels.
 */
#include "game/mc/PageDotMC.h"

#include "runtime/asset_needs.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = PageDotMC::SYMBOL,
    .paths = {"_suziMC", "_suziMC.suziTxt"},
    .labels = {"ANIM_START", "ANIM_END"},
    .minFrames = 21,
    .bitmaps = {},
    .sounds = {"SE_BUTTON"},
    .owner = "PageDotMC",
}};
}  // namespace

PageDotMC::PageDotMC() {
  suziMC = find<rt::Clip>("_suziMC");
  // The text field sits inside the number clip, so without that clip both handles stay null and
  // the number methods do nothing.
  if (suziMC) suziTxt = suziMC->find<rt::TextField>("suziTxt");
}

void PageDotMC::setNumber(int p) {
  if (suziTxt) suziTxt->setText(std::to_string(p));
}

void PageDotMC::showNumber(bool shown) {
  if (suziMC) suziMC->setVisible(shown);
}

bool PageDotMC::numberShown() const { return suziMC && suziMC->visible(); }

void PageDotMC::animStart() {
  showNumber(true);
  gotoAndPlay("ANIM_START");
}

void PageDotMC::animEnd() {
  showNumber(false);
  gotoAndStop("ANIM_END");
}
