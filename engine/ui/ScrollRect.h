#pragma once
// A scroll view: dragging the pointer moves `content` inside `viewport` (the object's own rect when
// unset), kept within bounds, with a little inertia after release. The normalised position is 0
// when the content's left (bottom) edge meets the viewport's, 1 at the other end. A destroyed content
// leaves the view idle (position 0, no drag); a destroyed viewport falls back to the own rect.
#include "engine/render/Matrix2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Math.h"
#include "engine/scene/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class ScrollRect : public Component, public IPointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< share of the speed left after one second
  Vector2 velocity;                 ///< canvas units per second
  Sink<Vector2> onValueChanged{valueChanged_};

  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void StopMovement() { velocity = {}; }

  bool HandlesDrag() const override { return content != nullptr; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  RectTransform* View() const;
  /// Content and view bounds in the viewport's local space.
  void Bounds(Rect& view, Rect& contentRect) const;
  /// Moves the content by a delta in viewport space.
  void MoveContent(Vector2 delta);
  void Clamp();
  Signal<Vector2> valueChanged_;
  bool dragging_ = false;
};
