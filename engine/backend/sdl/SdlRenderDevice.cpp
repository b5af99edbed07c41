/*
 * Draws bitmaps, triangles, convex shapes and a light layer through an SDL_Renderer that targets a
 * window or a surface in memory. BeginFrame advances the frame counter, re-reads the output size
 * and clears; draw calls then take their textures from a cache keyed by bitmap id, and Present
 * shows a window's result. Under SDL's software renderer, scaled, flipped or tinted pictures come
 * from a second cache of resampled copies, and some drawing writes the frame's pixels directly,
 * after flushing what SDL has queued so that the drawing order holds. CollectGarbage drops cache
 * entries by the frame they were last used in.
 */
#include "engine/backend/sdl/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {
// Modes other than Add and Multiply, Alpha among them, become ordinary alpha blending.
SDL_BlendMode ToSdl(BlendMode m) {
  switch (m) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    default: return SDL_BLENDMODE_BLEND;
  }
}
Uint8 U8(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); }

// Packs the tint with alpha in the top byte, the layout of an ARGB8888 pixel: red at half alpha
// becomes 0x80ff0000. Opaque white gives 0xffffffff, which DrawImage treats as no tint.
uint32_t TintBytes(Color c) {
  return static_cast<uint32_t>(U8(c.a)) << 24 | static_cast<uint32_t>(U8(c.r)) << 16 | static_cast<uint32_t>(U8(c.g)) << 8 | U8(c.b);
}

// ANDs the alpha bytes together, so one translucent pixel is enough to fail: 0xff and 0xfe leave
// 0xfe. No pixels at all count as opaque.
bool Opaque(const uint32_t* px, size_t n) {
  uint32_t all = 0xff000000u;
  for (size_t i = 0; i < n; ++i) all &= px[i];
  return (all >> 24) == 0xff;
}

// An opaque picture drawn untinted over the frame is a plain copy: the same colours as blending
// it, at a fraction of the software renderer's cost (the frame's alpha is never shown).
SDL_BlendMode CopyMode(BlendMode m, bool opaque, Color tint) {
  // The tint is compared after rounding to bytes, so 0.999 (254.7, rounded to 255) still counts as
  // white.
  if (m == BlendMode::Alpha && opaque && U8(tint.r) == 255 && U8(tint.g) == 255 && U8(tint.b) == 255 && U8(tint.a) == 255)
    return SDL_BLENDMODE_NONE;
  return ToSdl(m);
}

