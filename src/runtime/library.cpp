/*
 * Reads bitmap, sound and symbol definitions from JSON files, keeps the valid ones by name and
 * builds display objects from them. File text goes through parseBoundedJson to loadJson, which
 * reports a faulty entry and leaves it out whole. Files with the defer prefix are merely listed at
 * first and are read when a lookup misses or the full set is needed. References between entries
 * are checked by validate, since their targets may sit in other files. create hands a timeline to
 * the clip being built through a thread-local slot, which takePending empties.
 */
#include "runtime/library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/bitmap.h"
#include "runtime/bounded_json.h"
#include "runtime/log.h"
#include "runtime/text_field.h"
#include "runtime/text_rasterizer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace rt {

namespace {
// Carries the timeline and library from create to the clip under construction. Being per thread,
// it keeps creations on different threads apart.
thread_local Library::PendingSymbol g_pending;

std::string where(const std::string& file, const std::string& symbol) { return file + ": " + symbol + ": "; }

// Limits of the library's numbers. Anything outside them is a mistake in the data (or a
// hostile file), and would make the game allocate, loop or jump without end.
constexpr int kMaxFrames = 100000;
constexpr int kMaxBitmapSide = 4096;
constexpr double kMaxCoordinate = 100000;
constexpr double kMaxScale = 1000;
constexpr double kMaxTextSize = 400;
constexpr double kMinFrameRate = 1, kMaxFrameRate = 240;

std::string shown(double v) {
  std::ostringstream o;
  // The default of six digits would print the limit 3600000 as 3.6e+06.
  o.precision(15);
  o << v;
  return o.str();
}

// The fields of one entry of a library file (a bitmap, a sound, a symbol, a drawing, a
// child), each read with its type and range checked. A field that is wrong is reported with
// the file and symbol and marks the entry bad, so that it is left out whole.
// Messages begin with a std::string rather than a literal: GCC 12 at -O3 warns falsely
// (-Wrestrict) on a literal + std::string that it inlines.
class Fields {
 public:
  // A part's failure (a child of a symbol) makes its whole entry bad.
  Fields(const json& j, std::string at, std::vector<std::string>& errors, const char* what, Fields* whole = nullptr)
      : j_(j), at_(std::move(at)), errors_(errors), whole_(whole) {
    // The reader stays usable after this failure: find returns nullptr for a non-object, so each
    // field takes its default.
    if (!j_.is_object()) fail(std::string(what) + " must be an object");
  }
  bool ok() const { return ok_; }
  void fail(const std::string& why) {
    errors_.push_back(at_ + why);
    // Goes up the chain of wholes: a bad size in a child's text marks the text, the child and the
    // symbol. Nothing sets ok_ back to true.
    for (Fields* f = this; f; f = f->whole_) f->ok_ = false;
  }
  const json* find(const char* key) const {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  // A missing key returns def without a range check. A wrong value returns def too, but marks the
  // entry bad.
  double number(const char* key, double def, double lo, double hi) {
    const json* v = find(key);
    if (!v) return def;
    if (!v->is_number()) {
      fail(std::string("\"") + key + "\" must be a number, not " + v->dump());
      return def;
    }
    double d = v->get<double>();
    // NaN compares false with both limits, so it needs the isfinite test.
    if (!std::isfinite(d) || d < lo || d > hi) {
      fail(std::string("\"") + key + "\" must be from " + shown(lo) + " to " + shown(hi) + ", not " + v->dump());
      return def;
    }
    return d;
  }
  int whole(const char* key, int def, int lo, int hi) {
    const json* v = find(key);
    if (!v) return def;
    int out = def;
    // wholeIn writes out only on success, so after a failure out still holds def.
    if (!wholeIn(*v, lo, hi, out)) fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                                        " to " + std::to_string(hi) + ", not " + v->dump());
    return out;
  }
  bool flag(const char* key, bool def) {
    const json* v = find(key);
    if (!v) return def;
    if (!v->is_boolean()) {
      fail(std::string("\"") + key + "\" must be true or false, not " + v->dump());
      return def;
    }
    return v->get<bool>();
  }
  // A missing key and an empty text look the same to the caller; use find where the difference
  // matters.
  std::string text(const char* key) {
    const json* v = find(key);
    if (!v) return {};
    if (!v->is_string()) {
      fail(std::string("\"") + key + "\" must be a text, not " + v->dump());
      return {};
    }
    return v->get<std::string>();
  }
  // out keeps the caller's default when the key is missing or the colour is malformed.
  void color(const char* key, std::uint32_t& out) {
    const json* v = find(key);
    if (v && (!v->is_string() || !parseColor(v->get<std::string>(), out)))
      fail("bad colour in \"" + std::string(key) + "\"");
  }
  // "frames": [from, to] or one frame.
  void range(int& from, int& to) {
    const json* f = find("frames");
    // Without the key, from and to keep the defaults of the drawing or placement. The order of the
    // two is not tested here: [5, 3] is accepted, and validate reports it as a bad frame range.
    if (!f) return;
    int a = 0, b = 0;
    if (f->is_array() && f->size() == 2 && wholeIn((*f)[0], 1, kMaxFrames, a) && wholeIn((*f)[1], 1, kMaxFrames, b)) {
      from = a;
      to = b;
    } else if (wholeIn(*f, 1, kMaxFrames, a)) {
      from = to = a;
    } else {
      fail("\"frames\" must be [from, to]");
    }
  }
  // Judges the value, not its spelling, so 3.0 passes like 3. The range test comes before the cast
  // because converting a double that does not fit an int is undefined.
  static bool wholeIn(const json& v, int lo, int hi, int& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = int(d);
    return true;
  }

