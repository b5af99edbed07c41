#pragma once
// The narrow interface between the drawing layer and a graphics backend. Everything is in pixels
// of the output, origin top-left, y down. Implementations: the SDL renderer on a window and the
// SDL software renderer on an off-screen surface (engine/backend/); both draw the same frame.
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Matrix2D.h"
#include "engine/scene/Math.h"

enum class BlendMode { Alpha, Add, Multiply };

/// Which renderer a window draws with.
enum class RendererChoice {
  Auto,         ///< the machine's accelerated renderer where it has one, else the software one
  Accelerated,  ///< the accelerated renderer only (no window without one)
  Software,     ///< the software renderer, which draws as headless runs do
};

struct Vertex {
  Vector2 pos;  ///< pixels
  Color color;
  Vector2 uv;   ///< 0..1 across the texture
};

/// A soft circle of light in output pixels: full `color` inside the inner radius, fading with a
/// smoothstep to nothing at the outer radius. `color` is the light's colour times its intensity.
struct LightSpot {
  Vector2 center;
  float innerRadius = 0;
  float outerRadius = 0;
  Color color;
  /// The share of `color` reaching a point `distance` pixels from the centre (0..1).
  float Falloff(float distance) const {
    if (distance <= innerRadius) return 1;
    if (distance >= outerRadius) return 0;
    float t = (distance - innerRadius) / (outerRadius - innerRadius);
    return 1 - t * t * (3 - 2 * t);
  }
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// Starts a frame: re-reads the output size and clears it.
  virtual void BeginFrame(Color clear) = 0;
  /// Shows the frame (a window) or keeps it for ReadPixels (off-screen).
  virtual void Present() = 0;
  /// Triangles; `texture` may be null for vertex colours only.
  virtual void DrawTriangles(const Bitmap* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode mode) = 0;
  /// A convex polygon (pixels) in `color` with the drawing layer's soft edge: full colour up to
  /// half a pixel inside the outline, clear half a pixel outside, blended over the frame. False
  /// when the device leaves it to triangles (the caller then draws the inside and the edge).
  virtual bool FillConvex(const Vector2* /*points*/, int /*count*/, Color /*color*/, BlendMode /*mode*/) { return false; }
  /// An axis-aligned picture: `src` in texture pixels, `dst` in output pixels. The fast path.
  virtual void DrawImage(const Bitmap& texture, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY,
                         BlendMode mode) = 0;
  /// Limits drawing to a rectangle of the output (null: the whole output).
  virtual void SetClip(const Rect* clip) = 0;
  /// Multiplies the light of the world over what is drawn so far: `ambient` everywhere, plus
  /// each spot's colour (clamped to 1 per channel).
  virtual void DrawLightLayer(Color ambient, const LightSpot* spots, int spotCount) = 0;
  /// The current frame as 0xAARRGGBB pixels, rows top to bottom.
  virtual bool ReadPixels(std::vector<uint32_t>& out) = 0;
  virtual bool SavePNG(const std::string& path) = 0;
  /// Drops textures of bitmaps not drawn for a while (text churns).
  virtual void CollectGarbage() {}
};
