#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/pop/BasePop.h"
#include "runtime/bitmap.h"
#include "runtime/bitmap_data.h"

// The photo popup: shows the photo just taken of the current tile and shares it with a fixed
// text. When it has closed the stage gets the tile of the photo.
class CameraPop : public BasePop {
 public:
  inline static const std::string SYMBOL = "CameraPop";
  static constexpr int BTN_CLOSE = 1;
  static constexpr int BTN_SHARE = 2;

  CameraPop();
  void _open(const rt::BitmapDataPtr& photo, int tile);
  bool _loop() override;
  // The close callback, given the tile of the photo.
  void setTileCallBack(std::function<void(int)> fn) { tileCallBack = std::move(fn); }
  void frameEnd() override;
  void _remove() override;

  // The three share lines for a stage: episode and title, the app link, the app tag.
  static std::string shareText(int stageNo);

  rt::BitmapDataPtr photo;
  int tileNo = 0;
  std::string shareStr;
  const std::shared_ptr<rt::Bitmap>& photoBitmap() const { return photoBmp; }

 private:
  std::function<void(int)> tileCallBack;
  std::shared_ptr<rt::Clip> dialogMC;
  std::shared_ptr<rt::Clip> photoMC;
  std::shared_ptr<rt::DisplayObject> shareBtn;
  std::shared_ptr<rt::Bitmap> photoBmp;
};
