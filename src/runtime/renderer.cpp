#include "runtime/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
constexpr std::size_t kTextCacheFloor = 64;

inline std::uint8_t clamp255(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v + 0.5);
}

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

// Text is laid out at the size it appears in the target, so thin strokes survive a scaled
// window; the scale is rounded so that small changes reuse the kept images.
double textScale(const Matrix& m) {
  double k = std::sqrt(std::abs(m.determinant()));
  if (!std::isfinite(k) || k <= 0) return 1;
  k = std::round(k * 32) / 32;
  return std::clamp(k, 1.0 / 32, 8.0);
}

}  // namespace

std::uint32_t Renderer::blend(std::uint32_t dst, std::uint32_t src) {
  std::uint32_t sa = src & 0xff;
  if (sa == 0) return dst;
  if (sa == 255) return src;
  std::uint32_t da = dst & 0xff;
  std::uint32_t inv = 255 - sa;
  if (da == 255) {
    // Exact rounded division by 255 without dividing (the common case: onto an opaque frame).
    auto ch = [&](int shift) {
      std::uint32_t t = ((src >> shift) & 0xff) * sa + ((dst >> shift) & 0xff) * inv + 128;
      return (((t >> 8) + t) >> 8) << shift;
    };
    return ch(24) | ch(16) | ch(8) | 0xffu;
  }
  // Both partly transparent: straight colours weighted by their coverage.
  double fs = sa / 255.0, fd = da / 255.0 * (1 - fs);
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
  int sw = src.width(), sh = src.height();
  if (sw <= 0 || sh <= 0 || ct.alphaMult <= 0) return;
  if (toTarget.determinant() == 0) return;
  Rect box = toTarget.mapRect({0, 0, double(sw), double(sh)});
  int x0 = std::max(0, int(std::floor(box.x))), y0 = std::max(0, int(std::floor(box.y)));
  int x1 = std::min(target.width(), int(std::ceil(box.right()))), y1 = std::min(target.height(), int(std::ceil(box.bottom())));
  if (x0 >= x1 || y0 >= y1) return;
  Matrix inv = toTarget.inverted();
  bool neutral = ct.isNeutral();
  bool alphaOnly = !neutral && onlyAlpha(ct);
  const auto& spx = src.pixels();
  auto& tpx = target.pixels();
  const int tw = target.width();
  if (toTarget.b == 0 && toTarget.c == 0) {
    // Axis-aligned (scaled or mirrored): the source column of each target column is the same
    // on every row, so it is worked out once.
    const std::uint32_t alpha256 = std::uint32_t(std::lround(std::clamp(ct.alphaMult, 0.0, 4.0) * 256));
    std::vector<int> cols(std::size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
      double u = inv.a * (x + 0.5) + inv.tx;
      cols[std::size_t(x - x0)] = (u < 0 || u >= sw) ? -1 : int(u);
    }
    for (int y = y0; y < y1; ++y) {
      double v = inv.d * (y + 0.5) + inv.ty;
      if (v < 0 || v >= sh) continue;
      const std::uint32_t* srow = spx.data() + std::size_t(int(v)) * std::size_t(sw);
      std::uint32_t* row = tpx.data() + std::size_t(y) * std::size_t(tw);
      for (int x = x0; x < x1; ++x) {
        int c = cols[std::size_t(x - x0)];
        if (c < 0) continue;
        std::uint32_t p = srow[c];
        std::uint32_t a = p & 0xff;
        if (a == 0) continue;
        if (neutral) {
          row[x] = a == 255 ? p : blend(row[x], p);
          continue;
        }
        if (alphaOnly) p = (p & 0xffffff00u) | std::min<std::uint32_t>(255, (a * alpha256 + 128) >> 8);
        else p = applyColor(p, ct);
        row[x] = blend(row[x], p);
      }
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    // Sample at pixel centres, stepping the inverse map along the row.
    double cx = x0 + 0.5, cy = y + 0.5;
    double u = inv.a * cx + inv.c * cy + inv.tx;
    double v = inv.b * cx + inv.d * cy + inv.ty;
    std::uint32_t* row = tpx.data() + std::size_t(y) * std::size_t(tw);
    for (int x = x0; x < x1; ++x, u += inv.a, v += inv.b) {
      if (u < 0 || v < 0 || u >= sw || v >= sh) continue;
      std::uint32_t p = spx[std::size_t(int(v)) * std::size_t(sw) + std::size_t(int(u))];
      if ((p & 0xff) == 0) continue;
      if (!neutral) p = alphaOnly ? scaleAlpha(p, ct.alphaMult) : applyColor(p, ct);
      row[x] = blend(row[x], p);
    }
  }
}

void Renderer::fillRect(BitmapData& target, const Rect& r, std::uint32_t rgba, const Matrix& toTarget,
                        const ColorTransform& ct) {
  if (r.empty() || ct.alphaMult <= 0 || toTarget.determinant() == 0) return;
  std::uint32_t color = ct.isNeutral() ? rgba : applyColor(rgba, ct);
  if ((color & 0xff) == 0) return;
  auto& tpx = target.pixels();
  const int tw = target.width();
  if (toTarget.b == 0 && toTarget.c == 0) {
    // Axis-aligned (mirrored or not): a pixel is covered when its centre lies inside.
    Rect box = toTarget.mapRect(r);
    int x0 = std::max(0, int(std::ceil(box.x - 0.5))), y0 = std::max(0, int(std::ceil(box.y - 0.5)));
    int x1 = std::min(target.width(), int(std::ceil(box.right() - 0.5)));
    int y1 = std::min(target.height(), int(std::ceil(box.bottom() - 0.5)));
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = tpx.data() + std::size_t(y) * std::size_t(tw);
      if ((color & 0xff) == 255)
        std::fill(row + x0, row + std::max(x0, x1), color);
      else
        for (int x = x0; x < x1; ++x) row[x] = blend(row[x], color);
    }
    return;
  }
  Rect box = toTarget.mapRect(r);
  int x0 = std::max(0, int(std::floor(box.x))), y0 = std::max(0, int(std::floor(box.y)));
  int x1 = std::min(target.width(), int(std::ceil(box.right()))), y1 = std::min(target.height(), int(std::ceil(box.bottom())));
  Matrix inv = toTarget.inverted();
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = tpx.data() + std::size_t(y) * std::size_t(tw);
    for (int x = x0; x < x1; ++x) {
      Point p = inv.apply({x + 0.5, y + 0.5});
      if (r.contains(p.x, p.y)) row[x] = blend(row[x], color);
    }
  }
}

