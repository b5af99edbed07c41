#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Used to take a drawable's local
// space (world units or canvas units) to pixels.
#include <cmath>

#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D Identity() { return {}; }
  static Matrix2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Matrix2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix2D Rotate(float degrees) {
    float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  /// Translate * Rotate * Scale, the order a Transform applies.
  static Matrix2D TRS(Vector2 pos, float degrees, Vector2 scale) {
    float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }
  /// Local space of `t` to world space, through its parents.
  static Matrix2D Of(const Transform& t) {
    Matrix2D m = TRS({t.localPosition.x, t.localPosition.y}, t.localRotation, {t.localScale.x, t.localScale.y});
    return t.parent() ? Of(*t.parent()) * m : m;
  }

  Matrix2D operator*(const Matrix2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Matrix2D Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  /// True when the transform only scales and translates (no rotation or shear).
  bool AxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

/// An axis-aligned rectangle: x, y of the lower-left corner (or upper-left in pixel space), w, h.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};
