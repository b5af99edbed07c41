#pragma once
// Strikes once (the attack animation's event opens the hitbox) and patrols after the boss's
// timeRunAttack; leaving it starts the chase delay.
#include "game/enemies/IBossState.h"

class AttackBossState final : public IBossState {
 public:
  void EnterState(BossBase& boss) override;
  void UpdateState(BossBase& boss) override;
  void ExitState(BossBase& boss) override;

  float timeAttack = 0;  ///< seconds left
};
