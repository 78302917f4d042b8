#include "app/sdl/windowed_app.h"

#include <memory>

#include "app/sdl/game_window.h"
#include "app/sdl/mixer_sound_playback.h"
#include "app/sdl/sdl_clipboard.h"
#include "desktop/png_io.h"
#if __has_include("desktop/CurlHttpClient.h")
#include "desktop/CurlHttpClient.h"
#define ZANPO_HAVE_CURL_CLIENT 1
#endif
#include "desktop/desktop_services.h"
#include "desktop/freetype_text_rasterizer.h"
#include "desktop/html_web_view.h"
#include "runtime/log.h"

namespace app {

int runWindowed(const desktop::CommandLine& options, const desktop::AppSettings& settings,
                const GameStarter& start, bool& noDisplay, std::string& why) {
  noDisplay = false;
  WindowOptions wo;
  wo.width = settings.windowWidth;
  wo.height = settings.windowHeight;
  wo.landscape = settings.landscape;
  wo.pauseOnFocusLoss = settings.pauseOnFocusLoss;
  wo.title = "zanpo";
  wo.renderer = settings.renderer;
  wo.screenshot = options.screenshot;
  wo.screenshotFrame = options.screenshotFrame;
  wo.frames = options.frames;
  wo.focusLossFrame = options.focusLossFrame;
  wo.focusLossMs = options.focusLossMs;
  for (auto& c : options.clicks) wo.clicks.push_back({c.x, c.y, c.frame});
  for (auto& k : options.keys) wo.keys.push_back({k.name, k.frame});
  std::unique_ptr<GameWindow> window = GameWindow::open(wo, why);
  if (!window) {
    noDisplay = true;
    return 1;
  }

  // Text in the Japanese font; without one the block text keeps the game playable.
  desktop::useJapaneseText(settings.fontPath);

  rt::Runtime runtime(std::make_shared<rt::SystemClock>());
  runtime.library().setPngLoader(&desktop::loadPng);
  desktop::DesktopServices services = desktop::installDesktopServices(runtime, settings);
  if (!settings.screenSizeSet) {
    // The window is the screen the game sizes its display for.
    runtime.device().screenWidth = window->width();
    runtime.device().screenHeight = window->height();
  }
  auto sound = std::make_shared<MixerSoundPlayback>(runtime.library());
  runtime.setSound(sound);
  std::weak_ptr<MixerSoundPlayback> weakSound = sound;
  runtime.addEventSource([weakSound] {
    if (auto s = weakSound.lock()) s->deliver();
  });
  runtime.setClipboard(std::make_shared<SdlClipboard>());
  // Replies from the network and the web views' page programs wake the loop.
  GameWindow* w = window.get();
#ifdef ZANPO_HAVE_CURL_CLIENT
  if (services.http) services.http->setWakeup([w] { w->wake(); });
#endif
  if (services.webViews) services.webViews->setWakeup([w] { w->wake(); });

  start(runtime);
  int rc = window->run(runtime);

  // Leave in order: no callbacks into a window or runtime that is going away.
  if (services.webViews) services.webViews->setWakeup(nullptr);
#ifdef ZANPO_HAVE_CURL_CLIENT
  if (services.http) services.http->setWakeup(nullptr);
#endif
  sound->stopAll();
  runtime.stage().removeChildren();
  return rc;
}

}  // namespace app
