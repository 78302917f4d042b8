#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/pop/BasePop.h"
#include "runtime/bitmap_data.h"

// The photo popup: shows the photo of the current tile. Saving and sharing the photo come
// with the photo popup's own work; this is the open and close the play scene drives.
class CameraPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "CameraPop";

  CameraPop();
  void _open(const rt::BitmapDataPtr& photo, int tile);
  bool _loop() override;
  // The close callback, given the tile of the photo.
  void setTileCallBack(std::function<void(int)> fn) { tileCallBack = std::move(fn); }
  void frameEnd() override;

  rt::BitmapDataPtr photo;
  int tileNo = 1;

 private:
  std::function<void(int)> tileCallBack;
};
