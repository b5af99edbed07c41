#pragma once
// Walks to the next patrol point. Ends only from outside: the boss arrives (and idles), or it
// notices the player.
#include "game/enemies/IBossState.h"

class PatrolBossState final : public IBossState {
 public:
  void EnterState(BossBase& boss) override;
  void UpdateState(BossBase& boss) override;
  void ExitState(BossBase& boss) override;
};
