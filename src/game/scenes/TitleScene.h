#pragma once
#include <memory>

#include "game/system/IFScene.h"

class TitleMC;
namespace rt {
class TextField;
}

// The title screen: the title clip does everything visible; the scene starts the own-app
// promotion once a run, refreshes the banner and rectangle slots, picks the look (first
// launch or later) and the music, and ticks the title clip.
class TitleScene : public IFScene {
 public:
  static constexpr const char* CLASS_NAME = "TitleScene";
  TitleScene();
  std::string className() const override { return CLASS_NAME; }

  void _start() override;
  void play_loop() override;
  void _remove() override;
  void _delete() override;

  const std::shared_ptr<TitleMC>& getTitleMC() const { return titleMC; }

  // The layout's parts.
  std::shared_ptr<TitleMC> _titleMC;
  std::shared_ptr<rt::TextField> _testTxt;

 private:
  std::shared_ptr<TitleMC> titleMC;
};
