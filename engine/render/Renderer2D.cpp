/*
 * Turns shapes, pictures and text given in local units into device calls in pixels. Points go
 * through the top of the transform stack and colours take the top alpha, then what lies outside
 * the output or the clip is mostly dropped before it reaches the device. Solid shapes build an
 * outline, map it to pixels and fill it with triangles plus a feathered edge; text becomes one
 * textured quad per laid-out piece. The shapes share the member buffers, so a step must not refill
 * a buffer that its caller is still reading. SetView resets the stacks, so it comes before the
 * pushes that build on it.
 */
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>

namespace {
// Shoelace sum: the sign tells the winding and the size is the area. The outline (0,0), (1,0),
// (1,1), (0,1) gives +1, and the same points backwards give -1. An empty outline gives 0, as the
// loop never runs.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += (p[j].x * p[i].y - p[i].x * p[j].y);
  return a * 0.5f;
}
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
// Compares the turn direction at each corner; two opposite turns mean concave. Near-zero turns are
// skipped, so points along a straight edge don't decide the result. Only turns are checked, so the
// outline must not cross itself.
bool IsConvex(const std::vector<Vector2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    if (std::fabs(c) < 1e-6f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}
// The square root keeps the gap between chord and arc about constant, near 0.2 pixels, as the
// radius grows. A radius of 16 pixels gives 20 segments for a full circle, and the cap of 160 is
// reached at 1024. A `sweep` of 0.25 asks for a quarter circle's share, but the floor of 8 still
// applies.
int Segments(float radiusPx, float sweep = 1.f) {
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radiusPx, 0.f)) * 5.f * sweep)), 8, 160);
}
}  // namespace

// Both stacks keep one bottom entry, which matrix() and alpha() rely on. The blend mode is not
// reset here.
void Renderer2D::SetView(const Matrix2D& view) {
  stack_.assign(1, view);
  alpha_.assign(1, 1.f);
  clips_.clear();
  dev_.SetClip(nullptr);
}

// The new transform goes on the right, so points pass through it first and through its parents
// after.
void Renderer2D::PushTransform(const Matrix2D& m) { stack_.push_back(stack_.back() * m); }
void Renderer2D::PopTransform() {
  // The base entry stays even when there are more pops than pushes, so back() always has something
  // to return.
  if (stack_.size() > 1) stack_.pop_back();
}
// Alphas nest by multiplying: 0.5 inside 0.5 draws at 0.25.
void Renderer2D::PushAlpha(float a) { alpha_.push_back(alpha_.back() * Mathf::Clamp01(a)); }
void Renderer2D::PopAlpha() {
  if (alpha_.size() > 1) alpha_.pop_back();
}

// The clip is kept in pixels, as the upright box around the four mapped corners. Under a rotation
// it is therefore larger than the rectangle asked for. Later transform changes don't move it.
void Renderer2D::PushClip(const Rect& local) {
  Vector2 c[4] = {matrix().Apply({local.x, local.y}), matrix().Apply({local.xMax(), local.y}),
                  matrix().Apply({local.x, local.yMax()}), matrix().Apply({local.xMax(), local.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    x0 = std::max(x0, o.x), y0 = std::max(y0, o.y), x1 = std::min(x1, o.xMax()), y1 = std::min(y1, o.yMax());
  }
  // Clips that don't overlap would give a negative size; it becomes zero. With 0 to 100 outside
  // and 150 to 200 inside, x0 is 150 and x1 is 100, so the width is 0.
  clips_.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
  dev_.SetClip(&clips_.back());
}

void Renderer2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  // Hands the enclosing clip back to the device, or lifts clipping when none is left.
  dev_.SetClip(clips_.empty() ? nullptr : &clips_.back());
}

bool Renderer2D::Visible(const Vector2* px, size_t n, float margin) const {
  if (n == 0) return false;
  float x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
  for (size_t i = 1; i < n; ++i) x0 = std::min(x0, px[i].x), x1 = std::max(x1, px[i].x), y0 = std::min(y0, px[i].y), y1 = std::max(y1, px[i].y);
  return Visible(Rect{x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin});
}

bool Renderer2D::Visible(const Rect& px) const {
  // The output, within the clip when one is set, grown to whole pixels as the device sets it.
  float vx0 = 0, vy0 = 0, vx1 = static_cast<float>(dev_.width()), vy1 = static_cast<float>(dev_.height());
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    // A clip from 10.4 to 20.2 counts as pixels 10 to 21, so a shape touching a partly covered
    // pixel is not dropped.
    vx0 = std::max(vx0, std::floor(c.x)), vy0 = std::max(vy0, std::floor(c.y));
    vx1 = std::min(vx1, std::ceil(c.xMax())), vy1 = std::min(vy1, std::ceil(c.yMax()));
  }
  // Written so that a NaN corner counts as unseen.
  return px.xMax() > vx0 && px.x < vx1 && px.yMax() > vy0 && px.y < vy1;
}

