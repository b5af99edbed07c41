#pragma once
// An axis-aligned box in the object's local space (it turns and scales with the transform).
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1, 1};  ///< width and height in local units

  BoxCollider2D() {
    shapeFields_ = &size.x;
    shapeFieldCount_ = 2;
  }

  void DumpState(nlohmann::json& out) const override;

 protected:
  const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) override;
  Vector2 ShapeSize() const override { return size; }

 private:
  b2PolygonShape shape_;
};
