// Path searches: one corner-to-corner search on a 128x128 grid with 25% random walls, and every
// scenario of the den011d benchmark map (tests/data/movingai; time per scenario). With the
// landmark A* that scanned graphs use, and for comparison the jump-point search (graphs without
// landmarks) and plain A*. A missing data file fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/MovingAi.h"

#ifndef LOOTRUN_SOURCE_DIR
#error "LOOTRUN_SOURCE_DIR names the source tree (set by CMake)"
#endif

namespace {

// 25% walls, corners open, seeded until the corners are connected.
GridGraph& Random128() {
  static GridGraph g = [] {
    GridGraph r;
    for (unsigned seed = 1;; ++seed) {
      std::mt19937 rng(seed);
      r.Resize(128, 128);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
          if (rng() % 4 == 0) r.SetWalkable(x, y, false);
      r.SetWalkable(0, 0, true);
      r.SetWalkable(127, 127, true);
      if (r.FindPathAStar({0, 0}, {127, 127}, nullptr) > 0) return r;
    }
  }();
  return g;
}

// Mode 0: jump points, 1: plain A*, 2: A* with landmarks.
template <int Mode>
void BM_Grid128CornerToCorner(benchmark::State& state) {
  GridGraph& g = Random128();
  g.BuildLandmarks(Mode == 2 ? 8 : 0);
  std::vector<GridCell> path;
  path.reserve(1024);
  double len = 0;
  for (auto _ : state) {
    len = Mode == 0 ? g.FindPath({0, 0}, {127, 127}, &path) : g.FindPathAStar({0, 0}, {127, 127}, &path);
    benchmark::DoNotOptimize(len);
  }
  state.counters["length"] = len;
  state.counters["expanded"] = g.LastExpanded();
  state.counters["pushed"] = g.LastPushed();
}
BENCHMARK(BM_Grid128CornerToCorner<2>)->Name("Grid128_25pct/astar_landmarks")->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Grid128CornerToCorner<0>)->Name("Grid128_25pct/jump_points")->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Grid128CornerToCorner<1>)->Name("Grid128_25pct/astar")->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same grid between random pairs of open cells (landmarks help less away from the corners).
void BM_Grid128RandomPairs(benchmark::State& state) {
  GridGraph& g = Random128();
  g.BuildLandmarks(state.range(0));
  std::mt19937 rng(7);
  std::vector<std::pair<GridCell, GridCell>> pairs;
  while (pairs.size() < 200) {
    GridCell a{static_cast<int>(rng() % 128), static_cast<int>(rng() % 128)}, b{static_cast<int>(rng() % 128), static_cast<int>(rng() % 128)};
    if (g.Area(a.x, a.y) >= 0 && g.Area(a.x, a.y) == g.Area(b.x, b.y)) pairs.push_back({a, b});
  }
  std::vector<GridCell> path;
  for (auto _ : state)
    for (auto& [a, b] : pairs) benchmark::DoNotOptimize(g.FindPath(a, b, &path));
  state.counters["per_search"] = benchmark::Counter(static_cast<double>(state.iterations() * pairs.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Grid128RandomPairs)->Name("Grid128_25pct_random_pairs/landmarks")->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid128RandomPairs)->Name("Grid128_25pct_random_pairs/jump_points")->Arg(0)->Unit(benchmark::kMillisecond);

bool failed = false;

template <int Mode>
void BM_Den011d(benchmark::State& state) {
  MovingAiMap map;
  std::vector<MovingAiScenario> scen;
  std::string err;
  const std::string dir = LOOTRUN_SOURCE_DIR "/tests/data/movingai";
  if (!LoadMovingAiMap(dir + "/den011d.map", map, err) || !LoadMovingAiScenarios(dir + "/den011d.map.scen", scen, err)) {
    std::fprintf(stderr, "bench_pathfinding: %s\n", err.c_str());
    failed = true;  // a missing data file fails the run
    state.SkipWithError(err.c_str());
    return;
  }
  GridGraph g;
  map.ToGraph(g);
  g.BuildLandmarks(Mode == 2 ? 8 : 0);
  std::vector<GridCell> path;
  path.reserve(4096);
  for (auto _ : state)
    for (const auto& s : scen) {
      double len = Mode == 0 ? g.FindPath({s.startX, s.startY}, {s.goalX, s.goalY}, &path)
                             : g.FindPathAStar({s.startX, s.startY}, {s.goalX, s.goalY}, &path);
      benchmark::DoNotOptimize(len);
    }
  state.counters["scenarios"] = static_cast<double>(scen.size());
  state.counters["per_scenario"] = benchmark::Counter(static_cast<double>(state.iterations() * scen.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Den011d<2>)->Name("den011d_all_scenarios/astar_landmarks")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Den011d<0>)->Name("den011d_all_scenarios/jump_points")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Den011d<1>)->Name("den011d_all_scenarios/astar")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
