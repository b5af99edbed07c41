/*
 * Sets the boss walking and then picks the animation, with no work per frame.
 */
#include "game/enemies/PatrolBossState.h"

#include "engine/platform/Log.h"
#include "game/enemies/BossBase.h"

void PatrolBossState::EnterState(BossBase& boss) {
  Log("enter Patrol");
  boss.MovePatrol();
  boss.PlayAnimPatrol();
}

void PatrolBossState::UpdateState(BossBase&) {}
void PatrolBossState::ExitState(BossBase&) {}
