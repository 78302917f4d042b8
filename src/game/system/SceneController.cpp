/*
 * Drives a scene change as a state machine that moves forward on runtime frames. toScene records
 * the outgoing and incoming classes, puts the curtain up and registers fpsCheck as a frame
 * handler. fpsCheck calls swap once the curtain reaches frame 10, waits for the frame-rate gate
 * and a possible interstitial, then calls release, which removes the handler and starts the scene.
 * The flags swapped_, fps_ok_flg, inter_hairu_flg and cm_disp_checkFlg keep the position between
 * frames. A class has to be registered before toScene can switch to it.
 */
#include "game/system/SceneController.h"

#include "game/main/Main.h"
#include "game/lib/SoundMaster.h"
#include "game/system/MyClickManager.h"
#include "game/system/MySqlLite.h"
#include "game/pop/DataIkouPop.h"
#include "game/system/AdManager.h"
#include "game/system/BaseInterAdMC.h"
#include "game/system/Loading.h"
#include "game/system/MyOptIn.h"
#include "game/system/VideoRewardBase.h"
#include "runtime/bitmap.h"
#include "runtime/log.h"

SceneController::SceneController(Main* m, AdManager* am, ChangeHook hook)
    : main(m), adManager(am), callChangeFunction(std::move(hook)) {
  loading = Loading::create(main->runtime().library());
  if (auto in = loading->inClip()) in->gotoAndStop(1);
  if (main->so) so_sql = MySqlLite::getInstance().get();
}

// The frame handler captures this, so it must be gone before the controller is.
SceneController::~SceneController() {
  if (fpsCheckId_) main->runtime().frames().removeHandler(fpsCheckId_);
}

void SceneController::registScence(const SceneClass& cls, Factory make) { sceneArr.emplace_back(cls, std::move(make)); }

bool SceneController::isRegistered(const SceneClass& cls) const {
  for (auto& [c, f] : sceneArr)
    if (c == cls) return true;
  return false;
}

bool SceneController::curtainOnScreen() const { return loading && loading->parent() != nullptr; }

void SceneController::toScene(const SceneClass& cls) {
  auto& rt = main->runtime();
  // A class that was never registered could never be made: refuse before touching the
  // running scene, so it keeps running.
  if (!isRegistered(cls)) {
    rt::logMessage("★ERROR:" + cls.printed() + "はシーンコントローラーに登録されていません！！");
    rt.trace().event("scene.unregistered", {{"to", cls.name}});
    return;
  }
  // If a second request comes before the swap, targetScene is already empty: beforeScene keeps the
  // scene still waiting for deletion, and its _remove is not called twice.
  if (targetScene) {
    beforeScene = targetScene;
    beforeClass = targetClass;
    beforeScene->_remove();
  }
  targetClass = cls;
  targetScene.reset();
  // Cleared before the change hook runs, so a showInterSceneChange call made inside the hook
  // survives and selects frame 2 of the inner clip below.
  showInterFlg = false;
  cm_disp_checkFlg = true;
  is_start = false;
  swapped_ = false;
  curtainPaused_ = false;
  if (!beforeClass.empty() && adManager) ++adManager->kirikaeCntNow;
  if (callChangeFunction) callChangeFunction(beforeClass, targetClass);
  if (adManager) {
    adManager->_stop_jishaZengamen();
    adManager->_stop_jishaWall();
    adManager->_stop_interAdMC();
  }
  fpsCheckTime = rt.clock().nowMs();
  fpsCnt = 0;
  use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
  use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
  if (!fpsCheckId_) fpsCheckId_ = rt.frames().addHandler([this] { fpsCheck(); });
  fps_ok_flg = 0;
  main->addChild(loading);
  if (auto in = loading->inClip()) in->gotoAndStop(showInterFlg ? 2 : 1);
  loading->gotoAndPlay(2);
  if (main->soundMaster) main->soundMaster->sm->no_play_del_all();
  rt.trace().event("scene.switch", {{"from", beforeClass.empty() ? std::string("none") : beforeClass.name},
                                    {"to", cls.name},
                                    {"inter", showInterFlg ? "1" : "0"}});
}

void SceneController::holdCurtain() { loading->gotoAndStop(11); }

