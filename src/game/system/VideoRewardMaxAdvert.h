#pragma once
#include "game/system/VideoRewardBase.h"

// The Android video provider (the mediation extension); retries its unit-id request every
// 15 s.
class VideoRewardMaxAdvert : public VideoRewardBase {
 public:
  VideoRewardMaxAdvert();
  bool isPlayingVideo() const override { return _isPlayingVideo; }
  bool isFinishedVideo() const override { return _isFinishedVideo; }
  void _fukki() override;
  void resetFlg() override;
  void setIDFA(const std::string& id) override;
  bool isAdAvailable() override { return providerAvailable(false); }
  void playAd(Callback cb) override { providerPlay(false, std::move(cb)); }
  bool isAdAvailable_Inter() override { return providerAvailable(true); }
  void playAd_Inter(Callback cb) override { providerPlay(true, std::move(cb)); }
};
