#include "runtime/library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/bitmap.h"
#include "runtime/log.h"
#include "runtime/text_field.h"
#include "runtime/text_rasterizer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace rt {

namespace {
thread_local Library::PendingSymbol g_pending;

std::string where(const std::string& file, const std::string& symbol) { return file + ": " + symbol + ": "; }

bool readColor(const json& j, const char* key, std::uint32_t& out, std::vector<std::string>& errors,
               const std::string& at) {
  if (!j.contains(key)) return true;
  if (!j[key].is_string() || !parseColor(j[key].get<std::string>(), out)) {
    errors.push_back(at + "bad colour in \"" + key + "\"");
    return false;
  }
  return true;
}

double num(const json& j, const char* key, double def) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<double>() : def;
}

std::string str(const json& j, const char* key) {
  auto it = j.find(key);
  return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

bool parseRange(const json& j, int& from, int& to, std::vector<std::string>& errors, const std::string& at) {
  if (!j.contains("frames")) return true;
  const json& f = j["frames"];
  if (f.is_array() && f.size() == 2 && f[0].is_number_integer() && f[1].is_number_integer()) {
    from = f[0].get<int>();
    to = f[1].get<int>();
    return true;
  }
  if (f.is_number_integer()) {
    from = to = f.get<int>();
    return true;
  }
  errors.push_back(at + "\"frames\" must be [from, to]");
  return false;
}

// "stop", "hide", "show", "stopHide", "play PATH", "stop PATH", "show PATH", "hide PATH",
// "goto LABEL|FRAME" (and play), "gotoStop LABEL|FRAME", "hook NAME".
bool parseAction(const std::string& text, FrameAction& a) {
  std::istringstream in(text);
  std::string verb, arg, extra;
  in >> verb >> arg >> extra;
  if (!extra.empty()) return false;
  using K = FrameAction::Kind;
  auto jump = [&](K k) {
    if (arg.empty()) return false;
    a.kind = k;
    if (std::all_of(arg.begin(), arg.end(), ::isdigit)) a.frame = std::stoi(arg);
    else a.label = arg;
    return true;
  };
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

bool parseColor(const std::string& text, std::uint32_t& rgba) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  std::uint32_t v = std::uint32_t(std::stoul(text.substr(1), nullptr, 16));
  rgba = text.size() == 7 ? (v << 8) | 0xffu : v;
  return true;
}

Library::Library() = default;
Library::~Library() = default;

Library::PendingSymbol Library::takePending() {
  PendingSymbol p = g_pending;
  g_pending = {};
  return p;
}

std::vector<std::string> Library::loadDirectory(const std::string& dir) { return loadDirectoryDeferring(dir, ""); }

std::vector<std::string> Library::loadDirectoryDeferring(const std::string& dir, const std::string& deferPrefix) {
  std::vector<std::string> errors;
  baseDir_ = dir;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors.push_back(dir + ": the asset library folder is missing");
    return errors;
  }
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::string rel = fs::relative(f, dir, ec).string();
    if (!deferPrefix.empty() && f.filename().string().rfind(deferPrefix, 0) == 0) {
      deferred_.push_back({f.string(), rel});
      continue;
    }
    readFile(f.string(), rel, errors);
  }
  return errors;
}

void Library::readFile(const std::string& path, const std::string& rel, std::vector<std::string>& errors) {
  std::ifstream in(path);
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    errors.push_back(rel + ": not valid JSON");
    return;
  }
  auto more = loadJson(doc, rel);
  errors.insert(errors.end(), more.begin(), more.end());
}

std::vector<std::string> Library::loadDeferred() {
  std::vector<std::string> errors;
  auto files = std::move(deferred_);
  deferred_.clear();
  for (auto& d : files) readFile(d.path, d.rel, errors);
  return errors;
}

bool Library::readDeferredFor(const std::string& name) const {
  if (deferred_.empty()) return false;
  // Reading files adds definitions; the library is otherwise unchanged, so a lookup through
  // a const library may do it.
  auto* self = const_cast<Library*>(this);
  std::string file = name;
  std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  file += ".json";
  std::vector<std::string> errors;
  auto it = std::find_if(self->deferred_.begin(), self->deferred_.end(),
                         [&](const Deferred& d) { return fs::path(d.path).filename() == file; });
  if (it != self->deferred_.end()) {
    Deferred d = *it;
    self->deferred_.erase(it);
    self->readFile(d.path, d.rel, errors);
  } else {
    errors = self->loadDeferred();
  }
  for (auto& e : errors) logMessage("library: " + e);
  return true;
}

