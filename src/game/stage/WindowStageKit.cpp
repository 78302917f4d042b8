/*
 * Plans and runs the slides of a two-pane window from the frames of its four labels.
 * readWindowLabels has to come first, since the plans are made of the frames it stores. A tap then
 * passes through planWindowSlide and playWindowSlide, and windowSlideEnded is asked on each tick
 * until it returns true. These share one pair of start and end frames, so a new plan made during a
 * slide changes the frame being waited for.
 */
#include "game/stage/WindowStageKit.h"

#include "game/lib/Tutility.h"

WindowStageKit::WindowState WindowStageKit::windowState() const {
  if (windowHidariFlg == 1) return WindowState::OpenLeft;
  if (windowMigiFlg == 1) return WindowState::OpenRight;
  return WindowState::Shut;
}

// Gives 0 for an unknown label; frames count from 1, so 0 is no real position.
int WindowStageKit::windowLabelFrame(const std::string& label) const {
  if (label == "HIDARI_OPEN") return WINDOW_HIDARI_OPEN;
  if (label == "HIDARI_CLOSE") return WINDOW_HIDARI_CLOSE;
  if (label == "MIGI_OPEN") return WINDOW_MIGI_OPEN;
  if (label == "MIGI_CLOSE") return WINDOW_MIGI_CLOSE;
  return 0;
}

void WindowStageKit::readWindowLabels(const std::shared_ptr<rt::Clip>& window) {
  if (!window) return;
  const int last = window->totalFrames();
  // A label on the last frame is not seen. Should a label be reported on several visited frames,
  // the latest of them is kept.
  for (int f = 1; f < last; ++f) {
    window->gotoAndStop(f);
    const std::string label = window->currentLabel();
    if (label == "HIDARI_OPEN") WINDOW_HIDARI_OPEN = f;
    else if (label == "HIDARI_CLOSE") WINDOW_HIDARI_CLOSE = f;
    else if (label == "MIGI_OPEN") WINDOW_MIGI_OPEN = f;
    else if (label == "MIGI_CLOSE") WINDOW_MIGI_CLOSE = f;
  }
  window->gotoAndStop(1);
}

// Example: with the left side open, a tap on the right pane runs from HIDARI_CLOSE through the
// shut frame MIGI_OPEN to MIGI_CLOSE.
WindowStageKit::WindowSlide WindowStageKit::planWindowSlide(WindowPane pane) {
  WindowSlide slide;
  slide.from = windowState();
  const bool left = pane == WindowPane::Left;
  switch (slide.from) {
    case WindowState::Shut:
      slide.to = left ? WindowState::OpenLeft : WindowState::OpenRight;
      moveWindowStartFrame = left ? WINDOW_HIDARI_OPEN : WINDOW_MIGI_OPEN;
      moveWindowEndFrame = left ? WINDOW_HIDARI_CLOSE : WINDOW_MIGI_CLOSE;
      break;
    case WindowState::OpenLeft:
      // The left pane slides back; past the shut frame the right one opens when asked.
      slide.to = left ? WindowState::Shut : WindowState::OpenRight;
      moveWindowStartFrame = WINDOW_HIDARI_CLOSE;
      moveWindowEndFrame = left ? WINDOW_MIGI_OPEN : WINDOW_MIGI_CLOSE;
      break;
    case WindowState::OpenRight:
      // Closing from the right wraps past the last frame to the shut pose at the start.
      slide.to = left ? WindowState::OpenLeft : WindowState::Shut;
      moveWindowStartFrame = WINDOW_MIGI_CLOSE;
      moveWindowEndFrame = left ? WINDOW_HIDARI_CLOSE : WINDOW_HIDARI_OPEN;
      break;
  }
  // Both flags come from the one target state, so they are never both 1. From here windowState()
  // reports the target although the window has not moved; the old state survives only in
  // slide.from.
  windowHidariFlg = slide.to == WindowState::OpenLeft ? 1 : 0;
  windowMigiFlg = slide.to == WindowState::OpenRight ? 1 : 0;
  return slide;
}

void WindowStageKit::playWindowSlide(const std::shared_ptr<rt::Clip>& window) {
  if (!window) return;
  window->gotoAndStop(moveWindowStartFrame);
  Tutility::_playAllMovieClips(window);
}

bool WindowStageKit::windowSlideEnded(const std::shared_ptr<rt::Clip>& window) {
  // The match is exact, so this must be asked on every tick: once the end frame has gone by, the
  // window plays on.
  if (!window || window->currentFrame() != moveWindowEndFrame) return false;
  Tutility::_stopAllMovieClips(window);
  return true;
}
