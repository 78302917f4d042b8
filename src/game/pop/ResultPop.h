#pragma once
#include <string>

#include "runtime/clip.h"

// The result screen after an ending. The play scene makes it on the ending's frame, steps it
// every frame from then on and opens it one second of frames later. Its panels, buttons and
// sticker frame come with the result screen's own work; this holds what the play scene
// drives.
class ResultPop : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "ResultPop";

  ResultPop();

  // Takes the ending; the stickers got in this play go with it.
  void _set(const std::string& tag);
  void _open();
  // One step; the result screen answers nothing, it always takes the frame.
  void _loop() {}
  // Given to the popups opened above the result screen.
  void closeCallBack() {}
  void _remove();

  // 1 hint popup, 2 share of the ending, 100 + n share of sticker n.
  int openFlg = 0;
  // Above 0 once the screen has opened.
  int resultStartFlg = 0;
  std::string endTag;
};