void SceneController::fpsCheck() {
  if (main->chudanFlg == 1) return;
  ++fpsCnt;
  // After the swap the curtain is held at frame 11, so swapped_, not the frame number, keeps swap
  // from running again.
  if (!swapped_ && loading->currentFrame() < 10) return;
  if (!swapped_) {
    swap();
    if (!targetScene) return;
  }
  auto& rt = main->runtime();
  if (fps_ok_flg == 0) {
    // With main->fps at 30 and the default settings, int(30 * 0.5) * 0.8 = 12 frames must arrive
    // within 500 ms. The first window opens in toScene, so it includes the closing curtain and the
    // making of the scene. If it overruns, count and clock restart together.
    double need = double(int(double(main->fps) * use_fps_ok_sec)) * use_fps_ok_per;
    if (double(fpsCnt) >= need) {
      std::int64_t elapsed = rt.clock().nowMs() - fpsCheckTime;
      if (double(elapsed) <= 1000.0 * use_fps_ok_sec) {
        fps_ok_flg = 1;
        rt.trace().event("scene.gate", {{"frames", std::to_string(fpsCnt)}, {"ms", std::to_string(elapsed)}});
      } else {
        fpsCnt = 0;
        fpsCheckTime = rt.clock().nowMs();
      }
    }
    return;
  }
  bool videoPlaying = main->videoRewards && main->videoRewards->isPlayingVideo();
  if ((adManager && adManager->_is_disp_interAdMC()) || videoPlaying) {
    holdCurtain();
    return;
  }
  if (showInterFlg) {
    // State 0 arms the wait, state 2 counts main->fps / 2.5 frames (12 at 30 fps), and state 3
    // lets the video start on a later frame.
    if (inter_hairu_flg == 0) {
      inter_hairu_flg = 2;
      inter_hairu_cnt = 0;
      return;
    }
    if (inter_hairu_flg == 2) {
      ++inter_hairu_cnt;
      if (double(inter_hairu_cnt) >= double(main->fps) / 2.5) inter_hairu_flg = 3;
      return;
    }
    // cm_disp_checkFlg allows one attempt per switch. Without it, the frame after the video ended
    // would start another one instead of reaching release.
    if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
      cm_disp_checkFlg = false;
      if (cm_disp_start()) {
        holdCurtain();
        return;
      }
    }
  }
  release();
}

void SceneController::swap() {
  swapped_ = true;
  auto& rt = main->runtime();
  if (beforeScene) {
    auto old = beforeScene;
    beforeScene.reset();
    old->_delete();
    deleteIFScene(old);
    main->removeChild(old.get());
  }
  // The loop has no break, so if a class was registered twice the later factory wins.
  Factory make;
  for (auto& [c, f] : sceneArr)
    if (c == targetClass) make = f;
  if (!make) {
    rt::logMessage("★ERROR:" + targetClass.printed() + "はシーンコントローラーに登録されていません！！");
    return;
  }
  if (firstLoadFlg == 0) {
    firstLoadFlg = 1;
    if (adManager) adManager->ad_id = main->myOptIn && main->myOptIn->idfa() ? *main->myOptIn->idfa() : std::string();
    main->_start();
  }
  targetScene = make();
  main->addChild(targetScene);
  if (so_sql) so_sql->backupEXE();
  // Added again after the scene so that the curtain lies over it; an interstitial already on
  // display is then added last, over the curtain.
  main->addChild(loading);
  holdCurtain();
  if (adManager && adManager->_is_disp_interAdMC() && adManager->interAdMC) main->addChild(adManager->interAdMC);
  rt.trace().event("scene.swap", {{"to", targetClass.name}});
}

void SceneController::release() {
  inter_hairu_cnt = 0;
  inter_hairu_flg = 0;
  loading->play();
  // Removed before the scene's _start runs, so a scene that calls toScene from there gets a new
  // handler that this cleanup does not touch.
  if (fpsCheckId_) main->runtime().frames().removeHandler(fpsCheckId_);
  fpsCheckId_ = 0;
  // A pending transfer is finished or cancelled only through the portal: without a portal
  // host its dialog, which cannot be closed otherwise, would lock the game for good. The
  // pending flag stays in the save, so a build with a host shows the dialog again.
  const bool pending = main->storeInt("dataikou") == 1;
  if (pending && !main->domain.empty()) {
    DataIkouPop::show();
  } else {
    if (pending && !pendingWithoutPortalLogged_) {
      pendingWithoutPortalLogged_ = true;
      rt::logMessage("a save transfer is pending, but no portal host is set: its dialog is not shown");
    }
    if (DataIkouPop::showFlg == 1) DataIkouPop::close();
  }
  is_start = true;
  main->runtime().trace().event("scene.start", {{"scene", targetClass.name}});
  if (targetScene) targetScene->_start();
  // toScene has already copied these into the use_ values, so clearing them here limits them to
  // one switch.
  onetime_fps_ok_per = 0;
  onetime_fps_ok_sec = 0;
}