// True only when this call started the subsystem, which is what obliges the device to shut it
// down. False covers both "already running" and "failed"; CreateWindow tells them apart by asking
// SDL_WasInit again.
bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("render: SDL video failed to start: ") + SDL_GetError());
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindow(const std::string& title, int width, int height,
                                                              RendererChoice choice) {
  // Held by the unique_ptr from the start, so each early return below runs the destructor, which
  // releases whatever has been created so far.
  std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
  d->ownsVideo_ = StartVideo();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  {
    // Without a display SDL falls back to its off-screen driver: a "window" nobody can see or close.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver named in the environment is accepted even if it shows nothing, which lets a
    // headless run open its "window" on purpose.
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
  // Auto tries the accelerated renderer here and falls back to the software one below; Accelerated
  // gives up if this fails; Software skips the attempt.
  if (choice != RendererChoice::Software)
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!d->renderer_ && choice == RendererChoice::Accelerated) {
    LogError(std::string("render: no accelerated renderer here: ") + SDL_GetError());
    return nullptr;
  }
  // Asked for, the software renderer draws into the window's plain framebuffer, never through a
  // GL texture SDL might otherwise put under it.
  if (choice == RendererChoice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!d->renderer_) {
    LogError(std::string("render: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  // Taken from the renderer SDL really made, not from `choice`, because Auto may have ended up
  // with the software one. The direct pixel routes depend on this flag.
  d->software_ = SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  Log(std::string("render: the window draws with SDL's '") + (info.name ? info.name : "?") + "' renderer");
  // SDL reads this hint when a texture is created, so it has to be set before the first one is
  // made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Gives width() and height() real values before the first BeginFrame.
  d->RefreshSize();
  return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height) {
  std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
  // Sizes below one are raised to 1, and the format is one that SoftwareFrame accepts, so the
  // direct pixel routes work off-screen.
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
  d->software_ = true;
  d->RefreshSize();
  return d;
}

// The order matters: textures belong to the renderer, and the renderer draws into the surface or
// window, so each goes before what it depends on. The video subsystem is last, and only if this
// device started it.
SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : resampled_) SDL_DestroyTexture(t.tex);
  if (light_) SDL_DestroyTexture(light_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window is measured in output pixels, which on a high-DPI display can exceed the size it was
// opened with.
void SdlRenderDevice::RefreshSize() {
  if (surface_) {
    w_ = surface_->w, h_ = surface_->h;
  } else if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w_, &h_);
  }
}

void SdlRenderDevice::BeginFrame(Color c) {
  // This counter is the clock of both texture caches: lookups stamp it into lastUsed and
  // CollectGarbage measures age against it.
  ++frame_;
  RefreshSize();
  // clipped_ mirrors SDL's clip for the code that writes pixels itself, so the two are reset
  // together and no clip carries over from the previous frame.
  clipped_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::Present() {
  if (window_) SDL_RenderPresent(renderer_);
  // The software renderer on a surface draws at once; nothing to flip.
}

// Returns the cached texture while the bitmap's version matches. A changed bitmap is uploaded
// again into the same texture if its size is unchanged; a new size needs a new texture, since SDL
// textures cannot be resized. The cache keeps ownership of the result.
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
    if (!software_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(tex, nullptr, b.data(), b.width() * 4);
  Tex& t = textures_[b.id()];
  // Opacity is worked out once per upload and stored, so a cache hit never has to walk the pixels.
  t = {tex, b.version(), frame_, Opaque(b.data(), static_cast<size_t>(b.width()) * b.height())};
  if (opaque) *opaque = t.opaque;
  return tex;
}

SDL_Texture* SdlRenderDevice::ResampledFor(const Bitmap& b, const SDL_Rect& src, int w, int h, bool flipX, bool flipY,
                                          uint32_t tint, bool& opaque) {
  // The version is left out of the key: a changed bitmap finds its old entry and refills that
  // texture, which fits because the output size is part of the key. Both flips together give the
  // flag value 3.
  const ResampleKey key{b.id(), src.x, src.y, src.w, src.h, w, h, static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0)), tint};
  auto it = resampled_.find(key);
  if (it != resampled_.end() && it->second.version == b.version()) {
    it->second.lastUsed = frame_;
    opaque = it->second.opaque;
    return it->second.tex;
  }
  // A bitmap may hold 48 copies at once. Only a new key is refused; an existing entry can still be
  // refreshed at the limit.
  if (it == resampled_.end() && resampledCount_[b.id()] >= 48) return nullptr;
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  sampler_.Begin(b, src.x, src.y, src.w, src.h, w, h);
  // A vertical flip is done by where the row is written: with h = 4, sampled row 0 lands in row 3.
  // The horizontal flip and the tint are left to the sampler.
  for (int y = 0; y < h; ++y) sampler_.Row(y, flipX, tint, out.data() + static_cast<size_t>(flipY ? h - 1 - y : y) * w);
  SDL_Texture* tex = it != resampled_.end() ? it->second.tex : nullptr;
  if (!tex) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Counted only when a texture is created, not when one is refilled, so the count matches the
    // live entries that CollectGarbage subtracts.
    ++resampledCount_[b.id()];
  }
  SDL_UpdateTexture(tex, nullptr, out.data(), w * 4);
  // Measured on the finished copy, so a translucent tint painted into an opaque bitmap rules out
  // the plain copy.
  opaque = Opaque(out.data(), out.size());
  resampled_[key] = {tex, b.id(), b.version(), frame_, opaque};
  return tex;
}

