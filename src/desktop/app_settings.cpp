#include "desktop/app_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace desktop {

using nlohmann::json;

std::string defaultStorageDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/zanpo";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/zanpo";
  return "./zanpo-data";
}

bool prepareStorageFolder(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  if (dir.empty()) {
    error = "the storage folder is not set (an empty text)";
    return false;
  }
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    error = "the storage folder " + dir + " is not a folder";
    return false;
  }
  fs::create_directories(dir, ec);
  std::error_code isDirError;
  if (ec || !fs::is_directory(dir, isDirError)) {
    error = "cannot make the storage folder " + dir + (ec ? " (" + ec.message() + ")" : std::string());
    return false;
  }
  return true;
}

namespace {

// Typed readers: absent keys leave the value; a present key of the wrong type is an error.
struct Reader {
  std::string& error;
  bool text(const json& obj, const char* key, std::string& v, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return fail(at + key, "text");
    v = it->get<std::string>();
    return true;
  }
  bool integer(const json& obj, const char* key, int& v, int lo, int hi, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi)
      return fail(at + key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    v = it->get<int>();
    return true;
  }
  bool flag(const json& obj, const char* key, bool& v, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return fail(at + key, "true or false");
    v = it->get<bool>();
    return true;
  }
  bool fail(const std::string& key, const std::string& want) {
    error = "settings: \"" + key + "\" must be " + want;
    return false;
  }
};

}  // namespace

bool parseSettings(const std::string& jsonText, AppSettings& out, std::string& error) {
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "settings: not a JSON object";
    return false;
  }
  AppSettings s = out;
  Reader r{error};
  bool ok = r.text(doc, "assetsDir", s.assetsDir, "") && r.text(doc, "storageDir", s.storageDir, "") &&
            r.text(doc, "fontPath", s.fontPath, "");
  ok = ok && r.flag(doc, "verifyTls", s.verifyTls, "");
  ok = ok && r.text(doc, "analyticsLog", s.analyticsLog, "");
  // A plain file name inside the storage folder.
  if (ok && (s.analyticsLog.find('/') != std::string::npos || s.analyticsLog.find('\\') != std::string::npos ||
             s.analyticsLog == "." || s.analyticsLog == ".."))
    ok = r.fail("analyticsLog", "a file name (no folders)");
  if (ok && doc.contains("window")) {
    const json& v = doc["window"];
    std::string orientation = s.landscape ? "landscape" : "portrait";
    if (!v.is_object()) ok = r.fail("window", "an object");
    else ok = r.integer(v, "width", s.windowWidth, 0, 16384, "window.") &&
              r.integer(v, "height", s.windowHeight, 0, 16384, "window.") &&
              r.text(v, "orientation", orientation, "window.") &&
              r.flag(v, "pauseOnFocusLoss", s.pauseOnFocusLoss, "window.") &&
              r.text(v, "renderer", s.renderer, "window.");
    if (ok && orientation != "portrait" && orientation != "landscape")
      ok = r.fail("window.orientation", "\"portrait\" or \"landscape\"");
    s.landscape = orientation == "landscape";
  }
  if (ok && doc.contains("device")) {
    const json& v = doc["device"];
    if (!v.is_object()) {
      ok = r.fail("device", "an object");
    } else {
      int w = s.device.screenWidth, h = s.device.screenHeight;
      ok = r.text(v, "os", s.device.os, "device.") && r.text(v, "manufacturer", s.device.manufacturer, "device.") &&
           r.text(v, "language", s.device.language, "device.") &&
           r.text(v, "appVersion", s.device.appVersion, "device.") &&
           r.text(v, "pushEnvironment", s.device.pushEnvironment, "device.") &&
           r.integer(v, "screenWidth", w, 1, 100000, "device.") && r.integer(v, "screenHeight", h, 1, 100000, "device.") &&
           r.integer(v, "screenDpi", s.device.screenDpi, 1, 10000, "device.");
      if (ok && (v.contains("screenWidth") || v.contains("screenHeight"))) {
        if (!v.contains("screenWidth") || !v.contains("screenHeight"))
          ok = r.fail("device.screenWidth", "given together with device.screenHeight");
        s.device.screenWidth = w;
        s.device.screenHeight = h;
        s.screenSizeSet = true;
      }
    }
  }
  if (!ok) return false;
  out = s;
  return true;
}

bool loadSettingsFile(const std::string& path, AppSettings& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "settings: cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!parseSettings(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace desktop
