#pragma once
// CPU-side pictures and the anti-aliased painter that draws the procedural art into them.
//
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, rows top to bottom. A Bitmap has
// an id and a version so a render device can keep one texture per bitmap and re-upload it when
// the version changes.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Math.h"

class Bitmap {
 public:
  Bitmap(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  void Touch() { ++version_; }
  uint32_t* data() { return px_.data(); }
  const uint32_t* data() const { return px_.data(); }
  uint32_t At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  void Set(int x, int y, uint32_t argb) { px_[static_cast<size_t>(y) * w_ + x] = argb; }
  /// Composites `c` with coverage `cover` (0..1) over the pixel (source-over).
  void Blend(int x, int y, Color c, float cover);
  void Clear(uint32_t argb = 0);

  static uint32_t Pack(Color c);
  static Color Unpack(uint32_t argb);

 private:
  int w_, h_;
  uint64_t id_;
  uint32_t version_ = 1;
  std::vector<uint32_t> px_;
};

/// Colour of a fill at a pixel: flat, or a linear gradient between two points.
struct Paint {
  Color from = Color::white();
  Color to = Color::white();
  Vector2 p0, p1;  ///< gradient ends in pixels; equal points mean a flat colour
  static Paint Flat(Color c) { return {c, c, {}, {}}; }
  static Paint Vertical(Color top, Color bottom, float y0, float y1) { return {top, bottom, {0, y0}, {0, y1}}; }
  Color At(float x, float y) const;
};

/// Draws signed-distance shapes into a bitmap with a one-pixel soft edge, which is what keeps the
/// art smooth at phone scale. Coordinates are pixels, y down.
class Painter {
 public:
  explicit Painter(Bitmap& b) : bmp_(b) {}
  using Sdf = std::function<float(float x, float y)>;
  /// Fills where sdf < 0 inside the box [x0,x1]x[y0,y1].
  void Fill(const Sdf& sdf, float x0, float y0, float x1, float y1, const Paint& paint);
  /// A band of `width` pixels just inside the shape's edge.
  void Stroke(const Sdf& sdf, float x0, float y0, float x1, float y1, float width, Color c);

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
