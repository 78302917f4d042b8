/*
 * Sets up the game and connects its parts. The first Main constructed becomes the shared instance,
 * and build then copies the settings, opens the store, and creates ads, scenes, sound and tables
 * before going to the title scene. The order in build matters, because later steps use members and
 * stored values set by earlier ones. Afterwards control comes back through callbacks for
 * activation, ads, the advertising id and scene changes, many of which check for members that may
 * not exist yet.
 */
#include "game/main/Main.h"

#include <algorithm>
#include <cmath>

#include "game/main/GameSettings.h"
#include "game/main/MainShori.h"
#include "game/lib/BitmapDataMaster.h"
#include "game/lib/Pro.h"
#include "game/lib/SoundDG.h"
#include "game/lib/SoundMaster.h"
#include "game/lib/Tables.h"
#include "game/lib/TextManager.h"
#include "game/system/ButtonManager.h"
#include "game/system/MyClickManager.h"
#include "game/system/MyFireBase.h"
#include "game/system/MySqlLite.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/StickerScene.h"
#include "game/scenes/TitleScene.h"
#include "game/system/Ad.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/MyDB.h"
#include "game/system/MyOptIn.h"
#include "game/system/MyShare.h"
#include "game/system/MyTenjin.h"
#include "game/system/Tenjin.h"
#include "game/system/SceneController.h"
#include "game/system/VideoRewardBase.h"
#include "game/system/VideoRewardMax.h"
#include "game/system/VideoRewardMaxAdvert.h"

namespace {
Main* g_instance = nullptr;
// storeGet returns a reference, so it needs a lasting object to refer to when no store is open.
const StoreValue kNothing;
}  // namespace

Main::Main(rt::Runtime& runtime) : runtime_(runtime) {
  if (!g_instance) g_instance = this;
  setName("Main");
  myDB = std::make_shared<MyDB>();
}

Main::~Main() {
  // Only the shared instance cleans up; destroying a second Main must not touch the first one's
  // callbacks. The lifecycle callbacks hold a plain this pointer, so they are cleared before the
  // object goes away.
  if (g_instance == this) {
    Tenjin::reset();
    if (built_) runtime_.lifecycle().clear();
    g_instance = nullptr;
  }
}

Main* Main::getInstance() { return g_instance; }

void Main::build(const GameSettings& settings) {
  // The first instance wins; a second one builds nothing and leaves the first alone.
  if (g_instance != this || built_) return;
  built_ = true;
  domain = settings.domain;
  push_domain = settings.push_domain;
  analytics_domain = settings.analytics_domain;
  portalScheme = settings.scheme;
  tenjin_token = settings.tenjin_token;
  privacyUrl = settings.privacy_url;
  idSyncFragment = settings.id_sync;
  // Must come before the isIOS() choice further down, which reads these facts.
  if (settings.device) runtime_.device() = *settings.device;

  // Opened before the first storeInt and storeSet calls below; without a store, storeSet drops its
  // value.
  so = MySqlLite::getLocal(appPrefix);
  MainShori::_constract(*this, settings);

  auto& life = runtime_.lifecycle();
  life.onDeactivate([this] { _onDeactivate(); });
  life.onActivate([this] { _onActivate(); });
  life.onExit([this] { MainShori::_exit(*this); });

  adManager = std::make_shared<AdManager>(this, domain, appID, appPrefix, vNo);
  adManager->useJishaZengamen();
  auto& lib = runtime_.library();
  adManager->useJishaWall(lib.bitmapData("JishaHikei"), lib.bitmapData("JishaCloseBtn"), lib.bitmapData("JishaTitle"));
  adManager->useInterAdMC([this](bool f, int k) { callInterStart(f, k); }, [this](bool f, int k) { callInterEnd(f, k); });

  if (storeInt("install") == 0) {
    storeSet("useMovieInter", 1);
    storeFlush();
  }
  adManager->interAdMC->setHouchiDispSec(60);
  adManager->interAdMC->setHouchiOn(false);
  adManager->interAdMC->setChudanFukkiOn(false);

  ad_fotter = adManager->addFotter();
  ad_fotter->addEventListener(Ad::DISPLAY_OK, [this](const std::string&) { _ad_disp_ok(); });
  ad_fotter->addEventListener(Ad::DISPLAY_NG, [this](const std::string&) { _ad_disp_ng(); });
  ad_rectan_600 = adManager->addRectangle(600);

  // Any manufacturer text without "iOS" takes the second branch, the desktop included.
  if (isIOS()) videoRewards = std::make_shared<VideoRewardMax>();
  else videoRewards = std::make_shared<VideoRewardMaxAdvert>();

  myOptIn = std::make_shared<MyOptIn>();
  // The callback hands the id to adManager and videoRewards and then uses myOptIn, skipping
  // whichever is null. All three are therefore created before the request.
  myOptIn->getIDFA([this](const std::string& id) { idfaCompletionCallback(id); });

  // The scene change callback can only act once pro exists, which is created further down;
  // callSceneChange checks for that.
  sceneController = std::make_shared<SceneController>(
      this, adManager.get(), [this](const SceneClass& a, const SceneClass& b) { callSceneChange(a, b); });
  sceneController->autoDelFlg = true;
  sceneController->disposeFlg = false;
  sceneController->set_fps_ok_per(80);
  sceneController->set_fps_ok_sec(1);
  sceneController->registScence<TitleScene>();
  sceneController->registScence<SelectScene>();
  sceneController->registScence<GameScene>();
  sceneController->registScence<StickerScene>();

  myClickManager = std::make_shared<MyClickManager>(0);
  pro = std::make_shared<Pro>(this);
  soundMaster = std::make_shared<SoundMaster>(this);
  SoundDG::regist(this);
  soundMaster->muteSet();
  bitmapDataMaster = std::make_shared<BitmapDataMaster>(this);
  _tables = std::make_shared<Tables>();
  textManager = std::make_shared<TextManager>();
  // The names must equal the file constants in Tables, or its lookups find no loader and the
  // tables stay unparsed. Each addFile reads its file at once, so the texts are in place before
  // the play data is created.
  textManager->addFile("stageData.txt");
  textManager->addFile("hintData.txt");
  textManager->addFile("stickerData.txt");
  myShare = std::make_shared<MyShare>();
  buttonManager = std::make_shared<ButtonManager>();
  myFireBase = std::make_shared<MyFireBase>();
  myTenjin = std::make_shared<MyTenjin>();

  pro->createPlayData();
  soundFlg = storeInt("soundFlg");
  // 1 means muted and 0 means audible; any other stored value leaves both volumes as they are.
  if (soundFlg == 1) {
    soundMaster->volOffBGM();
    soundMaster->volOffSE();
  } else if (soundFlg == 0) {
    soundMaster->volOnBGM();
    soundMaster->volOnSE();
  }
  myDB->_install(so.get());

  sceneController->onetime_set_fps_ok_per(60);
  sceneController->onetime_set_fps_ok_sec(0.1);
  // Last, so that the title scene can use the members created above.
  sceneController->toScene<TitleScene>();
}

