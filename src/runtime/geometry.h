/*
 * Plain value types for layout and colour, with the arithmetic to combine them. Matrices and
 * colour transforms compose with the inner one on the right, so parent * child takes child
 * coordinates into the parent's space. Rectangles without area count as nothing when they are
 * united or mapped.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(double px, double py) const {
    // Half-open: x 10 with width 5 holds 10 but not 15, so neighbours that share an edge do not
    // both claim a point on it.
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  // Union that treats an empty rectangle as nothing.
  Rect united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  bool operator==(const Rect&) const = default;
};

// 2-D affine transform: [a c tx; b d ty].
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

  // this * o: apply o first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b,      b * o.a + d * o.b,      a * o.c + c * o.d,
            b * o.c + d * o.d,      a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double determinant() const { return a * d - b * c; }
  Matrix inverted() const {
    double det = determinant();
    // A scale of 0 on one axis cannot be undone; the all-zero matrix sends each point to the
    // origin instead of dividing by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation goes back through the inverted linear part: scale 2 with tx 10 inverts to
    // scale 0.5 with tx -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Axis-aligned bounds of a transformed rectangle.
  Rect mapRect(const Rect& r) const {
    if (r.empty()) return {};
    // Rotation or a negative scale can make any corner the outermost one, so all four are mapped.
    Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                  apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

// Colour transform: channel' = channel * mult + offset (offset in 0..255 units).
struct ColorTransform {
  double redMult = 1, greenMult = 1, blueMult = 1, alphaMult = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0;
  bool isNeutral() const {
    return redMult == 1 && greenMult == 1 && blueMult == 1 && alphaMult == 1 && redOffset == 0 &&
           greenOffset == 0 && blueOffset == 0;
  }
  // The result applies inner first, then this: inner mult 0.5 and offset 10 under mult 2 and
  // offset 5 give mult 1 and offset 25.
  ColorTransform concat(const ColorTransform& inner) const {
    ColorTransform r;
    r.redMult = redMult * inner.redMult;
    r.greenMult = greenMult * inner.greenMult;
    r.blueMult = blueMult * inner.blueMult;
    r.alphaMult = alphaMult * inner.alphaMult;
    r.redOffset = inner.redOffset * redMult + redOffset;
    r.greenOffset = inner.greenOffset * greenMult + greenOffset;
    r.blueOffset = inner.blueOffset * blueMult + blueOffset;
    return r;
  }
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace rt
