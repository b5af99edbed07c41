#pragma once
// The drawing layer every room draws through: anti-aliased shapes, sprites, textured quads and
// text, in the local space of a transform stack, onto any RenderDevice.
//
//   ctx.PushTransform(Matrix2D::Of(transform()));      // draw in this object's local units
//   ctx.FillCircle({0, 0.4f}, 0.3f, Color::Hex(0xffd2a6));
//   ctx.FillRoundedRect({-0.3f, -0.4f, 0.6f, 0.7f}, 0.15f, bodyColor);
//   ctx.PopTransform();
//
// Local space is y up (world units or canvas units); the base view takes it to device pixels.
// Shapes get a one-pixel feathered edge, so they stay smooth at any scale. `alpha` multiplies
// everything drawn (canvas groups and tinted rigs use it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

class Renderer2D {
 public:
  explicit Renderer2D(RenderDevice& device) : dev_(device) {}
  RenderDevice& device() { return dev_; }

  /// Base transform from local space to pixels; clears the stack.
  void SetView(const Matrix2D& view);
  void PushTransform(const Matrix2D& m);
  void PopTransform();
  const Matrix2D& matrix() const { return stack_.back(); }
  /// Multiplies the alpha of everything drawn until the matching PopAlpha.
  void PushAlpha(float a);
  void PopAlpha();
  float alpha() const { return alpha_.back(); }
  /// Limits drawing to a local rectangle (intersected with the current clip); nests.
  void PushClip(const Rect& local);
  void PopClip();
  void SetBlend(BlendMode m) { blend_ = m; }

  void FillRect(const Rect& r, Color c);
  void FillRoundedRect(const Rect& r, float radius, Color c);
  void FillCircle(Vector2 center, float radius, Color c);
  void FillEllipse(Vector2 center, float rx, float ry, Color c, float rotationDegrees = 0);
  /// A simple polygon (convex or not), points in order.
  void FillPolygon(const std::vector<Vector2>& points, Color c);
  void DrawLine(Vector2 a, Vector2 b, float width, Color c);
  void DrawPolyline(const std::vector<Vector2>& points, float width, Color c, bool closed = false);
  /// A ring of `width` centred on the circle of `radius`.
  void DrawCircle(Vector2 center, float radius, float width, Color c);

  /// The sprite at its pivot at the local origin, its world size from pixels-per-unit.
  void DrawSprite(const Sprite& s, Color tint = Color::white(), bool flipX = false, bool flipY = false);
  /// The sprite stretched over a local rectangle; sliced sprites keep their corners, each
  /// `unitsPerPixel` local units per pixel of border (1 on a canvas; 1/pixelsPerUnit in the world).
  void DrawSpriteRect(const Sprite& s, const Rect& r, Color tint = Color::white(), bool sliced = false,
                      float unitsPerPixel = 1);
  /// A part of a bitmap (uv 0..1 rectangle, v down) over a local rectangle.
  void DrawTexturedQuad(const Bitmap& b, const Rect& uv, const Rect& local, Color tint, bool flipX = false, bool flipY = false);

  /// A textured polygon (no feathered edge): local points with their uv (0..1, v down).
  void DrawTexturedPolygon(const Bitmap& b, const std::vector<Vector2>& local, const std::vector<Vector2>& uv, Color tint);

  /// Text inside a local box with the style's alignment; returns the size used (local units).
  Vector2 DrawText(std::string_view text, const Rect& box, const TextStyle& style);
  /// Size the text would take in a box `width` wide (<= 0: unbounded).
  Vector2 MeasureText(std::string_view text, const TextStyle& style, float width = 0);

  /// Pixels per local unit of the current transform (mean of the two axes).
  float PixelScale() const;
  /// Counts of this frame's device calls (for benchmarks and tests).
  int drawCalls = 0;

 private:
  void FillConvexPixels(const std::vector<Vector2>& px, Color c);
  void FillPixels(const std::vector<Vector2>& px, Color c);
  void Feather(const std::vector<Vector2>& px, Color c);
  /// The points in pixels, in a buffer reused by the next call.
  const std::vector<Vector2>& ToPixels(const Vector2* local, size_t n);
  /// Whether a box of pixels (or the bounds of points, grown by `margin`) meets the output and
  /// the current clip; what it does not meet is skipped before it reaches the device.
  bool Visible(const Rect& px) const;
  bool Visible(const Vector2* px, size_t n, float margin) const;
  /// Fonts::Layout, kept for the texts drawn lately; valid until the next call.
  const TextLayout& LayoutFor(std::string_view text, const TextStyle& style, int px, float wrapWidth);
  Color Mul(Color c) const { return {c.r, c.g, c.b, c.a * alpha_.back()}; }

  RenderDevice& dev_;
  std::vector<Matrix2D> stack_{Matrix2D{}};
  std::vector<float> alpha_{1.f};
  std::vector<Rect> clips_;
  BlendMode blend_ = BlendMode::Alpha;
  // Working buffers of the shapes, kept so that drawing allocates nothing once warm.
  std::vector<Vector2> pts_;  // outline in local units
  std::vector<Vector2> px_;   // outline in pixels
  std::vector<Vertex> fan_;   // a shape's inside
  std::vector<int> rest_;     // ear clipping's remaining corners
  std::vector<Vertex> verts_; // a feather
  std::vector<int> idx_;
  struct LayoutEntry {
    std::string text;
    TextStyle style;
    int px = 0;
    float wrapWidth = 0;
    uint64_t lastUsed = 0;
    TextLayout layout;
  };
  std::vector<LayoutEntry> layouts_;
  uint64_t layoutClock_ = 0;
};
