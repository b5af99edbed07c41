#include "game/enemies/BossBase.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/core/TimeManager.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/AttackBossState.h"
#include "game/enemies/ChaseBossState.h"
#include "game/enemies/DieBossState.h"
#include "game/enemies/IdleStateBoss.h"
#include "game/enemies/PatrolBossState.h"
#include "game/enemies/WaitBossState.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerManager.h"

namespace {
using StateBoss = Enum::StateBoss;
using Anim = Enum::AnimationState;

// From `from` to `to`, normalised; zero when they (nearly) coincide.
Vector3 Direction(Vector3 from, Vector3 to) {
  Vector3 d = to - from;
  float len = d.magnitude();
  return len <= 0.00001f ? Vector3() : d / len;
}

const char* StateBossName(StateBoss s) {
  switch (s) {
    case StateBoss::REDY: return "REDY";
    case StateBoss::IDLE: return "IDLE";
    case StateBoss::WAITIDLE: return "WAITIDLE";
    case StateBoss::PATROL: return "PATROL";
    case StateBoss::CHASE: return "CHASE";
    case StateBoss::ATTACK: return "ATTACK";
    case StateBoss::DIE: return "DIE";
  }
  return "REDY";
}

bool PlayPaused() {
  GameManager* gm = GameManager::ins();
  if (!gm) return true;  // no game, no play state: nothing runs
  return gm->eStateGamePlay == EStateGamePlay::Ready || gm->eStateGamePlay == EStateGamePlay::Pause;
}
}  // namespace

// ---------------------------------------------------------------- set-up

void BossBase::OnEnable() { aiPathding = GetComponent<AILerp>(); }

void BossBase::Start() {
  if (!connected_) {
    connected_ = true;
    if (ActionTriggerCollider* r = actionRangerWork.get()) {
      r->OnTriggerEnter.Add(this, &BossBase::TriggerEnterWork);
      r->OnTriggerStay.Add(this, &BossBase::TriggerStayWork);
    }
    if (ActionTriggerCollider* r = actionRangerAttack.get()) {
      r->OnTriggerEnter.Add(this, &BossBase::TriggerEnterAttack);
      r->OnTriggerStay.Add(this, &BossBase::TriggerStayAttack);
    }
    if (ActionTriggerCollider* r = actionTakeDame.get()) r->OnTriggerEnter.Add(this, &BossBase::TrigerEnterTakeDame);
    if (HealthManager* h = healthManager.get()) {
      h->OnDeath.Add(this, &BossBase::OnDeath);
      h->OnHealthChange.Add(this, &BossBase::OnhealthChange);
    }
    if (AILerp* a = aILerp.get()) a->onTargetReached.Add(this, &BossBase::InTargetPatrol);
    if (AnimBase* anim = animBase.get())
      if (SkeletonAnimation* rig = anim->skeleton.get()) rig->state().Event.Add(this, &BossBase::HandleEvent);
  }
  if (AILerp* a = aILerp.get()) a->speed = speedPatrol;
  currenScale = transform().localScale;
}

void BossBase::OnDisable() {
  // Removed one by one and never made again: a boss that is switched off stays deaf.
  if (ActionTriggerCollider* r = actionRangerWork.get()) {
    r->OnTriggerEnter.Remove(this, &BossBase::TriggerEnterWork);
    r->OnTriggerStay.Remove(this, &BossBase::TriggerStayWork);
  }
  if (ActionTriggerCollider* r = actionRangerAttack.get()) {
    r->OnTriggerEnter.Remove(this, &BossBase::TriggerEnterAttack);
    r->OnTriggerStay.Remove(this, &BossBase::TriggerStayAttack);
  }
  if (ActionTriggerCollider* r = actionTakeDame.get()) r->OnTriggerEnter.Remove(this, &BossBase::TrigerEnterTakeDame);
  if (HealthManager* h = healthManager.get()) {
    h->OnDeath.Remove(this, &BossBase::OnDeath);
    h->OnHealthChange.Remove(this, &BossBase::OnhealthChange);
  }
  if (AILerp* a = aILerp.get()) a->onTargetReached.Remove(this, &BossBase::InTargetPatrol);
  if (AnimBase* anim = animBase.get())
    if (SkeletonAnimation* rig = anim->skeleton.get()) rig->state().Event.Remove(this, &BossBase::HandleEvent);
}

