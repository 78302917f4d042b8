#pragma once
#include <memory>
#include <string>

#include "runtime/clip.h"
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

// The composition root: the one object every class reaches the managers through
// (Main::getInstance()). The first instance made is the instance; it stops being it when it
// is destroyed (tests make one per case).
class Main : public rt::Clip {
 public:
  explicit Main(rt::Runtime& runtime);
  ~Main() override;

  static Main* getInstance();

  rt::Runtime& runtime() { return runtime_; }

  // --- constants and start-up facts
  static constexpr int stageWidth = 640;
  static constexpr int stageHeight = 1120;
  static constexpr int displayHeightMax = 1270;
  static constexpr int appID = 167;
  inline static const std::string appPrefix = "zanpo";
  std::string appName = "ぼっち回避";
  int displayWidth = 640;
  int displayHeight = 1120;
  int fps = 24;
  std::string vNo = "1.0.0";
  // Hosts of the maker's servers (settings).
  std::string domain;
  std::string push_domain;

  // 1 while the app is suspended.
  int chudanFlg = 0;
  // The mute flag: 0 sound on, 1 off. Written through setSoundNg (clamped, stored, flushed).
  int soundFlg = 0;
  int getSoundNg() const { return soundFlg; }
  void setSoundNg(int v);

  // --- managers (built at start-up; reached through the instance)
  std::shared_ptr<MySqlLite> so;
  std::shared_ptr<Pro> pro;
  std::shared_ptr<Tables> _tables;
  std::shared_ptr<SoundMaster> soundMaster;
  std::shared_ptr<MyClickManager> myClickManager;
  std::shared_ptr<ButtonManager> buttonManager;
  std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
  std::shared_ptr<SceneController> sceneController;
  std::shared_ptr<AdManager> adManager;
  std::shared_ptr<VideoRewardBase> videoRewards;
  std::shared_ptr<MyShare> myShare;
  std::shared_ptr<MyFireBase> myFireBase;
  std::shared_ptr<MyTenjin> myTenjin;
  std::shared_ptr<MyOptIn> myOptIn;
  std::shared_ptr<TextManager> textManager;
  std::shared_ptr<MyDB> myDB;
  std::shared_ptr<Ad> ad_fotter;
  std::shared_ptr<Ad> ad_rectan_600;

 private:
  rt::Runtime& runtime_;
};
