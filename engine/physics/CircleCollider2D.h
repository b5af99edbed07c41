#pragma once
// A circle in the object's local space; a non-uniform scale uses its larger axis.
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider2D.h"

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  ///< local units

  CircleCollider2D() : Collider2D(ShapeKind::Circle) {}

  void DumpState(nlohmann::json& out) const override;

 protected:
  const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) override;

 private:
  b2CircleShape shape_;
};
