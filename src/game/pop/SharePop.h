#pragma once
#include <string>

#include "game/pop/BasePop.h"

// The share dialog, opened over the menu or the result screen. The card it draws and the
// share sheet come with the share card's own work; this is what the play scene drives.
class SharePop : public BasePop {
 public:
  inline static const std::string SYMBOL = "SharePop";

  SharePop();
  void _open() { openCommon(); }
  // The share dialog's step answers nothing to its owner: it never takes the frame.
  bool _loop() override;
  void setResult(int stageNo, const std::string& tag) {
    shareStageNo = stageNo;
    shareTag = tag;
  }
  void setStage(int stageNo) {
    shareStageNo = stageNo;
    shareTag.clear();
  }
  void setSticker(int stickerNo) { shareStickerNo = stickerNo; }

  int shareStageNo = 0;
  int shareStickerNo = 0;
  std::string shareTag;
};
