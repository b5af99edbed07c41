#pragma once
// Root component of every boss: its kind, tuning values from the map data and its patrol points.
// The map starts each active boss once, before the map's first frame.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/enemies/TypeBoss.h"

class PointPatrolBoss : public Component {
 public:
  std::vector<Ref<GameObject>> listPoint;  ///< the patrol points, in map order
};

/// The tuning fields (speedPatrol, damage, timeIdle, ...) come from BossTuning, so the map data's
/// defaults and the component's are one set.
class BossBase : public Component, public BossTuning {
 public:
  using TypeBoss = ::TypeBoss;

  TypeBoss typeBoss = TypeBoss::NONE;
  float offsetFlip = 0.1f;
  std::string wallLayerName = "wallA*";
  std::string TIME_DELAY_CHASE_BOSS = "Time_Delay_Chase";
  Ref<PointPatrolBoss> pointPatrolBoss;

  virtual void StartBoss();
  bool started() const { return started_; }
  void DumpState(nlohmann::json& out) const override;

 protected:
  bool started_ = false;
};
