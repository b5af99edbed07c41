/*
 * Plans a path over the grid and walks the object along it. Update decides whether to call
 * SearchPath, then spends the frame's distance on the waypoints from next_ onward and raises
 * onTargetReached when they run out. SearchPath replaces path_ and decides whether reached_
 * survives, which keeps a repeated search on the same spot from raising the event again.
 */
#include "engine/pathfinding/AILerp.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void AILerp::SearchPath() {
  lastSearch_ = Time::time;
  std::shared_ptr<LifeToken> target;
  if (auto* setter = GetComponent<AIDestinationSetter>())
    if (Transform* t = setter->target()) {
      // Read directly from the setter, so the search does not depend on whether the setter has
      // updated yet this frame.
      destination = t->position();
      target = t->gameObject()->Life();
    }
  const bool sameTarget = target == searchedFor_;
  searchedFor_ = std::move(target);
  searched_ = true;
  AstarPath* astar = AstarPath::Find();
  const Vector2 pos = transform().position();
  const Vector2 oldEnd = path_.empty() ? pos : path_.back();
  const bool wasReached = reached_;
  path_.clear();
  next_ = 0;
  reached_ = false;  // until a path is found that ends where the last one did
  if (!astar) {
    LogWarning("AILerp on '" + gameObject()->name + "': no path grid (AstarPath) in this engine; the agent stays put");
    return;
  }
  GridGraph& g = astar->graph();
  // Stored before the early returns below, so a search that fails on this grid does not count as
  // stale on every update.
  graphVersion_ = g.version();
  GridCell start;
  const bool inStart = g.WorldToCell(pos, start) && g.Walkable(start.x, start.y);
  if (!inStart && !g.NearestWalkable(pos, start)) return;  // nothing walkable at all
  const Vector2 dest = destination;
  GridCell goal;
  // The destination's own cell serves as goal only if it is walkable and in the start's area;
  // otherwise the nearest cell of that area replaces it.
  const bool exact = g.WorldToCell(dest, goal) && g.Walkable(goal.x, goal.y) && g.Area(goal.x, goal.y) == g.Area(start.x, start.y);
  if (!exact && !g.NearestWalkable(dest, goal, &start)) return;
  // A path never has more cells than the grid: room for the longest, so no search allocates.
  const size_t cells = static_cast<size_t>(std::max(0, g.width())) * static_cast<size_t>(std::max(0, g.depth()));
  if (cells_.capacity() < cells) cells_.reserve(cells);
  if (path_.capacity() < cells) path_.reserve(cells);
  if (g.FindPath(start, goal, &cells_) < 0) return;
  for (const GridCell& c : cells_) path_.push_back(g.CellCenter(c.x, c.y));
  if (exact) path_.back() = dest;
  // Already on the way from the first cell's centre to the second: do not step back to it.
  if (inStart && path_.size() >= 2 && Vector2::Dot(path_[1] - path_[0], pos - path_[0]) > 0) next_ = 1;
  const Vector2 end = path_.back();
  // Arrival carries over only if the target, the path's end and the agent's place on it are all
  // unchanged. The limits are squared lengths: 1e-8 allows 0.0001 world units.
  reached_ = wasReached && sameTarget && (end - oldEnd).sqrMagnitude() < 1e-8f && (pos - end).sqrMagnitude() < 1e-8f;
}

float AILerp::remainingDistance() const {
  if (next_ >= path_.size()) return 0;
  Vector2 p = transform().position();
  float d = 0;
  for (size_t i = next_; i < path_.size(); ++i) {
    d += Vector2::Distance(p, path_[i]);
    p = path_[i];
  }
  return d;
}

void AILerp::Update() {
  const AstarPath* astar = AstarPath::Find();
  const bool stale = searched_ && astar && astar->graph().version() != graphVersion_;
  if (stale || (canSearch && Time::time - lastSearch_ >= repathRate)) SearchPath();
  velocity_ = {};
  if (!canMove || path_.empty()) return;
  const float dt = Time::deltaTime;
  Vector2 pos = transform().position();
  const Vector2 from = pos;
  float remaining = speed * (dt > 0 ? dt : 0);
  // Distance left over at a waypoint goes into the next leg. At speed 3 and dt 0.5 the agent has
  // 1.5 units: with waypoints 1 apart it completes one leg and goes 0.5 into the next.
  while (next_ < path_.size()) {
    Vector2 d = path_[next_] - pos;
    float dist = d.magnitude();
    // With a speed of zero or more, a waypoint at distance 0 is taken here, which keeps the
    // division below from dividing by zero.
    if (dist <= remaining) {
      pos = path_[next_];
      remaining -= dist;
      ++next_;
    } else {
      pos += d * (remaining / dist);
      break;
    }
  }
  if (!(pos == from)) {
    Vector3 w = transform().position();
    transform().SetPosition({pos.x, pos.y, w.z});
    if (dt > 0) velocity_ = Vector3(pos - from) / dt;
  }
  if (next_ >= path_.size() && !reached_) {
    // Set before the event, so a listener that calls SearchPath sees the arrival and its new value
    // of reached_ is not overwritten.
    reached_ = true;
    onTargetReached.Invoke();
  }
}

void AILerp::OnDisable() { velocity_ = {}; }

void AILerp::DumpState(nlohmann::json& out) const {
  out["speed"] = speed;
  out["canMove"] = canMove;
  out["destination"] = {destination.x, destination.y};
  out["velocity"] = {velocity_.x, velocity_.y};
  out["waypoints"] = path_.size();
  out["next"] = next_;
  out["reached"] = reached_;
}
