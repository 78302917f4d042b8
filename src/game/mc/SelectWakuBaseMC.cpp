/*
 * Draws and animates one stage frame out of clips placed in its art. The slot constructors call
 * _init to find the parts and set their resting look, changeStage then binds a stage number, and
 * animStop, selectStage and notSelectStage switch the pose. Clips play on their own timelines,
 * while _loop sets the scale to match and the two check methods tell the page when a stamp or
 * unlock has ended. While useFlg is 0, the pose and animation methods return at once.
 */
#include "game/mc/SelectWakuBaseMC.h"

#include <algorithm>

#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/Tutility.h"
#include "game/main/Main.h"
#include "game/mc/SelectWakuAnim1MC.h"
#include "game/mc/SelectWakuAnim2MC.h"
#include "game/mc/SelectWakuAnim3MC.h"
#include "game/mc/SelectWakuAnim4MC.h"
#include "runtime/asset_needs.h"
#include "runtime/library.h"

namespace {

std::vector<std::string> framePaths() {
  std::vector<std::string> p = {
      "_dialogMC", "_dialogMC._commonMC", "_dialogMC._commonMC._stageNoMC", "_dialogMC._commonMC._stageNoMC._stageNoTxt",
      "_dialogMC._commonMC._stageTitleMC", "_dialogMC._commonMC._selectedWakuMC",
      "_dialogMC._commonMC._unSelectedWakuMC", "_dialogMC._commonMC._stageSamuneMC",
      "_dialogMC._commonMC._newMarkMC", "_dialogMC._commonMC._clearMarkMC", "_dialogMC._commonMC._sealMarkMC",
      "_dialogMC._commonMC._kaihoAnimMC", "_dialogMC._commonMC._kaihoAnimMC._stageSamuneMC",
      "_dialogMC._commonMC._kaihoAnimMC._stageSamuneGreyMC", "_dialogMC._commonMC._kaihoHikariMC"};
  for (int i = 1; i <= SelectWakuBaseMC::SEAL_STAGE_MAX; ++i)
    p.push_back("_dialogMC._commonMC._sealCheck" + std::to_string(i) + "MC");
  return p;
}

// The slots need the same parts, labels and sounds; only the symbol and the least timeline length
// differ.
rt::AssetNeed slotNeed(const std::string& symbol, int closedFrame) {
  return {.symbol = symbol,
          .paths = framePaths(),
          .labels = {"OPEN_START", "OPEN_END", "CLOSE_START", "_dialogMC._commonMC._newMarkMC:newmark",
                     "_dialogMC._commonMC._clearMarkMC:SE_PON"},
          .minFrames = closedFrame,
          .bitmaps = {},
          .sounds = {"SE_PON", "SE_STAGE_KAIHO"},
          .owner = "SelectWakuBaseMC"};
}

const rt::AssetNeeds kNeeds1{slotNeed(SelectWakuAnim1MC::SYMBOL, 25)};
const rt::AssetNeeds kNeeds2{slotNeed(SelectWakuAnim2MC::SYMBOL, 28)};
const rt::AssetNeeds kNeeds3{slotNeed(SelectWakuAnim3MC::SYMBOL, 31)};
const rt::AssetNeeds kNeeds4{slotNeed(SelectWakuAnim4MC::SYMBOL, 34)};

}  // namespace

// Scale for the breathing of a selected frame, read from index 1; entry 0 is filler. It climbs by
// 0.005 to 1.04 at index 9 and is back at 1 at index 17, so the wrap to index 1 does not jump.
const std::array<double, SelectWakuBaseMC::SCALE_STEPS + 1> SelectWakuBaseMC::SELECT_ANIM_SCALE_ARR = {
    1, 1, 1.005, 1.01, 1.015, 1.02, 1.025, 1.03, 1.035, 1.04, 1.035, 1.03, 1.025, 1.02, 1.015, 1.01, 1.005, 1};

// Scale by frame of the unlock clip, also from index 1: it shrinks to 0.957 at frame 11, swells to
// 1.1 at 14 and rests at 1 from 18 on.
const std::array<double, SelectWakuBaseMC::KAIHO_FRAMES + 1> SelectWakuBaseMC::KAIHO_ANIM_SCALE_ARR = {
    1,     1,     0.996, 0.991, 0.987, 0.983, 0.978, 0.974, 0.97, 0.966, 0.961, 0.957, 1.005, 1.052, 1.1, 1.075,
    1.05,  1.025, 1,     1,     1,     1,     1,     1,     1,    1,     1,     1,     1,     1,     1};

