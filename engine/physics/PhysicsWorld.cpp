#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace {

// A transform's world pose, as the physics needs it.
struct Pose {
  Vector2 position;
  float rotation;  // degrees
  Vector2 scale;
};

// The rest of the walk up from the first rotated level (rare in a map), out of line so that the
// common walk keeps its numbers in registers.
[[gnu::noinline]] Pose WorldPoseFrom(Pose p, const Transform* a) {
  for (; a; a = a->parent()) {
    float x = p.position.x * a->localScale.x, y = p.position.y * a->localScale.y;
    if (a->localRotation != 0) {
      float r = a->localRotation * Mathf::Deg2Rad;
      float c = std::cos(r), s = std::sin(r);
      float rx = x * c - y * s, ry = x * s + y * c;
      x = rx;
      y = ry;
    }
    p.position = {x + a->localPosition.x, y + a->localPosition.y};
    p.rotation += a->localRotation;
    p.scale = {p.scale.x * a->localScale.x, p.scale.y * a->localScale.y};
  }
  return p;
}

// World pose, without trigonometry for the (common) unrotated levels. The same steps in the same
// order as WorldPoseFrom, so both give the same bits.
inline Pose WorldPose(const Transform& t) {
  float x = t.localPosition.x, y = t.localPosition.y, rotation = t.localRotation;
  float sx = t.localScale.x, sy = t.localScale.y;
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    if (a->localRotation != 0) [[unlikely]]
      return WorldPoseFrom({{x, y}, rotation, {sx, sy}}, a);
    x *= a->localScale.x;
    y *= a->localScale.y;
    x += a->localPosition.x;
    y += a->localPosition.y;
    rotation += a->localRotation;
    sx *= a->localScale.x;
    sy *= a->localScale.y;
  }
  return {{x, y}, rotation, {sx, sy}};
}

// The local values of a note are finite numbers: of the exponents, only all ones (infinities and
// NaNs) carries into the top bit of its lane when one is added to it.
inline bool FiniteBits(const TransformNote& n) {
  constexpr uint64_t kExponents = 0x7f8000007f800000, kOnes = 0x0080000000800000, kTops = 0x8000000080000000;
  const uint64_t carried = ((n.position & kExponents) + kOnes) | ((n.scale & kExponents) + kOnes) |
                           ((n.rotation & kExponents) + kOnes);
  return (carried & kTops) == 0;
}

// x * 0 is 0 for every finite x and NaN for infinities and NaNs, so one compare checks all five.
inline bool Finite(const Pose& p) {
  return p.position.x * 0.f + p.position.y * 0.f + p.rotation * 0.f + p.scale.x * 0.f + p.scale.y * 0.f == 0.f;
}

Vector2 Rotate(Vector2 v, float deg) {
  if (deg == 0) return v;
  float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

// Colliders beyond which SyncTransforms fetches ahead (see FindChanged).
constexpr size_t kFetchAbove = 512;

// Fixtures per shared static body (see PhysicsWorld::Ground).
constexpr int kGroundFixtures = 32;

// Where the shape's centre lies in the world.
Vector2 WorldCenter(const Pose& p, Vector2 offset) {
  return p.position + Rotate({offset.x * p.scale.x, offset.y * p.scale.y}, p.rotation);
}

Collider2D* ColliderOf(const b2Fixture* f) { return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

// Manifold between a fixture of the body being resolved (self) and another one; returns the
// translation that moves self out of the other shape (zero when they do not overlap).
b2Vec2 PushOut(const b2Fixture* self, const b2Fixture* other) {
  const b2Shape* sS = self->GetShape();
  const b2Shape* sO = other->GetShape();
  const b2Transform& xS = self->GetBody()->GetTransform();
  const b2Transform& xO = other->GetBody()->GetTransform();
  b2Manifold m;
  bool selfIsA = true;
  const bool cS = sS->GetType() == b2Shape::e_circle, cO = sO->GetType() == b2Shape::e_circle;
  if (cS && cO) {
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(sS), xS, static_cast<const b2CircleShape*>(sO), xO);
  } else if (!cS && !cO) {
    b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sS), xS, static_cast<const b2PolygonShape*>(sO), xO);
  } else if (!cS) {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sS), xS, static_cast<const b2CircleShape*>(sO), xO);
  } else {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sO), xO, static_cast<const b2CircleShape*>(sS), xS);
    selfIsA = false;
  }
  if (m.pointCount == 0) return {0, 0};
  b2WorldManifold wm;
  if (selfIsA) wm.Initialize(&m, xS, sS->m_radius, xO, sO->m_radius);
  else wm.Initialize(&m, xO, sO->m_radius, xS, sS->m_radius);
  float sep = 0;
  for (int i = 0; i < m.pointCount; ++i) sep = std::min(sep, wm.separations[i]);
  if (sep >= -b2_linearSlop) return {0, 0};
  // The normal points from A to B.
  return selfIsA ? sep * wm.normal : -sep * wm.normal;
}

}  // namespace

