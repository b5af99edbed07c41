/*
 * Carries one strike from the swing to the delay after it. AttackPlayer stops and turns the boss,
 * the rig's event then reaches HandleEvent and switches the hitbox on, and the hitbox's trigger
 * goes to the boss, which can answer with HitPlayer. OutAttack and CountDownActtack follow when
 * the attack state is left. The boss must be on the same object, since Awake looks it up there and
 * the work here depends on it.
 */
#include "game/enemies/BossCombat.h"

#include "engine/pathfinding/AILerp.h"
#include "engine/physics/Collider2D.h"
#include "engine/rig/SkeletonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"
#include "game/core/TimeManager.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/BossBase.h"
#include "game/gameplay/PlayerManager.h"

namespace {
SkeletonAnimation* Rig(BossBase* boss) { return boss && boss->animBase ? boss->animBase->skeleton.get() : nullptr; }
}  // namespace

void BossCombat::Awake() { boss_ = GetComponent<BossBase>(); }

void BossCombat::Start() {
  BossBase* boss = boss_.get();
  if (connected_ || !boss) return;
  connected_ = true;
  // Connected to the boss's virtual handler, so an override in a kind decides what a touch does.
  if (ActionTriggerCollider* r = actionTakeDame.get()) takeDame_ = r->OnTriggerEnter.Add(boss, &BossBase::TrigerEnterTakeDame);
  if (SkeletonAnimation* rig = Rig(boss)) rigEvent_ = rig->state().Event.Add(this, &BossCombat::HandleEvent);
}

void BossCombat::OnDisable() {
  takeDame_.Disconnect();
  rigEvent_.Disconnect();
}

void BossCombat::HandleEvent(TrackEntry*, const EventData& e) {
  // Other events of the rig arrive here too; only the name set in the boss's tuning opens the
  // window.
  if (boss_ && e.name == boss_->nameEventAttack && objTakeDame) objTakeDame->SetActive(true);
}

void BossCombat::ReLoadHandle() {
  SkeletonAnimation* rig = Rig(boss_.get());
  if (!rig) return;
  rigEvent_ = rig->state().Event.Add(this, &BossCombat::HandleEvent);  // ends the one before
}

void BossCombat::AttackPlayer() {
  BossBase* boss = boss_.get();
  if (!boss) return;
  boss->StopPathfingding();
  boss->FacePlayer();
  switch (boss->typeBoss) {
    case TypeBoss::FROG: AudioManager::Sfx(AudioManager::SFX_SWORD); break;
    case TypeBoss::REAPER: AudioManager::Sfx(AudioManager::SFX_KNIFE_STAB); break;
    case TypeBoss::GHOST: AudioManager::Sfx(AudioManager::SFX_ATTACK_GHOST); break;
    // A kind without a case, such as DUCK, attacks without a sound from here.
    default: break;
  }
}

void BossCombat::OutAttack() {
  if (AILerp* a = GetComponent<AILerp>()) a->canMove = true;
  CloseHitbox();
}

void BossCombat::CloseHitbox() {
  if (objTakeDame) objTakeDame->SetActive(false);
}

void BossCombat::CountDownActtack() {
  if (TimeManager* tm = TimeManager::instance(); tm && boss_) tm->StartTime(TIME_DELAY_CHASE_BOSS, boss_->timeDelayChase);
}

bool BossCombat::ChaseDelayOver() const {
  TimeManager* tm = TimeManager::instance();
  // Without a time manager no delay can be running, so the boss is free to attack.
  return !tm || tm->IsTimerComplete(TIME_DELAY_CHASE_BOSS);
}

bool BossCombat::HitPlayer(Collider2D* other) {
  if (BossBase::PlayPaused() || !boss_) return false;  // a swing caught by the pause lands on nobody
  IHealth* health = other->GetComponent<IHealth>();
  if (!health) return false;
  // The HUD follows the player's health by itself.
  health->TakeDamage(boss_->damage);
  // The hit may have ended the run and taken the map with it: read the player again.
  PlayerManager* player = boss_ ? boss_->Player() : nullptr;
  // Only a shield that is showing is switched off, and the damage has been dealt by then, so it
  // does not reduce this hit here.
  GameObject* shield = player && player->combat ? player->combat->shield.get() : nullptr;
  if (shield && shield->activeInHierarchy()) shield->SetActive(false);
  return true;
}

void BossCombat::ShowStrike() {
  if (!combatEffect) return;
  combatEffect->SetActive(true);
  StartCoroutine(OffCombatEff());
}

Routine BossCombat::OffCombatEff() {
  co_await WaitForSeconds(0.5f);
  if (combatEffect) combatEffect->SetActive(false);
}
