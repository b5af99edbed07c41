// Frame costs of the engine core: updates, tweens, routines, and allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <coroutine>
#include <cstdlib>
#include <new>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tween.h"

// Counts heap allocations so a steady-state frame can be shown to make none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<size_t> gAllocs{0};
void* operator new(size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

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
  size_t before = gAllocs.load();
  for (auto _ : state) e.Tick(1.f / 60);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocs.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Update1000Components)->Unit(benchmark::kMicrosecond);

void BM_Tweens10k(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  GameObject* g = GameObject::Create("t");
  for (int i = 0; i < 10000; ++i) {
    if (i % 2) Tweens::LocalMove(g->transform(), {1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo);
    else Tweens::Value(0, 1, 1, [](float) {}).SetLoops(-1, LoopType::Restart);
  }
  e.Tick(1.f / 60);
  size_t before = gAllocs.load();
  for (auto _ : state) e.tweens().Update(1.f / 60, 1.f / 60);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocs.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMicrosecond);

void BM_Routines10kResume(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  std::vector<Looper*> ls;
  for (int i = 0; i < 10000; ++i) {
    auto* l = GameObject::Create("r")->AddComponent<Looper>();
    l->StartCoroutine(l->Loop());
  }
  e.Tick(1.f / 60);
  size_t before = gAllocs.load();
  for (auto _ : state) {
    Time::frameCount++;
    e.scheduler().RunRoutines();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocs.load() - before) / static_cast<double>(state.iterations()));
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

// Same work per resume as the routines above (a counter on a component of its own), so the
// difference is the scheduler's bookkeeping.
void BM_BareCoroutines10kResume(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine e;
  std::vector<Bare> cs;
  for (int i = 0; i < 10000; ++i) cs.push_back(BareLoop(&GameObject::Create("r")->AddComponent<Looper>()->passes));
  for (auto _ : state)
    for (auto& c : cs) c.h.resume();
  for (auto& c : cs) c.h.destroy();
}
BENCHMARK(BM_BareCoroutines10kResume)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
