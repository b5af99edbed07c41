#pragma once
// Stands while the player stays within the distance the boss keeps (DistancePlayer, read on
// entry); chases once the player is farther.
#include "game/enemies/IBossState.h"

class WaitBossState final : public IBossState {
 public:
  void EnterState(BossBase& boss) override;
  void UpdateState(BossBase& boss) override;
  void ExitState(BossBase& boss) override;

  float distance = 0;  ///< world units
};
