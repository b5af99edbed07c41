#include "engine/render/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> nextBitmapId{1};
}

Bitmap::Bitmap(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), id_(nextBitmapId++), px_(static_cast<size_t>(w_) * h_, 0) {}

Bitmap::Bitmap(int width, int height, PaintFn paint)
    : w_(std::max(1, width)), h_(std::max(1, height)), id_(nextBitmapId++), paint_(std::move(paint)) {
  if (!paint_) px_.assign(static_cast<size_t>(w_) * h_, 0);
}

void Bitmap::PaintNow() const {
  PaintFn paint = std::move(paint_);
  paint_ = nullptr;  // painted from here on: the painting itself reads and writes the pixels
  px_.assign(static_cast<size_t>(w_) * h_, 0);
  paint(const_cast<Bitmap&>(*this));
}

void Bitmap::Clear(uint32_t argb) {
  std::vector<uint32_t>& px = Ready();
  std::fill(px.begin(), px.end(), argb);
  Touch();
}

namespace {
// x / 255.f for every byte, as Unpack divides.
struct ByteFloats {
  float v[256];
  ByteFloats() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.f;
  }
};
const ByteFloats kByteFloats;
}  // namespace

Color Bitmap::Unpack(uint32_t p) {
  const float* f = kByteFloats.v;
  return {f[(p >> 16) & 0xff], f[(p >> 8) & 0xff], f[p & 0xff], f[(p >> 24) & 0xff]};
}

void Bitmap::Blend(int x, int y, Color c, float cover) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = Mathf::Clamp01(c.a * cover);
  if (sa <= 0) return;
  uint32_t& px = Ready()[static_cast<size_t>(y) * w_ + x];
  // The two cases most pixels of a painting meet, with the same arithmetic as the general one
  // below gives them (so the same bytes): a wholly covering colour replaces what is there; over a
  // transparent pixel only the colour's own share counts.
  if (sa >= 1) {
    px = Pack({c.r, c.g, c.b, 1});
    return;
  }
  if ((px >> 24) == 0) {
    px = Pack({(c.r * sa + 0.f) / sa, (c.g * sa + 0.f) / sa, (c.b * sa + 0.f) / sa, sa});
    return;
  }
  Color d = Unpack(px);
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  Color o{(c.r * sa + d.r * d.a * (1 - sa)) / oa, (c.g * sa + d.g * d.a * (1 - sa)) / oa,
          (c.b * sa + d.b * d.a * (1 - sa)) / oa, oa};
  px = Pack(o);
}

Color Paint::At(float x, float y) const {
  Vector2 d = p1 - p0;
  float len2 = d.sqrMagnitude();
  if (len2 < 1e-6f) return from;
  float t = Mathf::Clamp01(((x - p0.x) * d.x + (y - p0.y) * d.y) / len2);
  return Color::Lerp(from, to, t);
}

namespace {
// std::hypot for floats, as the C library works it out (in double, then rounded), without its
// call; checked equal on hundreds of millions of pairs. Non-finite values go to the library.
float Hypot(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::hypot(x, y);
  const double dx = x, dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
}  // namespace

float Painter::SdCircle(float x, float y, Vector2 c, float r) { return Hypot(x - c.x, y - c.y) - r; }

float Painter::SdEllipse(float x, float y, Vector2 c, float rx, float ry) {
  // Scaled-circle distance, corrected by the gradient length: good to a fraction of a pixel.
  float dx = (x - c.x) / rx, dy = (y - c.y) / ry;
  float k = std::sqrt(dx * dx + dy * dy);
  float gx = dx / rx, gy = dy / ry;
  float g = std::sqrt(gx * gx + gy * gy);
  if (k < 1e-6f) return -std::min(rx, ry);
  return (k - 1) * k / std::max(g, 1e-6f);
}

float Painter::SdRoundedRect(float x, float y, float rx, float ry, float rw, float rh, float radius) {
  radius = std::min(radius, std::min(rw, rh) * 0.5f);
  float cx = rx + rw * 0.5f, cy = ry + rh * 0.5f;
  float qx = std::fabs(x - cx) - (rw * 0.5f - radius), qy = std::fabs(y - cy) - (rh * 0.5f - radius);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return Hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float Painter::SdSegment(float x, float y, Vector2 a, Vector2 b) {
  Vector2 pa{x - a.x, y - a.y}, ba = b - a;
  float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(ba.sqrMagnitude(), 1e-9f));
  return (pa - ba * h).magnitude();
}

float Painter::SdPolygon(float x, float y, const std::vector<Vector2>& v) {
  if (v.size() < 3) return 1e9f;
  // The nearest edge by squared distance, one square root at the end: the root rounds
  // monotonically, so it is the smallest of the edges' own distances exactly.
  float d2 = 1e18f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vector2 a = v[j], b = v[i];
    const Vector2 pa{x - a.x, y - a.y}, ba = b - a;
    const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(ba.sqrMagnitude(), 1e-9f));
    d2 = std::min(d2, (pa - ba * h).sqrMagnitude());
    if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) inside = !inside;
  }
  const float d = std::min(std::sqrt(d2), 1e9f);
  return inside ? -d : d;
}

void Painter::Circle(Vector2 c, float r, const Paint& p, float outline, Color oc) {
  auto sdf = [&](float x, float y) { return SdCircle(x, y, c, r); };
  Fill(sdf, c.x - r, c.y - r, c.x + r, c.y + r, p);
  if (outline > 0) Stroke(sdf, c.x - r, c.y - r, c.x + r, c.y + r, outline, oc);
}

void Painter::Ellipse(Vector2 c, float rx, float ry, const Paint& p, float outline, Color oc) {
  auto sdf = [&](float x, float y) { return SdEllipse(x, y, c, rx, ry); };
  Fill(sdf, c.x - rx, c.y - ry, c.x + rx, c.y + ry, p);
  if (outline > 0) Stroke(sdf, c.x - rx, c.y - ry, c.x + rx, c.y + ry, outline, oc);
}

void Painter::RoundedRect(float x, float y, float w, float h, float radius, const Paint& p, float outline, Color oc) {
  auto sdf = [&](float px, float py) { return SdRoundedRect(px, py, x, y, w, h, radius); };
  Fill(sdf, x, y, x + w, y + h, p);
  if (outline > 0) Stroke(sdf, x, y, x + w, y + h, outline, oc);
}

void Painter::Polygon(const std::vector<Vector2>& pts, const Paint& p, float outline, Color oc) {
  if (pts.size() < 3) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto q : pts) {
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  auto sdf = [&](float x, float y) { return SdPolygon(x, y, pts); };
  Fill(sdf, x0, y0, x1, y1, p);
  if (outline > 0) Stroke(sdf, x0, y0, x1, y1, outline, oc);
}

void Painter::Line(Vector2 a, Vector2 b, float width, Color c) {
  float r = width * 0.5f;
  Fill([&](float x, float y) { return SdSegment(x, y, a, b) - r; }, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r,
       std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, Paint::Flat(c));
}

void Painter::Ring(Vector2 c, float r, float width, Color col) {
  Fill([&](float x, float y) { return std::fabs(SdCircle(x, y, c, r)) - width * 0.5f; }, c.x - r - width, c.y - r - width,
       c.x + r + width, c.y + r + width, Paint::Flat(col));
}