// The determinant is the area scale, so its root is the geometric mean: axes scaled by 2 and 8
// give 4. The absolute value keeps mirrored views, which have a negative determinant, working.
float Renderer2D::PixelScale() const { return std::sqrt(std::fabs(matrix().Determinant())); }

// `local` must not point into px_, which is cleared before the points are read.
const std::vector<Vector2>& Renderer2D::ToPixels(const Vector2* local, size_t n) {
  px_.clear();
  const Matrix2D& m = matrix();
  for (size_t i = 0; i < n; ++i) px_.push_back(m.Apply(local[i]));
  return px_;
}

// ---------------------------------------------------------------- shapes

void Renderer2D::Feather(const std::vector<Vector2>& px, Color c) {
  // A strip from half a pixel inside the edge (full colour) to half a pixel outside (clear).
  const size_t n = px.size();
  // The winding sign turns the edge normals outward whichever way the outline runs.
  float orient = SignedArea(px) > 0 ? 1.f : -1.f;
  verts_.clear();
  idx_.clear();
  Color clear{c.r, c.g, c.b, 0};
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = px[(i + n - 1) % n], cur = px[i], next = px[(i + 1) % n];
    Vector2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
    Vector2 n0{e0.y * orient, -e0.x * orient}, n1{e1.y * orient, -e1.x * orient};
    Vector2 nm = (n0 + n1).normalized();
    // Moving a corner along the bisector by 0.5 / cosHalf shifts both its edges by exactly half a
    // pixel. A right angle has cosHalf 0.707 and so moves 0.707 pixels. Sharp spikes would shoot
    // far out, so the distance stops at 2, which is also what the formula gives at 0.25.
    float cosHalf = Vector2::Dot(nm, n1);
    float len = cosHalf > 0.25f ? 0.5f / cosHalf : 2.f;
    // Each corner adds an inner vertex at an even index and its outer partner at the next odd one;
    // the index loop below depends on this.
    verts_.push_back({cur - nm * len, c, {}});
    verts_.push_back({cur + nm * len, clear, {}});
  }
  for (size_t i = 0; i < n; ++i) {
    // Joins corner i to the next one with two triangles, wrapping at the end: with four corners
    // the last quad joins vertices 6 and 7 to 0 and 1.
    int a = static_cast<int>(2 * i), b = static_cast<int>(2 * ((i + 1) % n));
    idx_.insert(idx_.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  dev_.DrawTriangles(nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()), blend_);
  ++drawCalls;
}

