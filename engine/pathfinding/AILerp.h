#pragma once
// A path-following agent: moves its object along the grid path to `destination` at `speed`,
// cell centre to cell centre, exactly on the path (no smoothing, no physics). The object's
// transform is written directly; z is kept.
//
// A destination that cannot be reached (blocked cell, walled-off area, outside the grid) leads
// to the reachable cell nearest to it. onTargetReached is raised once per arrival at the end of
// a path, from Update. An agent asked to go where it already stands arrives at once: the event
// comes on its next update. Searching again for the same target (the setter's same transform, or
// the same point) where the agent stands does not raise it again; a new target transform does,
// even at the very spot (a boss standing on the patrol point it draws next). A search that finds
// no path (no grid, nothing walkable) leaves the agent
// without a path and not at its end. When the grid changes (a scan), an agent that has searched
// before searches again on its next update, whatever canSearch says: its path may cross cells
// that are blocked now.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Signal.h"

class AstarPath;

class AILerp final : public Component {
 public:
  float speed = 3;           ///< world units per second
  bool canMove = true;       ///< false stops the agent where it is; true resumes along its path
  bool canSearch = true;     ///< search again every repathRate seconds on its own
  float repathRate = 0.5f;   ///< seconds (scaled)
  Vector3 destination;       ///< where to go (an AIDestinationSetter keeps it current)
  Signal<> onTargetReached;

  /// Searches a path now (through the engine's AstarPath) from the agent's position to the destination.
  void SearchPath();
  /// World units per second moved in the last frame; zero while stopped.
  Vector3 velocity() const { return velocity_; }
  bool hasPath() const { return !path_.empty(); }
  bool reachedEndOfPath() const { return reached_; }
  /// Waypoints of the current path (cell centres; the last is the destination itself when it
  /// lies in the goal cell).
  const std::vector<Vector2>& path() const { return path_; }
  float remainingDistance() const;

  void Update() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  std::vector<Vector2> path_;
  std::vector<GridCell> cells_;
  std::shared_ptr<LifeToken> searchedFor_;  // the setter's target of the last search (held: never reused)
  size_t next_ = 0;
  bool reached_ = false;
  bool searched_ = false;
  uint64_t graphVersion_ = 0;  // of the grid the path was planned on
  Vector3 velocity_;
  double lastSearch_ = -1e9;
};