// Entries unused for more than 300 frames go: one last used in frame 100 survives a call in frame
// 400 and is dropped in frame 401.
void SdlRenderDevice::CollectGarbage() {
  for (auto it = resampled_.begin(); it != resampled_.end();) {
    if (frame_ - it->second.lastUsed > 300) {
      SDL_DestroyTexture(it->second.tex);
      // Has to precede the erase, which would invalidate the entry it reads the bitmap id from.
      // Freed places let ResampledFor cache new sizes of that bitmap again.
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
  // A texture that could not be made means nothing is drawn, rather than the triangles appearing
  // as untextured fills.
  if (texture && !tex) return;
  sdlVerts_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    sdlVerts_[i].position = {v[i].pos.x, v[i].pos.y};
    sdlVerts_[i].color = {U8(v[i].color.r), U8(v[i].color.g), U8(v[i].color.b), U8(v[i].color.a)};
    sdlVerts_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
  }
  if (tex) {
    // The texture is shared with DrawImage, which leaves its own blend mode and tint on it, so all
    // three settings are put back here.
    SDL_SetTextureBlendMode(tex, ToSdl(mode));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    // Opaque vertex colours blended are the colours themselves: drawn as a plain fill, which the
    // software renderer does without its per-triangle blending surface.
    bool opaque = mode == BlendMode::Alpha;
    // One vertex with alpha below 255 is enough to keep blending on.
    for (int i = 0; i < n && opaque; ++i) opaque = sdlVerts_[i].color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : ToSdl(mode));
  }
  SDL_RenderGeometry(renderer_, tex, sdlVerts_.data(), n, idx, ni);
}

// Picks one of three routes. Under the software renderer, a picture that is scaled, flipped or
// tinted uses a cached copy; if none can be had and the mode is Alpha, it is sampled into the
// frame; everything else goes through the bitmap's own texture.
void SdlRenderDevice::DrawImage(const Bitmap& b, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY,
                                BlendMode mode) {
  // The source is at least one pixel each way: a width of 0.3 rounds to 0 and is raised to 1.
  SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
             std::max(1, static_cast<int>(std::lround(src.width))), std::max(1, static_cast<int>(std::lround(src.height)))};
  if (software_) {
    int dw = static_cast<int>(std::lround(dst.width)), dh = static_cast<int>(std::lround(dst.height));
    // A tinted picture blended over the frame gets its tint painted into its copy: the software
    // renderer's modulated blend is several times slower than its plain one.
    const uint32_t tintBytes = mode == BlendMode::Alpha ? TintBytes(tint) : 0xffffffffu;
    // An untinted, unflipped picture at its own size gains nothing from a copy. The 4096 limit
    // bounds a single copy to 64 MiB (4096 x 4096 x 4 bytes).
    if ((flipX || flipY || dw != s.w || dh != s.h || tintBytes != 0xffffffffu) && dw > 0 && dh > 0 && dw <= 4096 &&
        dh <= 4096) {
      bool opaque = false;
      const SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), dw, dh};
      if (SDL_Texture* r = ResampledFor(b, s, dw, dh, flipX, flipY, tintBytes, opaque)) {
        // A tint already painted into the copy must not be applied twice, so the modulation
        // becomes white.
        const Color t = tintBytes != 0xffffffffu ? Color::white() : tint;
        SDL_SetTextureBlendMode(r, CopyMode(mode, opaque, t));
        SDL_SetTextureColorMod(r, U8(t.r), U8(t.g), U8(t.b));
        SDL_SetTextureAlphaMod(r, U8(t.a));
        SDL_RenderCopy(renderer_, r, nullptr, &d);
        return;
      }
      // A picture with too many sizes or tints in use (a scale or a colour being tweened) is
      // sampled straight into the frame, the same pixels a cached copy would give.
      if (mode == BlendMode::Alpha && DrawSampled(b, s, d, flipX, flipY, tintBytes)) return;
    }
  }
  bool opaque = false;
  SDL_Texture* tex = TextureFor(b, &opaque);
  if (!tex) return;
  // Scaled or flipped drawing keeps blending even for an opaque bitmap. The comparison is exact: a
  // 64-pixel source drawn 64.5 wide is not one to one.
  const bool oneToOne = !flipX && !flipY && dst.width == s.w && dst.height == s.h;
  SDL_SetTextureBlendMode(tex, CopyMode(mode, opaque && oneToOne, tint));
  SDL_SetTextureColorMod(tex, U8(tint.r), U8(tint.g), U8(tint.b));
  SDL_SetTextureAlphaMod(tex, U8(tint.a));
  // Keeps fractional positions, where the cached-copy route rounds to whole pixels.
  SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip) SDL_RenderCopyExF(renderer_, tex, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else SDL_RenderCopyF(renderer_, tex, &s, &d);
}