void Renderer2D::FillConvexPixels(const std::vector<Vector2>& px, Color c) {
  if (px.size() < 3 || c.a <= 0) return;
  // The device may fill the shape itself; the triangles below are built only when it returns
  // false.
  if (dev_.FillConvex(px.data(), static_cast<int>(px.size()), c, blend_)) {
    ++drawCalls;
    return;
  }
  // The inner polygon (inset half a pixel) as a fan, then the feather.
  const size_t n = px.size();
  float orient = SignedArea(px) > 0 ? 1.f : -1.f;
  std::vector<Vertex>& fan = fan_;
  fan.clear();
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = px[(i + n - 1) % n], cur = px[i], next = px[(i + 1) % n];
    Vector2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
    Vector2 nm = (Vector2{e0.y * orient, -e0.x * orient} + Vector2{e1.y * orient, -e1.x * orient}).normalized();
    float cosHalf = Vector2::Dot(nm, Vector2{e1.y * orient, -e1.x * orient});
    // Same inset as in Feather, so the fan ends exactly where the strip begins. If the two
    // formulas differed, the edge would show a gap or, with translucent colours, a darker line.
    fan.push_back({cur - nm * (cosHalf > 0.25f ? 0.5f / cosHalf : 2.f), c, {}});
  }
  idx_.clear();
  // Triangles all start at corner 0, which covers the shape only because it is convex. Five
  // corners give 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < static_cast<int>(n); ++i) idx_.insert(idx_.end(), {0, i, i + 1});
  dev_.DrawTriangles(nullptr, fan.data(), static_cast<int>(fan.size()), idx_.data(), static_cast<int>(idx_.size()), blend_);
  ++drawCalls;
  Feather(px, c);
}

void Renderer2D::FillPixels(const std::vector<Vector2>& px, Color c) {
  if (px.size() < 3 || c.a <= 0) return;
  if (!Visible(px.data(), px.size(), 3)) return;  // its feather reaches 2 pixels out at most
  if (IsConvex(px)) return FillConvexPixels(px, c);
  // Ear clipping for concave outlines (rig parts, icons); small polygons, so O(n^2) is fine.
  std::vector<int>& rest = rest_;
  // `rest` holds the indices of the corners not yet cut off; the vertices themselves stay in
  // place.
  rest.resize(px.size());
  for (size_t i = 0; i < px.size(); ++i) rest[i] = static_cast<int>(i);
  float orient = SignedArea(px) > 0 ? 1.f : -1.f;
  std::vector<Vertex>& v = fan_;
  v.clear();
  for (auto p : px) v.push_back({p, c, {}});
  idx_.clear();
  int guard = static_cast<int>(px.size()) * static_cast<int>(px.size());
  while (rest.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      int a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], cc = rest[(i + 1) % rest.size()];
      // A corner that bends inward or lies flat cannot be an ear. Multiplying by orient lets the
      // same test serve both windings.
      if (Cross(px[a], px[b], px[cc]) * orient <= 0) continue;
      bool inside = false;
      for (int k : rest) {
        if (k == a || k == b || k == cc) continue;
        float d1 = Cross(px[a], px[b], px[k]) * orient, d2 = Cross(px[b], px[cc], px[k]) * orient,
              d3 = Cross(px[cc], px[a], px[k]) * orient;
        // Another corner inside the triangle, or on its border, means cutting here would cover
        // area outside the outline.
        if (d1 >= 0 && d2 >= 0 && d3 >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      // With (0,0), (4,0), (4,4), (3,1), corner 0 is an ear, so triangle 3-0-1 is emitted and
      // corner 0 removed. Corners 1, 2 and 3 remain as the final triangle.
      idx_.insert(idx_.end(), {a, b, cc});
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate outline: draw what we have
  }
  if (rest.size() == 3) idx_.insert(idx_.end(), {rest[0], rest[1], rest[2]});
  dev_.DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx_.data(), static_cast<int>(idx_.size()), blend_);
  ++drawCalls;
  Feather(px, c);
}

void Renderer2D::FillPolygon(const std::vector<Vector2>& points, Color c) {
  FillPixels(ToPixels(points.data(), points.size()), Mul(c));
}

