/*
 * Answers what a UI object inherits from the groups above it by walking from the object to the
 * root on each call, with nothing cached.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/ExactComponent.h"

void CanvasGroup::DumpState(nlohmann::json& out) const {
  out["alpha"] = alpha;
  out["interactable"] = interactable;
  out["blocksRaycasts"] = blocksRaycasts;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  // A null object gives 1; a group of 0.5 inside another of 0.5 gives 0.25.
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    ForEachExact<CanvasGroup>(t->gameObject(), [&a](CanvasGroup& g) {
      if (g.enabled()) a *= g.alpha;
    });
  return a;
}

bool CanvasGroup::Interactable(const GameObject* go) {
  bool locked = false;
  for (const Transform* t = go ? &go->transform() : nullptr; t && !locked; t = t->parent())
    ForEachExact<CanvasGroup>(t->gameObject(), [&locked](CanvasGroup& g) { locked = locked || (g.enabled() && !g.interactable); });
  return !locked;
}
