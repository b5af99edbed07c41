#pragma once
// The engine's path-finding service: one grid graph laid over the map. Scan() marks the cells that
// solid colliders of the obstacle layers overlap; GetNearest answers which cell a point lies in.
//
// It is an engine module, like the physics world: created by the first call of Get() in an engine
// and living as long as that engine, so every engine has its own grid and agents search the grid
// of the engine they run in. The game places the grid over each map and says which layers block.
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/pathfinding/GridGraph.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Math.h"

struct GraphNode {
  int x = 0, y = 0;       ///< cell indices
  Vector3 position;       ///< world position of the cell's centre
  bool walkable = false;
  int area = -1;          ///< connected area, -1 for a blocked cell
};

class AstarPath final : public EngineModule {
 public:
  /// The grid of the current engine, created on first use.
  static AstarPath& Get();
  /// The grid of the current engine if one exists, else null.
  static AstarPath* Find();

  // Grid placement; applied by the next Scan().
  Vector2 origin;          ///< world position of the grid's lower-left corner
  int width = 0;           ///< cells along x
  int depth = 0;           ///< cells along y
  float nodeSize = 1;      ///< cell edge, world units
  /// Layers whose solid colliders block a cell: every layer until the game names its own.
  int obstacleMask = Layers::AllLayers;
  /// Part of a cell (centred square, 0..1 of its edge) that must be free of obstacles.
  float collisionSize = 0.9f;
  static constexpr int kDefaultLandmarks = 8;
  /// Landmarks prepared by each scan (see GridGraph::BuildLandmarks); 0 searches with jump points.
  int landmarks = kDefaultLandmarks;

  /// Rebuilds the graph from the current colliders. Agents re-plan on their next update.
  void Scan();
  /// The cell containing the point, or none when the point lies outside the grid.
  std::optional<GraphNode> GetNearest(Vector3 point) const;
  GridGraph& graph() { return graph_; }
  const GridGraph& graph() const { return graph_; }
  int scanCount() const { return scans_; }

  /// Placement, scans and blocked cells, for state dumps.
  void DumpState(nlohmann::json& out) const;

 private:
  GridGraph graph_;
  int scans_ = 0;
};
