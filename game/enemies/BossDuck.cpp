/*
 * Steers a boss that keeps its distance until it is hit and then attacks. Range contacts, arrivals
 * and hits choose the next state; the states call back into MoveToPlayer, MovePatrol and the
 * animation methods, and while a chase lasts a repeating CallReSeachPathPlayer renews the path.
 * The flag phase2 selects the behaviour in nearly all of these. It turns true before the swap to
 * the angry rig starts, but false only in the callback of the swap back, so code that runs in
 * between still sees phase 2.
 */
#include "game/enemies/BossDuck.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/AttackBossState.h"
#include "game/enemies/ChaseBossState.h"
#include "game/enemies/PatrolBossState.h"
#include "game/enemies/WaitBossState.h"
#include "game/gameplay/PlayerManager.h"

namespace {
using Anim = Enum::AnimationState;
constexpr float kSwapOut = 0.3f, kSwapIn = 0.3f;
}  // namespace

// The result lies on the circle's rim, never inside it: centre (5, 3), distance 2 and an angle of
// π give (3, 3).
Vector2 BossDuck::RandomNearPos(Vector2 center, float distance) {
  float theta = Random::Range(0.f, 2 * Mathf::PI);
  return center + Vector2{std::cos(theta), std::sin(theta)} * distance;
}

void BossDuck::SetAttackRange(bool on) {
  if (sight && sight->actionRangerAttack) sight->actionRangerAttack->gameObject()->SetActive(on);
}

void BossDuck::PlayAnimChase() {
  if (!phase2) return BossBase::PlayAnimChase();
  if (!animBase) return;
  animBase->PlayAnim(Anim::Move2, true);
  animBase->SetTimeScaleAnim(1.5f);
}

void BossDuck::PlayAnimPatrol() {
  if (!animBase) return;
  // PatrolBossState calls MovePatrol first, so on leaving phase 2 the swap back may still be
  // running here. The angry rig keeps its own move until the swap's callback calls this method
  // again with phase2 false, which also hides the bar.
  if (phase2) {
    animBase->PlayAnim(Anim::Move2, true);
    animBase->SetTimeScaleAnim(1.5f);
    return;
  }
  animBase->PlayAnim(Anim::Move, true);
  animBase->SetTimeScaleAnim(1.3f);
  if (bar && bar->parentBar) bar->parentBar->gameObject()->SetActive(false);
}

void BossDuck::MovePatrol() {
  BossBase::MovePatrol();
  if (!phase2 || !animBase) return;
  // The callback runs after this call has returned, so it holds a Ref and tests it in case the
  // boss is gone by then.
  Ref<BossDuck> self = this;
  animBase->StartCoroutine(animBase->ChangerSkeletonAsset(skeletonDataAssetDefault, kSwapOut, kSwapIn, [self] {
    if (!self) return;
    // Must come before PlayAnimPatrol, which picks the animation by this flag.
    self->phase2 = false;
    self->PlayAnimPatrol();
    self->SetAttackRange(false);
    LogError(" patrol in if conplete");
  }));
}

void BossDuck::MoveToPlayer() {
  if (AILerp* a = aiPathding.get()) a->speed = speedChase;
  // Repeat first: the call at once may already end the chase (the player is close enough, or
  // behind a wall), and that exit must find the repeat to cancel.
  InvokeRepeating(&BossDuck::CallReSeachPathPlayer, 0.5f, 0.5f);
  CallReSeachPathPlayer();
}

void BossDuck::CancelMoveToPlayer() {
  Log("CANCEL CHASE");
  CancelInvoke(&BossDuck::CallReSeachPathPlayer);
}

void BossDuck::InTargetPatrol() {
  BossBase::InTargetPatrol();
  // In a phase-1 chase, arriving means the marker was reached, not the player, so the duck waits
  // there. In phase 2 the chase simply goes on.
  if (typeStateBoss == StateBoss::CHASE && !phase2) ChangeStateBoss(std::make_unique<WaitBossState>());
}

