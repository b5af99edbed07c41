#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace {

struct Pose {
  float x, y, rot, sx, sy;
};

// World pose without trigonometry for the (common) unrotated levels.
Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition.x, t.localPosition.y, t.localRotation, t.localScale.x, t.localScale.y};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    float x = p.x * a->localScale.x, y = p.y * a->localScale.y;
    if (a->localRotation != 0) {
      float r = a->localRotation * Mathf::Deg2Rad;
      float c = std::cos(r), s = std::sin(r);
      float rx = x * c - y * s, ry = x * s + y * c;
      x = rx;
      y = ry;
    }
    p.x = x + a->localPosition.x;
    p.y = y + a->localPosition.y;
    p.rot += a->localRotation;
    p.sx *= a->localScale.x;
    p.sy *= a->localScale.y;
  }
  return p;
}

bool Finite(const Pose& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.rot) && std::isfinite(p.sx) && std::isfinite(p.sy); }

Vector2 Rotate(Vector2 v, float deg) {
  if (deg == 0) return v;
  float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

// A root transform whose local values did not change has not moved: most walls and items.
bool SameTurnAndScale(const float* l, const Transform& t) {
  return l[2] == t.localRotation && l[3] == t.localScale.x && l[4] == t.localScale.y;
}

bool SameLocal(const float* l, const Transform& t) {
  return l[0] == t.localPosition.x && l[1] == t.localPosition.y && l[2] == t.localRotation && l[3] == t.localScale.x &&
         l[4] == t.localScale.y;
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

uint64_t PhysicsWorld::PairKey(const Collider2D* a, const Collider2D* b) {
  uint64_t x = a->id_, y = b->id_;
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider2D* c) {
  c->world_ = this;
  c->id_ = ++nextId_;
  c->index_ = colliders_.size();
  colliders_.push_back(c);
  quick_.push_back({});
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  if (c->world_ != this) return;
  ++c->generation_;
  ++removals_;
  Detach(c);
  DropPairsOf(c);
  size_t i = c->index_;
  colliders_[i] = colliders_.back();
  colliders_[i]->index_ = i;
  colliders_.pop_back();
  quick_[i] = quick_.back();
  quick_.pop_back();
  c->world_ = nullptr;
  FlushImmediate();
}

void PhysicsWorld::AddRigidbody(Rigidbody2D* rb) {
  rb->world_ = this;
  Pose p = WorldPose(rb->transform());
  if (!Finite(p)) p = {0, 0, 0, 1, 1};
  b2BodyDef def;
  def.type = rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
  def.position.Set(p.x, p.y);
  def.angle = p.rot * Mathf::Deg2Rad;
  def.fixedRotation = rb->freezeRotation;
  def.allowSleep = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  rb->pose_[0] = p.x;
  rb->pose_[1] = p.y;
  rb->pose_[2] = p.rot;
  rb->pose_[3] = p.sx;
  rb->pose_[4] = p.sy;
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
  FlushImmediate();
}

void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : colliders_) c->cachedLayer_ = -1;
  for (Quick& q : quick_) q.eligible = false;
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
  if (rb) SyncBody(rb);
  Transform& t = c->transform();
  c->cachedParent_ = t.parent();
  Pose p = WorldPose(t);
  if (!Finite(p)) {
    LogError("Physics: collider on '" + c->gameObject()->name + "' has a non-finite transform; placed at the origin");
    p = {0, 0, 0, 1, 1};
  }
  Vector2 worldCenter = Vector2{p.x, p.y} + Rotate({c->offset.x * p.sx, c->offset.y * p.sy}, p.rot);
  Vector2 localCenter;
  float localAngle = 0;
  if (rb) {
    c->body_ = rb->body_;
    c->ownBody_ = false;
    localCenter = Rotate(worldCenter - Vector2{rb->pose_[0], rb->pose_[1]}, -rb->pose_[2]);
    localAngle = p.rot - rb->pose_[2];
    c->key_[0] = localCenter.x;
    c->key_[1] = localCenter.y;
    c->key_[2] = localAngle;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(worldCenter.x, worldCenter.y);
    def.angle = p.rot * Mathf::Deg2Rad;
    def.userData.pointer = 0;
    c->body_ = world_->CreateBody(&def);
    c->ownBody_ = true;
    c->key_[0] = worldCenter.x;
    c->key_[1] = worldCenter.y;
    c->key_[2] = p.rot;
  }
  Vector2 size = c->ShapeSize();
  c->key_[3] = p.sx;
  c->key_[4] = p.sy;
  c->key_[5] = size.x;
  c->key_[6] = size.y;
  c->key_[7] = c->isTrigger ? 1.f : 0.f;
  c->key_[8] = c->ownBody_ ? 0.f : 1.f;
  c->cachedLayer_ = ClampLayer(c->gameObject()->layer);
  c->attached_ = rb;

  b2FixtureDef fd;
  fd.shape = &c->BuildShape(localCenter, localAngle, {p.sx, p.sy});
  fd.isSensor = c->isTrigger;
  fd.density = 1;
  fd.friction = 0;  // characters slide along walls
  fd.restitution = 0;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->fixture_ = c->body_->CreateFixture(&fd);
  if (rb && !c->isTrigger) rb->hasSolid_ = true;
  UpdateQuick(c);
}

