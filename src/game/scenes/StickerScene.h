#pragma once
#include "game/system/IFScene.h"

// The sticker album. For now a plain screen that shows its name, so the scene switcher runs
// with the real class.
class StickerScene : public IFScene {
 public:
  static constexpr const char* CLASS_NAME = "StickerScene";
  StickerScene();
  std::string className() const override { return CLASS_NAME; }

  void _start() override;
  void play_loop() override;
  void _remove() override;
  void _delete() override;
  void _taiki() override;
  void _fukki() override;
  void _chudan() override;
  void _active() override;

  // Frames this scene has run its per-frame work.
  int loopCount = 0;
};
