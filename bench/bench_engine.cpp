// Frame costs of the engine core: updates, tweens, routines, and allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Signal.h"
#include "engine/tween/Tween.h"
#include "engine/scene/Transform.h"

#include <cstdint>  // tweeny's header needs it first with g++ 12
#include <tweeny/tweeny.h>

namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime * 90.f; }
};

struct Looper : Component {
  int passes = 0;
  Routine Loop() {
    while (true) {
      ++passes;
      co_await NextFrame();
    }
  }
};

void BM_Update1000Components(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  for (int i = 0; i < 1000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
  e.Tick(1.f / 60);
  size_t before = AllocationCount();
  for (auto _ : state) e.Tick(1.f / 60);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Update1000Components)->Unit(benchmark::kMicrosecond);

void BM_Tweens10k(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  GameObject* g = GameObject::Create("t");
  for (int i = 0; i < 10000; ++i) {
    if (i % 2) Tweens::LocalMove(g->transform(), {1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo);
    else Tweens::Value(0, 1, 1, [](float) {}, g).SetLoops(-1, LoopType::Restart);
  }
  e.Tick(1.f / 60);
  size_t before = AllocationCount();
  for (auto _ : state) e.tweens().Update(1.f / 60, 1.f / 60);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMicrosecond);

// Ours against tweeny's own tweens doing the same work, in the same loop so that both see the
// machine at the same moment: 10,000 tweens of one second with OutQuad, half a value written to a
// float and looping from the start, half a local move of a transform going to and fro, advanced
// by a frame of 1/60 s. Each side gets an untimed pass first. `ratio` is ours over tweeny's
// (goal: <= 0.5).
void BM_TweensOverTweeny10k(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  constexpr int kTweens = 10000;
  constexpr float kFrame = 1.f / 60;
  GameObject* g = GameObject::Create("t");
  GameObject* h = GameObject::Create("u");
  std::vector<float> sinkOurs(kTweens), sinkTheirs(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    if (i % 2) Tweens::LocalMove(g->transform(), {1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo);
    else Tweens::Value(0, 1, 1, [out = &sinkOurs[i]](float v) { *out = v; }, g).SetLoops(-1, LoopType::Restart);
  }
  e.Tick(kFrame);
  std::vector<tweeny::tween<float>> values;
  std::vector<tweeny::tween<float, float, float>> moves;
  for (int i = 0; i < kTweens; ++i) {
    if (i % 2) moves.push_back(tweeny::from(0.f, 0.f, 0.f).to(1.f, 2.f, 0.f).during(1000).via(tweeny::easing::quadraticOut));
    else values.push_back(tweeny::from(0.f).to(1.f).during(1000).via(tweeny::easing::quadraticOut));
  }
  Transform& mover = h->transform();
  auto theirs = [&] {
    for (size_t i = 0; i < values.size(); ++i) {
      auto& t = values[i];
      sinkTheirs[2 * i] = t.step(kFrame);
      if (t.progress() >= 1.f) t.seek(0.f, true);  // loops from the start
    }
    for (auto& t : moves) {
      const auto v = t.step(kFrame);
      mover.localPosition = {v[0], v[1], v[2]};
      if (t.direction() > 0 && t.progress() >= 1.f) t.backward();  // to and fro
      else if (t.direction() < 0 && t.progress() <= 0.f) t.forward();
    }
  };
  auto ours = [&e] {
    Time::frameCount++;
    e.tweens().Update(kFrame, kFrame);
  };
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, theirsTime{};
  size_t before = AllocationCount();
  for (auto _ : state) {
    ours();
    auto t0 = Clock::now();
    ours();
    auto t1 = Clock::now();
    theirs();
    auto t2 = Clock::now();
    theirs();
    auto t3 = Clock::now();
    oursTime += t1 - t0;
    theirsTime += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / (2 * n);
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
  state.counters["tweeny_us"] = std::chrono::duration<double, std::micro>(theirsTime).count() / n;
  state.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(std::max<Clock::rep>(1, theirsTime.count()));
  state.counters["goal_ratio"] = 0.5;
  benchmark::DoNotOptimize(sinkTheirs.data());
}
BENCHMARK(BM_TweensOverTweeny10k)->Unit(benchmark::kMicrosecond);

void BM_Routines10kResume(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  std::vector<Looper*> ls;
  for (int i = 0; i < 10000; ++i) {
    auto* l = GameObject::Create("r")->AddComponent<Looper>();
    l->StartCoroutine(l->Loop());
  }
  e.Tick(1.f / 60);
  size_t before = AllocationCount();
  for (auto _ : state) {
    Time::frameCount++;
    e.scheduler().RunRoutines();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Routines10kResume)->Unit(benchmark::kMicrosecond);

// The floor: 10k bare coroutines resumed by hand, no scheduler.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::abort(); }
  };
  std::coroutine_handle<promise_type> h;
};
Bare BareLoop(int* passes) {
  while (true) {
    ++*passes;
    co_await std::suspend_always{};
  }
}

// One frame of bare coroutines; out of line so that callgrind can count it on its own.
[[gnu::noinline]] void ResumeAll(std::vector<Bare>& cs) {
  for (auto& c : cs) c.h.resume();
}

// Same work per resume as the routines above (a counter on a component of its own), so the
// difference is the scheduler's bookkeeping.
void BM_BareCoroutines10kResume(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  std::vector<Bare> cs;
  for (int i = 0; i < 10000; ++i) cs.push_back(BareLoop(&GameObject::Create("r")->AddComponent<Looper>()->passes));
  for (auto _ : state) ResumeAll(cs);
  for (auto& c : cs) c.h.destroy();
}
BENCHMARK(BM_BareCoroutines10kResume)->Unit(benchmark::kMicrosecond);

// Routines against bare coroutines doing the same work, in the same loop so that both see the same
// machine at the same moment. Each side gets an untimed pass first, so that both are timed with
// their own data in the caches, as in the two rows above. `ratio` is ours over bare (goal: <= 2).
void BM_RoutinesOverBare10k(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  for (int i = 0; i < 10000; ++i) {
    auto* l = GameObject::Create("r")->AddComponent<Looper>();
    l->StartCoroutine(l->Loop());
  }
  std::vector<Bare> cs;
  for (int i = 0; i < 10000; ++i) cs.push_back(BareLoop(&GameObject::Create("b")->AddComponent<Looper>()->passes));
  e.Tick(1.f / 60);
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, bare{};
  auto routinePass = [&e] {
    Time::frameCount++;
    e.scheduler().RunRoutines();
  };
  size_t before = AllocationCount();
  for (auto _ : state) {
    routinePass();
    auto t0 = Clock::now();
    routinePass();
    auto t1 = Clock::now();
    ResumeAll(cs);
    auto t2 = Clock::now();
    ResumeAll(cs);
    auto t3 = Clock::now();
    ours += t1 - t0;
    bare += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const double allocs = static_cast<double>(AllocationCount() - before) / (2 * n);
  state.counters["allocs_per_frame"] = allocs;
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
  state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(std::max<Clock::rep>(1, bare.count()));
  for (auto& c : cs) c.h.destroy();
}
BENCHMARK(BM_RoutinesOverBare10k)->Unit(benchmark::kMicrosecond);

// One routine stopped and started again on every frame (a typewriter restarting its reveal) for
// 100,000 frames: the frames at the end must cost what the first did, and one routine stays listed.
struct Restarter : Component {
  Coroutine c;
  Routine Loop() {
    while (true) co_await NextFrame();
  }
  void Update() override {
    StopCoroutine(c);
    c = StartCoroutine(Loop());
  }
};

void BM_RoutineRestartedEveryFrame100k(benchmark::State& state) {
  Logging::SetStderr(false);
  constexpr int kFrames = 100000, kWindow = 1000;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    Engine e;
    GameObject::Create("typewriter")->AddComponent<Restarter>();
    Clock::duration first{}, last{};
    for (int f = 0; f < kFrames; ++f) {
      auto t0 = Clock::now();
      e.Tick(1.f / 60);
      auto dt = Clock::now() - t0;
      if (f < kWindow) first += dt;
      else if (f >= kFrames - kWindow) last += dt;
    }
    state.counters["first_us"] = std::chrono::duration<double, std::micro>(first).count() / kWindow;
    state.counters["last_us"] = std::chrono::duration<double, std::micro>(last).count() / kWindow;
    state.counters["last_over_first"] = static_cast<double>(last.count()) / static_cast<double>(first.count());
    state.counters["routines"] = static_cast<double>(e.scheduler().RoutineCount());
  }
}
BENCHMARK(BM_RoutineRestartedEveryFrame100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// Kill(target) among `range(0)` live tweens, one tween per target: the cost must not grow with the
// number of other tweens. Each batch kills 1,000 targets; making their tweens again is not timed.
void BM_KillTarget(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  const int live = static_cast<int>(state.range(0));
  constexpr int kBatch = 1000;
  std::vector<GameObject*> targets;
  for (int i = 0; i < live; ++i) {
    targets.push_back(GameObject::Create("t"));
    Tweens::LocalMove(targets.back()->transform(), {1, 0, 0}, 100);
  }
  int next = 0, killed = 0;
  for (auto _ : state) {
    const int from = next;
    for (int k = 0; k < kBatch; ++k) killed += Tweens::Kill(targets[(from + k) % live]);
    state.PauseTiming();
    for (int k = 0; k < kBatch; ++k) Tweens::LocalMove(targets[(from + k) % live]->transform(), {1, 0, 0}, 100);
    next = (from + kBatch) % live;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["s_per_kill"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["killed_per_call"] = static_cast<double>(killed) / (static_cast<double>(state.iterations()) * kBatch);
}
BENCHMARK(BM_KillTarget)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Switching away from a scene of 10,000 objects with a routine each (a level with its props).
void BM_SceneSwitch10kObjects(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  e.RegisterScene("Big", [] {
    for (int i = 0; i < 10000; ++i) {
      auto* l = GameObject::Create("r")->AddComponent<Looper>();
      l->StartCoroutine(l->Loop());
    }
  });
  e.RegisterScene("Empty", [] {});
  for (auto _ : state) {
    state.PauseTiming();
    e.LoadScene("Big");
    state.ResumeTiming();
    e.LoadScene("Empty");
  }
}
BENCHMARK(BM_SceneSwitch10kObjects)->Unit(benchmark::kMillisecond);

// ---- destruction ----

// N root objects destroyed one by one in creation order (the order that shifts a plain list the
// most), all freed at the frame's end. Linear: 10x the objects cost about 10x the time.
void BM_DestroyRootsOneByOne(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> roots;
  for (auto _ : state) {
    state.PauseTiming();
    roots.clear();
    for (int i = 0; i < n; ++i) roots.push_back(GameObject::Create("r"));
    state.ResumeTiming();
    for (GameObject* g : roots) Destroy(g);
    e.Tick(1.f / 60);
  }
  state.counters["seconds_per_object"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyRootsOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Ending every other one of 10,000 listeners one by one, by connection (0) or by the (object,
// function) pair (1), then one dispatch to the 5,000 left. Making the listeners is not timed.
struct Listener : Component {
  int heard = 0;
  void Hear() { ++heard; }
};
void BM_EndHalfOf10kListeners(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  constexpr int kListeners = 10000;
  std::vector<Listener*> owners;
  for (int i = 0; i < kListeners; ++i) owners.push_back(GameObject::Create("l")->AddComponent<Listener>());
  const bool byPair = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto signal = std::make_unique<Signal<>>();
    std::vector<Connection> connections;
    connections.reserve(kListeners);
    for (Listener* l : owners) connections.push_back(signal->Add(l, &Listener::Hear));
    state.ResumeTiming();
    for (int i = 0; i < kListeners; i += 2) {
      if (byPair) signal->Remove(owners[i], &Listener::Hear);
      else connections[i].Disconnect();
    }
    signal->Invoke();
    state.PauseTiming();
    signal.reset();
    connections.clear();
    state.ResumeTiming();
  }
  state.counters["listeners_left_heard"] = static_cast<double>(owners[1]->heard) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EndHalfOf10kListeners)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
