/*
 * Finds captions a player could not read, outlines that take no touches and places left bare, and
 * reports them as lists that are empty when all is well. Checks given a Library alone judge each
 * symbol by its drawings and frame ranges; those given a root object judge the tree as it stands
 * at that moment. The text checks on a tree share Walk, which lists texts, buttons and covers in
 * drawing order, so a later index means drawn on top, and keeps a second list of boxes from which
 * the colour behind a text is mixed. Colours are packed red, green, blue, alpha from the top byte
 * down.
 */
#include "support/art_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// One of these four marks anywhere makes a caption a sentence, which captionMisfit lets wrap; a
// caption without them is treated as a label that has to fit as it stands.
bool isSentence(const std::string& s) {
  for (const char* mark : {"。", "！", "？", "、"})
    if (s.find(mark) != std::string::npos) return true;
  return false;
}

// Rounds for messages alone: a size of 11.6 reads as 12, so a reported number can look as if it
// met the limit it failed.
std::string num(double v) { return std::to_string(int(std::lround(v))); }

// Joins the names from the outside in with dots and passes over unnamed parents. The topmost
// object is left out because it has no parent, so a lone root, or an object with no name on its
// way up, falls back to its debug name.
std::string pathOf(const rt::DisplayObject* o) {
  std::string path;
  for (const rt::DisplayObject* p = o; p && p->parent(); p = p->parent())
    if (!p->name().empty()) path = path.empty() ? p->name() : p->name() + "." + path;
  return path.empty() ? o->debugName() : path;
}

// One hidden or fully faded parent is enough to hide the object, so the whole chain up to the top
// is asked.
bool shown(const rt::DisplayObject* o) {
  for (; o; o = o->parent())
    if (!o->visible() || o->alpha() <= 0) return false;
  return true;
}

// The square root of the area scale gives one factor for texts even when the two axes differ: 2
// across and 2 down has determinant 4 and gives 2, while 2 across and 0.5 down gives 1. The
// absolute value keeps mirrored objects positive.
double shownScale(const rt::DisplayObject& o) {
  rt::Matrix m = o.concatenatedMatrix();
  return std::sqrt(std::abs(m.determinant()));
}

// Boxes have to share at least 4 units both ways, so edges that merely touch pass: 0..100 and
// 97..200 share 3 and do not overlap. Boxes that lie apart give a negative width or height and
// fail the same test.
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
  // On the default 640 by 1120 screen the limit is 358400 square units; something with listeners
  // that is this large or larger counts as a backdrop. An object named as a button has already
  // been accepted whatever its size.
  return b.width * b.height < screen.width * screen.height / 2;
}

// One thing drawn, in drawing order.
struct Part {
  enum Kind { Text, Button, Cover } kind;
  rt::Rect box;
  const rt::DisplayObject* owner;
  std::string what;
  double size = 0;          // texts: drawn size
  std::uint32_t color = 0;  // texts: as drawn, opacity and colour changes applied
  // An index into Walk's boxes: those before it lie behind the text, those from it on were drawn
  // over it.
  std::size_t under = 0;    // texts: how many boxes were drawn before
};

// Something drawn that a text may stand on: a filled box, or a picture whose pixels are
// looked at where the text stands.
struct Box {
  rt::Rect rect;
  std::uint32_t color = 0;  // as drawn; pictures: their opacity and colour changes only
  const rt::BitmapData* picture = nullptr;
  rt::Matrix toPicture;  // root to the picture's pixels
};

// Each channel is rounded and held to 0..255 so that it cannot spill into its neighbour when
// packed. Alpha takes the multiplier and no offset: 0xff000080 at half opacity becomes 0xff000040.
std::uint32_t shownColor(std::uint32_t rgba, const rt::ColorTransform& ct) {
  auto channel = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0l, 255l)); };
  return channel(double(rgba >> 24) * ct.redMult + ct.redOffset) << 24 |
         channel(double(rgba >> 16 & 0xff) * ct.greenMult + ct.greenOffset) << 16 |
         channel(double(rgba >> 8 & 0xff) * ct.blueMult + ct.blueOffset) << 8 |
         channel(double(rgba & 0xff) * ct.alphaMult);
}