void BossBase::StartBoss() {
  if (AIDestinationSetter* d = aIDestinational.get()) d->SetTarget(&transform());
  if (AILerp* a = aiPathding.get()) a->SearchPath();
  if (HealthManager* h = healthManager.get()) h->Init();
  ChangeStateBoss(std::make_unique<IdleStateBoss>());
  GameManager* gm = GameManager::ins();
  playerManager = gm ? gm->Player() : nullptr;
  healthBefore = healthManager ? healthManager->CurrentHealth() : 0;
}

PlayerManager* BossBase::Player() const {
  if (playerManager) return playerManager.get();
  GameManager* gm = GameManager::ins();
  return gm ? gm->Player() : nullptr;
}

// ---------------------------------------------------------------- the state machine

void BossBase::ChangeStateBoss(std::unique_ptr<IBossState> nextState) {
  if (!nextState) {
    LogError("ChangeStateBoss: no state given; '" + gameObject()->name + "' stays " + StateBossName(typeStateBoss));
    return;
  }
  if (currentBossState) currentBossState->ExitState(*this);
  typeStateBoss = ChangeEnumState(nextState.get());
  if (retired_.capacity() < 4) retired_.reserve(4);  // at start: a frame's changes never grow it
  if (currentBossState) retired_.push_back(std::move(currentBossState));
  currentBossState = std::move(nextState);
  currentBossState->EnterState(*this);
}

BossBase::StateBoss BossBase::ChangeEnumState(const IBossState* s) {
  if (dynamic_cast<const IdleStateBoss*>(s)) return StateBoss::IDLE;
  if (dynamic_cast<const PatrolBossState*>(s)) return StateBoss::PATROL;
  if (dynamic_cast<const AttackBossState*>(s)) return StateBoss::ATTACK;
  if (dynamic_cast<const DieBossState*>(s)) return StateBoss::DIE;
  if (dynamic_cast<const ChaseBossState*>(s)) return StateBoss::CHASE;
  if (dynamic_cast<const WaitBossState*>(s)) return StateBoss::WAITIDLE;
  return StateBoss::IDLE;
}

void BossBase::Update() {
  retired_.clear();
  // A paused or not yet begun run holds the boss where it stands: its agent would otherwise walk on
  // (it is not ticked by this step) and carry it into the player.
  if (PlayPaused()) {
    if (AILerp* a = aiPathding.get(); a && a->canMove) {
      a->canMove = false;
      agentHeld_ = true;
    }
    return;
  }
  if (agentHeld_) {
    agentHeld_ = false;
    if (AILerp* a = aiPathding.get()) a->canMove = true;
  }
  if (typeStateBoss == StateBoss::REDY) return;
  if (typeStateBoss != StateBoss::DIE && currentBossState) {
    currentBossState->UpdateState(*this);
    if (typeStateBoss == StateBoss::CHASE) {
      if (PlayerManager* p = Player()) Face(Direction(transform().position(), p->transform().position()).x > 0.01f);
    } else if (typeStateBoss == StateBoss::PATROL) {
      if (AILerp* a = aILerp.get()) {
        float vx = a->velocity().x;
        if (vx > offsetFlip) Face(true);
        else if (vx < -offsetFlip) Face(false);
      }
    }
  }
  // Debug key of the desktop build: every running boss takes 50.
  if (Input::GetKeyDown(KeyCode::Space) && healthManager) {
    Log("Takedame " + std::to_string(healthManager->CurrentHealth()));
    healthManager->TakeDamage(50);
    if (healthManager) Log("Takedame " + std::to_string(healthManager->CurrentHealth()));
  }
}

