#pragma once
// Base of the visible UI widgets (Image, Text): a colour, a raycast-target flag and the object's
// RectTransform. Graphics are drawn by their canvas in hierarchy order (later siblings on top);
// the event system hit-tests those with raycastTarget set.
#include "engine/render/Drawable.h"
#include "engine/scene/Math.h"
#include "engine/ui/RectTransform.h"

class Graphic : public Drawable {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void Awake() override;
  RectTransform* rectTransform() const;
  /// True when the screen point is inside the rect.
  virtual bool Raycast(Vector2 screen) const;

  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
};
