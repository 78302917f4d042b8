#pragma once
#include <map>
#include <optional>
#include <string>

#include "game/system/AnalyticsBase.h"
#include "runtime/native_extension.h"

// Game events for the analytics service. Events before the service is set up, or on a
// platform without it (the desktop), are dropped.
class MyFireBase : public AnalyticsBase {
 public:
  inline static const std::string SWITCH_PATH = "/firebase/get_firebase_stat.php";
  static constexpr const char* EXTENSION_ID = "firebase.analytics";
  // Whether the analytics extension works here; unset means the platform's extensions decide.
  // Tests set it to play a phone.
  inline static std::optional<bool> supportOverride;

  MyFireBase();

  void send(const std::string& name, const std::map<std::string, std::string>& params = {});

 protected:
  void setUp() override;

 private:
  std::shared_ptr<rt::ExtensionContext> context_;
};
