/*
 * Asks the portal for the unit ids of the reward and interstitial videos, then plays one video at
 * a time through the SDK hooks a subclass fills in. A good reply passes from decodeUnitIds through
 * onUnitIds to initSDK. A play goes from providerPlay to sdkShow, and the end comes back through
 * closedVideo or finishedVideo, which hands the caller its result. providerInit has to run first:
 * it sets main, which the play and end steps use without a check.
 */
#include "game/system/VideoRewardBase.h"

#include <random>
#include <stdexcept>

#include "game/common/MyUtil.h"
#include "game/common/UrlVariables.h"
#include "game/main/Main.h"
#include "game/system/AdManager.h"
#include "runtime/log.h"
#include "runtime/utf8.h"

VideoRewardBase::~VideoRewardBase() = default;

void VideoRewardBase::providerInit(double retryMs, bool ios) {
  ios_ = ios;
  main = Main::getInstance();
  static std::mt19937 rng{std::random_device{}()};
  if (!main->domain.empty())
    requestUrl = main->portalUrl("/api_v1/get_max.php") + "?app_id=" + std::to_string(Main::appID) +
                 "&xram=" + std::to_string(std::uniform_int_distribution<int>(1, 1000)(rng));
  request_ = std::make_unique<OutsideRequest>(OutsideRequest::Options{"get_max", 10000, retryMs, false},
                                              [this] { return requestUrl; },
                                              [this](const std::string& body) { return onUnitIds(body); });
  request_->send();
}

VideoRewardBase::UnitIds VideoRewardBase::decodeUnitIds(const std::string& body, bool ios, bool windows) {
  UnitIds out;
  std::string text = MyUtil::trim(body);
  // No units for this app: videos stay off for the run.
  if (text.empty() || text == "&chd=0") return out;
  auto pairs = UrlVariables::decodeStrict(text);
  if (!pairs) {
    out.verdict = OutsideRequest::Verdict::Failed;  // not a list of pairs: retried
    return out;
  }
  // A well-formed reply on a desktop host ends the request as Done with read false, so onUnitIds
  // returns before initSDK. A malformed one has already left above as Failed.
  if (windows) return out;
  out.read = true;
  // A missing name is simply absent; only a refused value is counted. An id of 256 bytes passes,
  // one of 257 does not.
  auto value = [&](const char* name) -> std::optional<std::string> {
    auto it = pairs->find(name);
    if (it == pairs->end()) return std::nullopt;
    // An id the SDK and the video server could never know; it would only break what carries it.
    if (it->second.size() > kMaxUnitIdBytes || !rt::isUtf8(it->second)) {
      ++out.refused;
      return std::nullopt;
    }
    return it->second;
  };
  out.reward = value(ios ? "max_re_ios" : "max_re_and");
  out.interstitial = value(ios ? "max_in_ios" : "max_in_and");
  return out;
}

OutsideRequest::Verdict VideoRewardBase::onUnitIds(const std::string& body) {
  UnitIds ids = decodeUnitIds(body, ios_, main->isWindows());
  if (!ids.read) return ids.verdict;
  if (ids.refused > 0)
    rt::logMessage("video: " + std::to_string(ids.refused) + " unit id(s) not UTF-8 or too long were left out");
  // The ids are stored before initSDK because the providers' versions return early while an id is
  // missing. providerSetIDFA calls initSDK too, so whichever answer comes last starts the SDK.
  rewardKey = ids.reward;
  interstitialKey = ids.interstitial;
  main->runtime().trace().event("video.units", {{"reward", rewardKey ? "1" : "0"}, {"interstitial", interstitialKey ? "1" : "0"}});
  initSDK();
  return OutsideRequest::Verdict::Done;
}

void VideoRewardBase::providerFukki() {
  if (request_) request_->unpark();
}

void VideoRewardBase::providerResetFlg() {
  // The waiting callback is dropped without being called, and a close event that comes later finds
  // no video playing and is ignored.
  _isPlayingVideo = false;
  _isFinishedVideo = false;
  isGiveReward = false;
  videoFinishedCallback = nullptr;
}

void VideoRewardBase::providerSetIDFA(const std::string& id) {
  idfa = id;
  // Restarting the SDK under a video on screen would lose its end: start after it.
  if (_isPlayingVideo) {
    startAfterVideo_ = true;
    return;
  }
  initSDK();
}

bool VideoRewardBase::providerAvailable(bool interstitial) {
  // Started is asked before ready because the providers' sdkReady uses the SDK object without a
  // null check.
  if (!sdkStarted()) return false;
  if (!sdkReady(interstitial)) {
    sdkLoad(interstitial);
    return false;
  }
  return true;
}

void VideoRewardBase::providerPlay(bool interstitial, Callback cb) {
  if (_isPlayingVideo) {
    // A second play while a video is on screen: that caller hears "failed"; the video on
    // screen keeps its caller, its kind and its flags.
    if (cb) cb(VIDEO_FAILED);
    return;
  }
  // Type and callback are set before the checks, since a failed start also ends in finishedVideo,
  // which reads both.
  playingVideoType = interstitial ? VIDEO_TYPE_INTERSTITIAL : VIDEO_TYPE_REWARD;
  videoFinishedCallback = std::move(cb);
  bool ok = sdkStarted();
  if (ok && !sdkReady(interstitial)) {
    sdkLoad(interstitial);
    ok = false;
  }
  if (ok) {
    try {
      sdkShow(interstitial);
    } catch (const std::exception& e) {
      rt::logMessage(std::string("video: show failed: ") + e.what());
      ok = false;
    }
  }
  if (!ok) {
    finishedVideo(VIDEO_FAILED);
    return;
  }
  isGiveReward = false;
  _isPlayingVideo = true;
  _isFinishedVideo = false;
  main->runtime().trace().event("video.start", {{"type", playingVideoType}});
  if (main->adManager) main->adManager->_videoStart();
}

void VideoRewardBase::finishedVideo(const std::string& result) {
  _isFinishedVideo = true;
  _isPlayingVideo = false;
  main->runtime().trace().event("video.end", {{"type", playingVideoType}, {"result", result}});
  if (main->adManager) main->adManager->_videoEnd();
  // The callback is taken out and the member cleared before the call. _isPlayingVideo is already
  // false, so the callback may start another play, whose own callback then lands in the emptied
  // member and is not lost.
  if (auto cb = std::move(videoFinishedCallback)) {
    videoFinishedCallback = nullptr;
    cb(result);
  }
  if (sdkStarted() && playingVideoType != VIDEO_TYPE_INIT) sdkLoad(playingVideoType == VIDEO_TYPE_INTERSTITIAL);
  playingVideoType = VIDEO_TYPE_INIT;
  // If the callback has already started the next video, the restart stays pending until that one
  // ends.
  if (startAfterVideo_ && !_isPlayingVideo) {
    startAfterVideo_ = false;
    initSDK();
  }
}

void VideoRewardBase::closedVideo(bool interstitialUnit) {
  finishedVideo(interstitialUnit || isGiveReward ? VIDEO_FINISHED : VIDEO_CANCELED);
}
