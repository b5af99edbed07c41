/*
 * Runs one chase through the boss's own hooks, with a countdown that starts from the boss's
 * timeChase.
 */
#include "game/enemies/ChaseBossState.h"

#include <memory>

#include "engine/platform/Log.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/PatrolBossState.h"

void ChaseBossState::EnterState(BossBase& boss) {
  Log("enter chase");
  timeChase = boss.timeChase;
  boss.PlayAnimChase();
  // Comes last because a duck's first search may already end this chase.
  boss.MoveToPlayer();
}

void ChaseBossState::UpdateState(BossBase& boss) {
  if (boss.typeBoss == TypeBoss::DUCK) return;
  if (CountdownEnded(timeChase)) boss.ChangeStateBoss(std::make_unique<PatrolBossState>());
}

void ChaseBossState::ExitState(BossBase& boss) {
  timeChase = 0;
  boss.CancelMoveToPlayer();
}