std::vector<std::string> Library::loadJson(const json& doc, const std::string& file) {
  std::vector<std::string> errors;
  if (!doc.is_object()) {
    errors.push_back(file + ": the top level must be an object");
    return errors;
  }
  if (doc.contains("frameRate")) {
    if (doc["frameRate"].is_number() && doc["frameRate"].get<double>() > 0) frameRate_ = doc["frameRate"].get<double>();
    else errors.push_back(file + ": frameRate must be a positive number");
  }
  if (auto it = doc.find("bitmaps"); it != doc.end() && it->is_object()) {
    for (auto& [name, b] : it->items()) {
      std::string at = where(file, name);
      if (bitmaps_.count(name)) { errors.push_back(at + "bitmap defined twice (also in " + bitmaps_[name].source + ")"); continue; }
      BitmapDef d;
      d.name = name;
      d.source = file;
      d.width = int(num(b, "width", 0));
      d.height = int(num(b, "height", 0));
      d.caption = str(b, "caption");
      d.file = str(b, "file");
      d.captionSize = num(b, "captionSize", 20);
      bool ok = readColor(b, "fill", d.fill, errors, at) && readColor(b, "border", d.border, errors, at) &&
                readColor(b, "captionColor", d.captionColor, errors, at);
      if (d.file.empty() && (d.width <= 0 || d.height <= 0)) { errors.push_back(at + "a placeholder bitmap needs width and height"); ok = false; }
      if (!d.file.empty() && !fs::exists(fs::path(baseDir_) / d.file)) { errors.push_back(at + "missing image file " + d.file); ok = false; }
      if (ok) bitmaps_[name] = d;
    }
  }
  if (auto it = doc.find("sounds"); it != doc.end() && it->is_object()) {
    for (auto& [name, s] : it->items()) {
      std::string at = where(file, name);
      if (sounds_.count(name)) { errors.push_back(at + "sound defined twice"); continue; }
      SoundDef d;
      d.name = name;
      d.source = file;
      d.file = str(s, "file");
      d.toneHz = num(s, "tone", 440);
      d.lengthMs = num(s, "ms", 300);
      d.music = s.value("music", false);
      if (d.lengthMs <= 0) { errors.push_back(at + "sound length must be positive"); continue; }
      if (!d.file.empty() && !fs::exists(fs::path(baseDir_) / d.file)) { errors.push_back(at + "missing sound file " + d.file); continue; }
      sounds_[name] = d;
    }
  }
  if (auto it = doc.find("symbols"); it != doc.end() && it->is_object()) {
    for (auto& [name, s] : it->items()) {
      std::string at = where(file, name);
      if (symbols_.count(name)) { errors.push_back(at + "symbol defined twice"); continue; }
      if (!s.is_object()) { errors.push_back(at + "a symbol must be an object"); continue; }
      Timeline t;
      t.symbol = name;
      t.frames = int(num(s, "frames", 1));
      bool ok = true;
      if (t.frames < 1) { errors.push_back(at + "frames must be at least 1"); ok = false; }
      if (auto l = s.find("labels"); l != s.end()) {
        for (auto& [frame, label] : l->items()) {
          int f = std::atoi(frame.c_str());
          if (f < 1 || f > t.frames || !label.is_string()) { errors.push_back(at + "bad label at frame " + frame); ok = false; continue; }
          for (auto& [of, ol] : t.labels)
            if (ol == label.get<std::string>()) { errors.push_back(at + "label " + ol + " on two frames"); ok = false; }
          t.labels[f] = label.get<std::string>();
        }
      }
      if (auto a = s.find("actions"); a != s.end()) {
        for (auto& [frame, list] : a->items()) {
          int f = std::atoi(frame.c_str());
          if (f < 1 || f > t.frames || !list.is_array()) { errors.push_back(at + "bad actions at frame " + frame); ok = false; continue; }
          for (auto& one : list) {
            FrameAction fa;
            if (!one.is_string() || !parseAction(one.get<std::string>(), fa)) {
              errors.push_back(at + "frame " + frame + ": unknown action " + one.dump());
              ok = false;
              continue;
            }
            t.actions[f].push_back(fa);
          }
        }
      }
      if (auto d = s.find("draw"); d != s.end()) {
        for (auto& one : *d) {
          Drawing dr;
          if (one.contains("rect") && one["rect"].is_array() && one["rect"].size() == 4)
            dr.rect = {one["rect"][0].get<double>(), one["rect"][1].get<double>(), one["rect"][2].get<double>(), one["rect"][3].get<double>()};
          else { errors.push_back(at + "a drawing needs rect [x, y, w, h]"); ok = false; continue; }
          ok &= readColor(one, "fill", dr.fill, errors, at) && readColor(one, "border", dr.border, errors, at) &&
                readColor(one, "captionColor", dr.captionColor, errors, at);
          dr.caption = str(one, "caption");
          dr.captionSize = num(one, "captionSize", 24);
          dr.bitmap = str(one, "bitmap");
          ok &= parseRange(one, dr.fromFrame, dr.toFrame, errors, at);
          t.drawings.push_back(dr);
        }
      }
      if (auto c = s.find("children"); c != s.end()) {
        for (auto& one : *c) {
          Placement p;
          p.name = str(one, "name");
          p.symbol = str(one, "symbol");
          p.bitmap = str(one, "bitmap");
          if (one.contains("text")) {
            const json& tj = one["text"];
            TextSpec ts;
            ts.text = str(tj, "text");
            ts.size = num(tj, "size", 24);
            ts.width = num(tj, "width", 200);
            ts.wrap = tj.value("wrap", false);
            ts.align = tj.value("align", std::string("left"));
            ok &= readColor(tj, "color", ts.color, errors, at);
            p.text = ts;
          }
          int kinds = int(!p.symbol.empty()) + int(!p.bitmap.empty()) + int(p.text.has_value());
          if (kinds != 1) { errors.push_back(at + "child " + p.name + " needs exactly one of symbol, bitmap, text"); ok = false; continue; }
          p.x = num(one, "x", 0);
          p.y = num(one, "y", 0);
          p.scaleX = num(one, "scaleX", num(one, "scale", 1));
          p.scaleY = num(one, "scaleY", num(one, "scale", 1));
          p.rotation = num(one, "rotation", 0);
          p.alpha = num(one, "alpha", 1);
          p.visible = one.value("visible", true);
          ok &= parseRange(one, p.fromFrame, p.toFrame, errors, at);
          t.placements.push_back(p);
        }
      }
      if (ok) symbols_[name] = std::make_shared<Timeline>(std::move(t));
    }
  }
  return errors;
}

