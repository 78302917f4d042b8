#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/services.h"

// The settings the game ships with (assets/settings.json) and that a player or tester can
// override with a file of their own (--settings FILE). Every value has an offline default:
// with empty hosts the game asks no server at all.
struct GameSettings {
  std::string domain;             // the maker's app-portal host; empty = offline
  std::string push_domain;        // the push registration host; empty = offline
  std::string analytics_domain;   // the analytics switch host; empty = offline
  std::string scheme = "https";   // scheme used for every server above
  std::string privacy_url;        // the privacy page the title links to
  std::string id_sync;            // the ad network's id-sync address fragment (stays in own-app views)
  std::string tenjin_token;       // attribution token (kept out of logs and traces)
  // The application descriptor that carries the version number ("versionNumber").
  std::string app_descriptor;
  // Device facts that the platform would report (the desktop plays them from here).
  std::optional<rt::DeviceFacts> device;

  // Applies the values present in `doc` over these; unknown keys are ignored, a value of
  // the wrong type is an error (named in `errors`) and leaves the value as it was.
  void apply(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors);
  // Reads the files in order, each over the one before (a missing or broken file is an
  // error and changes nothing). Paths inside a file are taken relative to that file.
  static GameSettings load(const std::vector<std::string>& files, std::vector<std::string>& errors);
  // The app's settings: the shipped <assetsDir>/settings.json, then the player's file (none
  // when empty) over it.
  static GameSettings loadForApp(const std::string& assetsDir, const std::string& overrideFile,
                                 std::vector<std::string>& errors);
};