// `top` laid over `below` by its opacity; the result is opaque.
std::uint32_t over(std::uint32_t top, std::uint32_t below) {
  // The alpha of the lower colour is not read, so it has to be opaque already; callers start from
  // the page or the window colour and lay boxes on one by one. Half-opaque black 0x00000080 over
  // white leaves 255 - 128 = 127 in each channel, 0x7f7f7fff.
  const double a = double(top & 0xff) / 255;
  auto mix = [&](int shift) {
    return std::uint32_t(std::lround(double(top >> shift & 0xff) * a + double(below >> shift & 0xff) * (1 - a)))
           << shift;
  };
  return mix(24) | mix(16) | mix(8) | 0xff;
}

constexpr std::uint32_t kWhitePage = 0xffffffff;
// What lies beneath everything the game draws: the window's black.
constexpr std::uint32_t kWindow = 0x000000ff;

std::string ratioText(double r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

// Whether a picture shows anything: a few of its pixels are at least half opaque (a
// button's blank hit picture is not).
bool opaque(const rt::BitmapData* data) {
  // Samples the middle of each cell of a five by five grid, for a width of 100 at x 10, 30, 50, 70
  // and 90, and one hit is enough. The largest index is nine tenths of the size, so even a picture
  // one pixel wide is read inside its bounds.
  if (!data || data->width() <= 0 || data->height() <= 0) return false;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if ((data->pixel(data->width() * (2 * i + 1) / 10, data->height() * (2 * j + 1) / 10) & 0xff) >= 0x80)
        return true;
  return false;
}

// The outermost button or tap target the object is part of, nullptr when none.
const rt::DisplayObject* ownButton(const rt::DisplayObject* o, const rt::Rect& screen) {
  // The search goes on after a hit, so a button inside a tappable card yields the card, and
  // everything on the card counts as one target.
  const rt::DisplayObject* found = nullptr;
  for (const rt::DisplayObject* p = o; p; p = p->parent())
    if (isTapTarget(*p, screen)) found = p;
  return found;
}

// The caption's own box inside a drawn box: centred, as the caption drawing places it.
rt::Rect captionBox(const std::string& caption, double size, const rt::Rect& r) {
  // Measures with the wrapping the box forces, 2 units of margin on either side, and keeps the
  // wrap width at 1 or more for very narrow boxes.
  rt::TextStyle st;
  st.size = size;
  st.wrap = true;
  st.wrapWidth = std::max(1.0, r.width - 4);
  rt::TextMetrics m = rt::textRasterizer().measure(caption, st);
  // Empty lines at the end lift the text in its box, empty lines at the start lower it; they
  // show nothing.
  std::string below = caption;
  while (!below.empty() && below.front() == '\n') below.erase(below.begin());
  std::string inked = below;
  while (!inked.empty() && inked.back() == '\n') inked.pop_back();
  // The lead is the height that the empty first lines take up. If "\nA" measures 40 high and "A"
  // 20, then in a box 100 high the block starts at 30, the lead is 20 and the visible text stands
  // at 50..70.
  const double lead = m.height - rt::textRasterizer().measure(below, st).height;
  double h = rt::textRasterizer().measure(inked, st).height;
  return {r.x + (r.width - m.width) / 2, r.y + (r.height - m.height) / 2 + lead, m.width, h};
}

// Collects what a tree draws in root coordinates, an object's own drawings before its children.
// Call visit to start with no colour change from the parents, or visitRoot when opacity and tint
// from above the root matter; positions and scales include the parents either way. Both append to
// the lists, so use a new Walk for each tree.
class Walk {
 public:
  explicit Walk(const rt::Library* lib) : lib_(lib) {
    // Indexes the captioned pictures by their pixels so that visit can find the caption of a
    // Bitmap object, which carries pixels but no library name. Without a library the index stays
    // empty and such captions are not listed.
    if (lib)
      for (auto& name : lib->bitmapNames())
        if (auto* def = lib->bitmapDef(name); def && !def->caption.empty())
          if (auto data = lib->bitmapData(name)) captions_[hash(*data)] = def;
  }
  // Pictures are known by their pixels: the game's picture caches hand out copies.
  static std::uint64_t hash(const rt::BitmapData& data) {
    // The size goes into the starting value, so two pictures with the same run of pixels but
    // different shapes, such as 2 by 8 and 8 by 2, start from different values.
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(data.width()) << 32 ^ std::uint64_t(data.height());
    for (int y = 0; y < data.height(); ++y)
      for (int x = 0; x < data.width(); ++x) h = (h ^ data.pixel(x, y)) * 1099511628211ull;
    return h;
  }
  // `o` and what is placed in it; `outer` is the colour change of its parents.
  void visit(const rt::DisplayObject& o, const rt::ColorTransform& outer = {}) {
    // Returning here also skips the children, since nothing inside a hidden or fully faded object
    // is seen.
    if (!o.visible() || o.alpha() <= 0) return;
    rt::ColorTransform own = o.colorTransform();
    // Opacity is folded into the colour change so that it multiplies down the tree: a child at 0.5
    // in a parent at 0.5 draws at 0.25.
    own.alphaMult *= o.alpha();
    const rt::ColorTransform ct = outer.concat(own);
    rt::Matrix m = o.concatenatedMatrix();
    double k = shownScale(o);
    auto text = [&](const rt::Rect& box, const std::string& what, double size, std::uint32_t color) {
      // Taking the count of boxes at this moment fixes what lies behind the text, so a drawing has
      // to add its own box before its caption is added.
      parts.push_back({Part::Text, box, &o, pathOf(&o) + " \"" + what + "\"", size * k, shownColor(color, ct),
                       boxes.size()});
    };
    // The button's area goes in ahead of anything it draws, so its own face and caption come later
    // in the list; coveredTextsAndButtons has to tell them apart from foreign covers.
    if (isTapTarget(o, screen)) parts.push_back({Part::Button, o.boundsIn(nullptr), &o, pathOf(&o)});
    if (auto* clip = dynamic_cast<const rt::Clip*>(&o)) {
      for (const rt::Drawing* d : clip->currentDrawings()) {
        // Whether a drawing covers is judged by the fill's own alpha, at least 0x80, before any
        // colour change. A drawing with a picture counts as a cover without a look at its pixels,
        // unlike a Bitmap object, whose pixels are sampled.
        bool opaque = !d->bitmap.empty() || (d->fill & 0xff) >= 0x80;
        if (opaque) parts.push_back({Part::Cover, m.mapRect(d->rect), &o, pathOf(&o)});
        // Faint fills are kept here too: they hide nothing, but they tint the colour behind a
        // text.
        if (d->bitmap.empty()) boxes.push_back({m.mapRect(d->rect), shownColor(d->fill, ct)});
        else if (lib_)
          if (auto data = lib_->bitmapData(d->bitmap)) addPicture(*data, m.mapRect(d->rect), m, d->rect, ct);
        if (!d->caption.empty())
          text(m.mapRect(captionBox(d->caption, d->captionSize, d->rect)), d->caption, d->captionSize, d->captionColor);
      }
    } else if (auto* bmp = dynamic_cast<const rt::Bitmap*>(&o)) {
      const rt::BitmapData* data = bmp->bitmapData().get();
      if (opaque(data)) parts.push_back({Part::Cover, o.boundsIn(nullptr), &o, pathOf(&o)});
      if (data && data->width() > 0 && data->height() > 0)
        addPicture(*data, o.boundsIn(nullptr), m, {0, 0, double(data->width()), double(data->height())}, ct);
      if (auto it = data ? captions_.find(hash(*data)) : captions_.end(); it != captions_.end()) {
        const auto* def = it->second;
        // The caption is laid out in the picture's declared size and then mapped with the object's
        // matrix, so a scaled picture scales its caption as well.
        rt::Rect r{0, 0, double(def->width), double(def->height)};
        text(m.mapRect(captionBox(def->caption, def->captionSize, r)), def->caption, def->captionSize,
             def->captionColor);
      }
    } else if (auto* shape = dynamic_cast<const rt::Shape*>(&o)) {
      // Shapes tint what lies behind a text but add no cover, so the covered-text checks do not
      // report a text under a shape.
      for (auto& r : shape->filledRects()) boxes.push_back({m.mapRect(r.rect), shownColor(r.rgba, ct)});
    } else if (auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
      if (!tf->text().empty()) {
        rt::Rect b = o.boundsIn(nullptr);
        // Shrinks the field's box to the letters, so that something over the empty rest of a field
        // is not reported. A text 80 wide in a field 200 wide starts 60 further right when centred
        // and 120 when aligned right.
        double w = std::min(b.width, tf->textWidth() * k);
        if (tf->align() == "center") b.x += (b.width - w) / 2;
        else if (tf->align() == "right") b.x += b.width - w;
        b.width = w;
        b.height = std::min(b.height, tf->textHeight() * k);
        text(b, tf->text(), tf->size(), tf->color());
      }
    }
    // Children come after the object's own drawings because they are drawn over them. The cast is
    // there to call asContainer; the walk changes nothing through it.
    if (auto* c = const_cast<rt::DisplayObject&>(o).asContainer())
      for (auto& child : c->children()) visit(*child, ct);
  }
  // The root and what is placed in it, under the colour changes of the root's parents.
  void visitRoot(const rt::DisplayObject& root) {
    rt::ColorTransform outer;
    std::vector<const rt::DisplayObject*> up;
    for (const rt::DisplayObject* p = root.parent(); p; p = p->parent()) up.push_back(p);
    // The parents were gathered from the nearest outwards, so they are folded in reverse,
    // outermost first, the same order in which visit nests colour changes.
    for (auto it = up.rbegin(); it != up.rend(); ++it) {
      rt::ColorTransform own = (*it)->colorTransform();
      own.alphaMult *= (*it)->alpha();
      outer = outer.concat(own);
    }
    visit(root, outer);
  }
  // The colour the point shows, from the boxes drawn before the n-th, over the window's black.
  std::uint32_t colorAt(const rt::Point& p, std::size_t n) const {
    // Lays the first n boxes that contain the point over each other from the bottom up; the order
    // matters because every layer mixes with the result below it.
    std::uint32_t c = kWindow;
    for (std::size_t i = 0; i < n && i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      if (!b.rect.contains(p.x, p.y)) continue;
      std::uint32_t top = b.color;
      if (b.picture) {
        // The point is taken back to pixel coordinates and held inside the picture, since a point
        // on the far edge would map to one past the last pixel.
        rt::Point q = b.toPicture.apply(p);
        const int x = int(std::clamp(q.x, 0.0, double(b.picture->width() - 1)));
        const int y = int(std::clamp(q.y, 0.0, double(b.picture->height() - 1)));
        // A picture that has a look answers with its single fill colour wherever the point falls;
        // others answer with the pixel found there.
        const std::uint32_t px = b.picture->look() ? b.picture->look()->fill : b.picture->pixel(x, y);
        top = shownColor(px, colorOf(b.color));
      }
      c = over(top, c);
    }
    return c;
  }
  // Whether a part drawn after the i-th (inside `within`, when given) hides it whole.
  bool hiddenLater(std::size_t i, const rt::DisplayObject* within = nullptr) const {
    // A single cover has to contain the whole box. Two covers that hide it between them do not
    // count, so such a text stays in the checks.
    const rt::Rect& r = parts[i].box;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Part& q = parts[j];
      if (q.kind != Part::Cover || (within && !q.owner->isInside(within))) continue;
      if (q.box.x <= r.x && q.box.y <= r.y && q.box.right() >= r.right() && q.box.bottom() >= r.bottom()) return true;
    }
    return false;
  }
  std::vector<Part> parts;
  std::vector<Box> boxes;
  // The screen size that isTapTarget measures against; objects outside it are still listed.
  rt::Rect screen{0, 0, 640, 1120};

 private:
  // A picture keeps the colour change it is drawn with in its box's colour: white through it.
  void addPicture(const rt::BitmapData& data, const rt::Rect& shown, const rt::Matrix& m, const rt::Rect& local,
                  const rt::ColorTransform& ct) {
    // Goes from the root to the object's own coordinates first, then to pixels. A picture 200
    // pixels wide drawn 100 wide from x 10 has sx 2 and offset -20, so local x 60, the middle,
    // gives pixel 100. An empty side uses factor 1 to avoid dividing by zero.
    rt::Matrix toLocal = m.inverted();
    const double sx = local.width > 0 ? data.width() / local.width : 1, sy = local.height > 0 ? data.height() / local.height : 1;
    rt::Matrix toPixels{sx, 0, 0, sy, -local.x * sx, -local.y * sy};
    boxes.push_back({shown, shownColor(0xffffffff, ct), &data, toPixels * toLocal});
  }
  // The colour change a picture's box colour stands for (white through it).
  static rt::ColorTransform colorOf(std::uint32_t c) {
    // Undoes what addPicture stored: at half opacity white was kept as 0xffffff80, which gives
    // back an alpha multiplier of 128/255, about 0.5.
    rt::ColorTransform ct;
    ct.redMult = double(c >> 24) / 255;
    ct.greenMult = double(c >> 16 & 0xff) / 255;
    ct.blueMult = double(c >> 8 & 0xff) / 255;
    ct.alphaMult = double(c & 0xff) / 255;
    return ct;
  }
  const rt::Library* lib_ = nullptr;
  std::map<std::uint64_t, const rt::Library::BitmapDef*> captions_;
};

}  // namespace

// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 +
// 0.05). The order of the arguments does not matter. Alpha is ignored, so a see-through colour has
// to be laid over its background with over() first.
double contrastRatio(std::uint32_t a, std::uint32_t b) {
  auto luminance = [](std::uint32_t c) {
    auto lin = [](std::uint32_t v) {
      double s = double(v) / 255;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c >> 24) + 0.7152 * lin(c >> 16 & 0xff) + 0.0722 * lin(c >> 8 & 0xff);
  };
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// Large letters need less contrast. The size has to be in the same units as the text being judged:
// drawn size for objects, set size for library captions.
double contrastNeeded(double size) { return size >= 24 ? 3.0 : 4.5; }

// Returns an empty string when the caption fits, otherwise the reason. It is tried unwrapped
// first, and a sentence without hand-made breaks gets a second try with wrapping.
std::string captionMisfit(const std::string& caption, double size, double w, double h) {
  rt::TextStyle one;
  one.size = size;
  rt::TextMetrics line = rt::textRasterizer().measure(caption, one);
  // Fonts run up to a tenth wider than the fixed advances the check measures with.
  const double room = (w - 4) / 1.1;
  // A box 224 wide leaves (224 - 4) / 1.1 = 200 for the line. The half unit on the height forgives
  // rounding in the measured line height.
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
    // Drawings that show a picture are passed over here; a captioned picture is measured once by
    // its own definition in the loop below, unless it comes from a file.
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

// Without `inner`, each text and button under root is held against everything drawn later. With
// it, the texts and buttons inside `inner` are held against what is drawn outside it, such as a
// header over a stage. Each one is reported once, with the first thing that covers it.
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
    // What the stage's own later art hides whole (a scene drawn over the room) is not seen.
    if (inner && walk.hiddenLater(i, inner)) continue;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Part& q = parts[j];
      // A button entry is just an area and draws nothing itself; what the button shows stands in
      // the list as covers and texts of its own.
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

namespace {

// Both ends are included and a last frame of 0 means no end: 3 to 5 holds on 3, 4 and 5, and 3 to
// 0 on 3 and everything after.
bool onFrame(const rt::Drawing& d, int frame) { return d.fromFrame <= frame && (d.toFrame == 0 || frame <= d.toFrame); }

// The colour a symbol's own boxes show at a point on one of its frames, the first `n` of them
// over a white page.
std::uint32_t pageColorAt(const rt::Library& lib, const rt::Timeline& t, std::size_t n, int frame, rt::Point p) {
  std::uint32_t c = kWhitePage;
  for (std::size_t i = 0; i < n && i < t.drawings.size(); ++i) {
    const rt::Drawing& d = t.drawings[i];
    if (!onFrame(d, frame) || !d.rect.contains(p.x, p.y)) continue;
    std::uint32_t fill = d.fill;
    if (!d.bitmap.empty()) {
      auto* def = lib.bitmapDef(d.bitmap);
      if (!def || !def->file.empty()) continue;  // a drawn picture: its pixels are unknown here
      fill = def->fill;
    }
    c = over(fill, c);
  }
  return c;
}

// The frames on which a symbol's set of boxes or texts changes.
std::set<int> changeFrames(const rt::Timeline& t) {
  // Takes frame 1 and the starts of drawings and placements: a box from frame 1 and a caption from
  // frame 5 give 1 and 5. The checks look at these frames instead of at every frame.
  std::set<int> out{1};
  for (auto& d : t.drawings) out.insert(d.fromFrame);
  for (auto& p : t.placements) out.insert(p.fromFrame);
  return out;
}

// Drops the alpha byte: 0xff000080 is written #ff0000.
std::string colorText(std::uint32_t c) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(c >> 8));
  return buf;
}

}  // namespace