// Phase 2 aims at the player with no further test. Phase 1 tries three outcomes in order: a wall
// ends the chase in a patrol, being near ends it in a wait, and otherwise a new spot is chosen.
// Both endings return at once, because leaving the chase cancels the repeat and a new path would
// work against the new state.
void BossDuck::CallReSeachPathPlayer() {
  PlayerManager* p = Player();
  AILerp* agent = aiPathding.get();
  if (!p) return;
  if (phase2) {
    if (aIDestinational) aIDestinational->SetTarget(&p->transform());
    if (agent) agent->SearchPath();
    return;
  }
  if (IsBlockWallWhithPlayer()) {
    ChangeStateBoss(std::make_unique<PatrolBossState>());
    return;
  }
  const Vector2 playerPos = p->transform().position();
  // WaitBossState leaves only when the distance is greater than this same value, so at exactly 2
  // units the duck waits and does not flip between the two states.
  if (Vector2::Distance(transform().position(), playerPos) <= distanceWait && !IsBlockWallWhithPlayer()) {
    LogError("block");
    if (aIDestinational) aIDestinational->SetTarget(&transform());  // stop where it is
    if (agent) agent->SearchPath();
    ChangeStateBoss(std::make_unique<WaitBossState>());
    return;
  }
  nearPosPlayer = RandomNearPos(playerPos, distanceWait);
  // The player's own position is the fallback when there is no grid or the node nearest to the
  // random spot cannot be walked on. nearPosPlayer keeps the rejected spot all the same.
  Vector2 spot = playerPos;
  if (const AstarPath* grid = AstarPath::Find()) {
    std::optional<GraphNode> node = grid->GetNearest(Vector3(nearPosPlayer));
    if (node && node->walkable) spot = nearPosPlayer;
  }
  if (target) {
    target->transform().SetPosition(Vector3(spot));
    if (aIDestinational) aIDestinational->SetTarget(&target->transform());
  }
  if (agent) agent->SearchPath();
}

void BossDuck::ChaseStart(Collider2D* other, bool evenWhenWaiting) {
  if (typeStateBoss == StateBoss::CHASE || typeStateBoss == StateBoss::ATTACK || typeStateBoss == StateBoss::DIE) return;
  // Stay contacts pass false here. Otherwise a player standing in the work range would end every
  // wait as soon as it began.
  if (!evenWhenWaiting && typeStateBoss == StateBoss::WAITIDLE) return;
  if (CanEngage(other)) ChangeStateBoss(std::make_unique<ChaseBossState>());
}

void BossDuck::TriggerEnterWork(Collider2D* other) { ChaseStart(other, true); }
// A waiting duck follows again only when the player comes in anew or moves beyond distanceWait.
void BossDuck::TriggerStayWork(Collider2D* other) { ChaseStart(other, false); }

void BossDuck::TriggerEnterAttack(Collider2D* other) {
  if (typeStateBoss != StateBoss::CHASE) return;
  if (CanEngage(other)) ChangeStateBoss(std::make_unique<AttackBossState>());
}

void BossDuck::TrigerEnterTakeDame(Collider2D* other) {
  if (!other || !other->CompareTag("player")) return;
  Log("heath hit ");
  // When HitPlayer reports no hit, the hitbox and the attack range stay as they are, so the attack
  // can still land.
  if (!HitPlayer(other)) return;
  if (combat) combat->CloseHitbox();
  SetAttackRange(false);  // no more attacks until the next phase 2
}

void BossDuck::OnhealthChange(float value) {
  BossBase::OnhealthChange(value);
  if (bar && bar->parentBar) bar->parentBar->gameObject()->SetActive(true);
  Ref<BossDuck> self = this;
  if (bar) bar->FollowHit(value);
  if (phase2 || !animBase) return;
  // Set before the fade, so further hits during it move the bar but start no second swap.
  phase2 = true;
  animBase->StartCoroutine(animBase->ChangerSkeletonAsset(skeletonDataAsset, kSwapOut, kSwapIn, [self] {
    // The boss may have died during the fade, and a chase must not replace that final state.
    if (!self || self->typeStateBoss == StateBoss::DIE) return;
    self->SetAttackRange(true);
    self->ChangeStateBoss(std::make_unique<ChaseBossState>());
    self->ReLoadHandle();
  }));
}

void BossDuck::DumpState(nlohmann::json& out) const {
  BossBase::DumpState(out);
  out["phase2"] = phase2;
  out["distanceWait"] = distanceWait;
}
