#pragma once
#include <memory>
#include <string>

namespace rt {
class ExtensionContext;
class Runtime;
}  // namespace rt

// The maker's bridge to the attribution SDK (class-level only). `init` or `initialize` makes
// the one connection of the run; from then on every activation of the app is told to the
// native side. No log line carries the token.
class Tenjin {
 public:
  static constexpr const char* EXTENSION_ID = "jp.pondmark.Tenjin";

  // The device maker text names iOS or Android.
  static bool isSupported();
  static void init(const std::string& token);
  static void initialize(const std::string& token);
  static void registerAppForAdNetworkAttribution();
  static void updateConversionValue(int value);
  static void connect();
  // Drops the connection (the root's end; tests).
  static void reset();

 private:
  static void start(const std::string& function, const std::string& token);
  static void call(const std::string& function);
  static void call(const std::string& function, int value);
};
