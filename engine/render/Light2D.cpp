/*
 * Computes on the CPU the light that reaches a world point, as the light layer would show it, and
 * lists the active lights. LightAt first asks AnyGlobal, then sums the lights in one pass, keeping
 * ambient and spot light apart until the end.
 */
#include "engine/render/Light2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/Drawable.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"

std::vector<Light2D*> Light2D::All() { return ActiveComponents<Light2D>(); }

bool Light2D::AnyGlobal() {
  for (Light2D* l : All())
    if (l->lightType == Type::Global) return true;
  return false;
}

Color Light2D::LightAt(Vector2 p) {
  if (!AnyGlobal()) return Color::white();
  // The light layer's sum: the globals' ambient (clamped), the point lights with their falloff.
  Color ambient{0, 0, 0, 1}, spots{0, 0, 0, 1};
  // With ambient red 0.2 and a white point light of intensity 1 and radii 0.5 and 3, a point 1.75
  // away has falloff 0.5, so red is 0.7.
  for (Light2D* l : All()) {
    if (l->lightType == Type::Global) {
      ambient.r += l->color.r * l->intensity, ambient.g += l->color.g * l->intensity, ambient.b += l->color.b * l->intensity;
      continue;
    }
    // Written as a negation so that a NaN intensity is skipped too.
    if (!(l->intensity > 0)) continue;
    LightSpot s;
    s.innerRadius = std::max(0.f, l->pointLightInnerRadius);
    s.outerRadius = std::max(l->pointLightOuterRadius, s.innerRadius + 1e-3f);
    float k = l->intensity * s.Falloff(Vector2::Distance(p, l->transform().position()));
    spots.r += l->color.r * k, spots.g += l->color.g * k, spots.b += l->color.b * k;
  }
  return {std::min(std::min(ambient.r, 1.f) + spots.r, 1.f), std::min(std::min(ambient.g, 1.f) + spots.g, 1.f),
          std::min(std::min(ambient.b, 1.f) + spots.b, 1.f), 1};
}

void Light2D::DumpState(nlohmann::json& out) const {
  out["type"] = lightType == Type::Global ? "global" : "point";
  out["intensity"] = intensity;
  out["innerRadius"] = pointLightInnerRadius;
  out["outerRadius"] = pointLightOuterRadius;
}