void Renderer2D::FillRect(const Rect& r, Color c) {
  const Vector2 pts[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  FillPixels(ToPixels(pts, 4), Mul(c));
}

void Renderer2D::FillRoundedRect(const Rect& r, float radius, Color c) {
  // The radius stops at half the shorter side so that arcs don't overlap: a 10 by 4 box asked for
  // radius 5 gets 2.
  radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
  if (radius <= 0) return FillRect(r, c);
  int seg = std::max(2, Segments(radius * PixelScale(), 0.25f));
  std::vector<Vector2>& pts = pts_;
  pts.clear();
  // Centres run counterclockwise in local space from the lower right, matching arcs that start at
  // -90 degrees. Changing one order without the other would make the outline cross itself.
  const Vector2 centers[4] = {{r.xMax() - radius, r.y + radius}, {r.xMax() - radius, r.yMax() - radius},
                              {r.x + radius, r.yMax() - radius}, {r.x + radius, r.y + radius}};
  for (int k = 0; k < 4; ++k) {
    float start = -90.f + 90.f * k;
    // Both ends of each arc are included, since the straight sides come from joining one arc's
    // last point to the next arc's first.
    for (int i = 0; i <= seg; ++i) {
      float a = (start + 90.f * i / seg) * Mathf::Deg2Rad;
      pts.push_back({centers[k].x + std::cos(a) * radius, centers[k].y + std::sin(a) * radius});
    }
  }
  FillPixels(ToPixels(pts.data(), pts.size()), Mul(c));
}

void Renderer2D::FillEllipse(Vector2 center, float rx, float ry, Color c, float rot) {
  // The larger radius sets the count, so a long thin ellipse stays smooth along its long axis.
  int seg = Segments(std::max(rx, ry) * PixelScale());
  std::vector<Vector2>& pts = pts_;
  pts.clear();
  float cr = std::cos(rot * Mathf::Deg2Rad), sr = std::sin(rot * Mathf::Deg2Rad);
  for (int i = 0; i < seg; ++i) {
    float a = 2 * Mathf::PI * i / seg;
    float x = std::cos(a) * rx, y = std::sin(a) * ry;
    // The point is rotated about the centre before the view applies. The first point is not
    // repeated at the end, as the fill closes the outline itself.
    pts.push_back({center.x + x * cr - y * sr, center.y + x * sr + y * cr});
  }
  FillPixels(ToPixels(pts.data(), pts.size()), Mul(c));
}

void Renderer2D::FillCircle(Vector2 center, float radius, Color c) { FillEllipse(center, radius, radius, c); }

void Renderer2D::DrawLine(Vector2 a, Vector2 b, float width, Color c) {
  Vector2 d = (b - a).normalized();
  // Without a direction there is no width to lay out, so a zero-length line draws nothing.
  if (d == Vector2{}) return;
  // Half the width goes to each side, and the ends are cut flat at `a` and `b`.
  Vector2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
  const Vector2 pts[4] = {a + n, b + n, b - n, a - n};
  FillPixels(ToPixels(pts, 4), Mul(c));
}

// An open line gets joints only at its inner points, so four points give circles at 1 and 2 and
// flat ends. A closed one gets a joint at each point. The loops add to the index rather than
// subtract from size(), which would wrap around on an empty list.
void Renderer2D::DrawPolyline(const std::vector<Vector2>& pts, float width, Color c, bool closed) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) DrawLine(pts[i], pts[i + 1], width, c);
  if (closed && pts.size() > 2) DrawLine(pts.back(), pts.front(), width, c);
  // Round joints hide the gaps between segments.
  for (size_t i = closed ? 0 : 1; i + (closed ? 0 : 1) < pts.size(); ++i) FillCircle(pts[i], width * 0.5f, c);
}

