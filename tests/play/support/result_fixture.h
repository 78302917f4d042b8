#pragma once
// The play scene on a whole game for the result screen and its popups: the test game with a
// stage table of 30 test rows (tile layouts, hint counts, stickers) and the test stage's
// ending pictures; the test stage plays every tag of that table.
#include "support/play_fixture.h"

namespace resulttest {

namespace fs = std::filesystem;
using playtest::PlayTestStage;

class PlayGame : public playtest::PlayGame {
 public:
  PlayGame()
      : playtest::PlayGame({.dataSet = "result",
                            .extraLibrary = "library-result",
                            .extraTags = {"TWOTILE", "THREETILE", "VERT", "VERTONE", "NOHINT", "ONEHINT", "YUENTI",
                                          "CEMETERY", "LAST", "FILLER"}}) {}
};

}  // namespace resulttest