// Call it after toScene has reset the flag, from the change hook or while the curtain is still
// held. An interstitial on display refuses the request, a ready video is accepted without asking
// sinsaCheck, and otherwise sinsaCheck decides. With no ad manager the request is granted, though
// cm_disp_start can still decline it.
void SceneController::showInterSceneChange() {
  showInterFlg = true;
  bool available;
  if (adManager && adManager->_is_disp_interAdMC()) available = false;
  else if (main->videoRewards && main->videoRewards->isAdAvailable_Inter()) available = true;
  else if (adManager && !adManager->sinsaCheck()) available = false;
  else available = true;
  if (!available) showInterFlg = false;
  main->runtime().trace().event("inter.request", {{"available", available ? "1" : "0"}});
}

void SceneController::restartInterClocks() {
  if (!adManager) return;
  adManager->kirikaeCntNow = 0;
  adManager->lastCMTime = main->nowSec();
  adManager->houchiFPSCntNow = 0;
}

// A false result makes fpsCheck open the curtain in the same frame. The start is reported before
// playAd_Inter, so a result delivered during that call still comes after its start.
bool SceneController::cm_disp_start() {
  if (main->storeInt("noad") == 1) return false;
  if (!main->videoRewards) return false;
  restartInterClocks();
  if (adManager) adManager->warapCallInterFunctionStart(true, interReason());
  main->runtime().trace().event("inter.video");
  main->videoRewards->playAd_Inter([this](const std::string& r) { _interMovieEndFunction(r); });
  return true;
}

void SceneController::_interMovieEndFunction(const std::string& result) {
  if (!adManager) return;
  if (result == VideoRewardBase::VIDEO_FAILED && adManager->_start_interAdMC()) {
    restartInterClocks();
    adManager->warapCallInterFunctionStart(false, interReason());
    main->runtime().trace().event("inter.static");
    return;
  }
  // Any other end, a failed video without the static one in its place included: the start
  // reported for the video gets its end.
  restartInterClocks();
  adManager->wrapCallInterFunctionEnd();
  main->runtime().trace().event("inter.end", {{"result", result}});
}

void SceneController::_chudan() {
  // Frames the runtime may still deliver must not carry the curtain past the swap.
  if (curtainOnScreen() && loading->isPlaying()) {
    loading->stop();
    curtainPaused_ = true;
  }
  if (!is_start || !targetScene) return;
  // Stored before the call, so a scene whose _chudan throws is still resumed, while a scene that
  // replaced it is not.
  chudanScene = targetScene;
  try {
    targetScene->_chudan();
  } catch (const std::exception& e) {
    rt::logMessage(std::string("scene suspend failed: ") + e.what());
  }
}

void SceneController::_active() {
  if (curtainPaused_) {
    curtainPaused_ = false;
    loading->play();
  }
  if (!is_start || !targetScene || chudanScene.lock() != targetScene) return;
  try {
    targetScene->_active();
  } catch (const std::exception& e) {
    rt::logMessage(std::string("scene resume failed: ") + e.what());
  }
}

void SceneController::deleteIFScene(const std::shared_ptr<IFScene>& scene) {
  try {
    if (main->myClickManager) main->myClickManager->removeEventListenerAll(scene.get());
    if (!autoDelFlg) return;
    scene->stop();
    int rounds = 0;
    // deleteDisplayObject swallows exceptions, so a child that will not leave could stay at index
    // 0 forever; the round limit ends the loop.
    while (scene->numChildren() > 0) {
      if (++rounds > 500) break;
      deleteDisplayObject(scene->childAt(0));
    }
  } catch (const std::exception&) {
    // A clean that fails leaves the rest attached; the scene is dropped all the same.
  }
}

void SceneController::deleteDisplayObject(const std::shared_ptr<rt::DisplayObject>& obj) {
  if (!obj) return;
  try {
    if (auto* clip = dynamic_cast<rt::Clip*>(obj.get())) clip->stop();
    if (auto* c = obj->asContainer()) {
      // The index stands still while children leave. With three children and the second one stuck,
      // the first goes at 0, the second moves i to 1, the third goes at 1, and the loop ends with
      // one left.
      std::size_t i = 0;
      int rounds = 0;
      while (i < c->numChildren()) {
        if (++rounds > 500) break;
        auto child = c->childAt(i);
        if (!child) {
          ++i;
          continue;
        }
        std::size_t before = c->numChildren();
        deleteDisplayObject(child);
        if (c->numChildren() == before) ++i;  // a child that would not leave: step past it
      }
    } else if (auto* bmp = dynamic_cast<rt::Bitmap*>(obj.get())) {
      // Empties the pixel data in place, so another bitmap that shares the same object loses its
      // picture too.
      if (bmp->bitmapData() && disposeFlg) *bmp->bitmapData() = rt::BitmapData(0, 0);
      bmp->setBitmapData(nullptr);
    }
    if (auto* p = obj->parent()) p->removeChild(obj.get());
  } catch (const std::exception&) {
  }
}
