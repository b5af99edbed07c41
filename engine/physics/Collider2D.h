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

#include "engine/physics/TransformNote.h"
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
  enum class ShapeKind : uint8_t { Box, Circle };
  explicit Collider2D(ShapeKind kind) : kind_(kind) {}
  /// Fills the shape in the body's frame: centre and rotation (degrees) relative to the body,
  /// scale the lossy scale of the collider's transform. Returns the shape to use.
  virtual const b2Shape& BuildShape(Vector2 center, float angleDeg, Vector2 scale) = 0;

 private:
  friend class PhysicsWorld;
  // What the fixture was last built or placed from; a difference sends the collider through the
  // world's full update (moved, refiltered or rebuilt).
  struct Placement {
    Vector2 center;          // shape centre: body-local on a rigidbody, world on its own body
    float angle = 0;         // degrees, in the same frame
    Vector2 scale;           // lossy scale of the transform
    Vector2 offset;          // the offset field
    Vector2 size;            // box size, or radius and 0
    bool trigger = false;
    bool ridesOwnObject = false;  // part of the rigidbody on its own object: moves with it
    int layer = 0;           // the object's layer as filtered
    TransformNote transform;    // the transform as last placed
    uint64_t lineageStamp = 0;  // the transform's, for finding its rigidbody again
  };
  const ShapeKind kind_;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  bool ownBody_ = false;
  bool rebuilding_ = false;
  Rigidbody2D* attached_ = nullptr;
  Placement placed_;
  uint32_t generation_ = 0;
  uint32_t id_ = 0;
  size_t index_ = 0;  // slot in the world's collider list
};