// The numbers a collider's shape is built from, as bits: a box's size, or a circle's radius.
inline uint64_t PhysicsWorld::ShapeWordOf(const Collider2D& c) {
  return c.kind_ == Collider2D::ShapeKind::Box ? WordOf(static_cast<const BoxCollider2D&>(c).size)
                                               : BitsOf(static_cast<const CircleCollider2D&>(c).radius);
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetAllowSleeping(false);
  // A map's triggers rarely overlap more at once: play never grows the table or its lists.
  pairs_.Reserve(128);
  stayCalls_.reserve(256);
  staySides_.reserve(256);
  exits_.reserve(64);
  stepExits_.reserve(64);
  entering_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that still point here (an engine torn down oddly) must not reach a dead world.
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->fixture_ = nullptr;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current()->GetOrCreateModule<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::Current();
  return e ? e->FindModule<PhysicsWorld>() : nullptr;
}

uint64_t PhysicsWorld::PairKey(const Collider2D* a, const Collider2D* b) { return TriggerPairs::Key(a->id_, b->id_); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider2D* c) {
  if (c->world_ == this) return;
  c->world_ = this;
  c->id_ = ++nextId_;
  c->index_ = colliders_.size();
  colliders_.push_back(c);
  placed_.push_back({});
  built_.push_back({});
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  if (c->world_ != this) return;
  ++c->generation_;
  Detach(c);  // ends its touching pairs (their exits still reach its rigidbody's object)
  if (anySuspended_) DropPairsOf(c);  // pairs waiting on a rebuild have no contact to end
  size_t i = c->index_;
  colliders_[i] = colliders_.back();
  colliders_[i]->index_ = i;
  colliders_.pop_back();
  placed_[i] = placed_.back();
  placed_.pop_back();
  built_[i] = built_.back();
  built_.pop_back();
  c->world_ = nullptr;
  FlushExits();
}

void PhysicsWorld::AddRigidbody(Rigidbody2D* rb) {
  if (rb->world_ == this) return;
  rb->world_ = this;
  Transform& t = rb->transform();
  Pose p = WorldPose(t);
  if (!Finite(p)) p = {{0, 0}, 0, {1, 1}};
  b2BodyDef def;
  def.type = rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
  def.position.Set(p.position.x, p.position.y);
  def.angle = p.rotation * Mathf::Deg2Rad;
  def.fixedRotation = rb->freezeRotation;
  def.allowSleep = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  Rigidbody2D::Pose& q = rb->pose_;
  q = Rigidbody2D::Pose();
  q.position = p.position;
  q.rotation = p.rotation;
  q.scale = p.scale;
  q.transform.Take(t, Transform::NewPass());
  q.NotePlainAbove(t);
  rb->hasSolid_ = false;
  rb->index_ = bodies_.size();
  bodies_.push_back(rb);
  // Colliders below it become parts of it at the next update; their contacts carry on.
  attachDirty_ = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D* rb) {
  if (rb->world_ != this || !rb->body_) return;
  std::vector<Collider2D*> parts;
  for (Collider2D* c : colliders_)
    if (c->attached_ == rb) parts.push_back(c);
  for (Collider2D* c : parts) {
    c->rebuilding_ = true;
    Detach(c);
    c->rebuilding_ = false;
  }
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
  size_t i = rb->index_;
  bodies_[i] = bodies_.back();
  bodies_[i]->index_ = i;
  bodies_.pop_back();
  rb->world_ = nullptr;
  for (Collider2D* c : parts) Attach(c);
  FlushExits();
}

void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : colliders_) c->fixture_->Refilter();
  // Re-placing the bodies asks Box2D to look for new pairs before the next step, not after it.
  for (Rigidbody2D* rb : bodies_) rb->body_->SetTransform(rb->body_->GetPosition(), rb->body_->GetAngle());
  for (const Ground& g : grounds_) g.body->SetTransform(g.body->GetPosition(), g.body->GetAngle());
}

