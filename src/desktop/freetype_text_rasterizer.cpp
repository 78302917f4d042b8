/*
 * Finds a font with Japanese glyphs and turns UTF-8 text into sizes and bitmaps with it. Measuring
 * and rendering take the same path: pick the pixel size, break the text into lines, then add up
 * advances and kerning from cached glyphs, so both agree on the size of a text. The sizes share
 * one FreeType face, which has a single active size at a time. So `face` must run before any glyph
 * or kerning lookup, and since nothing here locks, calls must not overlap.
 */
#include "desktop/freetype_text_rasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "runtime/line_breaks.h"
#include "runtime/log.h"

namespace desktop {

namespace {

// Returns the file fontconfig picks for the pattern, or an empty string when that font lacks
// either test character. The path belongs to `match`, so it is copied before the pattern is
// destroyed.
std::string matchFont(const char* pattern) {
  std::string out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    // fontconfig always answers with something; take it only when it has kana and kanji.
    bool japanese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                    FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x6F22);
    if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// 26.6 fixed point to whole pixels.
int roundPixels(long v) { return int((v + 32) >> 6); }
// Rounds up where `roundPixels` takes the nearest: 65 units, just over one pixel, give 2 here and
// 1 there.
int ceilPixels(long v) { return int((v + 63) >> 6); }

// FreeType can be built without its error texts and then returns null here, so the number stands
// in.
std::string ftError(FT_Error e) {
  const char* s = FT_Error_String(e);
  return s ? s : "FreeType error " + std::to_string(e);
}

// The glyphs' coverage a face keeps before it starts again (texts come and go with scenes).
constexpr std::size_t kGlyphCacheBound = 4096;
constexpr std::size_t kMeasureCacheBound = 2048;

}  // namespace

struct FreetypeTextRasterizer::Glyph {
  FT_UInt index = 0;
  long advance = 0;  // 26.6, hinted
  // `left` runs from the pen to the bitmap's first column, `top` from the baseline up to its first
  // row. A blank glyph keeps width and height 0 but still has its advance.
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // width x height, 0..255
};

// One pixel size of the font: a size object of the one face, its metrics and its glyphs.
struct FreetypeTextRasterizer::Face {
  FT_Size size = nullptr;
  int ascent = 0;
  // Distance from one baseline to the next, in whole pixels like `ascent`.
  int skip = 0;
  bool kerning = false;
  // Adding entries does not move those already there, so pointers from `glyph` stay good until the
  // map is cleared.
  std::unordered_map<char32_t, Glyph> glyphs;
  ~Face() {
    if (size) FT_Done_Size(size);
  }
};

const std::vector<std::string>& knownJapaneseFontPaths() {
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
  };
  return paths;
}

// Works with a FreeType library of its own, closed before returning, so it needs no open
// rasterizer. A path that is missing, or that FreeType cannot open, is passed over.
std::string firstJapaneseFont(const std::vector<std::string>& paths) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return {};
  std::string found;
  for (const std::string& path : paths) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) continue;
    bool japanese = FT_Get_Char_Index(face, 0x3042) != 0 && FT_Get_Char_Index(face, 0x6F22) != 0;
    FT_Done_Face(face);
    if (japanese) {
      found = path;
      break;
    }
  }
  FT_Done_FreeType(lib);
  return found;
}

std::string findJapaneseFont() {
  if (std::string known = firstJapaneseFont(knownJapaneseFontPaths()); !known.empty()) return known;
  if (!FcInit()) return {};
  // Tried in order; a pattern whose match has no Japanese glyphs yields an empty string and the
  // next one is tried.
  for (const char* p : {"IPAGothic:lang=ja", "IPAPGothic:lang=ja", "sans-serif:lang=ja"}) {
    std::string f = matchFont(p);
    if (!f.empty()) return f;
  }
  return {};
}

// When no font is found the path stays empty; `open` then reports "(none)" and the current
// rasterizer stays in place.
bool useJapaneseText(const std::string& fontPath) {
  std::string font = fontPath.empty() ? findJapaneseFont() : fontPath;
  std::string error;
  auto text = FreetypeTextRasterizer::open(font, error);
  if (!text) {
    rt::logMessage("text: " + error + "; texts are drawn as blocks (set \"fontPath\" in the settings)");
    return false;
  }
  rt::setTextRasterizer(text);
  return true;
}

