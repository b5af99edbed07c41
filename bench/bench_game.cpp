// Whole-game costs on the largest map, each new row next to the row it extends:
//   BM_PlayFrameLargestMap     a frame of play without drawing (update, physics), camera at the spawn
//   BM_PlayTickBossesChasing   the same with every boss chasing the player, who walks the gaming floor
//                              through the joystick, the loot lying about and the HUD lighting up;
//                              the frame is drawn between ticks, as the game does. Goals: a tick
//                              <= 25 us, no heap allocation in a frame (tick and drawing, outside
//                              the drawing device)
//   BM_DrawFrameLargestMap     drawing one frame by the software renderer at 1280x720, camera at the spawn
//   BM_DrawFrameBossesInView   drawing the frame above: every boss in view and chasing, HUD and lights
//                              on, at 1280x720 (goal < 4 ms) and at 2340x1080 (goal < 12 ms); no
//                              heap allocation outside the device
//   BM_FrameLargestMap         both, as a headless run that draws every frame has it
//   BM_SpawnLargestMap         building the map from its template
// Allocations are counted by replacing the global operator new; `goal` is printed beside the figure.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.h"
#include "MapInPlay.h"

namespace {
bool failed = false;

bool Check(benchmark::State& state, const MapInPlay& g) {
  if (g.ok()) return true;
  std::fprintf(stderr, "bench_game: %s\n", g.failure.c_str());
  failed = true;
  state.SkipWithError(g.failure.c_str());
  return false;
}

// One measured frame each, out of line so that a profiler can count them alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredTick*' bench_game ...).
[[gnu::noinline]] void MeasuredTick(MapInPlay& g) { g.engine.Tick(MapInPlay::kDt); }
[[gnu::noinline]] void MeasuredDraw(MapInPlay& g) { g.draw->RenderNow(false); }

double PerIteration(const benchmark::State& state, long count) {
  return static_cast<double>(count) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A frame of play on map 6 (logic, physics, routines, tweens; no drawing).
void BM_PlayFrameLargestMap(benchmark::State& state) {
  MapInPlay g(6);
  if (!Check(state, g)) return;
  g.WarmUp();
  long before = AllocationCount();
  for (auto _ : state) MeasuredTick(g);
  state.counters["allocs_per_frame"] = PerIteration(state, AllocationCount() - before);
}
BENCHMARK(BM_PlayFrameLargestMap)->Unit(benchmark::kMicrosecond);

void BM_PlayTickBossesChasing(benchmark::State& state) {
  MapInPlay g(6);
  g.Chase(MapInPlay::Route::GamingFloor);
  if (!Check(state, g)) return;
  long before = AllocationCount();
  for (auto _ : state) {
    g.Walk();
    const auto t0 = Clock::now();
    MeasuredTick(g);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    MeasuredDraw(g);
  }
  state.counters["allocs_per_frame"] = PerIteration(state, AllocationCount() - before);
  state.counters["bosses_chasing"] = g.Chasing();
  state.counters["goal_us"] = 25;
}
BENCHMARK(BM_PlayTickBossesChasing)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Drawing one frame of map 6 at 1280x720 with the software renderer (dark: the light layer).
void BM_DrawFrameLargestMap(benchmark::State& state) {
  MapInPlay g(6);
  if (!Check(state, g)) return;
  g.WarmUp();
  long before = AllocationCount();
  for (auto _ : state) MeasuredDraw(g);
  state.counters["allocs_outside_device"] = PerIteration(state, AllocationCount() - before);
}
BENCHMARK(BM_DrawFrameLargestMap)->Unit(benchmark::kMillisecond);

// The game moves on between the measured drawings (untimed), so every frame has new poses.
void BM_DrawFrameBossesInView(benchmark::State& state) {
  MapInPlay g(6, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  g.Chase();
  if (!Check(state, g)) return;
  long allocs = 0;
  for (auto _ : state) {
    g.Walk();
    MeasuredTick(g);
    const long before = AllocationCount();
    const auto t0 = Clock::now();
    MeasuredDraw(g);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    allocs += AllocationCount() - before;
  }
  state.counters["allocs_outside_device"] = PerIteration(state, allocs);
  state.counters["bosses_in_view"] = g.InView();
  state.counters["goal_ms"] = state.range(0) > 1280 ? 12 : 4;
}
BENCHMARK(BM_DrawFrameBossesInView)->Args({1280, 720})->Args({2340, 1080})->UseManualTime()->Unit(benchmark::kMillisecond);

// Both: a frame as a headless run that draws every frame has it.
void BM_FrameLargestMap(benchmark::State& state) {
  MapInPlay g(6);
  if (!Check(state, g)) return;
  g.WarmUp();
  for (auto _ : state) {
    MeasuredTick(g);
    MeasuredDraw(g);
  }
}
BENCHMARK(BM_FrameLargestMap)->Unit(benchmark::kMillisecond);

void BM_SpawnLargestMap(benchmark::State& state) {
  MapInPlay g(0);
  if (!Check(state, g)) return;
  GameManager* gm = GameManager::ins();
  for (auto _ : state) {
    gm->SpawnMap(6);  // removes the map standing, builds the new one, scans its grid
    g.engine.Tick(MapInPlay::kDt);
  }
}
BENCHMARK(BM_SpawnLargestMap)->Unit(benchmark::kMillisecond);

// `bench_game --shots DIR` writes the measured frame with the bosses in view at both sizes instead
// (bosses_1280x720.png, bosses_2340x1080.png), to compare pictures before and after a change.
int Shots(const std::string& dir) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
    MapInPlay g(6, w, h);
    g.Chase();
    if (!g.ok()) {
      std::fprintf(stderr, "bench_game: %s\n", g.failure.c_str());
      return 1;
    }
    const std::string file = dir + "/bosses_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    if (!g.platform->render().SaveScreenshot(file)) return 1;
    std::printf("%s\n", file.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--shots") return Shots(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
