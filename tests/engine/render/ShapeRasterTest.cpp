#include "engine/render/ShapeRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {
struct Frame {
  int w, h;
  std::vector<uint32_t> px;
  Frame(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {
    uint32_t s = 99;
    for (uint32_t& p : px) p = s = s * 1664525u + 1013904223u;
  }
  PixelFrame View() {
    PixelFrame f;
    f.pixels = px.data();
    f.pitch = w * 4;
    f.width = w, f.height = h;
    f.clipX1 = w, f.clipY1 = h;
    return f;
  }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xff); }

// What a pixel becomes, worked out on its own in double precision: the coverage of its centre is
// 0.5 minus its distance to the outline (the largest over the edges' lines, outside positive),
// clamped to 0..1, within two pixels of the outline's box.
uint32_t Reference(uint32_t old, int x, int y, const std::vector<Vector2>& pts, Color c) {
  double area = 0, x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    area += static_cast<double>(pts[j].x) * pts[i].y - static_cast<double>(pts[i].x) * pts[j].y;
    x0 = std::min<double>(x0, pts[i].x), x1 = std::max<double>(x1, pts[i].x);
    y0 = std::min<double>(y0, pts[i].y), y1 = std::max<double>(y1, pts[i].y);
  }
  if (x < std::floor(x0 - 2) || x >= std::ceil(x1 + 2) || y < std::floor(y0 - 2) || y >= std::ceil(y1 + 2)) return old;
  const double orient = area > 0 ? 1 : -1, qx = x + 0.5, qy = y + 0.5;
  double d = -1e30;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
    const double ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    if (len < 1e-4) continue;
    d = std::max(d, (ey * (qx - a.x) - ex * (qy - a.y)) * orient / len);
  }
  const int alpha = static_cast<int>(std::lround(Mathf::Clamp01(c.a) * 255));
  const int a = static_cast<int>(alpha * std::clamp(0.5 - d, 0.0, 1.0) + 0.5);
  if (a <= 0) return old;
  const int s[3] = {static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.g * 255)),
                    static_cast<int>(std::lround(c.r * 255))};
  if (a >= 255) return 0xff000000u | static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[1]) << 8 | static_cast<uint32_t>(s[0]);
  // The software renderer's blend: (s * a >> 8) + (d * (255 - a) >> 8), alpha taking 255 for s.
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) out |= static_cast<uint32_t>((s[k] * a >> 8) + (Channel(old, 8 * k) * (255 - a) >> 8)) << (8 * k);
  return out | static_cast<uint32_t>((255 * a >> 8) + (Channel(old, 24) * (255 - a) >> 8)) << 24;
}

std::vector<Vector2> Ellipse(Vector2 c, float rx, float ry, float degrees, int segments) {
  std::vector<Vector2> pts;
  const float cr = std::cos(degrees * 0.0174533f), sr = std::sin(degrees * 0.0174533f);
  for (int i = 0; i < segments; ++i) {
    const float t = 6.2831853f * i / segments, x = std::cos(t) * rx, y = std::sin(t) * ry;
    pts.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
  }
  return pts;
}

