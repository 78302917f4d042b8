/*
 * Shows a photo in a popup and passes it on for sharing with a prepared text. _open stores the
 * photo, tile and text; the buttons latch a code that _loop acts on; and the end of the close
 * animation hands the tile to the owner's callback.
 */
#include "game/pop/CameraPop.h"

#include "game/lib/Pro.h"
#include "game/lib/Tables.h"
#include "game/main/Main.h"
#include "game/pop/SharePop.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyShare.h"
#include "runtime/asset_needs.h"
#include "runtime/text_field.h"

namespace {
const rt::AssetNeeds kNeeds{{
    .symbol = CameraPop::SYMBOL,
    .paths = {"_dialogMC", "_dialogMC._photoMC", "_dialogMC._shareBtn", "_dialogMC._closeBtn", "_dialogMC.shareTxt"},
    .labels = {"POP_OPEN", "POP_CLOSE"},
    .minFrames = BasePop::FRAME_END,
    .bitmaps = {},
    .sounds = {"SE_BUTTON", "SE_CAMERA"},
    .owner = "CameraPop",
}};
}  // namespace

CameraPop::CameraPop() {
  setVisible(false);
  dialogMC = find<rt::Clip>("_dialogMC");
  photoMC = find<rt::Clip>("_dialogMC._photoMC");
  shareBtn = findPath("_dialogMC._shareBtn");
  // An empty 0 by 0 bitmap stands in until _open supplies a photo.
  photoBmp = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(0, 0));
  if (photoMC) photoMC->addChild(photoBmp);
  if (shareBtn && main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(shareBtn, latch(BTN_SHARE), 0.9);
  addCloseButton(findPath("_dialogMC._closeBtn"), latch(BTN_CLOSE), 0.9);
}

std::string CameraPop::shareText(int stageNo) {
  // The same text as a share of the stage.
  return SharePop::stageText(stageNo);
}

void CameraPop::_open(const rt::BitmapDataPtr& p, int tile) {
  // Does nothing if the popup is already open, but the photo, tile and text below are replaced
  // even then.
  openCommon();
  tileNo = tile;
  photo = p;
  if (photoBmp) {
    photoBmp->setBitmapData(p ? p : std::make_shared<rt::BitmapData>(0, 0));
    // Puts the photo's centre on the origin of photoMC: 400 by 300 goes to (-200, -150). A null
    // photo goes to (0, 0).
    photoBmp->setPosition(-(p ? p->width() : 0) / 2.0, -(p ? p->height() : 0) / 2.0);
  }
  int stageNo = main && main->pro ? main->pro->getStageSelectNo() : 0;
  shareStr = shareText(stageNo);
  if (auto t = find<rt::TextField>("_dialogMC.shareTxt")) t->setText(shareStr);
}

bool CameraPop::_loop() {
  if (stat == 0) return false;
  int code = btnFlg;
  // Cleared as it is read, so one press closes or shares once.
  btnFlg = 0;
  if (code == BTN_CLOSE) {
    closeCommon();
  } else if (code == BTN_SHARE) {
    // Sharing goes on during the popup's animation too.
    if (main) main->runtime().trace().event("camera.share", {{"tile", std::to_string(tileNo)}});
    if (main && main->myShare) main->myShare->shareStrImage(shareStr, photo);
  }
  return true;
}

void CameraPop::frameEnd() {
  // The base callback is not called here; tileCallBack takes its place. It is copied before the
  // call, so it may replace itself.
  frameEndCommon();
  if (auto fn = tileCallBack) fn(tileNo);
}

void CameraPop::_remove() {
  // Has to come before BasePop::_remove, which sets main to null.
  if (shareBtn && main && main->buttonManager) main->buttonManager->removeEventListenerAll(shareBtn);
  shareBtn.reset();
  dialogMC.reset();
  if (photoBmp) {
    photoBmp->setBitmapData(std::make_shared<rt::BitmapData>(0, 0));
    if (photoMC) photoMC->removeChild(photoBmp.get());
  }
  photoBmp.reset();
  photoMC.reset();
  photo.reset();
  tileCallBack = nullptr;
  BasePop::_remove();
}
