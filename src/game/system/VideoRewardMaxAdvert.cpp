/*
 * Runs the mediation SDK with one listener per event kind. initSDK starts the extension, binds the
 * callbacks and asks for a first load of each unit; the callbacks then note the reward, ask for a
 * failed load again or lead into the base's end procedure. The base checks isAvailable through
 * sdkStarted before sdkReady or sdkShow uses extension_, which they do unchecked.
 */
#include "game/system/VideoRewardMaxAdvert.h"

#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "runtime/log.h"

VideoRewardMaxAdvert::VideoRewardMaxAdvert() { providerInit(15000, false); }

void VideoRewardMaxAdvert::initSDK() {
  if (!idfa || !rewardKey || !interstitialKey) {
    isAvailable = false;
    return;
  }
  try {
    // The object is kept between calls, so a new advertising id runs initSdk again on the same
    // extension and sets the listeners anew.
    if (!extension_) extension_ = std::make_shared<MaxMediation>(main->runtime().extensions());
    extension_->initSdk();
    using M = MaxMediation;
    // Adapts callbacks without a parameter by dropping the listener's text. fn is captured by
    // value because it has to outlive this call of initSDK.
    auto on = [this](const char* kind, void (VideoRewardMaxAdvert::*fn)()) {
      extension_->setListener(kind, [this, fn](const std::string&) { (this->*fn)(); });
    };
    on(M::REWARD_LOADED, &VideoRewardMaxAdvert::rewardVideoDidLoadCallback);
    on(M::REWARD_LOAD_FAILED, &VideoRewardMaxAdvert::rewardVideoFailToLoadCallback);
    on(M::REWARD_DISPLAYED, &VideoRewardMaxAdvert::rewardVideoDisplayCallback);
    on(M::REWARD_HIDDEN, &VideoRewardMaxAdvert::rewardVideoHideCallback);
    extension_->setListener(M::REWARD_CLICKED, [this](const std::string& v) { rewardVideoClickCallback(v); });
    on(M::REWARD_DISPLAY_FAILED, &VideoRewardMaxAdvert::rewardVideoFailToDisplayCallback);
    on(M::REWARD_COMPLETED, &VideoRewardMaxAdvert::rewardVideoDidCompleteCallback);
    on(M::REWARD_GRANTED, &VideoRewardMaxAdvert::rewardVideoDidRewardCallback);
    on(M::REWARD_STARTED, &VideoRewardMaxAdvert::rewardVideoDidStartCallback);
    on(M::INTER_LOADED, &VideoRewardMaxAdvert::interstitialDidLoadCallback);
    on(M::INTER_LOAD_FAILED, &VideoRewardMaxAdvert::interstitialFailToLoadCallback);
    on(M::INTER_DISPLAYED, &VideoRewardMaxAdvert::interstitialDisplayCallback);
    on(M::INTER_HIDDEN, &VideoRewardMaxAdvert::interstitialHideCallback);
    on(M::INTER_CLICKED, &VideoRewardMaxAdvert::interstitialClickCallback);
    on(M::INTER_DISPLAY_FAILED, &VideoRewardMaxAdvert::interstitialFailToDisplayCallback);
    isAvailable = true;
  } catch (const std::exception& e) {
    rt::logMessage(std::string("video: the mediation SDK did not start: ") + e.what());
    // extension_ may still be null here if its construction threw, which is why sdkLoad tests it
    // as well as the flag.
    isAvailable = false;
  }
  // Asked after the listeners are set, so that a failed load reaches its callback and is tried
  // again. After an exception both calls return at once, as isAvailable is false.
  sdkLoad(false);
  sdkLoad(true);
}

bool VideoRewardMaxAdvert::sdkReady(bool interstitial) {
  return interstitial ? extension_->isInterstitialReady() : extension_->isRewardedAdReady();
}

void VideoRewardMaxAdvert::sdkLoad(bool interstitial) {
  if (!isAvailable || !extension_) return;
  // The keys can be read unchecked: isAvailable becomes true only in an initSDK call that found
  // both.
  if (interstitial) extension_->loadInterstitial(*interstitialKey);
  else extension_->loadRewardedAd(*rewardKey);
}

void VideoRewardMaxAdvert::sdkShow(bool interstitial) {
  if (interstitial) extension_->showInterstitial();
  else extension_->showRewardedAd();
}

// A close or a failure with no video on screen (a late or repeated event) ends nothing.
void VideoRewardMaxAdvert::rewardVideoHideCallback() {
  if (_isPlayingVideo) closedVideo(false);
}
void VideoRewardMaxAdvert::rewardVideoClickCallback(const std::string&) {
  // A click alone earns the reward, so the following close reports "finished" even without
  // REWARD_GRANTED.
  isGiveReward = true;
  if (main->adManager) main->adManager->_videoLeft();
}
void VideoRewardMaxAdvert::rewardVideoFailToDisplayCallback() {
  if (_isPlayingVideo) finishedVideo(VIDEO_FAILED);
}
void VideoRewardMaxAdvert::interstitialHideCallback() {
  // An interstitial closes as "finished" whatever isGiveReward holds.
  if (_isPlayingVideo) closedVideo(true);
}
void VideoRewardMaxAdvert::interstitialClickCallback() {
  if (main->adManager) main->adManager->_videoLeft();
}
void VideoRewardMaxAdvert::interstitialFailToDisplayCallback() {
  if (_isPlayingVideo) finishedVideo(VIDEO_FAILED);
}
