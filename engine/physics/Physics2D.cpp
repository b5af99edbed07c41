/*
 * Answers ray, point and shape queries by syncing the PhysicsWorld's transforms and then handing
 * Box2D's broadphase a small callback object. Box2D proposes fixtures by bounding box; the
 * callback filters them through Accepts, runs the exact shape test and keeps the Collider2D found
 * in the fixture's user data. The layer matrix below is separate global state: queries ignore it,
 * while PhysicsWorld reads it through CollisionMask when deciding which contacts may form.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_circle_shape.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace {

// Bit b of row a is set while layers a and b collide. Writers keep the matrix symmetric, so a
// contact filter may look up either collider's row. It is global and outlives a world.
uint32_t gMatrix[Layers::kCount] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
};

Collider2D* ColliderOf(const b2Fixture* f) { return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

// The layer is read from the object itself, so a layer change counts at once, even while a
// QueryBatch holds back syncing.
bool Accepts(const b2Fixture* f, int mask) {
  Collider2D* c = ColliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
  return LayerMask(mask).Contains(c->gameObject()->layer);
}

// Every accepted fixture whose shape overlaps `shape` placed at `xf`; stops at the first when asked.
class OverlapQuery final : public b2QueryCallback {
 public:
  OverlapQuery(const b2Shape& shape, const b2Transform& xf, int mask, bool firstOnly, std::vector<Collider2D*>* out)
      : shape_(shape), xf_(xf), mask_(mask), firstOnly_(firstOnly), out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_)) return true;
    // The broadphase reports padded boxes, so a fixture may arrive here without touching the
    // shape. Returning true moves on to the next; false ends the query.
    if (!b2TestOverlap(&shape_, 0, f->GetShape(), 0, xf_, f->GetBody()->GetTransform())) return true;
    Collider2D* c = ColliderOf(f);
    if (!first) first = c;
    if (out_) out_->push_back(c);
    return !firstOnly_;
  }
  Collider2D* first = nullptr;

 private:
  const b2Shape& shape_;
  b2Transform xf_;
  int mask_;
  bool firstOnly_;
  std::vector<Collider2D*>* out_;
};

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, int mask) : p_(p), mask_(mask) {}
  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_) || !f->TestPoint(p_)) return true;
    hit = ColliderOf(f);
    return false;
  }
  Collider2D* hit = nullptr;

 private:
  b2Vec2 p_;
  int mask_;
};

class RayQuery final : public b2RayCastCallback {
 public:
  explicit RayQuery(int mask) : mask_(mask) {}
  // The return value steers Box2D: -1 ignores the fixture, a fraction clips the ray there.
  // Fixtures come in no particular order: after a hit at 0.6 the ray is cut to 0.6, and a later
  // one at 0.3 replaces it.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, mask_)) return -1;  // look through it
    if (hit && fraction >= best) return best;
    hit = ColliderOf(f);
    best = fraction;
    p = point;
    n = normal;
    return fraction;
  }
  Collider2D* hit = nullptr;
  float best = 1;
  b2Vec2 p, n;

 private:
  int mask_;
};

// Returns the first match reported, not the nearest; `out`, when given, collects the matches too.
Collider2D* Overlap(const b2Shape& shape, const b2Transform& xf, int mask, bool firstOnly, std::vector<Collider2D*>* out) {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  w->SyncTransforms();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  OverlapQuery q(shape, xf, mask, firstOnly, out);
  w->world().QueryAABB(&q, box);
  return q.first;
}

b2PolygonShape Box(Vector2 size) {
  b2PolygonShape s;
  // A negative size would reverse the corner order and a zero one would give a degenerate polygon.
  // Size (-2, 0) becomes half extents 1 and 0.0005.
  s.SetAsBox(std::max(0.0005f, std::fabs(size.x) * 0.5f), std::max(0.0005f, std::fabs(size.y) * 0.5f), {0, 0}, 0);
  s.m_radius = 0;  // exact box: a query must not reach past its edges
  return s;
}

}  // namespace

namespace Physics2D {

// The first hold syncs, later ones only count, so batches may nest. Transforms moved during the
// hold stay unseen by queries until the last batch ends.
QueryBatch::QueryBatch() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->HoldSync(true);
}
QueryBatch::~QueryBatch() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->HoldSync(false);
}

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return hit;
  w->SyncTransforms();
  Vector2 dir = direction.normalized();
  // Box2D's ray cast does not report a shape that contains the start point, hence this separate
  // test. It precedes the length checks, so even a zero-length ray hits here, with distance and
  // fraction left at 0.
  if (queriesStartInColliders) {
    PointQuery pq({origin.x, origin.y}, layerMask);
    b2AABB box;
    box.lowerBound.Set(origin.x - 1e-4f, origin.y - 1e-4f);
    box.upperBound.Set(origin.x + 1e-4f, origin.y + 1e-4f);
    w->world().QueryAABB(&pq, box);
    if (pq.hit) {
      hit.collider = pq.hit;
      hit.point = origin;
      hit.normal = -dir;
      return hit;
    }
  }
  if (!std::isfinite(distance)) distance = kInfinity;
  distance = std::min(distance, kInfinity);
  // Box2D asserts that a ray has a length above zero.
  if (distance <= 0 || dir.sqrMagnitude() == 0) return hit;
  RayQuery rq(layerMask);
  b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * distance, origin.y + dir.y * distance);
  w->world().RayCast(&rq, p1, p2);
  if (!rq.hit) return hit;
  hit.collider = rq.hit;
  hit.point = {rq.p.x, rq.p.y};
  hit.normal = {rq.n.x, rq.n.y};
  hit.fraction = rq.best;
  // The fraction is of the clamped length: 0.25 of a ray of 10 gives 2.5.
  hit.distance = rq.best * distance;
  return hit;
}

Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  b2PolygonShape s = Box(size);
  b2Transform xf({center.x, center.y}, b2Rot(angle * Mathf::Deg2Rad));
  return Overlap(s, xf, layerMask, true, nullptr);
}

// A collider has one fixture at a time, so it is listed once at most.
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  b2PolygonShape s = Box(size);
  b2Transform xf({center.x, center.y}, b2Rot(angle * Mathf::Deg2Rad));
  Overlap(s, xf, layerMask, false, &out);
  return out;
}

Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask) {
  b2CircleShape s;
  s.m_radius = std::max(0.0005f, std::fabs(radius));
  b2Transform xf({center.x, center.y}, b2Rot(0));
  return Overlap(s, xf, layerMask, true, nullptr);
}

// The tiny box only finds candidates; TestPoint decides.
Collider2D* OverlapPoint(Vector2 point, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  w->SyncTransforms();
  PointQuery pq({point.x, point.y}, layerMask);
  b2AABB box;
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  w->world().QueryAABB(&pq, box);
  return pq.hit;
}

// Ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. Layers out of range change nothing.
void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
  if (ignore) {
    gMatrix[a] &= ~(1u << b);
    gMatrix[b] &= ~(1u << a);
  } else {
    gMatrix[a] |= 1u << b;
    gMatrix[b] |= 1u << a;
  }
  // Box2D does not filter existing contacts again unless asked to.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RefilterAll();
}

bool GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return !((gMatrix[a] >> b) & 1u);
}

// A layer out of range collides with everything, matching the false that GetIgnoreLayerCollision
// gives for it.
uint32_t CollisionMask(int layer) { return layer >= 0 && layer < Layers::kCount ? gMatrix[layer] : ~0u; }

void ResetLayerCollisions() {
  for (auto& m : gMatrix) m = ~0u;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RefilterAll();
}

}  // namespace Physics2D
