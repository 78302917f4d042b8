/*
 * Sends named calls to the native bridge and routes its status events back: the code selects the
 * handler, and the level is parsed into the MaxEvent it receives. After `dispose`, commands throw
 * while the yes/no queries answer false.
 */
#include "game/system/Max.h"

#include <nlohmann/json.hpp>

MaxEvent MaxEvent::fromStatus(const std::string& code, const std::string& level) {
  MaxEvent e;
  e.type = code;
  nlohmann::json j = nlohmann::json::parse(level, nullptr, false);
  // Parsing is set not to throw, so plain text ends up here as a discarded value. A level of
  // "12345" is valid JSON but a number, so it too is kept whole as the unit id.
  if (!j.is_object()) {
    e.adUnitID = level;
    return e;
  }
  auto text = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  e.adUnitID = text("adUnitID");
  e.adNetworkName = text("adNetworkName");
  e.placement = text("placement");
  e.errorMessage = text("errorMessage");
  // A code sent as text or as a fraction leaves errorCode at 0.
  if (auto it = j.find("errorCode"); it != j.end() && it->is_number_integer()) e.errorCode = it->get<int>();
  return e;
}

Max::Max(rt::NativeExtensions& extensions) {
  context_ = extensions.createContext(EXTENSION_ID);
  if (!context_) throw rt::ExtensionError("no mediation bridge on this platform");
  context_->onStatus = [this](const std::string& code, const std::string& level) {
    auto it = handlers_.find(code);
    if (it == handlers_.end()) return;
    Handler h = it->second;  // a handler may replace the bridge object
    h(MaxEvent::fromStatus(code, level));
  };
}

Max::~Max() {
  if (context_) context_->onStatus = nullptr;
}

void Max::dispose() {
  if (!context_) return;
  // Cleared before disposing, so an event raised during the shutdown reaches no handler.
  context_->onStatus = nullptr;
  context_->dispose();
  context_.reset();
}

void Max::call(const std::string& fn, const std::string& arg) {
  if (!context_) throw rt::ExtensionError("mediation bridge disposed");
  // An empty argument means no argument: call("mute") sends [], while a unit id "u1" sends ["u1"].
  context_->call(fn, arg.empty() ? nlohmann::json::array() : nlohmann::json::array({arg}));
}

bool Max::flag(const std::string& fn) {
  if (!context_) return false;
  nlohmann::json v = context_->call(fn);
  return v.is_boolean() && v.get<bool>();
}
