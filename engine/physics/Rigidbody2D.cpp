#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddRigidbody(this); }

void Rigidbody2D::OnDisable() {
  if (world_) world_->RemoveRigidbody(this);
}

Vector2 Rigidbody2D::position() const {
  if (body_) {
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  return transform().position();
}

void Rigidbody2D::MovePosition(Vector2 p) {
  Vector3 w = transform().position();
  transform().SetPosition({p.x, p.y, w.z});
}

// A world pose there multiplies by ones and adds zeros, one level after the other: that leaves
// every number as it was, except that a -0 becomes +0 unless all the zeros added are -0; adding
// the zeros' sum once gives the very same bits.
void Rigidbody2D::Pose::NotePlainAbove(const Transform& t) {
  Vector2 zeros{-0.f, -0.f};
  float turns = -0.f;
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    if (!(SameBits(a->localScale.x, 1.f) && SameBits(a->localScale.y, 1.f) && a->localRotation == 0 &&
          a->localPosition.x == 0 && a->localPosition.y == 0)) {
      plainAbove = false;
      return;
    }
    zeros = {zeros.x + a->localPosition.x, zeros.y + a->localPosition.y};
    turns += a->localRotation;
  }
  plainAbove = true;
  zerosAbove = zeros;
  turnZerosAbove = turns;
}

void Rigidbody2D::DumpState(nlohmann::json& out) const {
  out["bodyType"] = bodyType == RigidbodyType2D::Dynamic ? "Dynamic" : bodyType == RigidbodyType2D::Kinematic ? "Kinematic" : "Static";
  Vector2 p = position();
  out["position"] = {p.x, p.y};
  out["velocity"] = {velocity.x, velocity.y};
  out["inWorld"] = body_ != nullptr;
}
