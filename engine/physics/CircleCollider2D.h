#pragma once
// A circle in the object's local space; a non-uniform scale uses its larger axis.
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider2D.h"

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  ///< local units

  CircleCollider2D() { shapeFields_ = &radius; }

  void DumpState(nlohmann::json& out) const override;

 protected:
  const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) override;
  Vector2 ShapeSize() const override { return {radius, 0}; }

 private:
  b2CircleShape shape_;
};
