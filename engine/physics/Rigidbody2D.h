#pragma once
// A Box2D body for its object. The game positions characters by writing their transforms: before
// each step the body is placed where the transform says; after it, a dynamic body's resolved
// position (pushed out of the solid colliders it overlaps) is written back to the transform.
// A kinematic body follows its transform and is never pushed.
#include "engine/physics/TransformNote.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class b2Body;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
 public:
  /// Applies from the next enable; change it while disabled (or before the object is active).
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Collisions do not turn the body (top-down characters); false lets the solver rotate it.
  bool freezeRotation = true;
  /// Velocity the body keeps during each step, in world units per second; transform writes come on top.
  Vector2 velocity;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  /// World position of the body (after the last step or query).
  Vector2 position() const;
  /// Moves the object to a world position (the same as writing its transform).
  void MovePosition(Vector2 p);

  void OnEnable() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool hasSolid_ = false;  // some fixture of the body is not a trigger
  // The object's world pose as the body last took it.
  struct Pose {
    Vector2 position;
    float rotation = 0;  // degrees
    Vector2 scale{1, 1};
    TransformNote transform;  // what it was taken from
  };
  Pose pose_;
  size_t index_ = 0;  // slot in the world's body list
};