std::shared_ptr<FreetypeTextRasterizer> FreetypeTextRasterizer::open(const std::string& fontPath, std::string& error) {
  std::error_code ec;
  if (fontPath.empty() || !std::filesystem::exists(fontPath, ec)) {
    error = "font file not found: " + (fontPath.empty() ? std::string("(none)") : fontPath);
    return nullptr;
  }
  FT_Library lib = nullptr;
  if (FT_Error e = FT_Init_FreeType(&lib)) {
    error = "FreeType: " + ftError(e);
    return nullptr;
  }
  // Opened once for every size: each face maps the file anew, and the pages each mapping
  // touched would count again in the game's memory (the font is some 6 MB).
  FT_Face font = nullptr;
  if (FT_Error e = FT_New_Face(lib, fontPath.c_str(), 0, &font)) {
    error = "cannot open font " + fontPath + ": " + ftError(e);
    FT_Done_FreeType(lib);
    return nullptr;
  }
  // From here the object owns the library and the face, so the failure return below releases both
  // through the destructor.
  std::shared_ptr<FreetypeTextRasterizer> r(new FreetypeTextRasterizer(lib, font, fontPath));
  // Making one size now turns a font that cannot be sized into an error at opening, and leaves
  // size 24 ready in the cache.
  if (!r->face(24)) {
    error = "cannot open font " + fontPath + " at size 24";
    return nullptr;
  }
  return r;
}

FreetypeTextRasterizer::FreetypeTextRasterizer(FT_LibraryRec_* library, FT_FaceRec_* font, std::string path)
    : library_(library), font_(font), path_(std::move(path)) {}

FreetypeTextRasterizer::~FreetypeTextRasterizer() {
  // The size objects belong to the face, and `FT_Done_Face` frees those still attached. They must
  // go first, or each `Face` would later free its size a second time.
  faces_.clear();
  FT_Done_Face(font_);
  FT_Done_FreeType(library_);
}

FreetypeTextRasterizer::Face* FreetypeTextRasterizer::face(double size) {
  // Sizes share a cache entry per whole pixel: 23.5 becomes 24, 0.4 becomes 1, 900 becomes 512,
  // and NaN or infinity becomes 24.
  int px = std::isfinite(size) ? int(std::lround(std::clamp(size, 1.0, 512.0))) : 24;
  auto it = faces_.find(px);
  if (it != faces_.end()) {
    if (!it->second) return nullptr;
    // Only here, before any glyph of this call is looked at, may the cache start again.
    if (it->second->glyphs.size() > kGlyphCacheBound) it->second->glyphs.clear();
    // The glyphs and kerning of this call are of this size.
    FT_Activate_Size(it->second->size);
    return it->second.get();
  }
  auto f = std::make_unique<Face>();
  // `f` owns the size object from here on, so a failure in a later step frees it when `f` goes out
  // of scope.
  FT_Error e = FT_New_Size(font_, &f->size);
  if (!e) e = FT_Activate_Size(f->size);
  if (!e) {
    if (FT_IS_SCALABLE(font_)) {
      // The height is in 26.6 points, and a resolution of 0 means 72 dpi, where a point is a
      // pixel: 24 pixels are passed as 1536. A width of 0 means the same as the height.
      e = FT_Set_Char_Size(font_, 0, FT_F26Dot6(px) * 64, 0, 0);
    } else if (font_->num_fixed_sizes > 0) {
      // A bitmap font: the strike nearest the size asked for.
      int best = 0;
      for (int i = 1; i < font_->num_fixed_sizes; ++i)
        if (std::abs(font_->available_sizes[i].height - px) < std::abs(font_->available_sizes[best].height - px))
          best = i;
      e = FT_Select_Size(font_, best);
    } else {
      e = FT_Err_Invalid_Pixel_Size;
    }
  }
  if (e) {
    rt::logMessage("text: cannot open " + path_ + " at size " + std::to_string(px) + ": " + ftError(e));
    faces_[px] = nullptr;  // said once; the texts of that size are left out
    return nullptr;
  }
  // Font units times the scale give 26.6 pixels, rounded up so that a line has room for its
  // glyphs. In a font of 2048 units per em at 24 pixels, an ascender of 1802 gives 21.1 and so 22.
  if (FT_IS_SCALABLE(font_)) {
    FT_Fixed scale = font_->size->metrics.y_scale;
    f->ascent = ceilPixels(FT_MulFix(font_->ascender, scale));
    f->skip = ceilPixels(FT_MulFix(font_->height, scale));
  } else {
    f->ascent = ceilPixels(font_->size->metrics.ascender);
    f->skip = ceilPixels(font_->size->metrics.height);
  }
  f->kerning = FT_HAS_KERNING(font_);
  Face* out = f.get();
  faces_[px] = std::move(f);
  return out;
}

