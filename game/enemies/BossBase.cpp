#include "game/enemies/BossBase.h"

#include <nlohmann/json.hpp>

const char* TypeBossName(BossBase::TypeBoss t) {
  switch (t) {
    case BossBase::TypeBoss::NONE: return "NONE";
    case BossBase::TypeBoss::FROG: return "FROG";
    case BossBase::TypeBoss::REAPER: return "REAPER";
    case BossBase::TypeBoss::GHOST: return "GHOST";
    case BossBase::TypeBoss::DUCK: return "DUCK";
  }
  return "NONE";
}

void BossBase::StartBoss() { started_ = true; }

void BossBase::DumpState(nlohmann::json& out) const {
  out["typeBoss"] = TypeBossName(typeBoss);
  out["started"] = started_;
  out["patrolPoints"] = pointPatrolBoss ? static_cast<int>(pointPatrolBoss->listPoint.size()) : 0;
}
