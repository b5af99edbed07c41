/*
 * Compares the player's distance each frame with the one read on entry, and goes back to a chase
 * when it is exceeded.
 */
#include "game/enemies/WaitBossState.h"

#include <memory>

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/ChaseBossState.h"
#include "game/gameplay/PlayerManager.h"

void WaitBossState::EnterState(BossBase& boss) {
  boss.PlayAnimWait();
  Log("Wait");
  distance = boss.DistancePlayer();
}

void WaitBossState::UpdateState(BossBase& boss) {
  GameManager* gm = GameManager::ins();
  PlayerManager* player = gm ? gm->Player() : nullptr;
  // Without a player there is nothing to measure, so the boss goes on waiting.
  if (!player) return;
  if (Vector2::Distance(boss.transform().position(), player->transform().position()) > distance)
    boss.ChangeStateBoss(std::make_unique<ChaseBossState>());
}

void WaitBossState::ExitState(BossBase&) { Log("exit wait"); }
