/*
 * Drawing and layout get their rect through RectOf, which adds a missing RectTransform; the hit
 * test only looks for one and misses without it.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ExactComponent.h"

void Graphic::Awake() { RectOf(gameObject()); }

RectTransform* Graphic::rectTransform() const { return RectOf(gameObject()); }

bool Graphic::Raycast(Vector2 screen) const {
  RectTransform* rt = ExactComponent<RectTransform>(gameObject());
  return rt && rt->ContainsScreenPoint(screen);
}
