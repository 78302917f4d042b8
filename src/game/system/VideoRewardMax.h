#pragma once
#include <memory>

#include "game/system/Max.h"
#include "game/system/VideoRewardProvider.h"

// The iOS video provider: the maker's bridge to the mediation SDK. The SDK counts as started
// only once the bridge object reports it initialised; events name their unit, and events of
// a unit that is neither of ours are ignored. Retries its unit-id request every 5 s.
class VideoRewardMax : public VideoRewardProvider {
 public:
  VideoRewardMax();
  ~VideoRewardMax() override;

  void initSDK() override;
  // Drops the bridge object (not called by the game).
  void dispose();
  void showMediationDebugger();
  bool isMuted();
  void mute();
  void unmute();

  // The bridge object exists and has reported the SDK initialised.
  bool isAvailable() const { return extension && isInitializedSDK; }

 protected:
  bool sdkStarted() const override { return isAvailable(); }
  bool sdkReady(bool interstitial) override;
  void sdkLoad(bool interstitial) override;
  void sdkShow(bool interstitial) override;

  std::shared_ptr<Max> extension;
  bool isInitializedSDK = false;

 private:
  void onEvent(const MaxEvent& e);
};
