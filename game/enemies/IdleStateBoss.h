#pragma once
// Idles for the boss's timeIdle, then patrols.
#include "game/enemies/IBossState.h"

class IdleStateBoss final : public IBossState {
 public:
  void EnterState(BossBase& boss) override;
  void UpdateState(BossBase& boss) override;
  void ExitState(BossBase& boss) override;

  float timeIdle = 0;  ///< seconds left
};
