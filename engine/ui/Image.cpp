/*
 * Draws the sprite or a flat colour into the widget's rect. The rect is first narrowed to the
 * sprite's proportions if asked; Simple and Sliced images are then drawn whole, while Filled ones
 * cut the geometry and the texture coordinates by the same fraction, so the picture is uncovered
 * rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Renderer2D.h"

void Image::Draw(Renderer2D& ctx) {
  if (color.a <= 0) return;
  Rect r = rectTransform()->rect();
  // A filled image without a sprite still needs a bitmap to take its texture from.
  const Sprite* s = sprite ? sprite : Sprites::Get("white");
  if (preserveAspect && sprite) {
    float sa = static_cast<float>(s->bitmap->width()) / s->bitmap->height(), ra = r.width / std::max(r.height, 1e-4f);
    Vector2 c = r.center();
    // A sprite wider in proportion than the rect keeps the full width and is centred vertically:
    // 2:1 in a 100x100 rect gives 100x50.
    if (sa > ra) r = {r.x, c.y - r.width / sa * 0.5f, r.width, r.width / sa};
    else r = {c.x - r.height * sa * 0.5f, r.y, r.height * sa, r.height};
  }
  if (type != Type::Filled) {
    if (!sprite) ctx.FillRect(r, color);
    else ctx.DrawSpriteRect(*s, r, color, type == Type::Sliced);
    return;
  }
  float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * f;
    float x = fillOrigin == 1 ? r.xMax() - w : r.x;
    // Filling from the right shows the right-hand part of the picture: at f 0.25, u starts at 0.75
    // and spans 0.25.
    float u0 = fillOrigin == 1 ? 1 - f : 0;
    ctx.DrawTexturedQuad(*s->bitmap, {u0, 0, f, 1}, {x, r.y, w, r.height}, color);
  } else if (fillMethod == FillMethod::Vertical) {
    float h = r.height * f;
    float y = fillOrigin == 1 ? r.yMax() - h : r.y;
    float v0 = fillOrigin == 1 ? 0 : 1 - f;  // v runs down the picture
    ctx.DrawTexturedQuad(*s->bitmap, {0, v0, 1, f}, {r.x, y, r.width, h}, color);
  } else {
    // A fan from the centre, sweeping from the top by f of a turn.
    Vector2 c = r.center();
    std::vector<Vector2> pts{c};
    int steps = std::max(2, static_cast<int>(std::ceil(64 * f)));
    // Angles grow anticlockwise from the right with y up, so 90 degrees is the top and a clockwise
    // fill needs a negative sweep.
    float start = 90.f * Mathf::Deg2Rad, sweep = 2 * Mathf::PI * f * (fillClockwise ? -1.f : 1.f);
    float half = std::max(r.width, r.height);
    for (int i = 0; i <= steps; ++i) {
      float a = start + sweep * i / steps;
      Vector2 d{std::cos(a), std::sin(a)};
      // Project the ray onto the rect's edge.
      float tx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : 1e9f;
      float ty = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : 1e9f;
      // The ray leaves the rect at whichever side it meets first; 1e9 rules out a side it runs
      // parallel to.
      float t = std::min(std::min(tx, ty), half * 2);
      pts.push_back(c + d * t);
    }
    std::vector<Vector2> uv;
    for (auto p : pts) uv.push_back({(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height});
    ctx.DrawTexturedPolygon(*s->bitmap, pts, uv, color);
  }
}

void Image::DumpState(nlohmann::json& out) const {
  out["sprite"] = sprite ? sprite->name : "";
  out["color"] = {color.r, color.g, color.b, color.a};
  if (type == Type::Filled) out["fillAmount"] = fillAmount;
}
