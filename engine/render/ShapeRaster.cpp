#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
// Each edge as a half-plane: the signed distance of a point q outside it is nx * q.x + ny * q.y - c.
// The polygon's own distance is the largest of its edges' (mitred offsets of a convex outline).
struct Edge {
  float nx, ny, c;
  float inv;       // 1 / nx (0 when the edge runs level)
  float yLo, yHi;  // rows the edge spans, widened by the reach of a corner's mitre
};
// Within this of an edge's rows (a mitre held to two pixels, and half a pixel of edge), a pixel's
// largest distance can come from that edge; further away it comes from one nearer.
constexpr float kNear = 3;
constexpr int kMostEdges = 512;

uint32_t Byte(float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }

// Source-over of a straight-alpha colour with `a` (1..254) over a pixel, as the software
// renderer blends (PictureRaster::BlendRow): each channel (s * a >> 8) + (d * (255 - a) >> 8).
inline uint32_t Over(uint32_t d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t a) {
  const uint32_t k = 255 - a;
  return ((255 * a >> 8) + ((d >> 24) * k >> 8)) << 24 | ((sr * a >> 8) + ((d >> 16 & 0xff) * k >> 8)) << 16 |
         ((sg * a >> 8) + ((d >> 8 & 0xff) * k >> 8)) << 8 | ((sb * a >> 8) + ((d & 0xff) * k >> 8));
}
}  // namespace

bool ShapeRaster::FillConvex(const PixelFrame& f, const Vector2* px, int n, Color color) {
  if (!f.pixels || n < 3 || n > kMostEdges) return false;
  float area = 0, x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    area += px[j].x * px[i].y - px[i].x * px[j].y;
    x0 = std::min(x0, px[i].x), x1 = std::max(x1, px[i].x), y0 = std::min(y0, px[i].y), y1 = std::max(y1, px[i].y);
  }
  if (!std::isfinite(area) || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
  // Whole pixels from here: the box held to the frame (and a little beyond) before it is rounded.
  x0 = std::clamp(x0, -8.f, f.width + 8.f), x1 = std::clamp(x1, -8.f, f.width + 8.f);
  y0 = std::clamp(y0, -8.f, f.height + 8.f), y1 = std::clamp(y1, -8.f, f.height + 8.f);
  if (std::fabs(area) < 2) return false;  // twice the area: under a pixel
  if (!(color.a > 0)) return true;
  const float orient = area > 0 ? 1.f : -1.f;
  Edge edges[kMostEdges];
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vector2 a = px[i], b = px[(i + 1) % n];
    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    if (len < 1e-4f) continue;
    const float nx = ey * orient / len, ny = -ex * orient / len;  // outwards
    edges[m++] = {nx, ny, nx * a.x + ny * a.y, std::fabs(nx) > 1e-6f ? 1 / nx : 0.f, std::min(a.y, b.y) - kNear,
                  std::max(a.y, b.y) + kNear};
  }
  if (m < 3) return false;
  // Rows and columns the soft edge can reach (the mitre of a sharp corner is held to two pixels).
  const int rx0 = std::max({f.clipX0, 0, static_cast<int>(std::floor(x0 - 2))});
  const int rx1 = std::min({f.clipX1, f.width, static_cast<int>(std::ceil(x1 + 2))});
  const int ry0 = std::max({f.clipY0, 0, static_cast<int>(std::floor(y0 - 2))});
  const int ry1 = std::min({f.clipY1, f.height, static_cast<int>(std::ceil(y1 + 2))});
  if (rx0 >= rx1 || ry0 >= ry1) return true;
  const uint32_t sr = Byte(color.r), sg = Byte(color.g), sb = Byte(color.b);
  const float alpha = static_cast<float>(Byte(color.a));
  if (alpha <= 0) return true;
  const uint32_t solid = (alpha >= 255 ? 0xff000000u : 0) | sr << 16 | sg << 8 | sb;
  for (int y = ry0; y < ry1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(f.pixels) + static_cast<ptrdiff_t>(y) * f.pitch);
    const float py = y + 0.5f;
    // Along the row each edge's distance is nx * x + k: the columns whose centres some colour
    // reaches (distance < 0.5) and those wholly covered (<= -0.5) are intervals.
    float reachLo = static_cast<float>(rx0), reachHi = static_cast<float>(rx1), fullLo = reachLo, fullHi = reachHi;
    bool none = false;
    int near[kMostEdges];  // the edges a pixel's distance on this row can come from
    int nearCount = 0;
    for (int i = 0; i < m && !none; ++i) {
      const Edge& e = edges[i];
      const float k = e.ny * py - e.c;
      if (e.inv > 0) {
        reachHi = std::min(reachHi, (0.5f - k) * e.inv);
        fullHi = std::min(fullHi, (-0.5f - k) * e.inv);
      } else if (e.inv < 0) {
        reachLo = std::max(reachLo, (0.5f - k) * e.inv);
        fullLo = std::max(fullLo, (-0.5f - k) * e.inv);
      } else {
        if (k >= 0.5f) none = true;
        if (k > -0.5f) fullLo = reachHi + 1;  // no column is wholly covered on this row
      }
      if (py >= e.yLo && py <= e.yHi) near[nearCount++] = i;
    }
    if (none || nearCount == 0 || !(reachLo < reachHi)) continue;
    const float lo = static_cast<float>(rx0 - 2), hi = static_cast<float>(rx1 + 2);  // whole columns from here
    fullLo = std::clamp(fullLo, lo, hi), fullHi = std::clamp(fullHi, lo, hi);
    // Pixel columns (centres at x + 0.5); the soft band is worked out pixel by pixel, a column
    // of margin either side, so rounding at the interval ends never drops a pixel.
    const int ax = std::max(rx0, static_cast<int>(std::floor(reachLo - 0.5f)) - 1);
    const int bx = std::min(rx1, static_cast<int>(std::ceil(reachHi - 0.5f)) + 2);
    int fa = bx, fb = bx;
    if (fullLo <= fullHi) {
      fa = std::clamp(static_cast<int>(std::ceil(fullLo - 0.5f)), ax, bx);
      fb = std::clamp(static_cast<int>(std::floor(fullHi - 0.5f)) + 1, fa, bx);
    }
    auto soft = [&](int x) {
      const float qx = x + 0.5f;
      float d = -1e30f;
      for (int j = 0; j < nearCount; ++j) {
        const Edge& e = edges[near[j]];
        d = std::max(d, e.nx * qx + e.ny * py - e.c);
      }
      const float cover = Mathf::Clamp01(0.5f - d);
      const int a = static_cast<int>(alpha * cover + 0.5f);
      if (a <= 0) return;
      row[x] = a >= 255 ? (solid | 0xff000000u) : Over(row[x], sr, sg, sb, static_cast<uint32_t>(a));
    };
    for (int x = ax; x < fa; ++x) soft(x);
    if (alpha >= 255) {
      std::fill(row + fa, row + fb, solid);
    } else {
      const auto a = static_cast<uint32_t>(alpha);
      for (int x = fa; x < fb; ++x) row[x] = Over(row[x], sr, sg, sb, a);
    }
    for (int x = fb; x < bx; ++x) soft(x);
  }
  return true;
}
