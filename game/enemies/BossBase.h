#pragma once
// Root component of every boss. Holds the boss's tuning from the map data, connects its three
// trigger relays (work range, attack range, hitbox), its health, its path-finding agent and its
// rig's animation events to its own handlers, runs its state machine once per frame and turns the
// boss to face where it goes. The kinds (BossNormal, BossDuck) override what differs; the trigger
// handlers here do nothing, so only a kind ever starts a chase or an attack.
//
// Lifecycle: enabled (takes its agent) -> before its first frame, connected once -> StartBoss by
// the map (state IDLE) -> state machine -> at death the gift is dropped and the boss deactivated,
// which removes every connection for good (a boss is never revived).
//
// Chase delay: after an attack the named countdown TIME_DELAY_CHASE_BOSS runs for timeDelayChase
// seconds, during which no chase or attack starts. Bosses keeping the default key share one
// countdown, so one boss's attack holds back all of them.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/core/Enum.h"
#include "game/enemies/IBossState.h"
#include "game/enemies/PointPatrolBoss.h"
#include "game/enemies/TypeBoss.h"

class AILerp;
class AIDestinationSetter;
class ActionTriggerCollider;
class AnimBase;
class HealthManager;
class PlayerManager;
class Collider2D;
class TrackEntry;
struct EventData;

/// The tuning fields (speedPatrol, damage, timeIdle, ...) come from BossTuning, so the map data's
/// defaults and the component's are one set.
class BossBase : public Component, public BossTuning {
 public:
  using TypeBoss = ::TypeBoss;
  using StateBoss = Enum::StateBoss;

  // ---- map data ----
  TypeBoss typeBoss = TypeBoss::NONE;
  float offsetFlip = 0.1f;  ///< dead zone of the patrol facing, world units per second
  /// Layers whose colliders block the boss's view of the player (a trailing '*' takes every layer
  /// whose name starts with the text before it).
  std::string wallLayerName = "wallA*";
  std::string TIME_DELAY_CHASE_BOSS = "Time_Delay_Chase";
  Ref<PointPatrolBoss> pointPatrolBoss;
  Ref<AIDestinationSetter> aIDestinational;  ///< the agent heads for this setter's target
  Ref<AILerp> aILerp;                        ///< the agent: speed, velocity, target reached
  Ref<ActionTriggerCollider> actionRangerWork;    ///< where the boss notices the player
  Ref<ActionTriggerCollider> actionRangerAttack;  ///< where a chasing boss attacks
  Ref<ActionTriggerCollider> actionTakeDame;      ///< the hitbox: a player entering it is hit
  Ref<HealthManager> healthManager;
  Ref<GameObject> objTakeDame;  ///< the hitbox object; inactive except in an attack's hit window
  Template preGiftDie;          ///< the item left at death
  Ref<AnimBase> animBase;
  Ref<SpriteRenderer> parentBar;  ///< the health bar's frame
  Ref<SpriteRenderer> chillBar;   ///< its fill: drawn width = health fraction, height kept
  Ref<GameObject> healthEffect;   ///< shown from a hit until the bar has been updated
  Ref<GameObject> combatEffect;   ///< shown for 0.5 s when a normal boss hits the player

  // ---- set-up and per frame ----
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Called by the map: stays where it is, full health, IDLE, takes the game manager's player.
  virtual void StartBoss();
  /// Exit of the current state, the new number, the new state current, its entry: in that order,
  /// so ExitState sees the old number and EnterState the new one. Null is refused with a log line
  /// (there would be no state to enter).
  void ChangeStateBoss(std::unique_ptr<IBossState> nextState);
  /// The state's number: Idle, Patrol, Attack, Die, Chase, Wait tested in that order; anything
  /// else (or nothing) is IDLE.
  static StateBoss ChangeEnumState(const IBossState* nextState);

  StateBoss TypeStateBoss() const { return typeStateBoss; }
  IBossState* CurrentBossState() const { return currentBossState.get(); }
  bool started() const { return typeStateBoss != StateBoss::REDY; }
  int CurrPointChase() const { return currPointChase; }
  float HealthBefore() const { return healthBefore; }
  PlayerManager* Player() const;

  // ---- operations the states call, with their base behaviour ----
  virtual void CallReSeachPathPlayer() {}
  virtual void OnDeath();
  virtual void Die();
  virtual void OnhealthChange(float value);
  virtual void UpdateWaitBoss() {}
  virtual void PlayAnimIdle();
  virtual void PlayAnimAttack();
  virtual void PlayAnimPatrol();
  virtual void PlayAnimChase();
  virtual void PlayAnimWait() { PlayAnimIdle(); }
  virtual void MovePatrol();
  virtual void MoveToPlayer();
  virtual void CancelMoveToPlayer() {}
  /// The agent arrived: a patrolling boss idles.
  virtual void InTargetPatrol();
  /// Opens the hit window on the attack's event.
  virtual void HandleEvent(TrackEntry* entry, const EventData& e);
  virtual float DistancePlayer() { return 0; }
  /// Stops, turns to the player and plays the kind's attack sound.
  virtual void AttackPlayer();
  /// The agent moves again and the hitbox closes, hit or not.
  virtual void OutAttack();
  virtual void TriggerEnterWork(Collider2D*) {}
  virtual void TriggerStayWork(Collider2D*) {}
  virtual void TriggerEnterAttack(Collider2D*) {}
  virtual void TriggerStayAttack(Collider2D*) {}
  virtual void TrigerEnterTakeDame(Collider2D*) {}

  /// True when a collider of the wall layers lies on the straight line to the player.
  bool IsBlockWallWhithPlayer() const;
  /// A random patrol point other than the last one (the first target is never point 0); null,
  /// with nothing changed, when the list has fewer than two points.
  Transform* NextPointChase();
  /// Starts the chase delay.
  void CountDownActtack();
  void StopPathfingding();
  /// After `duration` seconds, tweens the bar's fill from `start` to `end` health over `duration`
  /// seconds, then calls `complete`.
  Tween UpdateUIHealth(float start, float end, float duration, std::function<void()> complete);

  void DumpState(nlohmann::json& out) const override;

 protected:
  /// Subscribes HandleEvent again to the rig's current animation state (after a rig swap, which
  /// drops every listener of the old state).
  void ReLoadHandle();
  /// Guard of every chase and attack start: the collider is the player's, its health (if any)
  /// reports alive, no wall is in between and the chase delay is over.
  bool CanEngage(Collider2D* other) const;
  /// Faces right (the art's way) or left; the health bar stays unmirrored.
  void Face(bool right);
  /// Faces the player: right unless the player lies at or left of x + 0.01.
  void FacePlayer();
  /// The bar's fill at `health` of the full health.
  void SetBarFill(float health);
  /// A hit on the player through its health: the damage, and the shield picture, which a landing
  /// hit ends. False when the collider has no health.
  bool HitPlayer(Collider2D* other);

  Ref<AILerp> aiPathding;
  StateBoss typeStateBoss = StateBoss::REDY;
  std::unique_ptr<IBossState> currentBossState;
  int currPointChase = 0;
  float healthBefore = 0;

 private:
  Vector3 currenScale{1, 1, 1};
  Ref<PlayerManager> playerManager;
  bool connected_ = false;
  bool agentHeld_ = false;  // the agent was stopped by a paused run and moves again when play resumes
  // A state that ends from inside its own tick is kept until the tick has returned.
  std::vector<std::unique_ptr<IBossState>> retired_;
};