// False means the frame could not be reached and the caller must draw another way. A picture
// wholly outside the frame or clip returns true, since there is nothing left to draw.
bool SdlRenderDevice::DrawSampled(const Bitmap& b, const SDL_Rect& src, const SDL_Rect& d, bool flipX, bool flipY,
                                  uint32_t tint) {
  SDL_Surface* frame = SoftwareFrame();
  if (!frame) return false;
  // Cuts the destination to the frame: with d.x = -10 and d.w = 50, columns 0 to 39 are drawn, and
  // the first 10 sampled pixels are skipped when blending.
  int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0), x1 = std::min(d.x + d.w, frame->w), y1 = std::min(d.y + d.h, frame->h);
  if (clipped_) x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y), x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
  if (x0 >= x1 || y0 >= y1) return true;
  // Queued SDL drawing must reach the surface first, or it would later land on top of these
  // pixels.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
  // Set up for the whole destination, not its visible part, so clipping does not change which
  // source pixels are sampled.
  sampler_.Begin(b, src.x, src.y, src.w, src.h, d.w, d.h);
  sampledRow_.resize(static_cast<size_t>(d.w));
  for (int y = y0; y < y1; ++y) {
    const int row = y - d.y;
    // With d.h = 10 and a vertical flip, the top row of the destination takes sampler row 9.
    sampler_.Row(flipY ? d.h - 1 - row : row, flipX, tint, sampledRow_.data());
    // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
    // pixels.
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch);
    PictureRaster::BlendRow(out + x0, sampledRow_.data() + (x0 - d.x), x1 - x0);
  }
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

// Null lifts the clip. A fractional rectangle grows outward to whole pixels: 1.2 to 5.5 becomes 1
// to 6, five wide. The result goes both to SDL and to clip_, which the direct pixel routes read.
void SdlRenderDevice::SetClip(const Rect* clip) {
  clipped_ = clip != nullptr;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  // The direct routes respect this too: its right edge at -9 leaves DrawSampled with x0 >= x1.
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // an empty clip: nothing may draw
  clip_ = r;
  SDL_RenderSetClipRect(renderer_, &r);
}

// Writes the shape straight into the software renderer's frame. False tells the caller the shape
// was not drawn here: another mode, the switch turned off, no reachable frame, or a refusal by
// ShapeRaster.
bool SdlRenderDevice::FillConvex(const Vector2* points, int count, Color color, BlendMode mode) {
  if (!shapesOnSurface || mode != BlendMode::Alpha) return false;
  SDL_Surface* frame = SoftwareFrame();
  if (!frame) return false;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under the shape
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
  PixelFrame f;
  f.pixels = static_cast<uint32_t*>(frame->pixels);
  f.pitch = frame->pitch;
  f.width = frame->w;
  f.height = frame->h;
  f.clipX1 = f.width, f.clipY1 = f.height;
  if (clipped_) f.clipX0 = clip_.x, f.clipY0 = clip_.y, f.clipX1 = clip_.x + clip_.w, f.clipY1 = clip_.y + clip_.h;
  // Kept in a variable so that the surface is unlocked whatever the outcome.
  const bool drawn = ShapeRaster::FillConvex(f, points, count, color);
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return drawn;
}

void SdlRenderDevice::DrawLightLayer(Color ambient, const LightSpot* given, int count) {
  // A spot with a non-finite or negative value is no light at all (and must not poison its neighbours).
  spots_.clear();
  for (int i = 0; i < count; ++i) {
    const LightSpot& s = given[i];
    // The outer radius must exceed the inner one, so a spot with both at 5 is dropped as well.
    if (std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.innerRadius) && s.innerRadius >= 0 &&
        std::isfinite(s.outerRadius) && s.outerRadius > s.innerRadius && std::isfinite(s.color.r) &&
        std::isfinite(s.color.g) && std::isfinite(s.color.b))
      spots_.push_back(s);
  }
  const LightSpot* spots = spots_.data();
  const int n = static_cast<int>(spots_.size());
  // When the frame cannot be reached in memory, control falls through to the layer texture, even
  // under the software renderer.
  if (lightOnSurface)
    if (SDL_Surface* frame = SoftwareFrame()) return LightSurface(frame, ambient, spots, n);
  // An accelerated window: the layer is a target texture, cleared to the ambient light, the spots
  // added as rings of vertex colours, then multiplied over the frame.
  if (!light_ || lightW_ != w_ || lightH_ != h_) {
    if (light_) SDL_DestroyTexture(light_);
    light_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    lightW_ = w_, lightH_ = h_;
    if (!light_) {
      LogError(std::string("render: cannot create the light layer: ") + SDL_GetError());
      return;
    }
    // Modulating multiplies the frame by the layer: 255 leaves a channel alone, 128 roughly halves
    // it.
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
  // On this route a clip set earlier is gone, and clipped_ has to say so too, or direct drawing
  // would still obey it.
  clipped_ = false;
  SDL_RenderCopy(renderer_, light_, nullptr, nullptr);
}

