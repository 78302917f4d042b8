#pragma once
#include <string>
#include <utility>

#include "game/system/VideoRewardBase.h"

// What the two mediation providers (iOS, and every other platform) answer alike: the flags
// of the video on screen and the play, availability and resume steps of the base; each
// provider adds its own SDK.
class VideoRewardProvider : public VideoRewardBase {
 public:
  bool isPlayingVideo() const override { return _isPlayingVideo; }
  bool isFinishedVideo() const override { return _isFinishedVideo; }
  void _fukki() override { providerFukki(); }
  void resetFlg() override { providerResetFlg(); }
  void setIDFA(const std::string& id) override { providerSetIDFA(id); }
  bool isAdAvailable() override { return providerAvailable(false); }
  void playAd(Callback cb) override { providerPlay(false, std::move(cb)); }
  bool isAdAvailable_Inter() override { return providerAvailable(true); }
  void playAd_Inter(Callback cb) override { providerPlay(true, std::move(cb)); }
};