std::vector<std::string> captionsBelowContrast(const rt::Library& lib) {
  std::vector<std::string> out;
  auto check = [&](const std::string& where, const std::string& caption, double size, std::uint32_t color,
                   std::uint32_t under) {
    // See-through letters are mixed with their background first, as they would appear. The tiny
    // allowance below keeps a ratio that equals the limit from failing by floating-point rounding.
    double r = contrastRatio(over(color, under), under);
    if (r + 1e-9 < contrastNeeded(size))
      out.push_back(where + ": \"" + caption + "\" " + colorText(color) + " on " + colorText(under) + " is " +
                    ratioText(r) + " : 1, below " + ratioText(contrastNeeded(size)));
  };
  for (auto& name : lib.symbolNames()) {
    auto t = lib.timeline(name);
    if (!t) continue;
    std::set<std::string> said;  // one line for a caption that stands the same on several frames
    for (int f : changeFrames(*t)) {
      for (std::size_t i = 0; i < t->drawings.size(); ++i) {
        const rt::Drawing& d = t->drawings[i];
        if (d.caption.empty() || !onFrame(d, f)) continue;
        const rt::Point mid{d.rect.x + d.rect.width / 2, d.rect.y + d.rect.height / 2};
        // Counting i + 1 drawings includes the caption's own box, which is drawn before its
        // letters.
        std::uint32_t under = pageColorAt(lib, *t, i + 1, f, mid);
        std::size_t before = out.size();
        check(name, d.caption, d.captionSize, d.captionColor, under);
        // The message itself is the key: check has already added it, so a repeat from another
        // frame is taken off again.
        if (out.size() > before && !said.insert(out.back()).second) out.pop_back();
      }
      for (auto& p : t->placements) {
        if (!p.text || p.text->text.empty() || p.fromFrame > f || (p.toFrame != 0 && f > p.toFrame)) continue;
        // Samples a point inside the first line: a text of size 20 placed at y 100 is judged at y
        // 112. Placed texts are held against all drawings of the frame.
        const rt::Point mid{p.x + p.text->width / 2, p.y + p.text->size * 0.6};
        std::size_t before = out.size();
        check(name + "." + p.name, p.text->text, p.text->size, p.text->color,
              pageColorAt(lib, *t, t->drawings.size(), f, mid));
        if (out.size() > before && !said.insert(out.back()).second) out.pop_back();
      }
    }
  }
  for (auto& name : lib.bitmapNames()) {
    auto* def = lib.bitmapDef(name);
    if (!def || def->caption.empty() || !def->file.empty()) continue;
    check(name, def->caption, def->captionSize, def->captionColor, over(def->fill, kWhitePage));
  }
  return out;
}