uint32_t PhysicsWorld::GroundWithRoom() {
  for (size_t tries = 0; tries < grounds_.size(); ++tries) {
    if (grounds_[groundWithRoom_].fixtures < kGroundFixtures) return static_cast<uint32_t>(groundWithRoom_);
    groundWithRoom_ = (groundWithRoom_ + 1) % grounds_.size();
  }
  b2BodyDef def;
  def.type = b2_staticBody;
  grounds_.push_back({world_->CreateBody(&def), 0});
  groundWithRoom_ = grounds_.size() - 1;
  return static_cast<uint32_t>(groundWithRoom_);
}

Rigidbody2D* PhysicsWorld::FindRigidbodyFor(Collider2D* c) const {
  for (GameObject* g = c->gameObject(); g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
    for (auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()))
        if (rb->body_ && rb->world_ == this) return rb;
  }
  return nullptr;
}

// ---------------------------------------------------------------- fixtures

void PhysicsWorld::Attach(Collider2D* c) {
  Rigidbody2D* rb = FindRigidbodyFor(c);
  const uint64_t pass = Transform::NewPass();
  if (rb) {
    LastParent up;
    SyncBody(rb, pass, up);
  }
  Transform& t = c->transform();
  const Transform::Stamps stamps = t.ChangeStamps(pass);
  Pose p = WorldPose(t);
  if (!Finite(p)) {
    LogError("Physics: collider on '" + c->gameObject()->name + "' has a non-finite transform; placed at the origin");
    p = {{0, 0}, 0, {1, 1}};
  }
  Vector2 worldCenter = WorldCenter(p, c->offset);
  Placement& k = placed_[c->index_];
  Built& b = built_[c->index_];
  k.go = c->gameObject();
  if (rb) {
    c->body_ = rb->body_;
    c->onGround_ = false;
    b.center = Rotate(worldCenter - rb->pose_.position, -rb->pose_.rotation);
    b.angle = p.rotation - rb->pose_.rotation;
  } else {
    c->ground_ = GroundWithRoom();
    ++grounds_[c->ground_].fixtures;
    c->body_ = grounds_[c->ground_].body;
    c->onGround_ = true;
    b.center = worldCenter;  // a ground body sits at the origin: its space is the world's
    b.angle = p.rotation;
  }
  b.scale = p.scale;
  b.lineageStamp = stamps.lineage;
  k.offset = WordOf(c->offset);
  k.size = ShapeWordOf(*c);
  k.layer = c->gameObject()->layer;
  k.trigger = c->isTrigger;
  k.ridesOwnObject = rb && rb->gameObject() == c->gameObject();
  k.transform.Take(t, pass);
  c->attached_ = rb;

  b2FixtureDef fd;
  fd.shape = &c->BuildShape(b.center, b.angle, p.scale);
  fd.isSensor = c->isTrigger;
  fd.density = 1;
  fd.friction = 0;  // characters slide along walls
  fd.restitution = 0;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->fixture_ = c->body_->CreateFixture(&fd);
  if (rb && !c->isTrigger) rb->hasSolid_ = true;
  ++fixtureChanges_;
}

void PhysicsWorld::Detach(Collider2D* c) {
  if (!c->fixture_) return;
  b2Body* body = c->body_;
  b2Fixture* f = c->fixture_;
  c->fixture_ = nullptr;
  c->body_ = nullptr;
  body->DestroyFixture(f);
  if (c->onGround_) {
    --grounds_[c->ground_].fixtures;
  } else if (Rigidbody2D* rb = c->attached_) {
    rb->hasSolid_ = false;
    for (b2Fixture* g = body->GetFixtureList(); g; g = g->GetNext())
      if (!g->IsSensor()) rb->hasSolid_ = true;
  }
  c->onGround_ = false;
  c->attached_ = nullptr;
  ++fixtureChanges_;
}

void PhysicsWorld::Rebuild(Collider2D* c) {
  c->rebuilding_ = true;
  Detach(c);
  c->rebuilding_ = false;
  Attach(c);
}

// ---------------------------------------------------------------- per-step update

