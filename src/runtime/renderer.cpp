/*
 * Draws a display tree into a pixel buffer in software. A pass opens with beginPass, walks the
 * tree with parents before children to build a flat list of fills and images cut to clip_, and
 * lets run paint that list in order, minus what opaque drawings above hide. endPass then empties
 * the list and trims the cache of rasterized texts. Texts and placeholder boxes become the same
 * two kinds of operation. drawBitmap and fillRect paint at once, outside any pass. Runtime colours
 * are RGBA with alpha in the low byte, converted to the target's layout as pixels are written.
 */
#include "runtime/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "runtime/bitmap.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/library.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"
#include "runtime/text_rasterizer.h"

namespace rt {

namespace {

constexpr double kBorderWidth = 2;  // placeholder boxes: the same border the library draws
// Texts unused for this many passes are let go (a scene's texts go when the scene goes).
constexpr std::uint64_t kTextKeepPasses = 240;
// The age rule in endPass stops at this many entries; the byte budget may still take the cache
// below it.
constexpr std::size_t kTextCacheFloor = 64;
std::size_t bytesOf(const BitmapDataPtr& px) {
  return px ? std::size_t(px->width()) * std::size_t(px->height()) * sizeof(std::uint32_t) : 0;
}
// Opaque drawings remembered while looking for what they hide (the largest are kept).
constexpr std::size_t kMaxCovers = 8;

// The limits come before the rounding, so the value cast is below 255.5 and cannot overflow the
// byte.
inline std::uint8_t clamp255(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v + 0.5);
}

// Colour channels take a multiplier and an offset, alpha only its multiplier: red 200 with
// multiplier 0.5 and offset 20 becomes 120.
inline std::uint32_t applyColor(std::uint32_t px, const ColorTransform& ct) {
  double r = double(px >> 24), g = double((px >> 16) & 0xff), b = double((px >> 8) & 0xff);
  double a = double(px & 0xff);
  return (std::uint32_t(clamp255(r * ct.redMult + ct.redOffset)) << 24) |
         (std::uint32_t(clamp255(g * ct.greenMult + ct.greenOffset)) << 16) |
         (std::uint32_t(clamp255(b * ct.blueMult + ct.blueOffset)) << 8) | clamp255(a * ct.alphaMult);
}

// Only the alpha multiplier differs from neutral: the common case of a fading object.
inline bool onlyAlpha(const ColorTransform& ct) {
  return ct.redMult == 1 && ct.greenMult == 1 && ct.blueMult == 1 && ct.redOffset == 0 && ct.greenOffset == 0 &&
         ct.blueOffset == 0;
}

inline std::uint32_t scaleAlpha(std::uint32_t px, double mult) {
  return (px & 0xffffff00u) | clamp255(double(px & 0xff) * mult);
}

Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

bool axisAligned(const Matrix& m) { return m.b == 0 && m.c == 0; }

// A text stands in a mirrored clip (a character turned to face the other way) the right way
// round: mirrored back about the middle of its box, which so keeps its place.
Matrix readable(const Matrix& m, const Rect& box) {
  // A negative determinant means the matrix mirrors. The correction is multiplied on the right, so
  // it acts in the text's own coordinates first: x becomes 2 * cx - x. In a box from 10 to 30, 12
  // goes to 28 and the box maps onto itself.
  if (m.determinant() >= 0) return m;
  const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  // A mirrored, unrotated matrix with positive a is flipped vertically, so it is undone in y; the
  // other mirrored ones are undone in x.
  if (axisAligned(m) && m.a > 0) return m * Matrix::translation(0, cy) * scaling(1, -1) * Matrix::translation(0, -cy);
  return m * Matrix::translation(cx, 0) * scaling(-1, 1) * Matrix::translation(-cx, 0);
}

// Text is laid out at the size it appears in the target, so thin strokes survive a scaled
// window; the scale is rounded finely so that tiny changes reuse the kept images.
double textScale(const Matrix& m) {
  // The root of the determinant is the geometric mean of the two axis scales: 2 by 8 gives 4. A
  // collapsed or non-finite matrix falls back to 1. Rounding goes in steps of 1/256, so 1.3
  // becomes 333/256, and the scale reaches the cache key through the text size.
  double k = std::sqrt(std::abs(m.determinant()));
  if (!std::isfinite(k) || k <= 0) return 1;
  k = std::round(k * 256) / 256;
  return std::clamp(k, 1.0 / 32, 8.0);
}

// --- pixel layouts: the runtime's RGBA to and from the target's layout.
inline std::uint32_t rotr8(std::uint32_t p) { return (p >> 8) | (p << 24); }
inline std::uint32_t rotl8(std::uint32_t p) { return (p << 8) | (p >> 24); }

// `from` takes runtime RGBA into the target's layout and `to` brings it back; kAlpha is the bit
// position of alpha in a target pixel. The two must stay exact inverses, since `over` converts a
// destination both ways.
template <PixelLayout L>
struct Lay;
template <>
struct Lay<PixelLayout::Rgba> {
  static constexpr int kAlpha = 0;
  static std::uint32_t from(std::uint32_t p) { return p; }
  static std::uint32_t to(std::uint32_t p) { return p; }
};
template <>
struct Lay<PixelLayout::Argb> {
  static constexpr int kAlpha = 24;
  static std::uint32_t from(std::uint32_t p) { return rotr8(p); }
  static std::uint32_t to(std::uint32_t p) { return rotl8(p); }
};
template <>
struct Lay<PixelLayout::Abgr> {
  static constexpr int kAlpha = 24;
  static std::uint32_t from(std::uint32_t p) { return __builtin_bswap32(p); }
  static std::uint32_t to(std::uint32_t p) { return __builtin_bswap32(p); }
};
template <>
struct Lay<PixelLayout::Bgra> {
  // 0x11223344 is rotated to 0x44112233 and then byte-swapped to 0x33221144; `to` undoes the two
  // steps in the opposite order.
  static constexpr int kAlpha = 0;
  static std::uint32_t from(std::uint32_t p) { return __builtin_bswap32(rotr8(p)); }
  static std::uint32_t to(std::uint32_t p) { return rotl8(__builtin_bswap32(p)); }
};

// Source-over onto an opaque pixel, two channels at a time in one register, with the exact
// rounded division by 255; the same in every layout (the alpha byte is set opaque after).
inline std::uint32_t overOpaque(std::uint32_t d, std::uint32_t s, std::uint32_t sa, std::uint32_t alphaMask) {
  // Each masked word holds two channels 16 bits apart. A channel's sum is at most 255 * 255 + 128
  // = 65153, so nothing carries into its neighbour. For s = 200, d = 100, sa = 128 the sum is
  // 25600 + 12700 + 128 = 38428; adding its own upper byte (150) and shifting by 8 gives 150.
  std::uint32_t inv = 255 - sa;
  std::uint32_t lo = (s & 0x00ff00ffu) * sa + (d & 0x00ff00ffu) * inv + 0x00800080u;
  std::uint32_t hi = ((s >> 8) & 0x00ff00ffu) * sa + ((d >> 8) & 0x00ff00ffu) * inv + 0x00800080u;
  lo = ((lo + ((lo >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  // No final shift here: the results already sit in the upper byte of each half, where these two
  // channels belong.
  hi = (hi + ((hi >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return lo | hi | alphaMask;
}

// Source-over of `s` (in the target's layout) onto `d`.
template <PixelLayout L>
inline void over(std::uint32_t& d, std::uint32_t s, bool frameOpaque) {
  constexpr int A = Lay<L>::kAlpha;
  std::uint32_t sa = (s >> A) & 0xff;
  if (sa == 0) return;
  if (sa == 255) {
    d = s;
    return;
  }
  // The fast formula holds only over an opaque destination. With frameOpaque the stored alpha is
  // not consulted and is written as 255; otherwise a partly transparent destination goes through
  // RGBA and Renderer::blend, which weighs both colours by coverage.
  if (frameOpaque || ((d >> A) & 0xff) == 255) d = overOpaque(d, s, sa, 0xffu << A);
  else d = Lay<L>::from(Renderer::blend(Lay<L>::to(d), Lay<L>::to(s)));
}

inline std::uint32_t* rowOf(const PixelTarget& t, int y) { return t.pixels + std::size_t(y) * std::size_t(t.stride); }

// Boxes that do not meet give an end at or before the start, so callers have to test for an empty
// result or loop in a way that tolerates it.
PixelBox intersect(PixelBox a, const PixelBox& b) {
  a.x0 = std::max(a.x0, b.x0);
  a.y0 = std::max(a.y0, b.y0);
  a.x1 = std::min(a.x1, b.x1);
  a.y1 = std::min(a.y1, b.y1);
  return a;
}

long area(const PixelBox& b) { return b.empty() ? 0 : long(b.x1 - b.x0) * long(b.y1 - b.y0); }

// Pixels whose centre lies inside an axis-aligned box.
PixelBox centreBox(const Rect& box) {
  // Pixel x has its centre at x + 0.5, so a span from 1.2 to 3.7 gives 1 up to but not including 4
  // (centres 1.5, 2.5 and 3.5). Boxes that share an edge therefore neither overlap nor leave a
  // gap.
  return {int(std::ceil(box.x - 0.5)), int(std::ceil(box.y - 0.5)), int(std::ceil(box.right() - 0.5)),
          int(std::ceil(box.bottom() - 0.5))};
}

// Takes in every pixel the box touches, even partly. It only bounds the work: the drawing loops
// still test each pixel's centre against the source.
PixelBox outerBox(const Rect& box) {
  return {int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.right())), int(std::ceil(box.bottom()))};
}

// A box of one colour. The colour times its alpha is worked out once; the row loop is
// straight arithmetic the compiler does several pixels a step.
template <PixelLayout L>
void fillBox(const PixelTarget& t, const PixelBox& b, std::uint32_t rgba, bool frameOpaque) {
  constexpr int A = Lay<L>::kAlpha;
  const std::uint32_t c = Lay<L>::from(rgba);
  const std::uint32_t sa = rgba & 0xff;
  if (sa == 0 || b.empty()) return;
  if (sa == 255) {
    for (int y = b.y0; y < b.y1; ++y) std::fill(rowOf(t, y) + b.x0, rowOf(t, y) + b.x1, c);
    return;
  }
  // Destination alpha may differ from pixel to pixel here, so each one picks its own blend.
  if (!frameOpaque) {
    for (int y = b.y0; y < b.y1; ++y) {
      std::uint32_t* row = rowOf(t, y);
      for (int x = b.x0; x < b.x1; ++x) over<L>(row[x], c, false);
    }
    return;
  }
  const std::uint32_t inv = 255 - sa, alphaMask = 0xffu << A;
  // The source's share of the blend, rounding term included, is the same for the whole box; per
  // pixel only the destination is multiplied.
  const std::uint32_t slo = (c & 0x00ff00ffu) * sa + 0x00800080u;
  const std::uint32_t shi = ((c >> 8) & 0x00ff00ffu) * sa + 0x00800080u;
#ifdef __SSE2__
  // Four pixels a step, each channel in a 16-bit lane: d * (255 - a) + s * a + 128, then the
  // exact division by 255 as (t + (t >> 8)) >> 8.
  const __m128i zero = _mm_setzero_si128();
  const __m128i inv16 = _mm_set1_epi16(short(inv));
  // _mm_set_epi16 lists the highest lane first, so the channels run from the top byte down, once
  // for each of the two pixels in a register. A lane reaches 65153, beyond a signed 16-bit value,
  // but the low-half multiply, the wrapping add and the logical shift give the right unsigned
  // bits.
  const __m128i src16 = _mm_set_epi16(short(((c >> 24) & 0xff) * sa + 128), short(((c >> 16) & 0xff) * sa + 128),
                                      short(((c >> 8) & 0xff) * sa + 128), short((c & 0xff) * sa + 128),
                                      short(((c >> 24) & 0xff) * sa + 128), short(((c >> 16) & 0xff) * sa + 128),
                                      short(((c >> 8) & 0xff) * sa + 128), short((c & 0xff) * sa + 128));
  const __m128i alpha4 = _mm_set1_epi32(int(alphaMask));
  auto lanes = [&](__m128i d) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inv16), src16);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
#endif
  for (int y = b.y0; y < b.y1; ++y) {
    std::uint32_t* row = rowOf(t, y);
    int x = b.x0;
#ifdef __SSE2__
    for (; x + 4 <= b.x1; x += 4) {
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      __m128i out = _mm_packus_epi16(lanes(_mm_unpacklo_epi8(d, zero)), lanes(_mm_unpackhi_epi8(d, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(out, alpha4));
    }
#endif
    // Handles the last zero to three pixels of a row, or the whole row without SSE2. The
    // arithmetic must match the vector step exactly, or the right edge of a translucent box would
    // show another shade.
    for (; x < b.x1; ++x) {
      std::uint32_t d = row[x];
      std::uint32_t lo = (d & 0x00ff00ffu) * inv + slo;
      std::uint32_t hi = ((d >> 8) & 0x00ff00ffu) * inv + shi;
      lo = ((lo + ((lo >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
      hi = (hi + ((hi >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
      row[x] = lo | hi | alphaMask;
    }
  }
}

// A rotated or skewed rectangle: pixels whose centre maps inside it.
template <PixelLayout L>
void fillTransformed(const PixelTarget& t, const PixelBox& b, const Rect& r, const Matrix& toTarget, std::uint32_t rgba,
                     bool frameOpaque) {
  const std::uint32_t c = Lay<L>::from(rgba);
  // Needs an invertible matrix; fillRect and addFill turn away a zero determinant before a
  // rectangle gets here.
  Matrix inv = toTarget.inverted();
  for (int y = b.y0; y < b.y1; ++y) {
    std::uint32_t* row = rowOf(t, y);
    for (int x = b.x0; x < b.x1; ++x) {
      Point p = inv.apply({x + 0.5, y + 0.5});
      if (r.contains(p.x, p.y)) over<L>(row[x], c, frameOpaque);
    }
  }
}

// One source pixel with the colour transform applied (straight RGBA).
struct Tint {
  // alpha256 is the alpha multiplier in 1/256 steps: 0.5 is stored as 128, and alpha 200 becomes
  // (200 * 128 + 128) >> 8 = 100. Multipliers above 1 can push alpha past 255, hence the cap in
  // the call operator.
  explicit Tint(const ColorTransform& ct)
      : ct(ct), neutral(ct.isNeutral()), alphaOnly(!neutral && onlyAlpha(ct)),
        alpha256(std::uint32_t(std::lround(std::clamp(ct.alphaMult, 0.0, 4.0) * 256))) {}
  std::uint32_t operator()(std::uint32_t p) const {
    if (neutral) return p;
    std::uint32_t a = p & 0xff;
    if (alphaOnly) return (p & 0xffffff00u) | std::min<std::uint32_t>(255, (a * alpha256 + 128) >> 8);
    return applyColor(p, ct);
  }
  // Held by reference, so the transform must outlive the Tint.
  const ColorTransform& ct;
  // neutral has to be declared before alphaOnly, whose initializer reads it.
  bool neutral, alphaOnly;
  std::uint32_t alpha256;
};

// Bilinear sample at source position (u, v), edges clamped; straight RGBA weighted by alpha.
std::uint32_t sampleSmooth(const BitmapData& src, double u, double v) {
  int sw = src.width(), sh = src.height();
  // Source pixel centres lie at half positions. For u = 2.25, fx is 1.75, so columns 1 and 2 are
  // mixed with weights 0.25 and 0.75.
  double fx = u - 0.5, fy = v - 0.5;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  double wx = fx - x0, wy = fy - y0;
  auto at = [&](int x, int y) { return src.pixel(std::clamp(x, 0, sw - 1), std::clamp(y, 0, sh - 1)); };
  std::uint32_t q[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
  double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
  double a = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    // Colours are summed by weight times alpha and divided by the total alpha, so the hidden
    // colour of a transparent neighbour does not tint the edge. With no alpha at all there is
    // nothing to divide by and the sample is 0.
    double qa = double(q[i] & 0xff) * w[i];
    a += qa;
    r += double(q[i] >> 24) * qa;
    g += double((q[i] >> 16) & 0xff) * qa;
    b += double((q[i] >> 8) & 0xff) * qa;
  }
  if (a <= 0) return 0;
  return (std::uint32_t(clamp255(r / a)) << 24) | (std::uint32_t(clamp255(g / a)) << 16) |
         (std::uint32_t(clamp255(b / a)) << 8) | clamp255(a);
}

template <PixelLayout L>
void drawImage(const PixelTarget& t, const PixelBox& b, const BitmapData& src, const Matrix& toTarget,
               const ColorTransform& ct, bool frameOpaque, bool smooth) {
  const int sw = src.width(), sh = src.height();
  const Matrix inv = toTarget.inverted();
  const Tint tint(ct);
  const std::uint32_t* spx = src.pixels().data();
  if (smooth) {
    for (int y = b.y0; y < b.y1; ++y) {
      std::uint32_t* row = rowOf(t, y);
      for (int x = b.x0; x < b.x1; ++x) {
        Point p = inv.apply({x + 0.5, y + 0.5});
        // Positions outside the bitmap are left out altogether; the clamping in sampleSmooth only
        // serves the neighbours of a position inside it.
        if (p.x < 0 || p.y < 0 || p.x >= sw || p.y >= sh) continue;
        std::uint32_t s = sampleSmooth(src, p.x, p.y);
        if ((s & 0xff) == 0) continue;
        over<L>(row[x], Lay<L>::from(tint(s)), frameOpaque);
      }
    }
    return;
  }
  if (axisAligned(toTarget)) {
    // Axis-aligned (scaled or mirrored): the source column of each target column is the same
    // on every row, so it is worked out once.
    thread_local std::vector<int> cols;
    // The vector is kept per thread so that later images reuse its memory. -1 marks a target
    // column whose centre falls outside the source; in a mirrored image inv.a is negative and the
    // source columns simply run backwards.
    cols.resize(std::size_t(std::max(0, b.x1 - b.x0)));
    for (int x = b.x0; x < b.x1; ++x) {
      double u = inv.a * (x + 0.5) + inv.tx;
      cols[std::size_t(x - b.x0)] = (u < 0 || u >= sw) ? -1 : int(u);
    }
    for (int y = b.y0; y < b.y1; ++y) {
      double v = inv.d * (y + 0.5) + inv.ty;
      if (v < 0 || v >= sh) continue;
      const std::uint32_t* srow = spx + std::size_t(int(v)) * std::size_t(sw);
      std::uint32_t* row = rowOf(t, y);
      for (int x = b.x0; x < b.x1; ++x) {
        int c = cols[std::size_t(x - b.x0)];
        if (c < 0) continue;
        std::uint32_t p = srow[c];
        if ((p & 0xff) == 0) continue;
        over<L>(row[x], Lay<L>::from(tint(p)), frameOpaque);
      }
    }
    return;
  }
  for (int y = b.y0; y < b.y1; ++y) {
    // Sample at pixel centres, stepping the inverse map along the row.
    double cx = b.x0 + 0.5, cy = y + 0.5;
    // Worked out afresh on each row, so the rounding error of the repeated additions builds up
    // along one row only.
    double u = inv.a * cx + inv.c * cy + inv.tx;
    double v = inv.b * cx + inv.d * cy + inv.ty;
    std::uint32_t* row = rowOf(t, y);
    for (int x = b.x0; x < b.x1; ++x, u += inv.a, v += inv.b) {
      if (u < 0 || v < 0 || u >= sw || v >= sh) continue;
      std::uint32_t p = spx[std::size_t(int(v)) * std::size_t(sw) + std::size_t(int(u))];
      if ((p & 0xff) == 0) continue;
      over<L>(row[x], Lay<L>::from(tint(p)), frameOpaque);
    }
  }
}

// A borrowed view with a stride of one width; it is valid only while the bitmap's pixel storage
// stays where it is.
PixelTarget viewOf(BitmapData& b) {
  return {b.pixels().data(), b.width(), b.height(), b.width(), PixelLayout::Rgba};
}

// Picks the layout once per call and runs a body compiled for it, so the pixel loops contain no
// switch.
template <class F>
void withLayout(PixelLayout l, F&& f) {
  switch (l) {
    case PixelLayout::Rgba: f.template operator()<PixelLayout::Rgba>(); break;
    case PixelLayout::Argb: f.template operator()<PixelLayout::Argb>(); break;
    case PixelLayout::Abgr: f.template operator()<PixelLayout::Abgr>(); break;
    case PixelLayout::Bgra: f.template operator()<PixelLayout::Bgra>(); break;
  }
}

}  // namespace

std::uint32_t Renderer::blend(std::uint32_t dst, std::uint32_t src) {
  std::uint32_t sa = src & 0xff;
  if (sa == 0) return dst;
  if (sa == 255) return src;
  std::uint32_t da = dst & 0xff;
  if (da == 255) return overOpaque(dst, src, sa, 0xffu);
  // Both partly transparent: straight colours weighted by their coverage.
  double fs = sa / 255.0, fd = da / 255.0 * (1 - fs);
  // Alpha 128 over alpha 128: fs is 0.502, fd is 0.502 * 0.498 = 0.25, and the result's alpha is
  // 0.752 * 255, rounded to 192. Dividing the colours by outA keeps them straight, not
  // premultiplied.
  double outA = fs + fd;
  if (outA <= 0) return 0;
  auto ch = [&](int shift) {
    double s = double((src >> shift) & 0xff), d = double((dst >> shift) & 0xff);
    return std::uint32_t(clamp255((s * fs + d * fd) / outA)) << shift;
  };
  return ch(24) | ch(16) | ch(8) | clamp255(outA * 255);
}

void Renderer::drawBitmap(BitmapData& target, const BitmapData& src, const Matrix& toTarget,
                          const ColorTransform& ct) {
  drawBitmap(viewOf(target), src, toTarget, ct);
}

void Renderer::drawBitmap(const PixelTarget& target, const BitmapData& src, const Matrix& toTarget,
                          const ColorTransform& ct) {
  if (!target.pixels || src.width() <= 0 || src.height() <= 0 || ct.alphaMult <= 0 || toTarget.determinant() == 0)
    return;
  PixelBox b = intersect(outerBox(toTarget.mapRect({0, 0, double(src.width()), double(src.height())})),
                         {0, 0, target.width, target.height});
  if (b.empty()) return;
  // The two false arguments mean that the target's own alpha is respected and that smoothing_ has
  // no effect on direct bitmap drawing.
  withLayout(target.layout, [&]<PixelLayout L>() { drawImage<L>(target, b, src, toTarget, ct, false, false); });
}

void Renderer::fillRect(BitmapData& target, const Rect& r, std::uint32_t rgba, const Matrix& toTarget,
                        const ColorTransform& ct) {
  if (r.empty() || ct.alphaMult <= 0 || toTarget.determinant() == 0) return;
  std::uint32_t color = ct.isNeutral() ? rgba : applyColor(rgba, ct);
  PixelBox whole{0, 0, target.width(), target.height()};
  if (axisAligned(toTarget)) {
    fillBox<PixelLayout::Rgba>(viewOf(target), intersect(centreBox(toTarget.mapRect(r)), whole), color, false);
    return;
  }
  fillTransformed<PixelLayout::Rgba>(viewOf(target), intersect(outerBox(toTarget.mapRect(r)), whole), r, toTarget,
                                     color, false);
}

void Renderer::beginPass() {
  ++pass_;
  // The rasterizer is told apart by address. The cache key in text() does not contain it, so a
  // change has to empty the cache before any text is looked up.
  const TextRasterizer* now = &textRasterizer();
  if (now != rasterizer_) {
    // Another font took over: the kept images are of the old one.
    clearCache();
    rasterizer_ = now;
  }
  ops_.clear();
}

void Renderer::endPass() {
  ops_.clear();
  if (texts_.size() <= kTextCacheFloor && textBytes_ <= textBudget_) return;
  // Iterators into a std::map stay valid while other entries are erased, which lets this list
  // outlive the erasures in both loops.
  std::vector<std::map<std::string, CachedText>::iterator> unshown;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (pass_ - it->second.lastUsed > kTextKeepPasses && texts_.size() > kTextCacheFloor) {
      textBytes_ -= bytesOf(it->second.pixels);
      it = texts_.erase(it);
      continue;
    }
    // Texts used in this pass are never candidates, so the cache can stay over budget when one
    // frame alone needs more. The others go longest unused first until the bytes fit.
    if (it->second.lastUsed != pass_) unshown.push_back(it);
    ++it;
  }
  if (textBytes_ <= textBudget_) return;
  std::sort(unshown.begin(), unshown.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
  for (auto it : unshown) {
    if (textBytes_ <= textBudget_) break;
    textBytes_ -= bytesOf(it->second.pixels);
    texts_.erase(it);
  }
}

BitmapDataPtr Renderer::text(const std::string& utf8, double size, std::uint32_t color, bool wrap, double wrapWidth,
                             const std::string& align) {
  if (utf8.empty()) return nullptr;
  char head[96];
  // Everything that affects the image must be in the key. The wrap width is written as 0 when
  // wrapping is off, so that a meaningless width does not split entries, and the text comes last
  // because it may itself contain the separator.
  std::snprintf(head, sizeof head, "%.3f|%08x|%d|%.3f|", size, unsigned(color), wrap ? 1 : 0, wrap ? wrapWidth : 0.0);
  std::string key = std::string(head) + align + '|' + utf8;
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = pass_;
    return it->second.pixels;
  }
  TextStyle st;
  st.size = size;
  st.color = color;
  st.wrap = wrap;
  st.wrapWidth = wrapWidth;
  st.align = align;
  BitmapDataPtr px = textRasterizer().render(utf8, st);
  ++rasterized_;
  // A null result is kept too: it counts as zero bytes and is returned on later calls without
  // rendering again.
  texts_[key] = {px, pass_};
  textBytes_ += bytesOf(px);
  return px;
}

void Renderer::addFill(const Rect& r, std::uint32_t rgba, const Matrix& m, const ColorTransform& ct) {
  if (r.empty() || ct.alphaMult <= 0 || m.determinant() == 0) return;
  Op op;
  op.color = ct.isNeutral() ? rgba : applyColor(rgba, ct);
  if ((op.color & 0xff) == 0) return;
  op.rect = r;
  op.m = m;
  if (axisAligned(m)) {
    op.box = intersect(centreBox(m.mapRect(r)), clip_);
    // Only an opaque, axis-aligned fill paints its whole box. A turned one leaves the corners of
    // its bounding box untouched, so it claims no cover.
    if ((op.color & 0xff) == 255) op.cover = op.box;
  } else {
    op.box = intersect(outerBox(m.mapRect(r)), clip_);
  }
  if (!op.box.empty()) ops_.push_back(std::move(op));
}

void Renderer::addImage(const BitmapDataPtr& src, const Matrix& m, const ColorTransform& ct) {
  if (!src || src->width() <= 0 || src->height() <= 0 || ct.alphaMult <= 0 || m.determinant() == 0) return;
  Op op;
  op.image = true;
  op.src = src;
  op.m = m;
  op.ct = ct;
  Rect mapped = m.mapRect({0, 0, double(src->width()), double(src->height())});
  op.box = intersect(outerBox(mapped), clip_);
  if (op.box.empty()) return;
  if (axisAligned(m) && !smoothing_ && ct.alphaMult >= 1 && src->opaque()) {
    // The pixels whose centre samples the bitmap (kept a hair inside its edges).
    constexpr double kHair = 1e-6;
    // A centre lying right on an edge could round to the outside in drawImage's inverse mapping.
    // If it were claimed as covered, what lies beneath would be skipped and a hole would show;
    // giving up the hair costs at most some needless drawing.
    op.cover = intersect(centreBox({mapped.x + kHair, mapped.y + kHair, mapped.width - 2 * kHair,
                                    mapped.height - 2 * kHair}),
                         clip_);
  }
  ops_.push_back(std::move(op));
}

void Renderer::addText(const BitmapDataPtr& px, double k, double ox, double oy, const Matrix& m,
                       const ColorTransform& ct) {
  if (!px) return;
  // Not rotated and laid out at the scale shown: put on whole pixels, one pixel for one.
  if (axisAligned(m) && m.a > 0 && m.d > 0 && std::abs(m.a / k - 1) < 0.01 && std::abs(m.d / k - 1) < 0.01) {
    // Rounding the position makes each text pixel land on exactly one target pixel, so strokes are
    // not resampled.
    Point at = m.apply({ox, oy});
    addImage(px, Matrix::translation(std::round(at.x), std::round(at.y)), ct);
    return;
  }
  // Dividing by k cancels the scale the text was laid out at: an image 80 pixels wide with k = 2
  // counts as 40 units, which m then enlarges again.
  addImage(px, m * Matrix::translation(ox, oy) * scaling(1 / k, 1 / k), ct);
}

void Renderer::addLook(const Rect& r, std::uint32_t fill, std::uint32_t border, const std::string& caption,
                       std::uint32_t captionColor, double captionSize, const Matrix& m, const ColorTransform& ct) {
  addFill(r, fill, m, ct);
  if ((border & 0xff) != 0 && r.width > 2 * kBorderWidth && r.height > 2 * kBorderWidth) {
    if (axisAligned(m)) {
      // Edges on whole pixels, at least one wide, so a box keeps its outline at any size.
      PixelBox b = centreBox(m.mapRect(r));
      // The thickness follows each axis's scale: 1.5 gives 3 pixels, while 0.2 gives 0.4, which
      // rounds to 0 and is raised to 1.
      int bx = std::max(1, int(std::lround(kBorderWidth * std::abs(m.a))));
      int by = std::max(1, int(std::lround(kBorderWidth * std::abs(m.d))));
      double w = b.x1 - b.x0, h = b.y1 - b.y0;
      if (w > 0 && h > 0) {
        Matrix px;
        bx = std::min(bx, int(w));
        by = std::min(by, int(h));
        addFill({double(b.x0), double(b.y0), w, double(by)}, border, px, ct);
        addFill({double(b.x0), double(b.y1 - by), w, double(by)}, border, px, ct);
        // The side strips start below the top strip and end above the bottom one, so that a
        // translucent border is not blended twice at the corners.
        addFill({double(b.x0), double(b.y0 + by), double(bx), h - 2 * by}, border, px, ct);
        addFill({double(b.x1 - bx), double(b.y0 + by), double(bx), h - 2 * by}, border, px, ct);
      }
    } else {
      addFill({r.x, r.y, r.width, kBorderWidth}, border, m, ct);
      addFill({r.x, r.bottom() - kBorderWidth, r.width, kBorderWidth}, border, m, ct);
      addFill({r.x, r.y + kBorderWidth, kBorderWidth, r.height - 2 * kBorderWidth}, border, m, ct);
      addFill({r.right() - kBorderWidth, r.y + kBorderWidth, kBorderWidth, r.height - 2 * kBorderWidth}, border, m,
              ct);
    }
  }
  if (caption.empty()) return;
  double k = textScale(m);
  auto px = text(caption, captionSize * k, captionColor, true, std::max(1.0, r.width - 4) * k, "center");
  if (!px) return;
  // The image is measured back in object units for centring: 120 pixels at k = 2 are 60 units,
  // which leaves 20 on each side of a box 100 wide.
  double ox = r.x + (r.width - px->width() / k) / 2;
  double oy = r.y + (r.height - px->height() / k) / 2;
  addText(px, k, ox, oy, readable(m, r), ct);
}

void Renderer::addBitmap(const BitmapDataPtr& art, const Matrix& m, const ColorTransform& ct) {
  // A placeholder shown at another size than its own is drawn again at that size, so that its
  // caption keeps its strokes; at its own size (or turned) its pixels serve.
  const PlaceholderLook* look = art->look();
  // Mirrored, its caption is drawn the right way round.
  if (look && axisAligned(m) &&
      (std::abs(std::abs(m.a) - 1) > 0.01 || std::abs(std::abs(m.d) - 1) > 0.01 || (!look->caption.empty() && m.determinant() < 0))) {
    addLook({0, 0, double(art->width()), double(art->height())}, look->fill, look->border, look->caption,
            look->captionColor, look->captionSize, m, ct);
    return;
  }
  addImage(art, m, ct);
}

void Renderer::collectOwn(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  if (auto* clip = dynamic_cast<const Clip*>(&o)) {
    for (const Drawing* d : clip->currentDrawings()) {
      BitmapDataPtr art;
      if (!d->bitmap.empty() && library_) art = library_->bitmapData(d->bitmap);
      if (art && art->width() > 0 && art->height() > 0) {
        // Stretches the bitmap to the drawing's rectangle: art 50 wide in a rectangle 100 wide is
        // scaled by 2. A rectangle without a width or height leaves the art unscaled on that axis.
        double sx = d->rect.width > 0 ? d->rect.width / art->width() : 1;
        double sy = d->rect.height > 0 ? d->rect.height / art->height() : 1;
        addBitmap(art, m * Matrix::translation(d->rect.x, d->rect.y) * scaling(sx, sy), ct);
        // Zero fill and border have no alpha, so addLook adds just the caption on top of the
        // bitmap.
        if (!d->caption.empty()) addLook(d->rect, 0, 0, d->caption, d->captionColor, d->captionSize, m, ct);
      } else {
        addLook(d->rect, d->fill, d->border, d->caption, d->captionColor, d->captionSize, m, ct);
      }
    }
    return;
  }
  if (auto* bmp = dynamic_cast<const Bitmap*>(&o)) {
    if (bmp->bitmapData() && bmp->bitmapData()->width() > 0 && bmp->bitmapData()->height() > 0)
      addBitmap(bmp->bitmapData(), m, ct);
    return;
  }
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    for (auto& fr : shape->filledRects()) addFill(fr.rect, fr.rgba, m, ct);
    return;
  }
  if (auto* tf = dynamic_cast<const TextField*>(&o)) {
    TextStyle st = tf->style();
    double k = textScale(m);
    auto px = text(tf->text(), st.size * k, st.color, st.wrap, st.wrapWidth * k, st.align);
    if (!px) return;
    double w = px->width() / k, ox = 0;
    if (st.align == "center") ox = (tf->fieldWidth() - w) / 2;
    else if (st.align == "right") ox = tf->fieldWidth() - w;
    // ox is in field units, like the box handed to readable. That box spans the field's width, so
    // a mirrored text turns about the middle of the field and keeps its alignment.
    addText(px, k, ox, 0, readable(m, {0, 0, tf->fieldWidth(), px->height() / k}), ct);
  }
}

void Renderer::collect(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  // The object counts as drawn from here on. Its own content goes into the list before its
  // children's, and run relies on this order: later entries lie on top.
  o.clearDrawChanged();
  collectOwn(o, m, ct);
  if (auto* c = const_cast<DisplayObject&>(o).asContainer())
    for (auto& child : c->children()) collectChild(*child, m, ct);
}

void Renderer::collectChild(const DisplayObject& child, const Matrix& parentToTarget,
                            const ColorTransform& parentColor) {
  // Drops the whole subtree; its objects also keep their draw-changed state, since collect is not
  // reached for them.
  if (!child.visible() || child.alpha() <= 0) return;
  ColorTransform own = child.colorTransform();
  own.alphaMult *= child.alpha();
  ColorTransform total = parentColor.concat(own);
  if (total.alphaMult <= 0) return;
  collect(child, parentToTarget * child.localMatrix(), total);
}

void Renderer::run(const PixelTarget& target, PixelBox clip, bool opaqueFrame, const std::uint32_t* background) {
  // From the top down: what a later opaque drawing covers whole is not drawn at all.
  PixelBox covers[kMaxCovers];
  std::size_t nCovers = 0;
  skipped_ = 0;
  for (std::size_t i = ops_.size(); i-- > 0;) {
    Op& op = ops_[i];
    // An operation meets only the covers of those above it, because its own is recorded
    // afterwards; otherwise an opaque one would hide itself. One cover must contain the whole box:
    // two that hide it together do not count.
    for (std::size_t c = 0; c < nCovers && !op.skip; ++c)
      if (covers[c].contains(op.box)) op.skip = true;
    if (op.skip) {
      ++skipped_;
      continue;
    }
    // Skipped operations never get here, and lose nothing by it: their cover lies inside the one
    // that hid them.
    if (op.cover.empty()) continue;
    if (nCovers < kMaxCovers) {
      covers[nCovers++] = op.cover;
    } else {
      std::size_t smallest = 0;
      for (std::size_t c = 1; c < nCovers; ++c)
        if (area(covers[c]) < area(covers[smallest])) smallest = c;
      // When the list is full, a larger cover replaces the smallest one. Forgetting a cover is
      // harmless to the picture, as it only means drawing something that ends up hidden.
      if (area(op.cover) > area(covers[smallest])) covers[smallest] = op.cover;
    }
  }
  withLayout(target.layout, [&]<PixelLayout L>() {
    if (background) {
      bool covered = false;
      for (std::size_t c = 0; c < nCovers && !covered; ++c) covered = covers[c].contains(clip);
      // The background is forced opaque and fills only the clip. It is left out when a single
      // opaque drawing covers the clip.
      if (!covered) fillBox<L>(target, clip, *background | 0xffu, true);
    }
    for (const Op& op : ops_) {
      if (op.skip) continue;
      if (op.image) drawImage<L>(target, op.box, *op.src, op.m, op.ct, opaqueFrame, smoothing_);
      else if (axisAligned(op.m)) fillBox<L>(target, op.box, op.color, opaqueFrame);
      else fillTransformed<L>(target, op.box, op.rect, op.m, op.color, opaqueFrame);
    }
  });
}

void Renderer::draw(const DisplayObject& object, BitmapData& target, const Matrix& toTarget,
                    const ColorTransform& color) {
  beginPass();
  clip_ = {0, 0, target.width(), target.height()};
  // Starts at collect, so the object's own visibility, alpha, colour transform and matrix are
  // ignored and toTarget alone places it; its descendants keep theirs.
  collect(object, toTarget, color);
  run(viewOf(target), clip_, false, nullptr);
  endPass();
}

void Renderer::drawAsChild(const DisplayObject& object, BitmapData& target, const Matrix& parentToTarget,
                           const ColorTransform& color) {
  beginPass();
  clip_ = {0, 0, target.width(), target.height()};
  // Goes through collectChild, so the object's own matrix, alpha, colour transform and visibility
  // apply, and a hidden object draws nothing.
  collectChild(object, parentToTarget, color);
  run(viewOf(target), clip_, false, nullptr);
  endPass();
}

void Renderer::drawFrame(const DisplayObject& root, const PixelTarget& target, const Matrix& toTarget, PixelBox clip,
                         std::uint32_t background) {
  beginPass();
  clip_ = intersect(clip, {0, 0, target.width, target.height});
  // With an empty clip or no pixels the tree is not walked, so draw-changed states stay as they
  // are, but the pass still counts towards the age of kept texts.
  if (!clip_.empty() && target.pixels) {
    collect(root, toTarget, {});
    // The frame may be treated as opaque because run puts either the background or an opaque
    // drawing under every pixel of the clip.
    run(target, clip_, true, &background);
  }
  endPass();
}

BitmapDataPtr Renderer::snapshot(const DisplayObject& object, int width, int height, const Matrix& toTarget,
                                 std::uint32_t fill) {
  auto out = std::make_shared<BitmapData>(width, height, fill);
  draw(object, *out, toTarget);
  return out;
}

}  // namespace rt