void SelectWakuBaseMC::registerClasses(rt::Library& lib) {
  lib.registerClass<SelectWakuAnim1MC>(SelectWakuAnim1MC::SYMBOL);
  lib.registerClass<SelectWakuAnim2MC>(SelectWakuAnim2MC::SYMBOL);
  lib.registerClass<SelectWakuAnim3MC>(SelectWakuAnim3MC::SYMBOL);
  lib.registerClass<SelectWakuAnim4MC>(SelectWakuAnim4MC::SYMBOL);
}

SelectWakuBaseMC::SelectWakuBaseMC() : main(Main::getInstance()) {}

SelectWakuBaseMC::~SelectWakuBaseMC() = default;

std::shared_ptr<rt::Bitmap> SelectWakuBaseMC::putCentred(const std::shared_ptr<rt::Clip>& holder,
                                                         rt::BitmapDataPtr data) {
  auto bmp = std::make_shared<rt::Bitmap>(data);
  // A bitmap draws from its top left corner, so half its size is taken off: 200 by 100 goes to
  // (-100, -50). Null data still gives an empty bitmap, and a null holder leaves the bitmap
  // unattached.
  if (data) bmp->setPosition(-data->width() / 2.0, -data->height() / 2.0);
  if (holder) {
    holder->removeChildren();
    holder->addChild(bmp);
  }
  return bmp;
}

void SelectWakuBaseMC::_init(const std::shared_ptr<rt::Clip>& dialog) {
  dialogMC = dialog;
  // Without the dialog or its common clip the part handles stay null, which is why the other
  // methods test them before use.
  if (!dialogMC) return;
  commonMC = dialogMC->find<rt::Clip>("_commonMC");
  if (!commonMC) return;
  stageNoMC = commonMC->find<rt::Clip>("_stageNoMC");
  stageNoTxt = commonMC->find<rt::TextField>("_stageNoMC._stageNoTxt");
  stageTitleMC = commonMC->find<rt::Clip>("_stageTitleMC");
  selectedWakuMC = commonMC->find<rt::Clip>("_selectedWakuMC");
  unSelectedWakuMC = commonMC->find<rt::Clip>("_unSelectedWakuMC");
  stageSamuneMC = commonMC->find<rt::Clip>("_stageSamuneMC");
  newMarkMC = commonMC->find<rt::Clip>("_newMarkMC");
  clearMarkMC = commonMC->find<rt::Clip>("_clearMarkMC");
  sealMarkMC = commonMC->find<rt::Clip>("_sealMarkMC");
  kaihoAnimMC = commonMC->find<rt::Clip>("_kaihoAnimMC");
  kaihoHikariMC = commonMC->find<rt::Clip>("_kaihoHikariMC");
  if (kaihoAnimMC) {
    kaihoSamuneMC = kaihoAnimMC->find<rt::Clip>("_stageSamuneMC");
    kaihoSamuneGreyMC = kaihoAnimMC->find<rt::Clip>("_stageSamuneGreyMC");
  }

  // Stage 1's title only fills the holder until changeStage puts in the bound stage's own.
  rt::BitmapDataPtr title1 = main && main->bitmapDataMaster ? main->bitmapDataMaster->getTitleBmp(1) : nullptr;
  titleBmp = putCentred(stageTitleMC, title1);
  for (auto* o : {selectedWakuMC.get(), newMarkMC.get(), clearMarkMC.get(), sealMarkMC.get()})
    if (o) o->setVisible(false);
  if (kaihoAnimMC) {
    kaihoAnimMC->setVisible(false);
    Tutility::toEnabled(kaihoAnimMC, false);
    // Stopped while hidden, so that the unlock has not already run by the time kaihoAnimStart
    // shows it.
    Tutility::_stopAllMovieClips(kaihoAnimMC);
  }
  kaihoSamuneBmp = putCentred(kaihoSamuneMC, nullptr);
  kaihoSamuneGreyBmp = putCentred(kaihoSamuneGreyMC, nullptr);
  if (kaihoHikariMC) kaihoHikariMC->setVisible(false);
  for (int i = 1; i <= SEAL_STAGE_MAX; ++i) {
    sealChecks[std::size_t(i)] = commonMC->find<rt::Clip>("_sealCheck" + std::to_string(i) + "MC");
    if (auto& c = sealChecks[std::size_t(i)]) c->setVisible(false);
  }
}

