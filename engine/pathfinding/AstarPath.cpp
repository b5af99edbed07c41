/*
 * Owns the engine's grid and rebuilds it from the physics world. Scan copies the placement fields
 * into the graph, starts with every cell open, closes those whose probe box overlaps an obstacle,
 * and prepares landmarks last. Until the next Scan, changed placement fields have no effect on the
 * graph.
 */
#include "engine/pathfinding/AstarPath.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"

AstarPath& AstarPath::Get() { return Engine::Current()->GetOrCreateModule<AstarPath>(); }

AstarPath* AstarPath::Find() {
  Engine* e = Engine::Current();
  return e ? e->FindModule<AstarPath>() : nullptr;
}

void AstarPath::Scan() {
  const bool finite = std::isfinite(nodeSize) && std::isfinite(origin.x) && std::isfinite(origin.y);
  // The negated comparison also rejects NaN, and the product is computed as long long so that
  // large sizes cannot overflow int. A rejected scan keeps the previous graph.
  if (width < 0 || depth < 0 || !(nodeSize > 0) || !finite || static_cast<long long>(width) * depth > (1ll << 24)) {
    LogError("AstarPath: bad grid " + std::to_string(width) + "x" + std::to_string(depth) + " of cell " +
             std::to_string(nodeSize) + " at (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) +
             "); scan skipped");
    return;
  }
  graph_.origin = origin;
  graph_.nodeSize = nodeSize;
  graph_.Resize(width, depth);
  // With nodeSize 1 and collisionSize 0.9 the probe leaves a margin of 0.05 on each side, so a
  // collider reaching less far into the cell does not block it.
  const float side = nodeSize * std::clamp(collisionSize, 0.01f, 1.f);
  const bool triggers = Physics2D::queriesHitTriggers;
  Physics2D::queriesHitTriggers = false;  // trigger zones never block walking
  {
    Physics2D::QueryBatch batch;
    for (int y = 0; y < depth; ++y)
      for (int x = 0; x < width; ++x)
        if (Physics2D::OverlapBox(graph_.CellCenter(x, y), {side, side}, 0, obstacleMask)) graph_.SetWalkable(x, y, false);
  }
  Physics2D::queriesHitTriggers = triggers;
  // Has to follow the marking loop, because SetWalkable discards landmarks when a cell changes.
  graph_.BuildLandmarks(landmarks);
  ++scans_;
}

std::optional<GraphNode> AstarPath::GetNearest(Vector3 point) const {
  GridCell c;
  if (!graph_.WorldToCell(point, c)) return std::nullopt;
  GraphNode n;
  n.x = c.x;
  n.y = c.y;
  Vector2 p = graph_.CellCenter(c.x, c.y);
  n.position = {p.x, p.y, 0};
  n.walkable = graph_.Walkable(c.x, c.y);
  n.area = graph_.Area(c.x, c.y);
  return n;
}

void AstarPath::DumpState(nlohmann::json& out) const {
  out["origin"] = {origin.x, origin.y};
  out["size"] = {width, depth};
  out["nodeSize"] = nodeSize;
  out["scans"] = scans_;
  int blocked = 0;
  // Uses the graph's own size, which differs from width and depth if those were changed after the
  // last scan.
  for (int y = 0; y < graph_.depth(); ++y)
    for (int x = 0; x < graph_.width(); ++x) blocked += graph_.Walkable(x, y) ? 0 : 1;
  out["blocked"] = blocked;
}