std::vector<std::string> captionsCoveredInTheirClip(const rt::Library& lib) {
  std::vector<std::string> out;
  for (auto& name : lib.symbolNames()) {
    auto t = lib.timeline(name);
    if (!t) continue;
    // Pairs of caption and cover already reported, so that two drawings sharing many frames give
    // one line, for the first frame on which they meet.
    std::set<std::pair<std::size_t, std::size_t>> said;
    for (int f : changeFrames(*t))
      for (std::size_t i = 0; i < t->drawings.size(); ++i) {
        const rt::Drawing& d = t->drawings[i];
        if (d.caption.empty() || !onFrame(d, f)) continue;
        // Measures the letters, not the caption's whole box, so a later drawing may reach into the
        // box's empty margin.
        const rt::Rect text = captionBox(d.caption, d.captionSize, d.rect);
        for (std::size_t j = i + 1; j < t->drawings.size(); ++j) {
          const rt::Drawing& e = t->drawings[j];
          if (!onFrame(e, f) || said.count({i, j})) continue;
          const bool opaque = !e.bitmap.empty() || (e.fill & 0xff) >= 0x80;
          // A later drawing hides the caption by being opaque, or by carrying letters of its own
          // over it even when its box is see-through.
          if ((opaque && overlaps(text, e.rect)) ||
              (!e.caption.empty() && overlaps(text, captionBox(e.caption, e.captionSize, e.rect)))) {
            said.insert({i, j});
            out.push_back(name + " frame " + std::to_string(f) + ": \"" + d.caption + "\" is covered by " +
                          (e.caption.empty() ? "a box" : "\"" + e.caption + "\"") + " at " + span(e.rect));
          }
        }
      }
  }
  return out;
}

