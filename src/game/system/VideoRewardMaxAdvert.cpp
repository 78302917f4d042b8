#include "game/system/VideoRewardMaxAdvert.h"

VideoRewardMaxAdvert::VideoRewardMaxAdvert() { providerInit(15000, false); }

void VideoRewardMaxAdvert::_fukki() {
  if (!chudanFlg) return;
  chudanFlg = false;
  resumeRetry();
}

void VideoRewardMaxAdvert::resetFlg() {
  _isPlayingVideo = false;
  _isFinishedVideo = false;
  isGiveReward = false;
  videoFinishedCallback = nullptr;
}

void VideoRewardMaxAdvert::setIDFA(const std::string& id) {
  idfa = id;
  initSDK();
}