int SelectWakuBaseMC::stageState() const {
  // Before changeStage the stage number is 0, so a fresh frame counts as locked.
  return main && main->pro && stageNo > 0 ? main->pro->checkStageStat(stageNo) : Tables::STEP_MIKAIHO;
}

int SelectWakuBaseMC::stickerCount() const {
  if (!main || !main->_tables || stageNo < 1) return 0;
  // The frame has nine checks; more stickers than that are not shown.
  return std::clamp(main->_tables->getStickerNum(stageNo), 0, SEAL_STAGE_MAX);
}

// Relies on the order of the Tables steps: a state from STEP_NEW upwards counts as playable.
bool SelectWakuBaseMC::getIsTouch() const { return useFlg == 1 && stageState() >= Tables::STEP_NEW; }

void SelectWakuBaseMC::changeStage(int n) {
  stageNo = n;
  const int stageNum = main && main->_tables ? main->_tables->getStageNum() : 0;
  // A slot past the last stage (or a number that names no stage) stays out of use.
  if (n < 1 || n > stageNum) {
    setVisible(false);
    Tutility::toEnabled(this, false);
    // The last frame of the timeline is the closed pose. useFlg is cleared after it, and from then
    // on the page passes over this frame.
    gotoAndStop(totalFrames());
    useFlg = 0;
    return;
  }
  if (useFlg == 0) {
    // Bound again to a real stage (the share card reuses its frame).
    useFlg = 1;
    setVisible(true);
    Tutility::toEnabled(this, true);
  }
  BitmapDataMaster* bdm = main ? main->bitmapDataMaster.get() : nullptr;
  titleBmp = putCentred(stageTitleMC, bdm ? bdm->getTitleBmp(n) : nullptr);
  // Grey until the stage can be played; the unlock animation turns it to colour.
  const bool playable = stageState() >= Tables::STEP_NEW;
  samuneBmp = putCentred(stageSamuneMC, bdm ? (playable ? bdm->getStageBmp(n) : bdm->getStageGreyBmp(n)) : nullptr);

  const int stickers = stickerCount();
  for (int k = 1; k <= stickers; ++k) {
    auto& c = sealChecks[std::size_t(k)];
    if (!c) continue;
    c->setVisible(true);
    const bool owned = main && main->pro && main->pro->getStickerStatLocal(n, k) >= Tables::STICKER_STEP_KAIHO;
    // Frame 2 of a check is the owned look, frame 1 the one still to be earned.
    c->gotoAndStop(owned ? 2 : 1);
  }
  if (sealMarkMC) sealMarkMC->setVisible(true);
  if (clearMarkMC && main && main->_tables)
    clearMarkMC->setPosition(main->_tables->getClearPosX(n), main->_tables->getClearPosY(n));
  // Comes last because it poses the frame from the new stageNo and would return at once if useFlg
  // were still 0.
  animStop();
}

void SelectWakuBaseMC::animStop() {
  if (useFlg == 0) return;
  // Everything is halted first and the new mark started afterwards; the other way round, the mark
  // would be stopped again.
  Tutility::_stopAllMovieClips(this);
  gotoAndStop("OPEN_END");
  if (stageState() == Tables::STEP_NEW) newMarkAnimPlay();
  notSelectStage();
}

void SelectWakuBaseMC::popOpen() {
  if (useFlg == 0) return;
  // The frame is not told when this ends; the page watches slot 1 for the label OPEN_END.
  gotoAndPlay("OPEN_START");
}

void SelectWakuBaseMC::popClose() {
  if (useFlg == 0) return;
  gotoAndPlay("CLOSE_START");
}

void SelectWakuBaseMC::newMarkAnimPlay() {
  if (useFlg == 0 || !newMarkMC) return;
  newMarkMC->setVisible(true);
  newMarkMC->gotoAndPlay("newmark");
}

