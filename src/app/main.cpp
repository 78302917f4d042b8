// The game's executable: a window when there is a display, the headless mode otherwise (or
// when asked). Options: --help, and docs/app.md.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/headless/HeadlessDriver.h"
#include "app/headless/ScriptRunner.h"
#include "app/local_portal.h"
#include "app/stage_shot.h"
#if ZANPO_WITH_WINDOW
#include "app/sdl/windowed_app.h"
#else
#include "app/window_program.h"
#endif
#include "desktop/app_settings.h"
#include "desktop/command_line.h"
#include "desktop/desktop_extensions.h"
#include "desktop/desktop_services.h"
#include "desktop/freetype_text_rasterizer.h"
#include "desktop/html_web_view.h"
#include "desktop/png_io.h"
#include "game/main/Main.h"
#include "runtime/log.h"

#include "game/main/GameSettings.h"
#include "game/main/MainShori.h"
#include "game/main/StartGame.h"
#include "game/system/MyShare.h"
#include "app/file_share_sheet.h"

#ifndef ZANPO_WITH_WINDOW
#define ZANPO_WITH_WINDOW 1
#endif

#ifndef ZANPO_DEFAULT_ASSETS
#define ZANPO_DEFAULT_ASSETS "assets"
#endif

namespace {

// The headless demo of a first launch: the title for 3 s, its start button, and the tutorial
// stage that a first start leads into. With a portal the title shows the own-app promotion,
// which the demo closes as a player would; the waits let the portal's replies come in the
// time they would take on the real clock (offline they return at once).
constexpr const char* kDemoScript =
    "frames 24\n"
    "wait http\n"
    "frames 48\n"
    "wait http\n"
    "if shown ad_waku tap ad_waku.close_btn\n"
    "frames 12\n"
    "tap _startBtn\n"
    "frames 480\n";

struct Launch {
  std::string show;
  std::string analyticsLog;
  bool bare = false;
  GameSettings game;
};

// The one place where the game is started on a prepared runtime, window and headless alike.
void launchGame(rt::Runtime& runtime, const Launch& launch) {
  if (launch.bare) {
    runtime.stage().addChild(std::make_shared<Main>(runtime));
  } else {
    GameSettings game = launch.game;
    game.device = runtime.device();  // the front end's facts, with the window as the screen
    // The game's exit notice ends the program through the front end, which closes the window
    // and the audio in order, rather than from inside an event handler.
    MainShori::exitHandler = [](int) {};
    // Shares are kept as files beside the save (there is no system share sheet here).
    MyShare::platformSheet =
        std::make_shared<app::FileShareSheet>(runtime, runtime.files().nativePath(rt::FileRoot::Storage, "shares"));
    // The phone SDKs as the desktop provides them (stand-in videos from the portal, ...).
    desktop::DesktopExtensions::Options ext;
    if (!game.domain.empty()) ext.videoBase = game.scheme + "://" + game.domain;
    if (!launch.analyticsLog.empty())
      ext.analyticsLog = runtime.files().nativePath(rt::FileRoot::Storage, launch.analyticsLog);
    desktop::DesktopExtensions::install(runtime, ext);
    startGame(runtime, game);
  }
  const std::string& show = launch.show;
  if (!show.empty()) {
    // Art check: one library symbol on top, its presses in the trace.
    if (auto clip = runtime.library().create(show)) {
      clip->setName(show);
      rt::Runtime* rtp = &runtime;
      clip->addPointerListener(rt::PointerEventType::Press, [rtp, show](const rt::PointerEvent&) {
        rtp->trace().event("show.press", {{"symbol", show}});
      });
      runtime.stage().addChild(clip);
    }
  }
}

// Points the game at a local portal started for this run, unless the settings name a server
// of their own (theirs win). Without one the game plays offline, as with --offline.
void startLocalPortal(app::LocalPortal& portal, const desktop::AppSettings& settings, GameSettings& game) {
  if (!game.domain.empty() || !game.push_domain.empty() || !game.analytics_domain.empty()) {
    std::cerr << "zanpo: the settings name the game's servers, so no local portal is started\n";
    return;
  }
  const std::string data = (std::filesystem::path(settings.storageDir) / "portal").string();
  std::string why;
  if (!portal.start(app::LocalPortal::programPath(), data, why)) {
    std::cerr << "zanpo: the local portal did not start (" << why << "); playing offline\n";
    return;
  }
  game.domain = game.push_domain = game.analytics_domain = portal.host();
  game.scheme = "http";
  std::cerr << "zanpo: local portal at http://" << portal.host() << "/ (its files in " << data << ")\n";
}

void attachTrace(rt::Runtime& runtime, bool toStdout, std::ofstream* file) {
  if (toStdout) runtime.trace().addSink([](const std::string& line) { std::cout << line << '\n' << std::flush; });
  if (file && file->is_open()) runtime.trace().addSink([file](const std::string& line) { *file << line << '\n' << std::flush; });
}

int runHeadless(const desktop::CommandLine& opt, const desktop::AppSettings& settings, const Launch& launch,
                std::ofstream* traceFile) {
  rt::Runtime runtime;  // manual clock: frames run as fast as they compute
  // The same pictures and text as in the window, so sizes and touch areas agree.
  runtime.library().setPngLoader(&desktop::loadPng);
  desktop::useJapaneseText(settings.fontPath);
  desktop::DesktopServices services = desktop::installDesktopServices(runtime, settings);
  if (!settings.screenSizeSet) {
    // As in the window: the window size given is the screen; else the design size.
    runtime.device().screenWidth = settings.windowWidth > 0 ? settings.windowWidth : 640;
    runtime.device().screenHeight = settings.windowHeight > 0 ? settings.windowHeight : 1120;
  }
  // The demo prints its trace; a script prints it when asked.
  attachTrace(runtime, opt.trace || opt.script.empty(), traceFile);
  // A script's "expect trace" reads the lines kept so far.
  if (!opt.script.empty()) runtime.trace().setRecording(true);
  launchGame(runtime, launch);
  app::HeadlessDriver driver(runtime);
  // A screenshot shows the stage as a window of the device's screen size would.
  int shotW = runtime.device().screenWidth, shotH = runtime.device().screenHeight;
  auto shoot = [&]() {
    if (opt.screenshot.empty()) return true;
    if (!app::saveStageShot(runtime, shotW, shotH, opt.screenshot)) return false;
    std::cout << "screenshot: " << opt.screenshot << " (" << shotW << "x" << shotH << ")\n";
    return true;
  };
  int rc = 0;
  if (!opt.script.empty()) {
    rc = app::ScriptRunner(driver).runFile(opt.script, std::cout, std::cerr);
  } else if (opt.frames > 0 || (!opt.screenshot.empty() && opt.screenshotFrame >= 0)) {
    int total = std::max(0, opt.frames);
    int at = opt.screenshotFrame >= 0 ? opt.screenshotFrame : total;
    driver.frames(at);
    if (!shoot()) return 1;
    if (total > at) driver.frames(total - at);
    return 0;
  } else {
    rc = app::ScriptRunner(driver).run(kDemoScript, "demo", std::cout, std::cerr);
  }
  if (!shoot()) return 1;
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  desktop::CommandLine opt;
  std::string error;
  if (!desktop::parseCommandLine(argc, argv, opt, error)) {
    std::cerr << "zanpo: " << error << '\n';
    return 2;
  }
  if (opt.help) {
    std::cout << desktop::usageText();
    return 0;
  }
#if !ZANPO_WITH_WINDOW
  // The window and everything it needs (SDL, sound, ...) live in their own program, so that a
  // headless run loads none of it. It is given the same command line and does the rest.
  std::string noWindow;
  if (!opt.headless) {
    app::runWindowProgram(argv, noWindow);  // returns only when it could not be started
    std::cerr << "zanpo: no display available (" << noWindow << "); playing the headless demo instead\n";
  }
#endif
  desktop::AppSettings settings;
  settings.assetsDir = ZANPO_DEFAULT_ASSETS;
  settings.storageDir = desktop::defaultStorageDir();
  if (!opt.settingsFile.empty() && !desktop::loadSettingsFile(opt.settingsFile, settings, error)) {
    std::cerr << "zanpo: " << error << '\n';
    return 2;
  }
  if (!opt.storageDir.empty()) settings.storageDir = opt.storageDir;
  if (!opt.assetsDir.empty()) settings.assetsDir = opt.assetsDir;
  if (!desktop::prepareStorageFolder(settings.storageDir, error)) {
    std::cerr << "zanpo: " << error << '\n';
    return 2;
  }
  if (opt.windowWidth > 0) {
    settings.windowWidth = opt.windowWidth;
    settings.windowHeight = opt.windowHeight;
  }
  Launch launch;
  launch.show = opt.show;
  launch.bare = opt.bare;
  launch.analyticsLog = settings.analyticsLog;
  {
    // The game's own settings: the shipped defaults, then the player's file over them.
    std::vector<std::string> files;
    std::string shipped = (std::filesystem::path(settings.assetsDir) / "settings.json").string();
    if (std::filesystem::exists(shipped)) files.push_back(shipped);
    if (!opt.settingsFile.empty()) files.push_back(opt.settingsFile);
    std::vector<std::string> errors;
    launch.game = GameSettings::load(files, errors);
    for (auto& e : errors) std::cerr << "zanpo: " << e << '\n';
    if (!errors.empty()) return 2;
  }
  // The local portal for this run (./run asks for it), ended with the game.
  app::LocalPortal portal;
  if (opt.localPortal && !opt.bare) startLocalPortal(portal, settings, launch.game);
  rt::setLogSink([](const std::string& line) { std::cerr << line << '\n'; });

  std::ofstream traceFile;
  if (!opt.traceFile.empty()) {
    traceFile.open(opt.traceFile, std::ios::trunc);
    if (!traceFile) {
      std::cerr << "zanpo: cannot write the trace to " << opt.traceFile << '\n';
      return 2;
    }
  }

  // A trace or output that could not be written is a failed run, not a quiet success.
  auto finish = [&](int rc) {
    if (traceFile.is_open()) {
      traceFile.flush();
      if (!traceFile) {
        std::cerr << "zanpo: writing the trace to " << opt.traceFile << " failed\n";
        rc = rc ? rc : 1;
      }
    }
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "zanpo: writing to the standard output failed\n";
      rc = rc ? rc : 1;
    }
    return rc;
  };

#if ZANPO_WITH_WINDOW
  if (!opt.headless) {
    bool noDisplay = false;
    std::string why;
    int rc = app::runWindowed(
        opt, settings,
        [&](rt::Runtime& runtime) {
          attachTrace(runtime, opt.trace, &traceFile);
          launchGame(runtime, launch);
        },
        noDisplay, why);
    if (!noDisplay) return finish(rc);
    std::cerr << "zanpo: no display available (" << why << "); playing the headless demo instead\n";
  }
#endif
  return finish(runHeadless(opt, settings, launch, &traceFile));
}
