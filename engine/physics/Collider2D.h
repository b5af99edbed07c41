#pragma once
// Base of the 2D colliders. A collider puts one Box2D fixture into the world while it is enabled
// on an active object: on the body of the nearest enabled Rigidbody2D on its object or a parent
// (as a part of that body), or else on a static body of its own that follows its transform.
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
  /// Fills the shape in the body's frame: centre and rotation (degrees) relative to the body,
  /// scale the lossy scale of the collider's transform. Returns the shape to use.
  virtual const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) = 0;
  /// Numbers that change when the shape must be rebuilt (size, radius).
  virtual Vector2 ShapeSize() const = 0;
  /// The same numbers where they live, for the world's cheap per-step check (set by subclasses).
  const float* shapeFields_ = nullptr;
  int shapeFieldCount_ = 1;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  bool ownBody_ = false;
  bool rebuilding_ = false;
  Rigidbody2D* attached_ = nullptr;
  const void* cachedParent_ = nullptr;
  float key_[9] = {};  // shape key: centre, angle, scale, size, trigger
  int cachedLayer_ = -1;
  uint32_t generation_ = 0;
  uint32_t id_ = 0;
  size_t index_ = 0;  // slot in the world's collider list
};