void BossBase::Face(bool right) {
  Vector3 s = currenScale;
  if (!right) s.x = -s.x;
  transform().localScale = s;
  // The bar reads left to right whichever way the boss looks.
  if (SpriteRenderer* bar = parentBar.get()) {
    Vector3& b = bar->transform().localScale;
    b.x = std::fabs(b.x) * (s.x < 0 ? -1.f : 1.f);
  }
}

void BossBase::FacePlayer() {
  if (PlayerManager* p = Player()) Face(Direction(transform().position(), p->transform().position()).x > 0.01f);
}

// ---------------------------------------------------------------- animation

void BossBase::PlayAnimIdle() {
  if (!animBase) return;
  animBase->PlayAnim(Anim::Idle, true);
  animBase->SetTimeScaleAnim(1);
}

void BossBase::PlayAnimAttack() {
  if (!animBase) return;
  animBase->PlayAnim(Anim::Attack, false);
  animBase->SetTimeScaleAnim(1);
}

void BossBase::PlayAnimPatrol() {
  if (!animBase) return;
  animBase->PlayAnim(Anim::Move, true);
  animBase->SetTimeScaleAnim(1);
}

void BossBase::PlayAnimChase() {
  if (!animBase) return;
  animBase->PlayAnim(Anim::Move, true);
  animBase->SetTimeScaleAnim(1.5f);
}

void BossBase::HandleEvent(TrackEntry*, const EventData& e) {
  if (e.name == nameEventAttack && objTakeDame) objTakeDame->SetActive(true);
}

void BossBase::ReLoadHandle() {
  if (!animBase || !animBase->skeleton) return;
  ::AnimationState& state = animBase->skeleton->state();
  state.Event.Remove(this, &BossBase::HandleEvent);
  state.Event.Add(this, &BossBase::HandleEvent);
}

// ---------------------------------------------------------------- movement

Transform* BossBase::NextPointChase() {
  PointPatrolBoss* patrol = pointPatrolBoss.get();
  const int n = patrol ? static_cast<int>(patrol->listPoint.size()) : 0;
  if (n < 2) return nullptr;  // no other point to choose: drawing again would never end
  int index = currPointChase;
  while (index == currPointChase) index = Random::Range(0, n);
  currPointChase = index;
  GameObject* point = patrol->listPoint[static_cast<size_t>(index)].get();
  return point ? &point->transform() : nullptr;
}

void BossBase::MovePatrol() {
  AILerp* agent = aiPathding.get();
  if (agent) agent->speed = speedPatrol;
  Transform* next = NextPointChase();
  if (!next) {
    // Nowhere else to walk: stay here, and end the patrol as an arrival would, so the boss idles.
    if (aIDestinational) aIDestinational->SetTarget(&transform());
    if (agent) agent->SearchPath();
    Invoke(&BossBase::InTargetPatrol, 0);
    return;
  }
  if (aIDestinational) aIDestinational->SetTarget(next);
  if (agent) agent->SearchPath();
}

void BossBase::InTargetPatrol() {
  if (typeStateBoss == StateBoss::PATROL) ChangeStateBoss(std::make_unique<IdleStateBoss>());
}

void BossBase::MoveToPlayer() {
  if (AILerp* a = aiPathding.get()) a->speed = speedChase;
}

void BossBase::StopPathfingding() {
  if (AILerp* a = aiPathding.get()) a->canMove = false;
}

bool BossBase::IsBlockWallWhithPlayer() const {
  PlayerManager* p = Player();
  if (!p) return false;
  Vector3 from = transform().position(), to = p->transform().position();
  Vector3 dir = Direction(from, to);
  float length = Vector2::Distance(from, to);
  return static_cast<bool>(Physics2D::Raycast(from, {dir.x, dir.y}, length, LayerMask::GetMask(wallLayerName)));
}

bool BossBase::CanEngage(Collider2D* other) const {
  if (PlayPaused() || !other || !other->CompareTag("player")) return false;
  if (const IHealth* h = other->GetComponent<IHealth>(); h && !h->IsAlive()) return false;
  if (IsBlockWallWhithPlayer()) return false;
  TimeManager* tm = TimeManager::instance();
  return !tm || tm->IsTimerComplete(TIME_DELAY_CHASE_BOSS);
}

