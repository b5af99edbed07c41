#pragma once
// Script lines that walk the player over a map with the joystick, planned on a walk grid made from
// the map's own walls. A walk follows the grid path to a point, one straight joystick move per
// run of steps in one direction, and keeps track of where the player ends up.
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "game/data/MapFile.h"

struct MapWalker {
  static constexpr float kSpeed = 3;        ///< the player's walking speed, world units per second
  static constexpr float kDt = 1 / 60.f;    ///< the run's fixed step, seconds
  static constexpr float kClearance = 0.5f;  ///< keeps the walk off the walls (the player's radius is 0.3)
  static constexpr float kCell = 0.25f;      ///< walk grid cell, world units
  static inline const Vector2 kStick{170, 160};  ///< a point of the joystick's area, screen pixels

  GridGraph grid;
  Vector2 at;  ///< where the player stands after the lines written so far
  std::ostringstream script;

  explicit MapWalker(const MapFile& m) {
    grid.origin = {0, 0};
    grid.nodeSize = kCell;
    grid.Resize(static_cast<int>(std::ceil(m.size.x / kCell)), static_cast<int>(std::ceil(m.size.y / kCell)));
    for (int y = 0; y < grid.depth(); ++y)
      for (int x = 0; x < grid.width(); ++x) {
        Vector2 c = grid.CellCenter(x, y);
        for (const WallData& w : m.walls)
          if (c.x > w.rect.x - kClearance && c.x < w.rect.x + w.rect.w + kClearance && c.y > w.rect.y - kClearance &&
              c.y < w.rect.y + w.rect.h + kClearance)
            grid.SetWalkable(x, y, false);
      }
    at = m.player;
  }
  /// Keeps later walks out of the disc of radius `r` round `c` (a walk may still end inside it).
  void Avoid(Vector2 c, float r) {
    for (int y = 0; y < grid.depth(); ++y)
      for (int x = 0; x < grid.width(); ++x)
        if (Vector2::Distance(grid.CellCenter(x, y), c) < r) grid.SetWalkable(x, y, false);
  }
  /// Length of the floor path from where the player stands to `to`, world units; -1 when none.
  double PathLength(Vector2 to) {
    GridCell a, b;
    if (!grid.NearestWalkable(at, a) || !grid.NearestWalkable(to, b)) return -1;
    double cells = grid.FindPath(a, b, nullptr);
    return cells < 0 ? -1 : cells * kCell;
  }
  /// The grid path's points from where the player stands to `to` (ending at `to`); empty when none.
  std::vector<Vector2> Path(Vector2 to) {
    GridCell a, b;
    std::vector<GridCell> cells;
    if (!grid.NearestWalkable(at, a) || !grid.NearestWalkable(to, b) || grid.FindPath(a, b, &cells) < 0) return {};
    std::vector<Vector2> points;
    for (const GridCell& c : cells) points.push_back(grid.CellCenter(c.x, c.y));
    points.push_back(to);
    return points;
  }
  /// Walks along the grid path to `to`, one straight joystick move per run of cell steps.
  bool WalkTo(Vector2 to) {
    std::vector<Vector2> points = Path(to);
    if (points.empty()) return false;
    // Steps in one direction merge into one move; a "move" line itself lasts one frame.
    std::vector<std::pair<Vector2, int>> moves;
    for (Vector2 p : points) {
      Vector2 d = p - at;
      int n = static_cast<int>(std::round(d.magnitude() / (kSpeed * kDt)));
      if (n <= 0) continue;
      Vector2 dir = d / d.magnitude();
      if (!moves.empty() && Vector2::Distance(moves.back().first, dir) < 1e-3f) moves.back().second += n;
      else moves.push_back({dir, n});
      // Whole frames: the next step starts from where this one really ends.
      at = at + dir * (kSpeed * kDt * static_cast<float>(n));
    }
    script << "down " << kStick.x << "," << kStick.y << "\n";
    for (auto [dir, n] : moves) {
      script << "move " << kStick.x + dir.x * 60 << "," << kStick.y + dir.y * 60 << "\n";
      if (n > 1) script << "frames " << n - 1 << "\n";
    }
    script << "up " << kStick.x << "," << kStick.y << "\nframes 2\n";
    return true;
  }
};
