/*
 * Each draw has the SkeletonAnimation on the same object refill parts_, already sorted for
 * drawing, then paints the visible parts as vector shapes, each inside its own pushed transform.
 */
#include "engine/render/SkeletonRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/render/Matrix2D.h"
#include "engine/render/Renderer2D.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"

void SkeletonRenderer::Draw(Renderer2D& ctx) {
  auto* anim = GetComponent<SkeletonAnimation>();
  if (!anim) return;
  anim->CurrentParts(parts_);
  for (const RigDrawPart& p : parts_) {
    // Parts are skipped before the push, so every push below still meets its pop.
    if (!p.part || p.color.a <= 0) continue;
    ctx.PushTransform(Matrix2D::TRS(p.position, p.rotation, p.scale));
    const RigPart& part = *p.part;
    switch (part.shape) {
      case RigShape::Circle:
        // Drawn centred on the part's origin: a size of 40 by 20 gives radii 20 and 10.
        ctx.FillEllipse({0, 0}, part.size.x / 2, part.size.y / 2, p.color);
        break;
      case RigShape::RoundedRect:
        ctx.FillRoundedRect(Rect(-part.size.x / 2, -part.size.y / 2, part.size.x, part.size.y), part.corner, p.color);
        break;
      case RigShape::Polygon:
        if (part.points.size() >= 3) ctx.FillPolygon(part.points, p.color);
        break;
    }
    ctx.PopTransform();
  }
}

void SkeletonRenderer::DumpState(nlohmann::json& out) const {
  out["sortingLayer"] = sortingLayer;
  out["sortingOrder"] = sortingOrder;
}
