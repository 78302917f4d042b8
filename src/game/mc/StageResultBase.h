#pragma once
#include <memory>
#include <string>

#include "runtime/clip.h"

class Main;

// A result panel: the clip the result screen puts into its dialog. It binds the placed parts,
// puts them in their first state and gives the screen the title animation, the sound cue of
// its effect clip, the reveal of its buttons and the layout without the ad frame.
class StageResultBase : public rt::Clip {
 public:
  StageResultBase();
  ~StageResultBase() override;

  virtual void startTitleLogoAnim(const std::string& stageTag) {}
  virtual void soundLabelCheck() {}
  virtual void btnVisible() {}
  // Laid out without the ad frame (vetting mode and desktop runs).
  virtual void sinsaMode();
  virtual void _remove();

  const std::shared_ptr<rt::Clip>& titleClip() const { return titleMC; }
  const std::shared_ptr<rt::Clip>& shClip() const { return shMC; }
  const std::shared_ptr<rt::Clip>& adWakuClip() const { return adWakuMC; }
  const std::shared_ptr<rt::Clip>& effectClip() const { return effectMC; }

 protected:
  void setTitle(const std::shared_ptr<rt::Clip>& mc);
  void setSh(const std::shared_ptr<rt::Clip>& mc);
  void setAdWaku(const std::shared_ptr<rt::Clip>& mc);
  void setEffect(const std::shared_ptr<rt::Clip>& mc);
  // Moves a placed part down by dy (negative: up); a missing part is skipped.
  void moveY(const std::string& part, double dy);

  Main* main = nullptr;
  std::shared_ptr<rt::Clip> titleMC;
  std::shared_ptr<rt::Clip> shMC;
  std::shared_ptr<rt::Clip> adWakuMC;
  std::shared_ptr<rt::Clip> effectMC;
};
