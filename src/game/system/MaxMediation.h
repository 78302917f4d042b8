#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/native_extension.h"

// The mediation SDK's own extension (every build that is not iOS): each event kind has one
// listener, and every load names its unit id.
class MaxMediation {
 public:
  static constexpr const char* EXTENSION_ID = "max.mediation";
  // Event kinds, one listener each.
  static constexpr const char* REWARD_LOADED = "rewarded.loaded";
  static constexpr const char* REWARD_LOAD_FAILED = "rewarded.loadFailed";
  static constexpr const char* REWARD_DISPLAYED = "rewarded.displayed";
  static constexpr const char* REWARD_HIDDEN = "rewarded.hidden";
  static constexpr const char* REWARD_CLICKED = "rewarded.clicked";
  static constexpr const char* REWARD_DISPLAY_FAILED = "rewarded.displayFailed";
  static constexpr const char* REWARD_COMPLETED = "rewarded.completed";
  static constexpr const char* REWARD_GRANTED = "rewarded.granted";
  static constexpr const char* REWARD_STARTED = "rewarded.started";
  static constexpr const char* INTER_LOADED = "interstitial.loaded";
  static constexpr const char* INTER_LOAD_FAILED = "interstitial.loadFailed";
  static constexpr const char* INTER_DISPLAYED = "interstitial.displayed";
  static constexpr const char* INTER_HIDDEN = "interstitial.hidden";
  static constexpr const char* INTER_CLICKED = "interstitial.clicked";
  static constexpr const char* INTER_DISPLAY_FAILED = "interstitial.displayFailed";
  // The listener receives the event's text (the reward click's verification text; unused).
  using Listener = std::function<void(const std::string& text)>;

  // Throws rt::ExtensionError when the platform has no such extension.
  explicit MaxMediation(rt::NativeExtensions& extensions);
  ~MaxMediation();

  void initSdk() { call("initSdk"); }
  // Registering a kind again replaces its listener.
  void setListener(const std::string& kind, Listener listener);
  void loadRewardedAd(const std::string& unitId) { call("loadRewardedAd", unitId); }
  bool isRewardedAdReady() { return flag("isRewardedAdReady"); }
  void showRewardedAd() { call("showRewardedAd"); }
  void loadInterstitial(const std::string& unitId) { call("loadInterstitial", unitId); }
  bool isInterstitialReady() { return flag("isInterstitialReady"); }
  void showInterstitial() { call("showInterstitial"); }

 private:
  void call(const std::string& fn, const std::string& arg = "");
  bool flag(const std::string& fn);

  std::shared_ptr<rt::ExtensionContext> context_;
  std::map<std::string, Listener> listeners_;
};
