#include "support/art_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"
#include "runtime/text_rasterizer.h"

namespace artlayout {

namespace {

bool isSentence(const std::string& s) {
  for (const char* mark : {"。", "！", "？", "、"})
    if (s.find(mark) != std::string::npos) return true;
  return false;
}

std::string num(double v) { return std::to_string(int(std::lround(v))); }

std::string pathOf(const rt::DisplayObject* o) {
  std::string path;
  for (const rt::DisplayObject* p = o; p && p->parent(); p = p->parent())
    if (!p->name().empty()) path = path.empty() ? p->name() : p->name() + "." + path;
  return path.empty() ? o->debugName() : path;
}

bool shown(const rt::DisplayObject* o) {
  for (; o; o = o->parent())
    if (!o->visible() || o->alpha() <= 0) return false;
  return true;
}

double shownScale(const rt::DisplayObject& o) {
  rt::Matrix m = o.concatenatedMatrix();
  return std::sqrt(std::abs(m.determinant()));
}

bool overlaps(const rt::Rect& a, const rt::Rect& b) {
  double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w >= 4 && h >= 4;
}

bool isButton(const rt::DisplayObject& o) {
  const std::string& n = o.name();
  return n.size() > 3 && (n.compare(n.size() - 3, 3, "Btn") == 0 || n.compare(n.size() - 3, 3, "btn") == 0);
}

// A button, or anything else the player taps (a card that opens the sticker viewer); a
// dimmed backdrop that closes a popup is not one.
bool isTapTarget(const rt::DisplayObject& o, const rt::Rect& screen) {
  if (isButton(o)) return true;
  if (!o.hasPointerListeners()) return false;
  rt::Rect b = o.boundsIn(nullptr);
  return b.width * b.height < screen.width * screen.height / 2;
}

// One thing drawn, in drawing order.
struct Part {
  enum Kind { Text, Button, Cover } kind;
  rt::Rect box;
  const rt::DisplayObject* owner;
  std::string what;
  double size = 0;  // texts: drawn size
};

// Whether a picture shows anything: a few of its pixels are at least half opaque (a
// button's blank hit picture is not).
bool opaque(const rt::BitmapData* data) {
  if (!data || data->width() <= 0 || data->height() <= 0) return false;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if ((data->pixel(data->width() * (2 * i + 1) / 10, data->height() * (2 * j + 1) / 10) & 0xff) >= 0x80)
        return true;
  return false;
}

// The outermost button or tap target the object is part of, nullptr when none.
const rt::DisplayObject* ownButton(const rt::DisplayObject* o, const rt::Rect& screen) {
  const rt::DisplayObject* found = nullptr;
  for (const rt::DisplayObject* p = o; p; p = p->parent())
    if (isTapTarget(*p, screen)) found = p;
  return found;
}

// The caption's own box inside a drawn box: centred, as the caption drawing places it.
rt::Rect captionBox(const std::string& caption, double size, const rt::Rect& r) {
  rt::TextStyle st;
  st.size = size;
  st.wrap = true;
  st.wrapWidth = std::max(1.0, r.width - 4);
  rt::TextMetrics m = rt::textRasterizer().measure(caption, st);
  // Empty lines at the end lift the text in its box; they show nothing.
  std::string inked = caption;
  while (!inked.empty() && inked.back() == '\n') inked.pop_back();
  double h = rt::textRasterizer().measure(inked, st).height;
  return {r.x + (r.width - m.width) / 2, r.y + (r.height - m.height) / 2, m.width, h};
}

class Walk {
 public:
  explicit Walk(const rt::Library* lib) {
    if (lib)
      for (auto& name : lib->bitmapNames())
        if (auto* def = lib->bitmapDef(name); def && !def->caption.empty())
          if (auto data = lib->bitmapData(name)) captions_[hash(*data)] = def;
  }
  // Pictures are known by their pixels: the game's picture caches hand out copies.
  static std::uint64_t hash(const rt::BitmapData& data) {
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(data.width()) << 32 ^ std::uint64_t(data.height());
    for (int y = 0; y < data.height(); ++y)
      for (int x = 0; x < data.width(); ++x) h = (h ^ data.pixel(x, y)) * 1099511628211ull;
    return h;
  }
  void visit(const rt::DisplayObject& o) {
    if (!o.visible() || o.alpha() <= 0) return;
    rt::Matrix m = o.concatenatedMatrix();
    double k = shownScale(o);
    if (isTapTarget(o, screen)) parts.push_back({Part::Button, o.boundsIn(nullptr), &o, pathOf(&o)});
    if (auto* clip = dynamic_cast<const rt::Clip*>(&o)) {
      for (const rt::Drawing* d : clip->currentDrawings()) {
        bool opaque = !d->bitmap.empty() || (d->fill & 0xff) >= 0x80;
        if (opaque) parts.push_back({Part::Cover, m.mapRect(d->rect), &o, pathOf(&o)});
        if (!d->caption.empty())
          parts.push_back({Part::Text, m.mapRect(captionBox(d->caption, d->captionSize, d->rect)), &o,
                           pathOf(&o) + " \"" + d->caption + "\"", d->captionSize * k});
      }
    } else if (auto* bmp = dynamic_cast<const rt::Bitmap*>(&o)) {
      if (opaque(bmp->bitmapData().get())) parts.push_back({Part::Cover, o.boundsIn(nullptr), &o, pathOf(&o)});
      if (auto it = bmp->bitmapData() ? captions_.find(hash(*bmp->bitmapData())) : captions_.end();
          it != captions_.end()) {
        const auto* def = it->second;
        rt::Rect r{0, 0, double(def->width), double(def->height)};
        parts.push_back({Part::Text, m.mapRect(captionBox(def->caption, def->captionSize, r)), &o,
                         pathOf(&o) + " \"" + def->caption + "\"", def->captionSize * k});
      }
    } else if (auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
      if (!tf->text().empty()) {
        rt::Rect b = o.boundsIn(nullptr);
        double w = std::min(b.width, tf->textWidth() * k);
        if (tf->align() == "center") b.x += (b.width - w) / 2;
        else if (tf->align() == "right") b.x += b.width - w;
        b.width = w;
        b.height = std::min(b.height, tf->textHeight() * k);
        parts.push_back({Part::Text, b, &o, pathOf(&o) + " \"" + tf->text() + "\"", tf->size() * k});
      }
    }
    if (auto* c = const_cast<rt::DisplayObject&>(o).asContainer())
      for (auto& child : c->children()) visit(*child);
  }
  std::vector<Part> parts;
  rt::Rect screen{0, 0, 640, 1120};