void Renderer::beginPass() {
  ++pass_;
  const TextRasterizer* now = &textRasterizer();
  if (now != rasterizer_) {
    // Another font took over: the kept images are of the old one.
    texts_.clear();
    rasterizer_ = now;
  }
}

void Renderer::endPass() {
  if (texts_.size() <= kTextCacheFloor) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (pass_ - it->second.lastUsed > kTextKeepPasses) it = texts_.erase(it);
    else ++it;
  }
}

BitmapDataPtr Renderer::text(const std::string& utf8, double size, std::uint32_t color, bool wrap, double wrapWidth,
                             const std::string& align) {
  if (utf8.empty()) return nullptr;
  char head[96];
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
  texts_[key] = {px, pass_};
  return px;
}

void Renderer::drawOwn(const DisplayObject& o, BitmapData& target, const Matrix& m, const ColorTransform& ct) {
  if (auto* clip = dynamic_cast<const Clip*>(&o)) {
    for (const Drawing* d : clip->currentDrawings()) {
      BitmapDataPtr art;
      if (!d->bitmap.empty() && library_) art = library_->bitmapData(d->bitmap);
      if (art && art->width() > 0 && art->height() > 0) {
        double sx = d->rect.width > 0 ? d->rect.width / art->width() : 1;
        double sy = d->rect.height > 0 ? d->rect.height / art->height() : 1;
        drawBitmap(target, *art, m * Matrix::translation(d->rect.x, d->rect.y) * scaling(sx, sy), ct);
      } else {
        fillRect(target, d->rect, d->fill, m, ct);
        if ((d->border & 0xff) != 0 && d->rect.width > 2 * kBorderWidth && d->rect.height > 2 * kBorderWidth) {
          const Rect& r = d->rect;
          fillRect(target, {r.x, r.y, r.width, kBorderWidth}, d->border, m, ct);
          fillRect(target, {r.x, r.bottom() - kBorderWidth, r.width, kBorderWidth}, d->border, m, ct);
          fillRect(target, {r.x, r.y + kBorderWidth, kBorderWidth, r.height - 2 * kBorderWidth}, d->border, m, ct);
          fillRect(target, {r.right() - kBorderWidth, r.y + kBorderWidth, kBorderWidth, r.height - 2 * kBorderWidth},
                   d->border, m, ct);
        }
      }
      if (!d->caption.empty()) {
        double k = textScale(m);
        auto px = text(d->caption, d->captionSize * k, d->captionColor, true, std::max(1.0, d->rect.width - 4) * k,
                       "center");
        if (px) {
          double ox = d->rect.x + (d->rect.width - px->width() / k) / 2;
          double oy = d->rect.y + (d->rect.height - px->height() / k) / 2;
          drawBitmap(target, *px, m * Matrix::translation(ox, oy) * scaling(1 / k, 1 / k), ct);
        }
      }
    }
    return;
  }
  if (auto* bmp = dynamic_cast<const Bitmap*>(&o)) {
    if (bmp->bitmapData()) drawBitmap(target, *bmp->bitmapData(), m, ct);
    return;
  }
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    for (auto& fr : shape->filledRects()) fillRect(target, fr.rect, fr.rgba, m, ct);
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
    drawBitmap(target, *px, m * Matrix::translation(ox, 0) * scaling(1 / k, 1 / k), ct);
  }
}

void Renderer::drawNode(const DisplayObject& o, BitmapData& target, const Matrix& m, const ColorTransform& ct) {
  o.clearDrawChanged();
  drawOwn(o, target, m, ct);
  if (auto* c = const_cast<DisplayObject&>(o).asContainer())
    for (auto& child : c->children()) drawAsChildIn(*child, target, m, ct);
}

void Renderer::drawAsChildIn(const DisplayObject& child, BitmapData& target, const Matrix& parentToTarget,
                             const ColorTransform& parentColor) {
  if (!child.visible() || child.alpha() <= 0) return;
  ColorTransform own = child.colorTransform();
  own.alphaMult *= child.alpha();
  ColorTransform total = parentColor.concat(own);
  if (total.alphaMult <= 0) return;
  drawNode(child, target, parentToTarget * child.localMatrix(), total);
}

void Renderer::draw(const DisplayObject& object, BitmapData& target, const Matrix& toTarget,
                    const ColorTransform& color) {
  beginPass();
  drawNode(object, target, toTarget, color);
  endPass();
}

void Renderer::drawAsChild(const DisplayObject& object, BitmapData& target, const Matrix& parentToTarget,
                           const ColorTransform& color) {
  beginPass();
  drawAsChildIn(object, target, parentToTarget, color);
  endPass();
}

BitmapDataPtr Renderer::snapshot(const DisplayObject& object, int width, int height, const Matrix& toTarget,
                                 std::uint32_t fill) {
  auto out = std::make_shared<BitmapData>(width, height, fill);
  draw(object, *out, toTarget);
  return out;
}

}  // namespace rt