inline void PhysicsWorld::SyncBody(Rigidbody2D* rb, uint64_t pass, LastParent& up) {
  Rigidbody2D::Pose& q = rb->pose_;
  const Transform& t = rb->gameObject()->transform();
  if (const TransformNote now = TransformNote::Under(up.Pose(t.parent(), pass), t); q.transform.Diff(now)) {
    if (now.parentPose != q.transform.parentPose) q.NotePlainAbove(t);
    const bool plain = q.plainAbove;
    const Pose p = plain ? Pose{{t.localPosition.x + q.zerosAbove.x, t.localPosition.y + q.zerosAbove.y},
                                t.localRotation + q.turnZerosAbove,
                                {t.localScale.x, t.localScale.y}}
                         : WorldPose(t);
    // Under plain levels the world values are finite when the local ones are.
    if (plain ? FiniteBits(now) : Finite(p)) {
      if (!SameBits(p.position, q.position) || !SameBits(p.rotation, q.rotation))
        rb->body_->SetTransform({p.position.x, p.position.y}, p.rotation * Mathf::Deg2Rad);
      q.position = p.position;
      q.rotation = p.rotation;
      q.scale = p.scale;
      q.transform = now;
    }
  }
  if (rb->body_->GetType() != b2_staticBody) {
    const b2Vec2& v = rb->body_->GetLinearVelocity();
    if (!SameBits(Vector2{v.x, v.y}, rb->velocity)) rb->body_->SetLinearVelocity({rb->velocity.x, rb->velocity.y});
  }
}

// Nothing the fixture was built from has changed: the per-step cost of a resting collider, every
// compare folded into one word and one branch. `up` remembers the last parents looked at, as
// neighbours in the list mostly share them.
inline bool PhysicsWorld::Unchanged(const Collider2D& c, const Placement& k, uint64_t pass, LastParents& up) {
  const TransformNote& note = k.transform;
  const GameObject& go = *k.go;
  uint64_t diff = (WordOf(c.offset) ^ k.offset) | (ShapeWordOf(c) ^ k.size) |
                  static_cast<uint32_t>(go.layer ^ k.layer) | (uint32_t{c.isTrigger} ^ uint32_t{k.trigger});
  const Transform& t = go.transform();
  if (k.ridesOwnObject) {
    // A part of the rigidbody on its own object moves and turns with the body: only what may
    // change its world scale (its own scale, or anything above) counts.
    diff |= (up.bodies.Pose(t.parent(), pass) ^ note.parentPose) | (XYWordOf(t.localScale) ^ note.scale);
  } else {
    diff |= note.Diff(TransformNote::Under(up.others.Pose(t.parent(), pass), t));
  }
  return diff == 0;
}

void PhysicsWorld::SyncCollider(Collider2D* c, uint64_t pass, bool reattach) {
  Transform& t = c->transform();
  const Transform::Stamps stamps = t.ChangeStamps(pass);
  Placement& k = placed_[c->index_];
  Built& b = built_[c->index_];
  if (reattach || stamps.lineage != b.lineageStamp) {
    if (FindRigidbodyFor(c) != c->attached_) {
      Rebuild(c);
      return;
    }
    b.lineageStamp = stamps.lineage;
  }
  if (const int layer = c->gameObject()->layer; layer != k.layer) {
    k.layer = layer;
    c->fixture_->Refilter();
    // Re-placing the body asks Box2D to look for new pairs before this step, not after it.
    c->body_->SetTransform(c->body_->GetPosition(), c->body_->GetAngle());
  }
  Pose p = WorldPose(t);
  if (!Finite(p)) return;
  if (!(p.scale == b.scale) || ShapeWordOf(*c) != k.size || c->isTrigger != k.trigger) {
    Rebuild(c);
    return;
  }
  Vector2 worldCenter = WorldCenter(p, c->offset);
  if (c->onGround_) {
    // Placed in world space on a shared body: moving it is building it again.
    if (!(worldCenter == b.center) || p.rotation != b.angle) {
      Rebuild(c);
      return;
    }
  } else {
    // A part of a rigidbody: rebuilt when it moved on the body (not when the body moved).
    const Rigidbody2D::Pose& body = c->attached_->pose_;
    Vector2 local = Rotate(worldCenter - body.position, -body.rotation);
    float angle = p.rotation - body.rotation;
    constexpr float eps = 1e-4f;
    if (std::fabs(local.x - b.center.x) > eps || std::fabs(local.y - b.center.y) > eps ||
        std::fabs(angle - b.angle) > 1e-3f) {
      Rebuild(c);
      return;
    }
  }
  k.offset = WordOf(c->offset);
  k.transform.Take(t, pass);
}

void PhysicsWorld::HoldSync(bool hold) {
  if (!hold) {
    if (syncHold_ > 0) --syncHold_;
    return;
  }
  if (syncHold_ == 0) SyncTransforms();
  ++syncHold_;
}

