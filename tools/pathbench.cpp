// pathbench MAP SCEN: solves every scenario of a grid benchmark file with the engine's A* (the
// GridGraph the agents search) and compares each path length with the file's optimal length.
// Prints "scenarios=M mismatches=N mean_us=X"; a mismatch is a length that differs from the file's
// by more than the file's own rounding (MatchesOptimal). Exits 1 when there is one, 2 when a file
// cannot be read.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/pathfinding/AstarPath.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/MovingAi.h"
#include "ToolArgs.h"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "pathbench MAP SCEN", 2, 2, words)) return 2;
  MovingAiMap map;
  std::vector<MovingAiScenario> scen;
  std::string error;
  if (!LoadMovingAiMap(words[0], map, error) || !LoadMovingAiScenarios(words[1], scen, error)) {
    std::fprintf(stderr, "pathbench: %s\n", error.c_str());
    return 2;
  }
  GridGraph graph;
  map.ToGraph(graph);
  // As AstarPath::Scan prepares the graph for the agents.
  auto p0 = std::chrono::steady_clock::now();
  graph.BuildLandmarks(AstarPath::kDefaultLandmarks);
  auto p1 = std::chrono::steady_clock::now();
  std::printf("map %dx%d, %d landmarks prepared in %.1f ms\n", map.width, map.height, graph.LandmarkCount(),
              std::chrono::duration<double, std::milli>(p1 - p0).count());
  std::vector<GridCell> path;
  path.reserve(4096);
  int mismatches = 0;
  double totalUs = 0;
  for (size_t i = 0; i < scen.size(); ++i) {
    const MovingAiScenario& s = scen[i];
    auto t0 = std::chrono::steady_clock::now();
    double len = graph.FindPath({s.startX, s.startY}, {s.goalX, s.goalY}, &path);
    auto t1 = std::chrono::steady_clock::now();
    totalUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    if (!MatchesOptimal(len, s.optimal)) {
      ++mismatches;
      if (mismatches <= 10)
        std::fprintf(stderr, "scenario %zu: (%d,%d)->(%d,%d) length %.5f, file says %.5f\n", i, s.startX, s.startY,
                     s.goalX, s.goalY, len, s.optimal);
    }
  }
  double mean = scen.empty() ? 0 : totalUs / static_cast<double>(scen.size());
  std::printf("scenarios=%zu mismatches=%d mean_us=%.1f\n", scen.size(), mismatches, mean);
  return mismatches > 0 ? 1 : 0;
}
