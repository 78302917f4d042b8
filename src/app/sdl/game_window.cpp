#include "app/sdl/game_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/sdl/png_io.h"
#include "runtime/log.h"

namespace app {

namespace {

enum PointerKind { kPress, kMove, kRelease };

std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", std::round(v * 10) / 10);
  return b;
}

// Portrait: as tall as the design stage where the display allows, with the design aspect.
void defaultSize(bool landscape, int& w, int& h) {
  SDL_Rect usable{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int room = std::max(240, usable.h - 60);
  if (landscape) {
    h = std::min(720, room);
    w = std::min(std::max(320, usable.w - 40), h * 16 / 9);
  } else {
    h = std::min(1120, room);
    w = h * 640 / 1120;
  }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& options, std::string& error) {
  auto set = [](const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
  };
  // Without a desktop session SDL may still open a console or off-screen driver; the game
  // treats that as no display unless a driver was asked for by name.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GameWindow> w(new GameWindow(options));
  int ww = options.width, wh = options.height;
  if (ww <= 0 || wh <= 0) defaultSize(options.landscape, ww, wh);
  // Nearest-neighbour everywhere: the game runs at low quality, without smoothing.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Touches come as finger events; SDL need not make mouse events of them (those it still
  // makes are ignored by their touch id).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_RESIZABLE);
  if (!w->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_GetRendererOutputSize(w->renderer_, &w->width_, &w->height_);
  w->wakeEvent_ = SDL_RegisterEvents(1);
  return w;
}

GameWindow::~GameWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::wake() {
  if (wakeEvent_ == 0 || wakeEvent_ == std::uint32_t(-1)) return;
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
}

void GameWindow::setActive(rt::Runtime& runtime, bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) runtime.lifecycle().activate();
  else runtime.lifecycle().deactivate();
}

void GameWindow::pointer(rt::Runtime& runtime, int kind, double wx, double wy) {
  // Mouse positions are in window units, the frame in output pixels (they differ on scaled
  // desktops).
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  if (winW > 0 && winH > 0) {
    wx *= double(width_) / winW;
    wy *= double(height_) / winH;
  }
  rt::Point p = fit_.toStage(wx, wy);
  if (kind == kPress) {
    auto target = runtime.pointer().pick(p.x, p.y);
    runtime.trace().event("input.press", {{"x", fmt(p.x)}, {"y", fmt(p.y)},
                                          {"target", target ? target->debugName() : std::string("(none)")}});
    runtime.pointer().press(p.x, p.y);
  } else if (kind == kRelease) {
    runtime.trace().event("input.release", {{"x", fmt(p.x)}, {"y", fmt(p.y)}});
    runtime.pointer().release(p.x, p.y);
  } else {
    runtime.pointer().move(p.x, p.y);
  }
}

rt::Point GameWindow::windowUnits() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {double(w), double(h)};
}

void GameWindow::handle(const SDL_Event& e, rt::Runtime& runtime) {
  switch (e.type) {
    case SDL_QUIT:
      if (running_) runtime.lifecycle().exit();
      running_ = false;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (running_) runtime.lifecycle().exit();
          running_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          if (opt_.pauseOnFocusLoss) setActive(runtime, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          if (!minimized_) setActive(runtime, true);
          break;
        // Not HIDDEN: X11 reports a hide and show while mapping a new window.
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          setActive(runtime, false);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimized_ = false;
          if (focused_ || !opt_.pauseOnFocusLoss) setActive(runtime, true);
          draw(runtime);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          draw(runtime);
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      // F11: full screen and back (the stage refits to the new size).
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The frame texture may be gone; make it anew.
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      draw(runtime);
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) return;
      mouseDown_ = true;
      pointer(runtime, kPress, e.button.x, e.button.y);
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      pointer(runtime, kRelease, e.button.x, e.button.y);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) return;
      pointer(runtime, kMove, e.motion.x, e.motion.y);
      return;
    case SDL_FINGERDOWN:
      if (finger_ >= 0 || mouseDown_) return;  // only the first finger is the pointer
      finger_ = std::int64_t(e.tfinger.fingerId);
      pointer(runtime, kPress, e.tfinger.x * windowUnits().x, e.tfinger.y * windowUnits().y);
      return;
    case SDL_FINGERMOTION:
      if (std::int64_t(e.tfinger.fingerId) != finger_) return;
      pointer(runtime, kMove, e.tfinger.x * windowUnits().x, e.tfinger.y * windowUnits().y);
      return;
    case SDL_FINGERUP:
      if (std::int64_t(e.tfinger.fingerId) != finger_) return;
      finger_ = -1;
      pointer(runtime, kRelease, e.tfinger.x * windowUnits().x, e.tfinger.y * windowUnits().y);
      return;
    default:
      return;
  }
}