 private:
  std::map<std::uint64_t, const rt::Library::BitmapDef*> captions_;
};

}  // namespace

std::string captionMisfit(const std::string& caption, double size, double w, double h) {
  rt::TextStyle one;
  one.size = size;
  rt::TextMetrics line = rt::textRasterizer().measure(caption, one);
  // Fonts run up to a tenth wider than the fixed advances the check measures with.
  const double room = (w - 4) / 1.1;
  if (line.width <= room && line.height <= h + 0.5) return {};
  // Lines broken by hand are measured as they stand (the widest and all of them).
  if (isSentence(caption) && caption.find('\n') == std::string::npos) {
    rt::TextStyle wrapped = one;
    wrapped.wrap = true;
    wrapped.wrapWidth = std::max(1.0, room);
    rt::TextMetrics m = rt::textRasterizer().measure(caption, wrapped);
    if (m.height <= h + 0.5) return {};
    return "\"" + caption + "\" at " + num(size) + " wraps to " + num(m.height) + " high in a box " + num(h) + " high";
  }
  if (line.width > room)
    return "\"" + caption + "\" at " + num(size) + " is " + num(line.width) + " wide in a box " + num(w) +
           " wide (it would break inside a word)";
  return "\"" + caption + "\" at " + num(size) + " is " + num(line.height) + " high in a box " + num(h) + " high";
}

std::vector<std::string> captionsThatDoNotFit(const rt::Library& lib) {
  std::vector<std::string> out;
  for (auto& name : lib.symbolNames()) {
    auto t = lib.timeline(name);
    if (!t) continue;
    for (auto& d : t->drawings)
      if (!d.caption.empty() && d.bitmap.empty()) {
        std::string why = captionMisfit(d.caption, d.captionSize, d.rect.width, d.rect.height);
        if (!why.empty()) out.push_back(name + ": " + why);
      }
  }
  for (auto& name : lib.bitmapNames()) {
    auto* def = lib.bitmapDef(name);
    if (!def || def->caption.empty() || !def->file.empty()) continue;
    std::string why = captionMisfit(def->caption, def->captionSize, def->width, def->height);
    if (!why.empty()) out.push_back(name + ": " + why);
  }
  return out;
}

std::vector<std::string> coveredTextsAndButtons(const rt::DisplayObject& root, const rt::Library& lib,
                                                const rt::DisplayObject* inner) {
  Walk walk(&lib);
  walk.visit(root);
  std::vector<std::string> out;
  auto& parts = walk.parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& p = parts[i];
    if (p.kind == Part::Cover || (inner && !p.owner->isInside(inner))) continue;
    // Within a stage its tap areas may lie partly under the scene's buttons (the finger rule
    // holds them); its texts and buttons may not.
    if (inner && p.kind == Part::Button && !isButton(*p.owner)) continue;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Part& q = parts[j];
      if (q.kind == Part::Button || (inner && q.owner->isInside(inner))) continue;
      // A button's own face, caption and hit picture are the button.
      if (const rt::DisplayObject* b = ownButton(p.owner, walk.screen); b && q.owner->isInside(b)) continue;
      if (!overlaps(p.box, q.box)) continue;
      out.push_back(p.what + " is covered by " + q.what);
      break;
    }
  }
  return out;
}

