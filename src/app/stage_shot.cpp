#include "app/stage_shot.h"

#include "app/stage_fit.h"
#include "desktop/png_io.h"
#include "runtime/renderer.h"

namespace app {

bool saveStageShot(rt::Runtime& runtime, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  StageFit fit = fitStage(width, height, runtime.stage().stageWidth(), runtime.stage().stageHeight());
  // Composed as the window composes its frame; beyond the visible rows the picture is black.
  rt::BitmapData frame(width, height, 0x000000ff);
  rt::Renderer(&runtime.library())
      .drawFrame(runtime.stage(), {frame.pixels().data(), width, height, width, rt::PixelLayout::Rgba},
                 fit.stageToWindow(), {0, fit.viewY, width, fit.viewY + fit.viewH}, 0x000000ff);
  // Pages of the web views lie over the stage, and like it only within the visible rows.
  runtime.webViews().draw({frame.pixels().data(), width, height, width, rt::PixelLayout::Rgba}, screenToTarget(fit, runtime.device().screenWidth, runtime.device().screenHeight,
                                                runtime.stage().stageWidth(), runtime.stage().stageHeight()));
  frame.fillRect(0, 0, width, fit.viewY, 0x000000ff);
  frame.fillRect(0, fit.viewY + fit.viewH, width, height - fit.viewY - fit.viewH, 0x000000ff);
  return desktop::savePng(frame, path);
}

}  // namespace app