void PhysicsWorld::Detach(Collider2D* c) {
  if (!c->fixture_) return;
  b2Body* body = c->body_;
  b2Fixture* f = c->fixture_;
  c->fixture_ = nullptr;
  c->body_ = nullptr;
  if (c->ownBody_) {
    world_->DestroyBody(body);
  } else {
    body->DestroyFixture(f);
    if (Rigidbody2D* rb = c->attached_) {
      rb->hasSolid_ = false;
      for (b2Fixture* g = body->GetFixtureList(); g; g = g->GetNext())
        if (!g->IsSensor()) rb->hasSolid_ = true;
    }
  }
  c->ownBody_ = false;
  c->attached_ = nullptr;
}

void PhysicsWorld::Rebuild(Collider2D* c) {
  c->rebuilding_ = true;
  Detach(c);
  c->rebuilding_ = false;
  Attach(c);
}

// ---------------------------------------------------------------- per-step update

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
  Pose p = WorldPose(rb->transform());
  if (!Finite(p)) return;
  float* q = rb->pose_;
  if (p.x != q[0] || p.y != q[1] || p.rot != q[2]) {
    rb->body_->SetTransform({p.x, p.y}, p.rot * Mathf::Deg2Rad);
  }
  q[0] = p.x;
  q[1] = p.y;
  q[2] = p.rot;
  q[3] = p.sx;
  q[4] = p.sy;
  if (rb->body_->GetType() != b2_staticBody) {
    const b2Vec2& v = rb->body_->GetLinearVelocity();
    if (v.x != rb->velocity.x || v.y != rb->velocity.y) rb->body_->SetLinearVelocity({rb->velocity.x, rb->velocity.y});
    if (rb->freezeRotation && rb->body_->GetAngularVelocity() != 0) rb->body_->SetAngularVelocity(0);
  }
}

void PhysicsWorld::UpdateQuick(Collider2D* c) {
  if (c->world_ != this || c->index_ >= quick_.size() || !c->fixture_) return;
  const Transform& t = c->transform();
  Quick& q = quick_[c->index_];
  q.t = &t;
  q.go = c->gameObject();
  q.c = c;
  q.local[0] = t.localPosition.x;
  q.local[1] = t.localPosition.y;
  q.local[2] = t.localRotation;
  q.local[3] = t.localScale.x;
  q.local[4] = t.localScale.y;
  Vector2 size = c->ShapeSize();
  q.size[0] = size.x;
  q.size[1] = size.y;
  q.layer = c->cachedLayer_;
  q.trigger = &c->isTrigger;
  q.wasTrigger = c->isTrigger;
  q.shape = c->shapeFields_;
  q.shapeCount = c->shapeFieldCount_;
  q.riding = !c->ownBody_ && c->attached_ && c->attached_->gameObject() == c->gameObject();
  q.eligible = t.parent() == nullptr && (c->ownBody_ || q.riding);
}