 private:
  const json& j_;
  std::string at_;
  std::vector<std::string>& errors_;
  Fields* whole_;
  bool ok_ = true;
};

// A frame number written as a key or in an action: plain digits, within the symbol.
bool frameNumber(const std::string& text, int frames, int& out) {
  // Nine digits at most, so stoi cannot overflow an int; longer texts are refused before
  // conversion. out is untouched on failure.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  int f = std::stoi(text);
  if (f < 1 || f > frames) return false;
  out = f;
  return true;
}

// "stop", "hide", "show", "stopHide", "play PATH", "stop PATH", "show PATH", "hide PATH",
// "goto LABEL|FRAME" (and play), "gotoStop LABEL|FRAME", "hook NAME".
bool parseAction(const std::string& text, int frames, FrameAction& a) {
  std::istringstream in(text);
  std::string verb, arg, extra;
  in >> verb >> arg >> extra;
  // A third word spoils the action, so paths, labels and hook names cannot contain spaces.
  if (!extra.empty()) return false;
  using K = FrameAction::Kind;
  // An argument of digits alone is a frame, anything else a label: "goto 12" sets frame and "goto
  // intro" sets label. A label made only of digits therefore cannot be a jump target.
  auto jump = [&](K k) {
    if (arg.empty()) return false;
    a.kind = k;
    if (std::all_of(arg.begin(), arg.end(), ::isdigit)) {
      if (frameNumber(arg, frames, a.frame)) return true;
      a.frame = -1;  // a jump past the symbol's frames
      return false;
    }
    a.label = arg;
    return true;
  };
  // Without an argument the verb acts on the clip itself, with one on the child at that path.
  if (verb == "stop") { a.kind = arg.empty() ? K::Stop : K::StopChild; a.path = arg; return true; }
  if (verb == "hide") { a.kind = arg.empty() ? K::Hide : K::HideChild; a.path = arg; return true; }
  if (verb == "show") { a.kind = arg.empty() ? K::Show : K::ShowChild; a.path = arg; return true; }
  if (verb == "stopHide" && arg.empty()) { a.kind = K::StopHide; return true; }
  if (verb == "play" && !arg.empty()) { a.kind = K::PlayChild; a.path = arg; return true; }
  if (verb == "goto") return jump(K::GotoAndPlay);
  if (verb == "gotoStop") return jump(K::GotoAndStop);
  if (verb == "hook" && !arg.empty()) { a.kind = K::Hook; a.path = arg; return true; }
  return false;
}

}  // namespace

// "#ff8000" becomes 0xff8000ff, opaque because no alpha was given; the nine-character form brings
// its own alpha in the last two digits. rgba is written only on success.
bool parseColor(const std::string& text, std::uint32_t& rgba) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Needed before stoul, which would accept a sign or leading spaces and throws when it finds no
  // digits.
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  std::uint32_t v = std::uint32_t(std::stoul(text.substr(1), nullptr, 16));
  rgba = text.size() == 7 ? (v << 8) | 0xffu : v;
  return true;
}

Library::Library() = default;
Library::~Library() = default;

// Empties the slot as it reads, so one context reaches one taker; a second call before the next
// create gets an empty one.
Library::PendingSymbol Library::takePending() {
  PendingSymbol p = g_pending;
  g_pending = {};
  return p;
}

std::vector<std::string> Library::loadDirectory(const std::string& dir) { return loadDirectoryDeferring(dir, ""); }

