/*
 * The constructor checks platform support and asks the switch. setUp then starts the attribution
 * library and, on iOS, counts the set-ups of the first 24 hours as a conversion value kept in the
 * store.
 */
#include "game/system/MyTenjin.h"

#include "game/main/Main.h"
#include "game/system/Tenjin.h"
#include "runtime/log.h"

MyTenjin::MyTenjin() : AnalyticsBase("Tenjin") {
  Main* main = Main::getInstance();
  isSupport = main && Tenjin::isSupported();
  if (!isSupport) return;
  // Without a switch host (an offline build) nothing is asked.
  if (main->analytics_domain.empty()) return;
  if (analyticsInit(main->analyticsUrl(SWITCH_PATH))) serverCheckStart();
}

void MyTenjin::setUp() {
  Main* main = Main::getInstance();
  if (!main) return;
  // A set-up that fails stays off for the run: the switch is not asked again.
  try {
    const std::string& token = main->tenjin_token;
    if (main->isIOS()) {
      Tenjin::initialize(token);
      double nowMs = main->runtime().clock().wallSeconds() * 1000.0;
      // -1 stands for no first time on record. After a first set-up at time T, one an hour later
      // sends 1, the next 2, and one more than 86400000 ms after T sends no value.
      double firstMs = getFromDB("tenjinFirstTime", -1).toNumber();
      if (firstMs == -1) {
        Tenjin::registerAppForAdNetworkAttribution();
        setForDB("tenjinFirstTime", static_cast<double>(static_cast<long long>(nowMs)));
      } else if (nowMs - firstMs <= 86400000.0) {
        int value = getFromDB("conversionValue", 0).toInt() + 1;
        Tenjin::updateConversionValue(value);
        setForDB("conversionValue", value);
      }
      Tenjin::connect();
    } else {
      Tenjin::init(token);
    }
    isSetup = true;
  } catch (const std::exception& e) {
    rt::logMessage(std::string("Tenjin: set-up failed: ") + e.what());
  }
}
