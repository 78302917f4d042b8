/*
 * Measures and draws text with one font file through SDL_ttf. useJapaneseText() picks a file, has
 * open() check it and installs the result as the runtime's rasterizer. measure() and render() both
 * take a font from the per-size cache and break the text with the same layout(), so a text's
 * measured size is the size of the bitmap drawn for it. Both caches are used without a lock, so an
 * instance belongs to one thread.
 */
#include "app/sdl/ttf_text_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "runtime/log.h"

namespace app {

namespace {

std::string matchFont(const char* pattern) {
  std::string out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return out;
  // FcFontMatch() needs a pattern that has been through both substitutions, which add the
  // configured aliases and fill in defaults.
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
    // `file` and `chars` belong to the match, so the path is copied before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// Byte length of the UTF-8 sequence starting with `c`.
std::size_t seqLen(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4; }

// Japanese punctuation that may not begin a line: it stays at the end of the line before,
// past the width if need be.
bool closesLine(const std::string& ch) {
  static const char* const marks[] = {"、", "。", "，", "．", "）", "」", "』", "】", "！", "？", "ー", "…",
                                      "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ", "ュ", "ョ", ",", ".", ")", "!", "?"};
  for (const char* m : marks)
    if (ch == m) return true;
  return false;
}

}  // namespace

std::string findJapaneseFont() {
  if (!FcInit()) return {};
  for (const char* p : {"IPAGothic:lang=ja", "IPAPGothic:lang=ja", "sans-serif:lang=ja"}) {
    std::string f = matchFont(p);
    if (!f.empty()) return f;
  }
  return {};
}

bool useJapaneseText(const std::string& fontPath) {
  std::string font = fontPath.empty() ? findJapaneseFont() : fontPath;
  std::string error;
  auto text = TtfTextRasterizer::open(font, error);
  if (!text) {
    rt::logMessage("text: " + error + "; texts are drawn as blocks (set \"fontPath\" in the settings)");
    return false;
  }
  rt::setTextRasterizer(text);
  return true;
}

std::shared_ptr<TtfTextRasterizer> TtfTextRasterizer::open(const std::string& fontPath, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  if (fontPath.empty() || !std::filesystem::exists(fontPath)) {
    error = "font file not found: " + (fontPath.empty() ? std::string("(none)") : fontPath);
    return nullptr;
  }
  std::shared_ptr<TtfTextRasterizer> r(new TtfTextRasterizer(fontPath));
  // A trial size makes an unreadable file fail here instead of at the first text; the opened font
  // stays in the cache.
  if (!r->font(24)) {
    error = "cannot open font " + fontPath + ": " + TTF_GetError();
    return nullptr;
  }
  return r;
}

TtfTextRasterizer::~TtfTextRasterizer() {
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TtfTextRasterizer::font(double size) {
  // Sizes share whole-pixel fonts: 23.6 and 24.2 both use 24, and 0 becomes 1.
  int px = std::clamp(int(std::lround(size)), 1, 512);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
  if (!f) {
    rt::logMessage("text: cannot open " + path_ + " at size " + std::to_string(px) + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_[px] = f;
  return f;
}

int TtfTextRasterizer::lineWidth(TTF_Font* f, const std::string& line) {
  if (line.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::vector<std::string> TtfTextRasterizer::layout(TTF_Font* f, const std::string& s, const rt::TextStyle& st) {
  std::vector<std::string> lines(1);
  bool wrap = st.wrap && st.wrapWidth > 0;
  for (std::size_t i = 0; i < s.size();) {
    // A sequence cut short by the end of the string is taken as far as it goes.
    std::size_t len = std::min(seqLen(static_cast<unsigned char>(s[i])), s.size() - i);
    std::string ch = s.substr(i, len);
    i += len;
    if (ch == "\r") continue;
    if (ch == "\n") {
      lines.emplace_back();
      continue;
    }
    std::string& cur = lines.back();
    // The whole candidate line is measured, not the single character. An empty line takes its
    // character at any width; otherwise a width narrower than one glyph would leave a blank line
    // before it.
    if (wrap && !cur.empty() && !closesLine(ch) && lineWidth(f, cur + ch) > st.wrapWidth) {
      std::string next;
      // If the line is "ab cd" and "e" does not fit, "cd" moves down: the line becomes "ab" and
      // the next starts as "cde". Without a space the break falls right before the character.
      auto space = cur.rfind(' ');
      if (ch != " " && space != std::string::npos && space > 0) {
        next = cur.substr(space + 1);
        cur.erase(space);
      }
      if (ch == " ") {
        lines.emplace_back();
        continue;  // a space at a break is not carried to the next line
      }
      lines.push_back(next + ch);
      continue;
    }
    cur += ch;
  }
  return lines;
}

rt::TextMetrics TtfTextRasterizer::measure(const std::string& utf8, const rt::TextStyle& st) {
  char head[64];
  // The key holds what changes the size, so colour and alignment are left out. Size 24 wrapped at
  // 300 gives "24.00|1|300.00|" before the text, and without wrapping the width is written as
  // 0.00.
  std::snprintf(head, sizeof head, "%.2f|%d|%.2f|", st.size, st.wrap ? 1 : 0, st.wrap ? st.wrapWidth : 0.0);
  std::string key = head + utf8;
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  rt::TextMetrics m;
  if (TTF_Font* f = font(st.size)) {
    auto lines = layout(f, utf8, st);
    int w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(f, l));
    m = {double(w), double(lines.size()) * TTF_FontLineSkip(f)};
  }
  if (measured_.size() > 2048) measured_.clear();  // texts come and go with scenes
  measured_[key] = m;
  return m;
}

rt::BitmapDataPtr TtfTextRasterizer::render(const std::string& utf8, const rt::TextStyle& st) {
  TTF_Font* f = font(st.size);
  if (!f) return std::make_shared<rt::BitmapData>(0, 0);
  auto lines = layout(f, utf8, st);
  std::vector<int> widths;
  int w = 0;
  for (auto& l : lines) {
    widths.push_back(lineWidth(f, l));
    w = std::max(w, widths.back());
  }
  int skip = TTF_FontLineSkip(f);
  auto out = std::make_shared<rt::BitmapData>(w, skip * int(lines.size()));
  std::uint32_t rgb = st.color & 0xffffff00u;
  double alpha = double(st.color & 0xff) / 255.0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // SDL_ttf refuses empty text; the blank line still keeps its height, since `n` sets the row.
    if (lines[n].empty()) continue;
    // Drawn in white, as just the alpha is used: it holds each pixel's coverage, and the style's
    // colour is put in below.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, lines[n].c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) continue;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) continue;
    int ox = 0;
    // With the widest line at 100 and this one at 60, centring starts at 20 and right alignment at
    // 40.
    if (st.align == "center") ox = (w - widths[n]) / 2;
    else if (st.align == "right") ox = w - widths[n];
    int oy = int(n) * skip;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && y + oy < out->height(); ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w && x + ox < out->width(); ++x) {
        std::uint32_t a = row[x] >> 24;
        if (a == 0) continue;
        // Coverage 128 under a style alpha of 0x80 gives 128 * 128 / 255, rounded to 64.
        out->setPixel(x + ox, y + oy, rgb | std::uint32_t(std::lround(double(a) * alpha)));
      }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  }
  return out;
}

}  // namespace app
