#include "game/system/VideoRewardBase.h"

#include <map>
#include <random>
#include <stdexcept>

#include "game/common/MyUtil.h"
#include "game/common/UrlVariables.h"
#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "runtime/log.h"

std::shared_ptr<VideoSdk> VideoRewardBase::platformSdk;

VideoRewardBase::~VideoRewardBase() {
  if (!provider_ || !main) return;
  auto& rt = main->runtime();
  if (inFlight_) rt.http().cancel(request_);
  if (timeoutTimer_) rt.timers().cancel(timeoutTimer_);
  if (retryTimer_) rt.timers().cancel(retryTimer_);
  if (sdk) sdk->onEvent = nullptr;
}

void VideoRewardBase::providerInit(double retryMs, bool ios) {
  provider_ = true;
  ios_ = ios;
  retryMs_ = retryMs;
  main = Main::getInstance();
  sdk = platformSdk;
  if (sdk) sdk->onEvent = [this](bool inter, const std::string& ev) { onSdkEvent(inter, ev); };
  static std::mt19937 rng{std::random_device{}()};
  requestUrl = main->portalUrl("/api_v1/get_max.php") + "?app_id=" + std::to_string(Main::appID) +
               "&xram=" + std::to_string(std::uniform_int_distribution<int>(1, 1000)(rng));
  sendAttempt();
}

void VideoRewardBase::sendAttempt() {
  retrySubscribed_ = false;
  if (requestDone_ || inFlight_) return;
  if (main->domain.empty()) {
    // Offline build: no portal, so no unit ids and no videos this run.
    requestDone_ = true;
    return;
  }
  rt::HttpRequest req;
  req.url = requestUrl;
  unsigned attempt = ++attempt_;
  inFlight_ = true;
  request_ = main->runtime().http().send(req, [this, attempt](const rt::HttpResponse& r) {
    if (attempt != attempt_ || !inFlight_) return;
    inFlight_ = false;
    if (r.status >= 200 && r.status < 400 && r.error.empty()) onReply(r);
    else onFailure();
  });
  auto& timers = main->runtime().timers();
  if (!timeoutTimer_) {
    timeoutTimer_ = timers.setTimeout(10000, [this] {
      timeoutTimer_ = 0;
      if (!inFlight_) return;
      inFlight_ = false;
      main->runtime().http().cancel(request_);
      onFailure();
    });
  }
}

void VideoRewardBase::onReply(const rt::HttpResponse& r) {
  try {
    std::string text = MyUtil::trim(r.body);
    if (text.empty() || text == "&chd=0") {
      requestDone_ = true;
      return;
    }
    auto decoded = UrlVariables::decodeStrict(text);
    if (!decoded) throw std::runtime_error("not a name=value list");
    auto pairs = *decoded;
    if (main->isWindows()) {
      requestDone_ = true;
      return;
    }
    const char* re = ios_ ? "max_re_ios" : "max_re_and";
    const char* in = ios_ ? "max_in_ios" : "max_in_and";
    requestDone_ = true;
    rewardKey = pairs.count(re) ? std::optional<std::string>(pairs[re]) : std::nullopt;
    interstitialKey = pairs.count(in) ? std::optional<std::string>(pairs[in]) : std::nullopt;
    initSDK();
  } catch (const std::exception&) {
    requestDone_ = false;
    onFailure();
  }
}

void VideoRewardBase::onFailure() {
  if (main->chudanFlg == 0) resumeRetry();
  else chudanFlg = true;
}

void VideoRewardBase::resumeRetry() {
  retrySubscribed_ = true;
  if (!retryTimer_)
    retryTimer_ = main->runtime().timers().setInterval(retryMs_, [this] {
      if (retrySubscribed_) sendAttempt();
    });
}

void VideoRewardBase::initSDK() {
  if (!idfa || !rewardKey || !interstitialKey) return;
  if (!sdk) return;  // no mediation SDK on this platform
  try {
    isAvailable = sdk->start(*rewardKey, *interstitialKey, *idfa);
  } catch (const std::exception& e) {
    isAvailable = false;
    rt::logMessage(std::string("video SDK start failed: ") + e.what());
    return;
  }
  if (!isAvailable) return;
  if (ios_) {
    sdk->load(true);
    sdk->load(false);
  } else {
    sdk->load(false);
    sdk->load(true);
  }
}

bool VideoRewardBase::providerAvailable(bool interstitial) {
  if (!isAvailable || !sdk) return false;
  if (!sdk->isReady(interstitial)) {
    sdk->load(interstitial);
    return false;
  }
  return true;
}

void VideoRewardBase::providerPlay(bool interstitial, Callback cb) {
  playingVideoType = interstitial ? VIDEO_TYPE_INTERSTITIAL : VIDEO_TYPE_REWARD;
  videoFinishedCallback = std::move(cb);
  bool ok = isAvailable && sdk && !_isPlayingVideo;
  if (ok && !sdk->isReady(interstitial)) {
    sdk->load(interstitial);
    ok = false;
  }
  if (ok) ok = sdk->show(interstitial);
  if (ok) {
    isGiveReward = false;
    _isPlayingVideo = true;
    _isFinishedVideo = false;
    if (main && main->adManager) main->adManager->_videoStart();
    return;
  }
  finishedVideo(VIDEO_FAILED);
}

void VideoRewardBase::finishedVideo(const std::string& result) {
  _isFinishedVideo = true;
  _isPlayingVideo = false;
  if (main && main->adManager) main->adManager->_videoEnd();
  if (auto cb = std::move(videoFinishedCallback)) {
    videoFinishedCallback = nullptr;
    cb(result);
  }
  if (isAvailable && sdk && playingVideoType != VIDEO_TYPE_INIT)
    sdk->load(playingVideoType == VIDEO_TYPE_INTERSTITIAL);
  playingVideoType = VIDEO_TYPE_INIT;
}

void VideoRewardBase::onSdkEvent(bool interstitial, const std::string& event) {
  bool current = playingVideoType == (interstitial ? VIDEO_TYPE_INTERSTITIAL : VIDEO_TYPE_REWARD);
  if (event == "reward" || event == "click") {
    if (!interstitial) isGiveReward = true;
  } else if (event == "closed") {
    if (!current) return;
    finishedVideo(interstitial || isGiveReward ? VIDEO_FINISHED : VIDEO_CANCELED);
  } else if (event == "displayFailed") {
    if (!current) return;
    finishedVideo(VIDEO_FAILED);
  } else if (event == "loadFailed") {
    if (sdk && isAvailable) sdk->load(interstitial);
  }
}