void PhysicsWorld::SyncTransforms() {
  if (syncHold_ > 0) return;
  const uint64_t pass = Transform::NewPass();
  const bool reattach = attachDirty_;
  attachDirty_ = false;
  // The colliders' checks come first: they read nothing the bodies' update writes, and that
  // update, which places Box2D's bodies, then leaves Box2D's data warm for the step. The colliders
  // that changed are updated after the bodies, in list order (their update reads the bodies'
  // poses). A sync adds and removes no collider.
  changed_.clear();
  if (!reattach) {
    if (colliders_.size() > kFetchAbove) FindChanged<true>(pass);
    else FindChanged<false>(pass);
  }
  LastParent up;
  for (Rigidbody2D* rb : bodies_) SyncBody(rb, pass, up);
  if (reattach) {
    for (Collider2D* c : colliders_) SyncCollider(c, pass, true);
  } else {
    for (const uint32_t i : changed_) SyncCollider(colliders_[i], pass, false);
  }
  FlushExits();
}

// Past a few hundred colliders, what their checks read (a stretch of the collider, one or two
// lines of its object) has left the cache by the next step, and the loop waits on memory: then the
// lines of the collider a few places ahead are asked for while this one is compared.
template <bool kFetch>
void PhysicsWorld::FindChanged(uint64_t pass) {
  constexpr size_t kAhead = 16;
  // Room for every collider at once, so a step that moves more of them than any before does not
  // allocate (it grows only when colliders are added).
  if (changed_.capacity() < colliders_.size()) changed_.reserve(colliders_.size());
  Collider2D* const* const first = colliders_.data();
  Collider2D* const* const end = first + colliders_.size();
  Collider2D* const* c = first;
  const Placement* k = placed_.data();
  LastParents up;
  if constexpr (kFetch) {
    for (Collider2D* const* const fetchEnd = end - kAhead; c < fetchEnd; ++c, ++k) {
      __builtin_prefetch(&c[kAhead]->offset);
      const GameObject* go = k[kAhead].go;
      __builtin_prefetch(&go->layer);
      __builtin_prefetch(&go->transform().localRotation);  // the transform may end in the next line
      if (!Unchanged(**c, *k, pass, up)) changed_.push_back(static_cast<uint32_t>(c - first));
    }
  }
  for (; c < end; ++c, ++k)
    if (!Unchanged(**c, *k, pass, up)) changed_.push_back(static_cast<uint32_t>(c - first));
}

void PhysicsWorld::ResolveOverlaps(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
      if (ce->other->GetType() == b2_dynamicBody) continue;  // the solver shares those out
      b2Contact* ct = ce->contact;
      b2Fixture* fA = ct->GetFixtureA();
      b2Fixture* fB = ct->GetFixtureB();
      if (fA->IsSensor() || fB->IsSensor()) continue;
      bool selfA = fA->GetBody() == body;
      b2Vec2 d = PushOut(selfA ? fA : fB, selfA ? fB : fA);
      if (d.x == 0 && d.y == 0) continue;
      body->SetTransform(body->GetPosition() + d, body->GetAngle());
      moved = true;
    }
    if (!moved) break;
  }
}

// The body's pose after the step, written to the transform when it differs from the one taken.
inline void PhysicsWorld::WriteBack(Rigidbody2D* rb) {
  const b2Body* body = rb->body_;
  const b2Vec2& p = body->GetPosition();
  const Rigidbody2D::Pose& q = rb->pose_;
  if (SameBits(Vector2{p.x, p.y}, q.position) &&
      (rb->freezeRotation || SameBits(body->GetAngle() * Mathf::Rad2Deg, q.rotation)))
    return;
  MoveTransform(rb);
}

void PhysicsWorld::MoveTransform(Rigidbody2D* rb) {
  const b2Body* body = rb->body_;
  const b2Vec2& p = body->GetPosition();
  Rigidbody2D::Pose& q = rb->pose_;
  Transform& t = rb->transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (!rb->freezeRotation) t.SetRotation(body->GetAngle() * Mathf::Rad2Deg);
  Pose w = WorldPose(t);
  q.position = w.position;
  q.rotation = w.rotation;
}

