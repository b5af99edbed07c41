#pragma once
// A grid of square cells over the map, each walkable or blocked, and the A* search over it.
// Moves go to the 8 neighbours; a diagonal move needs both cells beside it walkable (no corner
// cutting). A straight move costs 1, a diagonal √2 (times nodeSize in world units).
//
// The search keeps its buffers between calls: after the first search on a graph of a given size
// it allocates nothing (out-vectors aside, which keep their capacity when reused).
#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"

struct GridCell {
  int x = 0, y = 0;
  constexpr bool operator==(const GridCell&) const = default;
};

class GridGraph {
 public:
  Vector2 origin;       ///< world position of the lower-left corner of cell (0, 0)
  float nodeSize = 1;   ///< cell edge in world units

  /// Sets the size; every cell becomes walkable.
  void Resize(int width, int depth);
  /// Changes with every Resize and every SetWalkable that changes a cell: a path planned on an
  /// older version may cross cells that are blocked now.
  uint64_t version() const { return version_; }
  int width() const { return width_; }
  int depth() const { return depth_; }
  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < depth_; }
  /// False outside the grid.
  bool Walkable(int x, int y) const { return InBounds(x, y) && walk_[Index(x, y)] != 0; }
  void SetWalkable(int x, int y, bool walkable);

  Vector2 CellCenter(int x, int y) const { return origin + Vector2{(x + 0.5f) * nodeSize, (y + 0.5f) * nodeSize}; }
  /// The cell containing a world point; false when the point lies outside the grid.
  bool WorldToCell(Vector2 p, GridCell& out) const;
  /// The walkable cell whose centre is nearest to a world point (inside the grid or not); with
  /// sameAreaAs set, only cells connected to that cell count. False when there is none.
  bool NearestWalkable(Vector2 p, GridCell& out, const GridCell* sameAreaAs = nullptr) const;

  /// Connected areas: two walkable cells share an area when a path joins them. Kept up to date
  /// by SetWalkable (lazily, on the next query that needs it).
  int Area(int x, int y) const;

  /// Shortest path from start to goal, both cells included, into `out` (cleared first). Returns
  /// its length in cells (straight 1, diagonal √2), or -1 when there is no path. Searches with
  /// jump points (A* over the cells where an optimal path may turn), which finds the same
  /// lengths as FindPathAStar while taking far fewer cells off the open list.
  double FindPath(GridCell start, GridCell goal, std::vector<GridCell>* out);
  /// The same search expanding every cell: A* with a binary heap and the octile heuristic, made
  /// sharper by the landmarks when they are built.
  double FindPathAStar(GridCell start, GridCell goal, std::vector<GridCell>* out);

  /// Precomputes the distances from up to 8 landmark cells (the walkable cells nearest the grid's
  /// corners, then the cells farthest from those) to every cell: O(count · cells · log cells).
  /// Afterwards FindPath searches with A* under the landmark heuristic (the larger of the octile
  /// distance and |d(L, goal) - d(L, cell)| over the landmarks), which stays exact and takes few
  /// cells off the open list on cluttered maps. 0 drops them; editing walkability drops them too.
  void BuildLandmarks(int count);
  int LandmarkCount() const { return landmarkCount_; }
  /// Cells taken off the open list by the last search.
  int LastExpanded() const { return expanded_; }
  /// Entries put on the open list by the last search.
  int LastPushed() const { return pushed_; }

 private:
  int Index(int x, int y) const { return (y + 1) * stride_ + (x + 1); }
  void UpdateAreas() const;
  double Heuristic(int x, int y) const;
  double LandmarkBound(uint32_t node) const;
  void Flood(uint32_t source, std::vector<double>& dist);
  bool BeginSearch(GridCell start, GridCell goal, std::vector<GridCell>* out, double& result);
  void Push(double f, double g, uint32_t node);
  struct HeapItem;
  HeapItem Pop();
  int JumpStraight(int idx, int step, int side) const;
  int JumpDiagonal(int idx, int dx, int dy) const;

  int width_ = 0, depth_ = 0, stride_ = 2;
  uint64_t version_ = 0;
  std::vector<uint8_t> walk_;  // padded by a blocked border: neighbours need no bounds checks

  mutable std::vector<int> area_;
  mutable bool areasDirty_ = true;
  mutable std::vector<int> floodQueue_;

  struct HeapItem {
    double key;  // f, less a hair per unit of g: among equal f the deeper node comes first
    uint32_t node;
  };
  uint32_t target_ = 0;
  int landmarkCount_ = 0;
  std::vector<double> landmarks_;  // per cell index: landmarkCount_ distances (infinity: not connected)
  double targetLandmarks_[8] = {};
  std::vector<double> flood_;
  std::vector<GridCell> jumps_;  // jump points of the last path, before filling in
  struct NodeState {
    double g;
    uint32_t parent;
    uint32_t mark;  // 2*search: open, 2*search+1: closed
  };
  std::vector<NodeState> node_;
  std::vector<HeapItem> heap_;
  uint32_t search_ = 0;
  int goalX_ = 0, goalY_ = 0;
  int expanded_ = 0;
  int pushed_ = 0;
};
