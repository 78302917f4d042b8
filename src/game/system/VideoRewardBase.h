#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/system/OutsideRequest.h"

class Main;

// The reward and interstitial video provider. This base answers that no video is available
// and plays nothing; the two providers (iOS, and every other platform) fetch their unit ids
// from the portal, start the mediation SDK and share the play and end procedures here.
class VideoRewardBase {
 public:
  static constexpr const char* VIDEO_TYPE_INIT = "init";
  static constexpr const char* VIDEO_TYPE_REWARD = "reward";
  static constexpr const char* VIDEO_TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* VIDEO_FINISHED = "finished";
  static constexpr const char* VIDEO_CANCELED = "canceled";
  static constexpr const char* VIDEO_FAILED = "failed";
  using Callback = std::function<void(const std::string& result)>;

  VideoRewardBase() = default;
  virtual ~VideoRewardBase();
  VideoRewardBase(const VideoRewardBase&) = delete;
  VideoRewardBase& operator=(const VideoRewardBase&) = delete;

  virtual bool isPlayingVideo() const { return false; }
  virtual bool isFinishedVideo() const { return false; }
  virtual void _fukki() {}
  virtual void resetFlg() {}
  virtual void setIDFA(const std::string& id) { idfa = id; }
  VideoRewardBase* videoNG() { return this; }
  virtual bool isAdAvailable() { return false; }
  virtual void playAd(Callback) {}
  virtual bool isAdAvailable_Inter() { return false; }
  virtual void playAd_Inter(Callback) {}
  bool isVideoPlaying() const { return isPlayingVideo(); }
  bool inPlayingVideo() const { return isPlayingVideo(); }
  bool isVideoFinished() const { return isFinishedVideo(); }

  // The last advertising-id answer; none until the first (an empty text is an answer).
  std::optional<std::string> idfa;

  // --- what the providers share, readable by tests
  const std::optional<std::string>& reward_key() const { return rewardKey; }
  const std::optional<std::string>& interstitial_key() const { return interstitialKey; }
  const std::string& playing_video_type() const { return playingVideoType; }
  bool give_reward() const { return isGiveReward; }
  // A retry of the unit-id request waits for the next resume.
  bool chudanFlg() const { return request_ && request_->parked(); }
  bool unitRequestDone() const { return request_ && request_->done(); }

  // What a reply of the unit-id request gives. `read`: the reply was a list of pairs and its
  // unit ids (each absent when the reply lacks it) are to be taken; otherwise `verdict` says
  // whether the request ended for good (no units for this app, a desktop host) or failed.
  // A unit id that is not UTF-8 or is longer than any real one counts as absent, and
  // `refused` counts it.
  struct UnitIds {
    OutsideRequest::Verdict verdict = OutsideRequest::Verdict::Done;
    bool read = false;
    std::optional<std::string> reward, interstitial;
    int refused = 0;
  };
  static constexpr std::size_t kMaxUnitIdBytes = 256;
  static UnitIds decodeUnitIds(const std::string& body, bool ios, bool windows);

 protected:
  // Builds the unit-id request (same address for every attempt of the run) and sends it.
  void providerInit(double retryMs, bool ios);
  void providerFukki();
  void providerResetFlg();
  void providerSetIDFA(const std::string& id);
  bool providerAvailable(bool interstitial);
  void providerPlay(bool interstitial, Callback cb);
  // The end procedure: flags, the ad manager's end step, the caller's result, the next load.
  void finishedVideo(const std::string& result);
  // The video on screen was closed: an interstitial "finished", a reward video by the flag.
  void closedVideo(bool interstitialUnit);

  // --- the SDK, per platform
  virtual bool sdkStarted() const { return false; }
  virtual bool sdkReady(bool /*interstitial*/) { return false; }
  virtual void sdkLoad(bool /*interstitial*/) {}
  virtual void sdkShow(bool /*interstitial*/) {}
  // Starts the SDK when an advertising id and both unit ids are at hand.
  virtual void initSDK() {}

  Main* main = nullptr;
  std::optional<std::string> rewardKey;
  std::optional<std::string> interstitialKey;
  std::string playingVideoType = VIDEO_TYPE_INIT;
  Callback videoFinishedCallback;
  bool _isPlayingVideo = false;
  bool _isFinishedVideo = false;
  bool isGiveReward = false;
  std::string requestUrl;

 private:
  OutsideRequest::Verdict onUnitIds(const std::string& body);

  bool ios_ = false;
  // An advertising-id answer came while a video played: the SDK restarts after its end.
  bool startAfterVideo_ = false;
  std::unique_ptr<OutsideRequest> request_;
};
