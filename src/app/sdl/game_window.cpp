#include "app/sdl/game_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/sdl/x11_window.h"
#include "desktop/png_io.h"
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

// Whether the machine has a graphics device for OpenGL to run on; without one the only
// OpenGL is a software one (Mesa's llvmpipe), slower than SDL's own software renderer.
bool haveGpuDevice() {
  std::error_code ec;
  for (const char* dir : {"/dev/dri"}) {
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
      std::string name = e.path().filename().string();
      if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
}

// True when the renderer draws through an OpenGL that runs on the CPU.
bool softwareOpenGl(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!s) return false;
  std::string gl = reinterpret_cast<const char*>(s);
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

SDL_Renderer* createRenderer(SDL_Window* window, const std::string& asked) {
  // An explicit choice wins: the settings' renderer, else SDL's own variable.
  if (!asked.empty()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked.c_str());
    return SDL_CreateRenderer(window, -1, 0);
  }
  const char* env = std::getenv("SDL_RENDER_DRIVER");
  if (env && *env) return SDL_CreateRenderer(window, -1, 0);
  auto software = [window] {
    // The software renderer writes the window's surface; SDL would otherwise try an OpenGL
    // context first to see whether that is faster (loading a software OpenGL to learn no).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  };
  if (!haveGpuDevice()) return software();
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (r && softwareOpenGl(r)) {
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  return r ? r : software();
}

// The texture format the renderer shows without converting, and its pixel layout.
std::uint32_t nativeFormat(SDL_Window* window, SDL_Renderer* r, rt::PixelLayout& layout) {
  auto layoutOf = [](std::uint32_t f, rt::PixelLayout& l) {
    switch (f) {
      case SDL_PIXELFORMAT_ARGB8888:
      case SDL_PIXELFORMAT_RGB888: l = rt::PixelLayout::Argb; return true;
      case SDL_PIXELFORMAT_ABGR8888:
      case SDL_PIXELFORMAT_BGR888: l = rt::PixelLayout::Abgr; return true;
      case SDL_PIXELFORMAT_RGBA8888:
      case SDL_PIXELFORMAT_RGBX8888: l = rt::PixelLayout::Rgba; return true;
      case SDL_PIXELFORMAT_BGRA8888:
      case SDL_PIXELFORMAT_BGRX8888: l = rt::PixelLayout::Bgra; return true;
      default: return false;
    }
  };
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  // The software renderer copies into the window's surface: its format needs no conversion.
  std::uint32_t windowFormat = SDL_GetWindowPixelFormat(window);
  if ((info.flags & SDL_RENDERER_SOFTWARE) && layoutOf(windowFormat, layout)) return windowFormat;
  for (std::uint32_t i = 0; i < info.num_texture_formats; ++i)
    if (layoutOf(info.texture_formats[i], layout)) return info.texture_formats[i];
  layout = rt::PixelLayout::Rgba;
  return SDL_PIXELFORMAT_RGBA8888;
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
  {
    // A display that cannot be opened makes SDL fall back to a driver that shows nothing;
    // a window there would run unseen for ever. Only a driver asked for by name is used.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool askedFor = asked && std::string(asked).find(name) != std::string::npos;
    if ((name == "offscreen" || name == "dummy") && !askedFor) {
      error = "the display cannot be opened (SDL fell back to its " + name + " video driver)";
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return nullptr;
    }
  }
  std::unique_ptr<GameWindow> w(new GameWindow(options));
  int ww = options.width, wh = options.height;
  if (ww <= 0 || wh <= 0) defaultSize(options.landscape, ww, wh);
  // Nearest-neighbour everywhere: the frame is composed at the window's pixel size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Touches come as finger events; SDL need not make mouse events of them (those it still
  // makes are ignored by their touch id).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  w->renderer_ = createRenderer(w->window_, options.renderer);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  w->format_ = nativeFormat(w->window_, w->renderer_, w->layout_);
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
  // The web views float above the game and take the touches that fall on them.
  rt::Matrix toScreen = screenToTarget(fit_, runtime.device().screenWidth, runtime.device().screenHeight,
                                       runtime.stage().stageWidth(), runtime.stage().stageHeight())
                            .inverted();
  rt::Point sp = toScreen.apply({wx, wy});
  auto viewKind = kind == kPress ? rt::WebView::Pointer::Press
                  : kind == kRelease ? rt::WebView::Pointer::Release
                                     : rt::WebView::Pointer::Move;
  if (runtime.webViews().pointer(viewKind, sp.x, sp.y)) {
    if (kind == kPress) runtime.trace().event("input.press", {{"x", fmt(sp.x)}, {"y", fmt(sp.y)}, {"target", "(web view)"}});
    return;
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
          if (!drawFrame(runtime)) present();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
          drawFrame(runtime);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // Uncovered: the frame is shown again (a new size draws it anew).
          if (!drawFrame(runtime)) present();
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      // F11: full screen and back (the stage refits to the new size).
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullScreen();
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

void GameWindow::compose(rt::Runtime& runtime, const rt::PixelTarget& target) {
  if (!compositor_) compositor_ = std::make_unique<rt::Renderer>(&runtime.library());
  compositor_->drawFrame(runtime.stage(), target, fit_.stageToWindow(),
                         {0, fit_.viewY, target.width, fit_.viewY + fit_.viewH}, 0x000000ff);
  // Pages of the web views lie over the stage. Beyond the tallest display the game lays out
  // for, the window stays black.
  runtime.webViews().draw(target, screenToTarget(fit_, runtime.device().screenWidth, runtime.device().screenHeight,
                                                 runtime.stage().stageWidth(), runtime.stage().stageHeight()));
  fillRows(target, 0, fit_.viewY);
  fillRows(target, fit_.viewY + fit_.viewH, target.height);
}

void GameWindow::fillRows(const rt::PixelTarget& target, int y0, int y1) {
  // Opaque black: only the alpha byte is set, wherever the layout keeps it.
  bool alphaHigh = target.layout == rt::PixelLayout::Argb || target.layout == rt::PixelLayout::Abgr;
  std::uint32_t black = alphaHigh ? 0xff000000u : 0x000000ffu;
  for (int y = std::max(0, y0); y < std::min(target.height, y1); ++y)
    std::fill(target.pixels + std::size_t(y) * std::size_t(target.stride),
              target.pixels + std::size_t(y) * std::size_t(target.stride) + target.width, black);
}

void GameWindow::draw(rt::Runtime& runtime) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  width_ = w;
  height_ = h;
  fit_ = fitStage(w, h, runtime.stage().stageWidth(), runtime.stage().stageHeight());
  if (!texture_ || texW_ != w || texH_ != h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, w, h);
    texW_ = w;
    texH_ = h;
    if (!texture_) {
      rt::logMessage(std::string("window: cannot make the frame texture: ") + SDL_GetError());
      return;
    }
    // Copied as it is: every pixel of the frame is opaque.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  // The frame is composed straight into the texture, in its own pixel layout.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
    rt::logMessage(std::string("window: cannot write the frame texture: ") + SDL_GetError());
    return;
  }
  compose(runtime, {static_cast<std::uint32_t*>(pixels), w, h, pitch / 4, layout_});
  SDL_UnlockTexture(texture_);
  bitmapsSeen_ = rt::BitmapData::generation();
  rasterizerSeen_ = &rt::textRasterizer();
  webViewsSeen_ = runtime.webViews().revision();
  present();
}

std::unique_ptr<rt::BitmapData> GameWindow::frameImage(rt::Runtime& runtime) {
  if (width_ <= 0 || height_ <= 0) return nullptr;
  auto img = std::make_unique<rt::BitmapData>(width_, height_);
  fit_ = fitStage(width_, height_, runtime.stage().stageWidth(), runtime.stage().stageHeight());
  compose(runtime, {img->pixels().data(), width_, height_, width_, rt::PixelLayout::Rgba});
  return img;
}

bool GameWindow::drawFrame(rt::Runtime& runtime) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // A frame like the one before is neither composed nor uploaded nor presented.
  bool changed = !texture_ || w != texW_ || h != texH_ || runtime.stage().drawChanged() ||
                 rt::BitmapData::generation() != bitmapsSeen_ || &rt::textRasterizer() != rasterizerSeen_ ||
                 runtime.webViews().revision() != webViewsSeen_;
  if (!changed) return false;
  draw(runtime);
  return true;
}

void GameWindow::present() {
  if (!texture_) return;
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

std::string GameWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

void GameWindow::toggleFullScreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Without a window manager nobody acts on SDL's request: the window is placed here, over
  // the whole display and back to where and how large it was.
  bool placeOurselves = onX11WithoutWindowManager(window_);
  if (!full) {
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect display{};
    if (placeOurselves && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0)
      placeX11Window(window_, display);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  if (windowedW_ <= 0 || windowedH_ <= 0) return;
  if (placeOurselves) placeX11Window(window_, {windowedX_, windowedY_, windowedW_, windowedH_});
  else SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

void GameWindow::pushKey(const std::string& name) {
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) {
    rt::logMessage("window: no key named " + name);
    return;
  }
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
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
  for (auto& k : opt_.keys)
    if (std::uint64_t(k.frame) == frame) pushKey(k.name);
  for (auto& c : opt_.clicks) {
    if (std::uint64_t(c.frame) == frame) pushClick(c.x, c.y, true);
    if (std::uint64_t(c.frame) + 1 == frame) pushClick(c.x, c.y, false);
  }
  int shotAt = opt_.screenshotFrame >= 0 ? opt_.screenshotFrame : (opt_.frames > 0 ? opt_.frames : 24);
  if (!opt_.screenshot.empty() && frame == std::uint64_t(shotAt)) {
    // The frame as the window shows it, drawn once more in the runtime's own pixel layout.
    auto shot = frameImage(runtime);
    if (shot && desktop::savePng(*shot, opt_.screenshot))
      std::printf("screenshot: %s (%dx%d)\n", opt_.screenshot.c_str(), shot->width(), shot->height());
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
      drawFrame(runtime);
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
    // Sleep in the event queue until the next frame or timer, or input, or a reply. SDL waits
    // whole milliseconds: rounded up, the wait ends once the frame is due, never just before
    // it (which would spin through the rest of the frame's time).
    int waitMs = int(std::min<std::int64_t>((waitUs + 999) / 1000, 1000));
    if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handle(e, runtime);
  }
  return exitCode_;
}

}  // namespace app
