#pragma once
// RenderDevice on an SDL_Renderer: a window drawn by the machine's accelerated renderer or by
// SDL's software one (RendererChoice), or (headless) the software renderer on an off-screen
// surface. All draw the same frame through the same code, except where the software renderer
// draws on the CPU: pictures it would scale, flip or tint are drawn from filtered copies, and the
// light is multiplied straight into the frame's pixels, where an accelerated window blends a
// layer texture over the frame (the same picture within a few levels). Textures are made from
// Bitmaps on first use and re-uploaded when they change.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/LightRaster.h"
#include "engine/render/PictureRaster.h"
#include "engine/render/ShapeRaster.h"
#include "engine/render/RenderDevice.h"

class SdlRenderDevice final : public RenderDevice {
 public:
  /// A resizable window drawn by the renderer `choice` asks for; null (and a log line) when SDL
  /// cannot open one.
  static std::unique_ptr<SdlRenderDevice> CreateWindow(const std::string& title, int width, int height,
                                                       RendererChoice choice = RendererChoice::Auto);
  /// The software renderer drawing into an off-screen surface of this size.
  static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height);
  ~SdlRenderDevice() override;

  int width() const override { return w_; }
  int height() const override { return h_; }
  void BeginFrame(Color clear) override;
  void Present() override;
  void DrawTriangles(const Bitmap* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     BlendMode mode) override;
  void DrawImage(const Bitmap& texture, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY,
                 BlendMode mode) override;
  /// Drawn by the software renderer, blended shapes go straight into the frame (ShapeRaster).
  bool FillConvex(const Vector2* points, int count, Color color, BlendMode mode) override;
  void SetClip(const Rect* clip) override;
  void DrawLightLayer(Color ambient, const LightSpot* spots, int spotCount) override;
  bool ReadPixels(std::vector<uint32_t>& out) override;
  bool SavePNG(const std::string& path) override;
  void CollectGarbage() override;

  /// Drawn by the software renderer (off-screen, or a window that asked for it or has no other),
  /// the light is multiplied straight into the frame's pixels; false sends it through a layer
  /// texture as an accelerated window does (the same picture within a few levels; for tests).
  bool lightOnSurface = true;
  /// Likewise the shapes of FillConvex; false leaves them to SDL's triangles (for tests).
  bool shapesOnSurface = true;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  /// True when SDL's software renderer draws the frame.
  bool software() const { return software_; }

 private:
  SdlRenderDevice() = default;
  /// `opaque`, when given, tells whether every pixel of the bitmap is opaque.
  SDL_Texture* TextureFor(const Bitmap& b, bool* opaque = nullptr);
  /// A copy of part of `b` resampled to w×h (and flipped) for the software renderer, whose own
  /// scaled and flipped blits are slow and unfiltered; null when the bitmap has too many sizes
  /// in use (a scale being tweened), so the caller falls back to SDL's scaling. `tint` (ARGB
  /// bytes, 0xffffffff for none) is multiplied into the copy's pixels.
  SDL_Texture* ResampledFor(const Bitmap& b, const SDL_Rect& src, int w, int h, bool flipX, bool flipY, uint32_t tint,
                            bool& opaque);
  /// The copy ResampledFor would make (tint painted in), sampled and blended straight into the
  /// software renderer's frame as it would blend the copy; false when there is no such frame.
  bool DrawSampled(const Bitmap& b, const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, uint32_t tint);
  void RefreshSize();
  void DrawSpotMesh(const LightSpot& s);
  /// The software renderer's frame in memory when the light can be multiplied into it, else null.
  SDL_Surface* SoftwareFrame() const;
  void LightSurface(SDL_Surface* frame, Color ambient, const LightSpot* spots, int spotCount);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // off-screen target
  bool software_ = false;
  SDL_Texture* light_ = nullptr;
  int lightW_ = 0, lightH_ = 0;
  bool ownsVideo_ = false;
  int w_ = 0, h_ = 0;
  int64_t frame_ = 0;
  struct Tex {
    SDL_Texture* tex;
    uint32_t version;
    int64_t lastUsed;
    bool opaque;
  };
  std::unordered_map<uint64_t, Tex> textures_;
  struct ResampleKey {
    uint64_t bitmap;
    int x, y, w, h;    // source rectangle
    int outW, outH;
    uint8_t flips;     // 1: x, 2: y
    uint32_t tint;     // painted in (ARGB bytes), 0xffffffff for none
    bool operator==(const ResampleKey&) const = default;
  };
  struct ResampleKeyHash {
    size_t operator()(const ResampleKey& k) const {
      uint64_t h = k.bitmap * 0x9e3779b97f4a7c15ull;
      for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, static_cast<int>(k.flips), static_cast<int>(k.tint)})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  struct Resampled {
    SDL_Texture* tex;
    uint64_t bitmap;
    uint32_t version;
    int64_t lastUsed;
    bool opaque;
  };
  std::unordered_map<ResampleKey, Resampled, ResampleKeyHash> resampled_;
  std::unordered_map<uint64_t, int> resampledCount_;
  PictureSampler sampler_;
  std::vector<uint32_t> sampledRow_;
  std::vector<SDL_Vertex> sdlVerts_;
  std::vector<LightSpot> spots_;
  std::vector<Vertex> meshVerts_;
  std::vector<int> meshIdx_;
  LightRaster lightRaster_;
  SDL_Rect clip_{0, 0, 0, 0};
  bool clipped_ = false;
};
