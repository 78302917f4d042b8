#pragma once
#include <string>
#include <vector>

namespace desktop {

// The options of the game's executable (and of ./run, which passes them on).
struct CommandLine {
  struct Click {
    double x = 0, y = 0;  // window pixels
    int frame = 1;        // pressed after this many frames, released on the next
  };
  bool help = false;
  bool headless = false;
  bool trace = false;
  std::string traceFile;
  std::string script;
  std::string storageDir;
  std::string settingsFile;
  std::string assetsDir;
  std::string screenshot;
  int screenshotFrame = -1;  // -1 = at the last frame (or frame 24 when no --frames is given)
  int frames = -1;           // -1 = run until closed (headless: the demo's own length)
  int windowWidth = 0, windowHeight = 0;
  std::vector<Click> clicks;
  struct Key {
    std::string name;  // SDL's key name, such as "F11"
    int frame = 1;     // pressed and released after this many frames
  };
  std::vector<Key> keys;
  // Focus taken from the window after this frame, given back after `focusLossMs` (tests).
  int focusLossFrame = -1;
  int focusLossMs = 0;
  std::string show;          // a library symbol to put on the stage (art checks)
  bool bare = false;         // the root alone, without the game's start-up (art checks)
  // Start the local portal server for this run and point the game at it (./run asks for it),
  // unless the settings name a server of their own. --offline turns it off again.
  bool localPortal = false;
};

// Parses argv[1..]; on a bad option returns false with a one-line message.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
// The text printed by --help.
std::string usageText();

}  // namespace desktop
