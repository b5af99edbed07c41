#pragma once
// Queries against the physics world of the current engine, as game code calls them. They see
// every transform change made so far (the world updates itself before answering) and may be
// called from anywhere on the main thread, trigger callbacks included. Without a world (no
// collider was ever enabled) every query answers "nothing".
#include <cstdint>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/scene/Math.h"

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;     ///< where the ray meets the shape (the origin when it starts inside one)
  Vector2 normal;    ///< surface normal at the hit
  float distance = 0;  ///< from the origin, world units
  float fraction = 0;  ///< distance / ray length
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
/// Rays and overlap queries see trigger colliders too (true) or solid ones only (false).
inline bool queriesHitTriggers = true;
/// A ray that starts inside a collider hits it at distance 0.
inline bool queriesStartInColliders = true;
constexpr float kInfinity = 1e5f;

/// Within its lifetime the world is brought up to date once, not before every query: for many
/// queries in a row over a scene that does not change meanwhile (a graph scan).
class QueryBatch {
 public:
  QueryBatch();
  ~QueryBatch();
  QueryBatch(const QueryBatch&) = delete;
  QueryBatch& operator=(const QueryBatch&) = delete;
};

/// First collider on the masked layers along the ray, or an empty hit.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity, int layerMask = Layers::AllLayers);
/// Some collider on the masked layers overlapping the box (size in world units, angle in degrees).
Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = Layers::AllLayers);
Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = Layers::AllLayers);
Collider2D* OverlapPoint(Vector2 point, int layerMask = Layers::AllLayers);
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask = Layers::AllLayers);

/// Layer collision matrix: colliders on two ignored layers neither block nor trigger each other.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
/// Mask of the layers that collide with `layer`.
uint32_t CollisionMask(int layer);
/// Every pair collides again (tests use it to start clean).
void ResetLayerCollisions();
}  // namespace Physics2D
