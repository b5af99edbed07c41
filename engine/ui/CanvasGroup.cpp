#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

void CanvasGroup::DumpState(nlohmann::json& out) const {
  out["alpha"] = alpha;
  out["interactable"] = interactable;
  out["blocksRaycasts"] = blocksRaycasts;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::Interactable(const GameObject* go) {
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}