// Returns the cached glyph, drawing it on first use at the face's active size, so `f` must be the
// one `face` returned last. The entry is added before loading, so a character that fails is logged
// once and then found as an empty glyph until the cache is cleared.
const FreetypeTextRasterizer::Glyph* FreetypeTextRasterizer::glyph(Face& f, char32_t ch) {
  auto [it, fresh] = f.glyphs.try_emplace(ch);
  Glyph& g = it->second;
  if (!fresh) return &g;
  FT_Face face = font_;
  // A character the font lacks is its missing-glyph box, as other programs draw it.
  g.index = FT_Get_Char_Index(face, FT_ULong(ch));
  FT_Error e = FT_Load_Glyph(face, g.index, FT_LOAD_DEFAULT);
  if (!e && face->glyph->format != FT_GLYPH_FORMAT_BITMAP) e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
  if (e) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(ch));
    rt::logMessage("text: cannot draw " + std::string(code) + " of " + path_ + ": " + ftError(e));
    g = Glyph{};  // no advance, no pixels: left out
    return &g;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = slot->advance.x;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
  // The advance is already set, so a space still moves the pen.
  if ((!gray && !mono) || !bm.buffer) return &g;  // a blank glyph (space), or a kind we do not draw
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.coverage.resize(std::size_t(g.width) * std::size_t(g.height));
  int maxGray = gray && bm.num_grays > 1 ? bm.num_grays - 1 : 255;
  for (int y = 0; y < g.height; ++y) {
    // A negative pitch stores the rows bottom up.
    const unsigned char* row = bm.pitch >= 0 ? bm.buffer + std::ptrdiff_t(y) * bm.pitch
                                             : bm.buffer + std::ptrdiff_t(g.height - 1 - y) * -bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      // Mono rows pack eight pixels to a byte, highest bit first: x = 10 reads bit 5 of the second
      // byte. Gray values are stretched so that the bitmap's top level becomes 255.
      int v = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x] * 255 / maxGray;
      g.coverage[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = std::uint8_t(v);
    }
  }
  return &g;
}

// Adjustment in 26.6 between two neighbours. Index 0 stands for the start of a line, a missing
// glyph and a failed one, none of which is kerned.
long FreetypeTextRasterizer::kerning(Face& f, FT_UInt prev, const Glyph& g) {
  if (!f.kerning || !prev || !g.index) return 0;
  FT_Vector k{};
  return FT_Get_Kerning(font_, prev, g.index, FT_KERNING_DEFAULT, &k) == 0 ? k.x : 0;
}

// Sums in 26.6 and leaves rounding to the caller, so errors do not pile up: three advances of 90
// units make 270, which rounds to 4 pixels, while rounding each would give 3.
long FreetypeTextRasterizer::linePen(Face& f, const char32_t* chars, std::size_t count) {
  long pen = 0;
  FT_UInt last = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph* g = glyph(f, chars[i]);
    pen += kerning(f, last, *g) + g->advance;
    last = g->index;
  }
  return pen;
}

int FreetypeTextRasterizer::lineWidth(Face& f, const Line& line) {
  // Negative kerning or advances could take the pen below zero; a width must not, as `render`
  // sizes its buffer from it.
  return std::max(0, roundPixels(linePen(f, line.data(), line.size())));
}

