#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/native_extension.h"
#include "runtime/runtime.h"

namespace desktop {

class VideoAds;

// The phone SDKs as this desktop provides them, behind the runtime's native extensions:
// - the mediation SDK, as the iOS bridge ("jp.pondmark.Max") and as the SDK's own extension
//   ("max.mediation"): a unit's video is a short stand-in clip that the portal serves; it
//   plays as a full-screen overlay over the game with a countdown and a close button;
// - the advertising id ("ad.identifier"): a random id kept for this install, no consent asked;
// - remote notifications ("push.notifications"): a token kept for this install;
// - the analytics and attribution SDKs ("firebase.analytics", "jp.pondmark.Tenjin"): their
//   events go as JSON lines to a file in the storage folder, only when that file is set.
class DesktopExtensions : public rt::NativeExtensions {
 public:
  struct Options {
    std::string videoBase;     // "<scheme>://<host>" of the portal; empty: no video loads
    std::string analyticsLog;  // full path of the analytics file; empty: no analytics SDKs
  };
  DesktopExtensions(rt::Runtime& runtime, Options options);
  ~DesktopExtensions() override;

  bool isSupported(const std::string& id) const override;
  std::shared_ptr<rt::ExtensionContext> createContext(const std::string& id) override;

  // Puts the desktop's extensions into the runtime.
  static std::shared_ptr<DesktopExtensions> install(rt::Runtime& runtime, Options options);

  VideoAds& videos() { return *videos_; }
  // One JSON line to the analytics file (nothing when none is set).
  void appendAnalytics(const nlohmann::json& line);

 private:
  std::string installValue(const std::string& key);

  rt::Runtime& runtime_;
  Options options_;
  std::shared_ptr<VideoAds> videos_;
};

}  // namespace desktop
