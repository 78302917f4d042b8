#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class ExtensionContext;
}

// The iOS push registration: subscribes to the system's remote notifications and sends the
// token the system gives to the maker's push server, with the app's slug, client id and the
// push environment the app was built for. Retries nothing; its log lines go nowhere shown.
class NvPushIOS {
 public:
  static constexpr const char* EXTENSION_ID = "push.notifications";

  NvPushIOS(std::string appId, std::string clientId, std::string domain);
  ~NvPushIOS();

  // Asks the system for a subscription; nothing within 60 s of the last ask.
  void _regist();

  // The push environment of an app descriptor: "production", "development" or empty. A JSON
  // descriptor names it under "pushEnvironment"; in a descriptor read as text (a property
  // list), an entry commented out does not count and production wins over development.
  static std::string environmentFromDescriptor(const std::string& descriptor);

  std::string app_id;
  std::string client_id;
  std::string domain;
  std::string apn_div;
  std::int64_t regDate = 0;

 private:
  void sendToken(const std::string& token);

  std::shared_ptr<rt::ExtensionContext> service_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
