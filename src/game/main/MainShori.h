#pragma once
#include <functional>
#include <string>

class Main;
struct GameSettings;

// The start-up settings, suspend, resume and exit of the app, beside Main.
class MainShori {
 public:
  // The window's size in device pixels, read at start-up (the web-view adapter uses it).
  inline static double STAGE_WIDTH = 0;
  inline static double STAGE_HEIGHT = 0;
  // 1 while a system screen the app opened itself is up (share sheet, iOS video).
  inline static int chudanSystemFlg = 0;
  // How the app ends (the front end may replace it; tests do).
  inline static std::function<void(int code)> exitHandler;

  static void _constract(Main& main, const GameSettings& settings);
  static void _chudan(Main& main);
  static void _active(Main& main, int _chudan_sec = 900);
  static void _exit(Main& main);

  struct DisplaySize {
    int width;
    int height;
  };
  // The visible area in stage units for a screen of W x H pixels: one side stays at the
  // design size, the other grows with the aspect; the height is capped; Windows keeps the
  // design size. `maxHeight` 0 is the shell's own cap; the own-app overlays pass theirs.
  static DisplaySize displaySizeFor(double screenW, double screenH, bool windows, int maxHeight = 0);
  // The version text of an application descriptor (JSON with "versionNumber"); empty when
  // the file cannot be read or has none.
  static std::string readVersion(const std::string& path);
  // The same from the descriptor's text.
  static std::string versionFromDescriptor(const std::string& text);
  // Another text field of a descriptor ("namespace", ...); empty when it has none.
  static std::string descriptorField(const std::string& text, const std::string& key);
};
