#pragma once
// The patrol points of one boss, in map order. The points are objects of their own (not under the
// boss), so they stay put while the boss walks.
#include <vector>

#include "engine/scene/GameObject.h"

class PointPatrolBoss : public Component {
 public:
  std::vector<Ref<GameObject>> listPoint;

  void DumpState(nlohmann::json& out) const override;
};
