#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// A native extension failed (no native side, a refused call, a disposed context).
class ExtensionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One connection to a platform SDK, reached by function name: the calls answer on the spot
// (a value, or null), and everything the SDK reports later comes back as status events
// (a code and a level text), on the frame thread between frames, never inside a call.
class ExtensionContext {
 public:
  using StatusHandler = std::function<void(const std::string& code, const std::string& level)>;
  virtual ~ExtensionContext() = default;
  // Calls a native function with its arguments (a JSON array). Throws ExtensionError.
  virtual nlohmann::json call(const std::string& function, const nlohmann::json& args) = 0;
  nlohmann::json call(const std::string& function) { return call(function, nlohmann::json::array()); }
  // Releases the native side; later calls throw.
  virtual void dispose() = 0;
  // The one listener of the status events (set by the caller; replacing it drops the old one).
  // A platform calls a copy of it, so a handler may replace or clear it while it runs.
  StatusHandler onStatus;
};

// The platform's native extensions by id ("jp.pondmark.Max", ...).
class NativeExtensions {
 public:
  virtual ~NativeExtensions() = default;
  virtual bool isSupported(const std::string& id) const = 0;
  // A new context of the extension; nullptr when it is not there. May throw ExtensionError.
  virtual std::shared_ptr<ExtensionContext> createContext(const std::string& id) = 0;
};

}  // namespace rt
