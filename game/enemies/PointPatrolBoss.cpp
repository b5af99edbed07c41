/*
 * Writes the patrol points' world x and y to the state dump, skipping points that are gone.
 */
#include "game/enemies/PointPatrolBoss.h"

#include <nlohmann/json.hpp>

void PointPatrolBoss::DumpState(nlohmann::json& out) const {
  nlohmann::json pts = nlohmann::json::array();
  for (const Ref<GameObject>& p : listPoint) {
    if (!p) continue;
    Vector3 w = p->transform().position();
    pts.push_back({w.x, w.y});
  }
  out["points"] = pts;
}
