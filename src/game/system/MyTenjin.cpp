#include "game/system/MyTenjin.h"

#include "game/main/Main.h"

std::shared_ptr<TenjinBridge> MyTenjin::platformBridge;

MyTenjin::MyTenjin() : AnalyticsBase("Tenjin") {
  Main* main = Main::getInstance();
  isSupport = main && (main->isIOS() || main->isAndroid());
  if (!isSupport) return;
  bridge_ = platformBridge;
  // Without a switch host (an offline build) nothing is asked.
  if (main->analytics_domain.empty()) return;
  if (analyticsInit(main->analyticsUrl(SWITCH_PATH))) serverCheckStart();
}

void MyTenjin::setUp() {
  Main* main = Main::getInstance();
  if (!main) return;
  auto call = [this](const std::string& fn, const std::string& arg = "") {
    if (bridge_) bridge_->call(fn, arg);
  };
  const std::string& token = main->tenjin_token;
  if (main->isIOS()) {
    call("tenjin_initialize", token);
    double nowMs = main->runtime().clock().wallSeconds() * 1000.0;
    double firstMs = getFromDB("tenjinFirstTime", -1).toNumber();
    if (firstMs == -1) {
      call("tenjin_registerAppForAdNetworkAttribution");
      setForDB("tenjinFirstTime", static_cast<double>(static_cast<long long>(nowMs)));
    } else if (nowMs - firstMs <= 86400000.0) {
      int value = getFromDB("conversionValue", 0).toInt() + 1;
      call("tenjin_updateConversionValue", std::to_string(value));
      setForDB("conversionValue", value);
    }
    call("tenjin_connect");
  } else {
    call("tenjin_init", token);
  }
  isSetup = true;
}
