/*
 * Forwards calls to a native extension through one shared context, g_context, which start creates.
 * Calls made before start, after reset or on an unsupported platform are logged and go no further.
 */
#include "game/system/Tenjin.h"

#include <nlohmann/json.hpp>

#include "game/main/Main.h"
#include "runtime/log.h"

namespace {
std::shared_ptr<rt::ExtensionContext> g_context;
}  // namespace

bool Tenjin::isSupported() {
  Main* m = Main::getInstance();
  return m && (m->isIOS() || m->isAndroid());
}

void Tenjin::init(const std::string& token) { start("tenjin_init", token); }
void Tenjin::initialize(const std::string& token) { start("tenjin_initialize", token); }

void Tenjin::start(const std::string& function, const std::string& token) {
  rt::logMessage("Tenjin: " + function);
  if (!isSupported()) return;
  Main* m = Main::getInstance();
  auto context = m->runtime().extensions().createContext(EXTENSION_ID);
  if (!context) return;
  // A second start replaces the shared context; activation handlers of the earlier one then fail
  // the comparison below and stay silent.
  g_context = context;
  // Set before the first call, so messages sent during it are logged too. Codes other than "Log"
  // are ignored.
  context->onStatus = [](const std::string& code, const std::string& level) {
    if (code == "Log") rt::logMessage("Tenjin native: " + level);
  };
  context->call(function, nlohmann::json::array({token}));
  // The runtime's own activation notice, apart from the game's suspend handling.
  std::weak_ptr<rt::ExtensionContext> weak = context;
  // The weak pointer keeps this handler from holding the context alive after reset.
  m->runtime().lifecycle().onActivate([weak] {
    auto c = weak.lock();
    if (c && c == g_context) c->call("tenjin_appActivated");
  });
}

void Tenjin::registerAppForAdNetworkAttribution() { call("tenjin_registerAppForAdNetworkAttribution"); }
void Tenjin::updateConversionValue(int value) { call("tenjin_updateConversionValue", value); }
void Tenjin::connect() { call("tenjin_connect"); }
void Tenjin::reset() { g_context.reset(); }

void Tenjin::call(const std::string& function) {
  rt::logMessage("Tenjin: " + function);
  if (g_context) g_context->call(function);
}

void Tenjin::call(const std::string& function, int value) {
  rt::logMessage("Tenjin: " + function + " " + std::to_string(value));
  if (g_context) g_context->call(function, nlohmann::json::array({value}));
}
