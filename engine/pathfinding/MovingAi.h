#pragma once
// Grid benchmark files (.map with its .scen): a header "type octile", "height H", "width W",
// "map", then H rows of W characters ('.', 'G', 'S' passable; anything else blocked); a scenario
// file "version 1" then tab-separated lines: bucket, map, width, height, start x, start y,
// goal x, goal y, optimal length.
#include <string>
#include <vector>

class GridGraph;

struct MovingAiMap {
  int width = 0, height = 0;
  std::vector<unsigned char> passable;  // row-major, row 0 first
  bool Passable(int x, int y) const { return passable[static_cast<size_t>(y) * width + x] != 0; }
  /// Fills a graph: cell (x, y) is the map's column x, row y.
  void ToGraph(GridGraph& g) const;
};

struct MovingAiScenario {
  int startX, startY, goalX, goalY;
  double optimal;
};

/// Whether a path length matches a scenario's optimal length as the file writes it. The files round
/// to 6 significant digits, some to 2 decimals: a length matches when it lies within half a unit
/// of the coarser of those two places of the file's value (1003.07316 matches "1003.07",
/// 7.41421356 matches "7.41421", 7.42 does not). A wrong path differs by more: lengths are
/// sums of 1 and √2.
bool MatchesOptimal(double length, double fileValue);

/// False with a one-line reason in `error` when the file cannot be read or is malformed.
bool LoadMovingAiMap(const std::string& path, MovingAiMap& out, std::string& error);
bool LoadMovingAiScenarios(const std::string& path, std::vector<MovingAiScenario>& out, std::string& error);