std::vector<std::string> captionsTooSmall(const rt::Library& lib) {
  std::vector<std::string> out;
  auto check = [&](const std::string& where, const std::string& caption, double size) {
    // Judges the size as set in the art; textsTooSmall judges it after scaling.
    if (size < kSmallestText) out.push_back(where + ": \"" + caption + "\" is set " + num(size) + " high");
  };
  for (auto& name : lib.symbolNames()) {
    auto t = lib.timeline(name);
    if (!t) continue;
    std::set<std::string> said;
    for (auto& d : t->drawings)
      if (!d.caption.empty() && said.insert(d.caption + "@" + num(d.captionSize)).second)
        check(name, d.caption, d.captionSize);
    for (auto& p : t->placements)
      if (p.text && !p.text->text.empty()) check(name + "." + p.name, p.text->text, p.text->size);
  }
  for (auto& name : lib.bitmapNames())
    if (auto* def = lib.bitmapDef(name); def && !def->caption.empty() && def->file.empty())
      check(name, def->caption, def->captionSize);
  return out;
}

std::vector<std::string> textsBelowContrast(const rt::DisplayObject& root, const rt::Library& lib) {
  Walk walk(&lib);
  // The parents' opacity and tint are needed here because they change the drawn colours, so this
  // check uses visitRoot where the others use visit.
  walk.visitRoot(root);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < walk.parts.size(); ++i) {
    const Part& p = walk.parts[i];
    // Letters with no opacity left are not seen, so they are skipped, as are texts under a later
    // cover.
    if (p.kind != Part::Text || (p.color & 0xff) == 0 || walk.hiddenLater(i)) continue;
    const rt::Point mid{p.box.x + p.box.width / 2, p.box.y + p.box.height / 2};
    std::uint32_t under = walk.colorAt(mid, p.under);
    std::uint32_t letters = over(p.color, under);
    // A faint box drawn over the text (a night's dark, a pane of glass) tints both.
    for (std::size_t i = p.under; i < walk.boxes.size(); ++i)
      if (const auto& b = walk.boxes[i]; !b.picture && (b.color & 0xff) < 0x80 && b.rect.contains(mid.x, mid.y)) {
        // The letters are tinted as well as the ground, which narrows their contrast. Black on
        // white is 21 : 1; under black at alpha 0x66 the letters stay black, the ground drops to
        // #999999 and the ratio to about 7.4.
        letters = over(b.color, letters);
        under = over(b.color, under);
      }
    double r = contrastRatio(letters, under);
    if (r + 1e-9 < contrastNeeded(p.size))
      out.push_back(p.what + " " + colorText(p.color) + " on " + colorText(under) + " is " + ratioText(r) +
                    " : 1, below " + ratioText(contrastNeeded(p.size)));
  }
  return out;
}

