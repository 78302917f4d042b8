#pragma once
#include <string>

#include "game/mc/SelectWakuBaseMC.h"

// Slot 4 of a select page: a stage frame whose own timeline opens and closes it in its turn.
class SelectWakuAnim4MC : public SelectWakuBaseMC {
 public:
  inline static const std::string SYMBOL = "SelectWakuAnim4MC";
  SelectWakuAnim4MC();
};
