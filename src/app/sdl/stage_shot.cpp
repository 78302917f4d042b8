/*
 * Draws the stage and then the web views into an off-screen bitmap, fitted as in a window of that
 * size, and saves it as PNG.
 */
#include "app/sdl/stage_shot.h"

#include "app/sdl/png_io.h"
#include "app/sdl/stage_fit.h"
#include "runtime/renderer.h"

namespace app {

bool saveStageShot(rt::Runtime& runtime, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  StageFit fit = fitStage(width, height, runtime.stage().stageWidth(), runtime.stage().stageHeight());
  rt::BitmapData frame(width, height, 0x000000ff);
  rt::Renderer(&runtime.library()).draw(runtime.stage(), frame, fit.stageToWindow());
  runtime.webViews().draw(frame, screenToTarget(fit, runtime.device().screenWidth, runtime.device().screenHeight,
                                                runtime.stage().stageWidth(), runtime.stage().stageHeight()));
  // Painted last, so that anything the stage or a web page drew above or below the visible rows is
  // covered.
  frame.fillRect(0, 0, width, fit.viewY, 0x000000ff);
  frame.fillRect(0, fit.viewY + fit.viewH, width, height - fit.viewY - fit.viewH, 0x000000ff);
  return savePng(frame, path);
}

}  // namespace app
