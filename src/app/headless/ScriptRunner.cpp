#include "app/headless/ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/clip.h"
#include "runtime/text_field.h"

namespace app {

namespace {

std::vector<std::string> words(const std::string& line) {
  // Words split at spaces; "double quoted" words may hold spaces.
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
      continue;
    }
    cur += c;
    any = true;
  }
  if (any) out.push_back(cur);
  return out;
}

// Bounds of a script's numbers: a coordinate well beyond any screen, and a wait of at most an
// hour of game time per line, so that no line can run for hours or overflow.
constexpr double kMaxCoordinate = 100000;
constexpr int kMaxFrames = 86400;
constexpr double kMaxMs = 3600000;
// The longest real-time wait a script may ask for the network.
constexpr int kMaxWaitMs = 600000;

// A finite number (never "nan", "inf" or 1e400).
bool number(const std::string& s, double& v) {
  try {
    std::size_t used = 0;
    double d = std::stod(s, &used);
    if (used != s.size() || !std::isfinite(d)) return false;
    v = d;
    return true;
  } catch (...) {
    return false;
  }
}

bool integer(const std::string& s, int& v, int lo, int hi) {
  double d;
  if (!number(s, d) || d != std::floor(d) || d < lo || d > hi) return false;
  v = int(d);
  return true;
}

bool coordinate(const std::string& s, double& v) { return number(s, v) && std::fabs(v) <= kMaxCoordinate; }

}  // namespace

int ScriptRunner::runFile(const std::string& path, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err << path << ": cannot read the script: it is a folder\n";
    return 1;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ": cannot read the script\n";
    return 1;
  }
  // Read at most the limit (and one byte more, to tell a script that is too long).
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  if (in.bad()) {
    err << path << ": cannot read the script\n";
    return 1;
  }
  text.resize(std::size_t(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    err << path << ": the script is longer than " << kMaxScriptBytes / 1000000 << " MB\n";
    return 1;
  }
  return run(text, path, out, err);
}

int ScriptRunner::run(const std::string& script, const std::string& fileName, std::ostream& out, std::ostream& err) {
  std::istringstream in(script);
  std::string text;
  int n = 0;
  while (std::getline(in, text)) {
    ++n;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string error;
    if (!line(text, out, error)) {
      err << fileName << ":" << n << ": " << error << "\n";
      return 1;
    }
  }
  return 0;
}

bool ScriptRunner::line(const std::string& text, std::ostream& out, std::string& error) {
  auto w = words(text);
  if (w.empty() || w[0][0] == '#') return true;
  // if shown|hidden PATH COMMAND...: the command runs only when the object is shown (or not),
  // for what a player does only when it comes (a promotion that needs the portal, say). Any
  // number of conditions may stand in front, taken in a loop (a line of them is no recursion).
  std::size_t at = 0;
  while (at < w.size() && w[at] == "if") {
    if (w.size() - at < 4 || (w[at + 1] != "shown" && w[at + 1] != "hidden")) {
      error = "if shown|hidden PATH COMMAND...";
      return false;
    }
    if (HeadlessDriver::shown(d_.find(w[at + 2])) != (w[at + 1] == "shown")) return true;
    at += 3;
  }
  w.erase(w.begin(), w.begin() + std::ptrdiff_t(at));
  return command(w, out, error);
}

