#pragma once
// A boss's strike: the hitbox that the attack animation's event opens, the hit on the player, the
// strike effect, and the chase delay after an attack (TIME_DELAY_CHASE_BOSS runs for
// timeDelayChase seconds, during which no chase or attack starts; bosses keeping the default key
// share one countdown, so one boss's attack holds back all of them). Part of the boss (BossBase),
// on the same object.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

class ActionTriggerCollider;
class BossBase;
class Collider2D;
class TrackEntry;
struct EventData;

class BossCombat : public Component {
 public:
  Ref<ActionTriggerCollider> actionTakeDame;  ///< the hitbox: a player entering it is hit
  Ref<GameObject> objTakeDame;                ///< the hitbox object; inactive except in an attack's hit window
  Ref<GameObject> combatEffect;               ///< shown for 0.5 s when a normal boss hits the player
  std::string TIME_DELAY_CHASE_BOSS = "Time_Delay_Chase";

  void Awake() override;
  /// Connects the hitbox and the rig's events to the boss, once.
  void Start() override;
  void OnDisable() override;

  /// Opens the hit window on the attack's event.
  void HandleEvent(TrackEntry* entry, const EventData& e);
  /// Listens again to the rig's current animation state (after a rig swap, which drops every
  /// listener of the old state).
  void ReLoadHandle();
  /// Stops, turns to the player and plays the kind's attack sound.
  void AttackPlayer();
  /// The agent moves again and the hitbox closes, hit or not.
  void OutAttack();
  /// Closes the hit window (a hit landed, or the boss fell).
  void CloseHitbox();
  /// Starts the chase delay.
  void CountDownActtack();
  /// True when no chase delay runs.
  bool ChaseDelayOver() const;
  /// A hit on the player through its health: the damage, and the shield picture, which a landing
  /// hit ends. False when the collider has no health or play is held.
  bool HitPlayer(Collider2D* other);
  /// The strike effect for 0.5 s.
  void ShowStrike();

 private:
  Routine OffCombatEff();
  Ref<BossBase> boss_;
  bool connected_ = false;
  ScopedConnection takeDame_;  // the hit trigger, from Start until disabled
  ScopedConnection rigEvent_;  // the rig's animation events: one listener, moved by ReLoadHandle
};