// Each text is reported once, with the first later cover or text over it that is not excused. A
// button entry is not a cover; what the button draws is.
std::vector<std::string> textsCoveredWithin(const rt::DisplayObject& root, const rt::Library& lib,
                                            const std::vector<std::pair<std::string, std::string>>& onPurpose) {
  Walk walk(&lib);
  walk.visit(root);
  std::vector<std::string> out;
  auto& parts = walk.parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // A text a later part hides whole (a room under its end scene) is not seen at all.
    if (parts[i].kind != Part::Text || walk.hiddenLater(i)) continue;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Part& q = parts[j];
      if (q.kind == Part::Button || !overlaps(parts[i].box, q.box)) continue;
      // The pair holds the name of the object that owns the text, then that of the object over it.
      // These are plain names, not paths, and both have to match. An excused cover does not end
      // the search, so another one over the same text is still found.
      const auto hides = std::make_pair(parts[i].owner->name(), q.owner->name());
      if (std::find(onPurpose.begin(), onPurpose.end(), hides) != onPurpose.end()) continue;
      out.push_back(parts[i].what + " (" + span(parts[i].box) + ") is covered by " + q.what + " (" + span(q.box) + ")");
      break;
    }
  }
  return out;
}

// Lists the texts of visible objects, including those that something drawn later hides.
std::vector<ShownText> shownTexts(const rt::DisplayObject& root, const rt::Library& lib) {
  Walk walk(&lib);
  walk.visit(root);
  std::vector<ShownText> out;
  for (auto& p : walk.parts)
    if (p.kind == Part::Text) out.push_back({p.box, p.what});
  return out;
}

