/*
 * Hands the death to the boss on entry and does nothing afterwards.
 */
#include "game/enemies/DieBossState.h"

#include "engine/platform/Log.h"
#include "game/enemies/BossBase.h"

void DieBossState::EnterState(BossBase& boss) { boss.Die(); }
void DieBossState::UpdateState(BossBase&) {}
void DieBossState::ExitState(BossBase&) {}