// ---------------------------------------------------------------- attack

void BossBase::AttackPlayer() {
  StopPathfingding();
  FacePlayer();
  switch (typeBoss) {
    case TypeBoss::FROG: AudioManager::Sfx(AudioManager::SFX_SWORD); break;
    case TypeBoss::REAPER: AudioManager::Sfx(AudioManager::SFX_KNIFE_STAB); break;
    case TypeBoss::GHOST: AudioManager::Sfx(AudioManager::SFX_ATTACK_GHOST); break;
    default: break;
  }
}

void BossBase::OutAttack() {
  if (AILerp* a = aiPathding.get()) a->canMove = true;
  if (objTakeDame) objTakeDame->SetActive(false);
}

void BossBase::CountDownActtack() {
  if (TimeManager* tm = TimeManager::instance()) tm->StartTime(TIME_DELAY_CHASE_BOSS, timeDelayChase);
}

bool BossBase::HitPlayer(Collider2D* other) {
  if (PlayPaused()) return false;  // a swing caught by the pause lands on nobody
  IHealth* health = other->GetComponent<IHealth>();
  if (!health) return false;
  // The HUD follows the player's health by itself.
  health->TakeDamage(damage);
  // The hit may have ended the run and taken the map with it: read the player again.
  PlayerManager* player = Player();
  if (player && player->shield && player->shield->activeInHierarchy()) player->shield->SetActive(false);
  return true;
}

// ---------------------------------------------------------------- health and death

void BossBase::OnhealthChange(float) {
  if (healthEffect) healthEffect->SetActive(true);
}

void BossBase::SetBarFill(float health) {
  SpriteRenderer* fill = chillBar.get();
  if (!fill) return;
  const float full = healthManager ? healthManager->HealthBase() : 0;
  float f = full > 0 ? health / full : 0;
  if (!std::isfinite(f)) f = 0;
  fill->size.x = Mathf::Clamp01(f);
}

Tween BossBase::UpdateUIHealth(float start, float end, float duration, std::function<void()> complete) {
  Ref<BossBase> self = this;
  Tween t = Tweens::Value(start, end, duration, [self](float v) {
    if (self) self->SetBarFill(v);
  }, this);
  t.SetDelay(duration);
  if (complete) t.OnComplete(std::move(complete));
  return t;
}

void BossBase::OnDeath() {
  ChangeStateBoss(std::make_unique<DieBossState>());
  StopPathfingding();
  if (objTakeDame) objTakeDame->SetActive(false);
}

void BossBase::Die() {
  const Vector3 at = transform().position();
  PlayerManager* player = Player();
  Transform* ground = player && player->posOutPlayer ? &player->posOutPlayer->transform() : transform().parent();
  GameObject* gift = preGiftDie ? preGiftDie.Instantiate(ground) : nullptr;
  if (gift) {
    gift->transform().SetPosition(at);
    gift->transform().localRotation = 0;
    gift->transform().localScale = {1, 1, 1};
    if (ItemInGame* item = gift->GetComponent<ItemInGame>()) item->coinItem = coinDie;
  }
  gameObject()->SetActive(false);
  if (gift) Tweens::Jump(gift->transform(), at, 1, 1, 0.5f).SetEase(Ease::OutQuad);
}

void BossBase::DumpState(nlohmann::json& out) const {
  out["typeBoss"] = TypeBossName(typeBoss);
  out["started"] = started();
  out["state"] = StateBossName(typeStateBoss);
  out["currPointChase"] = currPointChase;
  out["patrolPoints"] = pointPatrolBoss ? static_cast<int>(pointPatrolBoss->listPoint.size()) : 0;
  if (healthManager) out["health"] = healthManager->CurrentHealth();
  out["facingRight"] = transform().localScale.x * currenScale.x >= 0;
}