void PhysicsWorld::PhysicsPhase(float dt) {
  // A phase run from inside a trigger callback leaves the table's slots where they are: the
  // dispatch under way names its pairs by slot.
  const bool nested = callbackDepth_ > 0;
  if (!nested) pairs_.Sweep();
  SyncTransforms();
  if (!(dt > 0)) return;
  const size_t oldSlots = pairs_.slots();
  inStep_ = true;
  world_->Step(dt, velocityIterations, positionIterations);
  inStep_ = false;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    if (rb->body_->GetType() != b2_dynamicBody) continue;
    if (rb->hasSolid_) ResolveOverlaps(rb);
    WriteBack(rb);
  }
  if (anySuspended_) EndSuspendedPairs();
  Dispatch(oldSlots);
  FlushExits();
  if (!nested) pairs_.Sweep();
}

// ---------------------------------------------------------------- contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return true;
  return (Physics2D::CollisionMask(ClampLayer(placed_[ca->index_].layer)) >> ClampLayer(placed_[cb->index_].layer)) & 1u;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fA = contact->GetFixtureA();
  b2Fixture* fB = contact->GetFixtureB();
  if (!fA->IsSensor() && !fB->IsSensor()) return;
  Collider2D* a = ColliderOf(fA);
  Collider2D* b = ColliderOf(fB);
  if (!a || !b) return;
  const uint64_t key = PairKey(a, b);
  const int64_t slot = pairs_.Find(key);
  if (slot >= 0) {
    TriggerPairs::Pair& p = pairs_[static_cast<size_t>(slot)];
    if (p.state == TriggerPairs::State::Suspended) {  // the same contact, carried through a rebuild
      p.state = TriggerPairs::State::Active;
      p.contact = contact;
    }
    return;
  }
  entering_.push_back(pairs_.Add(key, a, b, contact));
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  b2Fixture* fA = contact->GetFixtureA();
  b2Fixture* fB = contact->GetFixtureB();
  if (!fA->IsSensor() && !fB->IsSensor()) return;
  Collider2D* a = ColliderOf(fA);
  Collider2D* b = ColliderOf(fB);
  if (!a || !b) return;
  const int64_t found = pairs_.Find(PairKey(a, b));
  if (found < 0) return;
  const size_t slot = static_cast<size_t>(found);
  TriggerPairs::Pair& p = pairs_[slot];
  if (p.contact != contact) return;
  if (!inStep_ && (a->rebuilding_ || b->rebuilding_)) {
    p.state = TriggerPairs::State::Suspended;
    p.contact = nullptr;
    anySuspended_ = true;
    return;
  }
  EndPair(slot, inStep_ ? stepExits_ : exits_);
}

namespace {
GameObject* BodyObjectOf(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb && rb->gameObject() != c->gameObject() ? rb->gameObject() : nullptr;
}
}  // namespace

void PhysicsWorld::EndPair(size_t slot, std::vector<Exit>& to) {
  const TriggerPairs::Pair& p = pairs_[slot];
  if (p.enteredA || p.enteredB) to.push_back({p.a, p.b, p.bodyA, p.bodyB, p.enteredA, p.enteredB});
  pairs_.Kill(slot);
}

void PhysicsWorld::EndSuspendedPairs() {
  anySuspended_ = false;
  for (size_t i = 0; i < pairs_.slots(); ++i)
    if (pairs_[i].state == TriggerPairs::State::Suspended) EndPair(i, stepExits_);
}

void PhysicsWorld::DropPairsOf(Collider2D* c) {
  for (size_t i = 0; i < pairs_.slots(); ++i) {
    const TriggerPairs::Pair& p = pairs_[i];
    if (p.alive() && (p.a == c || p.b == c)) EndPair(i, exits_);
  }
}

// ---------------------------------------------------------------- callbacks

