/*
 * Passes commands to the mediation extension by name and hands each status event's raw text to the
 * listener stored under its code.
 */
#include "game/system/MaxMediation.h"

#include <nlohmann/json.hpp>

MaxMediation::MaxMediation(rt::NativeExtensions& extensions) {
  context_ = extensions.createContext(EXTENSION_ID);
  if (!context_) throw rt::ExtensionError("no mediation extension on this platform");
  context_->onStatus = [this](const std::string& code, const std::string& level) {
    auto it = listeners_.find(code);
    if (it == listeners_.end()) return;
    Listener l = it->second;
    l(level);
  };
}

MaxMediation::~MaxMediation() {
  // The callback captures `this` and the context is shared, so it may outlive this object.
  if (context_) context_->onStatus = nullptr;
}

void MaxMediation::setListener(const std::string& kind, Listener listener) {
  // The native side is told first: if the call throws, the previous listener stays in place.
  call("setListener", kind);
  listeners_[kind] = std::move(listener);
}

void MaxMediation::call(const std::string& fn, const std::string& arg) {
  context_->call(fn, arg.empty() ? nlohmann::json::array() : nlohmann::json::array({arg}));
}

bool MaxMediation::flag(const std::string& fn) {
  nlohmann::json v = context_->call(fn);
  // A reply that is not a boolean counts as not ready.
  return v.is_boolean() && v.get<bool>();
}