std::vector<std::string> Library::validate() const {
  readDeferredFor("");  // over everything
  std::vector<std::string> errors;
  for (auto& [name, tp] : symbols_) {
    const Timeline& t = *tp;
    std::string at = name + ": ";
    std::set<std::string> names;
    for (auto& p : t.placements) {
      if (!p.symbol.empty() && !symbols_.count(p.symbol)) errors.push_back(at + "child " + p.name + " uses missing symbol " + p.symbol);
      if (!p.bitmap.empty() && !bitmaps_.count(p.bitmap)) errors.push_back(at + "child " + p.name + " uses missing bitmap " + p.bitmap);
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
              if (!in && !rest.empty()) found = false;
              break;
            }
          }
          if (!found) errors.push_back(at + "frame " + std::to_string(frame) + " names missing child " + a.path);
        }
        if ((a.kind == K::GotoAndPlay || a.kind == K::GotoAndStop)) {
          if (!a.label.empty() && t.frameOfLabel(a.label) == 0) errors.push_back(at + "frame " + std::to_string(frame) + " jumps to missing label " + a.label);
          if (a.label.empty() && (a.frame < 1 || a.frame > t.frames)) errors.push_back(at + "frame " + std::to_string(frame) + " jumps to missing frame");
        }
      }
    }
  }
  for (auto& [name, f] : classes_)
    if (!symbols_.count(name)) errors.push_back(name + ": a class is bound to a missing symbol");
  return errors;
}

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
  std::string n = timeline.symbol;
  symbols_[n] = std::make_shared<Timeline>(std::move(timeline));
}

