#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/platform/Log.h"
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

namespace {

// Whatever step or time scale a frame is handed, the clock stays a finite number: timed things
// keep their pace, waits wake, delayed destruction happens and tweens write numbers.
struct ClockCase {
  const char* label;
  std::function<void(Engine&)> disturb;  // between two ordinary frames
  const char* logged;                    // part of the line that says what was done about it
  float tweenSeconds = 0.25f;            // one play of an endless yoyo
};

void PrintTo(const ClockCase& k, std::ostream* os) { *os << k.label; }

class ClockStaysFinite : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockStaysFinite, AndTimedThingsKeepTheirPace) {
  const ClockCase& k = GetParam();
  struct Timed : Component {
    int repeats = 0;
    bool woke = false;
    float value = 0;
    void Repeat() { ++repeats; }
    Routine Wait() {
      co_await WaitForSeconds(1);
      woke = true;
    }
  };
  Engine e;
  LogCapture log;
  auto* t = GameObject::Create("timed")->AddComponent<Timed>();
  t->InvokeRepeating(&Timed::Repeat, 0.5f, 0.5f);
  t->StartCoroutine(t->Wait());
  Tweens::Value(0, 1, k.tweenSeconds, [t](float v) { t->value = v; }, t).SetLoops(-1, LoopType::Yoyo);
  Ref<GameObject> doomed = GameObject::Create("doomed");
  Destroy(doomed.get(), 2);
  e.Tick(1.f / 60);
  k.disturb(e);
  for (int i = 0; i < 180; ++i) e.Tick(1.f / 60);
  const double now = Time::time;
  ASSERT_TRUE(std::isfinite(now)) << k.label;
  EXPECT_GE(now, 3.0) << k.label;
  EXPECT_LE(t->repeats, now / 0.5 + 1) << k.label << ": the repeating call came every frame";
  EXPECT_GE(t->repeats, 5) << k.label;
  EXPECT_TRUE(t->woke) << k.label;
  EXPECT_FALSE(doomed) << k.label << ": the delayed destroy never happened";
  EXPECT_TRUE(t->value >= 0 && t->value <= 1) << k.label << ": the tween wrote " << t->value;
  if (*k.logged) {
    EXPECT_TRUE(log.Contains(k.logged)) << k.label;
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockStaysFinite,
    ::testing::Values(ClockCase{"NaN_step", [](Engine& e) { e.Tick(kNaN); }, "a step of nan s is refused"},
                      ClockCase{"infinite_step", [](Engine& e) { e.Tick(kInf); }, "a step of inf s is refused"},
                      ClockCase{"negative_step", [](Engine& e) { e.Tick(-5); }, "is refused"},
                      ClockCase{"step_of_3e9_seconds", [](Engine& e) { e.Tick(3e9f); }, "is cut to the longest"},
                      ClockCase{"NaN_time_scale", [](Engine&) { Time::timeScale = kNaN; }, "time scale of nan is refused"},
                      ClockCase{"infinite_time_scale", [](Engine&) { Time::timeScale = kInf; }, "is refused"},
                      ClockCase{"negative_time_scale", [](Engine&) { Time::timeScale = -1; }, "is refused"},
                      ClockCase{"NaN_time_scale_written_into_the_engines_clock",
                                [](Engine& e) { e.time().timeScale = kNaN; }, "Engine::Tick: a time scale"},
                      // A billion plays a second: more whole plays than an int counts within seconds.
                      ClockCase{"tween_a_billionth_of_a_second_long", [](Engine&) {}, "", 1e-9f}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// Engines destroyed in any order leave the free functions and Time on an engine that is alive.
struct LifetimeCase {
  const char* label;
  int engines;
  std::vector<int> destroyed;  // indices, in the order they go
  std::vector<int> current;    // the engine current after each one goes; -1 for none
};

void PrintTo(const LifetimeCase& k, std::ostream* os) { *os << k.label; }

class EngineLifetimes : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(EngineLifetimes, CurrentIsAlwaysALiveEngine) {
  const LifetimeCase& k = GetParam();
  std::vector<std::unique_ptr<Engine>> engines;
  std::vector<Engine*> raw;
  for (int i = 0; i < k.engines; ++i) {
    engines.push_back(std::make_unique<Engine>());
    raw.push_back(engines.back().get());
  }
  for (int i = 0; i < k.engines; ++i)
    for (int f = 0; f <= i; ++f) raw[i]->Tick(0.1f);  // engine i has run i + 1 frames
  for (size_t step = 0; step < k.destroyed.size(); ++step) {
    engines[k.destroyed[step]].reset();
    const int want = k.current[step];
    ASSERT_EQ(Engine::Current(), want < 0 ? nullptr : raw[want]) << k.label << ", after engine " << k.destroyed[step];
    if (want >= 0) {
      EXPECT_EQ(Time::frameCount, want + 1) << k.label << ": Time reads another engine's clock";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineLifetimes,
                         ::testing::Values(LifetimeCase{"newest_first", 2, {1, 0}, {0, -1}},
                                           LifetimeCase{"oldest_first", 2, {0, 1}, {1, -1}},
                                           LifetimeCase{"middle_first", 3, {1, 2, 0}, {2, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
