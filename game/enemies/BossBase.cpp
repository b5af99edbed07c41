/*
 * Runs a boss by swapping one IBossState object for the next and passing the states' requests on
 * to the agent, the animations and the four parts. Update does not tick a state until StartBoss
 * has entered the idle one; after that, changes come from the states themselves and from the
 * health and agent signals connected in Start. typeStateBoss is the shared number that decides
 * whether a state is ticked, how the boss faces and whether an arrival counts. Speed, stopping and
 * path searches go through aiPathding, while velocity and arrivals are read from aILerp.
 */
#include "game/enemies/BossBase.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/AttackBossState.h"
#include "game/enemies/ChaseBossState.h"
#include "game/enemies/DieBossState.h"
#include "game/enemies/IdleStateBoss.h"
#include "game/enemies/PatrolBossState.h"
#include "game/enemies/WaitBossState.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerCarry.h"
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
}  // namespace

bool BossBase::PlayPaused() {
  GameManager* gm = GameManager::ins();
  if (!gm) return true;  // no game, no play state: nothing runs
  return gm->eStateGamePlay == EStateGamePlay::Ready || gm->eStateGamePlay == EStateGamePlay::Pause;
}

// ---------------------------------------------------------------- set-up

template <class T>
T* BossBase::Part(const Ref<T>& given) {
  // A handle set beforehand wins over a component on this object, and a new one is added only when
  // both are missing, so no part is doubled.
  if (given) return given.get();
  if (T* own = GetComponent<T>()) return own;
  return gameObject()->AddComponent<T>();
}

void BossBase::Awake() {
  sight = Part(sight);
  combat = Part(combat);
  bar = Part(bar);
  gift = Part(gift);
}

void BossBase::OnEnable() { aiPathding = GetComponent<AILerp>(); }

void BossBase::Start() {
  if (!connected_) {
    connected_ = true;
    if (HealthManager* h = healthManager.get()) {
      heard_ += h->OnDeath.Add(this, &BossBase::OnDeath);
      heard_ += h->OnHealthChange.Add(this, &BossBase::OnhealthChange);
    }
    if (AILerp* a = aILerp.get()) heard_ += a->onTargetReached.Add(this, &BossBase::InTargetPatrol);
  }
  if (AILerp* a = aILerp.get()) a->speed = speedPatrol;
  // Face mirrors this stored scale, so it has to be taken before the first flip.
  currenScale = transform().localScale;
}

void BossBase::OnDisable() {
  // Ended and never made again: a boss that is switched off stays deaf (its parts do the same).
  heard_.Clear();
}

void BossBase::StartBoss() {
  // A boss placed on one of its patrol points has that point behind it: its first walk goes to
  // another (elsewhere the first target is drawn as it always is, never point 0).
  if (PointPatrolBoss* patrol = pointPatrolBoss.get())
    for (size_t i = 0; i < patrol->listPoint.size(); ++i)
      if (GameObject* point = patrol->listPoint[i].get();
          point && (Vector2(point->transform().position()) - Vector2(transform().position())).sqrMagnitude() < kOnPoint * kOnPoint) {
        // Storing the index is enough, because NextPointChase redraws while it gets the stored
        // one. A boss 0.03 units from point 2 matches, as 0.0009 is below 0.0025, and so starts
        // with 2 excluded.
        currPointChase = static_cast<int>(i);
        break;
      }
  if (AIDestinationSetter* d = aIDestinational.get()) d->SetTarget(&transform());
  if (AILerp* a = aiPathding.get()) a->SearchPath();
  // Init has to come before the bar is set up below, which takes its starting value from
  // CurrentHealth.
  if (HealthManager* h = healthManager.get()) h->Init();
  ChangeStateBoss(std::make_unique<IdleStateBoss>());
  GameManager* gm = GameManager::ins();
  playerManager = gm ? gm->Player() : nullptr;
  if (bar) bar->Init(healthManager ? healthManager->CurrentHealth() : 0);
}

