/*
 * Builds the settings by laying JSON files over the built-in defaults, in order. Each file goes
 * through apply, which changes only the keys it finds with an acceptable value. Problems are
 * collected as messages in errors and do not stop the load, so the caller gets a usable result and
 * must look at errors itself.
 */
#include "game/main/GameSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {
// Returns true only when out was written, so callers can tell an absent or wrongly typed key from
// a text that was given, even an empty one.
bool readText(const nlohmann::json& doc, const char* key, std::string& out, const std::string& source,
              std::vector<std::string>& errors) {
  auto it = doc.find(key);
  if (it == doc.end()) return false;
  if (!it->is_string()) {
    errors.push_back(source + ": \"" + key + "\" must be a text");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

void readInt(const nlohmann::json& doc, const char* key, int& out, const std::string& source,
             std::vector<std::string>& errors) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  // The type test comes first because get would throw on a text. Accepted values are 1 to 100000;
  // 0, 100001 and 60.0 are all refused and leave out as it was.
  if (!it->is_number_integer() || it->get<long long>() <= 0 || it->get<long long>() > 100000) {
    errors.push_back(source + ": \"" + key + "\" must be a positive whole number");
    return;
  }
  out = it->get<int>();
}
}  // namespace

void GameSettings::apply(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors) {
  if (!doc.is_object()) {
    errors.push_back(source + ": the settings must be a JSON object");
    return;
  }
  readText(doc, "domain", domain, source, errors);
  readText(doc, "push_domain", push_domain, source, errors);
  readText(doc, "analytics_domain", analytics_domain, source, errors);
  // Read into a copy so that a refused scheme never replaces the current one.
  std::string s = scheme;
  if (readText(doc, "scheme", s, source, errors)) {
    if (s == "https" || s == "http") scheme = s;
    else errors.push_back(source + ": \"scheme\" must be \"https\" or \"http\"");
  }
  readText(doc, "privacy_url", privacy_url, source, errors);
  readText(doc, "id_sync", id_sync, source, errors);
  readText(doc, "tenjin_token", tenjin_token, source, errors);
  std::string desc;
  if (readText(doc, "app_descriptor", desc, source, errors)) {
    std::filesystem::path p(desc);
    // With source "conf/settings.json", "app.xml" becomes "conf/app.xml". An empty text stays
    // empty instead of turning into the folder itself, so a later file can clear the path.
    if (p.is_relative() && !desc.empty()) p = std::filesystem::path(source).parent_path() / p;
    app_descriptor = p.string();
  }
  if (auto it = doc.find("device"); it != doc.end()) {
    if (!it->is_object()) {
      errors.push_back(source + ": \"device\" must be an object");
    } else {
      // Starts from the facts of earlier files, so a later file can change screenWidth alone and
      // keep the rest. One bad field is reported without losing the others.
      rt::DeviceFacts d = device.value_or(rt::DeviceFacts{});
      readText(*it, "os", d.os, source, errors);
      readText(*it, "manufacturer", d.manufacturer, source, errors);
      readText(*it, "language", d.language, source, errors);
      readText(*it, "pushEnvironment", d.pushEnvironment, source, errors);
      readInt(*it, "screenWidth", d.screenWidth, source, errors);
      readInt(*it, "screenHeight", d.screenHeight, source, errors);
      readInt(*it, "screenDpi", d.screenDpi, source, errors);
      device = d;
    }
  }
}

GameSettings GameSettings::load(const std::vector<std::string>& files, std::vector<std::string>& errors) {
  GameSettings s;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      errors.push_back(f + ": cannot read the settings file");
      continue;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    // The false argument turns parse exceptions off; broken JSON comes back as a discarded value,
    // which is tested next.
    nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false);
    if (doc.is_discarded()) {
      errors.push_back(f + ": not valid JSON");
      continue;
    }
    s.apply(doc, f, errors);
  }
  return s;
}

GameSettings GameSettings::loadForApp(const std::string& assetsDir, const std::string& overrideFile,
                                      std::vector<std::string>& errors) {
  // The override comes last because later files win.
  std::vector<std::string> files{(std::filesystem::path(assetsDir) / "settings.json").string()};
  if (!overrideFile.empty()) files.push_back(overrideFile);
  return load(files, errors);
}
