/*
 * Eases the local scale towards a pressed or rest size in Update, from the pointer down that
 * starts it until the scale settles back at rest.
 */
#include "engine/ui/Button.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

bool Button::IsInteractable() const { return interactable && CanvasGroup::Interactable(gameObject()); }

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  // A new press during the spring back keeps the earlier rest scale; reading the half-shrunk one
  // would shrink the button for good.
  if (!animating_) restScale_ = transform().localScale;
  pressed_ = true;
  animating_ = true;
}

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) clicked_.Invoke();
}

void Button::Update() {
  if (!animating_) return;
  Vector3 target = pressed_ ? restScale_ * pressedScale : restScale_;
  // Frame-rate independent: at speed 18, a 1/60 s step closes about 26% of the gap.
  float k = 1 - std::exp(-animationSpeed * Time::unscaledDeltaTime);
  Vector3& s = transform().localScale;
  s = s + (target - s) * k;
  if (!pressed_ && (s - target).magnitude() < 1e-3f) {
    s = restScale_;
    animating_ = false;
  }
}

void Button::OnDisable() {
  if (animating_) transform().localScale = restScale_;
  pressed_ = animating_ = false;
}

void Button::DumpState(nlohmann::json& out) const {
  out["interactable"] = interactable;
  out["pressed"] = pressed_;
}
