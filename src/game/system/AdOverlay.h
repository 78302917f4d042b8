#pragma once

// What the ad manager needs of its two own-app overlays (the full-screen promotion and the
// app wall): start, whether the web page half is up, and close. The overlays themselves are
// web views; where the platform has none, the manager simply holds none.
class AdOverlay {
 public:
  virtual ~AdOverlay() = default;
  virtual void _start() = 0;
  // True while the overlay's page half is started.
  virtual bool isStarted() const = 0;
  // Closes a shown overlay (it calls the root's closing hook, which resumes the slots).
  virtual void closeShown() = 0;
  // Takes the overlay off the display if it is on it.
  virtual void detach() = 0;
};