std::vector<std::string> textsTooSmall(const rt::DisplayObject& root, const rt::Library& lib) {
  Walk walk(&lib);
  walk.visit(root);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < walk.parts.size(); ++i)
    if (const Part& p = walk.parts[i]; p.kind == Part::Text && p.size < kSmallestText && !walk.hiddenLater(i))
      out.push_back(p.what + " is drawn " + num(p.size) + " high");
  return out;
}

std::vector<std::string> outlinesWithoutTouch(const rt::DisplayObject& root) {
  std::vector<std::string> out;
  // A plain stack does instead of Walk because drawing order plays no part here: each area is
  // judged alone.
  std::vector<const rt::DisplayObject*> todo{&root};
  while (!todo.empty()) {
    const rt::DisplayObject* o = todo.back();
    todo.pop_back();
    if (auto* c = const_cast<rt::DisplayObject*>(o)->asContainer())
      for (auto& child : c->children()) todo.push_back(child.get());
    auto* clip = dynamic_cast<const rt::Clip*>(o);
    // Children of hidden objects are pushed too, so shown() has to ask all the parents.
    if (!clip || o->name().find("HitArea") == std::string::npos || !shown(o)) continue;
    bool outline = false;
    for (const rt::Drawing* d : clip->currentDrawings()) outline = outline || (d->border & 0xff) != 0;
    if (!outline) continue;
    bool takes = o->mouseEnabled() && o->hasPointerListeners();
    // Touches reach the area when every container above it lets its children have them; one that
    // does not shuts off everything inside.
    for (const rt::Container* p = o->parent(); p && takes; p = p->parent()) takes = p->mouseChildren();
    if (!takes) out.push_back(pathOf(o) + " shows its outline but takes no touches");
  }
  return out;
}

// Cuts the area into bands at the covers' top and bottom edges, so the covers across a band are
// the same over its whole height, and collects the gaps from left to right. In a 100 by 100 area a
// cover at x 20..50, y 0..60 leaves x 0..20 and x 50..100 in the upper band and the full width at
// y 60..100. An area without width or height gives nothing.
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
      // Taking the larger value keeps a short cover that lies inside a longer one from moving the
      // edge back to the left.
      x = std::max(x, r);
    }
    if (x < area.right()) band.push_back({x, top, area.right() - x, bottom - top});
    for (auto& b : band) {
      // A gap that continues one directly above with the same left edge and width becomes one
      // taller rectangle, so edges of covers elsewhere do not split the report.
      auto same = std::find_if(above.begin(), above.end(), [&](const rt::Rect& a) {
        return a.x == b.x && a.width == b.width && a.bottom() == b.y;
      });
      if (same != above.end()) b = {b.x, same->y, b.width, b.bottom() - same->y};
    }
    // A grown rectangle keeps its old top, so one from the last band that no longer matches by x
    // and y has ended and is handed out.
    for (auto& a : above)
      if (std::none_of(band.begin(), band.end(), [&](const rt::Rect& b) { return b.x == a.x && b.y == a.y; }))
        out.push_back(a);
    above = std::move(band);
  }
  // The gaps that reach the bottom of the area have no band after them to close them.
  out.insert(out.end(), above.begin(), above.end());
  return out;
}

// Gathers opaque boxes from the visible tree and leaves the geometry to the other overload; `area`
// is in root coordinates. Shapes count as covers here, unlike in Walk. Fills are held against
// minAlpha by their own alpha, while a drawing's picture counts as it stands.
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
    // This skips what the object draws itself; its children are already on the stack and are
    // judged by their own matrices.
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

// Symbols that fill `design` are taken as backgrounds and also have to fill each of the `shown`
// areas, all in the symbol's own coordinates. A box 640 by 1120 from the origin fills a design of
// that size, but in a shown area at y -75..1195 it leaves y -75..0 and y 1120..1195 bare.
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
      // A frame that does not fill the design is no background, so it may stop anywhere.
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
