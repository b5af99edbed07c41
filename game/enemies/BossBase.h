#pragma once
// Root component of every boss. Holds the boss's tuning from the map data, runs its state machine
// once per frame, moves it on its path-finding agent, plays its animations and turns it to face
// where it goes. Its other jobs are components of their own on the same object, reached through
// the handles below:
//   BossSight      the work and attack ranges and the line of sight to the player;
//   BossCombat     the hitbox and the hit on the player, the chase delay after an attack;
//   BossHealthBar  the bar over the boss and the flash of a hit;
//   BossGift       the item left at death.
// The calls the states and the kinds make stay here as one-line calls into those parts. The kinds
// (BossNormal, BossDuck) override what differs; the trigger handlers here do nothing, so only a
// kind ever starts a chase or an attack.
//
// Lifecycle: enabled (takes its agent) -> before its first frame, connected once -> StartBoss by
// the map (state IDLE) -> state machine -> at death the gift is dropped and the boss deactivated,
// which removes every connection for good (a boss is never revived).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "engine/tween/Tween.h"
#include "game/core/Enum.h"
#include "game/enemies/BossCombat.h"
#include "game/enemies/BossGift.h"
#include "game/enemies/BossHealthBar.h"
#include "game/enemies/BossSight.h"
#include "game/enemies/IBossState.h"
#include "game/enemies/PointPatrolBoss.h"
#include "game/gameplay/MapBoss.h"
#include "game/data/TypeBoss.h"

class AILerp;
class AIDestinationSetter;
class AnimBase;
class HealthManager;
class PlayerManager;
class Collider2D;
class TrackEntry;
struct EventData;

/// The tuning fields (speedPatrol, damage, timeIdle, ...) come from BossTuning, so the map data's
/// defaults and the component's are one set.
class BossBase : public MapBoss, public BossTuning {
 public:
  using TypeBoss = ::TypeBoss;
  using StateBoss = Enum::StateBoss;

  // ---- map data ----
  TypeBoss typeBoss = TypeBoss::NONE;
  float offsetFlip = 0.1f;  ///< dead zone of the patrol facing, world units per second
  Ref<PointPatrolBoss> pointPatrolBoss;
  Ref<AIDestinationSetter> aIDestinational;  ///< the agent heads for this setter's target
  Ref<AILerp> aILerp;                        ///< the agent: speed, velocity, target reached
  Ref<HealthManager> healthManager;
  Ref<AnimBase> animBase;

  // ---- the boss's other parts, on the same object ----
  Ref<BossSight> sight;
  Ref<BossCombat> combat;
  Ref<BossHealthBar> bar;
  Ref<BossGift> gift;

  // ---- set-up and per frame ----
  /// Takes the parts it was not given from its own object, adding those it lacks: every boss has
  /// all four.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Called by the map: stays where it is, full health, IDLE, takes the game manager's player. A
  /// boss standing on one of its patrol points (within kOnPoint) takes it as the point chosen last.
  void StartBoss() override;
  static constexpr float kOnPoint = 0.05f;  ///< world units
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
  float HealthBefore() const;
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

  /// The line of sight (BossSight).
  bool IsBlockWallWhithPlayer() const;
  /// A random patrol point other than the last one (the first target is never point 0, nor the
  /// point the boss starts on); null,
  /// with nothing changed, when the list has fewer than two points.
  Transform* NextPointChase();
  /// Starts the chase delay (BossCombat).
  void CountDownActtack();
  void StopPathfingding();
  /// The bar's follow of a hit (BossHealthBar).
  Tween UpdateUIHealth(float start, float end, float duration, std::function<void()> complete);
  /// Faces right (the art's way) or left; the health bar stays unmirrored.
  void Face(bool right);
  /// Faces the player: right unless the player lies at or left of x + 0.01.
  void FacePlayer();
  /// True while play is not running (Ready or Pause, or no game): the boss holds still and
  /// engages nobody.
  static bool PlayPaused();

  void DumpState(nlohmann::json& out) const override;

 protected:
  /// The rig's events again after a rig swap (BossCombat).
  void ReLoadHandle();
  /// The guard of every chase and attack start (BossSight).
  bool CanEngage(Collider2D* other) const;
  /// A hit on the player (BossCombat).
  bool HitPlayer(Collider2D* other);

  Ref<AILerp> aiPathding;
  StateBoss typeStateBoss = StateBoss::REDY;
  std::unique_ptr<IBossState> currentBossState;
  int currPointChase = 0;

 private:
  template <class T>
  T* Part(const Ref<T>& given);
  Vector3 currenScale{1, 1, 1};
  Ref<PlayerManager> playerManager;
  bool connected_ = false;
  Connections heard_;  // its health and its agent, from Start until disabled
  bool agentHeld_ = false;  // the agent was stopped by a paused run and moves again when play resumes
  // A state that ends from inside its own tick is kept until the tick has returned.
  std::vector<std::unique_ptr<IBossState>> retired_;
};