void PhysicsWorld::SyncCollider(Collider2D* c, bool reattach) {
  Transform& t = c->transform();
  if (reattach || c->cachedParent_ != t.parent()) {
    c->cachedParent_ = t.parent();
    if (FindRigidbodyFor(c) != c->attached_) {
      Rebuild(c);
      return;
    }
  }
  int layer = ClampLayer(c->gameObject()->layer);
  if (layer != c->cachedLayer_) {
    c->cachedLayer_ = layer;
    UpdateQuick(c);
    c->fixture_->Refilter();
    // Re-placing the body asks Box2D to look for new pairs before this step, not after it.
    c->body_->SetTransform(c->body_->GetPosition(), c->body_->GetAngle());
  }
  Pose p = WorldPose(t);
  if (!Finite(p)) return;
  UpdateQuick(c);
  Vector2 size = c->ShapeSize();
  const float* k = c->key_;
  if (p.sx != k[3] || p.sy != k[4] || size.x != k[5] || size.y != k[6] || (c->isTrigger ? 1.f : 0.f) != k[7]) {
    Rebuild(c);
    return;
  }
  Vector2 worldCenter = Vector2{p.x, p.y} + Rotate({c->offset.x * p.sx, c->offset.y * p.sy}, p.rot);
  if (c->ownBody_) {
    if (worldCenter.x != k[0] || worldCenter.y != k[1] || p.rot != k[2]) {
      c->body_->SetTransform({worldCenter.x, worldCenter.y}, p.rot * Mathf::Deg2Rad);
      c->key_[0] = worldCenter.x;
      c->key_[1] = worldCenter.y;
      c->key_[2] = p.rot;
    }
    return;
  }
  Rigidbody2D* rb = c->attached_;
  if (rb->gameObject() == c->gameObject() && c->key_[2] == 0 && p.rot == rb->pose_[2]) return;  // moves with its body
  Vector2 local = Rotate(worldCenter - Vector2{rb->pose_[0], rb->pose_[1]}, -rb->pose_[2]);
  float angle = p.rot - rb->pose_[2];
  constexpr float eps = 1e-4f;
  if (std::fabs(local.x - k[0]) > eps || std::fabs(local.y - k[1]) > eps || std::fabs(angle - k[2]) > 1e-3f) Rebuild(c);
}

void PhysicsWorld::HoldSync(bool hold) {
  if (hold && syncHold_ == 0) {
    SyncTransforms();
    syncHold_ = 1;
  } else if (hold) {
    ++syncHold_;
  } else if (!hold && syncHold_ > 0) {
    --syncHold_;
  }
}

void PhysicsWorld::SyncTransforms() {
  if (syncHold_ > 0) return;
  for (Rigidbody2D* rb : bodies_) SyncBody(rb);
  bool reattach = attachDirty_;
  attachDirty_ = false;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    const Quick& q = quick_[i];
    // A collider riding its rigidbody's root object moves with the body: only turning and
    // scaling change its shape. One on its own body must not have moved at all.
    if (!reattach && q.eligible && q.t->parent() == nullptr &&
        (q.riding ? SameTurnAndScale(q.local, *q.t) : SameLocal(q.local, *q.t)) && q.go->layer == q.layer &&
        *q.trigger == q.wasTrigger && q.shape[0] == q.size[0] && q.shape[q.shapeCount - 1] == q.size[q.shapeCount - 1]) {
      continue;
    }
    SyncCollider(colliders_[i], reattach);
  }
  FlushImmediate();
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
  b2Vec2 p = body->GetPosition();
  float rot = rb->freezeRotation ? rb->pose_[2] : body->GetAngle() * Mathf::Rad2Deg;
  if (p.x == rb->pose_[0] && p.y == rb->pose_[1] && rot == rb->pose_[2]) return;
  Transform& t = rb->transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (!rb->freezeRotation) t.SetRotation(rot);
  Pose q = WorldPose(t);
  rb->pose_[0] = q.x;
  rb->pose_[1] = q.y;
  rb->pose_[2] = q.rot;
}

