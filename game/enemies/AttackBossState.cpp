/*
 * Entering turns the boss to the player and plays the attack clip once; timeAttack then runs down,
 * and the change to patrol triggers the exit that frees the agent.
 */
#include "game/enemies/AttackBossState.h"

#include <memory>

#include "engine/platform/Log.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/PatrolBossState.h"

void AttackBossState::EnterState(BossBase& boss) {
  Log("enter attack");
  boss.AttackPlayer();
  boss.PlayAnimAttack();
  timeAttack = boss.timeRunAttack;
}

void AttackBossState::UpdateState(BossBase& boss) {
  if (CountdownEnded(timeAttack)) boss.ChangeStateBoss(std::make_unique<PatrolBossState>());
}

void AttackBossState::ExitState(BossBase& boss) {
  boss.OutAttack();
  boss.CountDownActtack();
}
