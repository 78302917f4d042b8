#pragma once
#include <string>

#include "game/mc/SelectWakuBaseMC.h"

// Slot 3 of a select page: a stage frame whose own timeline opens and closes it in its turn.
class SelectWakuAnim3MC : public SelectWakuBaseMC {
 public:
  inline static const std::string SYMBOL = "SelectWakuAnim3MC";
  SelectWakuAnim3MC();
};
