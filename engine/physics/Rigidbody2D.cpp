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

void Rigidbody2D::DumpState(nlohmann::json& out) const {
  out["bodyType"] = bodyType == RigidbodyType2D::Dynamic ? "Dynamic" : bodyType == RigidbodyType2D::Kinematic ? "Kinematic" : "Static";
  Vector2 p = position();
  out["position"] = {p.x, p.y};
  out["velocity"] = {velocity.x, velocity.y};
  out["inWorld"] = body_ != nullptr;
}
