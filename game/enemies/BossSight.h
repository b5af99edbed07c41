#pragma once
// A boss's eyes: the work range where it notices the player, the attack range where a chasing boss
// strikes, and the line to the player that a wall breaks. The ranges' contacts go to the boss's
// own handlers (each kind decides what they start), once connected, for as long as the boss is
// enabled. Part of the boss (BossBase), on the same object.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

class ActionTriggerCollider;
class BossBase;
class Collider2D;

class BossSight : public Component {
 public:
  Ref<ActionTriggerCollider> actionRangerWork;    ///< where the boss notices the player
  Ref<ActionTriggerCollider> actionRangerAttack;  ///< where a chasing boss attacks
  /// Layers whose colliders block the boss's view of the player (a trailing '*' takes every layer
  /// whose name starts with the text before it).
  std::string wallLayerName = "wallA*";

  void Awake() override;
  /// Connects the ranges to the boss, once.
  void Start() override;
  /// Removed for good: a boss that is switched off stays deaf.
  void OnDisable() override;

  /// True when a collider of the wall layers lies on the straight line to the player.
  bool IsBlockWallWhithPlayer() const;
  /// Guard of every chase and attack start: play is running, the collider is the player's, its
  /// health (if any) reports alive, no wall is in between and the chase delay is over.
  bool CanEngage(Collider2D* other) const;

 private:
  Ref<BossBase> boss_;
  bool connected_ = false;
  Connections heard_;  // the ranges' triggers, from Start until disabled
};