bool ScriptRunner::command(const std::vector<std::string>& w, std::ostream& out, std::string& error) {
  const std::string& cmd = w[0];
  auto need = [&](std::size_t n) {
    if (w.size() == n) return true;
    error = "\"" + cmd + "\" takes " + std::to_string(n - 1) + " argument(s)";
    return false;
  };
  double x, y;
  int k;
  if (cmd == "frames") {
    if (!need(2) || !integer(w[1], k, 0, kMaxFrames))
      return error.empty() ? (error = "frames takes a whole number from 0 to " + std::to_string(kMaxFrames), false) : false;
    const int ran = d_.frames(k);
    if (ran == k) return true;
    // A suspended game ticks no frames; only what resumes it (a share sheet closing, the end
    // of a video) or the clock moving on (advance) brings them back.
    error = "frames " + std::to_string(k) + ": only " + std::to_string(ran) +
            " ran: the game is suspended (its frame rate is 0) and nothing due resumes it";
    return false;
  }
  if (cmd == "advance") {
    if (!need(2) || !number(w[1], x) || x < 0 || x > kMaxMs)
      return error.empty() ? (error = "advance takes milliseconds from 0 to " + std::to_string(int(kMaxMs)), false) : false;
    d_.advanceMs(x);
    return true;
  }
  if (cmd == "wait") {
    // wait http [MS]: real time for the network, the game's clock standing still.
    int limit = 5000;
    if (w.size() < 2 || w.size() > 3 || w[1] != "http" || (w.size() == 3 && !integer(w[2], limit, 0, kMaxWaitMs))) {
      error = "wait http [MS] (MS a whole number up to " + std::to_string(kMaxWaitMs) + ")";
      return false;
    }
    d_.waitHttp(limit);
    return true;
  }
  if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "tapat") {
    if (!need(3)) return false;
    if (!coordinate(w[1], x) || !coordinate(w[2], y)) {
      error = cmd + " takes x y (finite numbers up to " + std::to_string(int(kMaxCoordinate)) + ")";
      return false;
    }
    // No finger touches beyond the display (art on another tile, say).
    if (!d_.reachable(x, y, error)) {
      error = cmd + ": the point " + error;
      return false;
    }
    if (cmd == "press") d_.press(x, y);
    if (cmd == "move") d_.move(x, y);
    if (cmd == "release") d_.release(x, y);
    if (cmd == "tapat") {
      d_.press(x, y);
      d_.frames(1);
      d_.release(x, y);
    }
    return true;
  }
  if (cmd == "tap") {
    int hold = 1;
    if (w.size() == 3 && !integer(w[2], hold, 0, kMaxFrames)) {
      error = "tap PATH [FRAMES]";
      return false;
    }
    if (w.size() < 2 || w.size() > 3) {
      error = "tap PATH [FRAMES]";
      return false;
    }
    return d_.tap(w[1], hold, error);
  }
  if (cmd == "drag") {
    int steps = 6;
    if (w.size() < 4 || w.size() > 5 || !coordinate(w[2], x) || !coordinate(w[3], y) ||
        (w.size() == 5 && !integer(w[4], steps, 1, kMaxFrames))) {
      // drag PATH TARGETPATH [STEPS]
      if ((w.size() == 3 || w.size() == 4) && (w.size() == 3 || integer(w[3], steps, 1, kMaxFrames))) {
        rt::Point p;
        if (!d_.centre(w[2], p, error)) return false;
        return d_.drag(w[1], p.x, p.y, steps, error);
      }
      error = "drag PATH X Y [STEPS] or drag PATH TARGET [STEPS]";
      return false;
    }
    return d_.drag(w[1], x, y, steps, error);
  }
  if (cmd == "dump") {
    out << d_.dump();
    return true;
  }
  if (cmd == "print") {
    for (std::size_t i = 1; i < w.size(); ++i) out << (i > 1 ? " " : "") << w[i];
    out << "\n";
    return true;
  }
  if (cmd == "expect") {
    if (w.size() < 3) {
      error = "expect WHAT ...";
      return false;
    }
    const std::string& what = w[1];
    auto joined = [&](std::size_t from, std::size_t to) {
      std::string s;
      for (std::size_t i = from; i < to; ++i) s += (i > from ? " " : "") + w[i];
      return s;
    };
    auto countLines = [&](const std::string& wanted) {
      long n = 0;
      for (auto& l : d_.runtime().trace().lines())
        if (l.find(wanted) != std::string::npos) ++n;
      return n;
    };
    if (what == "trace" || what == "no-trace") {
      std::string wanted = joined(2, w.size());
      long n = countLines(wanted);
      if ((n > 0) == (what == "trace")) return true;
      error = what == "trace" ? "expect trace: no trace line contains \"" + wanted + "\""
                              : "expect no-trace: " + std::to_string(n) + " trace line(s) contain \"" + wanted + "\"";
      return false;
    }
    if (what == "count") {
      // expect count TEXT N: exactly N trace lines contain TEXT.
      int wantedCount;
      if (w.size() < 4 || !integer(w.back(), wantedCount, 0, 1000000000)) {
        error = "expect count TEXT N";
        return false;
      }
      std::string wanted = joined(2, w.size() - 1);
      long n = countLines(wanted);
      if (n == wantedCount) return true;
      error = "expect count: wanted " + std::to_string(wantedCount) + " trace line(s) containing \"" + wanted + "\", got " + std::to_string(n);
      return false;
    }
    auto obj = d_.find(w[2]);
    if (what == "exists") {
      if (w.size() != 3) return need(3);
      if (obj) return true;
      error = "expect exists: no object at " + w[2];
      return false;
    }
    if (what == "missing") {
      if (!obj) return true;
      error = "expect missing: there is an object at " + w[2];
      return false;
    }
    if (!obj) {
      error = "expect " + what + ": no object at " + w[2];
      return false;
    }
    if (what == "shown" || what == "hidden") {
      if (!need(3)) return false;
      const bool shown = HeadlessDriver::shown(obj);
      if (shown == (what == "shown")) return true;
      error = "expect " + what + ": " + w[2] + " is " + (shown ? "shown" : "hidden");
      return false;
    }
    if (what == "text") {
      if (!need(4)) return false;
      auto tf = std::dynamic_pointer_cast<rt::TextField>(obj);
      if (!tf) {
        error = "expect text: " + w[2] + " is not a text field";
        return false;
      }
      if (tf->text() == w[3]) return true;
      error = "expect text " + w[2] + ": wanted \"" + w[3] + "\", got \"" + tf->text() + "\"";
      return false;
    }
    auto clip = std::dynamic_pointer_cast<rt::Clip>(obj);
    if (!clip) {
      error = "expect " + what + ": " + w[2] + " is not a clip";
      return false;
    }
    if (what == "frame") {
      if (!need(4) || !integer(w[3], k, 0, 1000000000)) return error.empty() ? (error = "expect frame PATH N", false) : false;
      if (clip->currentFrame() == k) return true;
      error = "expect frame " + w[2] + ": wanted " + w[3] + ", got " + std::to_string(clip->currentFrame());
      return false;
    }
    if (what == "label") {
      if (!need(4)) return false;
      if (clip->currentLabel() == w[3]) return true;
      error = "expect label " + w[2] + ": wanted \"" + w[3] + "\", got \"" + clip->currentLabel() + "\"";
      return false;
    }
    if (what == "playing" || what == "stopped") {
      if (!need(3)) return false;
      if (clip->isPlaying() == (what == "playing")) return true;
      error = "expect " + what + ": " + w[2] + " is " + (clip->isPlaying() ? "playing" : "stopped");
      return false;
    }
    error = "unknown expectation \"" + what + "\"";
    return false;
  }
  error = "unknown command \"" + cmd + "\"";
  return false;
}

}  // namespace app
