#pragma once
// CPU-side pictures and the anti-aliased painter that draws the procedural art into them.
//
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, rows top to bottom. A Bitmap has
// an id and a version so a render device can keep one texture per bitmap and re-upload it when
// the version changes.
//
// A bitmap may be made with the painting that fills it: its size is known at once, its pixels are
// painted (and their memory taken) the first time anything reads or writes them, on the thread
// that does so. A picture nobody draws is never painted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Math.h"

class Bitmap {
 public:
  using PaintFn = std::function<void(Bitmap&)>;
  /// Transparent pixels.
  Bitmap(int width, int height);
  /// Pixels painted by `paint`, on transparent ones, when they are first read or written.
  Bitmap(int width, int height, PaintFn paint);
  int width() const { return w_; }
  int height() const { return h_; }
  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  void Touch() { ++version_; }
  /// True once the pixels exist (always for a bitmap made without a painting).
  bool painted() const { return !paint_; }
  uint32_t* data() { return Ready().data(); }
  const uint32_t* data() const { return Ready().data(); }
  uint32_t At(int x, int y) const { return Ready()[static_cast<size_t>(y) * w_ + x]; }
  void Set(int x, int y, uint32_t argb) { Ready()[static_cast<size_t>(y) * w_ + x] = argb; }
  /// Composites `c` with coverage `cover` (0..1) over the pixel (source-over).
  void Blend(int x, int y, Color c, float cover);
  void Clear(uint32_t argb = 0);

  /// Each channel to a byte, rounded to nearest (halves away from zero); NaN is 0.
  static uint32_t Pack(Color c) { return Byte(c.a) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b); }
  static Color Unpack(uint32_t argb);
  /// A channel 0..1 to 0..255 as std::lround(Clamp01(v) * 255) gives it, without the call.
  static uint32_t Byte(float v) {
    const float x = Mathf::Clamp01(v) * 255.f;
    if (!(x > 0)) return 0;
    const auto i = static_cast<uint32_t>(x);
    return i + (x - static_cast<float>(i) >= 0.5f ? 1u : 0u);
  }

 private:
  std::vector<uint32_t>& Ready() const {
    if (paint_) PaintNow();
    return px_;
  }
  void PaintNow() const;

  int w_, h_;
  uint64_t id_;
  uint32_t version_ = 1;
  mutable PaintFn paint_;
  mutable std::vector<uint32_t> px_;
};

/// Colour of a fill at a pixel: flat, or a linear gradient between two points.
struct Paint {
  Color from = Color::white();
  Color to = Color::white();
  Vector2 p0, p1;  ///< gradient ends in pixels; equal points mean a flat colour
  static Paint Flat(Color c) { return {c, c, {}, {}}; }
  static Paint Vertical(Color top, Color bottom, float y0, float y1) { return {top, bottom, {0, y0}, {0, y1}}; }
  Color At(float x, float y) const;
  /// True when At gives `from` everywhere.
  bool flat() const { return (p1 - p0).sqrMagnitude() < 1e-6f; }
};

/// Draws signed-distance shapes into a bitmap with a one-pixel soft edge, which is what keeps the
/// art smooth at phone scale. Coordinates are pixels, y down.
class Painter {
 public:
  explicit Painter(Bitmap& b) : bmp_(b) {}
  Bitmap& bitmap() { return bmp_; }
  using Sdf = std::function<float(float x, float y)>;
  /// Fills where sdf < 0 inside the box [x0,x1]x[y0,y1]; `sdf` is any callable of (x, y).
  template <class F>
  void Fill(const F& sdf, float x0, float y0, float x1, float y1, const Paint& paint);
  /// A band of `width` pixels just inside the shape's edge.
  template <class F>
  void Stroke(const F& sdf, float x0, float y0, float x1, float y1, float width, Color c) {
    Fill([&](float x, float y) { return std::fabs(sdf(x, y) + width * 0.5f) - width * 0.5f; }, x0, y0, x1, y1, Paint::Flat(c));
  }

  void Circle(Vector2 c, float r, const Paint& p, float outline = 0, Color outlineColor = {});
  void Ellipse(Vector2 c, float rx, float ry, const Paint& p, float outline = 0, Color outlineColor = {});
  void RoundedRect(float x, float y, float w, float h, float radius, const Paint& p, float outline = 0, Color outlineColor = {});
  void Polygon(const std::vector<Vector2>& pts, const Paint& p, float outline = 0, Color outlineColor = {});
  void Line(Vector2 a, Vector2 b, float width, Color c);
  void Ring(Vector2 c, float r, float width, Color col);

  static float SdCircle(float x, float y, Vector2 c, float r);
  static float SdEllipse(float x, float y, Vector2 c, float rx, float ry);
  static float SdRoundedRect(float x, float y, float rx, float ry, float rw, float rh, float radius);
  static float SdPolygon(float x, float y, const std::vector<Vector2>& pts);
  static float SdSegment(float x, float y, Vector2 a, Vector2 b);

 private:
  Bitmap& bmp_;
};

template <class F>
void Painter::Fill(const F& sdf, float x0, float y0, float x1, float y1, const Paint& paint) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1))), iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
  const int ix1 = std::min(bmp_.width() - 1, static_cast<int>(std::ceil(x1 + 1)));
  const int iy1 = std::min(bmp_.height() - 1, static_cast<int>(std::ceil(y1 + 1)));
  // A flat colour wholly covering a pixel replaces it: the blend would give that colour exactly.
  const bool flat = paint.flat();
  const bool opaque = flat && paint.from.a >= 1;
  const uint32_t solid = Bitmap::Pack({paint.from.r, paint.from.g, paint.from.b, 1});
  uint32_t* px = bmp_.data();
  const int w = bmp_.width();
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float cover = Mathf::Clamp01(0.5f - sdf(fx, fy));
      if (!(cover > 0)) continue;
      if (opaque && cover >= 1) px[static_cast<size_t>(y) * w + x] = solid;
      else bmp_.Blend(x, y, flat ? paint.from : paint.At(fx, fy), cover);
    }
  bmp_.Touch();
}