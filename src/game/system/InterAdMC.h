#pragma once
#include "game/system/BaseInterAdMC.h"

// The overlay clip of the asset library: frame 1 the resume and scene-change look, frame 2
// the idle look; binds the placeholder and the close button inside `houchiAd`.
class InterAdMC : public BaseInterAdMC {
 public:
  explicit InterAdMC(std::string url);
  // Made from the library symbol when the library has it, then set up (_ini).
  static std::shared_ptr<InterAdMC> create(const std::string& url);

  bool startDisp() override;
  bool startHouchiDisp() override;

 private:
  // The close button and the placeholder show no press lightness.
  void noPressLook();
};