void Renderer2D::DrawCircle(Vector2 center, float radius, float width, Color c) {
  int seg = Segments((radius + width) * PixelScale());
  Color m = Mul(c);
  // Both rings are built here in pixels, so pts_ does not hold local units this time. They sit in
  // buffers that Feather leaves alone, as it writes only verts_ and idx_.
  std::vector<Vector2>& outer = px_;
  std::vector<Vector2>& inner = pts_;
  outer.clear();
  inner.clear();
  for (int i = 0; i < seg; ++i) {
    float a = 2 * Mathf::PI * i / seg;
    Vector2 dir{std::cos(a), std::sin(a)};
    outer.push_back(matrix().Apply(center + dir * (radius + width * 0.5f)));
    inner.push_back(matrix().Apply(center + dir * (radius - width * 0.5f)));
  }
  if (!Visible(outer.data(), outer.size(), 3)) return;
  std::vector<Vertex>& v = fan_;
  v.clear();
  for (int i = 0; i < seg; ++i) {
    v.push_back({outer[i], m, {}});
    v.push_back({inner[i], m, {}});
  }
  idx_.clear();
  for (int i = 0; i < seg; ++i) {
    // Outer points have even indices and inner ones odd, and the last quad wraps to the first
    // pair.
    int a = 2 * i, b = 2 * ((i + 1) % seg);
    idx_.insert(idx_.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  dev_.DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx_.data(), static_cast<int>(idx_.size()), blend_);
  ++drawCalls;
  Feather(outer, m);
  std::reverse(inner.begin(), inner.end());
  Feather(inner, m);
}

// ---------------------------------------------------------------- pictures

void Renderer2D::DrawTexturedQuad(const Bitmap& b, const Rect& uv, const Rect& r, Color tint, bool flipX, bool flipY) {
  Color t = Mul(tint);
  if (t.a <= 0 || r.width == 0 || r.height == 0) return;
  const Matrix2D& m = matrix();
  if (m.AxisAligned()) {
    Vector2 p0 = m.Apply({r.x, r.yMax()}), p1 = m.Apply({r.xMax(), r.y});
    // A mirrored view puts the corners in the wrong order. Swapping them keeps the size positive,
    // and toggling the flip keeps the picture mirrored.
    if (p0.x > p1.x) std::swap(p0.x, p1.x), flipX = !flipX;
    if (p0.y > p1.y) std::swap(p0.y, p1.y), flipY = !flipY;
    Rect src{uv.x * b.width(), uv.y * b.height(), uv.width * b.width(), uv.height * b.height()};
    // Edges snap to whole pixels: pictures at 1:1 stay crisp and the patches of a sliced sprite
    // meet without a seam.
    float x0 = std::round(p0.x), y0 = std::round(p0.y), x1 = std::round(p1.x), y1 = std::round(p1.y);
    // Rounding both edges can stretch a picture by a pixel: 32 source pixels drawn from 10.3 to
    // 42.7 would become 10 to 43, which is 33 wide. When both sizes are within half a pixel of the
    // source, the source size is used.
    if (std::fabs((p1.x - p0.x) - src.width) < 0.5f && std::fabs((p1.y - p0.y) - src.height) < 0.5f) {
      x1 = x0 + src.width, y1 = y0 + src.height;
    }
    // A quad thinner than a pixel can round to nothing, as from 10.1 to 10.4.
    if (x1 <= x0 || y1 <= y0) return;
    Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (!Visible(dst)) return;  // off the output or clipped away: nothing to draw
    ++drawCalls;
    dev_.DrawImage(b, src, dst, t, flipX, flipY, blend_);
    return;
  }
  float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
  // Here the flips are made by swapping texture coordinates; the corners stay in place.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  Vertex v[4] = {{m.Apply({r.x, r.yMax()}), t, {u0, v0}},
                 {m.Apply({r.xMax(), r.yMax()}), t, {u1, v0}},
                 {m.Apply({r.xMax(), r.y}), t, {u1, v1}},
                 {m.Apply({r.x, r.y}), t, {u0, v1}}};
  const Vector2 corners[4] = {v[0].pos, v[1].pos, v[2].pos, v[3].pos};
  if (!Visible(corners, 4, 1)) return;
  ++drawCalls;
  static const int q[6] = {0, 1, 2, 0, 2, 3};
  dev_.DrawTriangles(&b, v, 4, q, 6, blend_);
}