std::vector<FreetypeTextRasterizer::Line> FreetypeTextRasterizer::layout(Face& f, const std::string& s,
                                                                         const rt::TextStyle& st) {
  // Candidate lines are measured with the same rounding as `lineWidth`, so the breaks agree with
  // the widths used for alignment. With wrapping off, the width passed is 0.
  return rt::breakLines(s, st.wrap ? st.wrapWidth : 0, [this, &f](const char32_t* chars, std::size_t count) {
    return double(std::max(0, roundPixels(linePen(f, chars, count))));
  });
}

rt::TextMetrics FreetypeTextRasterizer::measure(const std::string& utf8, const rt::TextStyle& st) {
  char head[64];
  // The key holds what changes the size of a text; colour and alignment do not, so they are left
  // out. The text comes last, so a "|" inside it cannot be mistaken for a separator.
  std::snprintf(head, sizeof head, "%.2f|%d|%.2f|", st.size, st.wrap ? 1 : 0, st.wrap ? st.wrapWidth : 0.0);
  std::string key = head + utf8;
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  rt::TextMetrics m;
  if (Face* f = face(st.size)) {
    auto lines = layout(*f, utf8, st);
    int w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(*f, l));
    m = {double(w), double(lines.size()) * f->skip};
  }
  if (measured_.size() > kMeasureCacheBound) measured_.clear();  // texts come and go with scenes
  measured_[key] = m;
  return m;
}

// Lays the text out as `measure` does, collects coverage for all lines, then colours it in one
// pass. A size that failed gives an empty bitmap, not null.
rt::BitmapDataPtr FreetypeTextRasterizer::render(const std::string& utf8, const rt::TextStyle& st) {
  Face* f = face(st.size);
  if (!f) return std::make_shared<rt::BitmapData>(0, 0);
  auto lines = layout(*f, utf8, st);
  std::vector<int> widths;
  int w = 0;
  for (auto& l : lines) {
    widths.push_back(lineWidth(*f, l));
    w = std::max(w, widths.back());
  }
  const int h = f->skip * int(lines.size());
  // Glyphs that overlap keep the stronger coverage.
  std::vector<std::uint8_t> cover(std::size_t(w) * std::size_t(std::max(h, 0)));
  for (std::size_t n = 0; n < lines.size(); ++n) {
    int ox = 0;
    if (st.align == "center") ox = (w - widths[n]) / 2;
    else if (st.align == "right") ox = w - widths[n];
    // With an ascent of 22 and a skip of 24, the third line (n = 2) has its baseline at 70.
    const int baseline = int(n) * f->skip + f->ascent;
    long pen = 0;
    FT_UInt prev = 0;
    for (char32_t ch : lines[n]) {
      const Glyph* g = glyph(*f, ch);
      pen += kerning(*f, prev, *g);
      const int gx = ox + roundPixels(pen) + g->left, gy = baseline - g->top;
      // The bitmap is sized from advances and line skips, but a glyph's ink may reach past them.
      // Both loops start and stop at the bitmap's edges, so such ink is cut off instead of written
      // outside `cover`.
      for (int y = std::max(0, -gy); y < g->height && gy + y < h; ++y)
        for (int x = std::max(0, -gx); x < g->width && gx + x < w; ++x) {
          std::uint8_t a = g->coverage[std::size_t(y) * std::size_t(g->width) + std::size_t(x)];
          std::uint8_t& c = cover[std::size_t(gy + y) * std::size_t(w) + std::size_t(gx + x)];
          c = std::max(c, a);
        }
      pen += g->advance;
      prev = g->index;
    }
  }
  auto out = std::make_shared<rt::BitmapData>(w, h);
  std::uint32_t rgb = st.color & 0xffffff00u;
  // The colour's low byte is its alpha, which scales the coverage: with alpha 128, full coverage
  // 255 gives 128 and coverage 128 gives 64. The colour itself is not multiplied by alpha.
  double alpha = double(st.color & 0xff) / 255.0;
  auto& px = out->pixels();
  for (std::size_t i = 0; i < cover.size(); ++i)
    if (cover[i]) px[i] = rgb | std::uint32_t(std::lround(double(cover[i]) * alpha));
  return out;
}

}  // namespace desktop
