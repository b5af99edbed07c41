/*
 * Draws one sprite about its pivot, at its natural size or stretched to a given one, with flips
 * made by a mirroring transform around the draw call.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer2D.h"

void SpriteRenderer::SetSprite(std::string_view name) { sprite = Sprites::Get(name); }

void SpriteRenderer::Draw(Renderer2D& ctx) {
  if (!sprite || color.a <= 0) return;
  // Both sides must be non-zero to stretch: a size of (2, 0) falls through to the natural size
  // below.
  if (size.x != 0 && size.y != 0) {
    Rect r{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
    // A flip mirrors about the pivot, as scale -1 would.
    if (flipX || flipY) ctx.PushTransform(Matrix2D::Scale(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f));
    // Borders are pixels of the picture: in the world they measure by its pixels-per-unit.
    const float unitsPerPixel = sprite->pixelsPerUnit > 0 ? 1 / sprite->pixelsPerUnit : 1.f;
    // At 128 pixels per unit a 16-pixel border measures 16 / 128 = 0.125 world units.
    ctx.DrawSpriteRect(*sprite, r, color, sprite->sliced(), unitsPerPixel);
    if (flipX || flipY) ctx.PopTransform();
    return;
  }
  if (flipX || flipY) ctx.PushTransform(Matrix2D::Scale(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f));
  ctx.DrawSprite(*sprite, color);
  if (flipX || flipY) ctx.PopTransform();
}

void SpriteRenderer::DumpState(nlohmann::json& out) const {
  out["sprite"] = sprite ? sprite->name : "";
  out["sortingOrder"] = sortingOrder;
  out["sortingLayer"] = sortingLayer;
  out["color"] = {color.r, color.g, color.b, color.a};
  out["flipX"] = flipX;
}
