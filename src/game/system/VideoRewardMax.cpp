/*
 * Drives the mediation bridge through a single event handler. initSDK builds a new Max object and
 * registers onEvent for the listed types; the initialise event then hands over both unit ids and
 * asks for the first loads, and later events lead into the base's end procedure. sdkReady and
 * sdkShow use extension unchecked, so they rely on the base asking sdkStarted first.
 */
#include "game/system/VideoRewardMax.h"

#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "runtime/log.h"

namespace {
const char* const kEventTypes[] = {
    MaxEvent::DID_INITIALIZE_SDK, MaxEvent::DID_LOAD,           MaxEvent::DID_FAIL_TO_LOAD,
    MaxEvent::DID_DISPLAY,        MaxEvent::DID_CLICK,          MaxEvent::DID_HIDE,
    MaxEvent::DID_FAIL_TO_DISPLAY, MaxEvent::DID_START_REWARDED_VIDEO, MaxEvent::DID_REWARD_USER,
    MaxEvent::DID_COMPLETE_REWARDED_VIDEO};
}  // namespace

VideoRewardMax::VideoRewardMax() { providerInit(5000, true); }

VideoRewardMax::~VideoRewardMax() {
  if (extension) extension->dispose();
}

void VideoRewardMax::initSDK() {
  if (!idfa || !rewardKey || !interstitialKey) return;
  // Cleared until the new bridge reports DID_INITIALIZE_SDK, so no video is offered or shown while
  // a restart is under way.
  isInitializedSDK = false;
  try {
    if (extension) {
      extension->dispose();
      extension.reset();
    }
    extension = std::make_shared<Max>(main->runtime().extensions());
    extension->initialize();
    for (const char* type : kEventTypes) extension->addEventListener(type, [this](const MaxEvent& e) { onEvent(e); });
  } catch (const std::exception& e) {
    rt::logMessage(std::string("video: the mediation bridge did not start: ") + e.what());
    // Without a bridge object isAvailable stays false and plays report "failed"; the next call of
    // initSDK builds a new one.
    extension.reset();
  }
}

void VideoRewardMax::dispose() {
  isInitializedSDK = false;
  if (!extension) return;
  for (const char* type : kEventTypes) extension->removeEventListener(type);
  extension->dispose();
  extension.reset();
}

void VideoRewardMax::showMediationDebugger() {
  if (isAvailable()) extension->showMediationDebugger();
}
bool VideoRewardMax::isMuted() { return isAvailable() && extension->isMuted(); }
void VideoRewardMax::mute() {
  if (isAvailable()) extension->mute();
}
void VideoRewardMax::unmute() {
  if (isAvailable()) extension->unmute();
}

bool VideoRewardMax::sdkReady(bool interstitial) {
  return interstitial ? extension->isReadyInterstitialAd() : extension->isReadyRewardedAd();
}

void VideoRewardMax::sdkLoad(bool interstitial) {
  if (!isAvailable()) return;
  if (interstitial) extension->loadInterstitialAd();
  else extension->loadRewardedAd();
}

void VideoRewardMax::sdkShow(bool interstitial) {
  if (interstitial) extension->showInterstitialAd();
  else extension->showRewardedAd();
}

void VideoRewardMax::onEvent(const MaxEvent& e) {
  const std::string& t = e.type;
  if (t == MaxEvent::DID_INITIALIZE_SDK) {
    if (!extension) return;
    // Both keys hold a value, as initSDK registers this handler only after checking them. The
    // loads go straight to extension because sdkLoad does nothing until isInitializedSDK is true.
    extension->initInterstitialAd(*interstitialKey);
    extension->loadInterstitialAd();
    extension->initRewardedAd(*rewardKey);
    extension->loadRewardedAd();
    isInitializedSDK = true;
    return;
  }
  if (t == MaxEvent::DID_REWARD_USER) {
    // Kept until the close: with this event, DID_HIDE of the reward unit gives "finished"; with
    // neither it nor a click, "canceled".
    isGiveReward = true;
    return;
  }
  if (t == MaxEvent::DID_START_REWARDED_VIDEO || t == MaxEvent::DID_COMPLETE_REWARDED_VIDEO) return;
  // The rest concern one of our two units; any other unit is not ours.
  bool inter = interstitialKey && e.adUnitID == *interstitialKey;
  // Should both keys be the same id, both flags are true: a failed load asks for both kinds again,
  // and a close counts as an interstitial's.
  bool reward = rewardKey && e.adUnitID == *rewardKey;
  if (!inter && !reward) return;
  if (t == MaxEvent::DID_FAIL_TO_LOAD) {
    if (!extension) return;
    if (inter) extension->loadInterstitialAd();
    if (reward) extension->loadRewardedAd();
  } else if (t == MaxEvent::DID_CLICK) {
    // A click on the reward unit counts as earning the reward, even if DID_REWARD_USER never
    // comes.
    isGiveReward = reward && !inter;
    if (main->adManager) main->adManager->_videoLeft();
  } else if (t == MaxEvent::DID_HIDE) {
    // A close with no video of ours on screen (a late or repeated event) ends nothing.
    if (_isPlayingVideo) closedVideo(inter);
  } else if (t == MaxEvent::DID_FAIL_TO_DISPLAY) {
    if (_isPlayingVideo) finishedVideo(VIDEO_FAILED);
  }
}
