// Physics steps of a trigger-heavy map: N dynamic bodies, each a trigger circle that the game
// nudges every frame, overlapping 4 static trigger boxes each (4N trigger pairs, every one
// reported as a stay). As in a map, every collider sits under a parent: bodies under "Bodies",
// boxes under "Items", both under the map's root. The engine's step (transform sync, Box2D step,
// write-back, callbacks to a listening component) runs beside the same scene built and stepped
// with Box2D directly (SetTransform, Step, a walk over the touching sensor contacts), in the same
// run, each timed on its own.
//
// Two Box2D scenes: "shared" puts every box on one static body, as the engine puts colliders
// without a rigidbody on a few shared static bodies; it is the baseline of `engine_over_box2d`.
// "per_body" gives each box a static body of its own, which makes Box2D's step dearer
// (`engine_over_per_body`).
//
// Instruction counts: bench/physics_instructions.sh runs this program under callgrind and divides
// the cost of EngineSceneStep by that of each Box2D scene's step.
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

  Box2DScene(int n, bool sharedGround) {
    world.SetAllowSleeping(false);
    b2Body* ground = nullptr;
    if (sharedGround) {
      b2BodyDef gd;
      ground = world.CreateBody(&gd);
    }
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
        const b2Vec2 at(Home(i).x + o.x, Home(i).y + o.y);
        b2Body* s = ground;
        b2PolygonShape box;
        if (s) {
          box.SetAsBox(0.15f, 0.15f, at, 0);
        } else {
          b2BodyDef sd;
          sd.position = at;
          s = world.CreateBody(&sd);
          box.SetAsBox(0.15f, 0.15f);
        }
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

namespace {
void StepBox2D(Box2DScene& s) {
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
}  // namespace

// noipa: identical bodies, which the compiler would otherwise fold into one function.
[[gnu::noipa]] void Box2DSharedStep(Box2DScene& s) { StepBox2D(s); }
[[gnu::noipa]] void Box2DPerBodyStep(Box2DScene& s) { StepBox2D(s); }

namespace {

// The three scenes step in turn, each timed on its own; which goes first rotates.
void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto ours = std::make_unique<EngineScene>(n);
  Box2DScene shared(n, true), perBody(n, false);
  using Clock = std::chrono::steady_clock;
  Clock::duration spent[3]{};
  auto step = [&](int which) {
    if (which == 0) EngineSceneStep(*ours);
    else if (which == 1) Box2DSharedStep(shared);
    else Box2DPerBodyStep(perBody);
  };
  int first = 0;
  for (auto _ : state) {
    for (int j = 0; j < 3; ++j) {
      const int which = (first + j) % 3;
      const auto t0 = Clock::now();
      step(which);
      spent[which] += Clock::now() - t0;
    }
    first = (first + 1) % 3;
  }
  const double steps = static_cast<double>(state.iterations());
  auto us = [&](int which) { return std::chrono::duration<double, std::micro>(spent[which]).count() / steps; };
  state.counters["engine_us"] = us(0);
  state.counters["box2d_us"] = us(1);
  state.counters["per_body_us"] = us(2);
  state.counters["engine_over_box2d"] = us(0) / us(1);
  state.counters["engine_over_per_body"] = us(0) / us(2);
  state.counters["pairs"] = static_cast<double>(ours->world->TriggerPairCount());
  state.counters["box2d_pairs"] = shared.touching;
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