std::vector<std::string> Library::loadDirectoryDeferring(const std::string& dir, const std::string& deferPrefix) {
  std::vector<std::string> errors;
  // Set before any file is read, because loadJson looks for image and sound files under this
  // folder.
  baseDir_ = dir;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors.push_back(dir + ": the asset library folder is missing");
    return errors;
  }
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified, and of two entries with one name the first read wins. Sorting
  // gives the same winner on each run.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    // Found under `dir`, so the name relative to it is a matter of the path's text (no
    // look-ups of every folder on the way, as fs::relative does).
    std::string rel = f.lexically_relative(dir).string();
    // Matches the start of the file name alone; folder names do not count. Problems in a deferred
    // file surface when it is read, not in the errors returned here.
    if (!deferPrefix.empty() && f.filename().string().rfind(deferPrefix, 0) == 0) {
      deferred_.push_back({f.string(), rel});
      continue;
    }
    readFile(f.string(), rel, errors);
  }
  return errors;
}

void Library::readFile(const std::string& path, const std::string& rel, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Messages carry the name relative to the library folder, not the full path.
  auto more = loadText(text, rel);
  errors.insert(errors.end(), more.begin(), more.end());
}

std::vector<std::string> Library::loadText(const std::string& text, const std::string& fileName) {
  bool tooDeep = false;
  json doc = parseBoundedJson(text, &tooDeep);
  // Tested ahead of is_discarded, so that text nested too deeply gets its own message.
  if (tooDeep) return {fileName + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  if (doc.is_discarded()) return {fileName + ": not valid JSON"};
  try {
    return loadJson(doc, fileName);
  } catch (const std::exception& e) {
    // Every field is checked as it is read; this only keeps a case nobody thought of from
    // ending the game.
    return {fileName + ": unreadable data (" + e.what() + ")"};
  }
}

std::vector<std::string> Library::loadDeferred() {
  std::vector<std::string> errors;
  // Emptied before reading, so a file that fails is not tried again by the next lookup.
  auto files = std::move(deferred_);
  deferred_.clear();
  for (auto& d : files) readFile(d.path, d.rel, errors);
  return errors;
}

// Called when a lookup misses. Returns true when files were read, which tells the caller to look
// again, and false when nothing was waiting. A lookup can thus add definitions and touch the disk.
bool Library::readDeferredFor(const std::string& name) const {
  if (deferred_.empty()) return false;
  // Reading files adds definitions; the library is otherwise unchanged, so a lookup through
  // a const library may do it.
  auto* self = const_cast<Library*>(this);
  // The guess is one file per name: "HeroIdle" looks for heroidle.json, in whatever folder it
  // lies. The name on disk is not lowered, so a file with capitals is not found this way. An empty
  // name gives ".json", which has no extension by the filesystem rules and so is not listed by the
  // folder scan; passing "" thus reads everything left.
  std::string file = name;
  std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  file += ".json";
  std::vector<std::string> errors;
  auto it = std::find_if(self->deferred_.begin(), self->deferred_.end(),
                         [&](const Deferred& d) { return fs::path(d.path).filename() == file; });
  if (it != self->deferred_.end()) {
    // Copied out because erase destroys the element that it points to.
    Deferred d = *it;
    self->deferred_.erase(it);
    self->readFile(d.path, d.rel, errors);
  } else {
    errors = self->loadDeferred();
  }
  // The lookup that led here has no error list to return, so the problems go to the log.
  for (auto& e : errors) logMessage("library: " + e);
  return true;
}

// Checks each entry by itself. A symbol may name bitmaps or symbols that come from a later file,
// so missing targets are left for validate. Entries already stored by earlier files are not
// replaced.
std::vector<std::string> Library::loadJson(const json& doc, const std::string& file) {
  std::vector<std::string> errors;
  if (!doc.is_object()) {
    errors.push_back(file + ": the top level must be an object");
    return errors;
  }
  if (doc.contains("frameRate")) {
    Fields top(doc, file + ": ", errors, "the top level");
    // The present rate is the default, and a bad value leaves it in force. Among files that give a
    // valid rate, the last one read decides.
    double fps = top.number("frameRate", frameRate_, kMinFrameRate, kMaxFrameRate);
    if (top.ok()) frameRate_ = fps;
  }
  // A missing section is normal and returns nullptr silently; one of the wrong type is reported,
  // and the other sections are still read.
  auto section = [&](const char* key) -> const json* {
    auto it = doc.find(key);
    if (it == doc.end()) return nullptr;
    if (it->is_object()) return &*it;
    errors.push_back(file + ": \"" + key + "\" must be an object of named entries");
    return nullptr;
  };
  if (const json* all = section("bitmaps")) {
    for (auto& [name, b] : all->items()) {
      std::string at = where(file, name);
      if (bitmaps_.count(name)) { errors.push_back(at + "bitmap defined twice (also in " + bitmaps_[name].source + ")"); continue; }
      Fields f(b, at, errors, "a bitmap");
      BitmapDef d;
      d.name = name;
      d.source = file;
      // Zero marks a size that was not given. An explicit 0 is refused by the range, while a
      // missing size is fine for a bitmap with a file.
      d.width = f.whole("width", 0, 1, kMaxBitmapSide);
      d.height = f.whole("height", 0, 1, kMaxBitmapSide);
      d.caption = f.text("caption");
      d.file = f.text("file");
      d.captionSize = f.number("captionSize", 20, 1, kMaxTextSize);
      f.color("fill", d.fill);
      f.color("border", d.border);
      f.color("captionColor", d.captionColor);
      // Tested only while the entry is good, so a width of the wrong type, read as 0, does not
      // cause a second message.
      if (f.ok() && d.file.empty() && (d.width <= 0 || d.height <= 0)) f.fail("a placeholder bitmap needs width and height");
      if (f.ok() && !d.file.empty() && !fs::exists(fs::path(baseDir_) / d.file)) f.fail("missing image file " + d.file);
      if (f.ok()) bitmaps_[name] = d;
    }
  }
  if (const json* all = section("sounds")) {
    for (auto& [name, s] : all->items()) {
      std::string at = where(file, name);
      if (sounds_.count(name)) { errors.push_back(at + "sound defined twice"); continue; }
      Fields f(s, at, errors, "a sound");
      SoundDef d;
      d.name = name;
      d.source = file;
      d.file = f.text("file");
      d.toneHz = f.number("tone", 440, 1, 20000);
      const json* ms = f.find("ms");
      // Zero and negative lengths get a plainer message; 0.5 goes on to number and fails its
      // range.
      if (ms && ms->is_number() && ms->get<double>() <= 0) f.fail("sound length must be positive");
      else d.lengthMs = f.number("ms", 300, 1, 3600000);
      d.music = f.flag("music", false);
      if (f.ok() && !d.file.empty() && !fs::exists(fs::path(baseDir_) / d.file)) f.fail("missing sound file " + d.file);
      if (f.ok()) sounds_[name] = d;
    }
  }
  // Names stored by this call, for the loop search once the whole section is in.
  std::vector<std::string> added;
  if (const json* all = section("symbols")) {
    for (auto& [name, s] : all->items()) {
      std::string at = where(file, name);
      if (symbols_.count(name)) { errors.push_back(at + "symbol defined twice"); continue; }
      if (!s.is_object()) { errors.push_back(at + "a symbol must be an object"); continue; }
      Fields sym(s, at, errors, "a symbol");
      Timeline t;
      t.symbol = name;
      // Read ahead of labels and actions, whose frame numbers are checked against t.frames.
      if (const json* fr = sym.find("frames"); fr && fr->is_number() && fr->get<double>() < 1)
        sym.fail("frames must be at least 1");
      else
        t.frames = sym.whole("frames", 1, 1, kMaxFrames);
      // Lists and tables of a symbol: each must have its own shape before it is walked.
      auto part = [&](const char* key, bool table) -> const json* {
        const json* v = sym.find(key);
        if (!v) return nullptr;
        if (table ? v->is_object() : v->is_array()) return v;
        sym.fail(std::string("\"") + key + "\" must be " + (table ? "an object by frame" : "a list"));
        return nullptr;
      };
      if (const json* l = part("labels", true)) {
        for (auto& [frame, label] : l->items()) {
          int f = 0;
          if (!frameNumber(frame, t.frames, f) || !label.is_string()) { sym.fail("bad label at frame " + frame); continue; }
          // A jump by label needs a single target, so the same label on a second frame is refused.
          for (auto& [of, ol] : t.labels)
            if (ol == label.get<std::string>()) sym.fail("label " + ol + " on two frames");
          t.labels[f] = label.get<std::string>();
        }
      }
      if (const json* a = part("actions", true)) {
        for (auto& [frame, list] : a->items()) {
          int f = 0;
          if (!frameNumber(frame, t.frames, f) || !list.is_array()) { sym.fail("bad actions at frame " + frame); continue; }
          for (auto& one : list) {
            FrameAction fa;
            if (!one.is_string() || !parseAction(one.get<std::string>(), t.frames, fa)) {
              // parseAction leaves -1 in frame when a numeric jump falls outside the symbol; that
              // picks the message.
              sym.fail("frame " + frame + (fa.frame == -1 ? ": jump past the last frame (" + std::to_string(t.frames) + "): "
                                                          : ": unknown action ") + one.dump());
              continue;
            }
            // Actions of one frame keep the order of the list.
            t.actions[f].push_back(fa);
          }
        }
      }
      if (const json* d = part("draw", false)) {
        for (auto& one : *d) {
          // With sym as the whole, one bad drawing drops the entire symbol rather than showing it
          // incomplete. Children do the same below.
          Fields f(one, at, errors, "a drawing", &sym);
          Drawing dr;
          const json* rect = f.find("rect");
          double r[4] = {0, 0, 0, 0};
          // Also the loop condition, so the walk stops at the first bad number and a list of
          // another length is never indexed.
          bool rectOk = rect && rect->is_array() && rect->size() == 4;
          for (std::size_t i = 0; rectOk && i < 4; ++i) {
            const json& v = (*rect)[i];
            // Entries 0 and 1 are a position and may be negative; 2 and 3 are sizes and may not.
            double lo = i < 2 ? -kMaxCoordinate : 0;
            rectOk = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= lo && v.get<double>() <= kMaxCoordinate;
            if (rectOk) r[i] = v.get<double>();
          }
          if (!rectOk) {
            f.fail("a drawing needs rect [x, y, w, h] of numbers (sizes not negative, at most " + shown(kMaxCoordinate) + ")");
            continue;
          }
          dr.rect = {r[0], r[1], r[2], r[3]};
          f.color("fill", dr.fill);
          f.color("border", dr.border);
          f.color("captionColor", dr.captionColor);
          dr.caption = f.text("caption");
          dr.captionSize = f.number("captionSize", 24, 1, kMaxTextSize);
          dr.bitmap = f.text("bitmap");
          f.range(dr.fromFrame, dr.toFrame);
          t.drawings.push_back(dr);
        }
      }
      if (const json* c = part("children", false)) {
        for (auto& one : *c) {
          Fields f(one, at, errors, "a child", &sym);
          Placement p;
          p.name = f.text("name");
          p.symbol = f.text("symbol");
          p.bitmap = f.text("bitmap");
          if (const json* tj = f.find("text")) {
            // The prefix names the child, so its name is read first. Failures climb through f to
            // sym.
            Fields tf(*tj, at + "child " + p.name + ": ", errors, "\"text\"", &f);
            TextSpec ts;
            ts.text = tf.text("text");
            ts.size = tf.number("size", 24, 1, kMaxTextSize);
            ts.width = tf.number("width", 200, 0, kMaxCoordinate);
            ts.wrap = tf.flag("wrap", false);
            // Asks find, since text cannot tell a missing key from an empty one: a missing align
            // means left, an empty one is refused.
            ts.align = tf.find("align") ? tf.text("align") : std::string("left");
            if (tf.ok() && ts.align != "left" && ts.align != "center" && ts.align != "right")
              tf.fail("\"align\" must be left, center or right");
            tf.color("color", ts.color);
            p.text = ts;
          }
          // A symbol of the wrong type has been read as empty; going on would add a misleading
          // complaint about the kind of child.
          if (!f.ok()) continue;
          // instantiate takes the first source it finds, so a child with two would silently lose
          // one.
          int kinds = int(!p.symbol.empty()) + int(!p.bitmap.empty()) + int(p.text.has_value());
          if (kinds != 1) { sym.fail("child " + p.name + " needs exactly one of symbol, bitmap, text"); continue; }
          p.x = f.number("x", 0, -kMaxCoordinate, kMaxCoordinate);
          p.y = f.number("y", 0, -kMaxCoordinate, kMaxCoordinate);
          // Serves as the default of both axes: scale 2 with scaleY 3 gives 2 across and 3 down.
          double scale = f.number("scale", 1, -kMaxScale, kMaxScale);
          p.scaleX = f.number("scaleX", scale, -kMaxScale, kMaxScale);
          p.scaleY = f.number("scaleY", scale, -kMaxScale, kMaxScale);
          p.rotation = f.number("rotation", 0, -kMaxCoordinate, kMaxCoordinate);
          p.alpha = f.number("alpha", 1, 0, 1);
          p.visible = f.flag("visible", true);
          f.range(p.fromFrame, p.toFrame);
          // A bad number above does not stop this push, but it has already marked sym, and the
          // timeline is then not stored.
          t.placements.push_back(p);
        }
      }
      if (sym.ok()) {
        symbols_[name] = std::make_shared<Timeline>(std::move(t));
        added.push_back(name);
      }
    }
  }
  // A symbol placed inside itself, directly or through others, would be built without end.
  // The symbol of this file that closes such a loop is left out.
  for (auto& name : added) {
    // Runs after the section is stored, since a symbol may place one that comes later in the file.
    // When A places B and B places A, A is erased first; the search from B then ends at the
    // missing A, and B stays. A loop across files is found when the file that closes it is loaded.
    std::vector<std::string> path;
    std::set<std::string> seen;
    if (placedInside(name, name, seen, path)) {
      std::string loop = name;
      for (auto& p : path) loop += " > " + p;
      errors.push_back(where(file, name) + "placed inside itself (" + loop + ")");
      symbols_.erase(name);
    }
  }
  return errors;
}

bool Library::placedInside(const std::string& target, const std::string& from, std::set<std::string>& seen,
                           std::vector<std::string>& path) const {
  auto it = symbols_.find(from);
  // seen lets each symbol be expanded once, which also ends the search in loops that do not
  // contain the target.
  if (it == symbols_.end() || !seen.insert(from).second) return false;
  for (auto& p : it->second->placements) {
    if (p.symbol.empty()) continue;
    path.push_back(p.symbol);
    // On success path keeps its entries, so the caller can print the chain; a failed branch takes
    // its own off again.
    if (p.symbol == target || placedInside(target, p.symbol, seen, path)) return true;
    path.pop_back();
  }
  return false;
}

std::vector<std::string> Library::validate() const {
  // Otherwise a reference to an entry in a file still waiting would be reported as missing.
  readDeferredFor("");  // over everything
  std::vector<std::string> errors;
  for (auto& [name, tp] : symbols_) {
    const Timeline& t = *tp;
    std::string at = name + ": ";
    std::set<std::string> names;
    for (auto& p : t.placements) {
      if (!p.symbol.empty() && !symbols_.count(p.symbol)) errors.push_back(at + "child " + p.name + " uses missing symbol " + p.symbol);
      if (!p.bitmap.empty() && !bitmaps_.count(p.bitmap)) errors.push_back(at + "child " + p.name + " uses missing bitmap " + p.bitmap);
      // A toFrame of zero or less means the last frame: fromFrame 3 in a symbol of 10 frames
      // covers 3 to 10.
      int to = p.toFrame > 0 ? p.toFrame : t.frames;
      if (p.fromFrame < 1 || to > t.frames || p.fromFrame > to) errors.push_back(at + "child " + p.name + " has a bad frame range");
      if (!p.name.empty()) names.insert(p.name);
    }
    for (auto& d : t.drawings) {
      if (!d.bitmap.empty() && !bitmaps_.count(d.bitmap)) errors.push_back(at + "drawing uses missing bitmap " + d.bitmap);
      int to = d.toFrame > 0 ? d.toFrame : t.frames;
      if (d.fromFrame < 1 || to > t.frames || d.fromFrame > to) errors.push_back(at + "a drawing has a bad frame range");
    }
    for (auto& [frame, list] : t.actions) {
      for (auto& a : list) {
        using K = FrameAction::Kind;
        // For "arm.hand" the walk finds arm among this symbol's placements, moves to the timeline
        // of arm's symbol and looks for hand there.
        if (a.kind == K::PlayChild || a.kind == K::StopChild || a.kind == K::ShowChild || a.kind == K::HideChild) {
          // Follow the path through the placed children's symbols.
          const Timeline* in = &t;
          std::string rest = a.path;
          bool found = true;
          while (!rest.empty() && found) {
            auto dot = rest.find('.');
            std::string part = rest.substr(0, dot);
            rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
            found = false;
            for (auto& p : in->placements) {
              if (p.name != part) continue;
              found = true;
              auto s = symbols_.find(p.symbol);
              in = s == symbols_.end() ? nullptr : s->second.get();
              // A bitmap or text child has no timeline, which is fine as the last part of a path.
              // With more parts to follow the path fails here, and that also ends the loop before
              // the null timeline is used.
              if (!in && !rest.empty()) found = false;
              break;
            }
          }
          if (!found) errors.push_back(at + "frame " + std::to_string(frame) + " names missing child " + a.path);
        }
        if ((a.kind == K::GotoAndPlay || a.kind == K::GotoAndStop)) {
          // Frames count from 1, so 0 from frameOfLabel means that no frame has the label.
          if (!a.label.empty() && t.frameOfLabel(a.label) == 0) errors.push_back(at + "frame " + std::to_string(frame) + " jumps to missing label " + a.label);
          // Loading already refuses such jumps; this covers timelines given to addSymbol, which
          // does not check them.
          if (a.label.empty() && (a.frame < 1 || a.frame > t.frames)) errors.push_back(at + "frame " + std::to_string(frame) + " jumps to missing frame");
        }
      }
    }
  }
  // registerClass accepts names not loaded yet, so a misspelt binding first shows here.
  for (auto& [name, f] : classes_)
    if (!symbols_.count(name)) errors.push_back(name + ": a class is bound to a missing symbol");
  return errors;
}

// A miss may mean that the symbol waits in a deferred file, so the lookup is repeated once after
// reading. Returns nullptr when the name is still unknown.
TimelinePtr Library::timeline(const std::string& name) const {
  auto it = symbols_.find(name);
  if (it == symbols_.end() && readDeferredFor(name)) it = symbols_.find(name);
  return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> Library::symbolNames() const {
  readDeferredFor("");
  std::vector<std::string> out;
  for (auto& [n, t] : symbols_) out.push_back(n);
  return out;
}

void Library::addSymbol(Timeline timeline) {
  // Copied before the timeline is moved away. An existing symbol of this name is replaced, unlike
  // in loading; clips that share the old timeline keep it alive.
  std::string n = timeline.symbol;
  symbols_[n] = std::make_shared<Timeline>(std::move(timeline));
}

// The symbol need not exist yet; create looks the factory up each time, so a later registration
// affects clips made from then on.
void Library::registerClass(const std::string& symbol, ClipFactory factory) { classes_[symbol] = std::move(factory); }

ClipPtr Library::create(const std::string& symbol) const {
  auto t = timeline(symbol);
  if (!t) {
    logMessage("library: no symbol " + symbol);
    return nullptr;
  }
  // Symbols being built right now, outermost first: one placed inside itself is left out
  // (loading refuses such loops; this holds for symbols added by code too).
  thread_local std::vector<const Timeline*> building;
  if (std::find(building.begin(), building.end(), t.get()) != building.end()) {
    logMessage("library: " + symbol + " is placed inside itself; the inner one is left out");
    return nullptr;
  }
  building.push_back(t.get());
  // Pops on each way out, an exception from the factory included. A leftover entry would make
  // later requests for the symbol look nested.
  struct Done {
    ~Done() { building.pop_back(); }
  } done;
  // Set after the lookup and right before the object is made, so that the clip constructed next
  // takes this timeline and no other.
  g_pending = {t, this};
  ClipPtr clip;
  auto c = classes_.find(symbol);
  // A symbol without a bound class becomes a plain Clip.
  clip = c != classes_.end() ? c->second() : std::make_shared<Clip>();
  // A factory that made no Clip leaves the context unused; do not let it leak to the next.
  g_pending = {};
  return clip;
}

DisplayObjectPtr Library::instantiate(const Placement& p) const {
  DisplayObjectPtr obj;
  if (!p.symbol.empty()) {
    obj = create(p.symbol);
  } else if (!p.bitmap.empty()) {
    obj = std::make_shared<Bitmap>(bitmapData(p.bitmap));
  } else if (p.text) {
    auto tf = std::make_shared<TextField>();
    tf->setText(p.text->text);
    tf->setColor(p.text->color);
    tf->setSize(p.text->size);
    tf->setFieldWidth(p.text->width);
    tf->setWordWrap(p.text->wrap);
    tf->setAlign(p.text->align);
    obj = tf;
  }
  // create returns nullptr for an unknown or self-nested symbol, and an empty placement matches no
  // branch; the caller must expect nullptr.
  if (!obj) return nullptr;
  obj->setName(p.name);
  obj->setPosition(p.x, p.y);
  obj->setScaleX(p.scaleX);
  obj->setScaleY(p.scaleY);
  obj->setRotation(p.rotation);
  obj->setAlpha(p.alpha);
  // Names the base class to bypass virtual dispatch: a subclass's own setVisible does not run for
  // the initial state.
  if (!p.visible) obj->DisplayObject::setVisible(false);
  return obj;
}

// The pointer leads into the library's own table, so the caller does not own it.
const Library::BitmapDef* Library::bitmapDef(const std::string& name) const {
  auto it = bitmaps_.find(name);
  if (it == bitmaps_.end() && readDeferredFor(name)) it = bitmaps_.find(name);
  return it == bitmaps_.end() ? nullptr : &it->second;
}

namespace {

// A placeholder's pixels: its fill, a two-pixel border and the caption centred in it.
void paintPlaceholder(BitmapData& bmp, const PlaceholderLook& look) {
  int w = bmp.width(), h = bmp.height();
  bmp.fill(look.fill);
  // Colours keep alpha in the low byte; a border with alpha 0 is not drawn.
  if ((look.border & 0xff) != 0) {
    bmp.fillRect(0, 0, w, 2, look.border);
    bmp.fillRect(0, h - 2, w, 2, look.border);
    bmp.fillRect(0, 0, 2, h, look.border);
    bmp.fillRect(w - 2, 0, 2, h, look.border);
  }
  if (look.caption.empty()) return;
  TextStyle st;
  st.size = look.captionSize;
  st.color = look.captionColor;
  st.wrap = true;
  // Leaves the two border pixels free on the left and right.
  st.wrapWidth = w - 4;
  auto text = textRasterizer().render(look.caption, st);
  if (!text) return;
  // A caption larger than the box starts at the top left instead of a negative offset, and the
  // loop limits cut off the rest.
  int ox = std::max(0, (w - text->width()) / 2), oy = std::max(0, (h - text->height()) / 2);
  for (int y = 0; y < text->height() && y + oy < h; ++y)
    for (int x = 0; x < text->width() && x + ox < w; ++x) {
      // Source-over onto the box, so thin strokes of the font keep their soft edges.
      std::uint32_t p = text->pixel(x, y), q = bmp.pixel(x + ox, y + oy);
      unsigned a = p & 0xff;
      if (a == 0) continue;
      auto mix = [&](int shift) {
        unsigned s = (p >> shift) & 0xff, d = (q >> shift) & 0xff;
        // With white at alpha 128 over black, (255 * 128 + 0) / 255 gives 128. The result stays
        // within 0 to 255, so it cannot spill into the neighbouring channel.
        return ((s * a + d * (255 - a)) / 255) << shift;
      };
      // Coverage adds up: alpha 128 over an opaque pixel is 128 + 127 = 255, so a caption never
      // makes an opaque box translucent.
      unsigned outA = std::min(255u, a + (q & 0xff) * (255 - a) / 255);
      bmp.setPixel(x + ox, y + oy, mix(24) | mix(16) | mix(8) | outA);
    }
}

}  // namespace

BitmapDataPtr Library::bitmapData(const std::string& name) const {
  auto cached = bitmapCache_.find(name);
  // Later calls get the same pointer, so a change to those pixels is seen by all who hold it.
  if (cached != bitmapCache_.end()) return cached->second;
  const BitmapDef* d = bitmapDef(name);
  // A miss is not cached, so a bitmap added later under this name can still be found.
  if (!d) return nullptr;
  BitmapDataPtr bmp;
  if (!d->file.empty() && pngLoader_) bmp = pngLoader_((fs::path(baseDir_) / d->file).string());
  // Reached without a file, without a loader, or when the loader returned nothing. A bitmap with a
  // file and no size then becomes a 1 by 1 box.
  if (!bmp) {
    int w = std::max(1, d->width), h = std::max(1, d->height);
    PlaceholderLook look{d->fill, d->border, d->caption, d->captionColor, d->captionSize};
    // The box and its caption are drawn when the pixels are first read: most placeholders are
    // only ever drawn again at their shown size from their look.
    bool opaque = (d->fill & 0xff) == 0xff && ((d->border & 0xff) == 0 || (d->border & 0xff) == 0xff);
    // The look is captured by value because painting happens later, when the definition may have
    // been replaced. opaque needs a solid fill and a border that is solid or absent; a border with
    // alpha 128 over a solid fill does not qualify.
    bmp = BitmapData::painted(w, h, [look](BitmapData& b) { paintPlaceholder(b, look); }, opaque);
    // Must follow the capture above: the move empties the local look, and a painter made after it
    // would lose the caption.
    bmp->setLook(std::make_shared<PlaceholderLook>(std::move(look)));
  }
  bitmapCache_[name] = bmp;
  return bmp;
}

// Reads the remaining files first, so the list is complete. symbolNames and soundNames do
// likewise.
std::vector<std::string> Library::bitmapNames() const {
  readDeferredFor("");
  std::vector<std::string> out;
  for (auto& [n, b] : bitmaps_) out.push_back(n);
  return out;
}

void Library::addBitmap(BitmapDef def) {
  std::string n = def.name;
  // Drops the old pixels, so the next bitmapData builds from the new definition. Objects that
  // already hold the old bitmap keep it.
  bitmapCache_.erase(n);
  bitmaps_[n] = std::move(def);
}

// Retries once after reading deferred files, as timeline does; nullptr means that the name is
// unknown.
const Library::SoundDef* Library::soundDef(const std::string& name) const {
  auto it = sounds_.find(name);
  if (it == sounds_.end() && readDeferredFor(name)) it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::soundNames() const {
  readDeferredFor("");
  std::vector<std::string> out;
  for (auto& [n, s] : sounds_) out.push_back(n);
  return out;
}

// Replaces a sound of the same name without the checks done in loading; unlike addBitmap, there is
// no cached data to drop.
void Library::addSound(SoundDef def) {
  std::string n = def.name;
  sounds_[n] = std::move(def);
}

}  // namespace rt
