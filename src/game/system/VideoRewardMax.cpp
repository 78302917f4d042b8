#include "game/system/VideoRewardMax.h"

VideoRewardMax::VideoRewardMax() { providerInit(5000, true); }

void VideoRewardMax::_fukki() {
  if (!chudanFlg) return;
  chudanFlg = false;
  resumeRetry();
}

void VideoRewardMax::resetFlg() {
  _isPlayingVideo = false;
  _isFinishedVideo = false;
  isGiveReward = false;
  videoFinishedCallback = nullptr;
}

void VideoRewardMax::setIDFA(const std::string& id) {
  idfa = id;
  initSDK();
}
