#pragma once
#include <string>

#include "game/mc/SelectWakuBaseMC.h"

// Slot 1 of a select page: a stage frame whose own timeline opens and closes it in its turn.
class SelectWakuAnim1MC : public SelectWakuBaseMC {
 public:
  inline static const std::string SYMBOL = "SelectWakuAnim1MC";
  SelectWakuAnim1MC();
};