// Every pixel of shapes drawn one over another (opaque and see-through, either winding, big and
// small, slivers and sharp corners, hanging off every edge) is what the pixel-by-pixel reference
// gives, within a level (the reference's coverage is in double).
TEST(ShapeRaster, EveryPixelIsItsCoverageOfTheShapeBlendedOver) {
  struct Shape {
    std::vector<Vector2> pts;
    Color color;
  };
  std::vector<Shape> shapes = {
      {Ellipse({60, 40}, 45, 20, 30, 40), Color(0.9f, 0.3f, 0.2f, 1)},
      {Ellipse({150, 70}, 70, 70, 0, 60), Color(0.3f, 0.4f, 1, 0.55f)},
      {{{10.5f, 5}, {30, 5}, {30, 25}, {10.5f, 25}}, Color(1, 1, 1, 1)},
      {{{170, 5}, {240, 30}, {180, 40}}, Color(1, 0.9f, 0.1f, 0.8f)},  // sharp corners, clockwise on screen
      {{{180, 40}, {240, 30}, {170, 5}}, Color(0.1f, 0.9f, 0.6f, 0.3f)},
      {{{20, 100}, {200, 92}, {200, 94}, {20, 102}}, Color(0, 0, 0, 1)},  // a sliver two pixels thick
      {Ellipse({-5, 120}, 30, 25, 0, 30), Color(0.5f, 0.2f, 0.8f, 1)},
      {Ellipse({250, 125}, 20, 40, 70, 24), Color(0.2f, 0.8f, 0.3f, 0.9f)},
      {Ellipse({128.3f, 64.7f}, 2.5f, 2.5f, 0, 8), Color(1, 0, 0, 1)},
  };
  Frame f(256, 128), ref(256, 128);
  for (const Shape& s : shapes) {
    ASSERT_TRUE(ShapeRaster::FillConvex(f.View(), s.pts.data(), static_cast<int>(s.pts.size()), s.color));
    for (int y = 0; y < ref.h; ++y)
      for (int x = 0; x < ref.w; ++x) ref.px[static_cast<size_t>(y) * ref.w + x] = Reference(ref.At(x, y), x, y, s.pts, s.color);
    int worst = 0;
    for (size_t i = 0; i < f.px.size(); ++i)
      for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(Channel(f.px[i], shift) - Channel(ref.px[i], shift)));
    ASSERT_LE(worst, 1) << "after the shape at " << s.pts[0].x << "," << s.pts[0].y;
    f.px = ref.px;  // each shape against the same background as the reference's
  }
}

// A clip keeps every pixel outside it; outlines it declines (too few or non-finite points, too
// many, under a pixel of area) draw nothing and say so; a clear colour draws nothing.
TEST(ShapeRaster, TheClipHoldsAndWhatItDeclinesDrawsNothing) {
  const Vector2 square[] = {{10.5f, 5}, {30, 5}, {30, 25}, {10.5f, 25}};
  Frame g(40, 30);
  const Frame gBefore = g;
  PixelFrame clipped = g.View();
  clipped.clipX0 = 15, clipped.clipY0 = 0, clipped.clipX1 = 20, clipped.clipY1 = 10;
  EXPECT_TRUE(ShapeRaster::FillConvex(clipped, square, 4, Color(1, 0, 0, 1)));
  int changedOutside = 0, filledInside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 15 && x < 20 && y < 10;
      if (!inside) changedOutside += g.At(x, y) != gBefore.At(x, y);
      else filledInside += y >= 6 && g.At(x, y) == 0xffff0000u;
    }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_EQ(filledInside, 5 * 4);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vector2 bad[] = {{1, 1}, {nan, 5}, {9, 9}};
  const Vector2 line[] = {{1, 1}, {20, 20}, {10, 10}};
  const std::vector<Vector2> many(600, Vector2{5, 5});
  Frame h(40, 30);
  const Frame hBefore = h;
  EXPECT_FALSE(ShapeRaster::FillConvex(h.View(), bad, 3, Color(1, 1, 1, 1)));
  EXPECT_FALSE(ShapeRaster::FillConvex(h.View(), square, 2, Color(1, 1, 1, 1)));
  EXPECT_FALSE(ShapeRaster::FillConvex(h.View(), many.data(), static_cast<int>(many.size()), Color(1, 1, 1, 1)));
  EXPECT_FALSE(ShapeRaster::FillConvex(h.View(), line, 3, Color(1, 1, 1, 1)));
  EXPECT_TRUE(ShapeRaster::FillConvex(h.View(), square, 4, Color(1, 1, 1, 0)));
  EXPECT_EQ(h.px, hBefore.px);
}
}  // namespace