void PhysicsWorld::PhysicsPhase(float dt) {
  SyncTransforms();
  if (!(dt > 0)) return;
  inStep_ = true;
  world_->Step(dt, velocityIterations, positionIterations);
  inStep_ = false;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    if (rb->body_->GetType() != b2_dynamicBody) continue;
    if (rb->hasSolid_) ResolveOverlaps(rb);
    WriteBack(rb);
  }
  CollectEvents();
  Dispatch(events_);
  FlushImmediate();
}

// ---------------------------------------------------------------- contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return true;
  return (Physics2D::CollisionMask(ca->cachedLayer_) >> cb->cachedLayer_) & 1u;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fA = contact->GetFixtureA();
  b2Fixture* fB = contact->GetFixtureB();
  if (!fA->IsSensor() && !fB->IsSensor()) return;
  Collider2D* a = ColliderOf(fA);
  Collider2D* b = ColliderOf(fB);
  if (!a || !b) return;
  uint64_t key = PairKey(a, b);
  auto it = pairIndex_.find(key);
  if (it != pairIndex_.end()) {
    Pair& p = pairs_[it->second];
    if (p.state == PairState::Suspended) {  // the same contact, carried through a rebuild
      p.state = PairState::Active;
      p.contact = contact;
    }
    return;
  }
  pairIndex_.emplace(key, static_cast<uint32_t>(pairs_.size()));
  pairs_.push_back({a, b, contact, PairState::Pending, false, true});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  b2Fixture* fA = contact->GetFixtureA();
  b2Fixture* fB = contact->GetFixtureB();
  if (!fA->IsSensor() && !fB->IsSensor()) return;
  Collider2D* a = ColliderOf(fA);
  Collider2D* b = ColliderOf(fB);
  if (!a || !b) return;
  auto it = pairIndex_.find(PairKey(a, b));
  if (it == pairIndex_.end()) return;
  size_t i = it->second;
  Pair& p = pairs_[i];
  if (p.contact != contact) return;
  if (!inStep_ && (a->rebuilding_ || b->rebuilding_)) {
    p.state = PairState::Suspended;
    p.contact = nullptr;
    return;
  }
  if (p.announced) {
    Event e{Kind::Exit, p.a, p.b};
    (inStep_ ? stepExits_ : immediate_).push_back(e);
  }
  RemovePairAt(i);
}

void PhysicsWorld::RemovePairAt(size_t i) {
  pairIndex_.erase(PairKey(pairs_[i].a, pairs_[i].b));
  if (i + 1 != pairs_.size()) {
    pairs_[i] = pairs_.back();
    pairIndex_[PairKey(pairs_[i].a, pairs_[i].b)] = static_cast<uint32_t>(i);
  }
  pairs_.pop_back();
}

void PhysicsWorld::DropPairsOf(Collider2D* c) {
  for (size_t i = pairs_.size(); i-- > 0;) {
    Pair& p = pairs_[i];
    if (p.a != c && p.b != c) continue;
    if (p.announced) immediate_.push_back({Kind::Exit, p.a, p.b});
    RemovePairAt(i);
  }
}

