/*
 * Ties a collider's enable and disable to the physics world, answers point and centre queries, and
 * builds the Box2D shapes. The world, body and fixture pointers are only read here; PhysicsWorld,
 * a friend of the class, has access to set them. Each BuildShape refills the collider's one shape
 * member and returns a reference to it, so the next call overwrites the result.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

Vector2 Collider2D::WorldCenter() const {
  // The shape's centre is in the body's frame, hence the trip through the body. Anything but a
  // circle is cast to a polygon, so a new shape kind needs its own branch.
  if (fixture_) {
    const b2Shape* s = fixture_->GetShape();
    b2Vec2 local = s->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(s)->m_p
                                                    : static_cast<const b2PolygonShape*>(s)->m_centroid;
    b2Vec2 w = body_->GetWorldPoint(local);
    return {w.x, w.y};
  }
  return transform().TransformPoint(offset);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  // Syncing first makes the test see transform changes made since the last step.
  if (world_) world_->SyncTransforms();
  return fixture_ && fixture_->TestPoint({point.x, point.y});
}

void Collider2D::DumpState(nlohmann::json& out) const {
  out["isTrigger"] = isTrigger;
  out["offset"] = {offset.x, offset.y};
  out["layer"] = LayerMask::LayerToName(gameObject()->layer);
  out["inWorld"] = fixture_ != nullptr;
  out["attachedRigidbody"] = attached_ ? attached_->gameObject()->name : "";
}

// ---------------------------------------------------------------- shapes

namespace {
// Smallest half extent or radius, so that a zero size or scale still gives a shape with area.
constexpr float kMinExtent = 0.001f;
}

const b2Shape& BoxCollider2D::BuildShape(Vector2 center, float angleDeg, Vector2 scale) {
  // Mirroring scales count by their size: width 2 at scale -3 gives a half extent of 3.
  float hx = std::max(kMinExtent, std::fabs(size.x * scale.x) * 0.5f);
  float hy = std::max(kMinExtent, std::fabs(size.y * scale.y) * 0.5f);
  shape_.SetAsBox(hx, hy, {center.x, center.y}, angleDeg * Mathf::Deg2Rad);
  return shape_;
}

void BoxCollider2D::DumpState(nlohmann::json& out) const {
  Collider2D::DumpState(out);
  out["size"] = {size.x, size.y};
}

// The angle is unused, since a circle looks the same at any rotation. Radius 0.5 at scale (2, -3)
// gives 1.5.
const b2Shape& CircleCollider2D::BuildShape(Vector2 center, float, Vector2 scale) {
  shape_.m_p.Set(center.x, center.y);
  shape_.m_radius = std::max(kMinExtent, std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
  return shape_;
}

void CircleCollider2D::DumpState(nlohmann::json& out) const {
  Collider2D::DumpState(out);
  out["radius"] = radius;
}
