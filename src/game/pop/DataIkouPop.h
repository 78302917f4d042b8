#pragma once
#include <memory>

// The save-transfer dialog: shown on top of everything after every scene switch while a
// sent save waits to be picked up.
class DataIkouPop {
 public:
  // Makes the dialog on first use and puts it on top of the root display.
  static void show();
  // Takes the dialog off the display and drops its touch handlers (nothing when not shown).
  static void close();

  // 1 while the dialog is on the display.
  static int showFlg;
};
