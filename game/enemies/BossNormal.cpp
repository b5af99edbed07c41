/*
 * Runs the chase and attack of the bosses that differ only by kind. Contacts in the two ranges ask
 * for a change of state, the chase state calls MoveToPlayer and CancelMoveToPlayer, and these
 * switch the repeated path search and the sound on and off as a pair.
 */
#include "game/enemies/BossNormal.h"

#include <memory>

#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/rig/SkeletonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/core/HealthManager.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/AttackBossState.h"
#include "game/enemies/ChaseBossState.h"
#include "game/gameplay/PlayerManager.h"

void BossNormal::OnDisable() {
  // Only a chasing boss has switched the sound on, so only then is it switched off; the source is
  // shared with others of its kind.
  if (typeStateBoss == StateBoss::CHASE) CancelMoveToPlayer();
  BossBase::OnDisable();
}

void BossNormal::PlayAudio(bool value) {
  AudioManager* audio = AudioManager::ins();
  if (!audio) return;
  switch (typeBoss) {
    case TypeBoss::FROG: audio->PlaySoundFrog(value); break;
    case TypeBoss::REAPER: audio->PlaySoundReaper(value); break;
    case TypeBoss::GHOST: audio->PlaySoundGhost(value); break;
    default: break;
  }
}

void BossNormal::MoveToPlayer() {
  PlayAudio(true);
  if (AILerp* a = aiPathding.get()) a->speed = speedChase;
  InvokeRepeating(&BossNormal::CallReSeachPathPlayer, 0.1f, 0.1f);
  // The first repeat comes 0.1 s later, so this call sets the boss moving at once.
  CallReSeachPathPlayer();
}

void BossNormal::CancelMoveToPlayer() {
  CancelInvoke(&BossNormal::CallReSeachPathPlayer);
  PlayAudio(false);
}

void BossNormal::CallReSeachPathPlayer() {
  PlayerManager* p = Player();
  if (!p) return;
  if (aIDestinational) aIDestinational->SetTarget(&p->transform());
  if (AILerp* a = aiPathding.get()) a->SearchPath();
}

void BossNormal::ChaseStart(Collider2D* other) {
  // Stay contacts keep arriving during a chase; without this test each could restart it and its
  // time limit.
  if (typeStateBoss == StateBoss::CHASE || typeStateBoss == StateBoss::ATTACK || typeStateBoss == StateBoss::DIE) return;
  if (CanEngage(other)) ChangeStateBoss(std::make_unique<ChaseBossState>());
}

// Stay contacts lead here too, so a player already inside the attack range when the chase begins
// is attacked without having to step out and in again.
void BossNormal::AttackStart(Collider2D* other) {
  if (typeStateBoss != StateBoss::CHASE) return;
  if (CanEngage(other)) ChangeStateBoss(std::make_unique<AttackBossState>());
}

void BossNormal::TriggerEnterWork(Collider2D* other) { ChaseStart(other); }
void BossNormal::TriggerStayWork(Collider2D* other) { ChaseStart(other); }
void BossNormal::TriggerEnterAttack(Collider2D* other) { AttackStart(other); }
void BossNormal::TriggerStayAttack(Collider2D* other) { AttackStart(other); }

void BossNormal::TrigerEnterTakeDame(Collider2D* other) {
  if (!other) return;
  const std::string& who = other->gameObject()->name;
  Log("heath" + who);
  if (!other->CompareTag("player")) return;
  Log("heath hit " + who);
  if (!HitPlayer(other)) return;
  if (combat) {
    combat->CloseHitbox();  // one hit per attack
    combat->ShowStrike();
  }
}

void BossNormal::OnhealthChange(float value) {
  BossBase::OnhealthChange(value);
  SkeletonAnimation* rig = animBase ? animBase->skeleton.get() : nullptr;
  if (rig) rig->skeleton().color = Color(1, 0, 0, 1);
  Ref<BossNormal> self = this;
  // The red lasts until the bar has caught up. Boss and rig are tested again because that happens
  // later.
  if (bar) bar->FollowHit(value, [self] {
    if (self && self->animBase && self->animBase->skeleton) self->animBase->skeleton->skeleton().color = Color(1, 1, 1, 1);
  });
}
