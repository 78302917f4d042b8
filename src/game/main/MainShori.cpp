/*
 * Reads the start-up facts into Main, then carries the app through suspend and resume. Main's
 * chudanFlg pairs the two: _chudan sets it and _active clears it, so a repeated notice of either
 * kind does nothing. _chudan silences the sound, stores the time and drops the frame rate to 0,
 * while Main's fps keeps the rate to restore. _active undoes this and, after a long absence, goes
 * to the title instead of back into the running scene.
 */
#include "game/main/MainShori.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/main/GameSettings.h"
#include "game/main/Main.h"
#include "game/lib/SoundMaster.h"
#include "game/system/MyClickManager.h"
#include "game/scenes/TitleScene.h"
#include "game/system/AD_NG.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/MyOptIn.h"
#include "game/system/SceneController.h"
#include "game/system/VideoRewardBase.h"

// Compares H / W with the design's 1120 / 640 = 1.75. A 1536 x 2048 screen (1.33) is wider, so the
// width becomes 0.75 * 1120 = 840; a 1080 x 2340 one (2.17) is taller, so the height becomes
// int(1386.67) = 1386 and the default cap cuts it to 1270. A zero or negative side skips the
// division and leaves the design size.
MainShori::DisplaySize MainShori::displaySizeFor(double W, double H, bool windows, int maxHeight) {
  DisplaySize d{Main::stageWidth, Main::stageHeight};
  if (W > 0 && H > 0) {
    double ratio = H / W;
    double design = double(Main::stageHeight) / double(Main::stageWidth);
    if (ratio < design) d.width = int(W / H * double(Main::stageHeight));
    else if (ratio > design) d.height = int(H / W * double(Main::stageWidth));
  }
  if (windows) d = {Main::stageWidth, Main::stageHeight};
  if (maxHeight <= 0) maxHeight = Main::displayHeightMax;
  if (d.height > maxHeight) d.height = maxHeight;
  return d;
}

std::string MainShori::readVersion(const std::string& path) {
  if (path.empty()) return "";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::stringstream buf;
  buf << in.rdbuf();
  return versionFromDescriptor(buf.str());
}

std::string MainShori::versionFromDescriptor(const std::string& text) { return descriptorField(text, "versionNumber"); }

// The parser is told not to throw: broken or empty text comes back discarded and gives an empty
// string, as do a root that is not an object, an absent key and a value that is not a string.
std::string MainShori::descriptorField(const std::string& text, const std::string& key) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return "";
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

void MainShori::_constract(Main& main, const GameSettings& settings) {
  auto& rt = main.runtime();
  const auto& dev = rt.device();
  // The "screen" of this build is the window; its pixel size is a device fact.
  STAGE_WIDTH = dev.screenWidth;
  STAGE_HEIGHT = dev.screenHeight;
  main.fps = int(rt.frameRate());
  // The cast above drops fractions (29.97 becomes 29), and a rate below 1 would be useless as the
  // one to restore on resume.
  if (main.fps < 1) main.fps = 24;
  // Rendering quality, scale mode, screen-awake and touch mode belong to the front end.
  // The descriptor named by the settings, else the one shipped in the install folder.
  main.appDescriptor.clear();
  // A path given in the settings is final: if it cannot be opened, the text stays empty and the
  // install folder is not tried.
  if (!settings.app_descriptor.empty()) {
    std::ifstream in(settings.app_descriptor, std::ios::binary);
    std::stringstream buf;
    if (in) buf << in.rdbuf();
    main.appDescriptor = buf.str();
  } else if (rt.hasFiles()) {
    if (auto text = rt.files().read(rt::FileRoot::Install, "app.json")) main.appDescriptor = *text;
  }
  main.vNo = versionFromDescriptor(main.appDescriptor);
  main.appNamespace = descriptorField(main.appDescriptor, "namespace");
  DisplaySize d = displaySizeFor(dev.screenWidth, dev.screenHeight, main.isWindows());
  main.displayWidth = d.width;
  main.displayHeight = d.height;
  rt.trace().event("app.display", {{"width", std::to_string(d.width)}, {"height", std::to_string(d.height)},
                                   {"fps", std::to_string(main.fps)}, {"version", main.vNo}});
}

