#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {
SDL_BlendMode ToSdl(BlendMode m) {
  switch (m) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    default: return SDL_BLENDMODE_BLEND;
  }
}
Uint8 U8(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); }

// Each channel times the tint's, over 255 and truncated, as the software renderer's modulation.
uint32_t Modulate(uint32_t px, uint32_t tint) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t v = ((px >> shift) & 0xff) * ((tint >> shift) & 0xff);
    out |= ((v + 1 + (v >> 8)) >> 8) << shift;
  }
  return out;
}

uint32_t TintBytes(Color c) {
  return static_cast<uint32_t>(U8(c.a)) << 24 | static_cast<uint32_t>(U8(c.r)) << 16 | static_cast<uint32_t>(U8(c.g)) << 8 | U8(c.b);
}

bool Opaque(const uint32_t* px, size_t n) {
  uint32_t all = 0xff000000u;
  for (size_t i = 0; i < n; ++i) all &= px[i];
  return (all >> 24) == 0xff;
}

// An opaque picture drawn untinted over the frame is a plain copy: the same colours as blending
// it, at a fraction of the software renderer's cost (the frame's alpha is never shown).
SDL_BlendMode CopyMode(BlendMode m, bool opaque, Color tint) {
  if (m == BlendMode::Alpha && opaque && U8(tint.r) == 255 && U8(tint.g) == 255 && U8(tint.b) == 255 && U8(tint.a) == 255)
    return SDL_BLENDMODE_NONE;
  return ToSdl(m);
}

bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("render: SDL video failed to start: ") + SDL_GetError());
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindow(const std::string& title, int width, int height) {
  std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
  d->ownsVideo_ = StartVideo();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  {
    // Without a display SDL falls back to its off-screen driver: a "window" nobody can see or close.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string drv = driver ? driver : "";
    if ((drv == "offscreen" || drv == "dummy") && !(asked && drv == asked)) {
      LogError("render: no display to open a window on (SDL chose its '" + drv + "' driver)");
      return nullptr;
    }
  }
  d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!d->window_) {
    LogError(std::string("render: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!d->renderer_) {
    LogError(std::string("render: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  d->RefreshSize();
  return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height) {
  std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
  d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!d->surface_) {
    LogError(std::string("render: cannot create an off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
  if (!d->renderer_) {
    LogError(std::string("render: cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  d->RefreshSize();
  return d;
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : resampled_) SDL_DestroyTexture(t.tex);
  if (light_) SDL_DestroyTexture(light_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderDevice::RefreshSize() {
  if (surface_) {
    w_ = surface_->w, h_ = surface_->h;
  } else if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w_, &h_);
  }
}

void SdlRenderDevice::BeginFrame(Color c) {
  ++frame_;
  RefreshSize();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::Present() {
  if (window_) SDL_RenderPresent(renderer_);
  // The software renderer on a surface draws at once; nothing to flip.
}

SDL_Texture* SdlRenderDevice::TextureFor(const Bitmap& b, bool* opaque) {
  auto it = textures_.find(b.id());
  if (it != textures_.end() && it->second.version == b.version()) {
    it->second.lastUsed = frame_;
    if (opaque) *opaque = it->second.opaque;
    return it->second.tex;
  }
  SDL_Texture* tex = it != textures_.end() ? it->second.tex : nullptr;
  if (tex) {
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    if (w != b.width() || h != b.height()) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  if (!tex) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width(), b.height());
    if (!tex) {
      LogError(std::string("render: cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (!surface_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(tex, nullptr, b.data(), b.width() * 4);
  Tex& t = textures_[b.id()];
  t = {tex, b.version(), frame_, Opaque(b.data(), static_cast<size_t>(b.width()) * b.height())};
  if (opaque) *opaque = t.opaque;
  return tex;
}

SDL_Texture* SdlRenderDevice::ResampledFor(const Bitmap& b, const SDL_Rect& src, int w, int h, bool flipX, bool flipY,
                                          uint32_t tint, bool& opaque) {
  const ResampleKey key{b.id(), src.x, src.y, src.w, src.h, w, h, static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0)), tint};
  auto it = resampled_.find(key);
  if (it != resampled_.end() && it->second.version == b.version()) {
    it->second.lastUsed = frame_;
    opaque = it->second.opaque;
    return it->second.tex;
  }
  if (it == resampled_.end() && resampledCount_[b.id()] >= 48) return nullptr;
  // Premultiplied bilinear samples, several per output pixel when shrinking (a box filter).
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
  const int kx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 4), ky = std::clamp(static_cast<int>(std::ceil(sy)), 1, 4);
  const int bw = b.width(), bh = b.height();
  auto fetch = [&](int x, int y, float* acc, float wgt) {
    x = std::clamp(x, src.x, std::min(bw, src.x + src.w) - 1);
    y = std::clamp(y, src.y, std::min(bh, src.y + src.h) - 1);
    uint32_t p = b.At(x, y);
    float a = ((p >> 24) & 0xff) / 255.f * wgt;
    acc[0] += ((p >> 16) & 0xff) * a, acc[1] += ((p >> 8) & 0xff) * a, acc[2] += (p & 0xff) * a, acc[3] += a;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ky; ++j)
        for (int i = 0; i < kx; ++i) {
          float fx = src.x + (x + (i + 0.5f) / kx) * sx - 0.5f, fy = src.y + (y + (j + 0.5f) / ky) * sy - 0.5f;
          int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
          float tx = fx - x0, ty = fy - y0;
          fetch(x0, y0, acc, (1 - tx) * (1 - ty));
          fetch(x0 + 1, y0, acc, tx * (1 - ty));
          fetch(x0, y0 + 1, acc, (1 - tx) * ty);
          fetch(x0 + 1, y0 + 1, acc, tx * ty);
        }
      float n = static_cast<float>(kx * ky);
      float a = acc[3] / n;
      uint32_t px = 0;
      if (a > 1e-4f) {
        auto c = [&](float v) { return static_cast<uint32_t>(std::clamp(v / acc[3], 0.f, 255.f) + 0.5f); };
        px = (static_cast<uint32_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f) << 24) | (c(acc[0]) << 16) | (c(acc[1]) << 8) | c(acc[2]);
      }
      if (tint != 0xffffffffu) px = Modulate(px, tint);
      int ox = flipX ? w - 1 - x : x, oy = flipY ? h - 1 - y : y;
      out[static_cast<size_t>(oy) * w + ox] = px;
    }
  SDL_Texture* tex = it != resampled_.end() ? it->second.tex : nullptr;
  if (!tex) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++resampledCount_[b.id()];
  }
  SDL_UpdateTexture(tex, nullptr, out.data(), w * 4);
  opaque = Opaque(out.data(), out.size());
  resampled_[key] = {tex, b.id(), b.version(), frame_, opaque};
  return tex;
}

void SdlRenderDevice::CollectGarbage() {
  for (auto it = resampled_.begin(); it != resampled_.end();) {
    if (frame_ - it->second.lastUsed > 300) {
      SDL_DestroyTexture(it->second.tex);
      if (--resampledCount_[it->second.bitmap] <= 0) resampledCount_.erase(it->second.bitmap);
      it = resampled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > 300) {
      SDL_DestroyTexture(it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderDevice::DrawTriangles(const Bitmap* texture, const Vertex* v, int n, const int* idx, int ni, BlendMode mode) {
  if (n <= 0) return;
  SDL_Texture* tex = texture ? TextureFor(*texture) : nullptr;
  if (texture && !tex) return;
  sdlVerts_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    sdlVerts_[i].position = {v[i].pos.x, v[i].pos.y};
    sdlVerts_[i].color = {U8(v[i].color.r), U8(v[i].color.g), U8(v[i].color.b), U8(v[i].color.a)};
    sdlVerts_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
  }
  if (tex) {
    SDL_SetTextureBlendMode(tex, ToSdl(mode));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    // Opaque vertex colours blended are the colours themselves: drawn as a plain fill, which the
    // software renderer does without its per-triangle blending surface.
    bool opaque = mode == BlendMode::Alpha;
    for (int i = 0; i < n && opaque; ++i) opaque = sdlVerts_[i].color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : ToSdl(mode));
  }
  SDL_RenderGeometry(renderer_, tex, sdlVerts_.data(), n, idx, ni);
}

void SdlRenderDevice::DrawImage(const Bitmap& b, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY,
                                BlendMode mode) {
  SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
             std::max(1, static_cast<int>(std::lround(src.width))), std::max(1, static_cast<int>(std::lround(src.height)))};
  if (surface_) {
    int dw = static_cast<int>(std::lround(dst.width)), dh = static_cast<int>(std::lround(dst.height));
    // A tinted picture blended over the frame gets its tint painted into its copy: the software
    // renderer's modulated blend is several times slower than its plain one.
    const uint32_t tintBytes = mode == BlendMode::Alpha ? TintBytes(tint) : 0xffffffffu;
    if ((flipX || flipY || dw != s.w || dh != s.h || tintBytes != 0xffffffffu) && dw > 0 && dh > 0 && dw <= 4096 &&
        dh <= 4096) {
      bool opaque = false;
      if (SDL_Texture* r = ResampledFor(b, s, dw, dh, flipX, flipY, tintBytes, opaque)) {
        const Color t = tintBytes != 0xffffffffu ? Color::white() : tint;
        SDL_SetTextureBlendMode(r, CopyMode(mode, opaque, t));
        SDL_SetTextureColorMod(r, U8(t.r), U8(t.g), U8(t.b));
        SDL_SetTextureAlphaMod(r, U8(t.a));
        SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), dw, dh};
        SDL_RenderCopy(renderer_, r, nullptr, &d);
        return;
      }
    }
  }
  bool opaque = false;
  SDL_Texture* tex = TextureFor(b, &opaque);
  if (!tex) return;
  const bool oneToOne = !flipX && !flipY && dst.width == s.w && dst.height == s.h;
  SDL_SetTextureBlendMode(tex, CopyMode(mode, opaque && oneToOne, tint));
  SDL_SetTextureColorMod(tex, U8(tint.r), U8(tint.g), U8(tint.b));
  SDL_SetTextureAlphaMod(tex, U8(tint.a));
  SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip) SDL_RenderCopyExF(renderer_, tex, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else SDL_RenderCopyF(renderer_, tex, &s, &d);
}

void SdlRenderDevice::SetClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // an empty clip: nothing may draw
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::DrawLightLayer(Color ambient, const LightSpot* given, int count) {
  // A spot with a non-finite or negative value is no light at all (and must not poison its neighbours).
  spots_.clear();
  for (int i = 0; i < count; ++i) {
    const LightSpot& s = given[i];
    if (std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.innerRadius) && s.innerRadius >= 0 &&
        std::isfinite(s.outerRadius) && s.outerRadius > s.innerRadius && std::isfinite(s.color.r) &&
        std::isfinite(s.color.g) && std::isfinite(s.color.b))
      spots_.push_back(s);
  }
  const LightSpot* spots = spots_.data();
  const int n = static_cast<int>(spots_.size());
  if (surface_ && lightOnSurface) return LightSurface(ambient, spots, n);
  // A window: the layer is a target texture, cleared to the ambient light, the spots added as
  // rings of vertex colours, then multiplied over the frame.
  if (!light_ || lightW_ != w_ || lightH_ != h_) {
    if (light_) SDL_DestroyTexture(light_);
    light_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    lightW_ = w_, lightH_ = h_;
    if (!light_) {
      LogError(std::string("render: cannot create the light layer: ") + SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(light_, SDL_BLENDMODE_MOD);
  }
  if (SDL_SetRenderTarget(renderer_, light_) != 0) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, U8(ambient.r), U8(ambient.g), U8(ambient.b), 255);
  SDL_RenderClear(renderer_);
  for (int i = 0; i < n; ++i) DrawSpotMesh(spots[i]);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, light_, nullptr, nullptr);
}

void SdlRenderDevice::DrawSpotMesh(const LightSpot& s) {
  // Rings between the radii follow the falloff; vertex colours blend each ring linearly.
  const int rings = 12, seg = 72;
  meshVerts_.clear();
  meshIdx_.clear();
  auto colorAt = [&](float d) {
    float k = s.Falloff(d);
    return Color{s.color.r * k, s.color.g * k, s.color.b * k, 1};
  };
  meshVerts_.push_back({s.center, colorAt(0), {}});
  for (int r = 0; r <= rings; ++r) {
    float rad = s.innerRadius + (s.outerRadius - s.innerRadius) * static_cast<float>(r) / rings;
    Color c = colorAt(rad);
    for (int k = 0; k < seg; ++k) {
      float a = 2 * Mathf::PI * k / seg;
      meshVerts_.push_back({{s.center.x + std::cos(a) * rad, s.center.y + std::sin(a) * rad}, c, {}});
    }
  }
  for (int k = 0; k < seg; ++k) meshIdx_.insert(meshIdx_.end(), {0, 1 + k, 1 + (k + 1) % seg});
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < seg; ++k) {
      int a = 1 + r * seg + k, b = 1 + r * seg + (k + 1) % seg;
      meshIdx_.insert(meshIdx_.end(), {a, a + seg, b + seg, a, b + seg, b});
    }
  DrawTriangles(nullptr, meshVerts_.data(), static_cast<int>(meshVerts_.size()), meshIdx_.data(),
                static_cast<int>(meshIdx_.size()), BlendMode::Add);
}

namespace {
// Multiplies the bytes of pixels [x0, x1) of a row by those of a row of light pixels (alpha 255
// keeps the frame's alpha): byte * light / 255, truncated as SDL's own modulate blend does (so the
// two light paths give the same picture); exact for every product of two bytes. A plain loop over
// bytes, which the compilers turn into SIMD on any target they know.
[[gnu::always_inline]] inline void MulBytes(uint32_t* row, const uint32_t* light, int x0, int x1) {
  if (x1 <= x0) return;
  auto* out = reinterpret_cast<uint8_t*>(row + x0);
  const auto* by = reinterpret_cast<const uint8_t*>(light + x0);
  const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
  for (size_t i = 0; i < bytes; ++i) {
    // (v + 1) * 257 >> 16 is v / 255 for every such product, and one high-half multiply.
    const uint16_t v1 = static_cast<uint16_t>(out[i] * by[i] + 1);
    out[i] = static_cast<uint8_t>(static_cast<uint32_t>(v1) * 257u >> 16);
  }
}

// Lanes of floats and their compare masks, for a lit row several pixels a step: four (one SSE or
// NEON register), or eight where the rows are built for AVX2.
// They never leave this file, so the note that passing them by value is ABI-dependent does not
// apply (GCC gives it at the end of the file, so it stays off to the end).
#pragma GCC diagnostic ignored "-Wpsabi"
template <int L> struct Lanes;
template <> struct Lanes<4> {
  typedef float F __attribute__((vector_size(16)));
  typedef int32_t I __attribute__((vector_size(16)));
};
template <> struct Lanes<8> {
  typedef float F __attribute__((vector_size(32)));
  typedef int32_t I __attribute__((vector_size(32)));
};
constexpr int kMostLanes = 8;

// Correctly rounded in every lane, as std::sqrt is, so both give the same light.
template <int L>
[[gnu::always_inline]] inline typename Lanes<L>::F Sqrt(typename Lanes<L>::F v) {
#if defined(__SSE__)
  for (int i = 0; i < L; i += 4) {
    typename Lanes<4>::F q;
    std::memcpy(&q, reinterpret_cast<const float*>(&v) + i, sizeof q);
    q = __builtin_ia32_sqrtps(q);
    std::memcpy(reinterpret_cast<float*>(&v) + i, &q, sizeof q);
  }
#else
  for (int i = 0; i < L; ++i) v[i] = std::sqrt(v[i]);
#endif
  return v;
}

// The pixel centres x + 0.5 .. of a step.
template <int L>
[[gnu::always_inline]] inline typename Lanes<L>::F Centres(int x) {
  typename Lanes<L>::F c;
  for (int i = 0; i < L; ++i) c[i] = static_cast<float>(x + i);
  return c + 0.5f;
}

// The share of a spot's light at squared distances d2: 0 beyond its reach, then
// LightSpot::Falloff, lane by lane with the same operations in the same order.
template <int L>
[[gnu::always_inline]] inline typename Lanes<L>::F Share(const LightSpot& s, typename Lanes<L>::F d2, float inner2, float outer2) {
  using F = typename Lanes<L>::F;
  const F d = Sqrt<L>(d2);
  const F t = (d - s.innerRadius) / (s.outerRadius - s.innerRadius);
  const F one = F{} + 1.f, zero = F{};
  F k = one - t * t * (3.f - 2.f * t);
  k = d >= s.outerRadius ? zero : k;
  k = d <= s.innerRadius ? one : k;
  k = d2 <= inner2 ? one : k;
  return d2 >= outer2 ? zero : k;
}

// A summed light to 0..255 in each lane (NaN and negative sums are dark).
template <int L>
[[gnu::always_inline]] inline typename Lanes<L>::I Light8(typename Lanes<L>::F v) {
  using F = typename Lanes<L>::F;
  using I = typename Lanes<L>::I;
  const F one = F{} + 1.f;
  const I l = __builtin_convertvector((v > one ? one : v) * 255.f + 0.5f, I);
  return v > 0.f ? l : I{};
}

// Light pixels of the ambient light plus shares k of one spot's.
template <int L>
[[gnu::always_inline]] inline typename Lanes<L>::I Shade(Color ambient, const LightSpot& s, typename Lanes<L>::F k) {
  return Light8<L>(ambient.r + s.color.r * k) << 16 | Light8<L>(ambient.g + s.color.g * k) << 8 |
         Light8<L>(ambient.b + s.color.b * k) | static_cast<int32_t>(0xff000000u);
}

// The rows of the light pass (see LightSurface), L pixels a step.
template <int L>
[[gnu::always_inline]] inline void LightRowsIn(uint8_t* base, int pitch, int W, int H, Color ambient, const LightSpot* spots, int n,
               const uint32_t* ambRow, std::pair<int, int>* spans, float* lr, size_t stride,
                 uint32_t* lightRow) {
  using F = typename Lanes<L>::F;
  using I = typename Lanes<L>::I;
  float* lg = lr + stride;
  float* lb = lg + stride;
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch);
    const float py = y + 0.5f;
    int x0 = W, x1 = 0;  // columns some spot may reach on this row
    for (int i = 0; i < n; ++i) {
      const LightSpot& s = spots[i];
      float dy = py - s.center.y;
      spans[static_cast<size_t>(i)] = {0, 0};
      if (!(std::fabs(dy) < s.outerRadius)) continue;
      float half = std::sqrt(s.outerRadius * s.outerRadius - dy * dy);
      int a = static_cast<int>(std::clamp(std::floor(s.center.x - half), 0.f, static_cast<float>(W)));
      int b = static_cast<int>(std::clamp(std::ceil(s.center.x + half), 0.f, static_cast<float>(W)));
      spans[static_cast<size_t>(i)] = {a, b};
      x0 = std::min(x0, a);
      x1 = std::max(x1, b);
    }
    if (x0 >= x1) {
      MulBytes(row, ambRow, 0, W);
      continue;
    }
    MulBytes(row, ambRow, 0, x0);
    MulBytes(row, ambRow, x1, W);
    const int x1Step = x0 + (x1 - x0 + L - 1) / L * L;  // whole steps from x0 (inside the row's room)
    uint32_t* light = lightRow;
    int reaching = 0, only = 0;
    for (int i = 0; i < n; ++i)
      if (spans[static_cast<size_t>(i)].second > spans[static_cast<size_t>(i)].first) ++reaching, only = i;
    if (reaching == 1) {
      // One spot on this row (the usual case): its light straight into light pixels, the same
      // sums (ambient plus the spot's share) without the rows of floats.
      const LightSpot& s = spots[only];
      const float dy = py - s.center.y, outer2 = s.outerRadius * s.outerRadius, inner2 = s.innerRadius * s.innerRadius;
      const float dy2 = dy * dy;
      // Whole steps from `from` until `to` is passed (a last step may run into what follows).
      auto lightRun = [&](int from, int to) __attribute__((always_inline)) {
        for (int x = from; x < to; x += L) {
          const F dx = Centres<L>(x) - s.center.x;
          const I px = Shade<L>(ambient, s, Share<L>(s, dx * dx + dy2, inner2, outer2));
          std::memcpy(light + x, &px, sizeof px);
        }
      };
      // Inside the inner radius the share is 1: one light pixel for the whole span, found from
      // the exact test Share makes (its squared distance grows monotonically away from the centre).
      int ia = x0, ib = x0;
      if (dy2 < inner2 && inner2 < outer2) {
        auto inside = [&](int x) {
          const float dx = (static_cast<float>(x) + 0.5f) - s.center.x;
          return dx * dx + dy2 <= inner2;
        };
        const float half = std::sqrt(inner2 - dy2);
        ia = static_cast<int>(std::clamp(std::ceil(s.center.x - half - 0.5f), static_cast<float>(x0), static_cast<float>(x1)));
        ib = static_cast<int>(std::clamp(std::floor(s.center.x + half - 0.5f) + 1, static_cast<float>(ia), static_cast<float>(x1)));
        while (ia < ib && !inside(ia)) ++ia;
        while (ia > x0 && inside(ia - 1)) --ia;
        while (ib > ia && !inside(ib - 1)) --ib;
        while (ib < x1 && inside(ib)) ++ib;
        if (ia == ib) ia = ib = x0;
      }
      if (ia < ib) {
        lightRun(x0, ia);
        const I full = Shade<L>(ambient, s, F{} + 1.f);
        std::fill(light + ia, light + ib, static_cast<uint32_t>(full[0]));
        lightRun(ib, x1);
      } else {
        lightRun(x0, x1);
      }
      MulBytes(row, light, x0, x1);
      continue;
    }
    std::fill(lr + x0, lr + x1Step, ambient.r);
    std::fill(lg + x0, lg + x1Step, ambient.g);
    std::fill(lb + x0, lb + x1Step, ambient.b);
    for (int i = 0; i < n; ++i) {
      const LightSpot& s = spots[i];
      const auto [a, b] = spans[static_cast<size_t>(i)];
      const float dy = py - s.center.y, outer2 = s.outerRadius * s.outerRadius, inner2 = s.innerRadius * s.innerRadius;
      const float dy2 = dy * dy;
      int x = a;
      for (; x + L <= b; x += L) {
        const F dx = Centres<L>(x) - s.center.x;
        const F k = Share<L>(s, dx * dx + dy2, inner2, outer2);
        F r, g, bl;
        std::memcpy(&r, lr + x, sizeof r);
        std::memcpy(&g, lg + x, sizeof g);
        std::memcpy(&bl, lb + x, sizeof bl);
        r += s.color.r * k, g += s.color.g * k, bl += s.color.b * k;
        std::memcpy(lr + x, &r, sizeof r);
        std::memcpy(lg + x, &g, sizeof g);
        std::memcpy(lb + x, &bl, sizeof bl);
      }
      for (; x < b; ++x) {
        float dx = x + 0.5f - s.center.x;
        float d2 = dx * dx + dy2;
        if (d2 >= outer2) continue;
        float k = d2 <= inner2 ? 1.f : s.Falloff(std::sqrt(d2));
        lr[x] += s.color.r * k, lg[x] += s.color.g * k, lb[x] += s.color.b * k;
      }
    }
    // The light as pixels of the frame's own format (alpha 255 keeps the frame's alpha).
    for (int x = x0; x < x1Step; x += L) {
      F r, g, b;
      std::memcpy(&r, lr + x, sizeof r);
      std::memcpy(&g, lg + x, sizeof g);
      std::memcpy(&b, lb + x, sizeof b);
      const I px = Light8<L>(r) << 16 | Light8<L>(g) << 8 | Light8<L>(b) | static_cast<int32_t>(0xff000000u);
      std::memcpy(light + x, &px, sizeof px);
    }
    MulBytes(row, light, x0, x1);
  }
}
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void LightRowsAvx2(uint8_t* base, int pitch, int W, int H, Color ambient, const LightSpot* spots,
                                                  int n, const uint32_t* ambRow, std::pair<int, int>* spans, float* lr,
                                                  size_t stride, uint32_t* lightRow) {
  LightRowsIn<8>(base, pitch, W, H, ambient, spots, n, ambRow, spans, lr, stride, lightRow);
}
#endif

// The same operations in the same order at either width, so the same picture: eight pixels a
// step where the CPU has AVX2, else four.
void LightRows(uint8_t* base, int pitch, int W, int H, Color ambient, const LightSpot* spots, int n,
               const uint32_t* ambRow, std::pair<int, int>* spans, float* lr, size_t stride, uint32_t* lightRow) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return LightRowsAvx2(base, pitch, W, H, ambient, spots, n, ambRow, spans, lr, stride, lightRow);
#endif
  LightRowsIn<4>(base, pitch, W, H, ambient, spots, n, ambRow, spans, lr, stride, lightRow);
}
}  // namespace

