#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/common/MyUtil.h"
#include "game/system/IFScene.h"
#include "game/system/StoreValue.h"
#include "runtime/clip.h"
#include "runtime/frame_loop.h"
#include "runtime/runtime.h"

class MySqlLite;
class Pro;
class Tables;
class SoundMaster;
class MyClickManager;
class ButtonManager;
class BitmapDataMaster;
class SceneController;
class AdManager;
class VideoRewardBase;
class MyShare;
class MyFireBase;
class MyTenjin;
class MyOptIn;
class TextManager;
class MyDB;
class Ad;
struct GameSettings;

// The composition root: the one object every class reaches the managers through
// (Main::getInstance()), and the root clip of the display under the runtime's stage. The
// first instance made is the instance; it stops being it when it is destroyed (tests make
// one per case). Making a Main builds nothing: `build` runs the start-up (startGame does
// both), so tests can make one and set only the managers they need.
class Main : public rt::Clip {
 public:
  explicit Main(rt::Runtime& runtime);
  ~Main() override;

  static Main* getInstance();

  rt::Runtime& runtime() { return runtime_; }

  // The whole start-up: store, start-up settings, lifecycle handlers, every manager in its
  // order, the play data, the mute flag, the install ping and the switch to the title.
  // Does nothing on a Main that is not the instance.
  void build(const GameSettings& settings);

  // --- constants and start-up facts
  std::string domain;  // host of the maker's app-portal server (setting)
  static constexpr int appID = 167;
  std::string appName = "ザンポトベル";
  inline static const std::string appPrefix = "zanpo";
  std::string vNo = "1.0.0";
  // The application descriptor's namespace, whose last piece is the runtime's version.
  std::string appNamespace;
  std::shared_ptr<MySqlLite> so;
  // 1 while the app is suspended.
  int chudanFlg = 0;
  int displayHeight = 1120;
  // The save store's error panel reads the height under this name.
  int& displaynHeight = displayHeight;
  int displayWidth = 640;
  static constexpr int stageHeight = 1120;
  static constexpr int stageWidth = 640;
  static constexpr int displayHeightMax = 1270;
  int fps = 24;
  std::string push_domain;  // host of the push registration server (setting)
  std::string push_client_id = "1";

  // --- managers (built at start-up; reached through the instance)
  std::shared_ptr<MyClickManager> myClickManager;
  std::shared_ptr<SceneController> sceneController;
  std::shared_ptr<TextManager> textManager;
  std::shared_ptr<VideoRewardBase> videoRewards;
  std::shared_ptr<MyShare> myShare;
  std::shared_ptr<MyOptIn> myOptIn;
  std::shared_ptr<MyFireBase> myFireBase;
  std::shared_ptr<MyTenjin> myTenjin;
  std::shared_ptr<AdManager> adManager;
  std::shared_ptr<Ad> ad_fotter;
  std::shared_ptr<Ad> ad_rectan_600;
  std::shared_ptr<SoundMaster> soundMaster;
  std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
  std::shared_ptr<Tables> _tables;
  std::shared_ptr<Pro> pro;
  std::shared_ptr<ButtonManager> buttonManager;

  // The mute flag: 0 sound on, 1 off. Written through setSoundNg (clamped, stored, flushed).
  int soundFlg = 0;
  std::string push_app_id = "pm-" + appPrefix;
  std::shared_ptr<MyDB> myDB;

  // --- further settings of this build
  std::string portalScheme = "https";     // scheme of the portal and push servers
  std::string analytics_domain;           // host of the analytics switches
  std::string tenjin_token;               // attribution service token (never logged)
  std::string privacyUrl;                 // the privacy page the title links to
  std::string idSyncFragment;             // the ad network's id-sync address fragment
  std::string appDescriptor;              // the application descriptor's text (empty when unread)

  int getSoundNg() const { return soundFlg; }
  void setSoundNg(int v);

  // --- hooks
  // The scene-change hook of the switcher: asks for an interstitial when one is due.
  void callSceneChange(const SceneClass& maeScene, const SceneClass& tugiScene);
  void callInterStart(bool flg, int kubun) {}
  void callInterEnd(bool flg, int kubun) {}
  void call_zengamen_ok() {}
  void call_zengamen_stop(int flg);
  void call_zengamen_ng();
  void call_appJisha_stop(int flg);
  void _ad_disp_ok() {}
  void _ad_disp_ng() {}
  // Called once by the switcher just before the first scene is made.
  void _start() {}
  // Every answer of the consent flow.
  void idfaCompletionCallback(const std::string& id);
  // The runtime's lifecycle notices.
  void _onActivate();
  void _onDeactivate();

  // --- platform facts (device facts of the runtime)
  bool isIOS() const;
  bool isAndroid() const;
  bool isWindows() const;

  // --- helpers
  // Now in whole seconds of Unix time (wall clock).
  std::int64_t nowSec() const;
  // Addresses on the maker's servers, from the host settings.
  std::string portalUrl(const std::string& path) const;
  // The portal as the link helpers take it.
  MyUtil::Portal portal() const { return {portalScheme, domain, appID}; }
  std::string analyticsUrl(const std::string& path) const;
  // The store by key; with no store built, reads give nothing and writes are dropped.
  const StoreValue& storeGet(const std::string& key) const;
  int storeInt(const std::string& key) const { return storeGet(key).toInt(); }
  void storeSet(const std::string& key, StoreValue value);
  void storeFlush();

 private:
  rt::Runtime& runtime_;
  bool built_ = false;
};