void PhysicsWorld::Dispatch(size_t oldSlots) {
  // Each list of this step is taken out while its callbacks run: a step run from one of them
  // fills and delivers lists of its own, and neither sees the other's entries. The storage goes
  // back afterwards, so a step allocates nothing once warm.
  {
    std::vector<size_t> entering;
    entering.swap(entering_);
    for (size_t i = 0; i < entering.size(); ++i) DispatchEnter(entering[i]);
    entering.clear();
    if (entering_.empty()) entering_.swap(entering);
  }
  // Stays, the bulk of a busy step: pairs older than this step, from a list of the calls to make
  // that holds while nothing changes (no pair, component or fixture came or went).
  if (Component::setChanges_ != heardSetChanges_ || fixtureChanges_ != heardFixtureChanges_) {
    pairs_.ForgetHearing();
    heardSetChanges_ = Component::setChanges_;
    heardFixtureChanges_ = fixtureChanges_;
    stayCallsStale_ = true;
  }
  if (stayCallsStale_ || stayCallsOut_ || pairs_.changes() != stayCallsPairChanges_) ListStayCalls(oldSlots);
  // Exits that these callbacks cause wait for the end of the stays (a stay of an ended pair is
  // skipped).
  ++callbackDepth_;
  {
    // The lists are moved out while their calls run: a step run from inside a callback makes
    // lists of its own instead of changing these under the loops.
    std::vector<StayCall> calls = std::move(stayCalls_);
    std::vector<StayCall> sides = std::move(staySides_);
    stayCalls_.clear();
    staySides_.clear();
    stayCallsOut_ = true;
    const uint64_t listing = stayListings_;
    const uint64_t listed = stayCallsPairChanges_;
    for (const StayCall& call : calls) {
      // Every listed pair was staying when listed: only a change of the table since (a callback
      // ended a pair) makes the pair worth a look.
      if (pairs_.changes() != listed && !pairs_[call.slot].staying()) continue;
      if (!call.listener->IsDestroyPending()) call.listener->OnTriggerStay2D(call.other);
    }
    for (const StayCall& call : sides)
      if (pairs_[call.slot].staying()) StaySide(call.slot, call.sideB, call.other);
    if (stayListings_ == listing) {
      stayCalls_ = std::move(calls);
      staySides_ = std::move(sides);
      stayCallsOut_ = false;
    }
  }
  --callbackDepth_;
  FlushExits();
  std::vector<Exit> exits;
  exits.swap(stepExits_);
  for (size_t i = 0; i < exits.size(); ++i) {
    const Exit e = exits[i];
    if (e.toA) Deliver(Kind::Exit, e.a, e.b, e.bodyA.get());
    if (e.toB) Deliver(Kind::Exit, e.b, e.a, e.bodyB.get());
  }
  exits.clear();
  if (stepExits_.empty()) stepExits_.swap(exits);
}

void PhysicsWorld::DispatchEnter(size_t slot) {
  TriggerPairs::Pair& p = pairs_[slot];
  if (!p.alive()) return;
  if (p.state == TriggerPairs::State::Pending) p.state = TriggerPairs::State::Active;
  Collider2D* a = p.a;
  Collider2D* b = p.b;
  // A collider that is being destroyed starts no contact: its side gets no enter, hence no exit.
  if (!a->IsDestroyPending()) {
    p.enteredA = true;
    p.bodyA = BodyObjectOf(a);
    Deliver(Kind::Enter, a, b, p.bodyA.get());
  }
  TriggerPairs::Pair& q = pairs_[slot];
  if (q.alive() && !b->IsDestroyPending()) {
    q.enteredB = true;
    q.bodyB = BodyObjectOf(b);
    Deliver(Kind::Enter, b, a, q.bodyB.get());
  }
}

// Every component of the side that listens to this kind of callback. Components being destroyed
// get no enter (nor stays, see StayOn); they still get the exit of a contact they entered.
void PhysicsWorld::Deliver(Kind kind, Collider2D* self, Collider2D* other, GameObject* body) {
  ++callbackDepth_;
  for (GameObject* go : {self->gameObject(), body}) {
    if (!go) continue;
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (kind == Kind::Enter) {
        if (!(c->unheard_ & Component::kUnheardEnter) && !c->IsDestroyPending()) c->OnTriggerEnter2D(other);
      } else if (!(c->unheard_ & Component::kUnheardExit)) {
        c->OnTriggerExit2D(other);
      }
    }
  }
  --callbackDepth_;
  FlushExits();
}

void PhysicsWorld::ListStayCalls(size_t oldSlots) {
  using Who = TriggerPairs::Hearing::Who;
  stayCalls_.clear();
  staySides_.clear();
  stayCallsStale_ = false;
  stayCallsOut_ = false;
  ++stayListings_;
  stayCallsPairChanges_ = pairs_.changes();
  // At most two calls a pair: room for them all, so listing grows only with the table.
  for (auto* list : {&stayCalls_, &staySides_})
    if (list->capacity() < 2 * pairs_.slots()) list->reserve(4 * pairs_.slots());
  for (size_t i = 0; i < pairs_.slots(); ++i) {
    const TriggerPairs::Pair& p = pairs_[i];
    if (!p.staying()) continue;
    if (i >= oldSlots) {  // entered in this step: stays from the next one
      stayCallsStale_ = true;
      continue;
    }
    for (const bool sideB : {false, true}) {
      const TriggerPairs::Hearing& h = sideB ? p.hearB : p.hearA;
      if (!(sideB ? p.enteredB : p.enteredA) || h.who == Who::Nobody) continue;
      (h.who == Who::One ? stayCalls_ : staySides_).push_back({h.one, sideB ? p.a : p.b, static_cast<uint32_t>(i), sideB});
    }
  }
}

