#pragma once
// The player's weapon hitbox, open from the swing's hit event until the swing ends: the first
// collider tagged "boss" with a health that enters it takes damagePlayer, and the hitbox closes,
// so one swing hits at most one boss.
#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

class ActionTriggerCollider;
class Collider2D;

class PlayerWeapon : public Component {
 public:
  Ref<ActionTriggerCollider> actionTrigger;

  int DamagePlayer() const { return damagePlayer; }
  void SetDamagePlayer(int d) { damagePlayer = d; }

  void OnEnable() override;
  void OnDisable() override;
  void TriggerEnter(Collider2D* other);

 private:
  int damagePlayer = 1;
  ScopedConnection trigger_;  // to the action trigger while enabled
};
