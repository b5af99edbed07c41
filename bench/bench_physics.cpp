// Physics steps of a trigger-heavy map: N dynamic bodies, each a trigger circle that the game
// nudges every frame, overlapping 4 static trigger boxes each (4N trigger pairs, every one
// reported as a stay). As in a map, every collider sits under a parent: bodies under "Bodies",
// boxes under "Items", both under the map's root. The engine's step (transform sync, Box2D step,
// write-back, callbacks to a listening component) runs beside the same scene built and stepped
// with Box2D directly (SetTransform, Step, a walk over the touching sensor contacts), in the same
// run, so the counter `engine_over_box2d` is the ratio of the two times. The plain Box2D scene
// gives each box a static body of its own; the engine puts colliders without a rigidbody on a few
// shared static bodies, which makes its Box2D step cheaper than that one.
//
// Instruction counts: bench/physics_instructions.sh runs this program under callgrind and divides
// the cost of EngineSceneStep by that of Box2DSceneStep.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"

namespace {

constexpr float kDt = 1.f / 60.f;
const Vector2 kItemOffsets[4] = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {-0.4f, 0.4f}, {0.4f, 0.4f}};

Vector2 Home(int i) { return {static_cast<float>(i % 10) * 3.f, static_cast<float>(i / 10) * 3.f}; }
Vector2 Nudge(int i, int frame) { return {0.05f * std::sin(0.1f * frame + i), 0.05f * std::cos(0.13f * frame + i)}; }

struct Counter final : Component {
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
};

struct EngineScene {
  Engine engine;
  std::vector<Transform*> bodies;
  PhysicsWorld* world = nullptr;
  int frame = 0;

  explicit EngineScene(int n) {
    GameObject* map = GameObject::Create("Map");
    GameObject* bodyGroup = GameObject::Create("Bodies", &map->transform());
    GameObject* itemGroup = GameObject::Create("Items", &map->transform());
    for (int i = 0; i < n; ++i) {
      auto* b = GameObject::Create("body", &bodyGroup->transform());
      b->transform().localPosition = Home(i);
      b->AddComponent<Rigidbody2D>();
      auto* c = b->AddComponent<CircleCollider2D>();
      c->isTrigger = true;
      c->radius = 0.6f;
      b->AddComponent<Counter>();
      bodies.push_back(&b->transform());
      for (Vector2 o : kItemOffsets) {
        auto* it = GameObject::Create("item", &itemGroup->transform());
        it->transform().localPosition = Home(i) + o;
        auto* bc = it->AddComponent<BoxCollider2D>();
        bc->isTrigger = true;
        bc->size = {0.3f, 0.3f};
      }
    }
    world = &PhysicsWorld::Get();
    for (int i = 0; i < 3; ++i) world->PhysicsPhase(kDt);
  }
};

struct Box2DScene {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bodies;
  int frame = 0;
  int touching = 0;

  explicit Box2DScene(int n) {
    world.SetAllowSleeping(false);
    for (int i = 0; i < n; ++i) {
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
    for (int i = 0; i < 3; ++i) world.Step(kDt, 8, 3);
  }
};

}  // namespace

// Outside the anonymous namespace and never inlined, so that callgrind reports them by name.
[[gnu::noinline]] void EngineSceneStep(EngineScene& s) {
  ++s.frame;
  for (size_t i = 0; i < s.bodies.size(); ++i) {
    int k = static_cast<int>(i);
    s.bodies[i]->localPosition = Home(k) + Nudge(k, s.frame);
  }
  s.world->PhysicsPhase(kDt);
}

[[gnu::noinline]] void Box2DSceneStep(Box2DScene& s) {
  ++s.frame;
  for (size_t i = 0; i < s.bodies.size(); ++i) {
    int k = static_cast<int>(i);
    Vector2 p = Home(k) + Nudge(k, s.frame);
    s.bodies[i]->SetTransform({p.x, p.y}, 0);
  }
  s.world.Step(kDt, 8, 3);
  int touching = 0;
  for (b2Contact* c = s.world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) ++touching;
  s.touching = touching;
  benchmark::DoNotOptimize(s.touching);
}

namespace {

// Both scenes step in turn (the order alternates), each timed on its own.
void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto ours = std::make_unique<EngineScene>(n);
  Box2DScene raw(n);
  using Clock = std::chrono::steady_clock;
  Clock::duration tOurs{}, tRaw{};
  bool oursFirst = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (oursFirst) EngineSceneStep(*ours);
    else Box2DSceneStep(raw);
    auto t1 = Clock::now();
    if (oursFirst) Box2DSceneStep(raw);
    else EngineSceneStep(*ours);
    auto t2 = Clock::now();
    (oursFirst ? tOurs : tRaw) += t1 - t0;
    (oursFirst ? tRaw : tOurs) += t2 - t1;
    oursFirst = !oursFirst;
  }
  const double steps = static_cast<double>(state.iterations());
  const double us = 1e-3;
  state.counters["engine_us"] = std::chrono::duration<double, std::nano>(tOurs).count() * us / steps;
  state.counters["box2d_us"] = std::chrono::duration<double, std::nano>(tRaw).count() * us / steps;
  state.counters["engine_over_box2d"] =
      std::chrono::duration<double>(tOurs).count() / std::chrono::duration<double>(tRaw).count();
  state.counters["pairs"] = static_cast<double>(ours->world->TriggerPairCount());
  state.counters["box2d_pairs"] = raw.touching;
}
BENCHMARK(BM_PhysicsStep)
    ->Name("physics_step_trigger_pairs")
    ->Arg(50)
    ->Arg(500)
    ->ArgName("bodies")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