std::vector<std::string> textsTooSmall(const rt::DisplayObject& root, const rt::Library& lib) {
  Walk walk(&lib);
  walk.visit(root);
  std::vector<std::string> out;
  for (auto& p : walk.parts)
    if (p.kind == Part::Text && p.size < kSmallestText) out.push_back(p.what + " is drawn " + num(p.size) + " high");
  return out;
}

std::vector<std::string> outlinesWithoutTouch(const rt::DisplayObject& root) {
  std::vector<std::string> out;
  std::vector<const rt::DisplayObject*> todo{&root};
  while (!todo.empty()) {
    const rt::DisplayObject* o = todo.back();
    todo.pop_back();
    if (auto* c = const_cast<rt::DisplayObject*>(o)->asContainer())
      for (auto& child : c->children()) todo.push_back(child.get());
    auto* clip = dynamic_cast<const rt::Clip*>(o);
    if (!clip || o->name().find("HitArea") == std::string::npos || !shown(o)) continue;
    bool outline = false;
    for (const rt::Drawing* d : clip->currentDrawings()) outline = outline || (d->border & 0xff) != 0;
    if (!outline) continue;
    bool takes = o->mouseEnabled() && o->hasPointerListeners();
    for (const rt::Container* p = o->parent(); p && takes; p = p->parent()) takes = p->mouseChildren();
    if (!takes) out.push_back(pathOf(o) + " shows its outline but takes no touches");
  }
  return out;
}

