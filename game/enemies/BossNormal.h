#pragma once
// The frog, the reaper and the ghost: told apart only by typeBoss, the rig and the map data.
// Notices the player on entering or staying in its work range, chases for at most timeChase
// seconds while re-aiming ten times a second to a looping sound of its kind, attacks in its
// attack range, hurts the player once per attack and turns red for a moment when hit.
//
// The chase loop plays exactly while the boss is in CHASE: it stops when the chase ends (by an
// attack or by time) and also when the boss is switched off or destroyed mid-chase, so a map
// removed during a chase leaves no loop behind. Bosses of one kind share that kind's source.
#include "game/enemies/BossBase.h"

class BossNormal : public BossBase {
 public:
  void OnDisable() override;

  void MoveToPlayer() override;
  void CancelMoveToPlayer() override;
  void CallReSeachPathPlayer() override;
  void OnhealthChange(float value) override;
  void TriggerEnterWork(Collider2D* other) override;
  void TriggerStayWork(Collider2D* other) override;
  void TriggerEnterAttack(Collider2D* other) override;
  void TriggerStayAttack(Collider2D* other) override;
  void TrigerEnterTakeDame(Collider2D* other) override;

 private:
  void PlayAudio(bool value);
  void ChaseStart(Collider2D* other);
  void AttackStart(Collider2D* other);
};