void Library::registerClass(const std::string& symbol, ClipFactory factory) { classes_[symbol] = std::move(factory); }

ClipPtr Library::create(const std::string& symbol) const {
  auto t = timeline(symbol);
  if (!t) {
    logMessage("library: no symbol " + symbol);
    return nullptr;
  }
  g_pending = {t, this};
  ClipPtr clip;
  auto c = classes_.find(symbol);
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
  if (!obj) return nullptr;
  obj->setName(p.name);
  obj->setPosition(p.x, p.y);
  obj->setScaleX(p.scaleX);
  obj->setScaleY(p.scaleY);
  obj->setRotation(p.rotation);
  obj->setAlpha(p.alpha);
  if (!p.visible) obj->DisplayObject::setVisible(false);
  return obj;
}

const Library::BitmapDef* Library::bitmapDef(const std::string& name) const {
  auto it = bitmaps_.find(name);
  if (it == bitmaps_.end() && readDeferredFor(name)) it = bitmaps_.find(name);
  return it == bitmaps_.end() ? nullptr : &it->second;
}

BitmapDataPtr Library::bitmapData(const std::string& name) const {
  auto cached = bitmapCache_.find(name);
  if (cached != bitmapCache_.end()) return cached->second;
  const BitmapDef* d = bitmapDef(name);
  if (!d) return nullptr;
  BitmapDataPtr bmp;
  if (!d->file.empty() && pngLoader_) bmp = pngLoader_((fs::path(baseDir_) / d->file).string());
  if (!bmp) {
    int w = std::max(1, d->width), h = std::max(1, d->height);
    bmp = std::make_shared<BitmapData>(w, h, d->fill);
    if ((d->border & 0xff) != 0) {
      bmp->fillRect(0, 0, w, 2, d->border);
      bmp->fillRect(0, h - 2, w, 2, d->border);
      bmp->fillRect(0, 0, 2, h, d->border);
      bmp->fillRect(w - 2, 0, 2, h, d->border);
    }
    if (!d->caption.empty()) {
      TextStyle st;
      st.size = d->captionSize;
      st.color = d->captionColor;
      st.wrap = true;
      st.wrapWidth = w - 4;
      auto text = textRasterizer().render(d->caption, st);
      if (text) {
        int ox = std::max(0, (w - text->width()) / 2), oy = std::max(0, (h - text->height()) / 2);
        for (int y = 0; y < text->height() && y + oy < h; ++y)
          for (int x = 0; x < text->width() && x + ox < w; ++x) {
            // Source-over onto the box, so thin strokes of the font keep their soft edges.
            std::uint32_t p = text->pixel(x, y), q = bmp->pixel(x + ox, y + oy);
            unsigned a = p & 0xff;
            if (a == 0) continue;
            auto mix = [&](int shift) {
              unsigned s = (p >> shift) & 0xff, d = (q >> shift) & 0xff;
              return ((s * a + d * (255 - a)) / 255) << shift;
            };
            unsigned outA = std::min(255u, a + (q & 0xff) * (255 - a) / 255);
            bmp->setPixel(x + ox, y + oy, mix(24) | mix(16) | mix(8) | outA);
          }
      }
    }
    // Set last: writing the pixels drops it.
    bmp->setLook(std::make_shared<PlaceholderLook>(
        PlaceholderLook{d->fill, d->border, d->caption, d->captionColor, d->captionSize}));
  }
  bitmapCache_[name] = bmp;
  return bmp;
}

std::vector<std::string> Library::bitmapNames() const {
  readDeferredFor("");
  std::vector<std::string> out;
  for (auto& [n, b] : bitmaps_) out.push_back(n);
  return out;
}

void Library::addBitmap(BitmapDef def) {
  std::string n = def.name;
  bitmapCache_.erase(n);
  bitmaps_[n] = std::move(def);
}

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

void Library::addSound(SoundDef def) {
  std::string n = def.name;
  sounds_[n] = std::move(def);
}

}  // namespace rt
