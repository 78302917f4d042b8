#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/system/MaxEvent.h"
#include "runtime/native_extension.h"

// The maker's iOS bridge to the mediation SDK: one object is one connection. Calls go to the
// native side at once; what the SDK reports comes back later as MaxEvents.
class Max {
 public:
  static constexpr const char* EXTENSION_ID = "jp.pondmark.Max";
  using Handler = std::function<void(const MaxEvent&)>;

  // Throws rt::ExtensionError when no connection can be made.
  explicit Max(rt::NativeExtensions& extensions);
  ~Max();

  void initialize() { call("initialize"); }
  void initInterstitialAd(const std::string& unitId) { call("initInterstitialAd", unitId); }
  void loadInterstitialAd() { call("loadInterstitialAd"); }
  bool isReadyInterstitialAd() { return flag("isReadyInterstitialAd"); }
  void showInterstitialAd() { call("showInterstitialAd"); }
  void initRewardedAd(const std::string& unitId) { call("initRewardedAd", unitId); }
  void loadRewardedAd() { call("loadRewardedAd"); }
  bool isReadyRewardedAd() { return flag("isReadyRewardedAd"); }
  void showRewardedAd() { call("showRewardedAd"); }
  void showMediationDebugger() { call("showMediationDebugger"); }
  bool isMuted() { return flag("isMuted"); }
  void mute() { call("mute"); }
  void unmute() { call("unmute"); }
  // Releases the connection; the object sends no more events and is not used again.
  void dispose();

  void addEventListener(const std::string& type, Handler handler) { handlers_[type] = std::move(handler); }
  void removeEventListener(const std::string& type) { handlers_.erase(type); }

 private:
  void call(const std::string& fn, const std::string& arg = "");
  bool flag(const std::string& fn);

  std::shared_ptr<rt::ExtensionContext> context_;
  std::map<std::string, Handler> handlers_;
};
