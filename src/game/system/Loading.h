#pragma once
#include "runtime/clip.h"

// The scene curtain of the asset library (18 frames; child `_in` with the plain curtain on
// frame 1 and the interstitial one on frame 2). Frames 2 to 10 close it, 11 holds, 12 to 18
// open it; at 18 it takes itself off the display.
class Loading : public rt::Clip {
 public:
  static constexpr const char* SYMBOL = "Loading";
  Loading();
  // Makes the curtain from the library (binding the symbol to this class). A library
  // without the symbol gets a plain one so the switch still runs (logged once).
  static std::shared_ptr<Loading> create(rt::Library& library);
  // The child `_in`, when present.
  std::shared_ptr<rt::Clip> inClip() const;
};
