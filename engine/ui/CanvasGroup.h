#pragma once
// Fades and locks a whole UI subtree: alpha multiplies through nested groups; interactable false
// makes the buttons and fields below it ignore the pointer; blocksRaycasts false lets the pointer
// pass through to what lies beneath.
#include "engine/scene/Component.h"

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
  void DumpState(nlohmann::json& out) const override;

  /// Product of the enabled groups' alpha from this object up to the root.
  static float EffectiveAlpha(const GameObject* go);
  /// False when an enabled group on the object or an ancestor is not interactable.
  static bool Interactable(const GameObject* go);
};