void SdlRenderDevice::LightSurface(Color ambient, const LightSpot* spots, int n) {
  // The software renderer draws into our surface: multiply the light over its pixels directly,
  // at each pixel's centre, instead of rasterising a layer and blending it (most of a dark
  // frame's cost). Rows no spot reaches take the ambient light alone. On a lit row the light is
  // summed into a row of floats spot by spot, each over its own reach only and in the order the
  // spots come (the same sums as adding them pixel by pixel), eight pixels a step; the sums become
  // a row of light pixels, and the frame's bytes are multiplied by theirs.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const int W = surface_->w, H = surface_->h;
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  const uint32_t amb = 0xff000000u | static_cast<uint32_t>(U8(ambient.r)) << 16 | static_cast<uint32_t>(U8(ambient.g)) << 8 | U8(ambient.b);
  const size_t stride = static_cast<size_t>(W) + kMostLanes;  // room for a last whole step
  if (rowLight_.size() < stride * 3) rowLight_.resize(stride * 3);
  if (rowPixels_.size() < stride) rowPixels_.resize(stride);
  if (rowAmbient_.size() != static_cast<size_t>(W) || (W > 0 && rowAmbient_[0] != amb)) rowAmbient_.assign(static_cast<size_t>(W), amb);
  const uint32_t* ambRow = rowAmbient_.data();
  if (spotSpan_.size() < static_cast<size_t>(n)) spotSpan_.resize(static_cast<size_t>(n));
  LightRows(base, surface_->pitch, W, H, ambient, spots, n, ambRow, spotSpan_.data(), rowLight_.data(), stride, rowPixels_.data());
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

bool SdlRenderDevice::ReadPixels(std::vector<uint32_t>& out) {
  out.assign(static_cast<size_t>(w_) * h_, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w_ * 4) != 0) {
    LogError(std::string("render: cannot read the frame: ") + SDL_GetError());
    return false;
  }
  for (auto& p : out) p |= 0xff000000u;  // the frame is opaque
  return true;
}

namespace {
// An SDL stream that appends what is written to a string: the picture is encoded in memory and
// then written with every error checked (SDL_image's own file stream reports no failed write).
Sint64 SizeOf(SDL_RWops*) { return -1; }
Sint64 SeekNowhere(SDL_RWops*, Sint64, int) { return -1; }
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t Append(SDL_RWops* rw, const void* p, size_t size, size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
  return n;
}
int CloseStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool SdlRenderDevice::SavePNG(const std::string& path) {
  std::vector<uint32_t> px;
  if (!ReadPixels(px)) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  std::string png;
  SDL_RWops* rw = SDL_AllocRW();
  bool ok = rw != nullptr;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SizeOf;
    rw->seek = SeekNowhere;
    rw->read = ReadNothing;
    rw->write = Append;
    rw->close = CloseStream;
    rw->hidden.unknown.data1 = &png;
    ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    if (!ok) LogError("render: cannot encode '" + path + "': " + IMG_GetError());
  }
  SDL_FreeSurface(s);
  return ok && Files::Write(path, png);
}