void SelectWakuBaseMC::newMarkAnimStop() {
  if (useFlg == 0 || !newMarkMC) return;
  // Only rewinds the mark; its visibility is left as it was.
  newMarkMC->gotoAndStop(1);
}

void SelectWakuBaseMC::clearMarkAnimPlay() {
  if (useFlg == 0 || !clearMarkMC) return;
  clearMarkMC->gotoAndPlay(2);
}

void SelectWakuBaseMC::clearMarkAnimStop() {
  if (useFlg == 0 || !clearMarkMC) return;
  clearMarkMC->setVisible(true);
  // The last frame shows the finished stamp, the same frame that checkClearMartAnimEnd takes as
  // the end.
  clearMarkMC->gotoAndStop(clearMarkMC->totalFrames());
}

bool SelectWakuBaseMC::checkClearMartAnimEnd() {
  // A frame out of use or without a stamp reports the end at once, so the page never waits on it.
  if (useFlg == 0) return true;
  if (kaihoAnimFlg) {
    // While a stamp is awaited the page returns before stepping its frames, so a running unlock is
    // stepped from here.
    _loop();
    return kaihoAnimFlg == 0;
  }
  if (!clearMarkMC) return true;
  if (clearMarkMC->currentLabel() == "SE_PON" && main && main->soundMaster) main->soundMaster->playSE("SE_PON");
  return clearMarkMC->currentFrame() >= clearMarkMC->totalFrames();
}

void SelectWakuBaseMC::kaihoAnimStart() {
  if (useFlg == 0) return;
  // From here until _loop clears it, this flag also keeps the page's wakuAllStop from resetting
  // the frame.
  kaihoAnimFlg = 1;
  if (kaihoAnimMC) {
    kaihoAnimMC->setVisible(true);
    Tutility::_playAllMovieClips(kaihoAnimMC);
  }
  if (kaihoHikariMC) {
    kaihoHikariMC->setVisible(true);
    Tutility::_playAllMovieClips(kaihoHikariMC);
  }
  Tutility::_playAllMovieClips(newMarkMC);

  BitmapDataMaster* bdm = main ? main->bitmapDataMaster.get() : nullptr;
  rt::BitmapDataPtr colour = bdm ? bdm->getStageBmp(stageNo) : nullptr;
  kaihoSamuneBmp = putCentred(kaihoSamuneMC, colour);
  kaihoSamuneGreyBmp = putCentred(kaihoSamuneGreyMC, bdm ? bdm->getStageGreyBmp(stageNo) : nullptr);
  // The ordinary thumbnail turns to colour right away, while the unlock clip holds its own grey
  // and colour pair. They share the image data but not the bitmap object, as putCentred makes a
  // new one for each holder.
  samuneBmp = putCentred(stageSamuneMC, colour);

  // The breathing is switched off because it writes the same scale, and because its early return
  // in _loop would hold up the unlock.
  selectAnimFlg = 0;
  scaleAnimIdx = 1;
  setScale(1);
  if (main && main->soundMaster) main->soundMaster->playSE("SE_STAGE_KAIHO");
}

// Also true before any unlock has begun, so it means something only after kaihoAnimStart. Unlike
// the stamp check it is false for a frame out of use; the page records only slots in use.
bool SelectWakuBaseMC::checkKaihoMarkAnimEnd() const { return useFlg == 1 && kaihoAnimFlg == 0; }

void SelectWakuBaseMC::selectStage() {
  if (useFlg == 0) return;
  // Frame 2 is the selected look of both the dialog and the number plate; notSelectStage goes back
  // to frame 1.
  if (dialogMC) dialogMC->gotoAndStop(2);
  if (stageNoMC) stageNoMC->gotoAndStop(2);
  if (stageNoTxt) stageNoTxt->setText(std::to_string(stageNo));
  if (stageTitleMC) stageTitleMC->setVisible(true);
  if (selectedWakuMC) selectedWakuMC->setVisible(true);
  if (unSelectedWakuMC) unSelectedWakuMC->setVisible(false);
  selectAnimFlg = 1;
  scaleAnimIdx = 1;
  setScale(1);
  // The sticker checks and their mark give way while the title is shown.
  showChecks(false);
  // Freezes the mark that animStop set playing just before, when the page reset its frames.
  if (newMarkMC) newMarkMC->gotoAndStop("newmark");
}

