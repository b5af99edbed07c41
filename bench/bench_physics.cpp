// One physics step of a trigger-heavy scene: 50 dynamic bodies, each a trigger circle that the
// game nudges every frame, overlapping 4 static trigger boxes each (200 trigger pairs, every one
// reported as a stay). The engine's step (transform sync, Box2D step, write-back, callbacks to
// components) beside the same scene built and stepped with Box2D directly (SetTransform, Step,
// and a walk over the touching sensor contacts).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"

namespace {

constexpr int kBodies = 50;
constexpr float kDt = 1.f / 60.f;
const Vector2 kItemOffsets[4] = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {-0.4f, 0.4f}, {0.4f, 0.4f}};

Vector2 Home(int i) { return {static_cast<float>(i % 10) * 3.f, static_cast<float>(i / 10) * 3.f}; }
Vector2 Nudge(int i, int frame) { return {0.05f * std::sin(0.1f * frame + i), 0.05f * std::cos(0.13f * frame + i)}; }

struct Counter final : Component {
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
};

void BM_EngineStep(benchmark::State& state) {
  Engine e;
  std::vector<GameObject*> bodies;
  Counter* counter = nullptr;
  for (int i = 0; i < kBodies; ++i) {
    auto* b = GameObject::Create("body");
    b->transform().localPosition = Home(i);
    b->AddComponent<Rigidbody2D>();
    auto* c = b->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    c->radius = 0.6f;
    auto* k = b->AddComponent<Counter>();
    if (!counter) counter = k;
    bodies.push_back(b);
    for (Vector2 o : kItemOffsets) {
      auto* it = GameObject::Create("item");
      it->transform().localPosition = Home(i) + o;
      auto* bc = it->AddComponent<BoxCollider2D>();
      bc->isTrigger = true;
      bc->size = {0.3f, 0.3f};
    }
  }
  PhysicsWorld& w = PhysicsWorld::Get();
  int frame = 0;
  for (int i = 0; i < 3; ++i) w.PhysicsPhase(kDt);
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kBodies; ++i) bodies[i]->transform().localPosition = Home(i) + Nudge(i, frame);
    w.PhysicsPhase(kDt);
  }
  state.counters["pairs"] = static_cast<double>(w.TriggerPairCount());
  state.counters["stays_body0"] = counter->stays;
}
BENCHMARK(BM_EngineStep)->Name("step_50_bodies_200_trigger_pairs/engine")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Box2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0, 0));
  world.SetAllowSleeping(false);
  std::vector<b2Body*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.fixedRotation = true;
    bd.allowSleep = false;
    bd.position.Set(Home(i).x, Home(i).y);
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = 0.6f;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.isSensor = true;
    fd.density = 1;
    b->CreateFixture(&fd);
    bodies.push_back(b);
    for (Vector2 o : kItemOffsets) {
      b2BodyDef sd;
      sd.position.Set(Home(i).x + o.x, Home(i).y + o.y);
      b2Body* s = world.CreateBody(&sd);
      b2PolygonShape box;
      box.SetAsBox(0.15f, 0.15f);
      b2FixtureDef sf;
      sf.shape = &box;
      sf.isSensor = true;
      s->CreateFixture(&sf);
    }
  }
  int frame = 0, touching = 0;
  for (int i = 0; i < 3; ++i) world.Step(kDt, 8, 3);
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kBodies; ++i) {
      Vector2 p = Home(i) + Nudge(i, frame);
      bodies[i]->SetTransform({p.x, p.y}, 0);
    }
    world.Step(kDt, 8, 3);
    touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) ++touching;
    benchmark::DoNotOptimize(touching);
  }
  state.counters["pairs"] = touching;
}
BENCHMARK(BM_Box2DStep)->Name("step_50_bodies_200_trigger_pairs/box2d")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
