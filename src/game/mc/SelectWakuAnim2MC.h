#pragma once
#include <string>

#include "game/mc/SelectWakuBaseMC.h"

// Slot 2 of a select page: a stage frame whose own timeline opens and closes it in its turn.
class SelectWakuAnim2MC : public SelectWakuBaseMC {
 public:
  inline static const std::string SYMBOL = "SelectWakuAnim2MC";
  SelectWakuAnim2MC();
};