float BossBase::HealthBefore() const { return bar ? bar->HealthBefore() : 0; }

PlayerManager* BossBase::Player() const {
  // The idle state is entered before StartBoss fills this handle, so a call from there on a first
  // start gets its player from the game manager.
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
  // The old state may be the caller: AttackBossState::UpdateState asks for the patrol while it is
  // still running. Moving it here first keeps the assignment below from destroying it under its
  // own feet.
  if (currentBossState) retired_.push_back(std::move(currentBossState));
  currentBossState = std::move(nextState);
  currentBossState->EnterState(*this);
}

// A dynamic_cast also matches derived classes, so a state derived from one of these gets its
// base's number unless it is tested earlier.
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
  // No state's tick is running at this point, so the replaced states can be destroyed. It comes
  // before the pause check, so they are freed in a paused run too.
  retired_.clear();
  // A paused or not yet begun run holds the boss where it stands: its agent would otherwise walk on
  // (it is not ticked by this step) and carry it into the player.
  if (PlayPaused()) {
    // Only an agent that was moving is marked as held. One already stopped by an attack keeps
    // agentHeld_ false, so the end of the pause does not set it walking in mid-strike.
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
    // The number is read again after the tick, so a boss that has just changed from patrol to
    // chase already faces by the chase rule in this frame.
    if (typeStateBoss == StateBoss::CHASE) {
      // The 0.01 is compared with the unit direction, not with the distance. A player 3 right and
      // 4 up gives 0.6 and the boss faces right; one 0.05 right and 10 up gives about 0.005 and it
      // faces left.
      if (PlayerManager* p = Player()) Face(Direction(transform().position(), p->transform().position()).x > 0.01f);
    } else if (typeStateBoss == StateBoss::PATROL) {
      if (AILerp* a = aILerp.get()) {
        float vx = a->velocity().x;
        // Between the two limits the facing stays as it was, so with offsetFlip at 0.1 a sideways
        // speed of 0.05 does not make the boss flicker.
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
  // Starting from the stored scale makes repeated calls harmless: with a stored x of 2,
  // Face(false) gives -2 however often it is called.
  Vector3 s = currenScale;
  if (!right) s.x = -s.x;
  transform().localScale = s;
  if (bar) bar->FaceWith(s.x);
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
  // Patrol and chase share the Move clip, so going from one to the other does not restart it; only
  // the speed changes. The other PlayAnim methods here set the scale back to 1, which ends the
  // faster playback.
  animBase->PlayAnim(Anim::Move, true);
  animBase->SetTimeScaleAnim(1.5f);
}

void BossBase::ReLoadHandle() {
  if (combat) combat->ReLoadHandle();
}

// ---------------------------------------------------------------- movement

Transform* BossBase::NextPointChase() {
  PointPatrolBoss* patrol = pointPatrolBoss.get();
  const int n = patrol ? static_cast<int>(patrol->listPoint.size()) : 0;
  if (n < 2) return nullptr;  // no other point to choose: drawing again would never end
  int index = currPointChase;
  while (index == currPointChase) index = Random::Range(0, n);
  // Stored before the point itself is looked up, so an entry whose object is gone returns null yet
  // still counts as the last choice.
  currPointChase = index;
  GameObject* point = patrol->listPoint[static_cast<size_t>(index)].get();
  return point ? &point->transform() : nullptr;
}

void BossBase::MovePatrol() {
  AILerp* agent = aiPathding.get();
  // Undoes the speedChase that MoveToPlayer leaves on the agent.
  if (agent) agent->speed = speedPatrol;
  Transform* next = NextPointChase();
  if (!next) {
    // Nowhere else to walk: stay here, and end the patrol as an arrival would, so the boss idles.
    if (aIDestinational) aIDestinational->SetTarget(&transform());
    if (agent) agent->SearchPath();
    // Goes through Invoke instead of a direct call, so the change to idle does not happen inside
    // whoever asked for the patrol.
    Invoke(&BossBase::InTargetPatrol, 0);
    return;
  }
  if (aIDestinational) aIDestinational->SetTarget(next);
  if (agent) agent->SearchPath();
}

void BossBase::InTargetPatrol() {
  // The agent can also arrive during a chase or an attack; the check keeps such an arrival from
  // cutting that state short.
  if (typeStateBoss == StateBoss::PATROL) ChangeStateBoss(std::make_unique<IdleStateBoss>());
}

void BossBase::MoveToPlayer() {
  // Changes the speed only; the target and the path stay as they are.
  if (AILerp* a = aiPathding.get()) a->speed = speedChase;
}

void BossBase::StopPathfingding() {
  if (AILerp* a = aiPathding.get()) a->canMove = false;
}

bool BossBase::IsBlockWallWhithPlayer() const { return sight && sight->IsBlockWallWhithPlayer(); }
bool BossBase::CanEngage(Collider2D* other) const { return sight && sight->CanEngage(other); }

// ---------------------------------------------------------------- attack (BossCombat)

void BossBase::AttackPlayer() {
  if (combat) combat->AttackPlayer();
}
void BossBase::OutAttack() {
  if (combat) combat->OutAttack();
}
void BossBase::CountDownActtack() {
  if (combat) combat->CountDownActtack();
}
bool BossBase::HitPlayer(Collider2D* other) { return combat && combat->HitPlayer(other); }

// ---------------------------------------------------------------- health and death

void BossBase::OnhealthChange(float) {
  if (bar && bar->healthEffect) bar->healthEffect->SetActive(true);
}

Tween BossBase::UpdateUIHealth(float start, float end, float duration, std::function<void()> complete) {
  // Without a bar, `complete` is dropped uncalled and an empty Tween comes back, so nothing vital
  // may wait for it.
  return bar ? bar->UpdateUIHealth(start, end, duration, std::move(complete)) : Tween();
}

void BossBase::OnDeath() {
  // The state change has to come first. A boss killed in mid-attack leaves AttackBossState here,
  // whose exit calls OutAttack and lets the agent move again; stopping the agent before that would
  // be undone and the dead boss would walk on.
  ChangeStateBoss(std::make_unique<DieBossState>());
  StopPathfingding();
  if (combat) combat->CloseHitbox();
}

void BossBase::Die() {
  // The gift is dropped under the parent of the player's posOutPlayer object if there is one,
  // otherwise under the boss's own parent.
  const Vector3 at = transform().position();
  PlayerManager* player = Player();
  GameObject* out = player && player->carry ? player->carry->posOutPlayer.get() : nullptr;
  Transform* ground = out ? &out->transform() : transform().parent();
  GameObject* dropped = gift ? gift->Drop(at, ground, coinDie) : nullptr;
  // Switching the object off runs OnDisable, which ends the signal connections. The jump below is
  // made on the gift's transform, not on the boss's.
  gameObject()->SetActive(false);
  if (dropped) Tweens::Jump(dropped->transform(), at, 1, 1, 0.5f).SetEase(Ease::OutQuad);
}

void BossBase::DumpState(nlohmann::json& out) const {
  out["typeBoss"] = TypeBossName(typeBoss);
  out["started"] = started();
  out["state"] = StateBossName(typeStateBoss);
  out["currPointChase"] = currPointChase;
  out["patrolPoints"] = pointPatrolBoss ? static_cast<int>(pointPatrolBoss->listPoint.size()) : 0;
  if (healthManager) out["health"] = healthManager->CurrentHealth();
  // The product compares signs, so art stored with a negative scale is reported correctly: -2
  // unflipped gives 4 and true, flipped to 2 gives -4 and false.
  out["facingRight"] = transform().localScale.x * currenScale.x >= 0;
}
