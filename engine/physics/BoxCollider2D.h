#pragma once
// An axis-aligned box in the object's local space (it turns and scales with the transform).
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1, 1};  ///< width and height in local units

  BoxCollider2D() : Collider2D(ShapeKind::Box) {}

  void DumpState(nlohmann::json& out) const override;

 protected:
  const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) override;

 private:
  b2PolygonShape shape_;
};