void SelectWakuBaseMC::notSelectStage() {
  if (useFlg == 0) return;
  if (dialogMC) dialogMC->gotoAndStop(1);
  if (stageNoMC) stageNoMC->gotoAndStop(1);
  if (stageNoTxt) stageNoTxt->setText(std::to_string(stageNo));
  if (stageTitleMC) stageTitleMC->setVisible(false);
  if (selectedWakuMC) selectedWakuMC->setVisible(false);
  if (unSelectedWakuMC) unSelectedWakuMC->setVisible(true);
  selectAnimFlg = 0;
  scaleAnimIdx = 1;
  // A frame left in mid-breath, say at 1.03, would otherwise keep that size.
  setScale(1);
  showChecks(true);
}

void SelectWakuBaseMC::showChecks(bool shown) {
  const int stickers = shown ? stickerCount() : 0;
  for (int k = 1; k <= SEAL_STAGE_MAX; ++k)
    if (auto& c = sealChecks[std::size_t(k)]) {
      // Hiding reaches all nine checks, while showing stops at the stage's sticker count: with 4
      // stickers, only checks 1 to 4 are turned on.
      if (!shown) c->setVisible(false);
      else if (k <= stickers) c->setVisible(true);
    }
  if (sealMarkMC) sealMarkMC->setVisible(shown);
}

// Called without an argument the scale is 0, which means normal size, as does any negative value.
void SelectWakuBaseMC::scaleChange(double scale) { setScale(scale > 0 ? scale : 1); }

void SelectWakuBaseMC::_loop() {
  if (useFlg == 0) return;
  if (selectAnimFlg == 1) {
    // The breathing waits while the frame opens or closes.
    if (isPlaying()) return;
    // The index moves before it is read: from 1 the first turn uses entry 2, 1.005, and after 17
    // it wraps to 1, giving a cycle of 17 turns.
    if (++scaleAnimIdx > SCALE_STEPS) scaleAnimIdx = 1;
    setScale(SELECT_ANIM_SCALE_ARR[std::size_t(scaleAnimIdx)]);
  }
  if (kaihoAnimFlg == 1) {
    // Clamped to the table: frame 14 reads 1.1, and a clip longer than 30 frames stays on the last
    // entry, 1. Without the clip the scale is 1 and the unlock ends in the same turn.
    const int f = kaihoAnimMC ? std::clamp(kaihoAnimMC->currentFrame(), 1, KAIHO_FRAMES) : KAIHO_FRAMES;
    setScale(KAIHO_ANIM_SCALE_ARR[std::size_t(f)]);
    // The end is taken from the clip's real length rather than from KAIHO_FRAMES.
    if (!kaihoAnimMC || kaihoAnimMC->currentFrame() >= kaihoAnimMC->totalFrames()) kaihoAnimFlg = 0;
  }
}

void SelectWakuBaseMC::_remove() {
  // Stopping and emptying the holders needs the handles, so both happen before the resets.
  // Afterwards the part handles are null and the methods skip them, though useFlg and stageNo keep
  // their values.
  Tutility::_stopAllMovieClips(this);
  for (auto* h : {stageTitleMC.get(), stageSamuneMC.get(), kaihoSamuneMC.get(), kaihoSamuneGreyMC.get()})
    if (h) h->removeChildren();
  titleBmp.reset();
  samuneBmp.reset();
  kaihoSamuneBmp.reset();
  kaihoSamuneGreyBmp.reset();
  dialogMC.reset();
  commonMC.reset();
  stageNoMC.reset();
  stageNoTxt.reset();
  stageTitleMC.reset();
  selectedWakuMC.reset();
  unSelectedWakuMC.reset();
  stageSamuneMC.reset();
  newMarkMC.reset();
  clearMarkMC.reset();
  sealMarkMC.reset();
  sealChecks = {};
  kaihoAnimMC.reset();
  kaihoSamuneMC.reset();
  kaihoSamuneGreyMC.reset();
  kaihoHikariMC.reset();
  selectAnimFlg = 0;
  kaihoAnimFlg = 0;
}