void GameWindow::draw(rt::Runtime& runtime) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  width_ = w;
  height_ = h;
  fit_ = fitStage(w, h, runtime.stage().stageWidth(), runtime.stage().stageHeight());
  if (!frame_ || frame_->width() != w || frame_->height() != h) frame_ = std::make_unique<rt::BitmapData>(w, h);
  if (!compositor_) compositor_ = std::make_unique<rt::Renderer>(&runtime.library());
  frame_->fill(0x000000ff);
  compositor_->draw(runtime.stage(), *frame_, fit_.stageToWindow());
  // Beyond the tallest display the game lays out for, the window stays black.
  frame_->fillRect(0, 0, w, fit_.viewY, 0x000000ff);
  frame_->fillRect(0, fit_.viewY + fit_.viewH, w, h - fit_.viewY - fit_.viewH, 0x000000ff);

  if (!texture_ || texW_ != w || texH_ != h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    texW_ = w;
    texH_ = h;
    if (!texture_) {
      rt::logMessage(std::string("window: cannot make the frame texture: ") + SDL_GetError());
      return;
    }
  }
  SDL_UpdateTexture(texture_, nullptr, frame_->pixels().data(), w * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void GameWindow::pushClick(double x, double y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = int(std::lround(x));
  e.button.y = int(std::lround(y));
  SDL_PushEvent(&e);
}

void GameWindow::pushFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_);
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

void GameWindow::afterFrame(rt::Runtime& runtime, std::uint64_t frame) {
  if (opt_.focusLossFrame >= 0 && frame == std::uint64_t(opt_.focusLossFrame)) {
    pushFocus(false);
    // Given back on the wall clock: while in the background no frames tick.
    focusBackAt_ = SDL_GetTicks64() + std::uint64_t(opt_.focusLossMs);
  }
  for (auto& c : opt_.clicks) {
    if (std::uint64_t(c.frame) == frame) pushClick(c.x, c.y, true);
    if (std::uint64_t(c.frame) + 1 == frame) pushClick(c.x, c.y, false);
  }
  int shotAt = opt_.screenshotFrame >= 0 ? opt_.screenshotFrame : (opt_.frames > 0 ? opt_.frames : 24);
  if (!opt_.screenshot.empty() && frame == std::uint64_t(shotAt) && frame_) {
    if (savePng(*frame_, opt_.screenshot)) std::printf("screenshot: %s (%dx%d)\n", opt_.screenshot.c_str(), frame_->width(), frame_->height());
    else exitCode_ = 1;
    std::fflush(stdout);
    if (opt_.frames < 0) running_ = false;
  }
  if (opt_.frames >= 0 && frame >= std::uint64_t(opt_.frames)) running_ = false;
}

int GameWindow::run(rt::Runtime& runtime) {
  std::uint64_t shown = runtime.frameNumber();
  draw(runtime);
  if (opt_.frames == 0) running_ = false;
  while (running_) {
    SDL_Event e;
    while (running_ && SDL_PollEvent(&e)) handle(e, runtime);
    if (!running_) break;
    std::int64_t waitUs = runtime.pump();
    if (runtime.frameNumber() != shown) {
      shown = runtime.frameNumber();
      draw(runtime);
      afterFrame(runtime, shown);
      continue;
    }
    if (runtime.takeRedrawRequest()) {
      draw(runtime);
      continue;
    }
    if (focusBackAt_ != 0 && SDL_GetTicks64() >= focusBackAt_) {
      focusBackAt_ = 0;
      pushFocus(true);
      continue;
    }
    // Sleep in the event queue until the next frame or timer, or input, or a reply.
    int waitMs = int(waitUs / 1000);
    if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handle(e, runtime);
  }
  return exitCode_;
}

}  // namespace app
