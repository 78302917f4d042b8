#include "desktop/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

bool toInt(const std::string& s, int lo, int hi, int& v) {
  int x = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec != std::errc() || p != s.data() + s.size() || x < lo || x > hi) return false;
  v = x;
  return true;
}

// A window coordinate: a finite number of a sensible size (no "nan", "inf" or 1e300).
bool toCoordinate(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  double x = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(x) || std::fabs(x) > 100000) return false;
  v = x;
  return true;
}

}  // namespace

std::string usageText() {
  return "Usage: zanpo [options]\n"
         "Starts the game in a window; without a display it plays the headless demo.\n"
         "\n"
         "  --help                 show this text\n"
         "  --headless             run without a window, on a manual clock (demo or script)\n"
         "  --script FILE          run a play script headless (implies --headless)\n"
         "  --frames N             stop after N frames (N from 1)\n"
         "  --storage DIR          where the save files live (default $XDG_DATA_HOME/zanpo)\n"
         "  --settings FILE        JSON settings (window, storage, font, servers, device facts)\n"
         "  --assets DIR           folder of the shipped files (library/, textfile/)\n"
         "  --trace                print the trace, one event a line, to standard output\n"
         "  --trace-file FILE      write the trace to FILE\n"
         "  --screenshot FILE      write the window's frame as PNG (and exit unless --frames is given)\n"
         "  --screenshot-frame N   the frame to take it at (default: the last frame, or 24)\n"
         "  --window WxH           window size in pixels (default: portrait, fitted to the display)\n"
         "  --click X,Y@N          click at window pixel X,Y after N frames (repeatable; tests)\n"
         "  --key NAME@N           press the key NAME (F11, Escape...) after N frames (repeatable; tests)\n"
         "  --focus-loss N,MS      take the window's focus after frame N, give it back after MS ms (tests)\n"
         "  --show SYMBOL          put a library symbol on the stage (checking art)\n"
         "  --bare                 do not start the game: the empty root (with --show)\n"
         "  --local-portal         start the local portal server on a free loopback port for this run and\n"
         "                         point the game at it (./run does), unless the settings name a server\n"
         "  --offline              no local portal: the servers of the settings only (none as shipped)\n";
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
  CommandLine c;
  bool offline = false;  // wins over --local-portal wherever each stands
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = opt + " needs a value";
        return false;
      }
      std::string next = argv[i + 1];
      // "--storage --headless" forgot the folder; an empty text would quietly mean the default.
      if (next.empty() || next.rfind("--", 0) == 0) {
        error = opt + " needs a value, not " + (next.empty() ? std::string("an empty text") : "the option " + next);
        return false;
      }
      v = next;
      ++i;
      return true;
    };
    std::string v;
    if (opt == "--help" || opt == "-h") c.help = true;
    else if (opt == "--headless") c.headless = true;
    else if (opt == "--trace") c.trace = true;
    else if (opt == "--bare") c.bare = true;
    else if (opt == "--local-portal") c.localPortal = true;
    else if (opt == "--offline") offline = true;
    else if (opt == "--trace-file") { if (!value(c.traceFile)) return false; }
    else if (opt == "--script") { if (!value(c.script)) return false; c.headless = true; }
    else if (opt == "--storage") { if (!value(c.storageDir)) return false; }
    else if (opt == "--settings") { if (!value(c.settingsFile)) return false; }
    else if (opt == "--assets") { if (!value(c.assetsDir)) return false; }
    else if (opt == "--screenshot") { if (!value(c.screenshot)) return false; }
    else if (opt == "--show") { if (!value(c.show)) return false; }
    else if (opt == "--frames" || opt == "--screenshot-frame") {
      if (!value(v)) return false;
      int n = 0;
      // Zero frames is no run at all: --frames counts from 1, a screenshot may be taken at 0.
      const int lo = opt == "--frames" ? 1 : 0;
      if (!toInt(v, lo, 100000000, n)) {
        error = opt + " needs a whole number from " + std::to_string(lo) + " to 100000000, not \"" + v + "\"";
        return false;
      }
      (opt == "--frames" ? c.frames : c.screenshotFrame) = n;
    } else if (opt == "--window") {
      if (!value(v)) return false;
      auto x = v.find('x');
      if (x == std::string::npos || !toInt(v.substr(0, x), 64, 16384, c.windowWidth) ||
          !toInt(v.substr(x + 1), 64, 16384, c.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
        return false;
      }
    } else if (opt == "--click") {
      if (!value(v)) return false;
      auto comma = v.find(','), at = v.find('@');
      CommandLine::Click k;
      if (comma == std::string::npos || at == std::string::npos || at < comma ||
          !toCoordinate(v.substr(0, comma), k.x) || !toCoordinate(v.substr(comma + 1, at - comma - 1), k.y) ||
          !toInt(v.substr(at + 1), 0, 100000000, k.frame)) {
        error = "--click needs X,Y@FRAME, not \"" + v + "\"";
        return false;
      }
      c.clicks.push_back(k);
    } else if (opt == "--key") {
      if (!value(v)) return false;
      auto at = v.rfind('@');
      CommandLine::Key k;
      if (at == std::string::npos || at == 0 || !toInt(v.substr(at + 1), 0, 100000000, k.frame)) {
        error = "--key needs NAME@FRAME, not \"" + v + "\"";
        return false;
      }
      k.name = v.substr(0, at);
      c.keys.push_back(k);
    } else if (opt == "--focus-loss") {
      if (!value(v)) return false;
      auto comma = v.find(',');
      if (comma == std::string::npos || !toInt(v.substr(0, comma), 0, 100000000, c.focusLossFrame) ||
          !toInt(v.substr(comma + 1), 0, 3600000, c.focusLossMs)) {
        error = "--focus-loss needs FRAME,MS, not \"" + v + "\"";
        return false;
      }
    } else {
      error = "unknown option " + opt + " (see --help)";
      return false;
    }
  }
  if (offline) c.localPortal = false;
  out = c;
  return true;
}

}  // namespace desktop