std::vector<rt::Rect> bareParts(const rt::Rect& area, const std::vector<rt::Rect>& covers) {
  std::vector<double> ys{area.y, area.bottom()};
  for (auto& c : covers)
    for (double y : {c.y, c.bottom()})
      if (y > area.y && y < area.bottom()) ys.push_back(y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<rt::Rect> out;
  std::vector<rt::Rect> above;  // the last band's bare parts, to be grown downwards
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    const double top = ys[j], bottom = ys[j + 1], mid = (top + bottom) / 2;
    std::vector<std::pair<double, double>> spans;
    for (auto& c : covers)
      if (!c.empty() && c.y <= mid && c.bottom() >= mid) spans.emplace_back(c.x, c.right());
    std::sort(spans.begin(), spans.end());
    std::vector<rt::Rect> band;
    double x = area.x;
    for (auto& [l, r] : spans) {
      if (l > x && x < area.right()) band.push_back({x, top, std::min(l, area.right()) - x, bottom - top});
      x = std::max(x, r);
    }
    if (x < area.right()) band.push_back({x, top, area.right() - x, bottom - top});
    for (auto& b : band) {
      auto same = std::find_if(above.begin(), above.end(), [&](const rt::Rect& a) {
        return a.x == b.x && a.width == b.width && a.bottom() == b.y;
      });
      if (same != above.end()) b = {b.x, same->y, b.width, b.bottom() - same->y};
    }
    for (auto& a : above)
      if (std::none_of(band.begin(), band.end(), [&](const rt::Rect& b) { return b.x == a.x && b.y == a.y; }))
        out.push_back(a);
    above = std::move(band);
  }
  out.insert(out.end(), above.begin(), above.end());
  return out;
}

std::vector<rt::Rect> bareParts(const rt::DisplayObject& root, const rt::Rect& area, unsigned minAlpha) {
  std::vector<rt::Rect> covers;
  std::vector<const rt::DisplayObject*> todo{&root};
  while (!todo.empty()) {
    const rt::DisplayObject* o = todo.back();
    todo.pop_back();
    if (!o->visible() || o->alpha() <= 0) continue;
    if (auto* c = const_cast<rt::DisplayObject*>(o)->asContainer())
      for (auto& child : c->children()) todo.push_back(child.get());
    const rt::Matrix m = o->concatenatedMatrix();
    if (m.b != 0 || m.c != 0) continue;  // a turned box covers less than its bounds
    if (auto* clip = dynamic_cast<const rt::Clip*>(o)) {
      for (const rt::Drawing* d : clip->currentDrawings())
        if (!d->bitmap.empty() || (d->fill & 0xff) >= minAlpha) covers.push_back(m.mapRect(d->rect));
    } else if (auto* bmp = dynamic_cast<const rt::Bitmap*>(o)) {
      if (opaque(bmp->bitmapData().get())) covers.push_back(o->boundsIn(nullptr));
    } else if (auto* shape = dynamic_cast<const rt::Shape*>(o)) {
      for (auto& r : shape->filledRects())
        if ((r.rgba & 0xff) >= minAlpha) covers.push_back(m.mapRect(r.rect));
    }
  }
  return bareParts(area, covers);
}

std::string span(const rt::Rect& r) {
  return "x " + num(r.x) + ".." + num(r.right()) + ", y " + num(r.y) + ".." + num(r.bottom());
}

std::vector<std::string> screenFillsThatStopShort(const rt::Library& lib, const rt::Rect& design,
                                                  const std::vector<rt::Rect>& shown) {
  std::vector<std::string> out;
  for (auto& name : lib.symbolNames()) {
    auto t = lib.timeline(name);
    if (!t || t->drawings.empty()) continue;
    // The frames on which the set of boxes changes.
    std::set<int> starts{1};
    for (auto& d : t->drawings) starts.insert(d.fromFrame);
    for (int f : starts) {
      std::vector<rt::Rect> boxes;
      for (auto& d : t->drawings)
        if (d.fromFrame <= f && (d.toFrame == 0 || f <= d.toFrame) && (!d.bitmap.empty() || (d.fill & 0xff) != 0))
          boxes.push_back(d.rect);
      if (!bareParts(design, boxes).empty()) continue;
      std::string bare;
      for (auto& area : shown)
        for (auto& b : bareParts(area, boxes)) bare += (bare.empty() ? "" : "; ") + span(b);
      if (!bare.empty()) out.push_back(name + " frame " + std::to_string(f) + " leaves " + bare + " bare");
    }
  }
  return out;
}

}  // namespace artlayout
