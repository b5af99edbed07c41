#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/tween/Tween.h"
#include "tests/support/Recorder.h"

namespace {

struct PhaseProbe : EngineModule {
  Journal* j;
  void PhysicsPhase(float) override { j->push_back("physics"); }
  void InputPhase() override { j->push_back("input"); }
  void RenderPhase() override { j->push_back("render"); }
};

struct Everything : Component {
  Journal* j;
  bool first = true;
  void Start() override { j->push_back("Start"); }
  void Update() override {
    j->push_back("Update");
    if (!first) return;
    first = false;
    Invoke(&Everything::Delayed, 0);
    StartCoroutine(Waiter());
    Tweens::Value(0, 1, 10, [this](float) { j->push_back("tween"); }, this);
    Destroy(gameObject());
  }
  void Delayed() { j->push_back("invoke"); }
  Routine Waiter() {
    co_await NextFrame();
    j->push_back("routine");
  }
  void LateUpdate() override { j->push_back("LateUpdate"); }
  void OnDestroy() override { j->push_back("OnDestroy"); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  PhaseProbe probe;
  probe.j = &j;
  e.AddModule(&probe);
  GameObject* g = GameObject::Create("g");
  auto* ev = g->AddComponent<Everything>();
  ev->j = &j;
  ev->first = false;
  e.Tick(0.1f);
  // Everything below comes due in the next frame, at the end of which the object goes.
  ev->Invoke(&Everything::Delayed, 0);
  ev->StartCoroutine(ev->Waiter());
  Tweens::Value(0, 1, 10, [&](float) { j.push_back("tween"); }, ev);
  Destroy(g);
  j.clear();
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"physics", "input", "Update", "invoke", "routine", "tween", "LateUpdate", "OnDestroy", "render"}));
  e.RemoveModule(&probe);
}

TEST(FrameOrder, StartComesAfterInputAndBeforeUpdate) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  PhaseProbe probe;
  probe.j = &j;
  e.AddModule(&probe);
  GameObject::Create("g")->AddComponent<Everything>()->j = &j;
  e.Tick(0.1f);
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ((Journal{j[0], j[1], j[2], j[3]}), (Journal{"physics", "input", "Start", "Update"}));
  e.RemoveModule(&probe);
}

TEST(FrameOrder, TimeScaleScalesDeltaButNotUnscaled) {
  Engine e;
  Time::timeScale = 0.5f;
  e.Tick(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
  EXPECT_EQ(Time::frameCount, 1);
  Time::timeScale = 0;
  e.Tick(0.1f);
  EXPECT_NEAR(Time::time, 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledTime, 0.2, 1e-6);
}

TEST(FrameOrder, EachEngineKeepsItsOwnClock) {
  Engine outer;
  Time::timeScale = 0.5f;
  outer.Tick(0.1f);
  outer.Tick(0.1f);
  {
    Engine inner;  // a tool or a preview that runs an engine of its own
    EXPECT_EQ(Time::frameCount, 0) << "a new engine starts a clock of its own";
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    inner.Tick(0.2f);
    outer.Tick(0.1f);
    EXPECT_EQ(inner.time().frameCount, 1);
    EXPECT_NEAR(inner.time().time, 0.2, 1e-6);
    EXPECT_EQ(Time::frameCount, 1) << "the current engine is still the inner one";
  }
  EXPECT_EQ(Time::frameCount, 3) << "the running clock was never reset";
  EXPECT_NEAR(Time::time, 0.15, 1e-6);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
}

}  // namespace

namespace {
// Creates modules from inside a phase, as a tap that builds a map (and its path grid) does.
template <int N>
struct Spawned : EngineModule {};
struct Spawner : EngineModule {
  Journal* j;
  void InputPhase() override {
    j->push_back("input");
    Engine& e = *Engine::Current();
    e.GetOrCreateModule<Spawned<0>>();
    e.GetOrCreateModule<Spawned<1>>();
    e.GetOrCreateModule<Spawned<2>>();
    e.GetOrCreateModule<Spawned<3>>();
    e.GetOrCreateModule<Spawned<4>>();
  }
};
}  // namespace

TEST(FrameOrder, AModuleCreatedDuringAPhaseJoinsWithoutBreakingTheWalk) {
  Journal j;
  Engine e;
  Spawner s;
  s.j = &j;
  e.AddModule(&s);
  PhaseProbe after;
  after.j = &j;
  e.AddModule(&after);
  e.Tick(1.f / 60);
  EXPECT_EQ(j, (Journal{"physics", "input", "input", "render"}));
  EXPECT_NE(e.FindModule<Spawned<4>>(), nullptr);
  e.RemoveModule(&s);
  e.RemoveModule(&after);
}
