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

// World pose without trigonometry for the (common) unrotated levels.
Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition, t.localRotation, t.localScale};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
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

bool Finite(const Pose& p) {
  return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.rotation) &&
         std::isfinite(p.scale.x) && std::isfinite(p.scale.y);
}

Vector2 Rotate(Vector2 v, float deg) {
  if (deg == 0) return v;
  float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

// Fixtures per shared static body (see PhysicsWorld::Ground).
constexpr int kGroundFixtures = 32;

// Two of a collider's inputs in one word, so that a resting collider's check is one compare each.
uint64_t LayerAndTrigger(int layer, bool trigger) { return static_cast<uint32_t>(layer) | uint64_t{trigger} << 32; }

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

// The numbers a collider's shape is built from: a box's size, or a circle's radius and 0.
inline Vector2 PhysicsWorld::ShapeSizeOf(const Collider2D& c) {
  return c.kind_ == Collider2D::ShapeKind::Box ? static_cast<const BoxCollider2D&>(c).size
                                               : Vector2{static_cast<const CircleCollider2D&>(c).radius, 0};
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetAllowSleeping(false);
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
  rb->pose_ = {p.position, p.rotation, p.scale, {}};
  rb->pose_.transform.Take(t, Transform::NewPass());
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
  if (rb) SyncBody(rb, pass);
  Transform& t = c->transform();
  const Transform::Stamps stamps = t.ChangeStamps(pass);
  Pose p = WorldPose(t);
  if (!Finite(p)) {
    LogError("Physics: collider on '" + c->gameObject()->name + "' has a non-finite transform; placed at the origin");
    p = {{0, 0}, 0, {1, 1}};
  }
  Vector2 worldCenter = WorldCenter(p, c->offset);
  Placement& k = placed_[c->index_];
  k.go = c->gameObject();
  if (rb) {
    c->body_ = rb->body_;
    c->onGround_ = false;
    k.center = Rotate(worldCenter - rb->pose_.position, -rb->pose_.rotation);
    k.angle = p.rotation - rb->pose_.rotation;
  } else {
    c->ground_ = GroundWithRoom();
    ++grounds_[c->ground_].fixtures;
    c->body_ = grounds_[c->ground_].body;
    c->onGround_ = true;
    k.center = worldCenter;  // a ground body sits at the origin: its space is the world's
    k.angle = p.rotation;
  }
  k.scale = p.scale;
  k.offset = c->offset;
  k.size = ShapeSizeOf(*c);
  k.trigger = c->isTrigger;
  k.ridesOwnObject = rb && rb->gameObject() == c->gameObject();
  k.layer = c->gameObject()->layer;
  k.lineageStamp = stamps.lineage;
  k.transform.Take(t, pass);
  c->attached_ = rb;

  b2FixtureDef fd;
  fd.shape = &c->BuildShape(k.center, k.angle, p.scale);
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

void PhysicsWorld::SyncBody(Rigidbody2D* rb, uint64_t pass) {
  Rigidbody2D::Pose& q = rb->pose_;
  const Transform& t = rb->gameObject()->transform();
  if (!q.transform.Same(t, pass)) {
    Pose p = WorldPose(t);
    if (Finite(p)) {
      if (!SameBits(p.position, q.position) || !SameBits(p.rotation, q.rotation))
        rb->body_->SetTransform({p.position.x, p.position.y}, p.rotation * Mathf::Deg2Rad);
      q.position = p.position;
      q.rotation = p.rotation;
      q.scale = p.scale;
      q.transform.Take(t, pass);
    }
  }
  if (rb->body_->GetType() != b2_staticBody) {
    const b2Vec2& v = rb->body_->GetLinearVelocity();
    if (!SameBits(Vector2{v.x, v.y}, rb->velocity)) rb->body_->SetLinearVelocity({rb->velocity.x, rb->velocity.y});
  }
}

// Nothing the fixture was built from has changed: the per-step cost of a resting collider.
inline bool PhysicsWorld::Unchanged(const Collider2D& c, const Placement& k, uint64_t pass) const {
  const GameObject& go = *k.go;
  // The collider's own fields, compared as words under one branch.
  const uint64_t diff = (WordOf(c.offset) ^ WordOf(k.offset)) | (WordOf(ShapeSizeOf(c)) ^ WordOf(k.size)) |
                        (LayerAndTrigger(go.layer, c.isTrigger) ^ LayerAndTrigger(k.layer, k.trigger));
  if (diff) return false;
  // A part of the rigidbody on its own object moves with the body; only a new scale changes it.
  if (k.ridesOwnObject) return SameBits(c.attached_->pose_.scale, k.scale);
  return k.transform.Same(go.transform(), pass);
}

void PhysicsWorld::SyncCollider(Collider2D* c, uint64_t pass, bool reattach) {
  Transform& t = c->transform();
  const Transform::Stamps stamps = t.ChangeStamps(pass);
  Placement& k = placed_[c->index_];
  if (reattach || stamps.lineage != k.lineageStamp) {
    if (FindRigidbodyFor(c) != c->attached_) {
      Rebuild(c);
      return;
    }
    k.lineageStamp = stamps.lineage;
  }
  if (const int layer = c->gameObject()->layer; layer != k.layer) {
    k.layer = layer;
    c->fixture_->Refilter();
    // Re-placing the body asks Box2D to look for new pairs before this step, not after it.
    c->body_->SetTransform(c->body_->GetPosition(), c->body_->GetAngle());
  }
  Pose p = WorldPose(t);
  if (!Finite(p)) return;
  if (!(p.scale == k.scale) || !(ShapeSizeOf(*c) == k.size) || c->isTrigger != k.trigger) {
    Rebuild(c);
    return;
  }
  Vector2 worldCenter = WorldCenter(p, c->offset);
  if (c->onGround_) {
    // Placed in world space on a shared body: moving it is building it again.
    if (!(worldCenter == k.center) || p.rotation != k.angle) {
      Rebuild(c);
      return;
    }
  } else {
    // A part of a rigidbody: rebuilt when it moved on the body (not when the body moved).
    const Rigidbody2D::Pose& body = c->attached_->pose_;
    Vector2 local = Rotate(worldCenter - body.position, -body.rotation);
    float angle = p.rotation - body.rotation;
    constexpr float eps = 1e-4f;
    if (std::fabs(local.x - k.center.x) > eps || std::fabs(local.y - k.center.y) > eps ||
        std::fabs(angle - k.angle) > 1e-3f) {
      Rebuild(c);
      return;
    }
  }
  k.offset = c->offset;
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
  for (Rigidbody2D* rb : bodies_) SyncBody(rb, pass);
  const bool reattach = attachDirty_;
  attachDirty_ = false;
  // A sync adds and removes no collider.
  if (reattach) {
    for (Collider2D* c : colliders_) SyncCollider(c, pass, true);
  } else {
    const Placement* k = placed_.data();
    for (Collider2D* c : colliders_)
      if (!Unchanged(*c, *k++, pass)) SyncCollider(c, pass, false);
  }
  FlushExits();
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

void PhysicsWorld::WriteBack(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  Rigidbody2D::Pose& q = rb->pose_;
  const b2Vec2& p = body->GetPosition();
  const bool moved = !SameBits(Vector2{p.x, p.y}, q.position);
  if (!moved && (rb->freezeRotation || SameBits(body->GetAngle() * Mathf::Rad2Deg, q.rotation))) return;
  Transform& t = rb->transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (!rb->freezeRotation) t.SetRotation(body->GetAngle() * Mathf::Rad2Deg);
  Pose w = WorldPose(t);
  q.position = w.position;
  q.rotation = w.rotation;
}

void PhysicsWorld::PhysicsPhase(float dt) {
  pairs_.Sweep();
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
  pairs_.Sweep();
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
  for (size_t i = 0; i < entering_.size(); ++i) DispatchEnter(entering_[i]);
  entering_.clear();
  // Stays, the bulk of a busy step: pairs older than this step, from a list of the calls to make
  // that holds while nothing changes (no pair, component or fixture came or went).
  if (Component::setChanges_ != heardSetChanges_ || fixtureChanges_ != heardFixtureChanges_) {
    pairs_.ForgetHearing();
    heardSetChanges_ = Component::setChanges_;
    heardFixtureChanges_ = fixtureChanges_;
    stayCallsStale_ = true;
  }
  if (stayCallsStale_ || pairs_.changes() != stayCallsPairChanges_) ListStayCalls(oldSlots);
  // Exits that these callbacks cause wait for the end of the stays (a stay of an ended pair is
  // skipped).
  ++callbackDepth_;
  for (size_t i = 0; i < stayCalls_.size(); ++i) {
    const StayCall& call = stayCalls_[i];
    // Every listed pair was staying when listed: only a change of the table since (a callback
    // ended a pair) makes the pair worth a look.
    if (pairs_.changes() != stayCallsPairChanges_ && !call.pair->staying()) continue;
    if (!call.listener->IsDestroyPending()) call.listener->OnTriggerStay2D(call.other);
  }
  for (size_t i = 0; i < staySides_.size(); ++i) {
    const StayCall& call = staySides_[i];
    TriggerPairs::Pair& p = *call.pair;
    if (p.staying()) {
      if (call.sideB) StaySide(p.hearB, p.b, p.bodyB.get(), call.other);
      else StaySide(p.hearA, p.a, p.bodyA.get(), call.other);
    }
  }
  --callbackDepth_;
  FlushExits();
  for (size_t i = 0; i < stepExits_.size(); ++i) {
    const Exit e = stepExits_[i];
    if (e.toA) Deliver(Kind::Exit, e.a, e.b, e.bodyA.get());
    if (e.toB) Deliver(Kind::Exit, e.b, e.a, e.bodyB.get());
  }
  stepExits_.clear();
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
  stayCallsPairChanges_ = pairs_.changes();
  for (size_t i = 0; i < pairs_.slots(); ++i) {
    const TriggerPairs::Pair& p = pairs_[i];
    if (!p.staying()) continue;
    if (i >= oldSlots) {  // entered in this step: stays from the next one
      stayCallsStale_ = true;
      continue;
    }
    TriggerPairs::Pair* pair = &pairs_[i];
    for (const bool sideB : {false, true}) {
      const TriggerPairs::Hearing& h = sideB ? p.hearB : p.hearA;
      if (!(sideB ? p.enteredB : p.enteredA) || h.who == Who::Nobody) continue;
      (h.who == Who::One ? stayCalls_ : staySides_).push_back({h.one, sideB ? p.a : p.b, pair, sideB});
    }
  }
}

// Stays for one side through all its components; what it finds out (one listener, several or
// none) is noted, and the list of stay calls is made again with it at the next step.
void PhysicsWorld::StaySide(TriggerPairs::Hearing& h, Collider2D* self, GameObject* body, Collider2D* other) {
  using Who = TriggerPairs::Hearing::Who;
  int heard = 0;
  Component* last = nullptr;
  GameObject* go = self->gameObject();
  StayOn(go, other, heard, last);
  if (body) StayOn(body, other, heard, last);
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
