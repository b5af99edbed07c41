/*
 * Counts down its own copy of the boss's timeIdle, so the boss's setting is unchanged for the next
 * idle, then starts a patrol.
 */
#include "game/enemies/IdleStateBoss.h"

#include <memory>

#include "engine/platform/Log.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/PatrolBossState.h"

void IdleStateBoss::EnterState(BossBase& boss) {
  Log("enter idle");
  timeIdle = boss.timeIdle;
  boss.PlayAnimIdle();
}

void IdleStateBoss::UpdateState(BossBase& boss) {
  if (CountdownEnded(timeIdle)) boss.ChangeStateBoss(std::make_unique<PatrolBossState>());
}

void IdleStateBoss::ExitState(BossBase&) {
  Log("exit idle");
  timeIdle = 0;
}