// Builds a fan around the centre out to the inner radius, then 12 bands out to the outer one: 1 +
// 13 x 72 = 937 vertices and 5400 indices. The buffers are members, so their memory is reused from
// spot to spot.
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
    // Runs from the inner to the outer radius inclusive: for 20 and 80 the step is 5, so r = 3
    // gives 35.
    float rad = s.innerRadius + (s.outerRadius - s.innerRadius) * static_cast<float>(r) / rings;
    Color c = colorAt(rad);
    for (int k = 0; k < seg; ++k) {
      float a = 2 * Mathf::PI * k / seg;
      meshVerts_.push_back({{s.center.x + std::cos(a) * rad, s.center.y + std::sin(a) * rad}, c, {}});
    }
  }
  // The remainder closes the circle: k = 71 joins vertex 72 back to vertex 1.
  for (int k = 0; k < seg; ++k) meshIdx_.insert(meshIdx_.end(), {0, 1 + k, 1 + (k + 1) % seg});
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < seg; ++k) {
      // Vertex 0 is the centre, hence the 1. For r = 1, k = 71, a is 144 and b wraps to 73; adding
      // seg reaches the same angle on the next ring, and two triangles fill the gap.
      int a = 1 + r * seg + k, b = 1 + r * seg + (k + 1) % seg;
      meshIdx_.insert(meshIdx_.end(), {a, a + seg, b + seg, a, b + seg, b});
    }
  // Added, so overlapping spots sum on top of the ambient colour and saturate at full brightness.
  DrawTriangles(nullptr, meshVerts_.data(), static_cast<int>(meshVerts_.size()), meshIdx_.data(),
                static_cast<int>(meshIdx_.size()), BlendMode::Add);
}

SDL_Surface* SdlRenderDevice::SoftwareFrame() const {
  if (!software_) return nullptr;
  // A software window draws into the window's own surface.
  SDL_Surface* frame = surface_ ? surface_ : SDL_GetWindowSurface(window_);
  if (!frame || !frame->format) return nullptr;
  // Four bytes a pixel, blue first: the byte order the light rows multiply (any fourth byte is kept).
  const Uint32 f = frame->format->format;
  return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? frame : nullptr;
}

void SdlRenderDevice::LightSurface(SDL_Surface* frame, Color ambient, const LightSpot* spots, int n) {
  // The software renderer draws into a surface in memory: the light is multiplied over its pixels
  // directly (LightRaster) instead of rasterising a layer and blending it, most of a dark frame's
  // cost.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return;
  lightRaster_.Multiply(static_cast<uint32_t*>(frame->pixels), frame->pitch, frame->w, frame->h, ambient, spots, n);
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
}

// Fills `out` with w_ x h_ tightly packed ARGB pixels. For a window this belongs before Present,
// since SDL leaves the back buffer undefined afterwards.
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
// Failing here marks the stream as unseekable, so an encoder can only write forward, which is all
// Append supports.
Sint64 SeekNowhere(SDL_RWops*, Sint64, int) { return -1; }
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
// SDL's write callback reports objects, not bytes, so success returns n; a smaller number would
// signal an error.
size_t Append(SDL_RWops* rw, const void* p, size_t size, size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
  return n;
}
// Frees only the stream structure; the string it points to belongs to SavePNG.
int CloseStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool SdlRenderDevice::SavePNG(const std::string& path) {
  const SdlImageApi* img = SdlLibraries::Image();
  if (!img) return false;
  std::vector<uint32_t> px;
  if (!ReadPixels(px)) return false;
  // The surface borrows the pixels without copying them, so px must outlive it.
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
    // The last argument makes SDL_image close the stream, which runs CloseStream and frees rw; it
    // must not be touched afterwards.
    ok = img->SavePNG_RW(s, rw, 1) == 0;
    if (!ok) LogError("render: cannot encode '" + path + "': " + SDL_GetError());
  }
  SDL_FreeSurface(s);
  // The file is written only after a complete encode, so a failed one leaves the path untouched.
  return ok && Files::Write(path, png);
}
