#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/services.h"
#include "runtime/timers.h"

class Main;

// The mediation SDK as the video providers see it. No such SDK exists on this desktop; tests
// and other platforms plug one in through VideoRewardBase::platformSdk.
class VideoSdk {
 public:
  virtual ~VideoSdk() = default;
  // Starts (or restarts) the SDK with both unit ids and the advertising id; true when started.
  virtual bool start(const std::string& rewardKey, const std::string& interstitialKey, const std::string& idfa) = 0;
  virtual bool isReady(bool interstitial) const = 0;
  virtual void load(bool interstitial) = 0;
  // Asks the SDK to show a ready video; false when it refuses at once.
  virtual bool show(bool interstitial) = 0;
  // SDK events: "closed", "displayFailed", "reward", "click", "loadFailed".
  std::function<void(bool interstitial, const std::string& event)> onEvent;
};

// The reward and interstitial video provider. This base answers that no video is available
// and plays nothing; the two providers fetch their unit ids and drive the SDK.
class VideoRewardBase {
 public:
  static constexpr const char* VIDEO_TYPE_INIT = "init";
  static constexpr const char* VIDEO_TYPE_REWARD = "reward";
  static constexpr const char* VIDEO_TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* VIDEO_FINISHED = "finished";
  static constexpr const char* VIDEO_CANCELED = "canceled";
  static constexpr const char* VIDEO_FAILED = "failed";
  using Callback = std::function<void(const std::string& result)>;

  // The SDK a provider made from now on uses (none on this desktop).
  static std::shared_ptr<VideoSdk> platformSdk;

  virtual ~VideoRewardBase();

  virtual bool isPlayingVideo() const { return false; }
  virtual bool isFinishedVideo() const { return false; }
  virtual void _fukki() {}
  virtual void resetFlg() {}
  virtual void setIDFA(const std::string& id) { idfa = id; }
  VideoRewardBase* videoNG() { return this; }
  virtual bool isAdAvailable() { return false; }
  virtual void playAd(Callback cb) {}
  virtual bool isAdAvailable_Inter() { return false; }
  virtual void playAd_Inter(Callback cb) {}
  bool isVideoPlaying() const { return isPlayingVideo(); }
  bool inPlayingVideo() const { return isPlayingVideo(); }
  bool isVideoFinished() const { return isFinishedVideo(); }

  std::optional<std::string> idfa;

 protected:
  // --- what both providers share (unit ids, SDK start, play and end procedures)
  void providerInit(double retryMs, bool ios);
  bool providerAvailable(bool interstitial);
  void providerPlay(bool interstitial, Callback cb);
  void finishedVideo(const std::string& result);
  void initSDK();
  void sendAttempt();
  void onReply(const rt::HttpResponse& r);
  void onFailure();
  // Subscribes the retry to the retry clock and starts the clock.
  void resumeRetry();
  void onSdkEvent(bool interstitial, const std::string& event);

  bool provider_ = false;
  bool ios_ = false;
  Main* main = nullptr;
  std::optional<std::string> rewardKey;
  std::optional<std::string> interstitialKey;
  std::string playingVideoType = VIDEO_TYPE_INIT;
  Callback videoFinishedCallback;
  bool _isPlayingVideo = false;
  bool _isFinishedVideo = false;
  bool isGiveReward = false;
  bool chudanFlg = false;
  bool isAvailable = false;
  std::string requestUrl;
  std::shared_ptr<VideoSdk> sdk;

 private:
  double retryMs_ = 15000;
  bool requestDone_ = false;
  bool inFlight_ = false;
  bool retrySubscribed_ = false;
  unsigned attempt_ = 0;
  rt::HttpClient::RequestId request_ = 0;
  rt::TimerQueue::TimerId timeoutTimer_ = 0;
  rt::TimerQueue::TimerId retryTimer_ = 0;
};
