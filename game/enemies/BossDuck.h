#pragma once
// The duck: two phases with two rigs and no sounds of its own.
//   Phase 1 (its default rig): patrols with its health bar hidden; on noticing the player it
//   follows at a distance, heading for a random spot distanceWait away from the player every
//   0.5 s, waits when close enough, gives up at a wall; its attack range is off.
//   Phase 2 (the angry rig), from the first hit taken: the bar shows, the rig fades into the angry
//   one (0.3 s out, 0.3 s in), then the attack range switches on and it chases the player
//   straight, with no time limit and through walls' shadows, until it has attacked. Starting the
//   patrol after that attack fades it back into phase 1.
// Its hit on the player updates the HUD and ends the shield picture as a normal boss's does.
#include "game/enemies/BossBase.h"
#include "engine/rig/SkeletonData.h"

class BossDuck : public BossBase {
 public:
  // ---- map data ----
  float distanceWait = 2;  ///< world units the duck keeps from the player in phase 1
  SkeletonDataAsset skeletonDataAsset;         ///< the phase-2 rig
  SkeletonDataAsset skeletonDataAssetDefault;  ///< the phase-1 rig, the one it starts with
  Ref<GameObject> target;  ///< a marker (not under the duck) set to the spot it heads for

  float Distance() const { return distanceWait; }
  bool Phase2() const { return phase2; }
  Vector2 NearPosPlayer() const { return nearPosPlayer; }

  void PlayAnimChase() override;
  void PlayAnimPatrol() override;
  void MovePatrol() override;
  float DistancePlayer() override { return distanceWait; }
  void MoveToPlayer() override;
  void CancelMoveToPlayer() override;
  void InTargetPatrol() override;
  void CallReSeachPathPlayer() override;
  void TriggerEnterWork(Collider2D* other) override;
  void TriggerStayWork(Collider2D* other) override;
  void TriggerEnterAttack(Collider2D* other) override;
  void TriggerStayAttack(Collider2D*) override {}
  void TrigerEnterTakeDame(Collider2D* other) override;
  void OnhealthChange(float value) override;

  void DumpState(nlohmann::json& out) const override;

 private:
  /// `center` + `distance` · (cos θ, sin θ), θ uniform in [0, 2π].
  static Vector2 RandomNearPos(Vector2 center, float distance);
  void ChaseStart(Collider2D* other, bool evenWhenWaiting);
  void SetAttackRange(bool on);

  bool phase2 = false;
  Vector2 nearPosPlayer;
};