void PhysicsWorld::CollectEvents() {
  events_.clear();
  bool suspended = false;
  for (Pair& p : pairs_) {
    switch (p.state) {
      case PairState::Pending:
        p.state = PairState::Active;
        events_.push_back({Kind::Enter, p.a, p.b});
        break;
      case PairState::Active:
        if (!p.fresh && p.announced) events_.push_back({Kind::Stay, p.a, p.b});
        break;
      case PairState::Suspended:
        suspended = true;
        break;
    }
    p.fresh = false;
  }
  if (suspended)
    for (size_t i = pairs_.size(); i-- > 0;) {
      if (pairs_[i].state != PairState::Suspended) continue;
      Pair& p = pairs_[i];
      if (p.announced) stepExits_.push_back({Kind::Exit, p.a, p.b});
      RemovePairAt(i);
    }
  events_.insert(events_.end(), stepExits_.begin(), stepExits_.end());
  stepExits_.clear();
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
  dispatching_.swap(events);
  const uint64_t removals = removals_;
  // Until a callback removes a collider every buffered contact is current; after that, only
  // contacts still in the table are (a collider enabled again is a new one, with a new key).
  auto current = [this, removals](const Event& e) {
    return removals_ == removals || pairIndex_.count(PairKey(e.a, e.b)) > 0;
  };
  for (const Event& e : dispatching_) {
    if (e.kind == Kind::Stay) {  // the bulk of a busy step: kept tight
      if (!current(e)) continue;
      StayOn(e.a, e.b);
      if (current(e)) StayOn(e.b, e.a);
      continue;
    }
    if (e.kind == Kind::Enter) {
      auto it = pairIndex_.find(PairKey(e.a, e.b));
      if (it == pairIndex_.end()) continue;
      pairs_[it->second].announced = true;
    } else if (e.kind == Kind::Stay && !current(e)) {
      continue;
    }
    Deliver(e.kind, e.a, e.b);
    if (e.kind != Kind::Exit && !current(e)) continue;
    Deliver(e.kind, e.b, e.a);
  }
  dispatching_.clear();
}

namespace {
// Every component of the object but the collider and its rigidbody, which have no trigger
// callbacks of their own (skipping them halves the calls of a trigger-heavy step).
template <class Fn>
void ForListeners(GameObject* go, const Component* skipA, const Component* skipB, Fn&& fn) {
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c != skipA && c != skipB) fn(c);
  }
}
}  // namespace

inline void PhysicsWorld::StayOn(Collider2D* self, Collider2D* other) {
  GameObject* go = self->gameObject();
  const Rigidbody2D* rb = self->attached_;
  for (;;) {
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c != self && c != rb && !c->IsDestroyPending()) c->OnTriggerStay2D(other);
    }
    if (!rb || rb->gameObject() == go || go != self->gameObject()) return;
    go = rb->gameObject();
  }
}

void PhysicsWorld::Deliver(Kind kind, Collider2D* self, Collider2D* other) {
  GameObject* first = self->gameObject();
  Rigidbody2D* rb = self->attached_;
  GameObject* second = rb && rb->gameObject() != first ? rb->gameObject() : nullptr;
  for (GameObject* go = first; go; go = go == first ? second : nullptr) {
    switch (kind) {
      case Kind::Enter:
        ForListeners(go, self, rb, [other](Component* c) {
          if (!c->IsDestroyPending()) c->OnTriggerEnter2D(other);
        });
        break;
      case Kind::Stay:
        ForListeners(go, self, rb, [other](Component* c) {
          if (!c->IsDestroyPending()) c->OnTriggerStay2D(other);
        });
        break;
      case Kind::Exit:
        ForListeners(go, self, rb, [other](Component* c) { c->OnTriggerExit2D(other); });
        break;
    }
  }
}

void PhysicsWorld::FlushImmediate() {
  if (flushDepth_ > 0 || immediate_.empty()) return;
  ++flushDepth_;
  while (immediateAt_ < immediate_.size()) {
    Event e = immediate_[immediateAt_++];
    Deliver(Kind::Exit, e.a, e.b);
    Deliver(Kind::Exit, e.b, e.a);
  }
  immediate_.clear();
  immediateAt_ = 0;
  --flushDepth_;
}