void MainShori::_chudan(Main& main) {
  if (main.chudanFlg == 1) return;
  main.chudanFlg = 1;
  auto& rt = main.runtime();
  if (main.adManager) main.adManager->_adChudanAll();
  if (main.soundMaster) {
    main.soundMaster->chudanBGM();
    main.soundMaster->chudanSEAll();
  }
  // Sounds the engine does not know of (played straight on the runtime) stop too.
  rt.sound().stopAll();
  if (main.sceneController) main.sceneController->_chudan();
  // Written and flushed now, because the system may end a suspended app without another notice.
  // _active measures the absence from this value.
  main.storeSet("lastAppData", static_cast<double>(main.nowSec()));
  main.storeFlush();
  // The silencer: nothing sounds until the resume, whoever asks. No frames come at rate 0, so
  // the hold is on the runtime's playback itself rather than a per-frame handler.
  rt.holdSound(true);
  if (main.myClickManager) main.myClickManager->moveTimerStopAll();
  // A reading below 1 (the rate already down) would lose the rate to restore: keep fps.
  double rate = rt.frameRate();
  if (rate >= 1) main.fps = int(rate);
  rt.setFrameRate(0);
  rt.trace().event("app.suspend", {{"system", std::to_string(chudanSystemFlg)}});
}

void MainShori::_active(Main& main, int _chudan_sec) {
  if (main.chudanFlg == 0) return;
  auto& rt = main.runtime();
  // Both refusals come before anything is changed, so the app stays suspended, silent and at rate
  // 0 until a later call gets through.
  if (main.adManager && main.adManager->auto_active_ng == 1) {
    rt.trace().event("app.resume.refused", {{"why", "video"}});
    return;
  }
  if (chudanSystemFlg == 1) {
    rt.trace().event("app.resume.refused", {{"why", "system"}});
    return;
  }
  rt.holdSound(false);
  int fukki_no_ad = 0;
  if (main.adManager) {
    // Read and cleared together, so it covers a single resume: a 1 keeps the app off the title and
    // skips the interstitial at the end.
    fukki_no_ad = main.adManager->fukki_no_ad;
    main.adManager->fukki_no_ad = 0;
    if (main.adManager->adNG) main.adManager->adNG->_fukki();
  }
  if (main.videoRewards) main.videoRewards->videoNG()->_fukki();
  main.chudanFlg = 0;
  rt.setFrameRate(main.fps);

  std::int64_t last = main.storeInt("lastAppData");
  std::int64_t away = main.nowSec() - last;
  // With the default of 900, an absence of 899 seconds returns to the scene and one of 900 goes to
  // the title. A stored 0 counts as no known suspend time.
  if (fukki_no_ad == 0 && last != 0 && away >= _chudan_sec) {
    rt.trace().event("app.resume", {{"away", std::to_string(away)}, {"to", "title"}});
    if (main.adManager) {
      if (main.adManager->interAdMC) main.adManager->interAdMC->timeReset();
      main.adManager->_adStopAll();
      main.adManager->zengamenCnt = 0;
    }
    if (main.soundMaster) {
      main.soundMaster->stopBGM();
      main.soundMaster->stopSEAll();
    }
    if (main.isAndroid() && main.videoRewards) main.videoRewards->resetFlg();
    if (main.sceneController) main.sceneController->toScene<TitleScene>();
    return;
  }
  rt.trace().event("app.resume", {{"away", std::to_string(away)}, {"no_ad", std::to_string(fukki_no_ad)}});
  if (main.soundMaster) {
    main.soundMaster->rePlayBGM();
    main.soundMaster->rePlaySEAll();
  }
  if (main.sceneController) main.sceneController->_active();
  if (main.adManager) main.adManager->_adActiveAll();

  // The scene is running again by now; the rest only decides whether an interstitial follows. A
  // pending pushCnt is used up here and skips it for this resume.
  if (main.myOptIn && main.myOptIn->pushCnt > 0) {
    main.myOptIn->pushCnt = 0;
    return;
  }
  if (main.sceneController && main.sceneController->curtainOnScreen()) return;
  if (!main.adManager) return;
  if (main.adManager->_is_disp_jishaZengamen()) return;
  if (fukki_no_ad == 1) return;
  auto inter = main.adManager->interAdMC;
  if (!inter || !inter->getChudanFukkiOn()) return;
  if (inter->ad) inter->ad->_onActive();
  if (main.adManager->_start_interAdMC()) {
    main.adManager->warapCallInterFunctionStart(false, 2);
    rt.trace().event("inter.resume");
  }
}

void MainShori::_exit(Main& main) {
  main.runtime().trace().event("app.exit");
  // A handler that returns gives control back to the caller; std::exit does not return.
  if (exitHandler) exitHandler(0);
  else std::exit(0);
}
