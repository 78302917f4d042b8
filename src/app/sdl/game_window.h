#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/stage_fit.h"
#include "runtime/bitmap_data.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"
#include "runtime/text_rasterizer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace app {

struct WindowOptions {
  int width = 0, height = 0;  // 0 = fitted to the display
  bool landscape = false;
  bool pauseOnFocusLoss = true;
  std::string title = "zanpo";
  std::string renderer;  // SDL renderer driver; empty = chosen (see GameWindow::open)
  // Test and tool hooks.
  std::string screenshot;
  int screenshotFrame = -1;
  int frames = -1;
  struct Click {
    double x, y;
    int frame;
  };
  std::vector<Click> clicks;
  struct Key {
    std::string name;  // SDL key name
    int frame;
  };
  std::vector<Key> keys;
  int focusLossFrame = -1;  // focus taken after this frame...
  int focusLossMs = 0;      // ...and given back this much later
};

// The game's window: the design stage fitted and centred, the frame drawn by the software
// compositor into one streaming texture, the mouse (or the first finger) as the one pointer,
// window focus and minimising as the app's background notices, closing as exit.
class GameWindow {
 public:
  // Opens the video subsystem and the window; nullptr with a message when there is no
  // display.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Runs frames until the window closes (or the frame limit). Returns the exit code.
  int run(rt::Runtime& runtime);

  // Wakes the loop from another thread (a reply came in).
  void wake();

  // One frame of the present path: composes, uploads and presents the stage when anything
  // drawn changed since the last frame (or the window's size did); a clean frame costs
  // nothing. Returns whether a frame was drawn.
  bool drawFrame(rt::Runtime& runtime);
  // SDL's name of the renderer in use ("software", "opengl", ...).
  std::string rendererName() const;

  // The frame as the window shows it, in straight RGBA (what a screenshot writes).
  std::unique_ptr<rt::BitmapData> frameImage(rt::Runtime& runtime);

 private:
  explicit GameWindow(const WindowOptions& options) : opt_(options) {}
  void handle(const SDL_Event& e, rt::Runtime& runtime);
  void draw(rt::Runtime& runtime);
  void compose(rt::Runtime& runtime, const rt::PixelTarget& target);
  static void fillRows(const rt::PixelTarget& target, int y0, int y1);
  void present();
  void pointer(rt::Runtime& runtime, int kind, double wx, double wy);
  void setActive(rt::Runtime& runtime, bool active);
  void afterFrame(rt::Runtime& runtime, std::uint64_t frame);
  void pushClick(double x, double y, bool down);
  void pushFocus(bool gained);
  void pushKey(const std::string& name);
  void toggleFullScreen();
  rt::Point windowUnits() const;

  WindowOptions opt_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  int width_ = 0, height_ = 0;
  int windowedX_ = 0, windowedY_ = 0;  // the window's place before full screen
  int windowedW_ = 0, windowedH_ = 0;  // ... and size (window units)
  StageFit fit_;
  std::unique_ptr<rt::Renderer> compositor_;
  std::uint32_t format_ = 0;                       // the texture's SDL pixel format
  rt::PixelLayout layout_ = rt::PixelLayout::Rgba;  // ... as the compositor writes it
  std::uint64_t bitmapsSeen_ = 0;                   // bitmap pixel changes already drawn
  const rt::TextRasterizer* rasterizerSeen_ = nullptr;  // the font the frame was drawn with
  std::uint64_t webViewsSeen_ = 0;                       // the web views' picture it was drawn with
  bool running_ = true;
  bool active_ = true;
  bool minimized_ = false;
  bool focused_ = true;
  bool mouseDown_ = false;
  std::int64_t finger_ = -1;  // the touch that is the pointer, -1 = none
  std::uint32_t wakeEvent_ = 0;
  std::uint64_t focusBackAt_ = 0;  // SDL ticks at which the test hook gives focus back
  int exitCode_ = 0;
};

}  // namespace app
