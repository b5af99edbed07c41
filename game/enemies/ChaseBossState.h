#pragma once
// Heads for the player. A normal boss gives up after its timeChase and patrols; a duck's chase
// has no time limit.
#include "game/enemies/IBossState.h"

class ChaseBossState final : public IBossState {
 public:
  void EnterState(BossBase& boss) override;
  void UpdateState(BossBase& boss) override;
  void ExitState(BossBase& boss) override;

  float timeChase = 0;  ///< seconds left
};
