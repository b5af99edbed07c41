/*
 * Connects a boss's two trigger ranges to its handlers and answers whether it may act on the
 * player. The handlers call CanEngage before they start a chase or an attack, and that in turn
 * uses the wall test.
 */
#include "game/enemies/BossSight.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"
#include "game/enemies/BossBase.h"
#include "game/gameplay/PlayerManager.h"

void BossSight::Awake() { boss_ = GetComponent<BossBase>(); }

void BossSight::Start() {
  BossBase* boss = boss_.get();
  if (connected_ || !boss) return;
  connected_ = true;
  if (ActionTriggerCollider* r = actionRangerWork.get()) {
    heard_ += r->OnTriggerEnter.Add(boss, &BossBase::TriggerEnterWork);
    heard_ += r->OnTriggerStay.Add(boss, &BossBase::TriggerStayWork);
  }
  if (ActionTriggerCollider* r = actionRangerAttack.get()) {
    heard_ += r->OnTriggerEnter.Add(boss, &BossBase::TriggerEnterAttack);
    heard_ += r->OnTriggerStay.Add(boss, &BossBase::TriggerStayAttack);
  }
}

// connected_ stays true, so a later Start would not connect again.
void BossSight::OnDisable() { heard_.Clear(); }

bool BossSight::IsBlockWallWhithPlayer() const {
  PlayerManager* p = boss_ ? boss_->Player() : nullptr;
  if (!p) return false;
  Vector3 from = transform().position(), to = p->transform().position();
  Vector3 d = to - from;
  float length = d.magnitude();
  // Avoids dividing by zero when both stand on one spot. An offset of (3, 4) gives the direction
  // (0.6, 0.8) and a ray 5 long, so walls behind the player do not count.
  Vector3 dir = length <= 0.00001f ? Vector3() : d / length;
  return static_cast<bool>(Physics2D::Raycast(from, {dir.x, dir.y}, Vector2::Distance(from, to), LayerMask::GetMask(wallLayerName)));
}

bool BossSight::CanEngage(Collider2D* other) const {
  if (BossBase::PlayPaused() || !other || !other->CompareTag("player")) return false;
  if (const IHealth* h = other->GetComponent<IHealth>(); h && !h->IsAlive()) return false;
  if (IsBlockWallWhithPlayer()) return false;
  return !boss_ || !boss_->combat || boss_->combat->ChaseDelayOver();
}