// Clamps and stores the flag, so 5 becomes 1 and -3 becomes 0. It does not change the volume
// itself.
void Main::setSoundNg(int v) {
  soundFlg = std::clamp(v, 0, 1);
  storeSet("soundFlg", soundFlg);
  storeFlush();
}

// Decides whether a scene change shows an interstitial. Changes from or to the title or sticker
// scene never do, nor does going from select to game; returning from game to select can.
void Main::callSceneChange(const SceneClass& maeScene, const SceneClass& tugiScene) {
  if (maeScene.empty()) return;
  if (!pro || !pro->checkInterConditions(3)) return;
  if (maeScene.is<TitleScene>() || tugiScene.is<TitleScene>()) return;
  if (maeScene.is<StickerScene>() || tugiScene.is<StickerScene>()) return;
  if (maeScene.is<SelectScene>() && tugiScene.is<GameScene>()) return;
  if (!adManager || !sceneController) return;
  std::int64_t sec = adManager->getLastInterSec();
  (void)adManager->getLastInterChangeCnt();
  std::int64_t threshold = 120;
  // A set clear flag halves the wait: 90 seconds after the last ad, a change shows one with the
  // flag and none without it. The flag is reset here, so it shortens one check only, and changes
  // filtered out above do not use it up.
  if (pro->getInterClearFlg() > 0) {
    pro->resetInterClearFlg();
    threshold = 60;
  }
  if (sec < threshold) return;
  sceneController->showInterSceneChange();
}

void Main::call_zengamen_stop(int) {
  if (adManager) adManager->_adActiveAll();
}
void Main::call_zengamen_ng() {
  if (adManager) adManager->_adActiveAll();
}
void Main::call_appJisha_stop(int) {
  if (adManager) adManager->_adActiveAll();
}

void Main::idfaCompletionCallback(const std::string& id) {
  // Ads are reloaded only when the id really changes; videoRewards gets it each time.
  if (adManager && id != adManager->ad_id) {
    adManager->ad_id = id;
    adManager->_adReloadAll();
  }
  if (videoRewards) videoRewards->setIDFA(id);
  if (myOptIn) myOptIn->pushDisplay();
}

void Main::_onActivate() {
  // An activation while chudanFlg is 0 is ignored, so the resume steps and service calls below do
  // not run.
  if (chudanFlg == 0) return;
  MainShori::_active(*this);
  if (myOptIn) myOptIn->onActivate();
  if (myFireBase) myFireBase->onActivate();
  if (myTenjin) myTenjin->onActivate();
}

void Main::_onDeactivate() { MainShori::_chudan(*this); }

// A case-sensitive substring test, so extra words such as a version do not matter. Windows is
// looked for in os, the other two in manufacturer.
bool Main::isIOS() const { return runtime_.device().manufacturer.find("iOS") != std::string::npos; }
bool Main::isAndroid() const { return runtime_.device().manufacturer.find("Android") != std::string::npos; }
bool Main::isWindows() const { return runtime_.device().os.find("Windows") != std::string::npos; }

// Rounds down to whole seconds: 12.9 gives 12.
std::int64_t Main::nowSec() const { return static_cast<std::int64_t>(std::floor(runtime_.clock().wallSeconds())); }

// Nothing is inserted between host and path, so path must bring its own leading slash.
std::string Main::portalUrl(const std::string& path) const { return portalScheme + "://" + domain + path; }
std::string Main::analyticsUrl(const std::string& path) const { return portalScheme + "://" + analytics_domain + path; }

const StoreValue& Main::storeGet(const std::string& key) const {
  if (so) return so->get(key);
  return kNothing;
}

// Changes the open store without flushing it; callers that need the value written out call
// storeFlush afterwards, as setSoundNg does.
void Main::storeSet(const std::string& key, StoreValue value) {
  if (so) (*so)[key] = std::move(value);
}

void Main::storeFlush() {
  if (so) so->flush();
}
