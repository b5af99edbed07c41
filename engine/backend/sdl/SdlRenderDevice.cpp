#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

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

SDL_Texture* SdlRenderDevice::TextureFor(const Bitmap& b) {
  auto it = textures_.find(b.id());
  if (it != textures_.end() && it->second.version == b.version()) {
    it->second.lastUsed = frame_;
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
  }
  SDL_UpdateTexture(tex, nullptr, b.data(), b.width() * 4);
  textures_[b.id()] = {tex, b.version(), frame_};
  return tex;
}

void SdlRenderDevice::CollectGarbage() {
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
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(mode));
  }
  SDL_RenderGeometry(renderer_, tex, sdlVerts_.data(), n, idx, ni);
}

void SdlRenderDevice::DrawImage(const Bitmap& b, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY,
                                BlendMode mode) {
  SDL_Texture* tex = TextureFor(b);
  if (!tex) return;
  SDL_SetTextureBlendMode(tex, ToSdl(mode));
  SDL_SetTextureColorMod(tex, U8(tint.r), U8(tint.g), U8(tint.b));
  SDL_SetTextureAlphaMod(tex, U8(tint.a));
  SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
             std::max(1, static_cast<int>(std::lround(src.width))), std::max(1, static_cast<int>(std::lround(src.height)))};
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

void SdlRenderDevice::BeginLightLayer(Color ambient) {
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
  inLight_ = true;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, U8(ambient.r), U8(ambient.g), U8(ambient.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::EndLightLayer() {
  if (!inLight_) return;
  inLight_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, light_, nullptr, nullptr);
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

bool SdlRenderDevice::SavePNG(const std::string& path) {
  std::vector<uint32_t> px;
  if (!ReadPixels(px)) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) LogError("render: cannot write '" + path + "': " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}