void Renderer2D::DrawTexturedPolygon(const Bitmap& b, const std::vector<Vector2>& local, const std::vector<Vector2>& uv,
                                     Color tint) {
  Color t = Mul(tint);
  // Each point needs its own uv, so lists of different lengths draw nothing.
  if (local.size() < 3 || uv.size() != local.size() || t.a <= 0) return;
  std::vector<Vertex>& v = fan_;
  v.clear();
  for (size_t i = 0; i < local.size(); ++i) v.push_back({matrix().Apply(local[i]), t, uv[i]});
  // One call per triangle: SDL's software renderer drops some textured fans drawn in one call.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
    // The triangles fan out from the first point, so the polygon should be convex.
    Vertex tri[3] = {v[0], v[static_cast<size_t>(i)], v[static_cast<size_t>(i) + 1]};
    dev_.DrawTriangles(&b, tri, 3, nullptr, 0, blend_);
  }
  ++drawCalls;
}

void Renderer2D::DrawSprite(const Sprite& s, Color tint, bool flipX, bool flipY) {
  Vector2 sz = s.size();
  // The pivot is a fraction of the size: a 2 by 1 sprite with pivot (0.5, 0.5) covers -1 to 1
  // across and -0.5 to 0.5 up.
  DrawTexturedQuad(*s.bitmap, {0, 0, 1, 1}, {-s.pivot.x * sz.x, -s.pivot.y * sz.y, sz.x, sz.y}, tint, flipX, flipY);
}

void Renderer2D::DrawSpriteRect(const Sprite& s, const Rect& r, Color tint, bool sliced, float unitsPerPixel) {
  if (!sliced || !s.sliced()) return DrawTexturedQuad(*s.bitmap, {0, 0, 1, 1}, r, tint);
  const float W = static_cast<float>(s.bitmap->width()), Hh = static_cast<float>(s.bitmap->height());
  // Corner sizes in local units are the border in pixels times unitsPerPixel, shrunk when the
  // rect is too small.
  const float k = std::isfinite(unitsPerPixel) && unitsPerPixel > 0 ? unitsPerPixel : 1.f;
  float l = s.border[0] * k, bo = s.border[1] * k, ri = s.border[2] * k, to = s.border[3] * k;
  // Borders of 10 and 10 in a rect 12 wide scale by 0.6 to 6 each, leaving no middle column. The
  // small floor avoids dividing by zero when there are no borders.
  float kx = std::min(1.f, r.width / std::max(1e-6f, l + ri)), ky = std::min(1.f, r.height / std::max(1e-6f, bo + to));
  float xs[4] = {r.x, r.x + l * kx, r.xMax() - ri * kx, r.xMax()};
  float ys[4] = {r.y, r.y + bo * ky, r.yMax() - to * ky, r.yMax()};
  // Texture cuts use the unscaled borders, so a shrunken corner still shows its whole picture.
  float us[4] = {0, s.border[0] / W, 1 - s.border[2] / W, 1};
  float vs[4] = {1, 1 - s.border[1] / Hh, s.border[3] / Hh, 0};  // v runs down the picture, y up the rect
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      // vs falls as j rises, so the patch's upper edge in the picture is vs[j + 1].
      DrawTexturedQuad(*s.bitmap, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]},
                       {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, tint);
    }
}

// ---------------------------------------------------------------- text