// Stays for one side through all its components; what it finds out (one listener, several or
// none) is noted, and the list of stay calls is made again with it at the next step.
void PhysicsWorld::StaySide(uint32_t slot, bool sideB, Collider2D* other) {
  using Who = TriggerPairs::Hearing::Who;
  int heard = 0;
  Component* last = nullptr;
  {
    const TriggerPairs::Pair& p = pairs_[slot];  // not read once the callbacks begin
    GameObject* go = (sideB ? p.b : p.a)->gameObject();
    GameObject* body = (sideB ? p.bodyB : p.bodyA).get();
    StayOn(go, other, heard, last);
    if (body) StayOn(body, other, heard, last);
  }
  // Found again: the callbacks may have grown the table.
  TriggerPairs::Hearing& h = sideB ? pairs_[slot].hearB : pairs_[slot].hearA;
  const Who who = heard == 0 ? Who::Nobody : heard == 1 ? Who::One : Who::Several;
  if (who != h.who) stayCallsStale_ = true;
  h.who = who;
  h.one = heard == 1 ? last : nullptr;
}

void PhysicsWorld::StayOn(GameObject* go, Collider2D* other, int& heard, Component*& last) {
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if ((c->unheard_ & Component::kUnheardStay) || c->IsDestroyPending()) continue;
    c->OnTriggerStay2D(other);
    if (!(c->unheard_ & Component::kUnheardStay)) {
      ++heard;
      last = c;
    }
  }
}

void PhysicsWorld::FlushExits() {
  if (callbackDepth_ > 0 || flushing_ || exits_.empty()) return;
  // Exits outside a step come from setup code as well (a collider disabled between frames): a
  // scene load asked for by one waits until the last is delivered.
  Engine::CallbackScope scope(Engine::Current());
  flushing_ = true;
  while (exitsAt_ < exits_.size()) {
    const Exit e = exits_[exitsAt_++];
    if (e.toA) Deliver(Kind::Exit, e.a, e.b, e.bodyA.get());
    if (e.toB) Deliver(Kind::Exit, e.b, e.a, e.bodyB.get());
  }
  exits_.clear();
  exitsAt_ = 0;
  flushing_ = false;
}

// ---------------------------------------------------------------- validation

bool PhysicsWorld::CheckTables(std::string& why) const {
  if (!pairs_.Check(why)) return false;
  if (placed_.size() != colliders_.size() || built_.size() != colliders_.size()) {
    why = "the collider lists hold " + std::to_string(colliders_.size()) + ", " + std::to_string(placed_.size()) +
          " and " + std::to_string(built_.size()) + " slots";
    return false;
  }
  std::unordered_set<const Collider2D*> known;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    const Collider2D* c = colliders_[i];
    if (c->world_ != this || c->index_ != i || !c->fixture_ || placed_[i].go != c->gameObject()) {
      why = "collider in slot " + std::to_string(i) + " does not hold that slot of this world";
      return false;
    }
    known.insert(c);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const Rigidbody2D* rb = bodies_[i];
    if (rb->world_ != this || rb->index_ != i || !rb->body_) {
      why = "rigidbody in slot " + std::to_string(i) + " does not hold that slot of this world";
      return false;
    }
  }
  for (size_t i = 0; i < pairs_.slots(); ++i) {
    const TriggerPairs::Pair& p = pairs_[i];
    if (!p.alive()) continue;
    // Membership first: a pair naming a collider that left the world must not be read through.
    if (!known.count(p.a) || !known.count(p.b)) {
      why = "trigger pair in slot " + std::to_string(i) + " names a collider that is not in the world";
      return false;
    }
    if (p.key != PairKey(p.a, p.b)) {
      why = "trigger pair in slot " + std::to_string(i) + " is filed under another pair's key";
      return false;
    }
  }
  if (!entering_.empty() || !stepExits_.empty() || !exits_.empty()) {
    why = "trigger callbacks were left undelivered after the physics phase";
    return false;
  }
  return true;
}
