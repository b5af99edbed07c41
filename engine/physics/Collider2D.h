#pragma once
// Base of the 2D colliders. A collider puts one Box2D fixture into the world while it is enabled
// on an active object: on the body of the nearest enabled Rigidbody2D on its object or a parent
// (as a part of that body), or else on one of the world's static bodies, placed in world space
// and placed again wherever its transform goes.
//
// Triggers (isTrigger) report contacts to the components of the collider's object and of its
// rigidbody's object: OnTriggerEnter2D once, OnTriggerStay2D on every later physics step, and
// OnTriggerExit2D when the overlap ends. Disabling or destroying a collider, its component or its
// object ends its contacts at once, with their exit callbacks raised right there. A contact needs
// a dynamic body on at least one side (a Rigidbody2D set to Dynamic on one of the two objects or a
// parent); two colliders of the same rigidbody never touch.
//
// Size, offset, isTrigger, the object's layer and its transform may be changed at any time; the
// world picks the change up before its next step or query, and a contact that goes on through
// such a change raises no exit and no new enter.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;
class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
  // The world's state first: the fields its per-step check reads (offset, isTrigger and the
  // subclass's size) then end the object together, within one cache line.
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  uint32_t generation_ = 0;
  uint32_t id_ = 0;
  uint32_t ground_ = 0;  // which of the world's static bodies holds it, when onGround_
  size_t index_ = 0;     // slot in the world's collider lists
  bool onGround_ = false;
  bool rebuilding_ = false;

 public:
  Vector2 offset;          ///< shape centre in the object's local space (world units at scale 1)
  bool isTrigger = false;  ///< reports overlaps instead of blocking

  /// The rigidbody this collider is part of; null for a collider on its own static body.
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  /// World-space centre of the shape (as of the last world update).
  Vector2 WorldCenter() const;
  /// True when the world point lies inside the shape.
  bool OverlapPoint(Vector2 point) const;
  /// Ends and restarts after every disable; callbacks holding an older number are stale.
  uint32_t generation() const { return generation_; }

  void OnEnable() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

 protected:
  enum class ShapeKind : uint8_t { Box, Circle };
  explicit Collider2D(ShapeKind kind) : kind_(kind) {}
  /// Fills the shape in the body's frame: centre and rotation (degrees) relative to the body,
  /// scale the lossy scale of the collider's transform. Returns the shape to use.
  virtual const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) = 0;

 private:
  const ShapeKind kind_;
};