const TextLayout& Renderer2D::LayoutFor(std::string_view text, const TextStyle& style, int px, float wrapWidth) {
  // Most texts stay the same from frame to frame: keep the last layouts and lay out only what
  // changed (laying out builds strings and lists).
  auto same = [&](const LayoutEntry& e) {
    // fontSize, wrap and alignment are left out: px and wrapWidth stand for the first two, and
    // DrawText applies the third. A new style field that changes the layout must be compared here,
    // or stale layouts will be returned.
    const TextStyle& t = e.style;
    return e.px == px && e.wrapWidth == wrapWidth && t.bold == style.bold && t.color == style.color &&
           t.richText == style.richText && t.lineSpacing == style.lineSpacing && e.text == text;
  };
  // Counts calls rather than time; the highest stamp marks the latest use.
  ++layoutClock_;
  for (LayoutEntry& e : layouts_)
    if (same(e)) {
      e.lastUsed = layoutClock_;
      return e.layout;
    }
  constexpr size_t kKept = 64;
  LayoutEntry* slot = nullptr;
  if (layouts_.size() < kKept) {
    slot = &layouts_.emplace_back();
  } else {
    // With 64 entries kept, the one unused for longest is overwritten, which is why a returned
    // reference lasts only until the next call.
    slot = &*std::min_element(layouts_.begin(), layouts_.end(),
                              [](const LayoutEntry& a, const LayoutEntry& b) { return a.lastUsed < b.lastUsed; });
  }
  slot->text.assign(text);
  slot->style = style;
  slot->px = px;
  slot->wrapWidth = wrapWidth;
  slot->lastUsed = layoutClock_;
  slot->layout = Fonts::Layout(text, style, px, wrapWidth);
  return slot->layout;
}

Vector2 Renderer2D::MeasureText(std::string_view text, const TextStyle& style, float width) {
  float scale = PixelScale();
  // Uses the same pixel size as DrawText under the same transform, so measured and drawn sizes
  // agree. A zero scale counts as 1, so text can still be measured.
  int px = Fonts::SnapSize(style.fontSize * (scale > 0 ? scale : 1));
  if (px <= 0 || style.fontSize <= 0) return {};
  float unit = style.fontSize / px;
  // The wrap width is passed in layout pixels: with a unit of 0.5, a width of 100 becomes 200.
  // Zero means no wrapping.
  const TextLayout& lay = LayoutFor(text, style, px, style.wrap && width > 0 ? width / unit : 0);
  return {lay.Width() * unit, lay.Height() * unit};
}

Vector2 Renderer2D::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (text.empty() || style.fontSize <= 0) return {};
  float scale = PixelScale();
  if (scale <= 1e-4f) return {};
  int px = Fonts::SnapSize(style.fontSize * scale);
  if (px <= 0) return {};
  float unit = style.fontSize / px;  // local units per layout pixel
  const TextLayout& lay = LayoutFor(text, style, px, style.wrap ? box.width / unit : 0);
  float h = lay.Height() * unit;
  int a = static_cast<int>(style.alignment);
  // Alignment values run row by row, from upper left to lower right: 5 gives row 1 and column 2,
  // middle right.
  int row = a / 3, col = a % 3;
  // `top` is the upper edge of the first line, with y up. Text taller than the box spills over
  // rather than shrinking.
  float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + h * 0.5f : box.y + h;
  for (const auto& piece : lay.pieces) {
    const Bitmap* bmp = Fonts::RunBitmap(piece.text, style.bold, px);
    if (!bmp) continue;
    // Each line is aligned by its own width, so centred lines of different lengths each sit in the
    // middle.
    float lw = lay.lineWidths[static_cast<size_t>(piece.line)] * unit;
    float x0 = col == 0 ? box.x : col == 1 ? box.center().x - lw * 0.5f : box.xMax() - lw;
    float y = top - piece.line * lay.lineHeight * unit;
    Color c = piece.color;
    // A colour from a tag replaces the style's colour but must still fade with it: an opaque tag
    // colour in a style with alpha 0.5 draws at 0.5.
    if (piece.tinted) c.a *= style.color.a;
    float bw = bmp->width() * unit, bh = bmp->height() * unit;
    DrawTexturedQuad(*bmp, {0, 0, 1, 1}, {x0 + piece.x * unit, y - bh, bw, bh}, c);
  }
  return {lay.Width() * unit, h};
}
