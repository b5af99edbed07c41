#include "game/enemies/BossBase.h"

#include <nlohmann/json.hpp>

void BossBase::StartBoss() { started_ = true; }

void BossBase::DumpState(nlohmann::json& out) const {
  out["typeBoss"] = TypeBossName(typeBoss);
  out["started"] = started_;
  out["patrolPoints"] = pointPatrolBoss ? static_cast<int>(pointPatrolBoss->listPoint.size()) : 0;
}
