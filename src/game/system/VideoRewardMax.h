#pragma once
#include "game/system/VideoRewardBase.h"

// The iOS video provider (the maker's bridge to the mediation SDK); retries its unit-id
// request every 5 s.
class VideoRewardMax : public VideoRewardBase {
 public:
  VideoRewardMax();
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
