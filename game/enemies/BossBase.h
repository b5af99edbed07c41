#pragma once
// Root component of every boss: its kind, tuning values from the map data and its patrol points.
// The map starts each active boss once, before the map's first frame.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

class PointPatrolBoss : public Component {
 public:
  std::vector<Ref<GameObject>> listPoint;  ///< the patrol points, in map order
};

class BossBase : public Component {
 public:
  enum class TypeBoss { NONE = 0, FROG = 1, REAPER = 2, GHOST = 3, DUCK = 4 };

  TypeBoss typeBoss = TypeBoss::NONE;
  float speedPatrol = 1.5f;
  float speedChase = 2.5f;
  float damage = 1;
  int coinDie = 20;
  float timeIdle = 2;
  float timeChase = 6;
  float timeRunAttack = 1;
  float timeDelayChase = 2;
  float offsetFlip = 0.1f;
  std::string wallLayerName = "wallA*";
  std::string nameEventAttack = "attack";
  std::string TIME_DELAY_CHASE_BOSS = "Time_Delay_Chase";
  Ref<PointPatrolBoss> pointPatrolBoss;

  virtual void StartBoss();
  bool started() const { return started_; }
  void DumpState(nlohmann::json& out) const override;

 protected:
  bool started_ = false;
};
const char* TypeBossName(BossBase::TypeBoss t);
