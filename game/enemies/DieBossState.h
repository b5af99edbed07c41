#pragma once
// Final: entering it drops the gift and deactivates the boss.
#include "game/enemies/IBossState.h"

class DieBossState final : public IBossState {
 public:
  void EnterState(BossBase& boss) override;
  void UpdateState(BossBase& boss) override;
  void ExitState(BossBase& boss) override;
};
