#include "engine/render/Light2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/Drawable.h"
#include "engine/scene/GameObject.h"

std::vector<Light2D*> Light2D::All() { return ActiveComponents<Light2D>(); }

bool Light2D::AnyGlobal() {
  for (Light2D* l : All())
    if (l->lightType == Type::Global) return true;
  return false;
}

Color Light2D::LightAt(Vector2 p) {
  if (!AnyGlobal()) return Color::white();
  Color sum{0, 0, 0, 1};
  // Same sum as the light layer: globals flat, points with a smooth falloff, clamped to 1.
  for (Light2D* l : All()) {
    float k = 0;
    if (l->lightType == Type::Global) {
      k = l->intensity;
    } else {
      float d = Vector2::Distance(p, l->transform().position());
      float in = l->pointLightInnerRadius, out = std::max(l->pointLightOuterRadius, in + 1e-4f);
      float t = Mathf::Clamp01((d - in) / (out - in));
      k = l->intensity * (1 - t * t * (3 - 2 * t));
    }
    sum.r += l->color.r * k, sum.g += l->color.g * k, sum.b += l->color.b * k;
  }
  return {std::min(sum.r, 1.f), std::min(sum.g, 1.f), std::min(sum.b, 1.f), 1};
}

void Light2D::DumpState(nlohmann::json& out) const {
  out["type"] = lightType == Type::Global ? "global" : "point";
  out["intensity"] = intensity;
  out["innerRadius"] = pointLightInnerRadius;
  out["outerRadius"] = pointLightOuterRadius;
}
