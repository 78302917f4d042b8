#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/system/IFScene.h"
#include "runtime/frame_loop.h"

class Main;
class AdManager;
class MySqlLite;
class Loading;

// Keeps the registry of scene classes and owns the running scene. A switch runs behind the
// curtain: the old scene stops at once, the curtain closes, the scenes are swapped behind it,
// it holds until the frame rate is back to speed and any interstitial has ended, then it
// opens and the new scene starts.
class SceneController {
 public:
  using ChangeHook = std::function<void(const SceneClass& from, const SceneClass& to)>;
  using Factory = std::function<std::shared_ptr<IFScene>()>;

  SceneController(Main* main, AdManager* adManager, ChangeHook callChangeFunction);
  ~SceneController();

  void registScence(const SceneClass& cls, Factory make);
  template <class T>
  void registScence() {
    registScence(SceneClass::of<T>(), [] { return std::make_shared<T>(); });
  }
  bool isRegistered(const SceneClass& cls) const;

  void toScene(const SceneClass& cls);
  template <class T>
  void toScene() {
    toScene(SceneClass::of<T>());
  }

  void set_fps_ok_per(double percent = 80) { def_fps_ok_per = percent / 100.0; }
  void set_fps_ok_sec(double sec = 0.5) { def_fps_ok_sec = sec; }
  void onetime_set_fps_ok_per(double percent = 80) { onetime_fps_ok_per = percent / 100.0; }
  void onetime_set_fps_ok_sec(double sec = 0.5) { onetime_fps_ok_sec = sec; }

  // Asks for an interstitial during the switch in progress.
  void showInterSceneChange();
  // The video provider's answer to the scene-change video.
  void _interMovieEndFunction(const std::string& result);

  void _chudan();
  void _active();

  // True while the curtain is on the display (a switch is in progress).
  bool curtainOnScreen() const;
  // The running scene (after its switch), or the one a switch in progress has made.
  std::shared_ptr<IFScene> runningScene() const { return targetScene; }

  Main* main;
  AdManager* adManager;
  ChangeHook callChangeFunction;
  std::shared_ptr<Loading> loading;
  MySqlLite* so_sql = nullptr;
  std::vector<std::pair<SceneClass, Factory>> sceneArr;
  std::shared_ptr<IFScene> beforeScene;
  SceneClass beforeClass;
  std::shared_ptr<IFScene> targetScene;
  SceneClass targetClass;
  bool is_start = false;
  std::weak_ptr<IFScene> chudanScene;
  int firstLoadFlg = 0;
  bool autoDelFlg = false;
  bool disposeFlg = false;
  double def_fps_ok_per = 0.8;
  double def_fps_ok_sec = 0.5;
  double onetime_fps_ok_per = 0;
  double onetime_fps_ok_sec = 0;
  double use_fps_ok_per = 0.8;
  double use_fps_ok_sec = 0.5;
  int fpsCnt = 0;
  std::int64_t fpsCheckTime = 0;
  int fps_ok_flg = 0;
  bool showInterFlg = false;
  bool cm_disp_checkFlg = true;
  int inter_hairu_flg = 0;
  int inter_hairu_cnt = 0;

 private:
  void fpsCheck();
  void swap();
  void release();
  bool cm_disp_start();
  void restartInterClocks();
  int interReason() const { return curtainOnScreen() ? 3 : 4; }
  void deleteIFScene(const std::shared_ptr<IFScene>& scene);
  void deleteDisplayObject(const std::shared_ptr<rt::DisplayObject>& obj);
  void holdCurtain();

  rt::FrameLoop::HandlerId fpsCheckId_ = 0;
  bool pendingWithoutPortalLogged_ = false;
  bool curtainPaused_ = false;
  bool swapped_ = false;
};
