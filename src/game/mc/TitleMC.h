#pragma once
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/pointer_event.h"

class Main;
class LineAtPop;

// The title clip: hero, logo, band, room and the start, privacy and LINE buttons. The title
// scene shows it; the play scene lays a second one over the finished first-launch tutorial
// and fades it in (tutorialSet, tutorialAlpha, tutorialEnd), after which it runs as the
// title does. Buttons only latch mouseFlg; _loop acts on it.
class TitleMC : public rt::Clip {
 public:
  inline static const std::string SYMBOL = "TitleMC";

  static constexpr int STEP_EMD = 0;
  static constexpr int STEP_TAIKI = 1;
  static constexpr int STEP_KESI_DELAY = 2;
  static constexpr int STEP_DELAY = 3;
  static constexpr int STEP_TUTO_DELAY = 4;
  static constexpr int STEP_TITLE_MOVE = 5;
  static constexpr int STEP_SH_DELAY = 6;

  static constexpr int MOUSE_START = 1;
  static constexpr int MOUSE_PRI = 2;
  static constexpr int MOUSE_LINE_AT = 3;

  // The logo's place in the first-launch look and before its rise.
  static constexpr double TUTORIAL_LOGO_Y = 306;
  static constexpr double LOGO_RISE = 7;

  // A title clip from the library with its buttons registered; nullptr (logged) when the
  // art is missing. This is how the title scene and the play scene make one.
  static std::shared_ptr<TitleMC> create();

  TitleMC();

  void titleTutorialSet();
  void _loop();
  void tutorialSet();
  void tutorialAlpha(int _minusFlg = 0);
  void tutorialEnd();
  void _remove();

  void onStart(const rt::PointerEvent&) { mouseFlg = MOUSE_START; }
  void onPri(const rt::PointerEvent&) { mouseFlg = MOUSE_PRI; }
  void onLineAt(const rt::PointerEvent&) { mouseFlg = MOUSE_LINE_AT; }

  int getAnimStat() const { return animStat; }
  int getSaHeight() const { return saHeight; }
  const std::shared_ptr<LineAtPop>& getLineAtPop() const { return lineAtPop; }

 private:
  void listen();
  bool tutorialFlg() const;
  int fps() const;

  Main* main = nullptr;
  int animStat = STEP_TAIKI;
  int delayCnt = 0;
  int mouseFlg = 0;
  int shStopFlg = 0;
  int saHeight = 0;
  std::shared_ptr<LineAtPop> lineAtPop;

  std::shared_ptr<rt::Clip> shMC;
  std::shared_ptr<rt::Clip> shadowMC;
  std::shared_ptr<rt::Clip> titleMC;
  std::shared_ptr<rt::Clip> obiMC;
  std::shared_ptr<rt::Clip> haikeiMC;
  std::shared_ptr<rt::Clip> whiteBackMC;
  std::shared_ptr<rt::Clip> chairMC;
  std::shared_ptr<rt::Clip> tableMC;
  std::shared_ptr<rt::Clip> windowMC;
  std::shared_ptr<rt::Clip> stageHaikeiMC;
  std::shared_ptr<rt::Clip> startBtn;
  std::shared_ptr<rt::Clip> startAnimMC;
  std::shared_ptr<rt::Clip> priBtn;
  std::shared_ptr<rt::Clip> lineAtBtn;
};
