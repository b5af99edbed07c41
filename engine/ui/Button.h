#pragma once
// A tappable widget: onClick fires on a release over the button that pressed it. While held it
// shrinks a little (the press animation) and springs back on release. A button that is not
// interactable (itself or through a CanvasGroup) takes no press: the pointer event goes on to its
// ancestors, and nothing fires.
#include "engine/scene/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

class Graphic;

class Button : public Component, public IPointerHandler {
 public:
  Sink<> onClick{clicked_};
  bool interactable = true;
  float pressedScale = 0.92f;  ///< of the rest scale, while held
  float animationSpeed = 18;   ///< per second, towards the target scale

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  bool HandlesPress() const override { return IsInteractable(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  Signal<> clicked_;
  bool pressed_ = false;
  bool animating_ = false;
  Vector3 restScale_{1, 1, 1};
};
