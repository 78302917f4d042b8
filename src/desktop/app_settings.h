#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/services.h"

namespace desktop {

// What the player or a test can set for the desktop front end (a JSON file given with
// --settings; the format is in docs/app.md). The game reads its own keys (server hosts and
// the like) from the same file. Anything not given keeps its default; unknown keys are left
// to the game.
struct AppSettings {
  // Folder of the shipped files (library/, textfile/, the master database): the install root.
  std::string assetsDir;
  // Where the save files live: the storage root.
  std::string storageDir;
  // A TrueType/OpenType font with Japanese glyphs; empty = ask fontconfig.
  std::string fontPath;
  // Window size in pixels (0 = chosen from the display), portrait unless landscape.
  int windowWidth = 0;
  int windowHeight = 0;
  bool landscape = false;
  // Losing the window's focus sends the game to the background, as leaving the app does on a
  // phone. Off, only minimising does.
  bool pauseOnFocusLoss = true;
  // SDL renderer for the window: "" chooses (the software one where OpenGL is only a
  // software one), else an SDL driver name such as "software" or "opengl".
  std::string renderer;

  // Device facts. The screen size is the window's unless the settings give one.
  rt::DeviceFacts device;
  bool screenSizeSet = false;

  // A file in the storage folder that the analytics and attribution SDKs write their events
  // to, one JSON line each; empty (the default): those SDKs are not there.
  std::string analyticsLog;

  // HTTP: verify https peers (switching it off is for local test servers only).
  bool verifyTls = true;
};

// $XDG_DATA_HOME/zanpo, or ~/.local/share/zanpo; "./zanpo-data" when neither is known.
std::string defaultStorageDir();

// Fills `out` from the JSON text; on a bad document or a value of the wrong type returns false
// with a message naming the key, and leaves `out` as it was.
bool parseSettings(const std::string& jsonText, AppSettings& out, std::string& error);
bool loadSettingsFile(const std::string& path, AppSettings& out, std::string& error);

// Makes the storage folder when it is missing. False, with a message naming the path, when
// it is not set, is not a folder, or cannot be made.
bool prepareStorageFolder(const std::string& dir, std::string& error);

}  // namespace desktop
