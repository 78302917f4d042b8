#pragma once
#include <memory>

#include "game/system/MaxMediation.h"
#include "game/system/VideoRewardProvider.h"

// The video provider of every build that is not iOS: the mediation SDK's own extension. The
// SDK counts as started as soon as its start call returned; each event arrives on a listener
// of its own. Retries its unit-id request every 15 s.
class VideoRewardMaxAdvert : public VideoRewardProvider {
 public:
  VideoRewardMaxAdvert();

  void initSDK() override;

  bool isAvailable = false;

  // The listeners (public so that the event table reads as the extension calls them).
  void rewardVideoDidLoadCallback() {}
  void rewardVideoFailToLoadCallback() { sdkLoad(false); }
  void rewardVideoDisplayCallback() {}
  void rewardVideoHideCallback();
  void rewardVideoClickCallback(const std::string& verification);
  void rewardVideoFailToDisplayCallback();
  void rewardVideoDidCompleteCallback() {}
  void rewardVideoDidRewardCallback() { isGiveReward = true; }
  void rewardVideoDidStartCallback() {}
  void interstitialDidLoadCallback() {}
  void interstitialFailToLoadCallback() { sdkLoad(true); }
  void interstitialDisplayCallback() {}
  void interstitialHideCallback();
  void interstitialClickCallback();
  void interstitialFailToDisplayCallback();

 protected:
  bool sdkStarted() const override { return isAvailable; }
  bool sdkReady(bool interstitial) override;
  void sdkLoad(bool interstitial) override;
  void sdkShow(bool interstitial) override;

 private:
  std::shared_ptr<MaxMediation> extension_;
};
